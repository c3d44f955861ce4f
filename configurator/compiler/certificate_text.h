#pragma once

#include <QString>

class Workspace;

// The text a device file carries for a certificate or key the user picked:
// when <project>/Certificates/<name> exists, its lines, each followed by the
// two characters backslash and "n" (no carriage return, no real line feed);
// otherwise the name itself. An empty name gives an empty text. A name that
// is not a bare file name (it holds a path separator or is "." or "..") is
// never looked up outside the Certificates folder and is taken as the name.
// A file that resolves outside the project (a symbolic link to a key
// elsewhere) raises ProjectReadError: its content must never reach a device
// file.
QString Load_Certificate_Text(const Workspace &workspace, const QString &name);
