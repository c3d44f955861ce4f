#pragma once

#include "order_code.h"
#include "par_gen_fields.h"

#include <QDomDocument>
#include <QHash>
#include <QString>
#include <QStringList>

// The communication parameters of one project: the value of every key that
// applies to the product type, as text in its file encoding. The editor binds
// its controls to these texts by key; the compiler and other readers look
// keys up by name. The fixed ties between parameters are kept by set().
class ParGenValues
{
public:
    // Values of a project without "ParGen.xml".
    explicit ParGenValues(int productType = 222);
    static ParGenValues newProject(int productType);
    // Values of a "ParGen.xml" that has none of the keys.
    static ParGenValues keyMissing(int productType);

    int productType() const { return m_type; }
    // Descriptors of the keys this product has, in file order.
    const QList<const ParField *> &fields() const { return m_fields; }
    bool has(const QString &key) const { return m_values.contains(key); }

    // Text of a key; empty for a key the product does not have.
    QString value(const QString &key) const { return m_values.value(key); }
    // A check box value: only "1" counts as checked.
    bool flag(const QString &key) const { return value(key) == QLatin1String("1"); }
    // The number reading rule of the checks: not an integer gives -1.
    int number(const QString &key) const;
    // Dotted form of an address group ("192.168.0.5"), from its prefix.
    QString address(const QString &groupPrefix) const;
    // Entries of the fixed list of a key (order codes for the product code).
    QStringList items(const QString &key) const;
    // Selected position of an item-text or item-index key, -1 for none.
    int itemIndex(const QString &key) const;

    // Sets a key through its encoding (item texts matched without regard to
    // case, unmatched ones give the first entry; flags become "1"/"0") and
    // keeps the fixed ties. Returns every key whose value changed, the key
    // itself first; nothing for a key the product does not have.
    QStringList set(const QString &key, const QString &text);
    QStringList setFlag(const QString &key, bool checked);
    // Sets the four octets of a group from a dotted text (missing parts empty).
    QStringList setAddress(const QString &groupPrefix, const QString &dotted);

    // Derived settings the editor and the checks read.
    QString productCode() const;
    OrderCode::Options options() const { return OrderCode::options(productCode()); }
    bool separateInterfaces() const;

    const QHash<QString, QString> &all() const { return m_values; }
    bool operator==(const ParGenValues &o) const
    {
        return m_type == o.m_type && m_values == o.m_values;
    }
    bool operator!=(const ParGenValues &o) const { return !(*this == o); }

private:
    enum class Column { NewProject, KeyMissing };
    ParGenValues(int productType, Column column);
    QString normalised(const ParField &f, const QString &text) const;
    void store(const QString &key, const QString &text, QStringList &changed);

    int m_type;
    QList<const ParField *> m_fields;
    QHash<QString, QString> m_values;
};

// Outcome of reading "ParGen.xml": the values to show and, when the file
// could not be read, why. A missing file is no error.
struct ParGenLoadResult {
    ParGenValues values;
    bool fileExists = false;
    QString error; // empty when the file was read or did not exist
    bool ok() const { return error.isEmpty(); }
};

// The raw content of a ParGen.xml: the text of each child element of the
// root, by element name (the first element of a name counts). The editor,
// the checks and the compiler all read the file through this.
struct ParGenTexts {
    bool exists = false;
    QHash<QString, QString> values;
    QString error; // empty when the file was read or does not exist
    bool ok() const { return error.isEmpty(); }
};

namespace ParGenFile {

inline constexpr char FileName[] = "ParGen.xml";

// The one reader of the file: a regular file under the size bound, nesting
// limited, values made of blanks kept. A missing file is no error.
ParGenTexts readTexts(const QString &path);
ParGenTexts textsFromXml(const QByteArray &xml);
// The product's values from texts already read (see load()).
ParGenLoadResult fromTexts(const ParGenTexts &texts, int productType);
inline constexpr char RootName[] = "Par_Gen";

// Reads the file: missing file -> new project values; a file that cannot be
// parsed -> new project values and the parser's message; otherwise every key
// of the product from the root's children, Key missing values for the rest.
ParGenLoadResult load(const QString &path, int productType);
// Reads the values from raw XML bytes the same way (for tests and readers
// holding the text already).
ParGenLoadResult fromXml(const QByteArray &xml, int productType);

// The document: root "Par_Gen", the version comment, one element per key in
// file order.
QDomDocument document(const ParGenValues &values);
QByteArray toXml(const ParGenValues &values);
// Writes the file whole and atomically; false with *error when it cannot.
bool save(const ParGenValues &values, const QString &path, QString *error = nullptr);

} // namespace ParGenFile
