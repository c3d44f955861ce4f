#pragma once

#include "xml_tree.h"

#include <QDomElement>
#include <QString>

#include <optional>

// Decimal integers as the bank compiler reads them from project files:
// blanks around the text are ignored, then an optional sign and digits.
// A 32-bit conversion refuses values outside the signed 32-bit range, a wide
// (64-bit) conversion those outside the signed 64-bit range; callers keep the
// low bits that fit their field.
namespace BankNumbers {
std::optional<qint64> parse(QStringView text, bool wide = false);
}

// Reads the attributes of one "row" element of a protocol table file and
// builds the refusal messages, which name the file, the list, the row number
// (from 1, as the editors count) and the attribute.
class BankRowReader
{
public:
    // `row` must outlive the reader.
    BankRowReader(const XmlElement &row, const QString &fileName, const QString &listName,
                  int rowNumber);
    // The same for a row of a document tree (its attributes are copied).
    BankRowReader(const QDomElement &row, const QString &fileName, const QString &listName,
                  int rowNumber);
    BankRowReader(const BankRowReader &) = delete;
    BankRowReader &operator=(const BankRowReader &) = delete;

    bool has(const char *name) const;
    QString text(const char *name) const; // empty when missing
    // The text without a copy; a null view when missing.
    QStringView view(const char *name) const;

    // A number the row must hold: false and a message when the attribute is
    // missing or its text is not a number.
    bool required(const char *name, qint64 *value, bool wide = false);
    // A number with a fallback for a missing attribute or a non-number.
    qint64 optional(const char *name, qint64 fallback, bool wide = false) const;
    // A text the row must hold: false and a message when it is missing.
    bool requiredText(const char *name, QString *value);

    // Records a refusal of this row with the reason given.
    bool fail(const QString &reason);

    QString where() const;
    const QString &error() const { return m_error; }

private:
    std::optional<XmlElement> m_copied; // the row of a document tree
    const XmlElement *m_row;
    QString m_fileName;
    QString m_listName;
    int m_rowNumber;
    QString m_error;
};
