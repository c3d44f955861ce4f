#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Builds a hand-formatted XML document line by line: one tag per line,
// indented with one tab per depth. Attribute values are escaped, so values
// taken from the project (such as a name of station holding "&" or "<")
// cannot break the document.
class GsdmlXmlLines
{
public:
    using Attributes = QList<QPair<QString, QString>>;

    void raw(const QString &line);
    void comment(const QString &text);
    void open(const QString &name, const Attributes &attributes = {});
    void close(const QString &name);
    void empty(const QString &name, const Attributes &attributes = {});
    void text(const QString &name, const QString &content);
    // <outer><name attributes/></outer> on one line.
    void wrapped(const QString &outer, const QString &name, const Attributes &attributes);

    const QStringList &lines() const { return m_lines; }

    static QString startTag(const QString &name, const Attributes &attributes, bool isEmpty);
    // Escapes a value for a double-quoted attribute or element content:
    // markup characters become entities, tab, CR and LF character references
    // (so they survive attribute normalisation), and characters XML 1.0
    // cannot carry at all are dropped.
    static QString escape(const QString &value);

private:
    QString indent() const { return QString(m_depth, QLatin1Char('\t')); }

    QStringList m_lines;
    int m_depth = 0;
};
