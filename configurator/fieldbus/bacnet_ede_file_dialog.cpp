/*
 * Lets the user pick the EDE file and runs the export. BACnet_EDE_File gets a path through
 * chooseFile (a save dialog unless replaced), appends ".csv", asks before replacing an existing
 * file, then passes the project's paths to BacnetEde::Export and shows any failure.
 */
#include "bacnet_ede_file_dialog.h"

#include "app_context.h"
#include "bacnet_ede_export.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>

TBACnetEdeFile::TBACnetEdeFile(AppContext &ctx, QWidget *parent)
    : m_ctx(ctx)
    , m_parent(parent)
{
    chooseFile = [this](const QString &folder, const QString &lastName) {
        return runSaveDialog(folder, lastName);
    };
}

QString TBACnetEdeFile::runSaveDialog(const QString &folder, const QString &lastName)
{
    QFileDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("SaveDialog_EDE"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is ours (after ".csv" is appended), so the
    // dialog must not ask its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QStringLiteral("CSV (MS-DOS) (*.csv)"));
    dialog.setDirectory(folder);
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TBACnetEdeFile::BACnet_EDE_File()
{
    const Workspace &w = m_ctx.workspace;
    const QString chosen = chooseFile(w.Path_Project, m_lastName);
    if (chosen.isEmpty())
        return;
    // The name as chosen, before ".csv" is added, is preselected next time, even when the
    // overwrite question below is then declined.
    m_lastName = QFileInfo(chosen).fileName();
    const QString path = BacnetEde::withCsvExtension(chosen);
    // No and Cancel both stop here and leave the existing file as it was.
    if (QFileInfo::exists(path)
        && m_ctx.messages->askYesNoCancel(m_ctx.language.at(2811)) != MessageSink::Answer::Yes)
        return;
    // An empty hardware code marks a product without BACnet tables.
    const BacnetEde::Source source{w.File_ParGen, w.File_BACnet_Slave, w.Name_Project,
                                   m_ctx.product.hasBacnetSetAccess() ? m_ctx.product.hardwareCode()
                                                                      : QString()};
    QString error;
    if (!BacnetEde::Export(source, path, QDateTime::currentDateTime(), &error))
        m_ctx.messages->error(error);
}
