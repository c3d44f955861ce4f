#include "parameter_banks.h"

#include "app_context.h"
#include "bank1_record.h"
#include "bank2_bacnet.h"
#include "bank2_modbus.h"
#include "safe_file.h"

#include <QDir>

namespace {

bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool Has_Parameter_Banks(int productType)
{
    switch (productType) {
    case 7:
    case 9:
    case 23:
    case 103:
    case 222: return true;
    default: return false;
    }
}

bool Build_Parameter_Banks(int productType, const Workspace &workspace, ParameterBankImages *out,
                           QString *error)
{
    *out = ParameterBankImages();
    if (!Has_Parameter_Banks(productType))
        return true;

    BankParameters parameters;
    parameters.Reset_Bank_Parameters();
    if (!parameters.Load_Bank_Parameters(workspace.File_ParGen, productType, error))
        return false;

    ParameterBankImages images;
    if (productType == 103) {
        ModbusRequestTable modbus;
        modbus.Clear_Modbus_Requests();
        parameters.record().setU32(Bank1Offsets::ModbusBank2Address, Bank2DeviceAddress);
        if (!modbus.Load_Modbus_Requests(workspace.File_ModbusTCPM_SetAccess, error))
            return false;
        parameters.record().setU32(Bank1Offsets::ModbusRequestCount, quint32(modbus.count()));
        images.bank1 = parameters.Seal_Bank1();
        images.bank2 = modbus.Store_Modbus_Requests();
    } else if (productType == 9) {
        BacnetObjectTable bacnet;
        bacnet.Clear_BACnet_Objects();
        bacnet.Clear_BACnet_Counters();
        parameters.record().setU32(Bank1Offsets::BacnetBank2Address, Bank2DeviceAddress);
        if (!bacnet.Load_BACnet_Objects(workspace.File_BACnet_Slave, parameters.descriptionLimit(),
                                        Bank2DeviceAddress, error))
            return false;
        bacnet.Store_BACnet_Counters(parameters.record());
        images.bank1 = parameters.Seal_Bank1();
        images.bank2 = bacnet.Store_BACnet_Objects();
    } else {
        images.bank1 = parameters.Seal_Bank1();
    }
    *out = images;
    return true;
}

bool Write_Bank_File(const QByteArray &image, const QString &path, QString *error)
{
    QString reason;
    if (!SafeFile::write(path, image, &reason))
        return setError(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    return true;
}

bool Write_Parameter_Banks(const AppContext &ctx, QString *error)
{
    const int type = ctx.product.type();
    if (!Has_Parameter_Banks(type))
        return true;
    const Workspace &ws = ctx.workspace;
    // Without an active project the bin folder would resolve outside any
    // project.
    if (!ws.hasProject())
        return setError(error, QStringLiteral("No project is open: the parameter banks cannot "
                                              "be written"));

    ParameterBankImages images;
    if (!Build_Parameter_Banks(type, ws, &images, error))
        return false;

    // A project copied by a version-control system loses its empty bin
    // folder.
    const QString bin = ws.binFolder();
    if (!QDir().mkpath(bin))
        return setError(error, QStringLiteral("Cannot create the folder %1").arg(bin));
    if (!Write_Bank_File(images.bank1, bin + QStringLiteral("/bank1.bin"), error))
        return false;
    if (!images.bank2.isEmpty()
        && !Write_Bank_File(images.bank2, bin + QStringLiteral("/bank2.bin"), error))
        return false;
    return true;
}
