/*
 * Keeps the semen stock headers and their flask/canister details in step, and builds the work list
 * WRKTAB04 that shows the sires. The header's stock is derived: a detail saved through writeDetail
 * is followed by setHeaderStock, which stores the sum from semenDetailStock. The header member's
 * insert and change keep the work list current after the header itself is written. The list can be
 * rebuilt whole with buildSemenStockList or altered by one sire at a time.
 */
#include "batch/groups/semenstock.h"

#include <vector>

#include "common/animalparent.h"
#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/globals.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Inside the caller's scope: the detail written, then the header's stock.
int writeDetail(DataContext& ctx, void* record, void* asRead)
{
    const auto& detail = *static_cast<ADSSD::Record*>(record);
    // This scope ties the two writes together: commit is reached only when both the detail and the
    // header have succeeded.
    WriteScope scope(ctx);
    if (!scope.reportUnlessStarted(ctx.errors(), ADCSS01B_decl.label)) return ErrorCode::DataError;
    // A null `asRead` means a new detail. An existing one goes through the check for changes by
    // another user.
    int rc = asRead ? ctx.relation(ADCSS01B_decl).updateIfUnchanged(asRead) : ctx.manager(ADCSS01B_decl).insert();
    // Must follow the detail's write, as the header's sum is read from the stored details.
    if (rc == 0) rc = setHeaderStock(ctx, detail.ANIMNUMB);
    if (rc == 0) rc = scope.commit();
    return rc;
}

}  // namespace

SemenStockFilter nextSemenStockFilter(SemenStockFilter mode)
{
    // The modes go round in a ring: StockOnly, All, ActiveOrStock and back to StockOnly. The last
    // return also catches a value outside the enum.
    switch (mode) {
    case SemenStockFilter::StockOnly: return SemenStockFilter::All;
    case SemenStockFilter::All: return SemenStockFilter::ActiveOrStock;
    case SemenStockFilter::ActiveOrStock: break;
    }
    return SemenStockFilter::StockOnly;
}

std::string semenStockCaption(SemenStockFilter mode)
{
    const std::string head = "Browse Semen Stock Statistics - ";
    switch (mode) {
    case SemenStockFilter::All: return head + "All the Animals with Semen Stock Statistics";
    case SemenStockFilter::ActiveOrStock: return head + "Active Breeding Sires and/or Animals with Semen Stock";
    case SemenStockFilter::StockOnly: break;
    }
    return head + "Only Animals with Semen Stock";
}

RightsList semenStockBrowseRights()
{
    RightsList r;
    r.window = std::string(SemenStockBrowseProcedure);
    r.controlList =
        paddedControlList({"Access", "HdrInsert", "HdrEdit", "HdrDelete", "DetInsert", "DetEdit", "DetDelete"});
    // These are the header's entries; semenStockDetailMember replaces them with the Det ones on
    // its own copy.
    r.entries = KitEntries{"HdrInsert", "HdrEdit", "HdrDelete", ""};
    return r;
}

RightsList semenStockHeaderRights()
{
    RightsList r;
    r.window = std::string(SemenStockHeaderProcedure);
    r.controlList = paddedControlList({"Access", SemenUsedEntry});
    // A user without the right finds the straws used disabled.
    r.refused = RefusedControl::Disable;
    r.entries = KitEntries{"", "", "", ""};
    return r;
}

std::optional<std::string> semenSireRefusal(DataContext& ctx, std::uint32_t animal)
{
    // There are three answers: nothing when the animal is a male, a text when he is not or cannot
    // be read, and an empty text for number 0. The empty text is still a refusal, so test the
    // optional and not the string.
    if (animal == 0) return std::string();
    const auto sire = reproduction::readAnimal(ctx, animal);
    if (!sire || !reproduction::isMale(ctx, *sire)) return std::string(NotAMaleText);
    return std::nullopt;
}

FormMember semenStockHeaderMember()
{
    FormMember m;
    m.table = &ADCSS01A_decl;
    m.parent = common::animalParent(*m.table);
    m.procedure = std::string(SemenStockHeaderProcedure);
    m.rights = semenStockBrowseRights();
    // The straws used are the form's own right's, whoever saves.
    m.fieldRights = semenStockHeaderRights();
    m.guardedFields = {{ADSSH::SEMUSED, std::string(SemenUsedEntry)}};
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        auto& h = *static_cast<ADSSH::Record*>(record);
        // The sire is checked before the stamp, so a refused header keeps its old one.
        if (auto refusal = semenSireRefusal(ctx, h.ANIMNUMB)) return RecordRefusal{ADSSH::ANIMNUMB, *refusal};
        stampSemenRecord(h);
        return std::nullopt;
    };
    // A new header's stock is what its details hold (none yet); its usage
    // and conceptions come from the matings, not from the form.
    m.insert = [](DataContext& ctx, void* record) {
        auto& h = *static_cast<ADSSH::Record*>(record);
        // Details can be on file before the header is, so the sum need not be zero.
        h.SEMSTOCK = semenDetailStock(ctx, h.ANIMNUMB);
        h.SEMUSEDEF = Decimal::fromUnits(0, 2);
        h.EMBRYOTRP = h.POSCONAI = h.POSCONET = 0;
        const int rc = ctx.manager(ADCSS01A_decl).insert();
        // Listed only once the header is stored, so the list does not show a sire whose insert
        // failed.
        if (rc == 0) listSemenStockSire(ctx, h.ANIMNUMB);
        return rc;
    };
    // A header given to another sire leaves the list with him: the list's
    // row of the sire it had would name a header that is gone, and offer
    // canisters for it that could never be saved.
    m.change = [](DataContext& ctx, void* record, void* asRead) {
        const std::uint32_t sire = static_cast<const ADSSH::Record*>(record)->ANIMNUMB;
        const std::uint32_t before = static_cast<const ADSSH::Record*>(asRead)->ANIMNUMB;
        // The list is touched only after the update succeeds and only when the sire changed; any
        // other edit leaves his row alone.
        const int rc = ctx.relation(ADCSS01A_decl).update();
        if (rc == 0 && sire != before) {
            unlistSemenStockSire(ctx, before);
            listSemenStockSire(ctx, sire);
        }
        return rc;
    };
    return m;
}

FormMember semenStockDetailMember()
{
    // The shared helper supplies the numbering through the alias ADSDTL99; rights, check, insert
    // and change are set below for the stock's own needs.
    FormMember m = common::numberedMember(ADCSS01B_decl, std::string(SemenStockDetailProcedure), ADSDTL99_decl,
                                          ADSSDZ::STKNUMBK, ADSSD::STKNUMB, "Unable to read ADSDTL99 Table");
    // A detail is edited under the browse's rights, with its own three entries in place of the
    // header's.
    RightsList rights = semenStockBrowseRights();
    rights.entries = KitEntries{"DetInsert", "DetEdit", "DetDelete", ""};
    m.rights = rights;
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        auto& detail = *static_cast<ADSSD::Record*>(record);
        // The header takes the sum of the canisters as its write: one it
        // cannot hold would fail that write after the canister's.
        if (!fieldHolds(ADCSS01A_decl, ADSSH::SEMSTOCK, semenDetailStock(ctx, detail.ANIMNUMB, &detail)))
            return RecordRefusal{ADSSD::SEMSTOCK, std::string(HeaderStockOverflowText)};
        stampSemenRecord(detail);
        return std::nullopt;
    };
    // Both go through writeDetail, so a detail saved from the form also brings its header up to
    // date.
    m.insert = [](DataContext& ctx, void* record) { return writeDetail(ctx, record, nullptr); };
    m.change = [](DataContext& ctx, void* record, void* asRead) { return writeDetail(ctx, record, asRead); };
    return m;
}

Decimal semenDetailStock(DataContext& ctx, std::uint32_t sire, const ADSSD::Record* with)
{
    // With `with` given, the sum is what it would be once that detail is saved: its typed stock
    // counts and its stored row is skipped. Stored details of 10.00 and 5.00, the second retyped
    // as 8.00, give 18.00. A new detail still numbered 0 replaces no row, so all the stored ones
    // count.
    Decimal sum = with ? with->SEMSTOCK : Decimal::fromUnits(0, 2);
    // Walked through the alias, because ADCSS01B's own buffer may hold the detail being saved.
    auto details = ctx.access<ADSDTL99>();
    details->clear();
    details.rec().ANIMNUMB = sire;
    // Only the first part of the key is fixed, which takes in the sire's details in whatever flask
    // and canister.
    details->setRange(ADSSDZ::ANIMNUMBFLASKCANISTERK, 1);
    while (details->next() == 0)
        if (!with || with->STKNUMB == 0 || details.rec().STKNUMB != with->STKNUMB) sum = sum + details.rec().SEMSTOCK;
    return sum;
}

int setHeaderStock(DataContext& ctx, std::uint32_t sire)
{
    // Through the alias: the header read as stored now, the form's own
    // buffer left as it is.
    auto header = ctx.access<ADSHDR99>();
    header->clear();
    header.rec().ANIMNUMB = sire;
    // A sire without a header is no failure: his details may stand alone, and there is nothing to
    // update.
    if (header->fetch(ADSSHZ::ANIMNUMBK) != 0) return 0;
    const Decimal stock = semenDetailStock(ctx, sire);
    // A header that already agrees is not written.
    if (header.rec().SEMSTOCK == stock) return 0;
    header.rec().SEMSTOCK = stock;
    return header->tryUpdate();
}

int restoreHeaderStock(DataContext& ctx, std::uint32_t sire)
{
    // Unlike setHeaderStock, which leaves the scope and the error to its caller, this opens its
    // own scope and reports a failure itself.
    if (sire == 0) return 0;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, SemenStockDetailProcedure, 3, "ADCSS01A");
    if (const int rc = setHeaderStock(ctx, sire); rc != 0) {
        common::GLOBALERRORHANDLER(ctx, SemenStockDetailProcedure, 3, 1, rc, ADCSS01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Semen Stock Header record");
        // Leaves before the commit.
        return rc;
    }
    common::commitOrHalt(scope, ctx, SemenStockDetailProcedure, 3, "ADCSS01A");
    return 0;
}

std::int64_t buildSemenStockList(DataContext& ctx, SemenStockFilter mode)
{
    struct Row {
        std::uint32_t animal;
        std::string identity;
        std::uint8_t active;
    };
    // The rows are gathered before the work table's scope is opened, so the scope covers only the
    // rewriting of the list.
    std::vector<Row> rows;
    std::vector<std::uint32_t> missing;
    auto headers = ctx.access<ADCSS01A>();
    auto animals = ctx.access<ADATA01A>();
    headers->clear();
    headers->setOrder(ADSSH::ANIMNUMBK);
    while (headers->next() == 0) {
        const ADSSH::Record& h = headers.rec();
        animals->clear();
        animals.rec().ANIMNUMB = h.ANIMNUMB;
        if (animals->fetch(ADAMD::ANIMNUMBK) != 0) {
            // A header whose animal cannot be read is left out and remembered for the messages at
            // the end; it does not stop the build.
            missing.push_back(h.ANIMNUMB);
            continue;
        }
        const bool stock = h.SEMSTOCK > Decimal::fromUnits(0, 2);
        // A sire with 0.00 in stock and ACTSTATUS 1 is taken under All and ActiveOrStock but not
        // under StockOnly; one with 0.50 is taken in every mode.
        const bool taken = mode == SemenStockFilter::All || stock ||
                           (mode == SemenStockFilter::ActiveOrStock && animals.rec().ACTSTATUS != 0);
        if (taken) rows.push_back({h.ANIMNUMB, animals.rec().IDENNUMB, animals.rec().ACTSTATUS});
    }
    const std::string procedure(SemenStockBrowseProcedure);
    // Each mode has a pair of step numbers for its failures, the second used when adding a row: 5
    // and 6 for All, 3 and 4 for StockOnly, 1 and 2 for ActiveOrStock.
    const auto step = static_cast<std::uint16_t>(mode == SemenStockFilter::All ? 5 : mode == SemenStockFilter::StockOnly ? 3 : 1);
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, procedure, step, "WRKTAB04");
        auto list = ctx.access<WRKTAB04>();
        // Emptied in the same scope as it is refilled, so the old list gives way to the new one in
        // a single commit.
        if (const int rc = list->removeAll(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, WRKTAB04_decl.label, common::readErrorText(ctx, rc),
                                       "Unable to Empty Work Table");
        for (const Row& r : rows) {
            list->clear();
            list.rec().ANIMNUMB = r.animal;
            list.rec().IDENNUMB = r.identity;
            list.rec().SELECT = r.active;
            if (const int rc = list->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, procedure, static_cast<std::uint16_t>(step + 1), 1, rc,
                                           WRKTAB04_decl.label, common::readErrorText(ctx, rc),
                                           "Unable to Add Work Table record");
        }
        common::commitOrHalt(scope, ctx, procedure, step, "WRKTAB04");
    }
    // Told after the scope has ended, so it is not held open while the user reads the messages.
    for (const std::uint32_t animal : missing)
        ctx.errors().port().message("Unable to Read Master Animal record (" + std::to_string(animal) + ")\r",
                                    "Warning", Icon::Exclamation, Button::Ok);
    return static_cast<std::int64_t>(rows.size());
}

void listSemenStockSire(DataContext& ctx, std::uint32_t sire)
{
    auto list = ctx.access<WRKTAB04>();
    list->clear();
    list.rec().ANIMNUMB = sire;
    // The check keeps a sire from being listed twice. The browse's filter is not asked, so he is
    // added whatever mode the list was built in.
    if (list->fetch(WRK4::ANIMNUMBK) == 0) return;
    const auto animal = reproduction::readAnimal(ctx, sire);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, SemenStockHeaderProcedure, 3, "WRKTAB04");
    list->clear();
    list.rec().ANIMNUMB = sire;
    // If the animal cannot be read he is still listed, by number alone.
    if (animal) {
        list.rec().IDENNUMB = animal->IDENNUMB;
        list.rec().SELECT = animal->ACTSTATUS;
    }
    if (const int rc = list->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, SemenStockHeaderProcedure, 3, 1, rc, WRKTAB04_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Add Work Table record");
    common::commitOrHalt(scope, ctx, SemenStockHeaderProcedure, 3, "WRKTAB04");
}

void unlistSemenStockSire(DataContext& ctx, std::uint32_t sire)
{
    auto list = ctx.access<WRKTAB04>();
    list->clear();
    list.rec().ANIMNUMB = sire;
    // A sire the filter had left out has no row, and then there is nothing to do.
    if (list->fetch(WRK4::ANIMNUMBK) != 0) return;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, SemenStockHeaderProcedure, 1, "WRKTAB04");
    // Removes the row that the fetch above left in the buffer, so nothing may move `list` in
    // between.
    if (const int rc = list->remove(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, SemenStockHeaderProcedure, 1, 1, rc, WRKTAB04_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Delete Work Table record");
    common::commitOrHalt(scope, ctx, SemenStockHeaderProcedure, 1, "WRKTAB04");
}

}  // namespace vlk::batch
