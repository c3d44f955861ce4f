/*
 * Builds the template editor dialog: a header with the product's software code and a subtitle, a
 * plain-text editor, and a two-column table of keywords and descriptions. Callers set the public
 * TopicTemplate, Working_Mode and Pub_Sub fields and call edit. edit loads the text, runs the
 * dialog modally and returns the edited text on OK. Each showing rebuilds the title, subtitle and
 * keyword table from the current fields, so the fields must be set before edit is called.
 */
#include "topic_template_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFTopicTemplate::TFTopicTemplate(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFTopicTemplate"));
    // The software code is read once here; FormShow does not refresh it.
    m_code = new QLabel(ctx.product.Software_Code(), this);
    m_code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont = m_code->font();
    codeFont.setPointSize(codeFont.pointSize() + 6);
    codeFont.setBold(true);
    m_code->setFont(codeFont);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("L_Title"));

    RE_TopicTemplate = new QPlainTextEdit(this);
    RE_TopicTemplate->setObjectName(QStringLiteral("RE_TopicTemplate"));
    m_listLabel = new QLabel(this);
    m_listLabel->setObjectName(QStringLiteral("L_Keywords"));
    // The table starts with one row; Laod_Keywords sets the row count again on each showing.
    ASG_Keywords = new QTableWidget(1, 2, this);
    ASG_Keywords->setObjectName(QStringLiteral("ASG_Keywords"));
    ASG_Keywords->horizontalHeader()->setStretchLastSection(true);
    ASG_Keywords->verticalHeader()->setVisible(false);
    ASG_Keywords->setColumnWidth(0, 160);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // Neither button is a default or auto-default button, so the dialog has no button for Return
    // to press.
    Btn_OK->setDefault(false);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    header->addWidget(m_code);
    header->addSpacing(16);
    header->addWidget(m_subtitle, 1);
    layout->addLayout(header);
    layout->addWidget(RE_TopicTemplate, 2);
    layout->addWidget(m_listLabel);
    layout->addWidget(ASG_Keywords, 3);
    auto *buttons = new QHBoxLayout;
    addOkCancel(buttons, Btn_OK, Btn_Cancel);
    layout->addLayout(buttons);
    // The size is fixed; the layout splits the height between the editor and the keyword table in
    // the ratio 2 to 3.
    setFixedSize(635, 396);
    // Only the texts that do not depend on the context are set here. The title and subtitle depend
    // on TopicTemplate and are set in FormShow.
    Set_Lang();
}

void TFTopicTemplate::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    m_listLabel->setText(t[1704]);
    ASG_Keywords->setHorizontalHeaderLabels({t[1705], t[1706]});
    Btn_OK->setText(t[1707]);
    Btn_Cancel->setText(t[1708]);
}

void TFTopicTemplate::setText(const QString &text)
{
    RE_TopicTemplate->setPlainText(text);
}

QString TFTopicTemplate::text() const
{
    return RE_TopicTemplate->toPlainText();
}

bool TFTopicTemplate::edit(QString &text)
{
    setText(text);
    // On Cancel or Escape the caller's text is left unchanged and false is returned.
    if (exec() != QDialog::Accepted)
        return false;
    text = this->text();
    return true;
}

void TFTopicTemplate::showEvent(QShowEvent *event)
{
    // The base class handles the event first, then FormShow reads the context fields as they are
    // now.
    QDialog::showEvent(event);
    FormShow();
}

void TFTopicTemplate::FormShow()
{
    const LanguageTable &t = m_ctx.language;
    // Any value other than 1 counts as an input template and uses entries 1700 and 1702 instead of
    // 1701 and 1703.
    const bool message = TopicTemplate == 1;
    setWindowTitle(t[message ? 1701 : 1700]);
    m_subtitle->setText(t[message ? 1703 : 1702]);
    Laod_Keywords();
    RE_TopicTemplate->setFocus();
}

void TFTopicTemplate::Laod_Keywords()
{
    const QList<TopicKeyword> list =
        templateKeywords(m_ctx.product.type(),
                         TemplateContext{TopicTemplate, Working_Mode, Pub_Sub}, m_ctx.language);
    ASG_Keywords->clearContents();
    // At least one row is kept, so an empty keyword list shows one blank row instead of an empty
    // table.
    ASG_Keywords->setRowCount(qMax(1, int(list.size())));
    for (int row = 0; row < ASG_Keywords->rowCount(); ++row) {
        // Rows past the end of the list, which can only be the single padding row, get empty
        // items.
        auto *keyword = new QTableWidgetItem(row < list.size() ? list[row].keyword : QString());
        auto *description =
            new QTableWidgetItem(row < list.size() ? list[row].description : QString());
        // Keywords stay editable so they can be selected and copied; the
        // descriptions are help text only.
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        ASG_Keywords->setItem(row, 0, keyword);
        ASG_Keywords->setItem(row, 1, description);
    }
}
