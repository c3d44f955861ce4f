/*
 * Chooses the template keywords that the template dialog lists as help, from the product type and
 * the TemplateContext. templateKeywords sends each type to one builder per product family. The
 * builder appends keyword and description pairs to a Builder, which looks each description up in
 * the language table by entry number. Types 1, 3, 4, 5, 6 and 27 apply their own Working_Mode and
 * TemplateContext rules. Every other type gets keywords only for a message template (TopicTemplate
 * 1), and only some of those types have any.
 */
#include "topic_keywords.h"

#include "language_table.h"

namespace {
// The Builder binds the language table to the growing list, so add takes a keyword and an entry
// number and stores the translated description.
struct Builder {
    const LanguageTable &language;
    QList<TopicKeyword> list;
    void add(const char *keyword, int entry)
    {
        list.append({QString::fromLatin1(keyword), language.at(entry)});
    }
};

bool oneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

// Types 3, 4 and 27. In Working_Mode 1 only message templates get keywords: $VALUE$, plus $DESC$
// and $TIME$ on the publish side (Pub_Sub 0). In any other mode the subscribe side gets nothing.
void modbusSerial(Builder &b, int type, const TemplateContext &c)
{
    if (c.Working_Mode == 1) {
        if (c.TopicTemplate != 1)
            return;
        b.add("$VALUE$", 1712);
        if (c.Pub_Sub == 0) {
            b.add("$DESC$", 1714);
            b.add("$TIME$", 1715);
        }
        return;
    }
    if (c.Pub_Sub != 0)
        return;
    if (c.TopicTemplate == 1) {
        b.add("$SOURCE$", 1709);
        b.add("$FC$", 1710);
        // Only type 4 adds the address, point count and type keywords, placed between $FC$ and
        // $CRC$.
        if (type == 4) {
            b.add("$ADDRESS$", 1741);
            b.add("$NPOINT$", 1742);
            b.add("$TYPE$", 1743);
        }
        b.add("$CRC$", 1711);
        b.add("$VALUE$", 1712);
        b.add("$DATA$", 1713);
        b.add("$DESC$", 1714);
        b.add("$TIME$", 1715);
    } else if (c.TopicTemplate == 0) {
        b.add("$SOURCE$", 1709);
        if (type == 3 || type == 27)
            b.add("$FC$", 1710);
    }
}

// Types 5 and 6 follow the same mode and side tests as the serial family, with their own entries
// 1716 to 1722. Here an input template always lists both $SOURCE$ and $FC$.
void modbusTcp(Builder &b, const TemplateContext &c)
{
    if (c.Working_Mode == 1) {
        if (c.TopicTemplate != 1)
            return;
        b.add("$VALUE$", 1719);
        if (c.Pub_Sub == 0) {
            b.add("$DESC$", 1721);
            b.add("$TIME$", 1722);
        }
        return;
    }
    if (c.Pub_Sub != 0)
        return;
    if (c.TopicTemplate == 1) {
        b.add("$SOURCE$", 1716);
        b.add("$TRAN_ID$", 1717);
        b.add("$FC$", 1718);
        b.add("$VALUE$", 1719);
        b.add("$DATA$", 1720);
        b.add("$DESC$", 1721);
        b.add("$TIME$", 1722);
    } else if (c.TopicTemplate == 0) {
        b.add("$SOURCE$", 1716);
        b.add("$FC$", 1718);
    }
}

// Type 1 never looks at Pub_Sub. In Working_Mode 1 a message template gets only $VALUE$. Otherwise
// a message template gets the full list and an input template gets the two addresses.
void mbus(Builder &b, const TemplateContext &c)
{
    if (c.Working_Mode == 1) {
        if (c.TopicTemplate == 1)
            b.add("$VALUE$", 1723);
        return;
    }
    if (c.TopicTemplate == 1) {
        b.add("$PRIMARY$", 1724);
        b.add("$SECONDARY$", 1725);
        b.add("$VALUE$", 1730);
        b.add("$UNIT_NUMBER1$", 1731);
        b.add("$UNIT1$", 1732);
        b.add("$UNIT_NUMBER2$", 1733);
        b.add("$UNIT2$", 1734);
        b.add("$NODE_STATE$", 1727);
        b.add("$ACCESS_NUMBER$", 1728);
        b.add("$RSSI$", 1729);
        b.add("$VIF$", 1737);
        b.add("$VIFE$", 1738);
        b.add("$DIF$", 1735);
        b.add("$DIFE$", 1736);
        b.add("$DATA$", 1739);
        b.add("$TIME$", 1740);
        b.add("$POSITION$", 1771);
    } else if (c.TopicTemplate == 0) {
        b.add("$PRIMARY$", 1724);
        b.add("$SECONDARY$", 1725);
    }
}

// Products whose templates offer the same three keywords, from their own
// description entries (time, value, description).
void timeValueDesc(Builder &b, int timeEntry)
{
    // The three entries are consecutive. Example: timeEntry 1747 gives $TIME$ 1747, $VALUE$ 1748
    // and $DESC$ 1749.
    b.add("$TIME$", timeEntry);
    b.add("$VALUE$", timeEntry + 1);
    b.add("$DESC$", timeEntry + 2);
}

void dali(Builder &b)
{
    const char *keywords[] = {"$CHANNEL$", "$STATUS$", "$ADV$",  "$ANSWER$", "$TYPE$", "$VERSION$",
                              "$MIN$",     "$MAX$",    "$GRP1$", "$GRP2$",   "$DESC$", "$TIME$"};
    int entry = 1753;
    // The twelve keywords take entries 1753 to 1764 in array order, so inserting one would shift
    // every later description. The last three keywords use separate entries.
    for (const char *k : keywords)
        b.add(k, entry++);
    b.add("$INSTANCE$", 1772);
    b.add("$VALUE$", 1773);
    b.add("$SENSOR$", 1774);
}
} // namespace

QList<TopicKeyword> templateKeywords(int type, const TemplateContext &c,
                                     const LanguageTable &language)
{
    Builder b{language, {}};
    // Order matters: the three families tested first handle input templates and modes themselves.
    // The TopicTemplate test then ends every other type with an empty list unless it is a message
    // template.
    if (oneOf(type, {3, 4, 27}))
        modbusSerial(b, type, c);
    else if (oneOf(type, {5, 6}))
        modbusTcp(b, c);
    else if (type == 1)
        mbus(b, c);
    else if (c.TopicTemplate != 1)
        return b.list;
    else if (oneOf(type, {0, 2})) {
        // Types 0 and 2 reuse entry 1740 for $TIME$, the same entry M-Bus uses, with their own
        // $DESC$ entry.
        b.add("$TIME$", 1740);
        b.add("$DESC$", 1726);
    } else if (oneOf(type, {7, 8, 15}))
        timeValueDesc(b, 1747);
    else if (type == 11)
        dali(b);
    else if (type == 17)
        timeValueDesc(b, 1765);
    else if (type == 19)
        timeValueDesc(b, 1768);
    else if (type == 24)
        timeValueDesc(b, 1744);
    else if (type >= 200 && type <= 299)
        b.list.append({QStringLiteral("$VALUE$"), QStringLiteral("PROFINET Value")});
    // Types 200 to 299 get $VALUE$ with a fixed description that does not come from the language
    // table. A type that no branch matches returns the empty list.
    return b.list;
}
