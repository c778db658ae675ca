// Saving a master record once the checks at OK have passed: the animal's
// number, the master record itself, its pedigree (the sire and biological
// dam it names counting the animal among their progeny), breed composition, the
// flock's sequence counter, its own lambing record kept in step with a
// changed identity, name, birth date, sex or breed, and the history of its
// production and feeding groups, all in the one write scope of the OK, so
// they are stored together or not at all.
//
// - A new animal's number (highest + 1) and a proposed sequence number that
//   another user used meanwhile are taken inside the scope; the counters
//   advance only for a new animal, for its own flock.
// - A change is written only while the stored record is still the one the
//   form read (message 42 otherwise, the stored values handed back in
//   MasterRecord::asRead); the pedigree is put on every change, the
//   composition rebuilt when the sire or biological dam changed.
// - Warnings (a lambing code the new breed lacks, the parents' change) are
//   shown after the scope has ended.
// - A failed write of the master record is told by the table manager and
//   leaves everything as it was; any other failed write ends the procedure
//   through the error handler, everything rolled back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "animals/masterrecord.h"

namespace vlk::animals {

inline constexpr std::string_view ParentsChangedText =
    "Changing the parents of an animal would invariably\reffect the breed composition of the animal as well as "
    "that of\rits progeny, especially if cross breeding practices are employed.\r\rExecute the \"Utilities\" "
    "Pull-Down menu function \"Re-Calculate Breed\rComposition Percentages\" to update the breed composition "
    "information.";

// OK's save of the validated form; `login` is the user saving (GBL:CURRENTLOGIN).
// 0 when saved (an insert leaves the new number in the record and in
// LOC:ANIMNUMB, and the flock and breed for the next record of the batch in
// batchFlock and LOC:PARMBRDCODE); otherwise the failure's code, nothing stored, the form
// open and no longer validated. A view writes nothing.
int saveMasterRecord(DataContext& ctx, MasterRecord& form, std::string_view login);

// The writes of a new animal inside a write scope the caller holds, its
// number taken there; warnings for after the scope go to `notices`.
int insertMasterRecordIn(DataContext& ctx, MasterRecord& form, std::vector<std::string>& notices);
// The writes of a change inside a write scope the caller holds.
int changeMasterRecordIn(DataContext& ctx, MasterRecord& form, std::vector<std::string>& notices);

}  // namespace vlk::animals
