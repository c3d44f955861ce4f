/*
 * Builds the update job that device_updater reads and saves it into the data folder. build()
 * writes the device address, the firmware cache folder and the product texts into the root. It
 * then adds one microcontroller operation and a list of configuration uploads chosen by product
 * family. Compile_XML_Ethernet_Update_Sitara() calls build() with this machine's cache folder and
 * saves the result through ProjectXml. appendOperation() and appendConfiguration() only append
 * child elements, so the order of the calls is the order of the operations in the file.
 */
#include "update_job.h"

#include "model_suffix.h"
#include "product_catalogue.h"
#include "project_xml.h"

namespace UpdateJob {

namespace {

// Adds one Operation element at the end of list, with its four texts in a fixed order. The element
// is created from list's own document so that it can be appended to list.
void appendOperation(QDomElement list, const QString &endPoint, const QString &fileName,
                     const QString &endPointStatus, const QString &description)
{
    using ProjectXml::appendText;
    QDomElement op = list.ownerDocument().createElement(QStringLiteral("Operation"));
    list.appendChild(op);
    appendText(op, QStringLiteral("EndPoint"), endPoint);
    appendText(op, QStringLiteral("FileName"), fileName);
    appendText(op, QStringLiteral("EndPointStatus"), endPointStatus);
    appendText(op, QStringLiteral("Description"), description);
}

// One configuration file of the project's bin folder and its endpoint.
void appendConfiguration(QDomElement list, const UpdateJobPaths &paths, const char *name,
                         const char *file, const char *description)
{
    // The endpoint is the configuration path followed by name, e.g. "network" gives
    // /api/configuration/network with the file pathProject/bin/network.json; no status endpoint is
    // given.
    appendOperation(list, QStringLiteral("/api/configuration/") + QLatin1String(name),
                    paths.binFile(QLatin1String(file)), QString(), QLatin1String(description));
}

} // namespace

QDomDocument build(const ProductIdentity &product, const UpdateJobPaths &paths,
                   const QString &ipAddress, const QString &firmwareCache)
{
    using ProjectXml::appendText;
    // position is read from the project's ParGen file for this product type and is passed with the
    // hardware code to GetModelType to derive HardwareName.
    const int position = ModelSuffix::GetProductCode(paths.parGenFile, product.type());

    QDomDocument doc = ProjectXml::create(QStringLiteral("Ethernet_Update_Sitara"), false);
    QDomElement root = doc.documentElement();
    appendText(root, QStringLiteral("Version"), QStringLiteral("1000"));
    appendText(root, QStringLiteral("Title"),
               QStringLiteral("Velmor - %1 Ethernet Update").arg(product.Software_Code()));
    appendText(root, QStringLiteral("IP_Address_Dev"), ipAddress);
    appendText(root, QStringLiteral("PathFirmwareSitara"), firmwareCache);
    appendText(root, QStringLiteral("SoftwareName"), product.Software_Code());
    appendText(root, QStringLiteral("SoftwareVersion"), product.Software_Version());
    appendText(root, QStringLiteral("HardwareName"),
               ModelSuffix::GetModelType(product.hardwareCode(), position));

    // The microcontroller list holds exactly one operation: the microcontroller job file in the
    // project's bin folder, with its progress endpoint as EndPointStatus.
    QDomElement kinetis = doc.createElement(QStringLiteral("OperationsKinetis"));
    root.appendChild(kinetis);
    appendOperation(kinetis, QStringLiteral("/api/microcontrollers/0/updateFile"),
                    paths.microcontrollerJobFile(),
                    QStringLiteral("/api/microcontrollers/0/updateFileProgress"), QString());

    QDomElement sitara = doc.createElement(QStringLiteral("OperationsSitara"));
    root.appendChild(sitara);
    // The families are tested in this order and only the first match adds files. A product of none
    // of them gets only the network file.
    if (product.isMqttBrokerFamily()) {
        appendConfiguration(sitara, paths, "mqttBroker", "mqttBroker.json", "MQTT Broker");
        appendConfiguration(sitara, paths, "mqttClientConverter", "mqttClientConverter.json",
                            "MQTT Client");
    } else if (product.isRestServerFamily()) {
        appendConfiguration(sitara, paths, "httpServerConverter", "httpServerConverter.json",
                            "HTTP Server");
        appendConfiguration(sitara, paths, "webserver", "webserver.json", "webserver");
    } else if (product.isRestClientFamily()) {
        appendConfiguration(sitara, paths, "httpClientConverter", "httpClientConverter.json",
                            "HTTP Client");
    }
    // Network is appended last in every case, so it comes after any converter or webserver file in
    // the list.
    appendConfiguration(sitara, paths, "network", "network.json", "Network");
    return doc;
}

bool Compile_XML_Ethernet_Update_Sitara(const ProductIdentity &product, const UpdateJobPaths &paths,
                                        const QString &ipAddress, QString *error)
{
    // The cache folder is empty when no base folder of at least two characters is found; it is
    // still written as PathFirmwareSitara.
    const QDomDocument doc = build(product, paths, ipAddress, UpdateJobNames::GetPathToTestExe());
    return ProjectXml::save(doc, paths.updateJobFile(), error);
}

} // namespace UpdateJob
