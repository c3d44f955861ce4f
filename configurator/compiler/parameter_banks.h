#pragma once

#include "compile_input.h"
#include "par_gen_lookup.h"

#include <QByteArray>
#include <QString>

class Workspace;

// The microcontroller's parameter banks: "bank1.bin" (the 2048-byte
// parameter record) for product types 7, 9, 23, 103 and 222, and
// "bank2.bin" (the protocol tables) for types 103 (Modbus requests) and 9
// (BACnet objects).

struct ParameterBankImages {
    QByteArray bank1; // empty when the product type has no banks
    QByteArray bank2; // empty when the product type has no bank 2
};

// True for the product types whose compile writes parameter banks.
bool Has_Parameter_Banks(int productType);

// Builds both images in memory from the project files of the workspace.
// False and a message when a file cannot be compiled; nothing is built then.
bool Build_Parameter_Banks(int productType, const Workspace &workspace, ParameterBankImages *out,
                           QString *error);
// The same with ParGen.xml already read.
bool Build_Parameter_Banks(int productType, const Workspace &workspace, const ParGenLookup &parGen,
                           ParameterBankImages *out, QString *error);

// Writes the whole image to the file, replacing it only when every byte was
// written; false and a message naming the file otherwise. `within` is the
// project when the file goes into one of its folders.
bool Write_Bank_File(const QByteArray &image, const QString &path, QString *error,
                     const QString &within = QString());

// Builds the banks of input.product and writes them into the bin folder of
// input.projectFolder (created when missing): "bank1.bin", then
// "bank2.bin". A product type without banks writes nothing and succeeds.
// False and a message on failure; when the build fails no bank file is
// touched.
bool Write_Parameter_Banks(const CompileInput &input, QString *error);
bool Write_Parameter_Banks(const CompileInput &input, const ParGenLookup &parGen, QString *error);
