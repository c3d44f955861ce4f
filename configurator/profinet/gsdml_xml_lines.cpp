/*
 * Builds XML output one line at a time: each call appends one finished line, indented by the
 * current depth, to m_lines. Because open and close keep that depth, calls must pair up for the
 * indentation to come out right. Attribute values and text content pass through escape.
 */
#include "gsdml_xml_lines.h"

void GsdmlXmlLines::raw(const QString &line)
{
    m_lines.append(indent() + line);
}

void GsdmlXmlLines::comment(const QString &text)
{
    // The text goes in as given, without escaping.
    raw(QStringLiteral("<!--") + text + QStringLiteral("-->"));
}

void GsdmlXmlLines::open(const QString &name, const Attributes &attributes)
{
    raw(startTag(name, attributes, false));
    ++m_depth;
}

void GsdmlXmlLines::close(const QString &name)
{
    // Depth drops before the closing tag is written, so the tag lines up with its opening tag; it
    // never goes below zero.
    if (m_depth > 0)
        --m_depth;
    raw(QStringLiteral("</") + name + QLatin1Char('>'));
}

void GsdmlXmlLines::empty(const QString &name, const Attributes &attributes)
{
    raw(startTag(name, attributes, true));
}

void GsdmlXmlLines::text(const QString &name, const QString &content)
{
    raw(QLatin1Char('<') + name + QLatin1Char('>') + escape(content) + QStringLiteral("</") + name
        + QLatin1Char('>'));
}

void GsdmlXmlLines::wrapped(const QString &outer, const QString &name, const Attributes &attributes)
{
    // Writes an outer element holding one empty inner element on a single line, e.g. <a><b
    // k="v"/></a>.
    raw(QLatin1Char('<') + outer + QLatin1Char('>') + startTag(name, attributes, true)
        + QStringLiteral("</") + outer + QLatin1Char('>'));
}

QString GsdmlXmlLines::startTag(const QString &name, const Attributes &attributes, bool isEmpty)
{
    QString tag = QLatin1Char('<') + name;
    // Attribute names are written as given and only values are escaped, in the order the pairs are
    // listed.
    for (const auto &a : attributes)
        tag += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + escape(a.second)
               + QLatin1Char('"');
    tag += isEmpty ? QStringLiteral("/>") : QStringLiteral(">");
    return tag;
}

namespace {
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

QString GsdmlXmlLines::escape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        // Tab, newline and carriage return become character references so they survive inside
        // attribute values.
        case '\t': out += QStringLiteral("&#9;"); break;
        case '\n': out += QStringLiteral("&#10;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        default:
            // Characters not allowed in XML 1.0, e.g. U+0001, are dropped without notice.
            if (isXmlChar(c))
                out += QString::fromUcs4(&c, 1);
            break;
        }
    }
    return out;
}
