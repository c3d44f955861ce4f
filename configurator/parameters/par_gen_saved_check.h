#pragma once

#include "par_gen_validation.h"

// The editor's OK check on a saved ParGen.xml, for the readers that use the
// file without the editor (the compile, the command line): Controllo_Dati
// with the fields the editor's layout would show for these values, so a
// file the editor would refuse is refused here too.
namespace ParGenValidation {

Result checkSaved(const ParGenValues &values, const LanguageTable &language);

} // namespace ParGenValidation
