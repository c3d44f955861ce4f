#pragma once

#include <functional>

#include <QHash>
#include <QWidget>

struct AppContext;
struct MainActions;
class QLabel;
class QAbstractButton;
class QFrame;
class QTimer;
class TFAbout;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;

// The configurator's main window: the product's identity, the active
// project and the column of numbered workflow steps. It dispatches the step
// buttons to the editors (MainActions), keeps the project lines current,
// runs the periodic new-version check and saves the settings on close.
class TFQuilloneFirmWare : public QWidget
{
    Q_OBJECT
public:
    TFQuilloneFirmWare(AppContext &ctx, MainActions &actions, QWidget *parent = nullptr);

    // The dialogs of the shell, each handed over as the way to get it, so
    // that it can be made when first opened instead of before the first
    // paint.
    struct ShellDialogs {
        std::function<TFNew_Project *()> newProject;
        std::function<TFOpenConf *()> openConf;
        std::function<TFAbout *()> about;
        std::function<TFSoftOptions *()> options;
    };
    void setShellDialogs(ShellDialogs dialogs);

    void Set_Lang();
    // Re-applies the texts of the main window and of the forms registered
    // in MainActions::languageForms, after the table was reloaded.
    void Change_Language();
    void Set_Files();
    // Writes the settings; a failure is shown, except at closing when the
    // settings folder was already reported missing at start.
    void Save_Setting(bool closing = false);

    void Create_New_Project();
    void Open_Project();
    void Update_Device();

    // One handler for every button, by the button's objectName.
    void ButtonClick(const QString &button);

    // The PROFINET catalogue indicator; PROFINET Access refuses while shown.
    void setCatalogueLoading(bool loading);
    bool isCatalogueLoading() const;

    void Timer_UpdateTimer();
    // Runs the new-version timer exactly when internet use and the start-up
    // check are both allowed; a running timer keeps its interval.
    void applyVersionTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void applyLayout();
    void updateProjectLines();
    QAbstractButton *makeButton(const QString &name, const QRect &geometry);
    void openLink(const QString &url);

    AppContext &m_ctx;
    MainActions &m_actions;
    ShellDialogs m_dialogs;
    bool m_shown = false;

    QLabel *L_SW_Code;
    QLabel *L_SW_Desc;
    QLabel *L_Begin;
    QLabel *L_Name_Conf;
    QLabel *L_Name_Conf_L2;
    QLabel *L_Step[8];
    QLabel *L_Velmor;
    QLabel *ILoadCat;
    QLabel *LLoadCat;
    QLabel *LL_Update;
    QFrame *Shape1;
    QTimer *Timer_Update;
    QTimer *m_spinner;
    QHash<QString, QAbstractButton *> m_buttons;
};
