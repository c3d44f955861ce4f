#pragma once

#include "converter_gsdml_product.h"
#include "converter_gsdml_values.h"

#include <QStringList>

// The converter's own GSDML description (a V2.31 device profile) as a list
// of lines, from the XML declaration to the end tag of ISO15745Profile.
namespace ConverterGsdmlDocument {

QStringList lines(const ConverterGsdmlProduct &product, const ConverterGsdmlValues &values,
                  const QString &vendorName);

} // namespace ConverterGsdmlDocument
