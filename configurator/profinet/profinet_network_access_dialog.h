#pragma once

#include "profinet_network.h"
#include "record_table_model.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class StringGridView;
class TFPROFINET_Modules_Def;
class TitlePanel;

// One row of the device grid: the device shown there, or none for the
// empty row of an empty list (which is never taken for a device).
struct TDeviceGridRow {
    TPROFINET_Device *device = nullptr;
    int index = -1;
};

// The PROFINET network dialog: the project's devices, the properties of the
// selected one (name of station, address, update and answer time, two
// flags), adding from the catalogue, deleting, and the module definition
// dialog. OK saves "PROFINET_Master_Network.xml".
class TFPROFINET_Network_Access : public QDialog
{
    Q_OBJECT
public:
    TFPROFINET_Network_Access(AppContext &ctx, QWidget *parent = nullptr);
    ~TFPROFINET_Network_Access() override;

    void Set_Lang();

    // The catalogue dialog; false when the user took nothing. main() shows
    // the catalogue here, tests answer directly.
    std::function<bool(ProfinetCatalogueChoice *)> chooseFromCatalogue;
    // Runs a modal dialog and returns its result; tests drive it instead.
    std::function<int(QDialog &)> runModal;

    TFPROFINET_Modules_Def *modulesDialog() const { return m_modules; }
    TPROFINET_Network &network() { return m_network; }
    // The device of the selected grid row, or nullptr.
    TPROFINET_Device *selectedDevice() const;

    // The actions behind the buttons and the property editors.
    void addDevice();
    void deleteDevice();
    void defineModules();
    // Leaving the two edits; false when the text was refused.
    bool nameOfStationExit();
    bool ipAddressExit();
    void updateTimeChanged(int index);
    void answerTimeChanged(int index);
    // Something differs from what the showing loaded.
    bool hasChanges() const;
    // Cancel and Escape: asks before dropping changes.
    void reject() override;

    StringGridView *ASG_Devices;
    QPushButton *Btn_Add_Device;
    QPushButton *Btn_Delete_Device;
    QPushButton *Btn_Modules;
    QScrollArea *P_Properties;
    QLineEdit *E_NameOfStation;
    QLineEdit *E_IPAddress;
    QComboBox *CB_UpdateTime;
    QComboBox *CB_AnswerTime;
    QCheckBox *CB_NewSessionSPI;
    QCheckBox *CB_ResetDataOnFail;
    QLabel *L_AnswerTime;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void buildProperties(QWidget *panel);
    void loadNetwork();
    void fillGrid(int selectRow);
    void showDevice(TPROFINET_Device *device);
    void showAnswerTime(TPROFINET_Device *device, int answerIndex);
    void okClicked();

    AppContext &m_ctx;
    TitlePanel *m_title;
    TPROFINET_Network m_network;
    RecordTableModel<TDeviceGridRow> *m_grid;
    TFPROFINET_Modules_Def *m_modules;
    QLabel *m_propertiesTitle;
    QLabel *m_nameLabel;
    QLabel *m_ipLabel;
    QLabel *m_timingTitle;
    QLabel *m_updateLabel;
    QLabel *m_answerLabel;
    bool m_inExit = false;     // a message box takes the focus: no second check
    bool m_unreadable = false; // the file could not be read when shown
    QByteArray m_loaded;       // the network as the showing loaded it
};
