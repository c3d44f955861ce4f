/*
 * Builds the list of order codes offered for a product type and reads option flags back from a
 * code. variantsOf puts each type into a variant family. codesFor combines the family's variants
 * with five option sets. options and isBacnetIp only test the code for marker substrings.
 */
#include "order_code.h"

namespace OrderCode {

namespace {

enum class Variants { None, Bacnet, Serial, NoCodes };

bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

Variants variantsOf(int type)
{
    switch (type) {
    case 9:
    case 105:
    case 106:
    case 205:
    case 206: return Variants::Bacnet;
    case 100:
    case 101:
    case 102:
    case 117:
    case 200:
    case 201:
    case 202:
    case 217: return Variants::Serial;
    default: break;
    }
    // Types outside every group fall to NoCodes, and codesFor returns an empty list for them.
    if (type == 7 || type == 103 || type == 104 || type == 203 || type == 204
        || inRange(type, 107, 131) || inRange(type, 207, 231))
        return Variants::None;
    return Variants::NoCodes;
}

} // namespace

QStringList codesFor(int productType)
{
    QStringList variants;
    switch (variantsOf(productType)) {
    case Variants::NoCodes: return {};
    // A single empty variant gives codes with no interface part, for example GW007-R58-V3.
    case Variants::None: variants = QStringList{QString()}; break;
    case Variants::Bacnet: variants = QStringList{"-IP", "-MSTP"}; break;
    case Variants::Serial: variants = QStringList{"-2", "-5"}; break;
    }
    static const char *const optionSets[] = {"", "-R58", "-R58-E", "-R58-VPN", "-R58-E-VPN"};
    // The type is zero-padded to three digits. Example: type 9 gives GW009, and its codes run from
    // GW009-IP-V3 to GW009-MSTP-R58-E-VPN-V3, ten codes in all.
    const QString hardware = QStringLiteral("GW%1").arg(productType, 3, 10, QLatin1Char('0'));
    QStringList codes;
    for (const QString &variant : variants)
        for (const char *options : optionSets)
            codes.append(hardware + variant + QLatin1String(options) + QStringLiteral("-V3"));
    return codes;
}

Options options(const QString &code)
{
    Options o;
    const QString upper = code.trimmed().toUpper();
    const int dash = upper.indexOf(QLatin1Char('-'));
    // A code without a dash returns all options false.
    if (dash < 0)
        return o;
    // Only the text from the first dash on is searched, so the hardware part can never match a
    // marker.
    const QString tail = upper.mid(dash);
    o.cellular = tail.contains(QLatin1String("-R58"));
    o.eSim = tail.contains(QLatin1String("-E"));
    o.vpn = tail.contains(QLatin1String("-VPN"));
    // The trailing dash is needed: GW009-IP-V3 matches "-IP-", but a code that ends in "-IP" would
    // not.
    o.bacnetIp = tail.contains(QLatin1String("-IP-"));
    return o;
}

bool isBacnetIp(const QString &code)
{
    return code.trimmed().toUpper().contains(QLatin1String("-IP-"));
}

} // namespace OrderCode
