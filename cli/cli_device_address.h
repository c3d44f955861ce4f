#pragma once

#include <QString>

// A gateway's address on the command line: "A.B.C.D" or "A.B.C.D:PORT"
// (a gateway behind a forwarded port, or a simulated one).
namespace CliDeviceAddress {

// False with *problem when the text is not such an address.
bool check(const QString &text, QString *problem);
// The IPv4 part, which answers echo requests.
QString host(const QString &text);

} // namespace CliDeviceAddress
