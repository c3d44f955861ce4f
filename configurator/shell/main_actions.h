#pragma once

#include "language_forms.h"

#include <functional>

// What the main window's step buttons do beyond the shell itself. main.cpp
// fills these with the editors of the other subsystems; an empty action does
// nothing, which is also what buttons without an editor do.
struct MainActions {
    std::function<void()> openParGen;          // Btn_Prm_Gen
    std::function<void()> openMqttBroker;      // Btn_Set_MQTT_Broker
    std::function<void()> openMqttSetTopic;    // Btn_MQTT_Set_Topic
    std::function<void()> openMqttBridges;     // Btn_MQTT_Set_Bridges
    std::function<void()> openProfinetNetwork; // Btn_PROFINET_Master_Access
    std::function<void()> openModbusSetAccess; // Btn_Modbus_Set_Access
    std::function<void()> openBacnetSetAccess; // Btn_BACnet_SetAccess
    std::function<void()> exportBacnetEde;     // Btn_BACnet_EDE_File
    std::function<void()> openHttpRestClient;  // Btn_HTTP_REST, client families
    std::function<void()> openHttpRestServer;  // Btn_HTTP_REST, server family
    std::function<void()> createProfinetXml;   // Btn_PROFINET_XML
    std::function<void()> openDataMap;         // Btn_Data_Map
    // Update_Device: compile the project (false stops the update), then show
    // the update dialog.
    std::function<bool()> compileDevice;
    std::function<void()> showUpdateDialog;
    // Started once when the main window is first shown: reads the PROFINET
    // catalogue in the background. showLoading(true/false) shows or hides the
    // window's loading indicator (ILoadCat, LLoadCat); it may be called from
    // any thread. PROFINET Access refuses while the indicator shows.
    std::function<void(std::function<void(bool loading)> showLoading)> startCatalogueLoader;
    // Set_Lang of the forms that follow a language change.
    LanguageForms languageForms;
};
