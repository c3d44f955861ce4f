#include "model_suffix.h"

#include "shell/project_xml.h"

namespace ModelSuffix {

namespace {

const char *const OptionSets[] = {"", "-R58", "-R58-E", "-R58-VPN", "-R58-E-VPN"};

bool inRange(int type, int first, int last)
{
    return type >= first && type <= last;
}

QStringList variantsOf(int type)
{
    switch (type) {
    case 9:
    case 105:
    case 106:
    case 205:
    case 206: return {QStringLiteral("-IP"), QStringLiteral("-MSTP")};
    case 100:
    case 101:
    case 102:
    case 117:
    case 200:
    case 201:
    case 202:
    case 217: return {QStringLiteral("-2"), QStringLiteral("-5")};
    default: break;
    }
    if (type == 7 || inRange(type, 103, 131) || inRange(type, 203, 231))
        return {QString()};
    return {};
}

} // namespace

QStringList orderCodes(int productType)
{
    QStringList codes;
    const QString hardware = QStringLiteral("GW%1").arg(productType, 3, 10, QLatin1Char('0'));
    for (const QString &variant : variantsOf(productType))
        for (const char *options : OptionSets)
            codes.append(hardware + variant + QLatin1String(options) + QStringLiteral("-V3"));
    return codes;
}

int GetProductCode(const QString &parGenFile, int productType)
{
    const ProjectXml::LoadResult file = ProjectXml::load(parGenFile);
    if (file.root.isNull()
        || !ProjectXml::hasChild(file.root, QStringLiteral("Select_Product_Code")))
        return 0;
    const QString code = ProjectXml::childText(file.root, QStringLiteral("Select_Product_Code"));
    const int position = orderCodes(productType).indexOf(code);
    return position < 0 ? 0 : position;
}

QString GetModelType(const QString &hardwareCode, int position)
{
    if (position < 1 || position > 4)
        return hardwareCode;
    return hardwareCode + QLatin1String(OptionSets[position]);
}

} // namespace ModelSuffix
