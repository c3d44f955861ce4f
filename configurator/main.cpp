#include "about_dialog.h"
#include "app_context.h"
#include "bacnet_ede_file_dialog.h"
#include "bacnet_eng_unit_dialog.h"
#include "bacnet_slave_set_access_dialog.h"
#include "boot_dialog.h"
#include "device_compiler.h"
#include "http_rest_client_add_modify_dialog.h"
#include "http_rest_client_dialog.h"
#include "http_rest_client_header_params_dialog.h"
#include "main_actions.h"
#include "main_window.h"
#include "message_box_dialog.h"
#include "new_project_dialog.h"
#include "open_conf_dialog.h"
#include "par_gen_dialog.h"
#include "profinet_file_name_dialog.h"
#include "soft_options_dialog.h"
#include "topic_template_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

// Start of the configurator. Every form is created once, main window first,
// in the order below, and lives until the program ends; the editors are
// shown modally from the main window's buttons through MainActions.
//
// Wiring an editor: create its form after the ones listed (keep the order of
// the comments), then
//   - set its MainActions hook, e.g.  actions.openParGen = [&] { parGen.exec(); };
//   - if its texts follow a language change at once, register its Set_Lang:
//       actions.languageForms.set(LanguageForm::MqttBroker, [&] { broker.Set_Lang(); });
//     (the LanguageForm enum fixes the order Change_Language re-applies them).
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("configurator"));
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QtMessageBoxes messages;
    // The only place that knows which product this build serves.
    AppContext context(VELMOR_PRODUCT_TYPE, messages);
    context.start(QCoreApplication::applicationDirPath());
    // No application display name: the window system would append it to every
    // caption, the main window's included. Message boxes get it as their title.
    messages.setDefaultTitle(QStringLiteral("Velmor - Configurator ")
                             + context.product.Software_Code());
    context.openUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };

    MainActions actions;
    TFQuilloneFirmWare window(context, actions);
    messages.setParent(&window);

    TFNew_Project newProject(context, &window);
    actions.languageForms.set(LanguageForm::NewProject, [&] { newProject.Set_Lang(); });
    TFOpenConf openConf(context, &window);
    actions.languageForms.set(LanguageForm::OpenConf, [&] { openConf.Set_Lang(); });
    TFAbout about(context, &window);
    TFSoftOptions options(context, &window);
    actions.languageForms.set(LanguageForm::SoftOptions, [&] { options.Set_Lang(); });
    window.setShellDialogs(&newProject, &openConf, &about, &options);

    // ---- editors, in creation order (each helper edits only its own lines) ----
    // TFParGen (communication parameters): actions.openParGen
    TFParGen parGen(context, &window);
    actions.openParGen = [&] { parGen.exec(); };
    // TFBoot (update dialog): actions.compileDevice, actions.showUpdateDialog
    TFBoot boot(context, &window);
    // The compiler reports its own failures; only a complete compile opens
    // the update dialog.
    actions.compileDevice = [&] { return Compile_Device_Files(context).ok; };
    actions.showUpdateDialog = [&] {
        boot.Form_Type = 1;
        boot.exec();
    };
    // TFMQTT_Broker: actions.openMqttBroker; LanguageForm::MqttBroker
    // TFMQTT_Set_Topic: actions.openMqttSetTopic; LanguageForm::MqttSetTopic
    // TFTopicTemplate: one form shared by the MQTT rules and REST client editors
    // (its fields carry over between uses).
    TFTopicTemplate topicTemplate(context, &window);
    // TFMQTT_Bridges: actions.openMqttBridges; LanguageForm::MqttBridges
    // TFPROFINETCatalog: actions.startCatalogueLoader
    // TFPROFINET_Modules_Def
    // TFPROFINET_Network_Access: actions.openProfinetNetwork
    // TFModbus_TCP_Master_Set_Access: actions.openModbusSetAccess;
    //     LanguageForm::ModbusTcpMasterSetAccess
    // TFHTTPREST_Server: actions.openHttpRestServer; LanguageForm::HttpRestServer
    // TFBACnet_Eng_Unit: LanguageForm::BacnetEngUnit
    TFBACnet_Eng_Unit bacnetEngUnit(context, &window);
    actions.languageForms.set(LanguageForm::BacnetEngUnit, [&] { bacnetEngUnit.Set_Lang(); });
    // TFBACnetSlaveSetAccess: actions.openBacnetSetAccess, actions.exportBacnetEde;
    //     LanguageForm::BacnetSlaveSetAccess
    TFBACnetSlaveSetAccess bacnetSetAccess(context, &bacnetEngUnit, &window);
    actions.openBacnetSetAccess = [&] { bacnetSetAccess.exec(); };
    actions.languageForms.set(LanguageForm::BacnetSlaveSetAccess,
                              [&] { bacnetSetAccess.Set_Lang(); });
    TBACnetEdeFile bacnetEdeFile(context, &window);
    actions.exportBacnetEde = [&] { bacnetEdeFile.BACnet_EDE_File(); };
    TFProfinetFileName profinetFileName(context, &window);
    actions.createProfinetXml = [&] { profinetFileName.Create_GSDML_File(); };
    actions.languageForms.set(LanguageForm::ProfinetFileName,
                              [&] { profinetFileName.Set_Lang(); });
    // TFHTTPREST_Client: actions.openHttpRestClient; LanguageForm::HttpRestClient
    TFHTTPREST_Client httpRestClient(context, &window, &topicTemplate);
    actions.openHttpRestClient = [&] { httpRestClient.exec(); };
    actions.languageForms.set(LanguageForm::HttpRestClient, [&] { httpRestClient.Set_Lang(); });
    // TFHTTPREST_Client_Add_Modify, TFHTTPREST_Client_Header_Params: made by the
    // client editor, which opens them.
    actions.languageForms.set(LanguageForm::HttpRestClientAddModify,
                              [&] { httpRestClient.addModifyDialog()->Set_Lang(); });
    actions.languageForms.set(LanguageForm::HttpRestClientHeaderParams,
                              [&] { httpRestClient.headerParamsDialog()->Set_Lang(); });
    // ---- end of editors ----

    window.show();
    // The main window saves the settings when it closes.
    return app.exec();
}
