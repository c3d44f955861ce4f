/*
 * Turns a decoded TGSDML into two read-only summaries: a line-based outline for people and a
 * single-line JSON object. Both walk the access points and then the modules in stored order,
 * resolve names through GetString_ExternalTextList and size cyclic data with Get_Input and
 * Get_Output. The outline prints identifiers as fixed-width hex and adds parameter records and
 * useable modules; the JSON prints numbers in decimal and lists submodules only under modules.
 */
#include "gsdml_info.h"

#include "gsdml_document.h"

// Strings are built by concatenation, never by chained QString::arg: a
// vendor text holding "%1" must come out as written.
namespace {

// Fills a zero-padded uppercase field from the right, one nibble per digit; hex(0x2A, 4) gives
// "0x002A", and digits above the field width are dropped, so hex(0x12345, 4) gives "0x2345".
QString hex(quint32 value, int digits)
{
    static const char digitsOf[] = "0123456789ABCDEF";
    QString out(digits, QLatin1Char('0'));
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = QLatin1Char(digitsOf[value & 15]);
    return QLatin1String("0x") + out;
}

// The text goes in unchanged, so an empty name still shows as "" rather than vanishing from the
// line.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A qint64 parameter takes every quint32 and int passed here, so no value prints as negative.
QString num(qint64 value)
{
    return QString::number(value);
}

void outlineSubmodules(QString &out, const TVirtualSubmoduleList *list)
{
    // An access point or module without virtual submodules adds no lines.
    if (!list)
        return;
    for (const auto &sub : list->VirtualSubmoduleItelList) {
        out += QLatin1String("  submodule ") + quoted(sub->FID) + QLatin1String(" ident ")
               + hex(sub->FSubmoduleIdentNumber, 8) + QLatin1String(" input ")
               + num(sub->IOData.Get_Input()) + QLatin1String(" output ")
               + num(sub->IOData.Get_Output()) + QLatin1Char('\n');
        // parameterRecords() is empty without a RecordDataList, so no null check is needed; record
        // lines sit indented under their submodule.
        for (const auto &rec : sub->parameterRecords())
            out += QLatin1String("    record ") + num(rec->FIndex_) + QLatin1String(" length ")
                   + num(rec->FLen) + QLatin1String(" const ") + rec->GetConstData()
                   + QLatin1Char('\n');
    }
}

} // namespace

namespace GsdmlInfo {

QString outline(const TGSDML &g)
{
    const TDeviceIdentity &id = g.ProfileBody.DeviceIdentity;
    const TFamily &family = g.ProfileBody.DeviceFunction.Family;
    QString out;
    out += QLatin1String("GSDML file ") + g.FGSDML_FileName + QLatin1Char('\n');
    out += QLatin1String("vendor ") + hex(id.FVendorID, 4) + QLatin1Char(' ')
           + quoted(id.FVendorName) + QLatin1Char('\n');
    out += QLatin1String("device ") + hex(id.FDeviceID, 4) + QLatin1Char('\n');
    out += QLatin1String("family ") + quoted(family.FMainFamily) + QLatin1String(" / ")
           + quoted(family.FProductFamily) + QLatin1Char('\n');
    // accessPoints() returns a list even when the file has none, so such a file just prints no
    // access-point lines.
    for (const auto &dap : g.accessPoints().DevAccPointItemList) {
        out += QLatin1String("access point ") + quoted(dap->FID) + QLatin1String(" ident ")
               + hex(dap->FModuleIdentNumber, 8) + QLatin1Char(' ')
               + quoted(g.GetString_ExternalTextList(dap->ModuleInfo.FName))
               + QLatin1String(" dns ") + quoted(dap->FDNS_CompatibleName) + QLatin1Char('\n');
        outlineSubmodules(out, dap->VirtualSubmoduleList.get());
        // UseableModules may be null and is checked before its references are listed.
        if (dap->UseableModules)
            for (const auto &ref : dap->UseableModules->ModuleItemRefList)
                out += QLatin1String("  useable module ") + quoted(ref->FModuleItemTarget)
                       + QLatin1String(" allowed ") + quoted(ref->FAllowedInSlots)
                       + QLatin1String(" fixed ") + quoted(ref->FFixedInSlots) + QLatin1Char('\n');
    }
    for (const auto &module : g.modules().ModuleItemList) {
        out += QLatin1String("module ") + quoted(module->FID) + QLatin1String(" ident ")
               + hex(module->FModuleIdentNumber, 8) + QLatin1Char(' ')
               + quoted(g.GetString_ExternalTextList(module->ModuleInfo.FName)) + QLatin1Char('\n');
        outlineSubmodules(out, module->VirtualSubmoduleList.get());
    }
    return out;
}

QString jsonString(const QString &text)
{
    static const char digitsOf[] = "0123456789abcdef";
    QString out;
    // Reserves only the unescaped size plus both quotes; escapes grow the string beyond it.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char(digitsOf[c.unicode() >> 4]);
                out += QLatin1Char(digitsOf[c.unicode() & 15]);
            } else {
                // Characters from 0x20 up, non-ASCII included, stay as they are and are encoded
                // only by the toUtf8 call at the end of json().
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Builds one JSON object on a single line ending in a newline, as UTF-8 bytes.
QByteArray json(const TGSDML &g)
{
    const TDeviceIdentity &id = g.ProfileBody.DeviceIdentity;
    const TFamily &family = g.ProfileBody.DeviceFunction.Family;
    QString out;
    out += QLatin1String("{\"file\":") + jsonString(g.FGSDML_FileName)
           + QLatin1String(",\"vendorId\":") + num(id.FVendorID) + QLatin1String(",\"deviceId\":")
           + num(id.FDeviceID) + QLatin1String(",\"vendorName\":") + jsonString(id.FVendorName)
           + QLatin1String(",\"mainFamily\":") + jsonString(family.FMainFamily)
           + QLatin1String(",\"productFamily\":") + jsonString(family.FProductFamily)
           + QLatin1String(",\"accessPoints\":[");
    // The first flag writes a comma before every entry but the first, so no trailing comma
    // appears.
    bool first = true;
    for (const auto &dap : g.accessPoints().DevAccPointItemList) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += QLatin1String("{\"id\":") + jsonString(dap->FID)
               + QLatin1String(",\"moduleIdentNumber\":") + num(dap->FModuleIdentNumber)
               + QLatin1String(",\"name\":")
               + jsonString(g.GetString_ExternalTextList(dap->ModuleInfo.FName))
               + QLatin1String(",\"dnsCompatibleName\":") + jsonString(dap->FDNS_CompatibleName)
               + QLatin1Char('}');
    }
    out += QLatin1String("],\"modules\":[");
    first = true;
    for (const auto &module : g.modules().ModuleItemList) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += QLatin1String("{\"id\":") + jsonString(module->FID)
               + QLatin1String(",\"moduleIdentNumber\":") + num(module->FModuleIdentNumber)
               + QLatin1String(",\"name\":")
               + jsonString(g.GetString_ExternalTextList(module->ModuleInfo.FName))
               + QLatin1String(",\"submodules\":[");
        // The brackets around this check are written either way, so a module without virtual
        // submodules gets "submodules":[].
        if (module->VirtualSubmoduleList) {
            bool firstSub = true;
            for (const auto &sub : module->VirtualSubmoduleList->VirtualSubmoduleItelList) {
                if (!firstSub)
                    out += QLatin1Char(',');
                firstSub = false;
                out += QLatin1String("{\"id\":") + jsonString(sub->FID)
                       + QLatin1String(",\"submoduleIdentNumber\":")
                       + num(sub->FSubmoduleIdentNumber) + QLatin1String(",\"inputBytes\":")
                       + num(sub->IOData.Get_Input()) + QLatin1String(",\"outputBytes\":")
                       + num(sub->IOData.Get_Output()) + QLatin1Char('}');
            }
        }
        out += QLatin1String("]}");
    }
    out += QLatin1String("]}\n");
    return out.toUtf8();
}

} // namespace GsdmlInfo
