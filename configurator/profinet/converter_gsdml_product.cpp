/*
 * Holds one row of GSDML texts per PROFINET device product and finds the row for a product type by
 * its column number. Rows are searched in order and the first row also serves as the fallback, so
 * its position in the table matters.
 */
#include "converter_gsdml_product.h"

namespace {

const ConverterGsdmlProduct products[] = {
    {23, "GSDML-V2.31-Velmor-GW023", "0x0A71", "GW023", "MQTTBrokerDevice",
     "Profinet MQTT Broker Adapter", "device MQTT Broker", "FAP for MQTT Broker",
     "Description of FAP for MQTT Broker", "MQTT Broker Device ", "Description of MQTT Broker",
     "Module of a MQTT Broker", "Description of module of a MQTT Broker",
     "Digital input MQTT Broker", "Digital input bit MQTT Broker"},
    {122, "GSDML-V2.31-Velmor-GW122", "0x0A72", "GW122", "HTTPRESTServerDevice",
     "Profinet HTTP/REST Server Adapter", "device HTTP/REST Server", "FAP for HTTP/REST Server",
     "Description of FAP for HTTP/REST Server", "HTTP/REST Server Device ",
     "Description of HTTP/REST Server", "Module of a HTTP/REST Server",
     "Description of module of a HTTP/REST Server", "Digital input HTTP/REST Server",
     "Digital input bit HTTP/REST Server"},
    {222, "GSDML-V2.31-Velmor-GW222", "0x0A73", "GW222", "HTTPRESTClientDevice",
     "Profinet HTTP/REST Client Adapter", "device HTTP/REST Client", "FAP for HTTP/REST Client",
     "Description of FAP for HTTP/REST Client", "HTTP/REST Client Device ",
     "Description of HTTP/REST Client", "Module of a HTTP/REST Client",
     "Description of module of a HTTP/REST Client", "Digital input HTTP/REST Client",
     "Digital input bit HTTP/REST Client"},
};

} // namespace

const ConverterGsdmlProduct &ConverterGsdmlProduct::forType(int productType)
{
    for (const ConverterGsdmlProduct &p : products)
        if (p.column == productType)
            return p;
    // A type with no row, say 5, gets the first row, column 23; were a column listed twice, the
    // earlier row would always win.
    return products[0];
}
