#pragma once

#include <QDialog>
#include <QStringList>

struct AppContext;
class QLabel;
class QListWidget;
class QPushButton;
class TitlePanel;

// "Open Configuration": lists the project folders and hands the chosen name
// (Name_Conf) to the main window, which activates it. Name_Conf survives
// between showings.
class TFOpenConf : public QDialog
{
    Q_OBJECT
public:
    explicit TFOpenConf(AppContext &ctx, QWidget *parent = nullptr);

    void Set_Lang();

    QStringList SL;    // project folders found at the last showing
    QString Name_Conf; // the chosen project

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ListBox1Click(int row);

    AppContext &m_ctx;
    TitlePanel *m_title;
    QLabel *Label1;
    QListWidget *ListBox1;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
