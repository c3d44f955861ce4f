#pragma once

#include <QString>

class LanguageTable;
class Workspace;

// What a press on one of the main window's buttons does, decided without
// widgets. The order of the tests matters: the buttons of the shell itself
// work without a project, every other button refuses while none is active.
namespace MainDispatch {

enum class Action {
    NewProject,
    OpenProject,
    Close,
    About,
    Options,
    RefuseNoProject,  // entry 18, nothing opens
    CatalogueLoading, // PROFINET Access while the catalogue still loads
    ParGen,
    MqttBroker,
    MqttSetTopic,
    MqttBridges,
    ProfinetNetwork,
    ModbusSetAccess,
    BacnetSetAccess,
    BacnetEde,
    HttpRestClient,
    HttpRestServer,
    ProfinetXml,
    UpdateDevice,
    DataMap, // the data map of the internal arrays
    Nothing, // laid out but without an editor in this system
};

Action decide(const QString &button, int productType, bool hasProject, bool catalogueLoading);

// Text of the refusal while the PROFINET catalogue is still being read.
QString catalogueLoadingMessage();

// The two active-project lines: entry 11 and the name, or entries 9 and 10.
struct ProjectLines {
    QString first;
    QString second;
};
ProjectLines projectLines(const Workspace &workspace, const LanguageTable &language);

// The new-version timer runs only when internet use and the start-up check
// are both allowed.
bool versionTimerEnabled(const Workspace &workspace);

} // namespace MainDispatch
