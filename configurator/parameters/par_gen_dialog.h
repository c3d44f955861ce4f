#pragma once

#include "par_gen_editor.h"

#include <QDialog>

#include <functional>

struct AppContext;
class ParGenPageWidget;
class QPushButton;
class QTabBar;
class TitlePanel;

// "Set Communication": the communication parameters of the active project.
// A tab strip switches between the general page and the field protocol page,
// each a scrolled column of numbered collapsible panels. Every showing
// reloads "ParGen.xml"; OK checks the values (the first failing check is
// shown, the dialog stays as it was) and writes the whole file; Cancel
// writes nothing.
class TFParGen : public QDialog
{
    Q_OBJECT
public:
    explicit TFParGen(AppContext &ctx, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow();
    void Btn_OKClick();
    void CT_BusSelectionChange(int tab);

    // The file chooser of the "..." buttons, started in the Certificates
    // folder; returns the chosen path or nothing. Tests put a stand-in here.
    std::function<QString(const QString &folder)> chooseCertificateFile;

    const ParGenEditor &editor() const { return m_editor; }
    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void Lay_Out();
    void showValues(const QStringList &keys);
    void keepShownTexts();
    void controlEdited(const QString &key, const QString &text);
    void certificateClick(const QString &button);
    void nextOctet(const QString &control);
    ParGenPageWidget *pageOf(const QString &control) const;
    QString defaultChooser(const QString &folder);

    AppContext &m_ctx;
    ParGenEditor m_editor;

    TitlePanel *m_title;
    QTabBar *CT_BusSelection;
    ParGenPageWidget *m_pages[2];
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
