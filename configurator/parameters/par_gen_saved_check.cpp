/*
 * Runs Controllo_Dati on saved values, with the fields shown by the layout build() makes from
 * them.
 */
#include "par_gen_saved_check.h"

#include "par_gen_layout.h"

namespace ParGenValidation {

Result checkSaved(const ParGenValues &values, const LanguageTable &language)
{
    return Controllo_Dati(values, language, ParGenLayout::shownFields(ParGenLayout::build(values)));
}

} // namespace ParGenValidation
