#pragma once

#include <QByteArray>

#include <vector>

// The readers of untrusted files, each fed one input as its file (or its
// bytes where the reader takes bytes). A reader must never crash, hang or
// read past its bounds, whatever the input.
namespace FuzzReaders {

using Reader = void (*)(const QByteArray &input);

// The reader of the given name; null when there is none.
Reader find(const char *name);
// Every reader's name.
std::vector<const char *> names();

} // namespace FuzzReaders

namespace FuzzUpdaterReaders {
void updateJob(const QByteArray &input);
void versionList(const QByteArray &input);
void deviceState(const QByteArray &input);
} // namespace FuzzUpdaterReaders
