#pragma once

#include <QString>

#include <functional>

struct AppContext;
class QWidget;

// The main window's "BACnet EDE File" step: asks for the file to write and
// exports the project's saved BACnet objects into it. The name chosen last
// is offered again while the program runs.
class TBACnetEdeFile
{
public:
    TBACnetEdeFile(AppContext &ctx, QWidget *parent);

    // Asks for the file (a save dialog in the project folder with the CSV
    // filter), appends ".csv" when missing, asks before overwriting an
    // existing file and writes it. Failures are reported.
    void BACnet_EDE_File();

    // How the file is chosen: folder and last name in, the chosen path out
    // (empty when cancelled). A save dialog unless replaced (tests).
    std::function<QString(const QString &folder, const QString &lastName)> chooseFile;

    QString lastName() const { return m_lastName; }

private:
    QString runSaveDialog(const QString &folder, const QString &lastName);

    AppContext &m_ctx;
    QWidget *m_parent;
    QString m_lastName;
};
