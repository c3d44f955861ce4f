/*
 * Compares two reviews of a project and turns what differs into a flat list of ReviewDifference
 * records, each of which can print itself as a line of text or one JSON line. compare pairs files
 * by name, compareFile pairs their sections by name, and compareSection splits each section's
 * entities by group and gives each pair of groups to SectionDiff. SectionDiff matches entities by
 * key when either section is keyed, otherwise by aligning equal rows in order, and appends its
 * records to the caller's vector, so their order follows this walk. Each Side points into a
 * section's entity vector, so those sections must outlive the diff and stay unchanged during it.
 */
#include "project_diff.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

using Kind = ReviewDifference::Kind;

// Larger middles than this (rows x rows) are paired by place only: the
// alignment table would cost more memory than a review is worth.
constexpr qint64 MaxAlignCells = qint64(4) * 1024 * 1024;

// An empty value is written as "" so that a changed line such as `x "" → 5` still shows both
// sides; any other value goes through oneLine.
QString shown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("\"\"") : ProjectDiff::oneLine(value);
}

// A field without a name, such as a parameter's single value, prints as its value alone; a named
// field prints as name=value.
QString fieldText(const QString &name, const QString &value)
{
    const QString v = ProjectDiff::oneLine(value);
    return name.isEmpty() ? v : name + QLatin1Char('=') + v;
}

// The place is counted on the entity's own side, so a numbered entity is labelled with the place
// it holds in that review.
struct Side {
    const ReviewEntity *entity;
    int place; // in its group, from 1
};

// The entities of a section by group, in the order groups first appear.
QVector<QPair<QString, QVector<Side>>> byGroup(const ReviewSection &s)
{
    // Places count per group. Entities in groups A, B, A give A with places 1 and 2, and B with
    // place 1.
    QVector<QPair<QString, QVector<Side>>> groups;
    QHash<QString, int> index;
    for (const ReviewEntity &e : s.entities) {
        auto it = index.find(e.group);
        if (it == index.end()) {
            // The index maps a group to its slot in `groups`, so a group seen again extends its
            // existing list while the first-seen order is kept.
            it = index.insert(e.group, groups.size());
            groups.append({e.group, {}});
        }
        QVector<Side> &list = groups[*it].second;
        list.append({&e, int(list.size()) + 1});
    }
    return groups;
}

// Collects the differences of one section and stamps each record with the file and section names
// given at construction.
class SectionDiff
{
public:
    SectionDiff(const QString &file, const QString &section, QVector<ReviewDifference> &out)
        : m_file(file)
        , m_section(section)
        , m_out(out)
    {
    }

    void added(const Side &b) { whole(Kind::Added, b); }
    void removed(const Side &a) { whole(Kind::Removed, a); }

    // Emits one Changed record, only when some field differs by value, and names it after the new
    // entity and its place on the new side.
    void pair(const Side &a, const Side &b)
    {
        const ReviewEntity &x = *a.entity, &y = *b.entity;
        if (x.sameFields(y))
            return;
        ReviewDifference d = base(Kind::Changed, y, b.place);
        // Fields by name; those only one side has count as emptied or filled.
        QStringList names;
        for (const ReviewField &f : x.fields)
            names << f.name;
        for (const ReviewField &f : y.fields)
            if (!names.contains(f.name))
                names << f.name;
        for (const QString &n : names) {
            // A field that one side lacks reads as empty, so a missing field and an empty field
            // are not told apart.
            const QString before = value(x, n), after = value(y, n);
            if (before != after)
                d.fields.append({n, before, after});
        }
        // sameFields also compares field order, so two entities that hold the same values in a
        // different order get here with no fields and produce no record.
        if (!d.fields.isEmpty())
            m_out.append(d);
    }

    // Entities matched by key: changes and additions in the new order, then
    // what went.
    void keyed(const QVector<Side> &a, const QVector<Side> &b)
    {
        // Inserted from last to first so that QMultiHash::find, which returns the latest insertion
        // first, yields the lowest index. With old keys [k, k] at 0 and 1, the first new k takes
        // 0, and after its erase the next takes 1.
        QMultiHash<QString, int> free;
        for (int i = a.size() - 1; i >= 0; --i)
            free.insert(a[i].entity->key, i);
        // Marks the old entities that were claimed, so that the pass after the loop can report
        // each unclaimed one as removed.
        std::vector<bool> used(size_t(a.size()), false);
        for (const Side &s : b) {
            auto it = free.find(s.entity->key);
            if (it == free.end()) {
                added(s);
                continue;
            }
            used[size_t(*it)] = true;
            pair(a[*it], s);
            // Erasing the matched entry means each old entity pairs with at most one new one, and
            // duplicate new keys beyond the old count become additions.
            free.erase(it);
        }
        for (int i = 0; i < a.size(); ++i)
            if (!used[size_t(i)])
                removed(a[i]);
    }

    // Rows that have no name but their place: the longest run of equal rows
    // stays matched, and between matched rows the rest pair up by place
    // (a changed row) or are added or removed.
    void ordered(const QVector<Side> &a, const QVector<Side> &b)
    {
        // Strips the common prefix of equal rows so that only the middle needs alignment.
        int head = 0;
        while (head < a.size() && head < b.size() && a[head].entity->sameFields(*b[head].entity))
            ++head;
        // The suffix is bounded by what remains after the prefix, so the two never overlap. For a
        // = [X, Y, Z] and b = [X, Z], head is 1, tail is 1, and the middles hold 1 and 0 rows.
        int tail = 0;
        while (tail < a.size() - head && tail < b.size() - head
               && a[a.size() - 1 - tail].entity->sameFields(*b[b.size() - 1 - tail].entity))
            ++tail;
        const int n = int(a.size()) - head - tail, m = int(b.size()) - head - tail;
        QVector<QPair<int, int>> matches; // indices into a and b
        // The table is built only when both middles have rows and (n+1)*(m+1) cells fit
        // MaxAlignCells. Otherwise `matches` stays empty, and the whole middle pairs up by place.
        if (qint64(n + 1) * qint64(m + 1) <= MaxAlignCells && n > 0 && m > 0) {
            // at(i, j) is the length of the longest run of equal rows common to a's middle from i
            // and b's middle from j. It is stored row by row with stride m+1, and the last row and
            // column stay zero.
            std::vector<quint32> len(size_t(n + 1) * size_t(m + 1), 0);
            auto at = [&](int i, int j) -> quint32 & { return len[size_t(i) * size_t(m + 1) + j]; };
            for (int i = n - 1; i >= 0; --i)
                for (int j = m - 1; j >= 0; --j)
                    at(i, j) = a[head + i].entity->sameFields(*b[head + j].entity)
                                   ? at(i + 1, j + 1) + 1
                                   : qMax(at(i + 1, j), at(i, j + 1));
            // Takes equal rows as matches. Otherwise it steps past the row whose skipping keeps
            // the longer common run, and on a tie it drops the old row.
            int i = 0, j = 0;
            while (i < n && j < m) {
                if (a[head + i].entity->sameFields(*b[head + j].entity)) {
                    matches.append({head + i, head + j});
                    ++i;
                    ++j;
                } else if (at(i + 1, j) >= at(i, j + 1)) {
                    ++i;
                } else {
                    ++j;
                }
            }
        }
        // A sentinel match at the start of the common suffix lets the same loop flush the last
        // gap. Every index here is absolute in a and b.
        matches.append({int(a.size()) - tail, int(b.size()) - tail});
        // In each gap before a match, rows pair by place as changes while both sides have rows,
        // then the old leftovers are removed and the new ones added. For [P, Q, R] against [P, S,
        // R], Q and S find no match, so they pair as one change, Q → S.
        int i = head, j = head;
        for (const auto &match : matches) {
            while (i < match.first && j < match.second)
                pair(a[i++], b[j++]);
            while (i < match.first)
                removed(a[i++]);
            while (j < match.second)
                added(b[j++]);
            // Steps past the matched row, which is equal on both sides. For the sentinel this
            // lands past the end, and the loop then stops.
            i = match.first + 1;
            j = match.second + 1;
        }
    }

private:
    // Returns the first field of that name, or an empty string when there is none.
    static QString value(const ReviewEntity &e, const QString &name)
    {
        for (const ReviewField &f : e.fields)
            if (f.name == name)
                return f.value;
        return {};
    }

    ReviewDifference base(Kind kind, const ReviewEntity &e, int place) const
    {
        ReviewDifference d;
        d.kind = kind;
        d.file = m_file;
        d.section = m_section;
        d.item = e.nameAt(place);
        d.ref = e.ref;
        return d;
    }

    // Lists every field, empty ones included: an added entity carries each value as `after`, a
    // removed one as `before`.
    void whole(Kind kind, const Side &s)
    {
        ReviewDifference d = base(kind, *s.entity, s.place);
        for (const ReviewField &f : s.entity->fields)
            d.fields.append(kind == Kind::Added ? FieldChange{f.name, {}, f.value}
                                                : FieldChange{f.name, f.value, {}});
        m_out.append(d);
    }

    QString m_file, m_section;
    QVector<ReviewDifference> &m_out;
};

// The section name is taken from the new side unless it is empty. A section missing on one side is
// a default one, not keyed, so the present side decides the matching mode.
void compareSection(const QString &file, const ReviewSection &a, const ReviewSection &b,
                    QVector<ReviewDifference> &out)
{
    SectionDiff diff(file, b.name.isEmpty() ? a.name : b.name, out);
    const auto groupsA = byGroup(a), groupsB = byGroup(b);
    QHash<QString, int> inA;
    for (int i = 0; i < groupsA.size(); ++i)
        inA.insert(groupsA[i].first, i);
    QHash<QString, bool> done;
    const bool keyed = a.keyed || b.keyed;
    for (const auto &g : groupsB) {
        // A group that only the new side has is compared against no rows. Either matcher then
        // reports all of its entities as added.
        const QVector<Side> none;
        const QVector<Side> &before = inA.contains(g.first) ? groupsA[inA[g.first]].second : none;
        if (keyed)
            diff.keyed(before, g.second);
        else
            diff.ordered(before, g.second);
        done.insert(g.first, true);
    }
    // Groups that only the old side has are reported row by row as removed, after all the new
    // side's groups.
    for (const auto &g : groupsA)
        if (!done.contains(g.first))
            for (const Side &s : g.second)
                diff.removed(s);
}

} // namespace

// These strings become the "kind" member of json(); a value outside the enum gives an empty
// string.
QString ReviewDifference::kindName(Kind kind)
{
    switch (kind) {
    case Kind::FileAdded: return QStringLiteral("file-added");
    case Kind::FileRemoved: return QStringLiteral("file-removed");
    case Kind::Added: return QStringLiteral("added");
    case Kind::Removed: return QStringLiteral("removed");
    case Kind::Changed: return QStringLiteral("changed");
    }
    return {};
}

// Added and Removed lines list only the non-empty values as name=value. Changed lines list every
// differing field as `name before → after` and add the ref in parentheses when it differs from the
// item. File records name only the file.
QString ReviewDifference::text() const
{
    const QString arrow = QStringLiteral(" \u2192 ");
    switch (kind) {
    case Kind::FileAdded: return QStringLiteral("%1 added").arg(file);
    case Kind::FileRemoved: return QStringLiteral("%1 removed").arg(file);
    case Kind::Added:
    case Kind::Removed: {
        QStringList parts;
        for (const FieldChange &f : fields) {
            const QString v = kind == Kind::Added ? f.after : f.before;
            if (!v.isEmpty())
                parts << fieldText(f.name, v);
        }
        QString line =
            item + (kind == Kind::Added ? QStringLiteral(" added") : QStringLiteral(" removed"));
        if (!parts.isEmpty())
            line += QStringLiteral(": ") + parts.join(QStringLiteral("; "));
        return line;
    }
    case Kind::Changed: {
        QStringList parts;
        for (const FieldChange &f : fields)
            parts << (f.name.isEmpty() ? QString() : f.name + QLatin1Char(' ')) + shown(f.before)
                         + arrow + shown(f.after);
        QString line = item + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
        if (!ref.isEmpty() && ref != item)
            line += QStringLiteral(" (") + ref + QLatin1Char(')');
        return line;
    }
    }
    return {};
}

// Compact output keeps each record on one line. section, item and the ref, written as "key", are
// left out when empty. Added fields carry no "before" and removed fields carry no "after".
QByteArray ReviewDifference::json() const
{
    QJsonObject o;
    o.insert(QStringLiteral("file"), file);
    o.insert(QStringLiteral("kind"), kindName(kind));
    if (!section.isEmpty())
        o.insert(QStringLiteral("section"), section);
    if (!item.isEmpty())
        o.insert(QStringLiteral("item"), item);
    if (!ref.isEmpty())
        o.insert(QStringLiteral("key"), ref);
    QJsonArray list;
    for (const FieldChange &f : fields) {
        QJsonObject fo;
        fo.insert(QStringLiteral("name"), f.name);
        if (kind != Kind::Added)
            fo.insert(QStringLiteral("before"), f.before);
        if (kind != Kind::Removed)
            fo.insert(QStringLiteral("after"), f.after);
        list.append(fo);
    }
    if (!list.isEmpty())
        o.insert(QStringLiteral("fields"), list);
    o.insert(QStringLiteral("text"), text());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace ProjectDiff {

QString oneLine(const QString &value)
{
    // Returns the value unchanged when there is nothing to escape. Otherwise "a", newline, "b"
    // becomes "a\nb" written out with a backslash and the letter n.
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))
        && !value.contains(QLatin1Char('\t')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    v.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return v;
}

// The file name comes from the new side unless it is empty. A FileAdded or FileRemoved record
// comes first, and the sections are still compared after it, so an added file also lists its
// content as added.
QVector<ReviewDifference> compareFile(const ReviewFile &a, const ReviewFile &b)
{
    QVector<ReviewDifference> out;
    const QString name = b.name.isEmpty() ? a.name : b.name;
    if (a.exists != b.exists) {
        ReviewDifference d;
        d.kind = b.exists ? Kind::FileAdded : Kind::FileRemoved;
        d.file = name;
        out.append(d);
    }
    // Sections by name; a file that is missing on one side reads as the
    // editor shows it then (no rows, default parameters).
    QStringList names;
    for (const ReviewSection &s : a.sections)
        names << s.name;
    for (const ReviewSection &s : b.sections)
        if (!names.contains(s.name))
            names << s.name;
    // A section missing on one side compares as an empty one with no rows, which is not keyed.
    const ReviewSection empty;
    for (const QString &n : names) {
        const ReviewSection *sa = &empty, *sb = &empty;
        // Neither loop stops at a match, so if one side has two sections of the same name, the
        // last one is used.
        for (const ReviewSection &s : a.sections)
            if (s.name == n)
                sa = &s;
        for (const ReviewSection &s : b.sections)
            if (s.name == n)
                sb = &s;
        compareSection(name, *sa, *sb, out);
    }
    return out;
}

// A file on one side only is compared against a default ReviewFile with no name, no sections and
// exists false. compareFile then takes the name from the present side and reports the file added
// or removed if that side exists.
QVector<ReviewDifference> compare(const ProjectReview &before, const ProjectReview &after)
{
    QVector<ReviewDifference> out;
    const ReviewFile none;
    for (const ReviewFile &f : before.files) {
        const ReviewFile *other = after.file(f.name);
        out += compareFile(f, other ? *other : none);
    }
    for (const ReviewFile &f : after.files)
        if (!before.file(f.name))
            out += compareFile(none, f);
    return out;
}

// Lists every field, empty ones too. The ref is appended when it differs from the entity's plain
// name rather than the numbered one.
QString entityLine(const ReviewEntity &entity, int place)
{
    QStringList parts;
    for (const ReviewField &f : entity.fields)
        parts << fieldText(f.name, f.value);
    QString line = entity.nameAt(place) + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    if (!entity.ref.isEmpty() && entity.ref != entity.name)
        line += QStringLiteral(" (") + entity.ref + QLatin1Char(')');
    return line;
}

} // namespace ProjectDiff
