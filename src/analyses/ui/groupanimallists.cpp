// PrtProductionGroupAnimalList, PrtFeedingGroupAnimalList and
// PrtBreedingGroupAnimalList: the genders to list, then Print chooses the
// groups, compiles the window's own rows on the worker and previews the ewe
// list and the ram list; the window closes after its Print.
#include "analyses/groupanimallists.h"

#include <vector>

#include "analyses/ui/groupanimallists.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/breedinggroupwindow.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/globals.h"
#include "reports/summaries/groupanimallists.h"
#include "runtime/workerprogress.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

enum : int { kGenders = 1 };

// Turns the option's position into the pair females, males: 0 gives females, 1 males, 2 both. The
// default also takes a negative choice, so with nothing picked the females are listed.
Genders gendersOf(int choice)
{
    switch (choice) {
    case 1: return {false, true};
    case 2: return {true, true};
    default: return {true, false};
    }
}

// The groups chosen in the selection window, the shared queues emptied
// again: production or feeding group numbers, or (group, sub-group) pairs.
struct Chosen {
    std::vector<std::uint32_t> groups;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subGroups;
    // Only one of the two vectors is filled for a given kind, so testing both lets the caller ask
    // the same question for all three.
    bool empty() const { return groups.empty() && subGroups.empty(); }
};

// Runs the selection window for the kind and copies its result out of the shared queue. The queue
// is cleared before, so rows left by another user of it are not taken as chosen, and after, so
// this choice is not left for the next one.
Chosen chooseGroups(DataContext& ctx, ListKind kind, QWidget* parent)
{
    Chosen c;
    switch (kind) {
    case ListKind::Production:
        GQU.PGRP.clear();
        common::SelMultipleProductionGroups(ctx, std::nullopt, {}, {}, parent);
        for (const PGrpRow& g : GQU.PGRP) c.groups.push_back(g.GROUPNUMB);
        GQU.PGRP.clear();
        break;
    case ListKind::Feeding:
        GQU.FGRP.clear();
        common::SelMultipleFeedingGroups(ctx, {}, {}, parent);
        for (const FGrpRow& g : GQU.FGRP) c.groups.push_back(g.GROUPNUMB);
        GQU.FGRP.clear();
        break;
    case ListKind::Breeding:
        GQU.BGRP.clear();
        GQU.SBGRP.clear();
        common::SelMultipleBreedingGroups(ctx, {}, parent);
        // Only the sub-group rows are read, as pairs of group and sub-group. The group queue is
        // still cleared with them on both sides of the window.
        for (const SBGrpRow& s : GQU.SBGRP) c.subGroups.emplace_back(s.GROUPNUMB, s.SUBGRPNUM);
        GQU.BGRP.clear();
        GQU.SBGRP.clear();
        break;
    }
    return c;
}

using PrintList = Response (*)(DataContext&, reports::ReportHost&, Date);

void printLists(OptionWindow& w, ListKind kind, Genders genders, const ListCompiled& compiled)
{
    // Indexed by the number of the ListKind, so both tables must keep the order Production,
    // Feeding, Breeding, and a new kind needs an entry in each.
    static const PrintList ewes[] = {reports::PrintProductionGroup_Ewe_List, reports::PrintFeedingGroup_Ewe_List,
                                     reports::PrintBreedingGroup_Ewe_List};
    static const PrintList rams[] = {reports::PrintProductionGroup_Ram_List, reports::PrintFeedingGroup_Ram_List,
                                     reports::PrintBreedingGroup_Ram_List};
    const GroupListTexts& texts = groupListTexts(kind);
    const int k = static_cast<int>(kind);
    // The genders are handled separately, ewes first. With both asked, 12 females and 0 males
    // preview the ewe list and then give the warning that there are no males.
    if (genders.females) {
        if (compiled.females == 0) w.warn(texts.noFemales);
        else w.print([&](reports::ReportHost& host) { ewes[k](w.context(), host, Date::today()); });
    }
    if (genders.males) {
        if (compiled.males == 0) w.warn(texts.noMales);
        else w.print([&](reports::ReportHost& host) { rams[k](w.context(), host, Date::today()); });
    }
}

// Print: the right asked again, the groups chosen, the rows compiled and the
// lists previewed; the window closes whatever came of it.
bool printGroupLists(ui::FilterWindow& fw, ListKind kind)
{
    OptionWindow& w = optionWindow(fw);
    // The one return that keeps the window open: with the right refused, no groups are asked for
    // and nothing is compiled.
    if (!w.mayUse("PrintBtn")) return false;
    const Genders genders = gendersOf(w.choice(kGenders));
    // Asked here, before the worker starts, since it opens a window of its own; the worker then
    // gets the finished list.
    const Chosen chosen = chooseGroups(w.context(), kind, &w);
    if (chosen.empty()) {
        w.warn(groupListTexts(kind).noneChosen, "Warning...");
        return true;
    }
    const Date today = Date::today();
    // Filled by the worker through the reference and read only once compile has returned true.
    ListCompiled compiled;
    const bool done = w.compile(
        [&](DataContext& ctx, WorkerProgress& progress) {
            // Breeding groups are compiled from group and sub-group pairs and take no date; the
            // other two kinds share one function, given the kind and today's date.
            compiled = kind == ListKind::Breeding
                           ? compileBreedingGroupAnimalList(ctx, genders, chosen.subGroups, progress)
                           : compileGroupAnimalList(ctx, kind, genders, chosen.groups, today, progress);
        });
    if (!done) return true;
    // The misses are told before the previews, so the user knows of them when looking at the
    // lists.
    compiled.misses.tell(w.port());
    printLists(w, kind, genders, compiled);
    return true;
}

// Builds the window with its single gender box. The groups are not asked for here but on Print,
// through the run handler.
ui::FilterDefinition groupListWindow(ListKind kind, DataContext& ctx, std::filesystem::path settings)
{
    const GroupListTexts& texts = groupListTexts(kind);
    ui::FilterDefinition def = optionDefinition(texts.procedure, ui::fromUtf8(texts.caption), ctx, std::move(settings),
                                                QStringLiteral("Print the List"));
    def.runButton.text = QStringLiteral("Print");
    def.runButton.objectName = QStringLiteral("PrintBtn");
    def.cancelButton.text = QStringLiteral("  Cl&ose");
    def.cancelButton.tip = QStringLiteral("Close the Print Window");
    ui::FilterBox genders = optionGroupBox(
        QStringLiteral("Gender Group Selected"), 0, 0,
        ui::FilterCell::options(kGenders, {}, {QStringLiteral(" Females"), QStringLiteral(" Males"),
                                               QStringLiteral(" Both")}));
    def.boxes = {genders};
    def.firstFocus = kGenders;
    def.display = [](ui::FilterWindow& w) {
        // Females are preset only while nothing is picked, so a redisplay keeps the user's choice.
        if (w.choice(kGenders) < 0) w.setChoice(kGenders, 0);
    };
    def.run = [kind](ui::FilterWindow& w) { return printGroupLists(w, kind); };
    return def;
}

}  // namespace

QWidget* openGroupAnimalList(ui::ProcedureHost& host, ListKind kind)
{
    return openOptionWindow(host, printRights(groupListTexts(kind).procedure),
                            [kind](DataContext& ctx, std::filesystem::path settings) {
                                return groupListWindow(kind, ctx, std::move(settings));
                            });
}

// Each kind is registered under the same procedure name that its window uses for its rights. kind
// is captured by value, as the handler runs long after the loop has ended.
void registerGroupAnimalListProcedures(ui::ProcedureRegistry& registry)
{
    for (ListKind kind : {ListKind::Production, ListKind::Feeding, ListKind::Breeding})
        registry.addWindow(ui::fromUtf8(groupListTexts(kind).procedure),
                           [kind](ui::ProcedureHost& host, const QString&) { return openGroupAnimalList(host, kind); });
}

}  // namespace vlk::analyses
