// One nominated sire or ewe of a sub-group without its window
// (UpdNominatedSire, UpdNominatedEwe): the form's state as it opens on the
// sub-group, the identity number's accept with its checks (gender, already
// nominated here, nominated in a group whose breeding period encloses this
// one), and the writes of an addition and of a delete, each one write scope
// with the animal's breeding group and the group's recount.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "settings/nominations.h"

namespace vlk::settings {

inline constexpr std::string_view NominationPostedText =
    "Mating Records for the Nominated Ewe(s) were Posted!\r\rUn-Post the Mating Records before a Nominated Animal "
    "can be Deleted";
inline constexpr std::string_view AlreadyNominatedText = "This Animal was already Nominated for the Sub-Breeding Group!";

std::string_view nominationProcedure(Nominee side);

struct NominationForm {
    Nominee side = Nominee::Sire;
    dict::HDSBG::Record sub;
    dict::HDBGT::Record group;
    std::uint16_t requiredGender = 0;
    // LOC:IDENNUMB as typed, and the animal taken with what the form shows of it.
    std::string identity;
    std::uint32_t animal = 0;
    std::uint16_t gender = 0;
    std::string name;
    Date birth;
    std::string breed;
    // The last nomination added, which the browse shows after Cancel.
    std::uint32_t lastAdded = 0;
};

// The insert request on sub-group `subGroup`: 0 opens nothing; a change
// request is refused ("Invalid Request"); a sub-group or group not on file
// is told with the read's text.
std::optional<NominationForm> openNomination(DataContext& ctx, Nominee side, std::uint32_t subGroup, Request request);

// Leaving the identity number: the animal of that identity (any flock), or,
// when there is none, the one `selectAnimal` chooses (the animal selection of
// males for a sire, females for a ewe; nullopt when cancelled). Then its
// checks; a refusal is told and the animal forgotten. True when an animal is
// taken; false sends the focus back to the identity.
bool acceptNominatedIdentity(DataContext& ctx, NominationForm& form,
                             const std::function<std::optional<std::uint32_t>(char filterType)>& selectAnimal);
// The animal forgotten (a ewe's identity blanked too when `selectionCancelled`).
void forgetNominatedAnimal(NominationForm& form, bool selectionCancelled = false);

// OK: the logged-in user's right of the side's Insert button of the
// breeding-groups browse, then the animal's breeding group and date, the
// nomination and the group's recount in one write scope, whose start checks
// the identity's rules again against the nominations as stored; the form is
// then empty for the next animal. 0, or the failure's code with nothing
// stored (a duplicate told after it, a refused right before it, a rule
// another station's nomination broke meanwhile told after it with the
// animal forgotten, Cancelled).
int saveNomination(DataContext& ctx, AccessControl& access, NominationForm& form, Date today = Date::today());

// The delete request of the nomination of `animal` in `subGroup`: the
// logged-in user's right of the side's Delete button, animal 0 refused
// without a word, a posted sub-group with its warning, then the question; Yes
// deletes the nomination, clears the animal's breeding group where it is
// still this one, and recounts, in one write scope. True when deleted.
bool deleteNomination(DataContext& ctx, AccessControl& access, Nominee side, std::uint32_t subGroup,
                      std::uint32_t animal);

}  // namespace vlk::settings
