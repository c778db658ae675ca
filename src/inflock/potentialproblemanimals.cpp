/*
 * Counts the potential-problem rows of WRKTAB09 by group letter, 'A' to 'F', and turns the user's
 * choice of groups into reports. Constructing PotentialProblemAnimals reads everything once; its
 * counts then decide which PrintOptions can be ticked, and the choices that ok gives out drive
 * problemPrints and printProblems. One order ties all of this together: list index 0 is group 'A'
 * and option 1, index 5 is group 'F' and option 6. The lists, the choices and the detail table
 * must keep to it.
 */
#include "inflock/potentialproblemanimals.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "inflock/problemdetail.h"
#include "reports/attention/attentionlists.h"
#include "reports/attention/potentialproblemlist.h"
#include "reportengine/tableview.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"

namespace vlk::inflock {

using namespace vlk::dict;

// A count of 3 gives "Wean Overdue (3)", while an empty list shows its bare caption without "(0)".
std::string ProblemList::shownCaption() const
{
    if (count == 0) return std::string(caption);
    return std::string(caption) + " (" + std::to_string(count) + ")";
}

int walkProblemAnimals(DataContext& ctx, char group, const std::function<void(const ProblemAnimal&)>& each)
{
    reports::ViewDefinition def;
    def.table = &WRKTAB09_decl;
    def.orders = {WRK9::GROUPCODEK};
    def.thenBy = {WRK9::DUEDATE, WRK9::IDENNUMB};
    def.range = {{WRK9::GROUPCODE, FieldValue(std::string(1, group))}};
    reports::TableView rows(ctx, def);
    // Read with the page, so that no row is read again whole.
    rows.slot("WRK9:INTNUMB");
    // A reference to the table's record buffer, not a copy: each next() refills it, which is why
    // the loop builds a new ProblemAnimal from it for every row.
    const auto& row = *static_cast<const WRK9::Record*>(rows.table().record());
    int rc = rows.first();
    for (; rc == 0; rc = rows.next()) each({std::string(clip(row.IDENNUMB)), row.DUEDATE, row.INTNUMB});
    // Running out of rows is the normal end and becomes 0; any other code goes back to the caller,
    // who may by then have been given part of the group.
    return rc == ErrorCode::NoRecord ? 0 : rc;
}

PotentialProblemAnimals::PotentialProblemAnimals(DataContext& ctx, Date today)
    : today_(today),
      lists_{{{"Lambing Overdue", 'A', "Que:LambDate", "Browse Lambing Overdue Records", {}},
              {"Wean Overdue", 'B', "Que:WeanDate", "Browse Wean Overdue Records", {}},
              {"Theave Breeding Overdue", 'C', "Que:ThveBreeding", "Browse Theave Breeding Overdue Records", {}},
              {"Ewe Breeding Overdue", 'D', "Que:EweBreeding", "Browse Ewe Breeding Overdue Records", {}},
              {"Theave Not in Lamb", 'E', "Que:ThveNoLamb", "Browse Theave Not in Lamb Records", {}},
              {"Ewe Not in Lamb", 'F', "Que:EweNoLamb", "Browse Ewe Not in Lamb Records", {}}}}
{
    // One pass along the groups' key counts every list.
    const FieldId group[] = {WRK9::GROUPCODE};
    // The scan fetches the group code alone, which is all that counting needs. A row whose code is
    // not exactly one of the six letters is counted nowhere.
    KeyOrderScan rows(ctx, WRKTAB09_decl, WRK9::GROUPCODEK, group);
    while (rows.next()) {
        const std::string_view code = rows.text(0);
        for (ProblemList& list : lists_)
            if (code.size() == 1 && code[0] == list.group) ++list.count;
    }
    // The loop ends in the same way on a read error as on the last row, so only this test tells a
    // full count from one cut short.
    if (rows.failed())
        common::GLOBALERRORHANDLER(ctx, "BrwPotentialProblemAnimals", 1, 1, ErrorCode::DataError, "WRKTAB09",
                                   ErrorManager::lastError().text, "Unable to Read Work Table record");
    // Finds the first visit dated today or later: the record is cleared, today is put in as the
    // starting value, and the key is read onward from there. Clearing has to come first, or it
    // would wipe the date. With no such visit nextVisit_ is left unset.
    auto visits = ctx.access<GUSER11A>();
    visits->clear();
    visits.rec().SCHVETDATE = today;
    visits->setPosition(GUVET::SCHVETDATEK);
    if (visits->next() == 0 && visits.rec().SCHVETDATE >= today) nextVisit_ = visits.rec().SCHVETDATE;
}

std::array<std::int64_t, 6> PotentialProblemAnimals::counts() const
{
    std::array<std::int64_t, 6> counts{};
    for (std::size_t i = 0; i < lists_.size(); ++i) counts[i] = lists_[i].count;
    return counts;
}

VisitShade PotentialProblemAnimals::visitShade() const
{
    // Has to precede the subtraction, which needs a real date.
    if (nextVisit_.isNull()) return VisitShade::Normal;
    if (nextVisit_ == today_) return VisitShade::Today;
    // The constructor accepts no visit before today, so the difference is at least 1 here. Seven
    // days ahead is still ThisWeek; eight is Normal.
    return nextVisit_ - today_ <= 7 ? VisitShade::ThisWeek : VisitShade::Normal;
}

PrintOptions::PrintOptions(const std::array<std::int64_t, 6>& counts)
{
    for (std::size_t i = 0; i < counts.size(); ++i) enabled_[i] = counts[i] > 0;
}

bool PrintOptions::enabled(int option) const
{
    // Options count from 1 and the array from 0. With at(), option 0 or 7 throws std::out_of_range
    // instead of reading past the array.
    return enabled_.at(static_cast<std::size_t>(option - 1));
}

bool PrintOptions::ticked(int option) const
{
    return ticked_.at(static_cast<std::size_t>(option - 1));
}

void PrintOptions::tick(int option, bool on)
{
    // A group without rows cannot be ticked. Calling enabled first also checks the range, so the
    // plain index after it is within bounds.
    if (enabled(option)) ticked_[static_cast<std::size_t>(option - 1)] = on;
}

void PrintOptions::setReportType(std::string_view type)
{
    // Any other text is ignored and the previous type stays in force.
    if (type == "O" || type == "A") type_ = std::string(type);
}

std::uint8_t PrintOptions::ok(std::array<std::uint8_t, 6>& choices, std::string& type) const
{
    for (std::size_t i = 0; i < choices.size(); ++i) choices[i] = ticked_[i] ? 1 : 0;
    type = type_;
    return 1;
}

std::vector<ProblemPrint> problemPrints(const std::array<std::uint8_t, 6>& choices, std::string_view type)
{
    static constexpr std::array<ProblemPrint, 6> kDetail{{
        {1, 'A', "PrintAttentionsDTL", 3, 0},
        {2, 'B', "PrintAttentionsDTW", 2, 0},
        {3, 'C', "PrintAttentionsHOD", 2, 3},
        {4, 'D', "PrintAttentionsHOD", 2, 4},
        {5, 'E', "PrintAttentionsNIL", 0, 3},
        {6, 'F', "PrintAttentionsNIL", 0, 4},
    }};
    std::vector<ProblemPrint> prints;
    for (const ProblemPrint& p : kDetail) {
        if (choices[static_cast<std::size_t>(p.option - 1)] == 0) continue;
        // Choices {1,0,0,1,0,0} with "A" give PrintAttentionsDTL for group 'A' and
        // PrintAttentionsHOD for group 'D'; with any other type the same two groups each give
        // PrintPotentialProblemAnimals.
        if (type == "A")
            prints.push_back(p);
        else
            prints.push_back({p.option, p.group, "PrintPotentialProblemAnimals"});
    }
    return prints;
}

void printProblems(DataContext& ctx, reports::ReportHost& host, const PotentialProblemAnimals& problems,
                   const std::array<std::uint8_t, 6>& choices, std::string_view type, Date today)
{
    if (type != "A") {
        for (const ProblemPrint& p : problemPrints(choices, type))
            reports::PrintPotentialProblemAnimals(ctx, host, std::string(1, p.group), today);
        return;
    }
    const std::vector<ProblemPrint> prints = problemPrints(choices, type);
    for (int option = 1; option <= 6; ++option) {
        const auto chosen = std::find_if(prints.begin(), prints.end(),
                                         [option](const ProblemPrint& p) { return p.option == option; });
        // The detail rows are compiled only for a chosen option, and a result of 0 or less prints
        // nothing.
        if (chosen != prints.end() &&
            compileProblemDetail(ctx, problems.lists()[static_cast<std::size_t>(option - 1)], option, today) > 0) {
            // The reports take kind and the dates in different positions, so a call cannot be
            // copied from one case to another unchanged.
            switch (option) {
            case 1: reports::PrintAttentionsDTL(ctx, host, today, today, chosen->kind, today); break;
            case 2: reports::PrintAttentionsDTW(ctx, host, chosen->kind, today, today, today); break;
            case 3:
            case 4:
                reports::PrintAttentionsHOD(ctx, host, chosen->kind, today, today, chosen->reportGroup, today);
                break;
            default:
                reports::PrintAttentionsNIL(ctx, host, chosen->kind, today, today, chosen->reportGroup, today);
                break;
            }
        }
        // Runs after every option, chosen or not, and only once its report is done, so that each
        // option starts from an emptied work table.
        common::EMPTYWORKTABLE01(ctx, "BrwPotentialProblemAnimals");
    }
}

}  // namespace vlk::inflock
