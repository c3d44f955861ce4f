#pragma once

#include "xml_tree.h"

// How the readers of xml_tree.cpp and xml_quick_reader.cpp fill elements:
// each element takes a shared reference to the file's text store, and its
// attributes are the next entries of the store's list.
class XmlTreeBuilder
{
public:
    explicit XmlTreeBuilder(std::shared_ptr<XmlTextStore> store)
        : m_store(std::move(store))
    {
    }

    XmlTextStore &store() { return *m_store; }

    // Starts `e` as an element of that name (an index into the store's names);
    // its attributes follow with addAttribute() before any child starts.
    void begin(XmlElement &e, int name)
    {
        e.name = m_store->names.at(name);
        e.m_store = m_store;
        e.m_first = qsizetype(m_store->attributes.size());
        e.m_count = 0;
    }

    void addAttribute(XmlElement &e, int name, qsizetype at, qsizetype size)
    {
        m_store->attributes.push_back({name, at, size});
        ++e.m_count;
    }

    // True when `e` has an attribute of that name already.
    bool hasAttribute(const XmlElement &e, int name) const
    {
        for (qsizetype i = e.m_first; i < e.m_first + e.m_count; ++i)
            if (m_store->attributes[size_t(i)].name == name)
                return true;
        return false;
    }

private:
    std::shared_ptr<XmlTextStore> m_store;
};

namespace XmlQuickReader {
// Reads `bytes` into `root` when they are a plain project file: UTF-8
// without declaration or byte order mark, elements and attributes with
// ASCII names and no namespace prefix, values and texts of ordinary
// characters and the predefined or character references, comments, at most
// 64 levels. False for anything else (an error included), which the
// stream reader then reads or refuses in its own words.
bool read(const QByteArray &bytes, XmlElement *root);
} // namespace XmlQuickReader
