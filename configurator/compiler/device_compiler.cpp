#include "device_compiler.h"

#include "compile_session.h"
#include "http_client_json.h"
#include "http_server_json.h"
#include "mqtt_broker_json.h"
#include "mqtt_client_json.h"
#include "network_json.h"
#include "par_gen.h"
#include "par_gen_saved_check.h"
#include "parameter_banks.h"

#include <QFileInfo>

bool Compile_MQTT_Files(CompileSession &session)
{
    return Save_Network_JSON(session) && Save_MQTT_Broker_JSON(session)
           && Save_MQTT_Client_JSON(session);
}

bool Compile_HTTP_Server_Files(CompileSession &session)
{
    return Save_Network_JSON(session) && Save_HTTP_Server_Converter_JSON(session)
           && Save_Webserver_JSON(session);
}

bool Compile_HTTP_Client_Files(CompileSession &session)
{
    return Save_Network_JSON(session) && Save_HTTP_Client_Converter_JSON(session);
}

namespace {
// A parameter file the editor would refuse (edited outside the program)
// must not reach the device: the same checks as the editor's OK run first.
// A project without the file compiles the documented defaults.
bool parametersAccepted(CompileSession &session)
{
    const ParGenLookup *parGen = nullptr;
    if (!session.parGen(&parGen, nullptr) || !parGen->exists())
        return true; // the file writers report an unreadable file themselves
    const ParGenLoadResult loaded =
        ParGenFile::fromTexts(parGen->texts(), session.product().type());
    const ParGenValidation::Result check =
        ParGenValidation::checkSaved(loaded.values, session.language());
    if (check.ok)
        return true;
    session.fail(check.message, QStringLiteral("ParGen.xml: %1").arg(check.message));
    return false;
}

bool compileBanks(CompileSession &session)
{
    // A bank file that could not be written would leave the one of an earlier
    // compile in the bin folder, and the update would load that stale bank
    // into the device: the compile fails and says why instead.
    QString error;
    const ParGenLookup *parGen = nullptr;
    session.parGen(&parGen, nullptr); // an unreadable file is refused by the banks
    ParameterBankImages images;
    if (!Build_Parameter_Banks(session.product().type(), session.workspace(), *parGen, &images,
                               &error)) {
        session.fail(error.isEmpty() ? QStringLiteral("The parameter banks were not written")
                                     : error);
        return false;
    }
    // Bank 2 carries the field tables of the BACnet and Modbus master types.
    if (!session.writeFile(QStringLiteral("bank1.bin"), images.bank1))
        return false;
    return images.bank2.isEmpty() || session.writeFile(QStringLiteral("bank2.bin"), images.bank2);
}
} // namespace

CompileResult Compile_Device_Files(const CompileInput &input)
{
    CompileResult result;
    CompileSession session(input);
    const ProductIdentity &product = input.product;
    const int type = product.type();
    bool ok = false;
    if (input.projectFolder.isEmpty()) {
        result.message = QStringLiteral("No project is active");
        return result;
    }
    // A type without device files says nothing, whatever state its project is in.
    if (!product.compiles()) {
        result.message = QStringLiteral("Product type %1 has no device files to compile").arg(type);
        return result;
    }
    if (!QFileInfo(input.projectFolder).isDir()) {
        session.fail(
            QStringLiteral("The project folder %1 does not exist").arg(input.projectFolder));
        result.message = session.failure();
        return result;
    }
    if (!parametersAccepted(session)) {
        result.message = session.failure();
        return result;
    }
    session.setStaged(true);
    switch (product.compilePath()) {
    case CompilePath::MqttBroker: ok = Compile_MQTT_Files(session); break;
    case CompilePath::HttpServer: ok = Compile_HTTP_Server_Files(session); break;
    case CompilePath::HttpClient: ok = Compile_HTTP_Client_Files(session); break;
    case CompilePath::None: break;
    }
    if (ok && product.hasParameterBanks())
        ok = compileBanks(session);
    ok = ok && !session.failed() && session.commitStaged();
    result.ok = ok && !session.failed();
    result.written = session.written();
    if (!result.ok)
        result.message = session.failure();
    return result;
}
