/*
 * Checks and splits a gateway address typed on the command line. The optional port after the first
 * colon must be all digits and within 1..65535, and the text before that colon must parse as a
 * dotted address.
 */
#include "cli_device_address.h"

#include "validators.h"

namespace CliDeviceAddress {

QString host(const QString &text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    return colon >= 0 ? text.left(colon) : text;
}

bool check(const QString &text, QString *problem)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const QString port = text.mid(colon + 1);
        const int number = port.toInt(&ok);
        bool digits = !port.isEmpty();
        // A sign or space that toInt might accept still fails here, and so does a second colon, as
        // in "80:90".
        for (const QChar c : port)
            digits = digits && c.isDigit();
        if (!ok || !digits || number < 1 || number > 65535) {
            *problem = QStringLiteral("not a port: %1").arg(port);
            return false;
        }
    }
    if (!Validators::parseDottedAddress(host(text)).ok) {
        *problem = QStringLiteral("not an IPv4 address: %1").arg(host(text));
        return false;
    }
    return true;
}

} // namespace CliDeviceAddress
