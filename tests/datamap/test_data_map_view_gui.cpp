/*
 * Drives the Data Map window offscreen, both as the project-wide map and as the map a BACnet or
 * MQTT editor opens as its child. init writes the two project files into a new temporary folder
 * for each test, then builds a new AppContext over recorded messages and runs
 * DataMapDialog::install on it. Each test sets m_map to the dialog in use before spanIndex reads
 * its map. The tests then check pixels of the rendered image, drive clicks and keys, or save and
 * read back exported files. In the files, the analog output fills output bytes 10 to 13, the
 * subscribe rule 12 to 15 and the pump bit 3 of byte 20.
 */
#include "app_context.h"
#include "bacnet_eng_unit_dialog.h"
#include "bacnet_slave.h"
#include "bacnet_slave_set_access_dialog.h"
#include "bacnet_slave_tables.h"
#include "data_map_dialog.h"
#include "data_map_view.h"
#include "mqtt_set_topic_dialog.h"
#include "safe_file.h"
#include "string_grid_view.h"
#include "test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

// The Data Map window offscreen over a BACnet slave / MQTT project whose
// analog output and subscribe rule share output bytes 12 and 13: the spans
// and their colours, the conflict drawn and named, a click that selects the
// row in the open editor, edits followed before saving, the question on OK,
// the keyboard, and the PNG and SVG files.
class TestDataMapViewGui : public QObject
{
    Q_OBJECT
private slots:
    // Clears the recorded messages and any queued answers, so no test sees another's dialogs or
    // answers.
    void init();
    void cleanup();
    void spansAndConflictColour();
    void clickSelectsTheEditorRow();
    void followsUnsavedEditsOfTheEditor();
    void okAsksBeforeSavingConflicts();
    void keyboardMovesAndActivates();
    void savesPngAndSvgThroughTheSafeWriter();
    void screenshots();

private:
    int spanIndex(DataTable table, int row) const;
    std::unique_ptr<DataMapDialog> openProjectMap();

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
    std::unique_ptr<AppContext> m_ctx;
    DataMapDialog *m_map = nullptr;
};

namespace {
const QByteArray BacnetFile =
    "<BACnet_to_Modbus><!--SW_VERSION = 1.000--><BACnet_in_Read>"
    "<row Data_Type=\"Analog Input\" Eng_Unit=\"95\" Position=\"0\" Bit=\"0\" Length=\"4\" "
    "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Flow\"/></BACnet_in_Read><BACnet_in_Write>"
    "<row Data_Type=\"Analog Out\" Eng_Unit=\"95\" Position=\"10\" Bit=\"0\" Length=\"4\" "
    "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Valve\"/>"
    "<row Data_Type=\"Binary Out\" Eng_Unit=\"95\" Position=\"20\" Bit=\"3\" Length=\"\" "
    "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Pump\"/></BACnet_in_Write></BACnet_to_Modbus>";
const QByteArray MqttFile =
    "<MQTT_Set_Topic><!--SW_VERSION = 1.000--><MQTT_Publish/><MQTT_Subscribe>"
    "<row Topic=\"plant/setpoint\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" Dimension=\"4\" "
    "Position=\"12\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" FormatHex=\"N\" "
    "Template=\"$VALUE$\" Mnemonic=\"Set point\"/></MQTT_Subscribe><MQTT_Options>"
    "<Option_Allow_CR_LF>N</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>";

// Pixels of `image` inside `rect` that have exactly the colour `rgb`.
int pixelsOf(const QImage &image, const QRect &rect, quint32 rgb)
{
    int n = 0;
    // Clipping to the image keeps pixel() inside the image when a rectangle reaches past its edge.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == rgb;
    return n;
}

// The fills lane of a run of bytes on one line of the map.
QRect fillsLane(const DataMapView &view, DataArray array, int firstByte, int lastByte)
{
    const QRectF first = view.scene().byteRect(array, firstByte);
    const QRectF last = view.scene().byteRect(array, lastByte);
    // From the top of the first byte to the middle of its height: the upper half of the row,
    // shrunk by 2 pixels on each side to keep cell borders out.
    return QRectF(first.topLeft(), QPointF(last.right(), first.center().y()))
        .toAlignedRect()
        .adjusted(2, 2, -2, -2);
}
} // namespace

void TestDataMapViewGui::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(TestSupport::writeAll(m_dir->filePath("BACnet_Slave.xml"), BacnetFile));
    QVERIFY(TestSupport::writeAll(m_dir->filePath("MQTT_Set_Topic.xml"), MqttFile));
    m_messages.shown.clear();
    m_messages.answers.clear();
    m_ctx = std::make_unique<AppContext>(9, m_messages);
    m_ctx->workspace.Name_Project = QStringLiteral("Plant");
    m_ctx->workspace.Path_Project = m_dir->path();
    m_ctx->workspace.Set_Files();
    DataMapDialog::install(*m_ctx);
}

// The context is dropped first, before the folder holding the files it was pointed at is removed.
void TestDataMapViewGui::cleanup()
{
    m_ctx.reset();
    m_dir.reset();
}

// Linear search over the current map of m_map; -1 when no span has that table and row.
int TestDataMapViewGui::spanIndex(DataTable table, int row) const
{
    const DataMap &map = m_map->view()->map();
    for (int i = 0; i < map.spans.size(); ++i)
        if (map.spans[i].table == table && map.spans[i].row == row)
            return i;
    return -1;
}

// m_map points into the dialog the returned unique_ptr owns, so it is valid only while the caller
// keeps that pointer.
std::unique_ptr<DataMapDialog> TestDataMapViewGui::openProjectMap()
{
    auto dialog = std::make_unique<DataMapDialog>(*m_ctx);
    dialog->showProject();
    dialog->show();
    m_map = dialog.get();
    return dialog;
}

void TestDataMapViewGui::spansAndConflictColour()
{
    const auto dialog = openProjectMap();
    DataMapView &view = *dialog->view();
    // Four spans: the analog input, the analog output, the pump and the subscribe rule; one
    // conflict, between the analog output and the subscribe rule.
    QCOMPARE(view.map().spans.size(), 4);
    QCOMPARE(view.map().conflictCount(), 1);

    const QImage image = view.image();
    // The analog output's bytes 10 and 11 in its table's colour, its bytes
    // 12 and 13 red, the subscribe rule's own bytes 14 and 15 in its colour.
    const quint32 out = DataMapColors::table(DataTable::BacnetWrite);
    const quint32 sub = DataMapColors::table(DataTable::MqttSubscribe);
    // Counts more than 20 matching pixels rather than a whole lane, so borders and labels drawn
    // over the lane do not matter.
    QVERIFY(pixelsOf(image, fillsLane(view, DataArray::Output, 10, 11), out) > 20);
    QCOMPARE(pixelsOf(image, fillsLane(view, DataArray::Output, 10, 11), DataMapColors::Conflict),
             0);
    QVERIFY(pixelsOf(image, fillsLane(view, DataArray::Output, 12, 13), DataMapColors::Conflict)
            > 20);
    QVERIFY(pixelsOf(image, fillsLane(view, DataArray::Output, 14, 15), sub) > 20);
    QCOMPARE(pixelsOf(image, fillsLane(view, DataArray::Output, 14, 15), DataMapColors::Conflict),
             0);
    // The read object sits in the lower lane of the input array.
    const QRectF flow = view.spanRect(spanIndex(DataTable::BacnetRead, 1));
    // The lower lane starts at the byte row's middle; the one-pixel tolerance allows for rounding.
    QVERIFY(flow.top() > view.scene().byteRect(DataArray::Input, 0).center().y() - 1);

    // Labels: table tag, row number and mnemonic; the conflict names both rows.
    QStringList texts;
    for (const DataMapShape &s : view.scene().shapes())
        texts.append(s.text);
    QVERIFY(texts.contains(QStringLiteral("BN-W 1 Valve")));
    QVERIFY(texts.contains(QStringLiteral("MQ-S 1 Set point")));
    const QString conflict = QStringLiteral("BACnet in Write row 1 (Valve) and MQTT Subscribe "
                                            "row 1 (Set point) both fill bytes 12 to 13 of the "
                                            "output array");
    QVERIFY(texts.contains(conflict));
    // The first top-level item of the list holds the conflicts, named with the same text as the
    // label drawn on the map.
    QTreeWidgetItem *conflicts = dialog->list()->topLevelItem(0);
    QCOMPARE(conflicts->childCount(), 1);
    QCOMPARE(conflicts->child(0)->text(0), conflict);
    // The free run after the pump's bit.
    QVERIFY(texts.contains(QStringLiteral("free bytes 21 to 1499"))
            || texts.filter(QStringLiteral("free bytes 21")).size() == 1);
}

void TestDataMapViewGui::clickSelectsTheEditorRow()
{
    TFBACnet_Eng_Unit units(*m_ctx);
    TFBACnetSlaveSetAccess editor(*m_ctx, &units);
    editor.show();
    auto *button = editor.findChild<QPushButton *>(QStringLiteral("Btn_Data_Map"));
    QVERIFY(button && button->isVisible());
    // The button opens the map as a child of the editor; findChild finds it there.
    button->click();
    m_map = editor.findChild<DataMapDialog *>();
    QVERIFY(m_map && m_map->isVisible());

    const int pump = spanIndex(DataTable::BacnetWrite, 2);
    QVERIFY(pump >= 0);
    // Clicking the middle of the pump's span must switch the editor to page 1 and put the cursor
    // on write row 2.
    QTest::mouseClick(m_map->view(), Qt::LeftButton, {},
                      m_map->view()->spanRect(pump).center().toPoint());
    QCOMPARE(editor.findChild<QTabWidget *>(QStringLiteral("PageControl"))->currentIndex(), 1);
    QCOMPARE(
        editor.findChild<StringGridView *>(QStringLiteral("ACG_BACnet_in_Write"))->currentCellRow(),
        2);

    // The MQTT rules editor the same way: the subscribe page, row 1.
    TFMQTT_Set_Topic rules(*m_ctx);
    rules.show();
    // The publish page is chosen first, so the click has to switch to the subscribe page.
    rules.selectRow(MqttPage::Publish, 1);
    m_ctx->dataMap.open(&rules);
    m_map = rules.findChild<DataMapDialog *>();
    QVERIFY(m_map);
    const int setPoint = spanIndex(DataTable::MqttSubscribe, 1);
    QTest::mouseClick(m_map->view(), Qt::LeftButton, {},
                      m_map->view()->spanRect(setPoint).center().toPoint());
    QCOMPARE(rules.activePage(), MqttPage::Subscribe);
    QCOMPARE(rules.findChild<StringGridView *>(QStringLiteral("ACG_Sub"))->currentCellRow(), 1);

    // Closing the editor closes its map.
    editor.reject();
    // After the editor is rejected, either no map child is left or the one left is hidden.
    QVERIFY(!editor.findChild<DataMapDialog *>()
            || !editor.findChild<DataMapDialog *>()->isVisible());
}

void TestDataMapViewGui::followsUnsavedEditsOfTheEditor()
{
    TFBACnet_Eng_Unit units(*m_ctx);
    TFBACnetSlaveSetAccess editor(*m_ctx, &units);
    editor.show();
    m_ctx->dataMap.open(&editor);
    m_map = editor.findChild<DataMapDialog *>();
    QVERIFY(m_map);
    QCOMPARE(m_map->view()->map().conflictCount(), 1);

    // Length 4 -> 2 typed in the write table: bytes 10 and 11 only.
    auto *grid = editor.findChild<StringGridView *>(QStringLiteral("ACG_BACnet_in_Write"));
    editor.findChild<QTabWidget *>(QStringLiteral("PageControl"))->setCurrentIndex(1);
    // Row 1 of the write table is the analog output; selectAll makes the typed "2" replace its
    // Length of 4.
    QVERIFY(grid->editCell(1, BacnetSlaveTables::Length));
    auto *edit = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2"));
    grid->commitEdit();
    // The map follows the edit without a save; QTRY waits up to 3 s for the conflict to go.
    QTRY_COMPARE_WITH_TIMEOUT(m_map->view()->map().conflictCount(), 0, 3000);
    // Two bytes, 10 and 11, are 16 bits and no longer reach byte 12.
    QCOMPARE(m_map->view()->map().spans.value(spanIndex(DataTable::BacnetWrite, 1)).bitCount, 16);
    // The file is untouched until OK.
    QCOMPARE(TestSupport::readAll(m_dir->filePath("BACnet_Slave.xml")), BacnetFile);
}

void TestDataMapViewGui::okAsksBeforeSavingConflicts()
{
    TFBACnet_Eng_Unit units(*m_ctx);
    TFBACnetSlaveSetAccess editor(*m_ctx, &units);
    editor.show();
    auto *ok = editor.findChild<QPushButton *>(QStringLiteral("bitbtn1"));
    QVERIFY(ok);

    // The queued answer is taken by the Yes/No question OK asks about the conflict.
    m_messages.answers = {MessageSink::Answer::No};
    ok->click();
    QVERIFY(editor.isVisible());
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.last().buttons, MessageSink::Buttons::YesNo);
    QVERIFY(m_messages.last().contains(QStringLiteral("BACnet in Write row 1 (Valve) and MQTT "
                                                      "Subscribe row 1 (Set point)")));
    QVERIFY(m_messages.last().endsWith(QStringLiteral("Save anyway?")));
    QCOMPARE(TestSupport::readAll(m_dir->filePath("BACnet_Slave.xml")), BacnetFile);

    // Yes saves, as it stands: sharing bits can be meant.
    m_messages.answers = {MessageSink::Answer::Yes};
    ok->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    // The saved file still holds both write rows, the conflicting one included.
    QCOMPARE(Load_BACnet_Slave(m_dir->filePath("BACnet_Slave.xml")).config.write.size(), 2);

    // Without conflicts nothing is asked.
    TestSupport::writeAll(m_dir->filePath("MQTT_Set_Topic.xml"),
                          QByteArray(MqttFile).replace("Position=\"12\"", "Position=\"40\""));
    m_messages.shown.clear();
    editor.show();
    ok->click();
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(!editor.isVisible());
}

void TestDataMapViewGui::keyboardMovesAndActivates()
{
    const auto dialog = openProjectMap();
    DataMapView *view = dialog->view();
    view->setFocus();
    // The spy is set up before any key, so it counts only the Return below.
    QSignalSpy chosen(dialog.get(), &DataMapDialog::rowChosen);
    QTest::keyClick(view, Qt::Key_Right);
    // The cursor starts at input byte 0.
    QCOMPARE(view->cursorByte(), 1);
    QTest::keyClick(view, Qt::Key_Down);
    // The byte below: same column, next line.
    const QRectF below = view->scene().byteRect(DataArray::Input, view->cursorByte());
    QCOMPARE(below.left(), view->scene().byteRect(DataArray::Input, 1).left());
    QVERIFY(below.top() > view->scene().byteRect(DataArray::Input, 1).bottom());
    QTest::keyClick(view, Qt::Key_End);
    // End goes to the last byte of the output array, the last line of the map.
    QCOMPARE(view->cursorArray(), DataArray::Output);
    QCOMPARE(view->cursorByte(), DataMap::ArrayBytes - 1);
    QTest::keyClick(view, Qt::Key_Right); // stays at the end
    QCOMPARE(view->cursorByte(), DataMap::ArrayBytes - 1);
    // Enter on the pump's byte chooses the pump (its bit is not the first).
    view->setCursor(DataArray::Output, 20);
    // The pump is chosen from its byte even though it occupies bit 3, not bit 0.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(0).value<DataTable>(), DataTable::BacnetWrite);
    QCOMPARE(chosen.first().at(1).toInt(), 2);
    // Zoom shows the bits: 16 bytes a line, wider cells.
    const qreal narrow = view->scene().byteRect(DataArray::Input, 0).width();
    QTest::keyClick(view, Qt::Key_Plus);
    QCOMPARE(view->zoom(), 2);
    QVERIFY(view->scene().byteRect(DataArray::Input, 0).width() > narrow * 1.5);
    // 16 bytes a line: byte 16 starts the second line.
    QCOMPARE(view->scene().byteRect(DataArray::Input, 16).left(),
             view->scene().byteRect(DataArray::Input, 0).left());
    QVERIFY(view->scene().byteRect(DataArray::Input, 16).top()
            > view->scene().byteRect(DataArray::Input, 15).top());
}

void TestDataMapViewGui::savesPngAndSvgThroughTheSafeWriter()
{
    const auto dialog = openProjectMap();
    const QString png = m_dir->filePath("out/map.png");
    QVERIFY(SafeFile::makeFolder(m_dir->filePath("out")));
    QString error;
    QVERIFY2(dialog->savePng(png, &error), qPrintable(error));
    QImage read(png);
    // The PNG has the pixel size of the whole scene, not of the visible part of the view.
    QCOMPARE(read.size(), dialog->view()->scene().size().toSize());
    // The standard PNG signature at the start shows a real PNG was written.
    QVERIFY(TestSupport::readAll(png).startsWith("\x89PNG"));

    const QString svg = m_dir->filePath("out/map.svg");
    QVERIFY2(dialog->saveSvg(svg, &error), qPrintable(error));
    const QByteArray bytes = TestSupport::readAll(svg);
    QXmlStreamReader xml(bytes);
    int texts = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            ++texts;
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Checks that the SVG parses as XML and holds more than 100 text elements, along with the
    // label, a url(#hatch) fill and the conflict text.
    QVERIFY(texts > 100);
    QVERIFY(bytes.contains("BN-W 1 Valve"));
    QVERIFY(bytes.contains("url(#hatch)"));
    QVERIFY(bytes.contains("both fill bytes 12 to 13"));

    // The safe writer refuses a folder in the file's place, and says why.
    QVERIFY(SafeFile::makeFolder(m_dir->filePath("out/taken.svg")));
    // A folder sits at the file's path, so both savers must fail; the SVG error must begin with
    // that path and ": ".
    QVERIFY(!dialog->saveSvg(m_dir->filePath("out/taken.svg"), &error));
    QVERIFY(error.startsWith(m_dir->filePath("out/taken.svg") + ": "));
    QVERIFY(!dialog->savePng(m_dir->filePath("out/taken.svg"), &error));
}

void TestDataMapViewGui::screenshots()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Runs only when the screenshot folder is set in the environment; otherwise the test is
    // skipped.
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the pictures of the data map");
    auto bacnet = [](const char *type, int position, int bit, const char *length,
                     const QString &mnemonic) {
        return QStringLiteral("<row Data_Type=\"%1\" Eng_Unit=\"95\" Position=\"%2\" "
                              "Bit=\"%3\" Length=\"%4\" Swap=\"N\" SwapWord=\"N\" "
                              "Mnemonic=\"%5\"/>")
            .arg(QLatin1String(type))
            .arg(position)
            .arg(bit)
            .arg(QLatin1String(length), mnemonic)
            .toUtf8();
    };
    QByteArray read, write;
    for (int i = 0; i < 12; ++i)
        read +=
            bacnet("Analog Input", i * 4, 0, "4", QStringLiteral("Room %1 temperature").arg(i + 1));
    for (int i = 0; i < 10; ++i)
        read += bacnet("Binary Input", 60, i % 8, "", QStringLiteral("Door %1").arg(i + 1));
    for (int i = 0; i < 6; ++i)
        write += bacnet("Analog Out", 10 + i * 4, 0, "4", QStringLiteral("Valve %1").arg(i + 1));
    for (int i = 0; i < 5; ++i)
        write += bacnet("Binary Out", 40, i, "", QStringLiteral("Pump %1").arg(i + 1));
    // Replaces the BACnet file written by init; the MQTT file stays as init wrote it.
    TestSupport::writeAll(m_dir->filePath("BACnet_Slave.xml"),
                          "<BACnet_to_Modbus><!--SW_VERSION = 1.000--><BACnet_in_Read>" + read
                              + "</BACnet_in_Read><BACnet_in_Write>" + write
                              + "</BACnet_in_Write></BACnet_to_Modbus>");
    TFBACnet_Eng_Unit units(*m_ctx);
    TFBACnetSlaveSetAccess editor(*m_ctx, &units);
    editor.show();
    m_ctx->dataMap.open(&editor);
    m_map = editor.findChild<DataMapDialog *>();
    QVERIFY(m_map);
    QVERIFY(QTest::qWaitForWindowExposed(m_map));
    QVERIFY(m_map->grab().save(folder + "/data_map.png"));
    // Zoom 2 shows the bits, 16 bytes a line.
    m_map->view()->setZoom(2);
    QVERIFY(m_map->grab().save(folder + "/data_map_bits.png"));
    QVERIFY(m_map->savePng(folder + "/data_map_export.png"));
    QVERIFY(m_map->saveSvg(folder + "/data_map_export.svg"));
    // Time to photograph the screen from outside (at most 20 s).
    QTest::qWait(std::min(qEnvironmentVariableIntValue("VELMOR_SCREENSHOT_HOLD_MS"), 20000));
}

QTEST_MAIN(TestDataMapViewGui)
#include "test_data_map_view_gui.moc"
