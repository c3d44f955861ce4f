#pragma once

#include <QString>

// One gateway model of the catalogue. Ids outside the catalogue have no entry.
struct ProductEntry {
    int id;
    const char *name;      // exact, including its odd blanks
    char layout;           // main-window layout letter 'A'..'Q', '\0' for none
    const char *fieldPage; // second page of the parameter editor, "" for none
    bool compiles;         // has a device configuration compile path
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
    bool compiles() const { return m_entry && m_entry->compiles; }
    // The field side is a BACnet slave with its object tables: the BACnet
    // access editor opens and the EDE export names the hardware.
    bool hasBacnetSlaveTables() const;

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
