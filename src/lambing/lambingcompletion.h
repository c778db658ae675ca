// What a lambing's OK writes, in one write scope: on an insert the sire's
// and the biological dam's progeny counts, the dam's lactation, state,
// projected dry date, groups and tag with her measurements, the sire
// recommendations the flock clears at lambing, for every lamb to register a
// master record with pedigree, breed composition, ewe family, group history,
// birth measurements and the flock's sequence counters, the dam's nominated
// ewe row, a lambing of its own for each further lamb (its working row
// deleted), the lambing itself and the recount of an embryo's flushing. The
// lambing, multiple-lamb and animal numbers are taken inside the scope, and
// an insert writes only while the dam is as the form read her. A change
// writes the lambing alone, only while it is as it was read.
//
// The questions (a male lamb linked to the dam's ewe family) are asked
// before the scope opens and the warnings (a cross-bred lamb that is pure
// bred by its composition) told after it ended.
#pragma once

#include <cstdint>
#include <string_view>

#include "lambing/lambingform.h"

namespace vlk::lambing {

// Asks which male lambs of the new lambing (its own, its working rows')
// join the dam's ewe family: the answers by identity. What completeLambing
// asks before its scope, where the form did not ask it with OK's checks
// (LambingForm::linkAnswers).
LinkAnswers askLinks(DataContext& ctx, const LambingForm& form, UserPort& port);

// 0 when written; otherwise nothing is stored: the code of a change another
// user saved meanwhile (told), of a dam another user changed or deleted since
// the form read her (told, naming her; `form.dam` then holds her as stored,
// and openLambingAgain opens the form on her), or Cancelled when another
// user's lamb took the identity meanwhile (told, the focus in `focus`).
int completeLambing(DataContext& ctx, LambingForm& form, std::string_view login, UserPort& port,
                    LambField* focus = nullptr);

// The form closes: the working rows it wrote are deleted, whatever it did.
void closeLambing(DataContext& ctx, LambingForm& form);

}  // namespace vlk::lambing
