#pragma once

// One built-in text of the language table (UTF-8).
struct DefaultText {
    int index;
    const char *text;
};

const DefaultText *defaultTextsBegin();
const DefaultText *defaultTextsEnd();
