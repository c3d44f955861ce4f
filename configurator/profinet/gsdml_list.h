#pragma once

#include <memory>
#include <vector>

// A list of decoded GSDML elements: it owns its items and keeps document
// order. Items are held by pointer so that look-ups can hand out stable
// references and lists can mix element classes of one base.
template <class T> using GsdmlList = std::vector<std::unique_ptr<T>>;

// Items of a list that mixes element classes: the reader creates the class
// of each element's name, users dynamic_cast to what they need.
struct TGsdmlListEntry {
    virtual ~TGsdmlListEntry() = default;
};
