/*
 * Collects the animals of a ewe family into work table 9 and prints or exports them from there.
 * Printing and exporting take the same path: the layout's category is checked and its columns
 * loaded, the family is collected, the columns go to the list report, and the work table is
 * emptied. The work table is what links collecting to listing, so nothing may empty it between the
 * two. A refusal is shown to the user and, for a wrong category or an empty family, also noted
 * through the caller's optional pointer.
 */
#include "udr/ewefamily.h"

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "udr/listreport.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

void warn(DataContext& ctx, const std::string& text, std::string_view caption = "Warning")
{
    ctx.errors().port().message(text, caption, Icon::Exclamation, Button::Ok);
}

bool live(std::string_view code) { return code == "000" || code == "001"; }

// The layout of the master animal category with its columns; none, told,
// for a layout of another category or without columns.
std::vector<ReportColumn> columnsOf(DataContext& ctx, const EweFamilyChoice& choice, bool exporting,
                                    EweFamilyRefusal* refused)
{
    // Compared by system code, not by internal number. A category of 0 or one that cannot be read
    // gives a blank code and is refused here like any other category.
    if (layoutCategoryCode(ctx, choice.category) != "001") {
        warn(ctx, std::string("Only Category \"001\" User Defind Reports can be used to ") +
                      (exporting ? "Export" : "Print") + " Ewe Family Information");
        if (refused) *refused = EweFamilyRefusal::Layout;
        return {};
    }
    // The result may be empty; both callers test for that before they collect anything.
    return layoutColumns(ctx, choice.layout);
}

// The family's animals collected; false when the user stopped the
// collection, or, told, when there are none.
bool collected(DataContext& ctx, const EweFamilyChoice& choice, const EweFamilyCollector& collect,
               EweFamilyRefusal* refused)
{
    // Used only when the caller gave no collector.
    WorkerProgress inPlace;
    const std::optional<std::uint64_t> count =
        collect ? collect(choice) : std::optional<std::uint64_t>(collectEweFamily(ctx, choice, inPlace));
    // No count means the user stopped, which is not the same as a count of 0: it ends quietly,
    // with no message and `refused` left as it was.
    if (!count) return false;
    if (*count > 0) return true;
    common::EMPTYWORKTABLE09(ctx, EweFamilyProcedure);
    warn(ctx, "There is not any Animal Records Linked to the Ewe Family: " + std::string(clip(choice.familyName)),
         "Wrning");
    if (refused) *refused = EweFamilyRefusal::Family;
    return false;
}

}  // namespace

std::string layoutCategoryCode(DataContext& ctx, std::uint16_t category)
{
    if (category == 0) return {};
    auto code = ctx.access<GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = category;
    // A failed read gives the same blank answer as category 0, so callers need to test only one
    // case.
    return code->fetch(GDSCD::SCNUMBERK) == 0 ? std::string(clip(code.rec().SYSCODE)) : std::string();
}

std::optional<std::uint16_t> eweFamilyOpeningFlock(DataContext& ctx, std::string* flockName)
{
    auto parameters = ctx.access<GDATA03A>();
    // No key is primed: the first record in physical order is taken as the system's parameters.
    parameters->setPhysicalOrder();
    if (const int rc = parameters->next(); rc != 0) {
        warn(ctx, "Unable to Read System Parameter Record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return std::nullopt;
    }
    // 0 and nullopt differ for the caller: 0 is a valid opening without a flock, nullopt means the
    // parameters could not be read. `flockName` is written only when the flock is found.
    if (parameters.rec().HRDNUMB == 0) return 0;
    auto flocks = ctx.access<HDATA01A>();
    flocks->clear();
    flocks.rec().HRDNUMB = parameters.rec().HRDNUMB;
    if (flocks->fetch(HDHBS::FLKNUMBK) != 0) return 0;
    if (flockName) *flockName = std::string(clip(flocks.rec().HERDNAME));
    return flocks.rec().HRDNUMB;
}

std::string collectingText(const EweFamilyChoice& choice)
{
    return "Identify Related Animals for the Ewe Family: " + std::string(clip(choice.familyName));
}

std::uint64_t collectEweFamily(DataContext& ctx, std::uint32_t family, FamilyStatus status)
{
    // This short form has no family name to give, so the collecting line ends after its colon, and
    // its progress object is seen by no one else.
    WorkerProgress progress;
    EweFamilyChoice choice;
    choice.family = family;
    choice.status = status;
    return collectEweFamily(ctx, choice, progress);
}

std::uint64_t collectEweFamily(DataContext& ctx, const EweFamilyChoice& choice, WorkerProgress& progress)
{
    const std::uint32_t family = choice.family;
    const FamilyStatus status = choice.status;
    // Emptied before the write scope opens, so that rows left by an earlier run do not mix with
    // this family's.
    common::EMPTYWORKTABLE09(ctx, EweFamilyProcedure);
    progress.reset();
    progress.setText(collectingText(choice));
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, EweFamilyProcedure, 11, WRKTAB09_decl.label);
    auto animal = ctx.access<ZADATA01AZ>();
    animal->clear();
    animal.rec().FAMILY = family;
    // FAMILY must be set in the record before the range is, since the range on the key's first
    // part is taken from it. The loop then meets this family's animals only.
    animal->setRange(ADAMDZ::FAMILYK, 1);
    auto code = ctx.access<GDATA02A>();
    auto work = ctx.access<WRKTAB09>();
    std::uint64_t count = 0;
    while (animal->next() == 0) {
        // Stepped before the status test, so animals that are filtered out move the bar too.
        progress.step();
        const ADAMD::Record& a = animal.rec();
        // With Both, the status code is not read, so an animal whose code is missing is still
        // collected; with the other two choices a failed read halts the run.
        if (status != FamilyStatus::Both) {
            code->clear();
            code.rec().SCNUMBER = a.INHRDSTATUS;
            common::fetchOrHalt(code.manager(), GDSCD::SCNUMBERK, EweFamilyProcedure, 12,
                                "Unable to Read In-Flock System Code Record for: " + std::string(clip(a.IDENNUMB)));
            // Keeps the animal when both sides agree. Code "005" is not live: for Live, false
            // differs from true and it is skipped; for Historical, false equals false and it is
            // kept.
            if (live(clip(code.rec().SYSCODE)) != (status == FamilyStatus::Live)) continue;
        }
        work->clear();
        work.rec().INTNUMB = a.ANIMNUMB;
        work.rec().IDENNUMB = a.IDENNUMB;
        if (const int rc = work->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, EweFamilyProcedure, 13, 1, rc, WRKTAB09_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Add Work Table record");
        // Counts rows written, not animals read: a family of five, all with code "000", gives 0
        // when asked for Historical and is then reported as having no animals.
        ++count;
    }
    common::commitOrHalt(scope, ctx, EweFamilyProcedure, 11, WRKTAB09_decl.label);
    progress.reset();
    return count;
}

Response printEweFamily(DataContext& ctx, reports::ReportHost& host, const EweFamilyChoice& choice,
                        const EweFamilyCollector& collect, EweFamilyRefusal* refused)
{
    std::vector<ReportColumn> columns = columnsOf(ctx, choice, false, refused);
    // The order matters: the || stops at empty columns, so a refused layout never starts a
    // collection.
    if (columns.empty() || !collected(ctx, choice, collect, refused)) return Response::Cancelled;
    const Response printed = printAnimalList(ctx, host, EweFamilyPrint, choice.layout, std::move(columns),
                                             std::string(EweFamilyPrint.heading) + std::string(clip(choice.familyName)));
    // Emptied whatever the response was, once the list no longer needs the rows.
    common::EMPTYWORKTABLE09(ctx, EweFamilyProcedure);
    return printed;
}

std::optional<std::uint64_t> exportEweFamily(DataContext& ctx, reports::ReportHost& host,
                                             const EweFamilyChoice& choice, const std::filesystem::path& dataFolder,
                                             const EweFamilyCollector& collect, EweFamilyRefusal* refused)
{
    std::vector<ReportColumn> columns = columnsOf(ctx, choice, true, refused);
    if (columns.empty()) return std::nullopt;
    // A family without animals is told before any question about the file.
    if (!collected(ctx, choice, collect, refused)) return std::nullopt;
    const auto written = exportListToFolder(ctx, host, EweFamilyExport, std::move(columns), choice.layoutIdentity,
                                            dataFolder, EweFamilyProcedure);
    // Runs even when `written` holds no count, so an export that stopped early leaves no rows
    // behind.
    common::EMPTYWORKTABLE09(ctx, EweFamilyProcedure);
    return written;
}

}  // namespace vlk::udr
