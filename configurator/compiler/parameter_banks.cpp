/*
 * Builds the microcontroller's parameter bank images in memory and writes them as files. Bank 1
 * comes from the ParGen.xml parameters. For a Modbus TCP master field side, bank 2 holds the
 * request table; for a BACnet slave, it holds the object table. In both cases the bank 2 address
 * and counts go into the bank 1 record before that record is sealed. The overloads without a
 * ParGenLookup read ParGen.xml themselves. The write path builds everything first, so a failed
 * build touches no file, and then writes bank1.bin and, when it is not empty, bank2.bin.
 */
#include "parameter_banks.h"

#include "bank1_record.h"
#include "bank2_bacnet.h"
#include "bank2_modbus.h"
#include "compile_input.h"
#include "product_catalogue.h"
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
    return ProductIdentity(productType).hasParameterBanks();
}

bool Build_Parameter_Banks(int productType, const Workspace &workspace, ParameterBankImages *out,
                           QString *error)
{
    ParGenLookup parGen;
    // The load result and its message are dropped here, so the build goes on with whatever the
    // lookup holds.
    parGen.load(workspace.File_ParGen, nullptr);
    return Build_Parameter_Banks(productType, workspace, parGen, out, error);
}

bool Build_Parameter_Banks(int productType, const Workspace &workspace, const ParGenLookup &parGen,
                           ParameterBankImages *out, QString *error)
{
    *out = ParameterBankImages();
    // out was cleared first, so a product without banks succeeds with two empty images, and a
    // build that fails leaves out empty as well.
    if (!Has_Parameter_Banks(productType))
        return true;

    BankParameters parameters;
    parameters.Reset_Bank_Parameters();
    if (!parameters.Load_Bank_Parameters(parGen, productType, error))
        return false;

    ParameterBankImages images;
    const FieldSide side = ProductIdentity::fieldSide(productType);
    if (side == FieldSide::ModbusTcpMaster) {
        ModbusRequestTable modbus;
        modbus.Clear_Modbus_Requests();
        // Both Modbus fields of the record are set before Seal_Bank1 makes the bank 1 image from
        // the parameters.
        parameters.record().setU32(Bank1Offsets::ModbusBank2Address, Bank2DeviceAddress);
        if (!modbus.Load_Modbus_Requests(workspace.File_ModbusTCPM_SetAccess, error))
            return false;
        parameters.record().setU32(Bank1Offsets::ModbusRequestCount, quint32(modbus.count()));
        images.bank1 = parameters.Seal_Bank1();
        images.bank2 = modbus.Store_Modbus_Requests();
    } else if (side == FieldSide::BacnetSlave) {
        BacnetObjectTable bacnet;
        bacnet.Clear_BACnet_Objects();
        bacnet.Clear_BACnet_Counters();
        parameters.record().setU32(Bank1Offsets::BacnetBank2Address, Bank2DeviceAddress);
        // The loader takes the description limit from the parameters already loaded and the same
        // bank 2 address that the record was given.
        if (!bacnet.Load_BACnet_Objects(workspace.File_BACnet_Slave, parameters.descriptionLimit(),
                                        Bank2DeviceAddress, error))
            return false;
        // The counters are written into the record, again before bank 1 is sealed.
        bacnet.Store_BACnet_Counters(parameters.record());
        images.bank1 = parameters.Seal_Bank1();
        images.bank2 = bacnet.Store_BACnet_Objects();
    } else {
        // Other field sides that have banks get only bank 1; bank2 stays empty, and
        // Write_Parameter_Banks then writes no bank2.bin.
        images.bank1 = parameters.Seal_Bank1();
    }
    *out = images;
    return true;
}

bool Write_Bank_File(const QByteArray &image, const QString &path, QString *error,
                     const QString &within)
{
    QString reason;
    if (!SafeFile::write(path, image, &reason, within))
        return setError(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    return true;
}

bool Write_Parameter_Banks(const CompileInput &input, QString *error)
{
    ParGenLookup parGen;
    // As in Build_Parameter_Banks, a ParGen.xml that cannot be read is not reported here.
    parGen.load(input.projectFiles().File_ParGen, nullptr);
    return Write_Parameter_Banks(input, parGen, error);
}

bool Write_Parameter_Banks(const CompileInput &input, const ParGenLookup &parGen, QString *error)
{
    const int type = input.product.type();
    if (!Has_Parameter_Banks(type))
        return true;
    const Workspace ws = input.projectFiles();
    // Without an active project the bin folder would resolve outside any
    // project.
    if (!ws.hasProject())
        return setError(error, QStringLiteral("No project is open: the parameter banks cannot "
                                              "be written"));

    ParameterBankImages images;
    // Both images are built before any folder or file is made, so a compile error leaves the
    // output folder as it was.
    if (!Build_Parameter_Banks(type, ws, parGen, &images, error))
        return false;

    // A project copied by a version-control system loses its empty bin
    // folder.
    const bool chosen = !input.outputFolder.isEmpty();
    // An output folder named in the input takes the place of the project's bin folder and is then
    // its own bound `within`; otherwise the project folder is the bound.
    const QString bin = chosen ? input.outputFolder : ws.binFolder();
    const QString within = chosen ? bin : ws.Path_Project;
    QString reason;
    if (!SafeFile::makeFolder(bin, &reason, within))
        return setError(error, QStringLiteral("Cannot create the folder %1: %2").arg(bin, reason));
    // bank1.bin goes first, and a failure stops before bank2.bin. A failing bank2.bin may leave a
    // new bank1.bin beside an older bank2.bin.
    if (!Write_Bank_File(images.bank1, bin + QStringLiteral("/bank1.bin"), error, within))
        return false;
    if (!images.bank2.isEmpty()
        && !Write_Bank_File(images.bank2, bin + QStringLiteral("/bank2.bin"), error, within))
        return false;
    return true;
}
