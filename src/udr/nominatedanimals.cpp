/*
 * Keeps the nominated animals in a scratch work table, moves them to and from saved lists, and
 * prints or exports them through a layout. The scratch table is the shared state: one form member
 * checks rows entered into it, another copies it into a saved list, and populateScratch refills it
 * from one. A saved row holds just the list's number and the animal's number, so identity, flock
 * and name are read again from the animal table on loading. Print and export first check the
 * layout's category, then hand over to the list report functions.
 */
#include "udr/nominatedanimals.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER14A.h"
#include "dictionary/generated/GUSER14B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "udr/listreport.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The scratch table's duplicate test, shared by the entry check and by the loading of a saved
// list.
bool listed(DataContext& ctx, std::uint32_t animal)
{
    auto rows = ctx.access<WRK02TAB>();
    rows->clear();
    rows.rec().ANIMNUMB = animal;
    return rows->fetch(WRK2::ANIMNUMBK) == 0;
}

// The scratch list's animals as rows of the saved list `list`.
int saveScratch(DataContext& ctx, std::uint32_t list)
{
    auto rows = ctx.access<WRK02TAB>();
    rows->clear();
    rows->setOrder(WRK2::INTNUMBK);
    auto saved = ctx.access<GUSER14BZ>();
    while (rows->next() == 0) {
        saved->clear();
        saved.rec().REPNUMB = list;
        saved.rec().ANIMNUMB = rows.rec().ANIMNUMB;
        // The first refused row ends the copy and its code goes back to the caller; rows already
        // added are not removed here.
        if (const int rc = saved->tryInsert(); rc != 0) return rc;
    }
    return 0;
}

// Removes the saved list's rows one at a time. The range is set afresh after each removal, so the
// loop takes the first remaining row until none is found.
int dropSaved(DataContext& ctx, std::uint32_t list)
{
    auto saved = ctx.access<GUSER14BZ>();
    for (;;) {
        saved->clear();
        saved.rec().REPNUMB = list;
        saved->setRange(GUNAD::REPNUMBK, 1);
        if (saved->next() != 0) return 0;
        if (const int rc = saved->remove(); rc != 0) return rc;
    }
}

// The layout's columns when it is of the master animal category.
std::vector<ReportColumn> columnsOf(DataContext& ctx, const NominatedLayout& layout, bool exporting)
{
    UserPort& port = ctx.errors().port();
    const common::SystemCodeRead rule = common::FindSystemCode(ctx, "UDRC", "000", "001");
    if (!rule.found())
        common::haltOnFailedRead(ctx, rule, NominatedProcedure, 1, "Unable to Read User Define Report System Code Record");
    // The layout stores the category as the system code's number, so code "001" is looked up first
    // and the numbers compared. The empty result stops both callers.
    if (layout.category != rule.number) {
        port.message("Only Category \"" + std::string(clip(rule.code)) + " - " + std::string(clip(rule.description)) +
                         "\"\r" +
                         (exporting ? "User Defined Reports can be used to Export Nominated Animal Information"
                                    : "User Defined Reports can be used to Print Nominated Animals"),
                     "Warning", Icon::Exclamation, Button::Ok);
        return {};
    }
    return layoutColumns(ctx, layout.number);
}

}  // namespace

IdentityAnimals animalsOfIdentity(DataContext& ctx, std::string_view identity)
{
    IdentityAnimals found;
    auto animal = ctx.access<ZADATA01AZ>();
    animal->clear();
    animal.rec().IDENNUMB = std::string(clip(identity));
    animal->setRange(ADAMDZ::IDENNUMBK, 1);
    // Counts all matches but keeps the flock of the first, so with a count above 1 the flock is
    // just one of several candidates.
    while (animal->next() == 0)
        if (found.count++ == 0) found.flock = animal.rec().HRDNUMB;
    return found;
}

std::uint64_t scratchCount(DataContext& ctx)
{
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, ctx.access<WRKTAB02>()->recordCount()));
}

FormMember scratchMember()
{
    FormMember m;
    m.table = &WRKTAB02_decl;
    m.procedure = std::string(NominatedProcedure);
    // Finds the animal by flock and identity together, then completes the row. The duplicate test
    // needs the number found here, so it must follow the lookup. Both refusals point at the
    // identity field.
    m.recordCheck = [](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        auto& row = *static_cast<WRK2::Record*>(record);
        auto animal = ctx.access<ZADATA01AZ>();
        animal->clear();
        animal.rec().HRDNUMB = row.FLKNUMB;
        animal.rec().IDENNUMB = std::string(clip(row.IDENNUMB));
        if (row.FLKNUMB == 0 || animal->fetch(ADAMDZ::FLKIDENNUMBK) != 0)
            return RecordRefusal{WRK2::IDENNUMB, std::string(NoSuchAnimalText)};
        if (listed(ctx, animal.rec().ANIMNUMB)) return RecordRefusal{WRK2::IDENNUMB, std::string(AlreadyListedText)};
        // INTNUMB and ANIMNUMB carry the same number: listed() searches by ANIMNUMB, while
        // saveScratch walks in INTNUMBK order.
        row.INTNUMB = row.ANIMNUMB = animal.rec().ANIMNUMB;
        row.NAME = animal.rec().NAME;
        return std::nullopt;
    };
    return m;
}

FormMember nominatedListMember()
{
    FormMember m;
    m.table = &GUSER14A_decl;
    m.procedure = std::string(NominatedFormProcedure);
    m.numberAlias = &GUSER14AZ_decl;
    m.numberKey = GUNAH::REPNUMBK;
    m.numberField = GUNAH::REPNUMB;
    m.numberReadMessage = "Unable to Read Last Record";
    m.rights = RightsList{std::string(NominatedProcedure), paddedControlList({"Access"}), RefusedControl::Hide,
                          KitEntries{"", "", "", ""}};
    // Carries the user's answer from `ask` to `change`. Both lambdas hold the same pointer, so
    // copies of the member share the flag as well.
    auto refresh = std::make_shared<bool>(false);
    // A header numbered 0 or an empty scratch list sets the flag to false without a question. The
    // return is true whatever the answer: No keeps the saved animals but does not stop the save.
    m.ask = [refresh](DataContext& ctx, void* record, const void*) {
        const auto& header = *static_cast<const GUNAH::Record*>(record);
        *refresh = header.REPNUMB != 0 && scratchCount(ctx) > 0 &&
                   ctx.errors().port().message(RefreshQuestion, "Question", Icon::Question, Button::Yes | Button::No,
                                               Button::Yes) == Button::Yes;
        return true;
    };
    m.insert = [](DataContext& ctx, void* record) {
        TableManager& headers = ctx.manager(GUSER14A_decl);
        // The header goes in first, and its number then keys the animal rows.
        const int rc = headers.insert();
        return rc != 0 ? rc : saveScratch(ctx, static_cast<GUNAH::Record*>(record)->REPNUMB);
    };
    // The kit has found the header as stored unchanged since it was read.
    m.change = [refresh](DataContext& ctx, void* record, void*) {
        const int rc = ctx.manager(GUSER14A_decl).update();
        if (rc != 0 || !*refresh) return rc;
        const std::uint32_t list = static_cast<GUNAH::Record*>(record)->REPNUMB;
        // The old rows must go before the new ones are written: dropSaved removes everything under
        // the list's number and would take the new rows too.
        const int dropped = dropSaved(ctx, list);
        return dropped != 0 ? dropped : saveScratch(ctx, list);
    };
    return m;
}

std::uint64_t populateScratch(DataContext& ctx, std::uint32_t list)
{
    // The table is emptied first, so the result is the saved list alone and not a merge with
    // earlier nominations.
    common::EMPTYWORKTABLE02(ctx, NominatedProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, NominatedProcedure, 8, WRK02TAB_decl.label);
    auto saved = ctx.access<GUSER14BZ>();
    saved->clear();
    saved.rec().REPNUMB = list;
    saved->setRange(GUNAD::REPNUMBK, 1);
    auto animal = ctx.access<ZADATA01AZ>();
    auto row = ctx.access<WRK02TAB>();
    std::uint64_t added = 0;
    while (saved->next() == 0) {
        animal->clear();
        animal.rec().ANIMNUMB = saved.rec().ANIMNUMB;
        // Animals no longer on file and repeated ones are skipped without a message. A saved list
        // of 5 with one missing and one repeated gives 3 rows and returns 3.
        if (animal->fetch(ADAMDZ::ANIMNUMBK) != 0 || listed(ctx, animal.rec().ANIMNUMB)) continue;
        row->clear();
        row.rec().INTNUMB = row.rec().ANIMNUMB = animal.rec().ANIMNUMB;
        row.rec().IDENNUMB = animal.rec().IDENNUMB;
        row.rec().FLKNUMB = animal.rec().HRDNUMB;
        row.rec().NAME = animal.rec().NAME;
        if (const int rc = row->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, NominatedProcedure, 9, 1, rc, WRK02TAB_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Add Work Table record");
        ++added;
    }
    common::commitOrHalt(scope, ctx, NominatedProcedure, 8, WRK02TAB_decl.label);
    return added;
}

Response printNominated(DataContext& ctx, reports::ReportHost& host, const NominatedLayout& layout)
{
    std::vector<ReportColumn> columns = columnsOf(ctx, layout, false);
    // Empty covers both a wrong category and a layout whose columns could not be loaded.
    if (columns.empty()) return Response::Cancelled;
    return printAnimalList(ctx, host, NominatedAnimalsPrint, layout.number, std::move(columns));
}

std::optional<std::uint64_t> exportNominated(DataContext& ctx, reports::ReportHost& host,
                                             const NominatedLayout& layout, const std::filesystem::path& dataFolder)
{
    std::vector<ReportColumn> columns = columnsOf(ctx, layout, true);
    if (columns.empty()) return std::nullopt;
    return exportListToFolder(ctx, host, NominatedAnimalsExport, std::move(columns), layout.identity, dataFolder,
                              NominatedProcedure);
}

}  // namespace vlk::udr
