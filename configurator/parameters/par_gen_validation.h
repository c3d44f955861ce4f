#pragma once

#include <QString>

class LanguageTable;
class ParGenValues;

// The checks run before "ParGen.xml" is written (Controllo_Dati): the tests of
// every family of the product, in a fixed order; the first failing one gives
// its message and ends the run.
namespace ParGenValidation {

// What the checks need to know of the editor beyond the values: two PROFINET
// fields are tested only while shown, and the editor never shows them.
struct ShownFields {
    bool profinetTunnelPort = false;
    bool profinetDiagnostic = false;
};

struct Result {
    bool ok = true;
    int entry = 0;   // language entry of the message, 0 when ok
    QString message; // the entry's text with "%d" filled
    QString key;     // parameter at fault (an octet key for address groups)
    QString control; // its control's objectName, so the editor may focus it
};

Result Controllo_Dati(const ParGenValues &values, const LanguageTable &language,
                      const ShownFields &shown = {});

// The number reading of the checks: the text as a decimal integer (blanks
// around it allowed); anything else, including empty text, is -1.
int readNumber(const QString &text);
// A BACnet device name: only ASCII digits and letters (empty is valid).
bool isValidBacnetName(const QString &name);
// A PROFINET name of station: only "0".."9", "a".."z", "-" and ".".
bool isValidStationName(const QString &name);

} // namespace ParGenValidation
