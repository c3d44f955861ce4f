/*
 * Builds a minimal GSDML XML document from replaceable string fields so reader tests can change
 * one part at a time. bytes() places header, identity, function, one device access point, the
 * optional module list, extraLists and the primary-language texts into a fixed ISO15745Profile
 * skeleton and returns it as UTF-8. gsdmlTestModule produces ModuleItem markup meant for the
 * modules field.
 */
#pragma once

#include <QByteArray>
#include <QString>

// A small GSDML document for reader tests, with the places a test changes:
// the access point, the modules, further lists of ApplicationProcess and
// the primary-language texts. Each field replaces the default part whole.
struct GsdmlTestDocument {
    // Inserted raw into the DeviceAccessPointItem start tag, so it must be well-formed attribute
    // text.
    QString dapAttributes = QStringLiteral(R"(ID="DAP1" ModuleIdentNumber="0x00000010")");
    QString dapModuleInfo = QStringLiteral(
        R"(<ModuleInfo CategoryRef="CAT_REF_IO"><Name TextId="T_DAP"/><InfoText TextId="T_INFO"/></ModuleInfo>)");
    QString dapRest = QStringLiteral(R"(<IOConfigData MaxInputLength="10" MaxOutputLength="10"/>)");
    QString modules;
    QString extraLists; // between ModuleList and ExternalTextList
    // Must define the TextIds that dapModuleInfo refers to; modules from gsdmlTestModule refer to
    // T_<id> and T_INFO, so a test adding a module also adds its T_<id> text.
    QString texts = QStringLiteral(
        R"(<Text TextId="T_DAP" Value="Device A"/><Text TextId="T_INFO" Value="Info"/>)");
    QString header = QStringLiteral(
        "<ProfileHeader><ProfileIdentification>PROFINET Device Profile</ProfileIdentification>"
        "<ProfileRevision>1.00</ProfileRevision></ProfileHeader>");
    QString identity = QStringLiteral(
        R"(<DeviceIdentity VendorID="0x1234" DeviceID="0x0042"><VendorName Value="Acme"/></DeviceIdentity>)");
    QString function = QStringLiteral(
        R"(<DeviceFunction><Family MainFamily="I/O" ProductFamily="Acme IO"/></DeviceFunction>)");

    QByteArray bytes() const
    {
        // An empty modules string omits the ModuleList element entirely instead of writing an
        // empty list.
        const QString moduleList = modules.isEmpty() ? QString()
                                                     : QStringLiteral("<ModuleList>") + modules
                                                           + QStringLiteral("</ModuleList>");
        // No escaping is applied: every field is inserted into the XML verbatim.
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<ISO15745Profile xmlns=\"http://www.profibus.com/GSDML/2003/11/"
                               "DeviceProfile\">")
                + header + QStringLiteral("<ProfileBody>") + identity + function
                + QStringLiteral("<ApplicationProcess><DeviceAccessPointList>"
                                 "<DeviceAccessPointItem ")
                + dapAttributes + QStringLiteral(">") + dapModuleInfo + dapRest
                + QStringLiteral("</DeviceAccessPointItem></DeviceAccessPointList>") + moduleList
                + extraLists + QStringLiteral("<ExternalTextList><PrimaryLanguage>") + texts
                + QStringLiteral("</PrimaryLanguage></ExternalTextList>"
                                 "</ApplicationProcess></ProfileBody></ISO15745Profile>\n"))
            .toUtf8();
    }
};

// A module with one virtual submodule whose IOData is `ioData`.
inline QString gsdmlTestModule(const QString &id, const QString &ident, const QString &ioData,
                               const QString &submoduleExtra = QString())
{
    // %1 and %2 take id and ident. The module name TextId is T_ plus id and the submodule ID is S_
    // plus id; ioData and submoduleExtra go inside the submodule as given.
    return QStringLiteral(R"(<ModuleItem ID="%1" ModuleIdentNumber="%2">)").arg(id, ident)
           + QStringLiteral(
                 R"(<ModuleInfo><Name TextId="T_%1"/><InfoText TextId="T_INFO"/></ModuleInfo>)")
                 .arg(id)
           + QStringLiteral(
                 R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="S_%1" SubmoduleIdentNumber="0x1">)")
                 .arg(id)
           + ioData + submoduleExtra
           + QStringLiteral("</VirtualSubmoduleItem></VirtualSubmoduleList></ModuleItem>");
}
