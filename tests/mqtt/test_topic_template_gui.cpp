/*
 * Drives the topic-template dialog through its blocking edit call. A zero-delay timer, queued
 * before edit, runs once the dialog's event loop is going; it reads or changes widgets found by
 * object name, then clicks OK or Cancel to end edit. The dialog's TopicTemplate, Working_Mode and
 * Pub_Sub fields choose the keyword table. The tests check the title, the table rows, the returned
 * text, and that these fields persist between calls.
 */
#include "app_context.h"
#include "topic_template_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

class TestTopicTemplateGui : public QObject
{
    Q_OBJECT
private slots:
    void showsKeywordsAndTitles();
    void cancelKeepsCallersText();
    void okReturnsEditedTextAndFieldsPersist();
};

namespace {
// Runs action on the dialog once it is shown, then closes it with button.
void whenShown(TFTopicTemplate &dialog, std::function<void()> action, const char *button)
{
    // The timer fires only once an event loop runs, here the one edit() starts. The lambda holds
    // dialog by reference, so the dialog must outlive the call, and findChild returns null if no
    // button has that object name.
    QTimer::singleShot(0, &dialog, [&dialog, action, button] {
        action();
        dialog.findChild<QPushButton *>(QLatin1String(button))->click();
    });
}
} // namespace

void TestTopicTemplateGui::showsKeywordsAndTitles()
{
    RecordingMessages messages;
    AppContext ctx(222, messages);
    TFTopicTemplate dialog(ctx);
    // TopicTemplate 1 selects the message template, titled Set Template; 0 selects the input
    // template, titled Set Topic.
    dialog.TopicTemplate = 1;
    QString text = QStringLiteral("{\"v\":$VALUE$}");
    QString title;
    int rows = 0;
    QString first;
    whenShown(
        dialog,
        [&] {
            title = dialog.windowTitle();
            auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("ASG_Keywords"));
            rows = table->rowCount();
            // Row 0 pairs the keyword with its description, joined by a bar so one comparison
            // covers both.
            first = table->item(0, 0)->text() + "|" + table->item(0, 1)->text();
            QCOMPARE(table->horizontalHeaderItem(1)->text(),
                     QStringLiteral("Description of Keyword"));
            // Descriptions are shown read-only.
            QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
        },
        "Btn_OK");
    QVERIFY(dialog.edit(text));
    QCOMPARE(title, QStringLiteral("Set Template"));
    QCOMPARE(rows, 1);
    QCOMPARE(first, QStringLiteral("$VALUE$|PROFINET Value"));
    QCOMPARE(dialog.size(), QSize(635, 396));

    // An input template has no keywords: one empty row, "Set Topic".
    dialog.TopicTemplate = 0;
    whenShown(
        dialog,
        [&] {
            title = dialog.windowTitle();
            auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("ASG_Keywords"));
            rows = table->rowCount();
            first = table->item(0, 0)->text();
        },
        "Btn_OK");
    QVERIFY(dialog.edit(text));
    QCOMPARE(title, QStringLiteral("Set Topic"));
    QCOMPARE(rows, 1);
    QVERIFY(first.isEmpty());
}

void TestTopicTemplateGui::cancelKeepsCallersText()
{
    RecordingMessages messages;
    AppContext ctx(0, messages);
    TFTopicTemplate dialog(ctx);
    QString text = QStringLiteral("original");
    whenShown(
        dialog,
        [&] {
            dialog.findChild<QPlainTextEdit *>(QStringLiteral("RE_TopicTemplate"))
                ->setPlainText(QStringLiteral("edited"));
        },
        "Btn_Cancel");
    // Cancel makes edit return false and leaves the caller's string untouched, even though the
    // editor text was changed.
    QVERIFY(!dialog.edit(text));
    QCOMPARE(text, QStringLiteral("original"));
}

void TestTopicTemplateGui::okReturnsEditedTextAndFieldsPersist()
{
    RecordingMessages messages;
    AppContext ctx(4, messages);
    TFTopicTemplate dialog(ctx);
    dialog.TopicTemplate = 1;
    dialog.Working_Mode = 1;
    dialog.Pub_Sub = 1;
    QString text;
    whenShown(
        dialog,
        [&] {
            dialog.findChild<QPlainTextEdit *>(QStringLiteral("RE_TopicTemplate"))
                ->setPlainText(QStringLiteral("$VALUE$"));
        },
        "Btn_OK");
    // OK copies the editor's text back into the caller's string.
    QVERIFY(dialog.edit(text));
    QCOMPARE(text, QStringLiteral("$VALUE$"));
    // A caller that sets only TopicTemplate keeps the other two.
    dialog.TopicTemplate = 1;
    int rows = 0;
    whenShown(
        dialog,
        [&] {
            rows = dialog.findChild<QTableWidget *>(QStringLiteral("ASG_Keywords"))->rowCount();
        },
        "Btn_OK");
    QVERIFY(dialog.edit(text));
    QCOMPARE(dialog.Pub_Sub, 1);
    QCOMPARE(rows, 1); // subscribe side of type 4: only $VALUE$
}

QTEST_MAIN(TestTopicTemplateGui)
#include "test_topic_template_gui.moc"
