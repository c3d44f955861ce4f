// The quick reader of plain project files. The editors write UTF-8 without a
// declaration, ASCII names and the predefined references; Qt's stream reader
// spends most of a compile decoding such files token by token. This reader
// takes one pass over the bytes and accepts only what is certainly
// well-formed and reads the same through the stream reader; on anything else
// it gives up and the stream reader reads the file from the start.
#include "xml_tree_builder.h"

#include <cstring>
#include <string_view>

namespace {

const int kMaxDepth = 64;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A character the reader takes as it is. Left to the stream reader: control
// characters, DEL and the C1 block, surrogates, non-characters and
// everything beyond the basic plane.
bool isPlainCharacter(char32_t u)
{
    if (u < 0x80)
        return u >= 0x20 && u < 0x7F;
    return u >= 0xA0 && (u < 0xD800 || u > 0xDFFF) && (u < 0xFDD0 || u > 0xFDEF) && u < 0xFFFE;
}

class QuickReader
{
public:
    QuickReader(const QByteArray &bytes, XmlTreeBuilder &builder)
        : m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
        , m_builder(builder)
    {
        // No value decodes to more UTF-16 code units than it has bytes.
        QString &text = builder.store().text;
        text.resize(bytes.size());
        m_base = reinterpret_cast<char16_t *>(text.data());
        m_out = m_base;
        // A table row spends some 15 bytes on each attribute; a larger file
        // grows the list as it goes.
        builder.store().attributes.reserve(size_t(std::min<qsizetype>(bytes.size() / 16, 65536)));
    }

    bool document(XmlElement &root)
    {
        if (!misc() || m_end - m_p < 2 || *m_p != '<' || !isNameStart(m_p[1]))
            return false;
        if (!element(root, 1) || !misc() || m_p != m_end)
            return false;
        m_builder.store().text.truncate(m_out - m_base);
        return true;
    }

private:
    void skipBlanks()
    {
        while (m_p < m_end && isBlank(*m_p))
            ++m_p;
    }

    // Blanks and comments (before and after the root element).
    bool misc()
    {
        for (;;) {
            skipBlanks();
            if (m_end - m_p >= 2 && m_p[0] == '<' && m_p[1] == '!') {
                if (!comment())
                    return false;
                continue;
            }
            return true;
        }
    }

    // One character from 0x80 up, decoded; 0 bytes when it is no plain one.
    int multiByte(char16_t *unit) const
    {
        const auto *s = reinterpret_cast<const unsigned char *>(m_p);
        const qsizetype left = m_end - m_p;
        char32_t u = 0;
        int n = 0;
        if (s[0] >= 0xC2 && s[0] <= 0xDF && left >= 2 && (s[1] & 0xC0) == 0x80) {
            u = (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
            n = 2;
        } else if (s[0] >= 0xE0 && s[0] <= 0xEF && left >= 3 && (s[1] & 0xC0) == 0x80
                   && (s[2] & 0xC0) == 0x80) {
            u = (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            n = u >= 0x800 ? 3 : 0; // shorter forms are malformed
        }
        if (n == 0 || !isPlainCharacter(u))
            return 0;
        *unit = char16_t(u);
        return n;
    }

    // An entity or character reference at '&', decoded.
    bool reference(char16_t *unit)
    {
        const qsizetype left = std::min<qsizetype>(m_end - m_p, 12);
        const char *semicolon = static_cast<const char *>(std::memchr(m_p, ';', size_t(left)));
        if (!semicolon)
            return false;
        const std::string_view name(m_p + 1, size_t(semicolon - m_p - 1));
        m_p = semicolon + 1;
        if (name == "lt")
            *unit = u'<';
        else if (name == "gt")
            *unit = u'>';
        else if (name == "amp")
            *unit = u'&';
        else if (name == "quot")
            *unit = u'"';
        else if (name == "apos")
            *unit = u'\'';
        else
            return characterReference(name, unit);
        return true;
    }

    static bool characterReference(std::string_view name, char16_t *unit)
    {
        if (name.size() < 2 || name[0] != '#')
            return false;
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6)
            return false;
        char32_t u = 0;
        for (const char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                return false;
            u = u * (hex ? 16 : 10) + char32_t(d); // six digits at most: no overflow
        }
        if (!isPlainCharacter(u) && u != '\t' && u != '\n' && u != '\r')
            return false;
        *unit = char16_t(u);
        return true;
    }

    bool name(std::string_view *out)
    {
        if (m_p >= m_end || !isNameStart(*m_p))
            return false;
        const char *start = m_p++;
        while (m_p < m_end && isNameChar(*m_p))
            ++m_p;
        // A prefix or a name going on in other letters is the stream reader's.
        if (m_p < m_end && (*m_p == ':' || static_cast<unsigned char>(*m_p) >= 0x80))
            return false;
        *out = std::string_view(start, size_t(m_p - start));
        return true;
    }

    int intern(std::string_view name)
    {
        for (const auto &[known, index] : m_names)
            if (known == name)
                return index;
        const int index =
            m_builder.store().nameIndex(QString::fromLatin1(name.data(), qsizetype(name.size())));
        m_names.emplace_back(name, index);
        return index;
    }

    // A comment at "<!"; "--" inside it, or anything else after "<!", is
    // left to the stream reader.
    bool comment()
    {
        if (m_end - m_p < 4 || std::memcmp(m_p, "<!--", 4) != 0)
            return false;
        m_p += 4;
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '-' && m_end - m_p >= 2 && m_p[1] == '-') {
                if (m_end - m_p < 3 || m_p[2] != '>')
                    return false;
                m_p += 3;
                return true;
            }
            if (!skipCharacter())
                return false;
        }
        return false;
    }

    // One character of a text or comment, checked and not kept.
    bool skipCharacter()
    {
        const char c = *m_p;
        if ((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r') {
            ++m_p;
            return true;
        }
        char16_t unit;
        const int n = static_cast<unsigned char>(c) >= 0x80 ? multiByte(&unit) : 0;
        m_p += n;
        return n > 0;
    }

    // The text up to the next '<', checked and not kept.
    bool text()
    {
        while (m_p < m_end && *m_p != '<') {
            if (*m_p == '&') {
                char16_t unit;
                if (!reference(&unit))
                    return false;
            } else if (*m_p == ']' && m_end - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>') {
                return false;
            } else if (!skipCharacter()) {
                return false;
            }
        }
        return m_p < m_end;
    }

    // An attribute value after its opening quote, decoded into the store.
    // Blanks other than the space are normalised by the stream reader: they
    // are left to it.
    bool value(char quote)
    {
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == quote) {
                ++m_p;
                return true;
            }
            if (c >= 0x20 && c < 0x7F && c != '<' && c != '&') {
                *m_out++ = char16_t(c);
                ++m_p;
                continue;
            }
            char16_t unit;
            if (c == '&') {
                if (!reference(&unit))
                    return false;
            } else {
                const int n = static_cast<unsigned char>(c) >= 0x80 ? multiByte(&unit) : 0;
                if (n == 0)
                    return false;
                m_p += n;
            }
            *m_out++ = unit;
        }
        return false;
    }

    bool attributes(XmlElement &e, bool *empty)
    {
        for (;;) {
            const char *before = m_p;
            skipBlanks();
            if (m_p >= m_end)
                return false;
            if (*m_p == '/') {
                if (m_end - m_p < 2 || m_p[1] != '>')
                    return false;
                m_p += 2;
                *empty = true;
                return true;
            }
            if (*m_p == '>') {
                ++m_p;
                *empty = false;
                return true;
            }
            std::string_view key;
            if (m_p == before || !name(&key) || key == "xmlns")
                return false;
            skipBlanks();
            if (m_p >= m_end || *m_p != '=')
                return false;
            ++m_p;
            skipBlanks();
            if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            const qsizetype at = m_out - m_base;
            if (!value(quote))
                return false;
            const int index = intern(key);
            if (m_builder.hasAttribute(e, index))
                return false;
            m_builder.addAttribute(e, index, at, (m_out - m_base) - at);
        }
    }

    // An element at '<' followed by a name start, at nesting level `level`.
    bool element(XmlElement &e, int level)
    {
        ++m_p;
        std::string_view tag;
        if (!name(&tag))
            return false;
        m_builder.begin(e, intern(tag));
        bool empty = false;
        if (!attributes(e, &empty))
            return false;
        if (empty)
            return true;
        for (;;) {
            if (!text() || m_end - m_p < 2)
                return false;
            const char next = m_p[1];
            if (next == '/') {
                m_p += 2;
                std::string_view closing;
                if (!name(&closing) || closing != tag)
                    return false;
                skipBlanks();
                if (m_p >= m_end || *m_p != '>')
                    return false;
                ++m_p;
                return true;
            }
            if (next == '!') {
                if (!comment())
                    return false;
                continue;
            }
            if (!isNameStart(next) || level == kMaxDepth)
                return false;
            if (!element(e.children.emplace_back(), level + 1))
                return false;
        }
    }

    const char *m_p;
    const char *m_end;
    XmlTreeBuilder &m_builder;
    char16_t *m_base = nullptr;
    char16_t *m_out = nullptr;
    std::vector<std::pair<std::string_view, int>> m_names;
};

} // namespace

namespace XmlQuickReader {

bool read(const QByteArray &bytes, XmlElement *root)
{
    XmlTreeBuilder builder(std::make_shared<XmlTextStore>());
    QuickReader reader(bytes, builder);
    XmlElement e;
    if (!reader.document(e))
        return false;
    *root = std::move(e);
    return true;
}

} // namespace XmlQuickReader
