#pragma once

#include "modbus_tcp_master.h"

#include <QDialog>

class TableToolsWidget;

struct AppContext;
class ModbusAccessTable;
class QPushButton;
class QTabWidget;
class StringGridView;
class TitlePanel;

// The Modbus TCP master access table: the read requests and the write
// requests on two pages, stored in "ModbusTCPM_SetAccess.xml" of the active
// project. Every showing reloads the file, so Cancel discards the edits;
// the tables edit the requests in place. The row buttons act on the table
// of the visible page.
class TFModbus_TCP_Master_Set_Access : public QDialog
{
    Q_OBJECT
public:
    explicit TFModbus_TCP_Master_Set_Access(AppContext &ctx, QWidget *parent = nullptr);
    ~TFModbus_TCP_Master_Set_Access() override;

    const ModbusTcpMasterConfig &configuration() const { return m_config; }
    // A row of that table was copied since the showing; paste goes only
    // into the table the row came from.
    bool Do_Copy_Read = false;
    bool Do_Copy_Write = false;

    void Set_Lang();
    bool Controllo_dati();
    // The table of the visible page.
    bool showsWritePage() const;
    ModbusAccessTable *readTable() const { return m_readTable; }
    ModbusAccessTable *writeTable() const { return m_writeTable; }
    // Shows that page with the row selected (the data map's click).
    void selectRow(bool write, int row);

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    StringGridView *visibleGrid() const;
    ModbusAccessTable *visibleTable() const;
    void commitEdits();

    AppContext &m_ctx;
    ModbusTcpMasterConfig m_config;
    // Why the file could not be read whole; OK asks before replacing it.
    QString m_loadError;
    ModbusAccessTable *m_readTable;
    ModbusAccessTable *m_writeTable;

    TitlePanel *m_title;
    QTabWidget *PC_Modbus;
    StringGridView *ACG_Modbus_Read;
    StringGridView *ACG_Modbus_Write;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_DelRow;
    QPushButton *Btn_InsRow;
    QPushButton *Btn_CopyRow;
    QPushButton *Btn_PasteRow;
    QPushButton *Btn_Data_Map;
    TableToolsWidget *m_tools = nullptr;
};
