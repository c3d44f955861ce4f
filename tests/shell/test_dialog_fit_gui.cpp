#include "about_dialog.h"
#include "app_context.h"
#include "bacnet_eng_unit_dialog.h"
#include "bacnet_slave_set_access_dialog.h"
#include "boot_dialog.h"
#include "gsdml_catalog.h"
#include "http_rest_client_add_modify_dialog.h"
#include "http_rest_client_dialog.h"
#include "http_rest_client_header_params_dialog.h"
#include "http_rest_server_dialog.h"
#include "main_actions.h"
#include "main_window.h"
#include "modbus_tcp_master_set_access_dialog.h"
#include "mqtt_bridges_dialog.h"
#include "mqtt_broker_dialog.h"
#include "mqtt_set_topic_dialog.h"
#include "new_project_dialog.h"
#include "open_conf_dialog.h"
#include "par_gen_dialog.h"
#include "product_catalogue.h"
#include "profinet_catalog_dialog.h"
#include "profinet_file_name_dialog.h"
#include "profinet_modules_def_dialog.h"
#include "profinet_network_access_dialog.h"
#include "soft_options_dialog.h"
#include "topic_template_dialog.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>

// Every window the main window opens, for every product type, fits a
// laptop screen of 1366 x 768 at 100 %, 125 % and 150 %, and 1600 x 1000
// at 150 %. The program runs itself once per screen, with the offscreen
// platform set to that screen and QT_SCALE_FACTOR to the scale, since both
// are fixed when the application starts.
namespace {

struct ScreenCase {
    const char *name;
    int width, height; // device pixels
    const char *scale;
};
const ScreenCase kScreens[] = {{"1366x768 at 100 %", 1366, 768, "1"},
                               {"1366x768 at 125 %", 1366, 768, "1.25"},
                               {"1366x768 at 150 %", 1366, 768, "1.5"},
                               {"1600x1000 at 150 %", 1600, 1000, "1.5"}};

// The scale of the screen this run was started for.
double runScale()
{
    const int i = qEnvironmentVariableIntValue("VELMOR_FIT_SCREEN");
    return i >= 0 && i < int(std::size(kScreens)) ? QByteArray(kScreens[i].scale).toDouble() : 1.0;
}

// What a desktop takes besides the screen's own pixels: a panel 48 device
// pixels high, and around each window a title bar of 32 and borders of 4
// logical pixels. At its smallest a window must fit what is left.
constexpr int PanelDevicePixels = 48;
constexpr int TitleBar = 32;
constexpr int Border = 4;

QSize roomLeft(const QScreen *screen)
{
    const QSize logical = screen->geometry().size();
    const int panel = qCeil(PanelDevicePixels / screen->devicePixelRatio());
    return QSize(logical.width() - 2 * Border, logical.height() - panel - TitleBar - Border);
}

// The smallest size the window can be given: its own minimum or, with a
// layout, the layout's.
QSize smallestSize(QWidget *window)
{
    if (window->layout())
        window->layout()->activate();
    return window->minimumSize().expandedTo(window->minimumSizeHint());
}

bool insideScrollArea(QWidget *widget, QWidget *window)
{
    for (QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(w))
            return true;
    return false;
}

// Buttons outside scroll areas (OK, Cancel, the row buttons) that are shown
// but cut by the window's edge.
QStringList cutButtons(QWidget *window)
{
    QStringList cut;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() != window || !b->isVisibleTo(window) || insideScrollArea(b, window))
            continue;
        const QRect at(b->mapTo(window, QPoint(0, 0)), b->size());
        if (!window->rect().contains(at))
            cut.append(b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return cut;
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Where a window lies against the screen's available area, with room for a
// title bar above it; empty when it fits.
QString placementProblem(QWidget *window)
{
    const QRect available = window->screen()->availableGeometry();
    const QRect at = window->frameGeometry();
    const QString where = QStringLiteral("%1 at %2,%3 on %4")
                              .arg(sizeText(at.size()))
                              .arg(at.x())
                              .arg(at.y())
                              .arg(sizeText(available.size()));
    if (!available.contains(at) || at.top() - TitleBar < available.top())
        return where;
    return QString();
}

} // namespace

class TestDialogFitGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogFits_data();
    void dialogFits();
    void growingDialogStaysOnScreen();
    void mainWindowSeparatorShows();

private:
    using Make = std::function<QDialog *(AppContext &, QWidget *)>;
    void addDialog(const QByteArray &name, int productType, Make make);
    AppContext &context(int productType);

    QTemporaryDir m_dir;
    RecordingMessages m_messages;
    std::map<int, std::unique_ptr<AppContext>> m_contexts;
    MainActions m_actions;
    std::unique_ptr<TFQuilloneFirmWare> m_main;
    GsdmlCatalog m_catalog;
    QList<Make> m_makers;
};

AppContext &TestDialogFitGui::context(int productType)
{
    std::unique_ptr<AppContext> &ctx = m_contexts[productType];
    if (!ctx) {
        ctx = std::make_unique<AppContext>(productType, m_messages);
        const QString appDir = m_dir.path() + QStringLiteral("/type%1").arg(productType);
        QDir().mkpath(appDir);
        ctx->start(appDir);
        QDir().mkpath(ctx->workspace.projectFolder(QStringLiteral("Plant")));
        ctx->workspace.activateProject(QStringLiteral("Plant"));
    }
    return *ctx;
}

void TestDialogFitGui::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    qInfo("screen %s logical, device pixel ratio %.2f",
          qPrintable(sizeText(screen->geometry().size())), screen->devicePixelRatio());
    // The scale really is in force: the logical screen is smaller than the
    // device pixels the platform was given.
    QVERIFY(qAbs(screen->devicePixelRatio() - runScale()) < 0.01);
    m_main = std::make_unique<TFQuilloneFirmWare>(context(222), m_actions);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestDialogFitGui::cleanupTestCase()
{
    m_main.reset();
}

void TestDialogFitGui::addDialog(const QByteArray &name, int productType, Make make)
{
    QTest::newRow(name.constData()) << int(m_makers.size()) << productType;
    m_makers.append(std::move(make));
}

void TestDialogFitGui::dialogFits_data()
{
    QTest::addColumn<int>("maker");
    QTest::addColumn<int>("productType");
    m_makers.clear();
    auto plain = [](auto *tag) {
        using Dialog = std::remove_pointer_t<decltype(tag)>;
        return
            [](AppContext &ctx, QWidget *parent) -> QDialog * { return new Dialog(ctx, parent); };
    };
    // The shell's dialogs are the same for every type.
    addDialog("New Configuration", 222, plain((TFNew_Project *)nullptr));
    addDialog("Open Configuration", 222, plain((TFOpenConf *)nullptr));
    addDialog("About", 222, plain((TFAbout *)nullptr));
    addDialog("Software Options", 222, plain((TFSoftOptions *)nullptr));
    addDialog("Topic Template", 9, plain((TFTopicTemplate *)nullptr));
    addDialog("BACnet Engineering Units", 106, plain((TFBACnet_Eng_Unit *)nullptr));
    addDialog("PROFINET XML File Name", 222, plain((TFProfinetFileName *)nullptr));
    // Every other dialog in each product type that offers it: their pages,
    // columns and fields follow the type.
    for (const ProductEntry *e = ProductIdentity::catalogueBegin();
         e != ProductIdentity::catalogueEnd(); ++e) {
        const ProductIdentity product(e->id);
        const int type = e->id;
        auto name = [type](const char *dialog) {
            return QByteArray(dialog) + ", type " + QByteArray::number(type);
        };
        addDialog(name("Set Communication"), type, plain((TFParGen *)nullptr));
        addDialog(name("Update Device"), type, plain((TFBoot *)nullptr));
        if (product.hasMqttEditors()) {
            addDialog(name("MQTT Broker"), type, plain((TFMQTT_Broker *)nullptr));
            addDialog(name("MQTT Set Topic"), type,
                      [](AppContext &ctx, QWidget *parent) -> QDialog * {
                          return new TFMQTT_Set_Topic(ctx, parent);
                      });
            addDialog(name("MQTT Bridges"), type, plain((TFMQTT_Bridges *)nullptr));
        }
        if (product.hasProfinetNetwork()) {
            addDialog(name("PROFINET Catalog"), type,
                      [this](AppContext &ctx, QWidget *parent) -> QDialog * {
                          return new TFPROFINETCatalog(ctx, m_catalog, parent);
                      });
            addDialog(name("PROFINET Network Access"), type,
                      plain((TFPROFINET_Network_Access *)nullptr));
            addDialog(name("PROFINET Modules/Submodules Definition"), type,
                      plain((TFPROFINET_Modules_Def *)nullptr));
        }
        if (product.hasModbusSetAccess())
            addDialog(name("Modbus Set Access"), type,
                      plain((TFModbus_TCP_Master_Set_Access *)nullptr));
        if (product.hasBacnetSetAccess())
            addDialog(name("BACnet Set Access"), type,
                      [](AppContext &ctx, QWidget *parent) -> QDialog * {
                          return new TFBACnetSlaveSetAccess(ctx, nullptr, parent);
                      });
        if (product.isRestServerFamily())
            addDialog(name("HTTP/REST Server"), type,
                      [](AppContext &ctx, QWidget *parent) -> QDialog * {
                          return new TFHTTPREST_Server(ctx, parent);
                      });
        if (product.isRestClientFamily()) {
            addDialog(name("HTTP/REST Client"), type,
                      [](AppContext &ctx, QWidget *parent) -> QDialog * {
                          return new TFHTTPREST_Client(ctx, parent);
                      });
            addDialog(name("HTTP/REST Client with TLS"), type,
                      [](AppContext &ctx, QWidget *parent) -> QDialog * {
                          // The tallest form of the client settings: every
                          // TLS field.
                          auto *d = new TFHTTPREST_Client_Add_Modify(ctx, parent);
                          ClientSettings s;
                          s.enableTls = true;
                          s.url = QStringLiteral("https://127.0.0.1:8443");
                          d->prepare(s, false);
                          return d;
                      });
            addDialog(name("HTTP/REST Client Headers"), type,
                      plain((TFHTTPREST_Client_Header_Params *)nullptr));
        }
    }
}

void TestDialogFitGui::dialogFits()
{
    QFETCH(int, maker);
    QFETCH(int, productType);
    std::unique_ptr<QDialog> dialog(m_makers.at(maker)(context(productType), m_main.get()));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QScreen *screen = dialog->screen();

    // At its smallest it fits beside a panel, under a title bar.
    const QSize smallest = smallestSize(dialog.get());
    const QSize room = roomLeft(screen);
    QVERIFY2(
        smallest.width() <= room.width() && smallest.height() <= room.height(),
        qPrintable(
            QStringLiteral("smallest size %1, room %2").arg(sizeText(smallest), sizeText(room))));

    // As it opens it lies on the screen's available area, with room left
    // for a title bar.
    const QRect available = screen->availableGeometry();
    const QRect opened = dialog->frameGeometry();
    const QString where = QStringLiteral("opens %1 at %2,%3 on %4")
                              .arg(sizeText(opened.size()))
                              .arg(opened.x())
                              .arg(opened.y())
                              .arg(sizeText(available.size()));
    qInfo("smallest %s, %s", qPrintable(sizeText(smallest)), qPrintable(where));
    QVERIFY2(available.contains(opened), qPrintable(where));
    QVERIFY2(opened.height() + TitleBar <= available.height(), qPrintable(where));
    QCOMPARE(cutButtons(dialog.get()), QStringList());

    // Made as small as it goes, every button is still whole.
    dialog->resize(smallest);
    QCoreApplication::processEvents();
    QCOMPARE(cutButtons(dialog.get()), QStringList());
    // OK and Cancel of the dialog itself (not of a dialog it owns) show.
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        if (b->window() == dialog.get()
            && (b->objectName() == QLatin1String("Btn_OK")
                || b->objectName() == QLatin1String("Btn_Cancel")))
            QVERIFY2(b->isVisibleTo(dialog.get()), qPrintable(b->objectName()));
    }
}

void TestDialogFitGui::growingDialogStaysOnScreen()
{
    // The client settings open without TLS in the lower part of the
    // screen; ticking TLS shows four more fields. The dialog grows as far
    // as the screen lets it and moves up to keep its buttons on it; what
    // does not fit scrolls.
    auto d = std::make_unique<TFHTTPREST_Client_Add_Modify>(context(222), m_main.get());
    ClientSettings s;
    s.url = QStringLiteral("https://127.0.0.1:8443");
    d->prepare(s, true);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    const QRect available = d->screen()->availableGeometry();
    d->move(d->x(), available.bottom() - d->frameGeometry().height() - 8);
    QCoreApplication::processEvents();
    QCOMPARE(placementProblem(d.get()), QString());
    const int before = d->height();

    auto *tls = d->findChild<QCheckBox *>(QStringLiteral("CB_Enable_TLS"));
    QVERIFY(tls);
    tls->click();
    QCoreApplication::processEvents();
    qInfo("without TLS %d high, with TLS %s", before,
          qPrintable(sizeText(d->frameGeometry().size())));
    QVERIFY(d->height() > before);
    QCOMPARE(placementProblem(d.get()), QString());
    QCOMPARE(cutButtons(d.get()), QStringList());
    // The last field can be reached.
    auto *scroll = d->findChild<QScrollArea *>(QStringLiteral("P_Scroll"));
    auto *mnemonic = d->findChild<QLineEdit *>(QStringLiteral("E_Mnemonic"));
    QVERIFY(scroll && mnemonic);
    scroll->ensureWidgetVisible(mnemonic);
    QCoreApplication::processEvents();
    const QRect shown(mnemonic->mapTo(scroll->viewport(), QPoint(0, 0)), mnemonic->size());
    QVERIFY2(scroll->viewport()->rect().contains(shown), "the mnemonic cannot be scrolled to");

    // Unticked again, it shrinks back.
    tls->click();
    QCoreApplication::processEvents();
    QCOMPARE(d->height(), before);
    QCOMPARE(placementProblem(d.get()), QString());
}

void TestDialogFitGui::mainWindowSeparatorShows()
{
    // The line under Update Device must show at a fractional scale too: in
    // the window's picture at device resolution, some device row of the
    // line's band differs from the background just above it.
    auto *line = m_main->findChild<QFrame *>(QStringLiteral("Shape1"));
    QVERIFY(line);
    QVERIFY(line->isVisible());
    const QImage picture = m_main->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    QVERIFY(qAbs(ratio - runScale()) < 0.01);
    const QRect band = line->geometry();
    const int x0 = qRound(band.left() * ratio) + 4;
    const int x1 = qRound(band.right() * ratio) - 4;
    const QRgb background = picture.pixel(x0, qRound((band.top() - 6) * ratio));
    int marked = 0;
    for (int y = qFloor(band.top() * ratio); y <= qCeil((band.bottom() + 1) * ratio); ++y) {
        int differing = 0;
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAbs(qGray(p) - qGray(background)) > 40)
                ++differing;
        }
        if (differing > (x1 - x0) * 9 / 10)
            ++marked;
    }
    QVERIFY2(marked >= 1, "the separator line is not drawn");
    const QSize window = m_main->frameGeometry().size();
    const QSize room = roomLeft(m_main->screen());
    QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
             qPrintable(sizeText(window)));
}

// Without VELMOR_FIT_SCREEN set, runs itself once per screen and fails when
// any run fails; with it, runs the tests on that screen.
int main(int argc, char *argv[])
{
    const QByteArray screenIndex = qgetenv("VELMOR_FIT_SCREEN");
    if (screenIndex.isEmpty()) {
        QCoreApplication app(argc, argv);
        QTemporaryDir configs;
        int failed = 0;
        for (int i = 0; i < int(std::size(kScreens)); ++i) {
            const ScreenCase &s = kScreens[i];
            const QString config = configs.filePath(QStringLiteral("screen%1.json").arg(i));
            QFile f(config);
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            f.write(QStringLiteral("{\"screens\": [{\"name\": \"fit\", \"x\": 0, \"y\": 0, "
                                   "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                   "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                        .arg(s.width)
                        .arg(s.height)
                        .toUtf8());
            f.close();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VELMOR_FIT_SCREEN"), QString::number(i));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(s.scale));
            env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
            env.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
            env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
            QProcess run;
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList args = app.arguments().mid(1);
            std::printf("--- %s\n", s.name);
            std::fflush(stdout);
            run.start(app.applicationFilePath(), args);
            if (!run.waitForFinished(120000)) {
                run.kill();
                run.waitForFinished(5000);
                ++failed;
                continue;
            }
            if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
                ++failed;
        }
        return failed;
    }
    QApplication app(argc, argv);
    TestDialogFitGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialog_fit_gui.moc"
