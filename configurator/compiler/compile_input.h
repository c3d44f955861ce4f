#pragma once

#include "product_catalogue.h"
#include "workspace.h"

#include <QString>

class LanguageTable;
class MessageSink;

// What one compile works from, and all it takes of the running program: the
// product, the project folder (its files and its bin folder), the language
// texts of the parameter checks and where the messages for the user go.
struct CompileInput {
    ProductIdentity product;
    QString projectFolder; // empty while no project is active
    const LanguageTable &language;
    MessageSink *messages = nullptr; // none: failures are only returned

    // The project's file paths and bin folder, from projectFolder.
    Workspace projectFiles() const;
};
