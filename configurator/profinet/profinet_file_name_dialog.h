#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the user part of the converter's GSDML file name between the
// product's fixed prefix and the date suffix, then (in Create_GSDML_File)
// for the folder, and writes the file. Created once at program start: the
// date suffix stays the start date while the program runs.
class TFProfinetFileName : public QDialog
{
    Q_OBJECT
public:
    explicit TFProfinetFileName(AppContext &ctx, QWidget *parent = nullptr,
                                const QDate &creationDate = QDate::currentDate());

    // The file name built on OK.
    QString Name_File_XML;

    // Chooses the save path: (parent, start path, filter) -> chosen path, or
    // empty on cancel. A file dialog by default; tests replace it.
    std::function<QString(QWidget *, const QString &, const QString &)> chooseSavePath;

    // The whole "PROFINET XML" step: this dialog, the save dialog, the
    // overwrite question and the file. True when a file was written.
    bool Create_GSDML_File(QString *writtenPath = nullptr);

    void Set_Lang();
    QString fixedPart() const { return m_fixedPart; }
    QString datePart() const { return m_datePart; }

private:
    void Btn_OKClick();

    AppContext &m_ctx;
    QString m_fixedPart;
    QString m_datePart;

    QLabel *L_SW_Code;
    QLabel *L_Title;
    QLabel *L_Description;
    QLabel *L_Select_Name;
    QLabel *L_Fixed_Part_1_Caption;
    QLabel *L_User_Part_Caption;
    QLabel *L_Fixed_Part_2_Caption;
    QLabel *L_Fixed_Part_1;
    QLineEdit *E_User_Part;
    QLabel *L_Fixed_Part_2;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
