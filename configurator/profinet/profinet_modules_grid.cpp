// The two grids of the module definition dialog over the working copies:
// every cell reads and writes the slot, subslot or parameter of its row at
// once, so nothing is copied into texts and back.
#include "gsdml_values.h"
#include "profinet_modules_def.h"

namespace {
// Background colours for locked cells, cells open to editing, and group heading rows of the
// parameter grid.
constexpr quint32 ReadOnlyColour = 0xE8E8E8;
constexpr quint32 EditableColour = 0xFFFFFF;
constexpr quint32 GroupColour = 0xC6DBF0;

QString number(qint64 v)
{
    return QString::number(v);
}

// Trims the text, passes 0 as the fallback to GsdmlValues::integerOr, and narrows the result to
// the 32-bit subslot fields.
qint32 integerOf(const QString &text)
{
    return qint32(GsdmlValues::integerOr(text.trimmed(), 0));
}
} // namespace

// Each column is bound to a getter that reads the row's slot or subslot from m_def and a setter
// that writes into it, so nothing is cached in the model.
ProfinetModuleGrid::ProfinetModuleGrid(ProfinetModulesDef &def, QObject *parent)
    : RecordTableModel<TModuleGridRow>(1, Columns, parent)
    , m_def(def)
{
    setNumberColumn(false);
    using Row = TModuleGridRow;
    ProfinetModulesDef *d = &m_def;
    // slotGet turns a slot accessor into a row getter that yields an empty text when slotAt finds
    // no slot for the row.
    auto slotGet = [d](std::function<QString(const TPROFINET_Slot &)> f) {
        return [d, f](const Row &r) {
            const TPROFINET_Slot *s = d->slotAt(r);
            return s ? f(*s) : QString();
        };
    };
    // Cells of a subslot that show only while a submodule is plugged in.
    auto subGet = [d](std::function<QString(const TPROFINET_Subslot &)> f) {
        return [d, f](const Row &r) {
            const TPROFINET_Subslot *s = d->subslotAt(r);
            // Example: a subslot with no submodule plugged shows blank addresses, flags and
            // lengths. It still shows its number, name and mnemonic, whose getters call subslotAt
            // directly.
            return s && s->Selected_SubModule ? f(*s) : QString();
        };
    };
    // subSet writes only when the row has a subslot. Unlike subGet it does not require a
    // submodule, but Compile_Def_Val_Table locks those cells when none is plugged.
    auto subSet = [d](std::function<void(TPROFINET_Subslot &, const QString &)> f) {
        return [d, f](Row &r, const QString &text) {
            if (TPROFINET_Subslot *s = d->subslotAt(r))
                f(*s, text);
        };
    };
    // Setter for derived columns whose text is never written back.
    auto none = [](Row &, const QString &) {};

    bindColumn(ColSlot, slotGet([](const TPROFINET_Slot &s) { return number(s.FSlotNum); }), none);
    bindColumn(
        ColSubslot,
        [d](const Row &r) {
            const TPROFINET_Subslot *s = d->subslotAt(r);
            // Number, a dash and the name: subslot 1 named X shows "1 - X".
            return s ? number(s->FSubslotNum) + QLatin1String(" - ") + s->FSubSlotName : QString();
        },
        none);
    bindColumn(ColModule, slotGet([](const TPROFINET_Slot &s) {
                   return s.Selected_Module ? s.Selected_Module->displayName() : QString();
               }),
               // A typed or pasted text: the first candidate of that name.
               [d](Row &r, const QString &text) {
                   // The typed name is looked up among the slot's candidates, and the found
                   // position plus one goes to chooseModule, the same call a list pick reaches
                   // through slotCellChosen.
                   if (TPROFINET_Slot *s = d->slotAt(r))
                       d->chooseModule(r, s->GetIndexModule(text) + 1);
               });
    bindColumn(ColModuleDesc, slotGet([](const TPROFINET_Slot &s) {
                   return s.Selected_Module ? s.Selected_Module->FInfo : QString();
               }),
               none);
    bindColumn(ColSubmodule,
               subGet([](const TPROFINET_Subslot &s) { return s.Selected_SubModule->FName; }),
               [d](Row &r, const QString &text) {
                   if (TPROFINET_Subslot *s = d->subslotAt(r))
                       d->chooseSubmodule(r, s->GetIndexSubmodule(text) + 1);
               });
    bindColumn(ColSubmoduleDesc,
               subGet([](const TPROFINET_Subslot &s) { return s.Selected_SubModule->FInfo; }),
               none);
    // Member pointers let one loop bind the four address and quantity columns, each shown as a
    // number and parsed back with integerOf.
    const struct {
        int column;
        qint32 TPROFINET_Subslot::*field;
    } mapping[] = {{ColAddressIn, &TPROFINET_Subslot::FStartAddIn},
                   {ColQuantityIn, &TPROFINET_Subslot::FQuantityIn},
                   {ColAddressOut, &TPROFINET_Subslot::FStartAddOut},
                   {ColQuantityOut, &TPROFINET_Subslot::FQuantityOut}};
    for (const auto &m : mapping) {
        const auto field = m.field;
        bindColumn(
            m.column, subGet([field](const TPROFINET_Subslot &s) { return number(s.*field); }),
            subSet([field](TPROFINET_Subslot &s, const QString &t) { s.*field = integerOf(t); }));
    }
    // Shown as Y or N for the check-box column. Only the exact text Y sets the flag, so "y" or
    // "Yes" both clear it.
    bindColumn(ColMapOnlyData, subGet([](const TPROFINET_Subslot &s) {
                   return QString::fromLatin1(s.FStatus ? "Y" : "N");
               }),
               subSet([](TPROFINET_Subslot &s, const QString &t) {
                   s.FStatus = t == QLatin1String("Y");
               }));
    bindColumn(ColDifferentWord, subGet([](const TPROFINET_Subslot &s) {
                   return QString::fromLatin1(s.FWord_Pos ? "Y" : "N");
               }),
               subSet([](TPROFINET_Subslot &s, const QString &t) {
                   s.FWord_Pos = t == QLatin1String("Y");
               }));
    bindColumn(ColInput, subGet([](const TPROFINET_Subslot &s) {
                   return number(s.Selected_SubModule->FDataLenIn);
               }),
               none);
    bindColumn(ColOutput, subGet([](const TPROFINET_Subslot &s) {
                   return number(s.Selected_SubModule->FDataLenOut);
               }),
               none);
    // The mnemonic needs only a subslot, so it stays readable and writable while no submodule is
    // plugged.
    bindColumn(
        ColMnemonic,
        [d](const Row &r) {
            const TPROFINET_Subslot *s = d->subslotAt(r);
            return s ? s->FMnemonic : QString();
        },
        subSet([](TPROFINET_Subslot &s, const QString &t) { s.FMnemonic = t; }));

    // Column-wide settings; Compile_Def_Val_Table then locks and colours each cell per row.
    setCheckBoxColumn(ColMapOnlyData);
    setCheckBoxColumn(ColDifferentWord);
    for (int c : {ColSlot, ColSubslot, ColModuleDesc, ColSubmoduleDesc, ColInput, ColOutput})
        setColumnReadOnly(c, true);
    // Hidden here while still bound to the subslot fields, so their values are kept and written
    // like the others.
    for (int c : {ColAddressIn, ColQuantityIn, ColAddressOut, ColQuantityOut})
        setColumnHidden(c, true);
}

// Rebuilds from m_def.gridRows(). Attributes of the previous rows are cleared first so no list,
// colour or lock carries over; then each record row i+1 gets its own state. A choice list is
// attached only where the module or submodule may be chosen. The address, quantity and flag cells
// open only with a plugged submodule, and the mnemonic with any subslot. Example: a row whose
// subslot has no submodule gets an editable mnemonic, while its other subslot cells are locked in
// the read-only colour.
void ProfinetModuleGrid::Compile_Def_Val_Table()
{
    beginUpdate();
    const QVector<TModuleGridRow> rows = m_def.gridRows();
    clearCellAttributes();
    setRecordRows(int(rows.size()));
    setRecords(rows);
    for (int i = 0; i < rows.size(); ++i) {
        const int row = i + 1;
        const TModuleGridRow &r = rows[i];
        const bool hasSubslot = m_def.subslotAt(r) != nullptr;
        const bool hasSubmodule = hasSubslot && m_def.subslotAt(r)->Selected_SubModule;
        auto editable = [&](int column, bool on) {
            setCellReadOnly(row, column, !on);
            setCellColor(row, column, on ? EditableColour : ReadOnlyColour);
        };
        if (m_def.moduleEditable(r))
            setCellList(row, ColModule, m_def.moduleChoices(r));
        editable(ColModule, m_def.moduleEditable(r));
        if (m_def.submoduleEditable(r))
            setCellList(row, ColSubmodule, m_def.submoduleChoices(r));
        editable(ColSubmodule, m_def.submoduleEditable(r));
        for (int c : {ColAddressIn, ColQuantityIn, ColAddressOut, ColQuantityOut, ColMapOnlyData,
                      ColDifferentWord})
            editable(c, hasSubmodule);
        editable(ColMnemonic, hasSubslot);
        for (int c : {ColSlot, ColSubslot, ColModuleDesc, ColSubmoduleDesc, ColInput, ColOutput})
            setCellColor(row, c, ReadOnlyColour);
    }
    endUpdate();
    // Views repaint once, after the bulk change bracketed by beginUpdate and endUpdate.
    recordsChanged();
}

// Rows are (group, param) index pairs into m_subslot's lists: param -1 marks a group heading and
// group -1 the placeholder row. The param lambda re-checks both indices on every read, so a row
// whose indices fall outside the current lists reads as empty rather than out of range.
ProfinetParamGrid::ProfinetParamGrid(QObject *parent)
    : RecordTableModel<TParamGridRow>(1, 5, parent)
{
    setNumberColumn(false);
    using Row = TParamGridRow;
    auto param = [this](const Row &r) -> const TParam * {
        if (!m_subslot || r.group < 0 || r.group >= m_subslot->ParametersList.size())
            return nullptr;
        const auto &list = m_subslot->ParametersList[r.group].Parameters_List;
        return r.param >= 0 && r.param < list.size() ? &list[r.param] : nullptr;
    };
    // Setters need a writable parameter; it comes from the same checked lookup.
    auto mutableParam = [param](Row &r) { return const_cast<TParam *>(param(r)); };
    bindColumn(
        ColName,
        [this, param](const Row &r) {
            if (const TParam *p = param(r))
                return p->FName;
            // Heading rows show the group's name in the name column, which the heading's span
            // stretches across all five columns.
            if (m_subslot && r.param < 0 && r.group >= 0
                && r.group < m_subslot->ParametersList.size())
                return m_subslot->ParametersList[r.group].FGroupName;
            return QString();
        },
        [](Row &, const QString &) {});
    bindColumn(
        ColValue,
        [param](const Row &r) {
            const TParam *p = param(r);
            return p ? ProfinetModulesDef::valueText(*p) : QString();
        },
        [mutableParam](Row &r, const QString &t) {
            if (TParam *p = mutableParam(r))
                ProfinetModulesDef::setValueText(*p, t);
        });
    bindColumn(
        ColAllowed,
        [param](const Row &r) {
            const TParam *p = param(r);
            return p ? p->FAllowedValues : QString();
        },
        [](Row &, const QString &) {});
    bindColumn(
        ColDefault,
        [param](const Row &r) {
            const TParam *p = param(r);
            return p ? p->FDefaultValue : QString();
        },
        [](Row &, const QString &) {});
    bindColumn(
        ColMnemonic,
        [param](const Row &r) {
            const TParam *p = param(r);
            return p ? p->FMnemonic : QString();
        },
        [mutableParam](Row &r, const QString &t) {
            if (TParam *p = mutableParam(r))
                p->FMnemonic = t;
        });
    // Only the value and mnemonic columns stay open to editing.
    for (int c : {ColName, ColAllowed, ColDefault})
        setColumnReadOnly(c, true);
}

// Same bounds checks as the column getters, applied to the record at a 1-based row. Returns null
// for heading, placeholder and out-of-range rows, and when no subslot is shown.
TParam *ProfinetParamGrid::paramAt(int row)
{
    if (row < 1 || row > recordCount() || !m_subslot)
        return nullptr;
    const TParamGridRow &r = record(row);
    if (r.group < 0 || r.group >= m_subslot->ParametersList.size())
        return nullptr;
    auto &list = m_subslot->ParametersList[r.group].Parameters_List;
    return r.param >= 0 && r.param < list.size() ? &list[r.param] : nullptr;
}

void ProfinetParamGrid::Show_Submodule_Parameters(TPROFINET_Subslot *SubSlot)
{
    beginUpdate();
    // m_subslot is set before the records, so every getter reads the new subslot.
    m_subslot = SubSlot;
    QVector<TParamGridRow> rows;
    // Each group adds a heading row followed by one row per parameter. For example, groups with 3
    // and 0 parameters give five rows: (0,-1), (0,0), (0,1), (0,2), (1,-1).
    if (SubSlot)
        for (int g = 0; g < SubSlot->ParametersList.size(); ++g) {
            rows.append({g, -1});
            for (int p = 0; p < SubSlot->ParametersList[g].Parameters_List.size(); ++p)
                rows.append({g, p});
        }
    // With no subslot or no groups, a single (-1,-1) row keeps the grid non-empty, and that row is
    // fully locked.
    if (rows.isEmpty())
        rows.append({-1, -1});
    clearCellAttributes();
    // Spans of earlier headings are cleared too, or they would stretch over whatever rows now sit
    // there.
    clearSpans();
    setRecordRows(int(rows.size()));
    setRecords(rows);
    for (int i = 0; i < rows.size(); ++i) {
        const int row = i + 1;
        if (rows[i].group < 0) {
            for (int c = 0; c < 5; ++c)
                setCellReadOnly(row, c, true);
            continue;
        }
        if (rows[i].param < 0) {
            // A heading spans from the name column over all five columns and is locked and
            // coloured as a group.
            setSpan(row, ColName, 1, 5);
            for (int c = 0; c < 5; ++c) {
                setCellReadOnly(row, c, true);
                setCellColor(row, c, GroupColour);
            }
            continue;
        }
        const TParam *p = paramAt(row);
        // Parameters with discrete values get their list on the value cell for the choice
        // delegate.
        if (p && p->hasDiscreteValues())
            setCellList(row, ColValue, p->DiscreteSL);
        for (int c : {ColName, ColAllowed, ColDefault})
            setCellColor(row, c, ReadOnlyColour);
    }
    endUpdate();
    recordsChanged();
}
