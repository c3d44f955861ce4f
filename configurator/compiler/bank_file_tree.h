#pragma once

#include "xml_tree.h"

#include <QString>

// The protocol table files of bank 2 hold a thousand rows or more: they are
// read into the compiler's small element tree rather than a document tree,
// with the same refusal texts as the project's own loader.
namespace BankFileTree {
// False with the loader's message ("<path>: <reason> (line L, column C)",
// "Cannot read <path>: <reason>") when the file cannot be read or is no
// well-formed XML.
bool load(const QString &path, XmlElement *root, QString *error);
} // namespace BankFileTree
