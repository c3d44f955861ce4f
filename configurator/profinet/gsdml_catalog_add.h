#pragma once

#include <QString>

class GsdmlCatalog;
class MessageSink;

// Add Device of the catalogue dialog: copies a chosen GSDML file into the
// catalogue folder and puts it in the tree.
namespace GsdmlCatalogAdd {

enum class Outcome {
    Added,      // copied (or already the catalogue's own file) and in the tree
    NotDecoded, // the chosen file is no GSDML file we read: the user was told why
    Declined,   // the user did not want to overwrite
    Refused,    // a name the loader would not list at the next start
    Failed,     // the copy could not be written; the user was told why
};

// The question before replacing a catalogue file of the same name.
QString overwriteQuestion();
// Why a chosen file is not added: its path and the reader's reason (the
// line and element that failed, or why it could not be read).
QString notDecodedMessage(const QString &path, const QString &reason);

// 1. Refuses a file name the loader would not list ("GSDML*.xml").
// 2. Decodes the chosen file where it lies; a file that does not decode
//    stops here with a message naming the file and the reason.
// 3. The catalogue's own file chosen again is never copied onto itself:
//    its tree entries are read afresh from it.
// 4. Asks before replacing a catalogue file of that name.
// 5. Writes the copy under a temporary name and renames it into place (a
//    failure keeps the old file and is reported), decodes the copy and
//    puts it in the tree in place of the entry of that name (the tree
//    keeps its order).
Outcome addFile(GsdmlCatalog &catalog, const QString &catalogFolder, const QString &chosenPath,
                MessageSink &messages);

} // namespace GsdmlCatalogAdd
