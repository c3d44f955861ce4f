/*
 * Builds a GSDML file name from three parts and then writes the file under it. The first part
 * comes from the product type and the last from the creation date, both fixed at construction; the
 * user types only the middle part. Create_GSDML_File shows this dialog modally, and on OK
 * Btn_OKClick stores the joined name in Name_File_XML before accepting. It then asks for a save
 * path through the replaceable chooseSavePath and hands the chosen path and the generated name to
 * ConverterGsdmlWriter. Set_Lang fills every visible text from the language table and needs all
 * widgets to exist first.
 */
#include "profinet_file_name_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "converter_gsdml_file_name.h"
#include "converter_gsdml_writer.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The label is owned by `parent` through Qt's parent deletion. It gets an object name so it can be
// found by name.
QLabel *namedLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

// Both fixed parts are computed once here. Later calls keep the date given now (by default the day
// of construction), even across midnight.
TFProfinetFileName::TFProfinetFileName(AppContext &ctx, QWidget *parent, const QDate &creationDate)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_fixedPart(ConverterGsdmlFileName::fixedPart(ctx.product.type()))
    , m_datePart(ConverterGsdmlFileName::datePart(creationDate))
{
    setObjectName(QStringLiteral("TFProfinetFileName"));
    chooseSavePath = [](QWidget *owner, const QString &start, const QString &filter) {
        // The program asks its own overwrite question (2811) once the file
        // name is known; the dialog's own would ask a second time.
        return QFileDialog::getSaveFileName(owner, QString(), start, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };

    // Title area: code label, title and description on a white band.
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("P_Title"));
    // Without auto-fill the frame paints no background, so the white Window colour set below would
    // never show.
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, Qt::white);
    band->setPalette(bandPalette);
    L_SW_Code = namedLabel("L_SW_Code", band);
    L_SW_Code->setText(ctx.product.Software_Code());
    QFont codeFont = L_SW_Code->font();
    // The software code is drawn six points larger than the default font, e.g. 9 pt becomes 15 pt.
    codeFont.setPointSize(codeFont.pointSize() + 6);
    codeFont.setBold(true);
    L_SW_Code->setFont(codeFont);
    L_Title = namedLabel("L_Title", band);
    QFont titleFont = L_Title->font();
    titleFont.setBold(true);
    L_Title->setFont(titleFont);
    L_Description = namedLabel("L_Description", band);
    auto *bandText = new QVBoxLayout;
    bandText->addWidget(L_Title);
    bandText->addWidget(L_Description);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->addLayout(bandText, 1);
    bandLayout->addWidget(L_SW_Code);

    L_Select_Name = namedLabel("L_Select_Name", this);
    L_Fixed_Part_1_Caption = namedLabel("L_Fixed_Part_1_Caption", this);
    L_User_Part_Caption = namedLabel("L_User_Part_Caption", this);
    L_Fixed_Part_2_Caption = namedLabel("L_Fixed_Part_2_Caption", this);
    L_Fixed_Part_1 = namedLabel("L_Fixed_Part_1", this);
    L_Fixed_Part_1->setText(m_fixedPart);
    L_Fixed_Part_2 = namedLabel("L_Fixed_Part_2", this);
    L_Fixed_Part_2->setText(m_datePart);
    E_User_Part = new QLineEdit(this);
    E_User_Part->setObjectName(QStringLiteral("E_User_Part"));

    auto *nameGrid = new QGridLayout;
    nameGrid->addWidget(L_Fixed_Part_1_Caption, 0, 0);
    nameGrid->addWidget(L_User_Part_Caption, 0, 1);
    nameGrid->addWidget(L_Fixed_Part_2_Caption, 0, 2);
    nameGrid->addWidget(L_Fixed_Part_1, 1, 0);
    nameGrid->addWidget(E_User_Part, 1, 1);
    nameGrid->addWidget(L_Fixed_Part_2, 1, 2);
    // Only the edit column stretches. The two fixed parts keep their natural width beside it.
    nameGrid->setColumnStretch(1, 1);
    nameGrid->setHorizontalSpacing(8);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // As the default button, OK is clicked by Enter in the line edit.
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Cancel must not become the default when it has focus, so Enter keeps meaning OK.
    Btn_Cancel->setAutoDefault(false);
    // OK is not tied to accept directly, because the name must be built before the dialog closes.
    connect(Btn_OK, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    addOkCancel(buttons, Btn_OK, Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->addWidget(L_Select_Name);
    body->addSpacing(10);
    body->addLayout(nameGrid);
    body->addStretch();
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    // No outer margin, so the white band runs edge to edge. The body below gets its own 12/10
    // margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body, 1);

    // The dialog cannot be resized; the layout is laid out for exactly this size.
    setFixedSize(540, 205);
    // Called last because it writes to every widget pointer assigned above.
    Set_Lang();
}

void TFProfinetFileName::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    // The same table entry serves as both the window title and the band title.
    setWindowTitle(t[2800]);
    L_Title->setText(t[2800]);
    L_Description->setText(t[2801]);
    Btn_OK->setText(t[2802]);
    Btn_OK->setToolTip(t[2809]);
    Btn_Cancel->setText(t[2803]);
    Btn_Cancel->setToolTip(t[2810]);
    L_Select_Name->setText(t[2804]);
    L_Fixed_Part_1_Caption->setText(t[2805]);
    L_User_Part_Caption->setText(t[2806]);
    L_Fixed_Part_2_Caption->setText(t[2807]);
    E_User_Part->setToolTip(t[2808]);
}

void TFProfinetFileName::Btn_OKClick()
{
    // Uses the edit text as it is at the moment of the click, passed unchanged to build.
    Name_File_XML = ConverterGsdmlFileName::build(m_fixedPart, E_User_Part->text(), m_datePart);
    accept();
}

bool TFProfinetFileName::Create_GSDML_File(QString *writtenPath)
{
    // Cancel or closing the window returns Rejected, so nothing is asked or written.
    if (exec() != QDialog::Accepted)
        return false;
    // The filter shows just the generated file; whatever name the user
    // types, only the chosen folder is used.
    const QString start = QDir(m_ctx.workspace.Path_Project).filePath(Name_File_XML);
    // For a generated name N the filter reads "PROFINET XML (*.xml) (N)". The last parenthesised
    // group is what the dialog matches.
    const QString filter = QStringLiteral("PROFINET XML (*.xml) (%1)").arg(Name_File_XML);
    // The save dialog is parented to this dialog's parent, because this dialog has already closed
    // after exec.
    const QString chosen = chooseSavePath(parentWidget(), start, filter);
    if (chosen.isEmpty())
        return false;
    QString written;
    // Any outcome other than Written returns false, and *writtenPath is left untouched.
    if (ConverterGsdmlWriter::writeToChosenFolder(m_ctx, chosen, Name_File_XML, &written)
        != ConverterGsdmlWriter::Outcome::Written)
        return false;
    // writtenPath is optional; a null pointer just skips reporting the path.
    if (writtenPath)
        *writtenPath = written;
    // Where the file went: the folder chosen, under the generated name.
    m_ctx.messages->information(
        QStringLiteral("The GSDML file was written to %1").arg(QDir::toNativeSeparators(written)));
    return true;
}
