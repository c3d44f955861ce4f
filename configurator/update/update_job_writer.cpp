/*
 * Writes the update job that device_updater reads, taking every element name and endpoint from
 * UpdateJobFormat so that writer and reader use the same texts. operations() collects the
 * microcontroller and configuration operations as TOperation records. build() writes the header
 * texts first and then turns both lists into elements through appendOperations().
 * Compile_XML_Ethernet_Update_Sitara() builds the tree with this machine's cache folder and saves
 * it to the data folder.
 */
#include "update_job_writer.h"

#include "model_suffix.h"
#include "product_catalogue.h"
#include "project_xml.h"
#include "update_job_format.h"

using namespace UpdateJobFormat;

namespace UpdateJobWriter {

namespace {

// The format's names are Latin-1 C strings; this turns them into QString for the DOM calls.
QString name(const char *text)
{
    return QString::fromLatin1(text);
}

void appendOperations(QDomElement root, OperationKind kind, const OperationList &operations)
{
    using ProjectXml::appendText;
    // The list element's name depends on kind. The list is appended even when operations is empty,
    // so the reader always finds both lists.
    QDomElement list = root.ownerDocument().createElement(name(listElement(kind)));
    root.appendChild(list);
    for (const TOperation &o : operations) {
        QDomElement op = list.ownerDocument().createElement(name(Operation));
        list.appendChild(op);
        appendText(op, name(EndPoint), o.fEndPoint);
        appendText(op, name(FileName), o.fFileName);
        appendText(op, name(EndPointStatus), o.fEndPointStatus);
        appendText(op, name(Description), o.fDescription);
    }
}

// One configuration file of the project's bin folder and its endpoint.
TOperation configuration(const UpdateJobPaths &paths, const char *endPoint, const char *file,
                         const char *description)
{
    // The fields in order are endpoint, file, status and description. The endpoint is
    // ConfigurationEndPoint followed by endPoint, e.g. "network", and no status endpoint is set.
    return {name(ConfigurationEndPoint) + QLatin1String(endPoint),
            paths.binFile(QLatin1String(file)), QString(), QLatin1String(description)};
}

} // namespace

Operations operations(const ProductIdentity &product, const UpdateJobPaths &paths)
{
    Operations ops;
    // Exactly one microcontroller operation: the microcontroller job file in the project's bin
    // folder, with its status endpoint.
    ops.microcontroller.append({name(MicrocontrollerEndPoint), paths.microcontrollerJobFile(),
                                name(MicrocontrollerStatus), QString()});
    OperationList &files = ops.configuration;
    // The families are tested in this order and only the first match adds files. A product of none
    // of them gets only the network file.
    if (product.isMqttBrokerFamily()) {
        files.append(configuration(paths, "mqttBroker", "mqttBroker.json", "MQTT Broker"));
        files.append(
            configuration(paths, "mqttClientConverter", "mqttClientConverter.json", "MQTT Client"));
    } else if (product.isRestServerFamily()) {
        files.append(
            configuration(paths, "httpServerConverter", "httpServerConverter.json", "HTTP Server"));
        files.append(configuration(paths, "webserver", "webserver.json", "webserver"));
    } else if (product.isRestClientFamily()) {
        files.append(
            configuration(paths, "httpClientConverter", "httpClientConverter.json", "HTTP Client"));
    }
    // Network is appended last in every case, so it is uploaded after the family's files.
    files.append(configuration(paths, "network", "network.json", "Network"));
    return ops;
}

QDomDocument build(const ProductIdentity &product, const UpdateJobPaths &paths,
                   const QString &ipAddress, const QString &firmwareCache)
{
    using ProjectXml::appendText;
    // position comes from the project's ParGen file for this product type and selects, together
    // with the hardware code, the HardwareName text.
    const int position = ModelSuffix::GetProductCode(paths.parGenFile, product.type());

    QDomDocument doc = ProjectXml::create(name(Root), false);
    QDomElement root = doc.documentElement();
    appendText(root, name(Version), name(VersionValue));
    appendText(root, name(Title),
               QStringLiteral("Velmor - %1 Ethernet Update").arg(product.Software_Code()));
    appendText(root, name(IpAddress), ipAddress);
    appendText(root, name(PathFirmware), firmwareCache);
    appendText(root, name(SoftwareName), product.Software_Code());
    appendText(root, name(SoftwareVersion), product.Software_Version());
    appendText(root, name(HardwareName),
               ModelSuffix::GetModelType(product.hardwareCode(), position));

    // The operations are appended after the header texts, microcontroller list first, so the
    // document order is header, OperationsKinetis, OperationsSitara.
    const Operations ops = operations(product, paths);
    appendOperations(root, OperationKind::Microcontroller, ops.microcontroller);
    appendOperations(root, OperationKind::Configuration, ops.configuration);
    return doc;
}

bool Compile_XML_Ethernet_Update_Sitara(const ProductIdentity &product, const UpdateJobPaths &paths,
                                        const QString &ipAddress, QString *error)
{
    // The cache folder may be empty; an empty text is still written as PathFirmwareSitara.
    const QDomDocument doc = build(product, paths, ipAddress, UpdateJobNames::GetPathToTestExe());
    return ProjectXml::save(doc, paths.updateJobFile(), error);
}

} // namespace UpdateJobWriter
