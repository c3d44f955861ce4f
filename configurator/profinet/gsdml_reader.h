#pragma once

#include "gsdml_list.h"
#include "gsdml_values.h"
#include "gsdml_xml_node.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <type_traits>

// The shared steps of the element readers (Read_<Element>): attributes by
// kind, single children (optional, required, or read with the outcome
// ignored) and list children in document order. The first failure is kept
// with its element path and line so that a refused file says why.
class GsdmlReader
{
public:
    enum class Child {
        Optional,        // missing leaves the field as it is; a failure fails the parent
        Required,        // missing or failing fails the parent
        OptionalIgnored, // missing is fine; how its reading ends does not matter
        RequiredIgnored, // must be present; how its reading ends does not matter
    };

    // ---- attributes (read only when present) ----
    static void text(const GsdmlNode &e, const char *name, QString &field)
    {
        if (const QString *v = e.attribute(QLatin1String(name)))
            field = *v;
    }
    // Plain integers: an unreadable value gives `unreadable`, cut to the width.
    template <class T>
    static void integer(const GsdmlNode &e, const char *name, T &field, T unreadable = 0)
    {
        static_assert(std::is_integral<T>::value, "integer field");
        if (const QString *v = e.attribute(QLatin1String(name)))
            field = static_cast<T>(GsdmlValues::integerOr(*v, qint64(unreadable)));
    }
    // Strict integers: an unreadable value fails the element.
    template <class T> bool strict(const GsdmlNode &e, const char *name, T &field)
    {
        const QString *v = e.attribute(QLatin1String(name));
        if (!v)
            return true;
        qint64 value = 0;
        if (!GsdmlValues::parseInteger(*v, &value))
            return fail(e,
                        QStringLiteral("%1=\"%2\" is not an integer").arg(QLatin1String(name), *v));
        field = static_cast<T>(value);
        return true;
    }
    static void boolean(const GsdmlNode &e, const char *name, bool &field)
    {
        if (const QString *v = e.attribute(QLatin1String(name)))
            field = GsdmlValues::parseBool(*v);
    }
    static void real(const GsdmlNode &e, const char *name, double &field)
    {
        if (const QString *v = e.attribute(QLatin1String(name)))
            field = GsdmlValues::parseReal(*v);
    }
    // Child/Attribute: the attribute of the first child of that name.
    static void childText(const GsdmlNode &e, const char *child, const char *name, QString &field)
    {
        if (const GsdmlNode *c = e.child(QLatin1String(child)))
            text(*c, name, field);
    }
    // The same where the child is required.
    bool requiredChildText(const GsdmlNode &e, const char *child, const char *name, QString &field)
    {
        const GsdmlNode *c = e.child(QLatin1String(child));
        if (!c)
            return missing(e, child);
        text(*c, name, field);
        return true;
    }

    // ---- children ----
    template <class T> using ReadFn = bool (*)(const GsdmlNode &, T &, GsdmlReader &);

    // A single child held in an always-present object.
    template <class T>
    bool one(const GsdmlNode &e, const char *name, T &field, ReadFn<T> read,
             Child mode = Child::Optional)
    {
        const GsdmlNode *c = e.child(QLatin1String(name));
        if (!c)
            return (mode == Child::Required || mode == Child::RequiredIgnored) ? missing(e, name)
                                                                               : true;
        return outcome(read(*c, field, *this), mode);
    }
    // A single child created when found.
    template <class T>
    bool one(const GsdmlNode &e, const char *name, std::unique_ptr<T> &field, ReadFn<T> read,
             Child mode = Child::Optional)
    {
        const GsdmlNode *c = e.child(QLatin1String(name));
        if (!c)
            return (mode == Child::Required || mode == Child::RequiredIgnored) ? missing(e, name)
                                                                               : true;
        field = std::make_unique<T>();
        return outcome(read(*c, *field, *this), mode);
    }
    // Every direct child of that name, in document order; the first failing
    // item is not appended and fails the element (or, ignored, ends nothing).
    template <class T, class Item = T>
    bool list(const GsdmlNode &e, const char *name, GsdmlList<T> &items, ReadFn<Item> read,
              Child mode = Child::Optional)
    {
        const QLatin1String wanted(name);
        for (const GsdmlNode &c : e.children) {
            if (c.name != wanted)
                continue;
            auto item = std::make_unique<Item>();
            if (!read(c, *item, *this)) {
                if (mode == Child::OptionalIgnored) {
                    forget();
                    continue;
                }
                return false;
            }
            items.push_back(std::move(item));
        }
        return true;
    }
    // The list children of the one child `holder` (e.g. Assign in Assignments).
    template <class T, class Item = T>
    bool listIn(const GsdmlNode &e, const char *holder, const char *name, GsdmlList<T> &items,
                ReadFn<Item> read)
    {
        const GsdmlNode *h = e.child(QLatin1String(holder));
        return !h || list<T, Item>(*h, name, items, read);
    }
    // Two element names read into one list of a common base, document order.
    template <class T, class A, class B>
    bool mixed(const GsdmlNode &e, const char *nameA, ReadFn<A> readA, const char *nameB,
               ReadFn<B> readB, GsdmlList<T> &items)
    {
        for (const GsdmlNode &c : e.children) {
            if (c.name == QLatin1String(nameA)) {
                auto item = std::make_unique<A>();
                if (!readA(c, *item, *this))
                    return false;
                items.push_back(std::move(item));
            } else if (c.name == QLatin1String(nameB)) {
                auto item = std::make_unique<B>();
                if (!readB(c, *item, *this))
                    return false;
                items.push_back(std::move(item));
            }
        }
        return true;
    }

    bool fail(const GsdmlNode &e, const QString &why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 (line %2): %3").arg(e.name).arg(e.line).arg(why);
        return false;
    }
    bool missing(const GsdmlNode &e, const char *child)
    {
        return fail(e,
                    QStringLiteral("required element \"%1\" is missing").arg(QLatin1String(child)));
    }
    const QString &error() const { return m_error; }

private:
    bool outcome(bool ok, Child mode)
    {
        if (ok)
            return true;
        if (mode == Child::OptionalIgnored || mode == Child::RequiredIgnored) {
            forget();
            return true;
        }
        return false;
    }
    void forget() { m_error.clear(); }

    QString m_error;
};
