#pragma once

#include <QByteArray>
#include <QString>

class TGSDML;

// What `configurator-cli gsdml-info` prints about a decoded file. Names are
// primary-language texts, lengths the cyclic input and output bytes.
namespace GsdmlInfo {

// A readable outline, one line per item:
//   GSDML file NAME
//   vendor 0x0120 "VendorName"
//   device 0x0021
//   family "MainFamily" / "ProductFamily"
//   access point "ID" ident 0x00000002 "Name" dns "dns-name"
//     submodule "ID" ident 0x00000001 input 0 output 0
//       record 4096 length 4 const 0x00,0x01,0x00,0x00
//     useable module "ID" allowed "1..4" fixed ""
//   module "ID" ident 0x00000030 "Name"
//     submodule ...
// Virtual submodules are listed under their access point or module, each
// with its parameter records.
QString outline(const TGSDML &gsdml);

// One JSON object (UTF-8, one line): "file", "vendorId", "deviceId",
// "vendorName", "mainFamily", "productFamily", "accessPoints" [{"id",
// "moduleIdentNumber", "name", "dnsCompatibleName"}] and "modules" [{"id",
// "moduleIdentNumber", "name", "submodules" [{"id", "submoduleIdentNumber",
// "inputBytes", "outputBytes"}]}], lists in document order.
QByteArray json(const TGSDML &gsdml);

// A JSON string literal: quotes, backslash and control characters escaped.
QString jsonString(const QString &text);

} // namespace GsdmlInfo
