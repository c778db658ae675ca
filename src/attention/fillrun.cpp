/*
 * Turns attention entries into rows of the print work table. eachFilledRow is the common walk: it
 * reads the entries of a code, finds each animal, applies the filters and lets the list's filler
 * make the row. Rows then go one of two ways, singly through walkEntries inside a scope the caller
 * holds, or in blocks through addRowsInBlocks, which opens its own scopes. fillEntries chooses
 * between them, having first reset the table and the counter and warnings kept in the run. The
 * helpers at the end fill service and measurement fields or format text.
 */
#include "attention/fillrun.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "attention/attentioncodes.h"

#include "common/animal/ewestatus.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "common/selection/worktables.h"
#include "reports/attention/ewecard.h"
#include "runtime/bulkinsert.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace dict;

// The codes are copied by position, so an index into choices.codes means the same category as in
// the resolved list.
PrintChoices openingPrintChoices(DataContext& ctx)
{
    PrintChoices choices;
    const CodeNumbers codes = resolveAttentionCodes(ctx);
    std::copy(codes.begin(), codes.end(), choices.codes.begin());
    return choices;
}

namespace {

using EntryRow = std::function<void(const ADATT::Record&, const ADAMD::Record&, WRK1::Record&)>;

// The entries of `code` that `skip` keeps, whose animal exists and passes
// the filters, each with the row `fill` made of it handed to `take`.
void eachFilledRow(FillRun& run, std::uint16_t code, LactationClass lactations,
                   const std::function<bool(const ADATT::Record&)>& skip, const RowFiller& fill, bool filtered,
                   const EntryRow& take)
{
    DataContext& ctx = run.ctx;
    auto entries = ctx.access<ADATT01A>();
    auto animal = ctx.access<ADATA01A>();
    entries->clear();
    entries.rec().SATTCODE = code;
    entries->setRange(ADATT::SATTCODEK, 1);
    while (entries->next() == 0) {
        // A copy, so that the filler and the row callback work on values that do not change with
        // the cursor.
        const ADATT::Record entry = entries.rec();
        // True from skip drops the entry, and an empty function drops none. Testing here saves
        // reading the animal of a dropped entry.
        if (skip && skip(entry)) continue;
        animal->clear();
        animal.rec().ANIMNUMB = entry.ANIMNUMB;
        // An entry whose animal cannot be read is passed over without a warning.
        if (animal->fetch(ADAMD::ANIMNUMBK) != 0) continue;
        const ADAMD::Record a = animal.rec();
        if (filtered && !PassesPrintFilter(run.choices.filters, a, lactations)) continue;
        // A fresh row for each entry, so that a field one filler call leaves alone cannot show the
        // previous animal's value.
        WRK1::Record row;
        if (!fill(run, entry, a, row)) continue;
        take(entry, a, row);
    }
}

void addRow(DataContext& ctx, const WRK1::Record& row, std::uint16_t addStep)
{
    auto work = ctx.access<WRKTAB01>();
    work->clear();
    work.rec() = row;
    const int rc = work->insert();
    common::GLOBALERRORHANDLER(ctx, kPrintProcedure, addStep, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                               "Unable to Add Work Table record");
}

// A list left halfway by a halt keeps none of its rows.
class RowsUndoneOnHalt {
public:
    RowsUndoneOnHalt(DataContext& ctx, const std::uint32_t& added) : ctx_(ctx), added_(added) {}
    ~RowsUndoneOnHalt()
    {
        // Acts only when rows were added and a new exception is unwinding: the count is compared
        // with the one at construction, so an object made during an earlier unwinding is not
        // misled. added_ is a reference and so gives the number at the time of the halt.
        if (added_ == 0 || std::uncaught_exceptions() == unwinding_) return;
        // An exception that leaves a destructor during unwinding ends the program, so failures of
        // the clean-up are swallowed.
        try {
            WriteScope scope(ctx_, Writes::WorkOnly);
            if (!scope.started()) return;
            ctx_.access<WRKTAB01>()->removeAll();
            scope.commit();
        } catch (...) {
        }
    }
    RowsUndoneOnHalt(const RowsUndoneOnHalt&) = delete;
    RowsUndoneOnHalt& operator=(const RowsUndoneOnHalt&) = delete;

private:
    DataContext& ctx_;
    const std::uint32_t& added_;
    const int unwinding_ = std::uncaught_exceptions();
};

constexpr std::size_t kFillBlock = 128;

}  // namespace

// Rows are held until 128 are ready, so that the read scope and the write scopes alternate and
// never overlap: 300 rows go out as 128, 128 and 44. The sink moves the row away, so make must not
// rely on its contents afterwards.
std::uint32_t addRowsInBlocks(FillRun& run, FillSteps steps, const std::function<void(const RowSink&)>& make)
{
    DataContext& ctx = run.ctx;
    std::vector<std::pair<WRK1::Record, std::uint16_t>> block;
    block.reserve(kFillBlock);
    std::uint32_t added = 0;
    // A row holds values in a few of the table's columns: each binds only those.
    const auto write = [&] {
        if (block.empty()) return;
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, kPrintProcedure, steps.begin, "WRKTAB01");
        auto work = ctx.access<WRKTAB01>();
        SparseInsert insert(work.manager());
        std::vector<void*> rows;
        rows.reserve(block.size());
        for (auto& held : block) rows.push_back(&held.first);
        std::size_t refused = 0;
        const int rc = insert.add(rows, refused);
        // On failure, refused is the position of the rejected row and so also the number that went
        // in before it: 5 means that rows 0 to 4 were added. They are counted before the error
        // handler runs, so that the undo knows of them.
        added += static_cast<std::uint32_t>(rc == 0 ? block.size() : refused);
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, kPrintProcedure, block[refused].second, 1, rc, "WRKTAB01",
                                       common::readErrorText(ctx, rc), "Unable to Add Work Table record");
        common::commitOrHalt(scope, ctx, kPrintProcedure, steps.add, "WRKTAB01");
        block.clear();
    };
    // Declared before the read scope and therefore destroyed after it, so the undo does not open
    // its write scope while that one is still open.
    const RowsUndoneOnHalt undone(ctx, added);
    std::optional<ReadScope> reading(std::in_place, ctx.db());
    make([&](WRK1::Record& row, std::uint16_t step) {
        block.emplace_back(std::move(row), step);
        if (block.size() < kFillBlock) return;
        reading.reset();
        write();
        reading.emplace(ctx.db());
    });
    reading.reset();
    // Writes the last, partly filled block; with nothing held it returns at once.
    write();
    return added;
}

namespace {

// The rows of the entries, a block at a time (addRowsInBlocks).
std::uint32_t fillInBlocks(FillRun& run, std::uint16_t code, LactationClass lactations, FillSteps steps,
                           const std::function<bool(const ADATT::Record&)>& skip, const RowFiller& fill,
                           bool filtered)
{
    return addRowsInBlocks(run, steps, [&](const RowSink& add) {
        eachFilledRow(run, code, lactations, skip, fill, filtered,
                      [&](const ADATT::Record&, const ADAMD::Record&, WRK1::Record& row) { add(row, steps.add); });
    });
}

}  // namespace

// The caller must hold the write scope. afterRow runs once the row has been inserted, and rows it
// adds itself are not in the returned count.
std::uint32_t walkEntries(FillRun& run, std::uint16_t code, LactationClass lactations, std::uint16_t addStep,
                          const std::function<bool(const ADATT::Record&)>& skip, const RowFiller& fill,
                          bool filtered)
{
    std::uint32_t added = 0;
    eachFilledRow(run, code, lactations, skip, fill, filtered,
                  [&](const ADATT::Record& entry, const ADAMD::Record& a, WRK1::Record& row) {
                      addRow(run.ctx, row, addStep);
                      ++added;
                      if (run.afterRow) run.afterRow(run, entry, a);
                  });
    return added;
}

void showWarnings(FillRun& run, Icon icon)
{
    UserPort& port = run.ctx.errors().port();
    for (const auto& w : run.warnings) port.notify(w, "Warning", icon);
    run.warnings.clear();
}

std::uint32_t fillEntries(FillRun& run, std::uint16_t code, LactationClass lactations, FillSteps steps,
                          const std::function<bool(const ADATT::Record&)>& skip, const RowFiller& fill,
                          bool takeWindow, bool filtered)
{
    DataContext& ctx = run.ctx;
    common::EMPTYWORKTABLE01(ctx, kPrintProcedure);
    run.counter = RowCounter{run.choices.sort};
    run.warnings.clear();
    std::uint32_t added = 0;
    if (run.afterRow) {
        // The rows added behind a row take their numbers before the next
        // row's: each row is added as it is filled, all in one scope.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, kPrintProcedure, steps.begin, "WRKTAB01");
        if (takeWindow) run.window = GetAttentionWindow(ctx, run.choices.filters, code, lactations);
        added = walkEntries(run, code, lactations, steps.add, skip, fill, filtered);
        common::commitOrHalt(scope, ctx, kPrintProcedure, steps.add, "WRKTAB01");
    } else {
        if (takeWindow) run.window = GetAttentionWindow(ctx, run.choices.filters, code, lactations);
        added = fillInBlocks(run, code, lactations, steps, skip, fill, filtered);
    }
    // By now both branches have closed their scopes, so none stays open while the user reads a
    // message.
    showWarnings(run);
    return added;
}

void printFullDetail(FillRun& run, std::uint8_t kind)
{
    // Characters other than A and C become a blank. The views point to string literals, so they
    // stay valid for the whole call.
    const auto option = [](char c) { return std::string_view(c == 'A' ? "A" : c == 'C' ? "C" : " "); };
    const PrintChoices& c = run.choices;
    reports::PrintAttentionsFDR(run.ctx, run.host, kind, run.window.start, run.window.end, option(c.ppPdOptions),
                                option(c.prodOptions), option(c.reproOptions), c.fullDetail);
}

// Returns the matings as well, so that a caller can use the sire and impregnation without a second
// lookup.
LactationMatings serviceState(DataContext& ctx, const ADAMD::Record& a, Date asOf, WRK1::Record& row)
{
    const LactationMatings m = GetLactationMatings(ctx, a.ANIMNUMB, a.LACTNUMB);
    row.NOSERVICES = m.count;
    row.MATDATE = m.mating;
    std::uint16_t inLamb = 0;
    Date heat;
    const std::string status =
        common::GetPregnancyStatus(ctx, a.ANIMNUMB, asOf, &inLamb, nullptr, nullptr, nullptr, nullptr, &heat);
    row.PREGSTATUS = status.substr(0, 1);
    row.DAYSINLAMB = inLamb;
    row.OESDATE = heat;
    return m;
}

void latestMeasures(DataContext& ctx, std::uint32_t animal, WRK1::Record& row)
{
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    // Only the first record in the order of this key is read; without one the fields stay as they
    // were.
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    if (w->next() == 0) {
        row.MATDATE1 = w.rec().MEASDATE;
        row.WEIGHT = w.rec().WEIGHT;
        row.ADG = w.rec().ADG;
    }
    auto c = ctx.access<ADGRW03A>();
    c->clear();
    c.rec().ANIMNUMB = animal;
    c->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
    if (c->next() == 0) {
        row.MATDATE2 = c.rec().EVALDATE;
        row.CONDSCORE = c.rec().CONDSCORE;
    }
}

std::string clipped(std::string_view text)
{
    return std::string(clip(trimmed(text)));
}

// The picture must be one that parses, since the result is dereferenced straight away.
std::string pictured(std::string_view picture, std::int64_t value)
{
    return clipped(Picture::parse(picture)->format(value));
}

std::int64_t workRows(DataContext& ctx)
{
    return ctx.access<WRKTAB01>()->recordCount();
}

}  // namespace vlk::attention
