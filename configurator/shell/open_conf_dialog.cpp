/*
 * Dialog that lists the project folders on every showing and keeps the chosen name in Name_Conf,
 * which the caller reads after OK. FormShow rereads the folders and asks
 * ProjectFolders::preselect, given the active project and the previous choice, which row and name
 * to start with. Row changes then update Name_Conf while the row lies inside the list.
 */
#include "open_conf_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "project_folders.h"
#include "title_panel_widget.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

TFOpenConf::TFOpenConf(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFOpenConf"));
    setFixedSize(377, 351);
    m_title = new TitlePanel(this, width());
    m_title->setCode(ctx.product.Software_Code());

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 66, 345, 18);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(16, 86, 345, 216);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(196, 314, 80, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(281, 314, 80, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    orderOkCancel(Btn_OK, Btn_Cancel);
    // OK is the default button, so Enter in the list accepts the current choice.
    Btn_OK->setDefault(true);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(200));
    m_title->setDescription(t.at(201));
    Label1->setText(t.at(202));
    Btn_OK->setText(t.at(203));
    Btn_Cancel->setText(t.at(204));
    ListBox1->setToolTip(t.at(205));
    Btn_OK->setToolTip(t.at(206));
    Btn_Cancel->setToolTip(t.at(207));
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFOpenConf::FormShow()
{
    // The folders are reread on each showing, so projects made since the last one appear.
    SL = ProjectFolders::listProjects(m_ctx.workspace.Path_Projects);
    const ProjectFolders::Preselection pick = ProjectFolders::preselect(
        SL, ProjectFolders::activeProjectName(m_ctx.workspace), Name_Conf);
    {
        // Signals are blocked while refilling: clear() and the preselection would otherwise send
        // currentRowChanged into ListBox1Click with rows of the old or half-filled list. Name_Conf
        // is set once from the preselection instead.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
        if (pick.row >= 0)
            ListBox1->setCurrentRow(pick.row);
    }
    // Name_Conf takes the preselection's name whether or not a row was selected.
    Name_Conf = pick.name;
    ListBox1->setFocus();
}

void TFOpenConf::ListBox1Click(int row)
{
    // A click beside the lines selects nothing and keeps the choice.
    if (row >= 0 && row < SL.size())
        Name_Conf = SL.at(row);
}
