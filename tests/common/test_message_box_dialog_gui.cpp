/*
 * Drives QtMessageBoxes through real modal QMessageBoxes and checks caption, text, icon, buttons,
 * width and the answer returned. Each test calls pressOnNextBox before show(), because show()
 * blocks in the box's modal loop; the polling timer then finds the box, copies what it shows into
 * a Seen on the test's stack and clicks a button, which ends the loop so show() returns. The Seen
 * is written through a raw pointer, so the box has to appear while the test function is still
 * waiting in show().
 */
#include "message_box_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

// The real message boxes: caption, icon, buttons and the answer of the button
// pressed. A timer finds the box while it runs modally and presses a button.
class TestMessageBoxDialogGui : public QObject
{
    Q_OBJECT
private slots:
    void titleWithoutDisplayName_data();
    void titleWithoutDisplayName();
    void answers_data();
    void answers();
    void titleNotCut_data();
    void titleNotCut();

private:
    // Filled by the timer from the live box just before the button is pressed; the defaults remain
    // if no box was found.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        int width = 0;
        QFont font;
    };
    // Presses `press` on the next modal box and records what it showed.
    // Bounded: gives up after 200 looks (about 2 s).
    void pressOnNextBox(QMessageBox::StandardButton press, Seen *seen)
    {
        // Parented to the test object, so the timer is destroyed with it if it never deletes
        // itself.
        auto *timer = new QTimer(this);
        // The lambda captures by value, so the miss counter is shared through a pointer to let it
        // grow across ticks.
        auto looks = std::make_shared<int>(0);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, looks, press, seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (++*looks > 200)
                    timer->deleteLater();
                return;
            }
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            seen->width = box->width();
            seen->font = box->font();
            // Scheduled before the click, so only this one box is pressed even though click()
            // returns only after the box closes.
            timer->deleteLater();
            box->button(press)->click();
        });
        timer->start();
    }
};

void TestMessageBoxDialogGui::titleWithoutDisplayName_data()
{
    QTest::addColumn<QString>("defaultTitle");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default") << "Velmor - Configurator QX222" << QString()
                             << "Velmor - Configurator QX222";
    QTest::newRow("own title wins") << "Velmor - Configurator QX222"
                                    << "Other"
                                    << "Other";
}

void TestMessageBoxDialogGui::titleWithoutDisplayName()
{
    QFETCH(QString, defaultTitle);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    // The program sets no display name: the window system appends one to
    // every caption, so the boxes must not depend on it for their title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // The boxes get a parent widget here, while the other tests make them without one.
    QWidget parent;
    QtMessageBoxes boxes(&parent);
    boxes.setDefaultTitle(defaultTitle);
    Seen seen;
    pressOnNextBox(QMessageBox::Ok, &seen);
    // QString() as the title counts as none, as the "default" row shows.
    boxes.show(MessageSink::Icon::Error, MessageSink::Buttons::Ok, QStringLiteral("Boom"), given);
    QCOMPARE(seen.title, expected);
    QCOMPARE(seen.text, QStringLiteral("Boom"));
}

void TestMessageBoxDialogGui::answers_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<int>("expectedButtons");
    QTest::addColumn<int>("answer");
    using MS = MessageSink;
    QTest::newRow("warning ok") << int(MS::Icon::Warning) << int(MS::Buttons::Ok)
                                << int(QMessageBox::Ok) << int(QMessageBox::Warning)
                                << int(QMessageBox::Ok) << int(MS::Answer::Ok);
    QTest::newRow("yes/no no") << int(MS::Icon::Question) << int(MS::Buttons::YesNo)
                               << int(QMessageBox::No) << int(QMessageBox::Question)
                               << int(QMessageBox::Yes | QMessageBox::No) << int(MS::Answer::No);
    QTest::newRow("yes/no/cancel cancel")
        << int(MS::Icon::Question) << int(MS::Buttons::YesNoCancel) << int(QMessageBox::Cancel)
        << int(QMessageBox::Question)
        << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(MS::Answer::Cancel);
    // Information with three buttons checks that icon and buttons are mapped independently.
    QTest::newRow("information yes")
        << int(MS::Icon::Information) << int(MS::Buttons::YesNoCancel) << int(QMessageBox::Yes)
        << int(QMessageBox::Information)
        << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(MS::Answer::Yes);
}

void TestMessageBoxDialogGui::answers()
{
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, expectedIcon);
    QFETCH(int, expectedButtons);
    QFETCH(int, answer);
    QtMessageBoxes boxes;
    boxes.setDefaultTitle(QStringLiteral("T"));
    Seen seen;
    // The int column is cast back to the button the timer clicks; each row's expected buttons
    // include it.
    pressOnNextBox(QMessageBox::StandardButton(press), &seen);
    // The callers hold a MessageSink, whose show() has the title default.
    MessageSink &sink = boxes;
    const MessageSink::Answer got =
        sink.show(MessageSink::Icon(icon), MessageSink::Buttons(buttons), QStringLiteral("Q"));
    // The pressed QMessageBox button comes back as the matching MessageSink answer.
    QCOMPARE(int(got), answer);
    QCOMPARE(int(seen.icon), expectedIcon);
    QCOMPARE(int(seen.buttons), expectedButtons);
}

void TestMessageBoxDialogGui::titleNotCut_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("short error") << "Velmor - Configurator QX222"
                                 << "Error!";
    QTest::newRow("one word") << "Velmor - Configurator QX222"
                              << "OK";
    QTest::newRow("long title") << "HTTP / REST Client Modify Client - Velmor - Configurator QX222"
                                << "Saved.";
}

void TestMessageBoxDialogGui::titleNotCut()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    // A title bar holds the caption in bold beside its buttons (about 100
    // pixels); a box narrower than that gets its caption cut.
    QtMessageBoxes boxes;
    Seen seen;
    pressOnNextBox(QMessageBox::Ok, &seen);
    boxes.show(MessageSink::Icon::Error, MessageSink::Buttons::Ok, text, title);
    QCOMPARE(seen.title, title);
    // The width is measured in the box's own font made bold, as a title bar draws it.
    QFont bold = seen.font;
    bold.setBold(true);
    // If the bold title measures 250 pixels, the box must be at least 350 pixels wide.
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
    QVERIFY2(seen.width >= needed,
             qPrintable(QStringLiteral("box %1 wide, title needs %2").arg(seen.width).arg(needed)));
}

QTEST_MAIN(TestMessageBoxDialogGui)
#include "test_message_box_dialog_gui.moc"
