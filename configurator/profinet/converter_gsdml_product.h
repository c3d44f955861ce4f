#pragma once

#include <QString>

// The items of the converter's own GSDML file that depend on the product.
// Only the PROFINET device products 23, 122 and 222 have a column of their
// own; every other type is described like 23.
struct ConverterGsdmlProduct {
    int column;                 // 23, 122 or 222
    const char *fileNamePrefix; // fixed part of the file name
    const char *deviceId;
    const char *productCode; // ProductFamily and OrderNumber
    const char *nameDap1;
    const char *infoDap1;
    const char *infoM1;
    const char *nameFap;
    const char *infoFap;
    const char *nameMPb1; // keeps its trailing blank
    const char *infoMPb1;
    const char *nameSPb1;
    const char *infoSPb1;
    const char *pbInput;
    const char *pbInputBit0;

    static const ConverterGsdmlProduct &forType(int productType);
};
