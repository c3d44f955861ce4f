/*
 * Dialog that asks for a new configuration name and hands the typed text to
 * ProjectFolders::createProject. OK, or Enter in the field, runs the same handler, and the dialog
 * closes with Accepted only when createProject returns 0. Each showing starts with an empty,
 * focused field, and all texts come from table entries 100 to 110.
 */
#include "new_project_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "project_folders.h"
#include "title_panel_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFNew_Project::TFNew_Project(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    setFixedSize(331, 162);
    // The title panel spans the dialog's width, so the fixed size has to be set before it.
    m_title = new TitlePanel(this, width());
    m_title->setCode(ctx.product.Software_Code());

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 68, 299, 18);

    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 88, 299, 24);
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(150, 124, 80, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);

    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(235, 124, 80, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    orderOkCancel(Btn_OK, Btn_Cancel);

    // Enter in the edit field runs the OK handler itself; a default button
    // would run it a second time.
    for (QPushButton *b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(100));
    m_title->setDescription(t.at(101));
    Label1->setText(t.at(102));
    Btn_OK->setText(t.at(103));
    Btn_Cancel->setText(t.at(104));
    E_New_Proj->setToolTip(t.at(108));
    Btn_OK->setToolTip(t.at(109));
    Btn_Cancel->setToolTip(t.at(110));
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing starts empty, whatever was typed in an earlier showing.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    // The name is taken exactly as typed: blanks are part of it.
    QString failure;
    // createProject returns 0 on success, or CannotCreate with a system message in failure. Any
    // other value is a language-table index naming the refusal, and that entry is shown.
    const int refusal =
        ProjectFolders::createProject(m_ctx.workspace, E_New_Proj->text(), &failure);
    if (refusal == ProjectFolders::CannotCreate) {
        m_ctx.messages->error(failure);
        return;
    }
    if (refusal != 0) {
        m_ctx.messages->error(m_ctx.language.at(refusal));
        return;
    }
    accept();
}
