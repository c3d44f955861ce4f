#pragma once

#include <QString>
#include <QStringList>

// The hardware model named in the update job: the product's hardware code
// plus a suffix chosen by where the project's order code stands in the
// product's order-code list.
namespace ModelSuffix {

// Position of the project's order code ("Select_Product_Code" in ParGen.xml)
// in the order-code list the parameter editor offers (OrderCode::codesFor); 0 when the file, the
// element or the code is missing.
int GetProductCode(const QString &parGenFile, int productType);

// hardwareCode + "", "-R58", "-R58-E", "-R58-VPN" or "-R58-E-VPN" for
// positions 0 to 4; any other position gives no suffix.
QString GetModelType(const QString &hardwareCode, int position);

} // namespace ModelSuffix
