#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class TitlePanel;

// "Create New Configuration": asks for a name, creates the project folder
// with its "bin" folder and makes it the active project. Every refusal keeps
// the dialog open with the typed text.
class TFNew_Project : public QDialog
{
    Q_OBJECT
public:
    explicit TFNew_Project(AppContext &ctx, QWidget *parent = nullptr);

    void Set_Lang();
    // Checks the typed name and creates the project; closes with OK when
    // it was created.
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    TitlePanel *m_title;
    QLabel *Label1;
    QLineEdit *E_New_Proj;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
