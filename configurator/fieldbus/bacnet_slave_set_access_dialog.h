#pragma once

#include "bacnet_slave.h"
#include "bacnet_slave_tables.h"

#include <QDialog>

class TableToolsWidget;

struct AppContext;
class QPushButton;
class QTabWidget;
class StringGridView;
class TFBACnet_Eng_Unit;
class TitlePanel;

// The BACnet slave's object lists on two pages, "BACnet in Read" and
// "BACnet in Write". Every showing reloads "BACnet_Slave.xml" and the
// description option of ParGen.xml, so Cancel discards the edits; OK
// validates and rewrites the file.
class TFBACnetSlaveSetAccess : public QDialog
{
    Q_OBJECT
public:
    TFBACnetSlaveSetAccess(AppContext &ctx, TFBACnet_Eng_Unit *engUnit, QWidget *parent = nullptr);
    ~TFBACnetSlaveSetAccess() override;

    void Set_Lang();
    // True when both tables and the object count pass; shows the first
    // failing message otherwise.
    bool Controllo_dati();

    // The 32-character description option read at the last showing.
    bool Desc_Lenght() const { return m_descLenght; }
    const BacnetSlaveConfig &configuration() const { return m_config; }
    BacnetSlaveTables::Model *readTable() const { return m_read; }
    BacnetSlaveTables::Model *writeTable() const { return m_write; }
    // Shows that page with the row selected (the data map's click).
    void selectRow(bool write, int row);

    void Btn_DelRow_Click();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    void done(int result) override;

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void bitbtn1Click();
    StringGridView *makeGrid(const char *name, BacnetSlaveTables::Model *table);
    void DblClickCell(StringGridView *grid, int row, int column);
    bool writePageShown() const;
    StringGridView *currentGrid() const;
    void commitEdits();

    AppContext &m_ctx;
    TFBACnet_Eng_Unit *m_engUnit;
    BacnetSlaveConfig m_config;
    bool m_descLenght = false;
    // Set when the file could not be read whole: OK asks before replacing it.
    QString m_loadError;
    // Which table the row clipboard was filled from.
    bool m_copyRead = false;
    bool m_copyWrite = false;

    BacnetSlaveTables::Model *m_read;
    BacnetSlaveTables::Model *m_write;
    TitlePanel *m_title;
    QTabWidget *PageControl;
    QWidget *TS_BACnet_in_Read;
    QWidget *TS_BACnet_in_Write;
    StringGridView *ACG_BACnet_in_Read;
    StringGridView *ACG_BACnet_in_Write;
    QPushButton *bitbtn1;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_DelRow;
    QPushButton *Btn_InsRow;
    QPushButton *Btn_CopyRow;
    QPushButton *Btn_PasteRow;
    QPushButton *Btn_Data_Map;
    TableToolsWidget *m_tools = nullptr;
};
