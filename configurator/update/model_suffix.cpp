/*
 * Maps the project's order code to its position in the product's list, then appends the suffix for
 * that position to the hardware code.
 */
#include "model_suffix.h"

#include "order_code.h"
#include "project_xml.h"

namespace ModelSuffix {

namespace {
// Suffixes of the positions 0 to 4 of the order-code list.
const char *const OptionSets[] = {"", "-R58", "-R58-E", "-R58-VPN", "-R58-E-VPN"};
} // namespace

int GetProductCode(const QString &parGenFile, int productType)
{
    const ProjectXml::LoadResult file = ProjectXml::load(parGenFile);
    if (file.root.isNull()
        || !ProjectXml::hasChild(file.root, QStringLiteral("Select_Product_Code")))
        return 0;
    const QString code = ProjectXml::childText(file.root, QStringLiteral("Select_Product_Code"));
    const int position = OrderCode::codesFor(productType).indexOf(code);
    // A missing file, a missing element and an unlisted code all give 0, the same as the list's
    // first code.
    return position < 0 ? 0 : position;
}

QString GetModelType(const QString &hardwareCode, int position)
{
    if (position < 1 || position > 4)
        return hardwareCode;
    return hardwareCode + QLatin1String(OptionSets[position]);
}

} // namespace ModelSuffix
