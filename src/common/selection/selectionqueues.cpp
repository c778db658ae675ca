/*
 * Answers whether an animal belongs to the groups chosen in the selection queues, and packs those
 * choices into short texts. The single checks and the packers read the global GQU queues;
 * passesGroupCriteria takes either those or a GroupSelection, and both ways end in
 * passesChosenGroups. GroupSelection::take moves the choices out of GQU, so anything that needs
 * the global queues has to run before it.
 */
#include "common/selection/selectionqueues.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/codes/codes.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// A linear search, so the queues need no particular order and duplicates do no harm.
template <class Row, class Number>
bool selected(const std::vector<Row>& queue, Number Row::*field, std::uint32_t number)
{
    return std::any_of(queue.begin(), queue.end(), [&](const Row& r) { return r.*field == number; });
}

constexpr std::size_t kPackedLength = 90;

// The packers' one algorithm: the code of each entry's record, read by number
// through the alias's key; entries without a record are left out.
template <class Tag, class Row, class Number, class Rec, class RecNumber>
std::string pack(DataContext& ctx, const std::vector<Row>& queue, Number Row::*entryNumber, std::size_t limit,
                 KeyId key, RecNumber Rec::*recNumber, std::string Rec::*code)
{
    if (queue.empty()) return {};
    // Too many groups to list are shown as a count: with the breeding limit of 6, six groups give
    // their codes and seven give "7 Groups". The count includes entries without a record.
    if (queue.size() > limit) return std::to_string(queue.size()) + " Groups";
    auto t = ctx.access<Tag>();
    std::string text;
    for (const Row& entry : queue) {
        t->clear();
        t.rec().*recNumber = static_cast<RecNumber>(entry.*entryNumber);
        if (t->fetch(key) != 0) continue;
        // The comma depends on the text so far, not on the position, so a skipped first entry
        // leaves no leading comma.
        if (!text.empty()) text += ',';
        text += clip(t.rec().*code);
    }
    // A plain cut at 90 characters, which can end in the middle of a code.
    if (text.size() > kPackedLength) text.resize(kPackedLength);
    return text;
}

}  // namespace

// Group 0 means no group and never matches, even if a queue held a 0; the two checks below do the
// same.
std::uint8_t CheckProductionGroup(std::uint32_t group)
{
    return group != 0 && selected(GQU.PGRP, &PGrpRow::GROUPNUMB, group) ? 1 : 0;
}

std::uint8_t CheckFeedingGroup(std::uint32_t group)
{
    return group != 0 && selected(GQU.FGRP, &FGrpRow::GROUPNUMB, group) ? 1 : 0;
}

std::uint8_t CheckWhereIsAnimalGroup(std::uint16_t code)
{
    return code != 0 && selected(GQU.WISA, &WisaRow::UCNUMBER, code) ? 1 : 0;
}

namespace {

// Wants three things: the animal's group is chosen, its gender is "001" or "002", and it is
// recorded in a chosen subgroup of that group. A group chosen without any of its subgroups
// therefore keeps nobody. The queues come as parameters so that global and taken choices share
// this one test.
std::uint8_t breedingGroupChosen(DataContext& ctx, const std::vector<BGrpRow>& groups,
                                 const std::vector<SBGrpRow>& subGroups, std::uint32_t group, std::uint32_t animal,
                                 std::uint16_t gender)
{
    if (group == 0) return 0;
    const std::string code = GetExtSystemCodeData(ctx, gender);
    if (!selected(groups, &BGrpRow::GROUPNUMB, group)) return 0;
    const bool ewe = code == "001";
    if (!ewe && code != "002") return 0;

    for (const SBGrpRow& sub : subGroups) {
        // Subgroups of other chosen groups are passed over, which saves their reads and keeps
        // membership there from counting for this group.
        if (sub.GROUPNUMB != group) continue;
        // Females and sires are recorded in separate tables under the same pair of keys, subgroup
        // and animal; one hit is enough.
        if (ewe) {
            auto ewes = ctx.access<ZHDATA04D>();
            ewes->clear();
            ewes.rec().SUBGRPNUM = sub.SUBGRPNUM;
            ewes.rec().ANIMNUMB = animal;
            if (ewes->fetch(HDBGEZ::SUBGRPANIMNUMBK) == 0) return 1;
        } else {
            auto sires = ctx.access<ZHDATA04C>();
            sires->clear();
            sires.rec().SUBGRPNUM = sub.SUBGRPNUM;
            sires.rec().ANIMNUMB = animal;
            if (sires->fetch(HDBGSZ::SUBGRPANIMNUMBK) == 0) return 1;
        }
    }
    return 0;
}

// Applies the ticked group criteria one after another and stops at the first that fails; with none
// ticked the animal passes.
bool passesChosenGroups(DataContext& ctx, const GroupCriteria& on, const dict::ADAMD::Record& a,
                        const std::vector<BGrpRow>& bgrp, const std::vector<SBGrpRow>& sbgrp,
                        const std::vector<PGrpRow>& pgrp, const std::vector<FGrpRow>& fgrp,
                        const std::vector<WisaRow>& wisa)
{
    // With no group chosen, the membership test and its database reads are skipped and 0 is handed
    // on in its place.
    if (on.breedingGroups
        && !passesGroupSelection(bgrp.empty(), a.BRDGNUMB,
                                 bgrp.empty() ? 0 : breedingGroupChosen(ctx, bgrp, sbgrp, a.BRDGNUMB, a.ANIMNUMB, a.GENDER)))
        return false;
    const auto in = [](const auto& queue, auto field, std::uint32_t number) -> std::uint8_t {
        return number != 0 && selected(queue, field, number) ? 1 : 0;
    };
    if (on.productionGroups
        && !passesGroupSelection(pgrp.empty(), a.PRODNUMB, in(pgrp, &PGrpRow::GROUPNUMB, a.PRODNUMB)))
        return false;
    if (on.feedingGroups && !passesGroupSelection(fgrp.empty(), a.FEEDNUMB, in(fgrp, &FGrpRow::GROUPNUMB, a.FEEDNUMB)))
        return false;
    return !on.whereIsAnimal || passesGroupSelection(wisa.empty(), a.WISA, in(wisa, &WisaRow::UCNUMBER, a.WISA));
}

}  // namespace

std::uint8_t CheckBreedingGroup(DataContext& ctx, std::uint32_t group, std::uint32_t animal, std::uint16_t gender)
{
    return breedingGroupChosen(ctx, GQU.BGRP, GQU.SBGRP, group, animal, gender);
}

std::string PackSelBreedGroupCodes(DataContext& ctx)
{
    return pack<ZHDATA04A>(ctx, GQU.BGRP, &BGrpRow::GROUPNUMB, 6, HDBGTZ::GROUPNUMBK, &HDBGT::Record::GROUPNUMB,
                           &HDBGT::Record::GROUPCODE);
}

std::string PackSelProdGroupCodes(DataContext& ctx)
{
    return pack<HDGRTP99>(ctx, GQU.PGRP, &PGrpRow::GROUPNUMB, 10, HDPGTZ::GROUPNUMBK, &HDPGT::Record::GROUPNUMB,
                          &HDPGT::Record::GROUPCODE);
}

std::string PackSelFeedGroupCodes(DataContext& ctx)
{
    return pack<HDGRTF99>(ctx, GQU.FGRP, &FGrpRow::GROUPNUMB, 10, HDFGTZ::GROUPNUMBK, &HDFGT::Record::GROUPNUMB,
                          &HDFGT::Record::GROUPCODE);
}

std::string PackSelWisAnimalCodes(DataContext& ctx)
{
    return pack<GUSCDE99>(ctx, GQU.WISA, &WisaRow::UCNUMBER, 10, GUUCDZ::UCNUMBERK, &GUUCD::Record::UCNUMBER,
                          &GUUCD::Record::USERCODE);
}

bool passesGroupCriteria(DataContext& ctx, const GroupCriteria& on, const dict::ADAMD::Record& a)
{
    return passesChosenGroups(ctx, on, a, GQU.BGRP, GQU.SBGRP, GQU.PGRP, GQU.FGRP, GQU.WISA);
}

// Works from the caller's own copy of the choices, so changes made to the GQU queues meanwhile do
// not alter the result.
bool passesGroupCriteria(DataContext& ctx, const GroupCriteria& on, const dict::ADAMD::Record& a,
                         const GroupSelection& chosen)
{
    return passesChosenGroups(ctx, on, a, chosen.BGRP, chosen.SBGRP, chosen.PGRP, chosen.FGRP, chosen.WISA);
}

// Moves the queues of the ticked criteria here and leaves their globals empty; unticked ones stay
// in GQU, and the matching members keep what they held. Breeding groups and subgroups move
// together, because a group without its subgroup rows would match no animal.
void GroupSelection::take(const GroupCriteria& which)
{
    if (which.breedingGroups) {
        BGRP = std::exchange(GQU.BGRP, {});
        SBGRP = std::exchange(GQU.SBGRP, {});
    }
    if (which.productionGroups) PGRP = std::exchange(GQU.PGRP, {});
    if (which.feedingGroups) FGRP = std::exchange(GQU.FGRP, {});
    if (which.whereIsAnimal) WISA = std::exchange(GQU.WISA, {});
}

}  // namespace vlk::common
