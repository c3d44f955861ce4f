#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

struct AppContext;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TitlePanel;

// "Software Options": the language (from the files of the LANGUAGE folder,
// six per page), internet use and the start-up version check, and the two
// table conveniences. OK writes the choices into the workspace settings; the
// main window then saves them.
class TFSoftOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TFSoftOptions(AppContext &ctx, QWidget *parent = nullptr);

    void Set_Lang();
    // Re-applies the texts of every open form after a language change; the
    // main window's Change_Language.
    void setChangeLanguage(std::function<void()> changeLanguage);

    int Show_Page = 1;
    QStringList SL_Languages;
    QString Language_In_Use;

    void Show_Language_Page(int page);
    void Btn_NextClick();
    void Btn_PrevClick();
    // A click on slot n (1..6): asks, then switches the texts to its language.
    void Language_Click(int slot);
    void Enable_Rule();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void buildLanguagePage(QWidget *page);
    void buildConnectionPage(QWidget *page);
    void buildSettingsPage(QWidget *page);
    void openLink(const QString &url);

    AppContext &m_ctx;
    std::function<void()> m_changeLanguage;
    QStringList m_slotLanguages; // language of each slot on the page shown

    TitlePanel *m_title;
    QTabWidget *PC_Options;
    QWidget *TS_Language;
    QWidget *TS_Con_Options;
    QWidget *TS_Soft_Settings;
    QLabel *L_Sel_Lang;
    QLabel *I_L[6];
    QLabel *L_L[6];
    QLabel *L_Page_Lang;
    QPushButton *Btn_Prev;
    QPushButton *Btn_Next;
    QCheckBox *CB_En_Con;
    QCheckBox *CB_Update;
    QPushButton *Btn_Check_Update;
    QLabel *LL_Check_Update;
    QCheckBox *CB_Soft_Set_Jump_Table;
    QCheckBox *CB_DoubleClick_Auto_Size;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
