#include "about_dialog.h"
#include "app_context.h"
#include "bacnet_ede_file_dialog.h"
#include "bacnet_eng_unit_dialog.h"
#include "bacnet_slave_set_access_dialog.h"
#include "boot_dialog.h"
#include "data_map_dialog.h"
#include "device_compiler.h"
#include "gsdml_catalog.h"
#include "gsdml_catalog_loader.h"
#include "http_rest_client_add_modify_dialog.h"
#include "http_rest_client_dialog.h"
#include "http_rest_client_header_params_dialog.h"
#include "http_rest_server_dialog.h"
#include "lazy_form.h"
#include "main_actions.h"
#include "main_window.h"
#include "message_box_dialog.h"
#include "modbus_tcp_master_set_access_dialog.h"
#include "mqtt_bridges_dialog.h"
#include "mqtt_broker_dialog.h"
#include "mqtt_set_topic_dialog.h"
#include "new_project_dialog.h"
#include "open_conf_dialog.h"
#include "par_gen_dialog.h"
#include "profinet_catalog_dialog.h"
#include "profinet_file_name_dialog.h"
#include "profinet_network_access_dialog.h"
#include "quit_after_paint.h"
#include "soft_options_dialog.h"
#include "topic_template_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <memory>

// Start of the configurator: the process state, the main window and its
// shell dialogs. The editors behind the main window's buttons are made when
// first opened (LazyForm) and then live until the program ends; a language
// change reaches those that exist, in the order of LanguageForm.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("configurator"));
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    // Ties the windows to the installed .desktop file and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmor-configurator"));
    QtMessageBoxes messages;
    // The only place that knows which product this build serves.
    AppContext context(VELMOR_PRODUCT_TYPE, messages);
    context.start(QCoreApplication::applicationDirPath());
    // No application display name: the window system would append it to every
    // caption, the main window's included. Message boxes get it as their title.
    messages.setDefaultTitle(QStringLiteral("Velmor - Configurator ")
                             + context.product.Software_Code());
    context.openUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    // One message for every folder that could not be made, not one each.
    if (!context.workspace.startProblems().isEmpty())
        messages.error(context.workspace.startProblemsMessage());

    MainActions actions;
    TFQuilloneFirmWare window(context, actions);
    messages.setParent(&window);

    // The shell's dialogs too are made when first opened: none of them is
    // needed for the first paint.
    LazyForm<TFNew_Project> newProject(
        [&] { return std::make_unique<TFNew_Project>(context, &window); });
    actions.languageForms.set(LanguageForm::NewProject,
                              [&] { newProject.ifExists([](TFNew_Project &f) { f.Set_Lang(); }); });
    LazyForm<TFOpenConf> openConf([&] { return std::make_unique<TFOpenConf>(context, &window); });
    actions.languageForms.set(LanguageForm::OpenConf,
                              [&] { openConf.ifExists([](TFOpenConf &f) { f.Set_Lang(); }); });
    LazyForm<TFAbout> about([&] { return std::make_unique<TFAbout>(context, &window); });
    LazyForm<TFSoftOptions> options(
        [&] { return std::make_unique<TFSoftOptions>(context, &window); });
    actions.languageForms.set(LanguageForm::SoftOptions,
                              [&] { options.ifExists([](TFSoftOptions &f) { f.Set_Lang(); }); });
    window.setShellDialogs({[&] { return &newProject.get(); }, [&] { return &openConf.get(); },
                            [&] { return &about.get(); }, [&] { return &options.get(); }});

    LazyForm<TFParGen> parGen([&] { return std::make_unique<TFParGen>(context, &window); });
    actions.openParGen = [&] { parGen->exec(); };

    LazyForm<TFBoot> boot([&] { return std::make_unique<TFBoot>(context, &window); });
    // The compiler reports its own failures; only a complete compile opens
    // the update dialog.
    actions.compileDevice = [&] {
        return Compile_Device_Files({context.product, context.workspace.Path_Project,
                                     context.language, context.messages})
            .ok;
    };
    actions.showUpdateDialog = [&] {
        boot->Form_Type = 1;
        boot->exec();
    };

    // One template form shared by the MQTT rules and REST client editors:
    // its fields carry over between uses.
    LazyForm<TFTopicTemplate> topicTemplate(
        [&] { return std::make_unique<TFTopicTemplate>(context, &window); });

    LazyForm<TFMQTT_Broker> mqttBroker(
        [&] { return std::make_unique<TFMQTT_Broker>(context, &window); });
    actions.openMqttBroker = [&] { mqttBroker->exec(); };
    actions.languageForms.set(LanguageForm::MqttBroker,
                              [&] { mqttBroker.ifExists([](TFMQTT_Broker &f) { f.Set_Lang(); }); });
    LazyForm<TFMQTT_Set_Topic> mqttSetTopic(
        [&] { return std::make_unique<TFMQTT_Set_Topic>(context, &window, &topicTemplate.get()); });
    actions.openMqttSetTopic = [&] { mqttSetTopic->exec(); };
    actions.languageForms.set(LanguageForm::MqttSetTopic, [&] {
        mqttSetTopic.ifExists([](TFMQTT_Set_Topic &f) { f.Set_Lang(); });
    });
    LazyForm<TFMQTT_Bridges> mqttBridges(
        [&] { return std::make_unique<TFMQTT_Bridges>(context, &window); });
    actions.openMqttBridges = [&] { mqttBridges->exec(); };
    actions.languageForms.set(LanguageForm::MqttBridges, [&] {
        mqttBridges.ifExists([](TFMQTT_Bridges &f) { f.Set_Lang(); });
    });

    // The PROFINET catalogue, read by a worker thread when the main window is
    // first shown. The loader waits for its thread when it goes out of scope,
    // before the catalogue does. The network editor shows the dialog.
    GsdmlCatalog profinetCatalog;
    TPROFINETCatLoad profinetCatalogLoader(profinetCatalog);
    LazyForm<TFPROFINETCatalog> profinetCatalogDialog(
        [&] { return std::make_unique<TFPROFINETCatalog>(context, profinetCatalog, &window); });
    actions.startCatalogueLoader = [&](std::function<void(bool)> showLoading) {
        QObject::connect(&profinetCatalogLoader, &TPROFINETCatLoad::loadingChanged, &window,
                         showLoading);
        profinetCatalogLoader.start(context.workspace.Path_PROFINET_Catalog);
    };
    // The network editor takes its devices from the catalogue dialog.
    LazyForm<TFPROFINET_Network_Access> profinetNetwork([&] {
        auto form = std::make_unique<TFPROFINET_Network_Access>(context, &window);
        form->chooseFromCatalogue = [&](ProfinetCatalogueChoice *choice) {
            TFPROFINETCatalog &catalog = profinetCatalogDialog.get();
            if (catalog.exec() != QDialog::Accepted || !catalog.Selected_GSDML)
                return false;
            choice->gsdmlPath =
                catalog.Selected_GSDML->FGSDML_Path + catalog.Selected_GSDML->FGSDML_FileName;
            choice->deviceNameId = catalog.Selected_Device_ID;
            choice->deviceName = catalog.Selected_Device;
            choice->categoryRef = catalog.Selected_CategoryRef;
            return true;
        };
        return form;
    });
    actions.openProfinetNetwork = [&] { profinetNetwork->exec(); };
    LazyForm<TFModbus_TCP_Master_Set_Access> modbusSetAccess(
        [&] { return std::make_unique<TFModbus_TCP_Master_Set_Access>(context, &window); });
    actions.openModbusSetAccess = [&] { modbusSetAccess->exec(); };
    actions.languageForms.set(LanguageForm::ModbusTcpMasterSetAccess, [&] {
        modbusSetAccess.ifExists([](TFModbus_TCP_Master_Set_Access &f) { f.Set_Lang(); });
    });

    // The REST server editor offers the shared template form too.
    LazyForm<TFHTTPREST_Server> httpRestServer([&] {
        return std::make_unique<TFHTTPREST_Server>(context, &window, &topicTemplate.get());
    });
    actions.openHttpRestServer = [&] { httpRestServer->exec(); };
    actions.languageForms.set(LanguageForm::HttpRestServer, [&] {
        httpRestServer.ifExists([](TFHTTPREST_Server &f) { f.Set_Lang(); });
    });

    // The unit picker is shared by both tables of the BACnet access editor.
    LazyForm<TFBACnet_Eng_Unit> bacnetEngUnit(
        [&] { return std::make_unique<TFBACnet_Eng_Unit>(context, &window); });
    actions.languageForms.set(LanguageForm::BacnetEngUnit, [&] {
        bacnetEngUnit.ifExists([](TFBACnet_Eng_Unit &f) { f.Set_Lang(); });
    });
    LazyForm<TFBACnetSlaveSetAccess> bacnetSetAccess([&] {
        return std::make_unique<TFBACnetSlaveSetAccess>(context, &bacnetEngUnit.get(), &window);
    });
    actions.openBacnetSetAccess = [&] { bacnetSetAccess->exec(); };
    actions.languageForms.set(LanguageForm::BacnetSlaveSetAccess, [&] {
        bacnetSetAccess.ifExists([](TFBACnetSlaveSetAccess &f) { f.Set_Lang(); });
    });
    // The EDE step keeps the last chosen file name while the program runs.
    TBACnetEdeFile bacnetEdeFile(context, &window);
    actions.exportBacnetEde = [&] { bacnetEdeFile.BACnet_EDE_File(); };

    LazyForm<TFProfinetFileName> profinetFileName(
        [&] { return std::make_unique<TFProfinetFileName>(context, &window); });
    actions.createProfinetXml = [&] { profinetFileName->Create_GSDML_File(); };
    actions.languageForms.set(LanguageForm::ProfinetFileName, [&] {
        profinetFileName.ifExists([](TFProfinetFileName &f) { f.Set_Lang(); });
    });

    LazyForm<TFHTTPREST_Client> httpRestClient([&] {
        return std::make_unique<TFHTTPREST_Client>(context, &window, &topicTemplate.get());
    });
    actions.openHttpRestClient = [&] { httpRestClient->exec(); };
    actions.languageForms.set(LanguageForm::HttpRestClient, [&] {
        httpRestClient.ifExists([](TFHTTPREST_Client &f) { f.Set_Lang(); });
    });
    // The client editor makes its two small dialogs and opens them.
    actions.languageForms.set(LanguageForm::HttpRestClientAddModify, [&] {
        httpRestClient.ifExists([](TFHTTPREST_Client &f) { f.addModifyDialog()->Set_Lang(); });
    });
    actions.languageForms.set(LanguageForm::HttpRestClientHeaderParams, [&] {
        httpRestClient.ifExists([](TFHTTPREST_Client &f) { f.headerParamsDialog()->Set_Lang(); });
    });

    // The data map: a button in each table editor, the question before an
    // editor saves conflicting rows, and the main window's Data Map, where a
    // chosen row opens its editor on that row.
    DataMapDialog::install(context);
    LazyForm<DataMapDialog> dataMap([&] {
        auto form = std::make_unique<DataMapDialog>(context, &window);
        QObject::connect(
            form.get(), &DataMapDialog::rowChosen, form.get(), [&](DataTable table, int row) {
                auto openAt = [&](auto &editor, auto select) {
                    QTimer::singleShot(0, &editor, [&editor, select] { select(editor); });
                    editor.exec();
                    dataMap->refresh();
                };
                switch (table) {
                case DataTable::ModbusRead:
                case DataTable::ModbusWrite:
                    if (context.product.hasModbusSetAccess())
                        openAt(modbusSetAccess.get(),
                               [=](auto &e) { e.selectRow(table == DataTable::ModbusWrite, row); });
                    break;
                case DataTable::BacnetRead:
                case DataTable::BacnetWrite:
                    if (context.product.hasBacnetSetAccess())
                        openAt(bacnetSetAccess.get(),
                               [=](auto &e) { e.selectRow(table == DataTable::BacnetWrite, row); });
                    break;
                default:
                    if (context.product.hasMqttEditors())
                        openAt(mqttSetTopic.get(), [=](auto &e) {
                            e.selectRow(table == DataTable::MqttPublish ? MqttPage::Publish
                                                                        : MqttPage::Subscribe,
                                        row);
                        });
                }
            });
        return form;
    });
    actions.openDataMap = [&] {
        dataMap->showProject();
        dataMap->exec();
    };

    QuitAfterPaint::watch(&window);
    window.show();
    // The main window saves the settings when it closes.
    return app.exec();
}
