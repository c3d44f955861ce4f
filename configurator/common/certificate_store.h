#pragma once

#include <QString>

class MessageSink;

// Brings a chosen certificate or key file into the project's Certificates
// folder, where parameters refer to it by bare file name.
struct CertificatePick {
    bool accepted = false; // false: the pick was cancelled or failed
    QString fileName;      // bare file name when accepted
    QString error;         // set when a copy failed
};

// Creates the folder when missing. A file that is not already the folder's
// file of the same name (compared without regard to letter case) is copied
// there; when a file of that name exists the user is asked overwriteQuestion
// first and anything but Yes cancels.
CertificatePick importCertificate(const QString &chosenPath, const QString &certificatesFolder,
                                  MessageSink &messages, const QString &overwriteQuestion);
