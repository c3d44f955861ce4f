#pragma once

#include <QString>

class LanguageTable;
class MessageSink;

// Bringing a chosen certificate or key file into the project: the file is
// copied into the project's "Certificates" folder (asking before an existing
// file of that name is replaced) and the parameter then holds its bare file
// name, which the compiler resolves in that folder.
namespace CertificateImport {

// Filter of the file chooser.
inline constexpr char FileFilter[] = "Any Files (*)";
// Language entry of the overwrite question shared by the certificate pickers.
inline constexpr int OverwriteQuestionEntry = 1858;

enum class Outcome {
    AlreadyInFolder, // the chosen file is the folder's own file: nothing copied
    Copied,          // copied (replacing a file of that name after a Yes)
    Declined,        // the overwrite question was answered No or Cancel
    CopyFailed,      // the copy failed; reported through the message sink
    NoFile,          // nothing chosen, or the chosen file does not exist
};

struct Result {
    Outcome outcome = Outcome::NoFile;
    QString fileName; // the value for the field; empty unless accepted()
    bool accepted() const
    {
        return outcome == Outcome::AlreadyInFolder || outcome == Outcome::Copied;
    }
};

// Creates the project's "Certificates" folder when missing and returns it:
// where the file chooser starts. Empty (nothing created) for an empty folder,
// which is what a caller without an active project passes.
QString prepareFolder(const QString &certificatesFolder);

// Takes a chosen file into the folder. The question text is asked through the
// sink with Yes, No and Cancel; only Yes replaces an existing file.
Result import(const QString &chosenPath, const QString &certificatesFolder, MessageSink &messages,
              const QString &overwriteQuestion);
// The same with the shared question of the table; nothing is taken when the
// folder is empty (no active project).
Result import(const QString &chosenPath, const QString &certificatesFolder, MessageSink &messages,
              const LanguageTable &language);

} // namespace CertificateImport
