/*
 * Maps a pressed button's object name to the Action the main window should take. It also holds
 * small helpers for the project lines and the update timer. decide() tests the shell buttons
 * first, then refuses every other button without a project, then resolves product-dependent
 * buttons through ProductIdentity. Unknown names give Nothing.
 */
#include "main_dispatch.h"

#include "language_table.h"
#include "product_catalogue.h"
#include "workspace.h"

namespace MainDispatch {

Action decide(const QString &button, int productType, bool hasProject, bool catalogueLoading)
{
    auto is = [&button](const char *name) { return button == QLatin1String(name); };
    const ProductIdentity product(productType);
    if (is("Btn_New"))
        return Action::NewProject;
    if (is("Btn_Open"))
        return Action::OpenProject;
    if (is("Btn_Close"))
        return Action::Close;
    if (is("Btn_Info"))
        return Action::About;
    if (is("Btn_Opz"))
        return Action::Options;
    // Must stay after the shell buttons and before all others; moving it would make New or Open
    // refuse without a project, or let editors open with none.
    if (!hasProject)
        return Action::RefuseNoProject;
    if (is("Btn_Prm_Gen"))
        return Action::ParGen;
    if (is("Btn_Set_MQTT_Broker"))
        return Action::MqttBroker;
    if (is("Btn_MQTT_Set_Topic"))
        return Action::MqttSetTopic;
    if (is("Btn_MQTT_Set_Bridges"))
        return Action::MqttBridges;
    // The catalogue check applies only to this button.
    if (is("Btn_PROFINET_Master_Access"))
        return catalogueLoading ? Action::CatalogueLoading : Action::ProfinetNetwork;
    if (is("Btn_Modbus_Set_Access"))
        return product.hasModbusSetAccess() ? Action::ModbusSetAccess : Action::Nothing;
    if (is("Btn_BACnet_SetAccess"))
        return product.hasBacnetSetAccess() ? Action::BacnetSetAccess : Action::Nothing;
    if (is("Btn_BACnet_EDE_File"))
        return Action::BacnetEde;
    // Server-family products get the server editor; every other type gets the client editor.
    if (is("Btn_HTTP_REST"))
        return product.isRestServerFamily() ? Action::HttpRestServer : Action::HttpRestClient;
    if (is("Btn_PROFINET_XML"))
        return Action::ProfinetXml;
    if (is("Btn_CreateBin"))
        return Action::UpdateDevice;
    if (is("Btn_Data_Map"))
        return Action::DataMap;
    return Action::Nothing;
}

QString catalogueLoadingMessage()
{
    return QStringLiteral("The PROFINET catalogue is still loading. Please try again in a moment.");
}

ProjectLines projectLines(const Workspace &workspace, const LanguageTable &language)
{
    // With a project, the lines are entry 11 and the project name; otherwise both come from
    // entries 9 and 10.
    if (workspace.hasProject())
        return {language.at(11), workspace.Name_Project};
    return {language.at(9), language.at(10)};
}

bool versionTimerEnabled(const Workspace &workspace)
{
    return workspace.Enable_Internet && workspace.Enable_Update;
}

} // namespace MainDispatch
