#pragma once

#include <QString>
#include <QStringList>

// The product order code: hardware code, interface variant, option set and
// revision ("GW009-IP-R58-E-V3"). The list of a product type is what the
// editor offers; the options of a code switch panels and variants.
namespace OrderCode {

struct Options {
    bool cellular = false; // "-R58": mobile internet modem
    bool eSim = false;     // "-E"
    bool vpn = false;      // "-VPN"
    bool bacnetIp = false; // "-IP-": BACnet/IP rather than BACnet MS/TP
};

// The codes of a product type in list order; empty for types without codes.
QStringList codesFor(int productType);
// The options read from a code: trimmed, upper-cased, from its first "-" on.
Options options(const QString &code);
// BACnet variant of a code: true when it contains "-IP-".
bool isBacnetIp(const QString &code);

} // namespace OrderCode
