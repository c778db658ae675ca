// The checks and packers over the global selection queues that the
// multiple-selection windows fill (GQU.PGRP, FGRP, WISA, BGRP with SBGRP).
//
// The checks answer, for one animal at a time, whether its group or code is
// among the selection; batch updates, analyses, compiles and the multi-animal
// selection call them inside their loops. An empty queue makes every check
// give 0: what an empty selection means is the caller's rule (see
// passesGroupSelection). The packers turn a selection into the short text that
// report headings print.
//
// None of them changes a queue: another window, or the caller's own loop, may
// be reading it, so membership is tested without reordering the entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

std::uint8_t CheckProductionGroup(std::uint32_t group);
std::uint8_t CheckFeedingGroup(std::uint32_t group);
std::uint8_t CheckWhereIsAnimalGroup(std::uint16_t code);
// 1 when the group is selected and the animal is listed in one of the group's
// selected sub-groups: as a ewe for gender code "001", as a sire for "002";
// any other gender is never found. A gender number without a system code ends
// the procedure (GetExtSystemCodeData).
std::uint8_t CheckBreedingGroup(DataContext& ctx, std::uint32_t group, std::uint32_t animal, std::uint16_t gender);

// At most 90 characters: the codes in queue order joined by "," (trailing
// blanks removed, groups that no longer exist left out), or "<n> Groups" when
// the queue holds more entries than a heading can list (6 breeding groups,
// 10 of the others). An empty queue gives "".
std::string PackSelBreedGroupCodes(DataContext& ctx);
std::string PackSelProdGroupCodes(DataContext& ctx);
std::string PackSelFeedGroupCodes(DataContext& ctx);
std::string PackSelWisAnimalCodes(DataContext& ctx);

// The rule every caller puts round a check while its group criterion is
// switched on: with entries in the queue the check decides; with none only an
// animal without a group (field 0) passes.
inline bool passesGroupSelection(bool queueEmpty, std::uint32_t animalsGroup, std::uint8_t check)
{
    return queueEmpty ? animalsGroup == 0 : check == 1;
}

// The four group criteria a filter window may switch on, each with the rule
// above: whether the animal passes every one that is on.
struct GroupCriteria {
    bool breedingGroups = false;
    bool productionGroups = false;
    bool feedingGroups = false;
    bool whereIsAnimal = false;
};
bool passesGroupCriteria(DataContext& ctx, const GroupCriteria& on, const dict::ADAMD::Record& a);

// A window's own copy of what the selection windows chose, taken from the
// global queues as soon as they are filled (`take`, which empties them), so
// that a compile reads the window's choice whatever another window does with
// the queues meanwhile, on whichever thread it runs.
struct GroupSelection {
    std::vector<dict::BGrpRow> BGRP;
    std::vector<dict::SBGrpRow> SBGRP;
    std::vector<dict::PGrpRow> PGRP;
    std::vector<dict::FGrpRow> FGRP;
    std::vector<dict::WisaRow> WISA;

    // The queues of the criteria `which` names moved out of the globals.
    void take(const GroupCriteria& which);
};
bool passesGroupCriteria(DataContext& ctx, const GroupCriteria& on, const dict::ADAMD::Record& a,
                         const GroupSelection& chosen);

}  // namespace vlk::common
