#pragma once

#include <QString>

// How a type's project becomes device files.
enum class CompilePath {
    None,       // no device files
    MqttBroker, // network, broker and MQTT client files
    HttpServer, // network, HTTP server and web server files
    HttpClient, // network and HTTP client files
};

// The protocol on the converter's field side, where it has its own
// parameters, tables or bank-1 fields.
enum class FieldSide {
    Other,
    ModbusTcpMaster,
    ModbusTcpSlave,
    BacnetSlave,
    ProfinetDevice,
    ProfinetMaster
};

// One gateway model of the catalogue. Ids outside the catalogue have no entry.
struct ProductEntry {
    int id;
    const char *name;      // exact, including its odd blanks
    char layout;           // main-window layout letter 'A'..'Q', '\0' for none
    const char *fieldPage; // second page of the parameter editor, "" for none
    CompilePath compile;
    bool banks; // the compile writes parameter bank 1 (and bank 2 for field tables)
};

// Identity of the product a build (or a test) serves. Every type-dependent
// decision reads this value; it never changes during a process.
class ProductIdentity
{
public:
    explicit ProductIdentity(int productType = 222);

    int type() const { return m_type; }
    bool isProduct() const { return m_entry != nullptr; }
    const ProductEntry *entry() const { return m_entry; }

    QString productName() const;
    QString Window_Title() const;
    QString Software_Code() const;
    QString Software_Description() const;
    QString Software_Version() const { return QStringLiteral("1.000"); }
    QString hardwareCode() const;
    QString documentCode() const;
    char layout() const { return m_entry ? m_entry->layout : '\0'; }
    QString fieldPage() const;
    bool compiles() const { return compilePath() != CompilePath::None; }
    CompilePath compilePath() const { return m_entry ? m_entry->compile : CompilePath::None; }
    bool hasParameterBanks() const { return m_entry && m_entry->banks; }
    // Bank 2 carries the field tables: the Modbus requests or the BACnet objects.
    bool hasSecondBank() const;
    FieldSide fieldSide() const { return fieldSide(m_type); }
    static FieldSide fieldSide(int type);

    // Editors behind the main window's buttons that not every type with the
    // button has.
    bool hasModbusSetAccess() const { return fieldSide() == FieldSide::ModbusTcpMaster; }
    bool hasBacnetSetAccess() const { return fieldSide() == FieldSide::BacnetSlave; }
    // The PROFINET controller with its IO-device catalogue and network editor.
    bool hasProfinetNetwork() const { return layout() == 'C'; }
    // Rules of the REST client can be sent on command.
    bool restClientSendsOnCommand() const { return m_type != 222; }
    // Parameter banks carry a version text.
    bool bankHasVersion() const { return isProduct() && !isRestClientFamily(); }
    // Number in the name of the firmware image "SimQXnnn.sim": types that
    // share a firmware name the other's.
    int firmwareImageType() const;

    bool isMqttBrokerFamily() const { return isMqttBrokerFamily(m_type); }
    bool isRestServerFamily() const { return isRestServerFamily(m_type); }
    bool isRestClientFamily() const { return isRestClientFamily(m_type); }

    static bool isMqttBrokerFamily(int type) { return type < 100; }
    static bool isRestServerFamily(int type) { return type > 99 && type < 200; }
    static bool isRestClientFamily(int type) { return type > 199; }

    // Links of the maker's pages; hosts come from the servers settings.
    QString productPageUrl(const QString &webHost) const;
    QString downloadPageUrl(const QString &webHost) const;

    static const ProductEntry *find(int id);
    static const ProductEntry *catalogueBegin();
    static const ProductEntry *catalogueEnd();

private:
    QString codeWith(const char *prefix) const;

    int m_type;
    const ProductEntry *m_entry;
};
