// The build of a user-defined report: one walk of the animals in
// identity-number order (or of the one table of a member that walks no
// animals), the selection's tests as the member says, and one row per
// animal or per record of the member's levels, each with its column texts,
// its sort key and its number; the column totals grow as the rows are
// built. The rows are the run's own, kept in memory: no work table is
// shared and no write scope is open while the walk tells the user of an
// animal without a pedigree (one message each; the animal is left out and
// the walk goes on). A read of the walk that fails other than at the end of
// its records ends the run through the error handler: a report cut short
// is never shown as complete.
//
// A row fills the columns of the prefixes its member serves: the animal's
// (ADAMD), its pedigree's (ADPED, and the statistics named through it),
// and as the member says its sire's and dams' (ADAMDA to ADAMDC, blank
// when the pedigree names none or the animal is gone), the computed fields
// (ADCFF), the related-animal statistics (ADRAT), and the levels' records
// the row carries (each on the first row under it only). Any other column
// stays blank.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/database.h"
#include "runtime/date.h"
#include "runtime/readscope.h"
#include "udr/buildmembers.h"
#include "udr/columnvalues.h"
#include "udr/rowspool.h"
#include "udr/selection.h"
#include "udr/sortkey.h"

namespace vlk {
class DataContext;
class TableManager;
}

namespace vlk::udr {

struct BuiltRows {
    std::vector<ReportRow> rows;   // in the order they were built
    // Where a print's rows went instead (ReportBuild::spoolTo), in its order.
    std::shared_ptr<RowSpool> spool;
    ColumnTotals totals;
    bool cancelled = false;
    std::uint64_t passed = 0;      // the rows handed to a sink
};

// Told the animals walked of all after each one; false stops the walk.
using BuildProgress = std::function<bool(std::uint64_t done, std::uint64_t of)>;
// Takes each row as it is built, in walk order, instead of the run keeping
// it; false stops the walk (the run is then cancelled).
using RowSink = std::function<bool(ReportRow& row)>;

// A list of animals a caller put into a work table, walked in the order of
// `key`; each row names its animal's internal number in `animal`.
struct AnimalList {
    const TableDecl* table = nullptr;
    KeyId key{};
    FieldId animal{};
    FieldId identity{};   // the identity the row was listed under
};

class ReportBuild {
public:
    // The columns (numbered 1 to n) are bound to `ctx`, the run's context.
    ReportBuild(DataContext& ctx, const BuildMember& member, std::vector<ReportColumn> columns, Selection& selection,
                Date today = Date::today());

    BuiltRows run(const BuildProgress& progress = {});
    // One row per row of the list, no criterion tested: the animal's master
    // record, its pedigree (a missing one leaves the pedigree's and the
    // parents' columns blank) and what hangs on them. The listed animals the
    // master table no longer holds are left out and, once the walk has ended,
    // named by the identities they were listed under in one warning. A
    // column of the list's own table shows the listed row's field.
    BuiltRows runList(const AnimalList& list, const BuildProgress& progress = {});
    // Rows are written by `writer` and handed to `sink`, unsorted and not
    // kept: the export's walk, each level read in its export's direction,
    // a failed read of the member's own records told as `unreadable` where
    // it is given. `writer` outlives the run.
    void writeThrough(const ColumnWriter& writer, RowSink sink, std::string_view unreadable = {});
    // Rows of the runs from here on go, with their sort keys, to a spool of
    // their own (udr/rowspool.h) in `folder`, ordered as a print of
    // `descending` order reads them, rather than being kept in memory.
    void spoolTo(std::filesystem::path folder, bool descending);
    const std::vector<ReportColumn>& columns() const { return columns_; }

private:
    bool read(TableManager& table, std::string_view unreadable, bool backward = false);
    bool animalPasses();
    // The rows built under the record numbered `parent` by level `depth`
    // and the levels below it.
    std::uint32_t walk(std::size_t depth, std::uint32_t parent);
    // The record of level `depth` in its buffer: tested, counted, and its
    // rows (or its row alone) built.
    std::uint32_t visit(std::size_t depth);
    // The row of the records in their buffers, down to level `depth` (-1:
    // the animal alone).
    void BuildReportRow(int depth);
    // Fills the column by its table's prefix: kUnserved for a prefix the
    // row does not fill (its sort slice stays blank), else whether a
    // related record it names was found.
    enum Filled { kNotFound, kFound, kUnserved };
    Filled fillColumn(const ReportColumn& c, int depth, ReportRow& row);
    void valueRule(const ReportColumn& c, ReportRow& row);
    bool parentRead(int which);

    DataContext& ctx_;
    // The walk reads each animal once: while the build lives the pages it
    // touches are kept in caches smaller than the connection's usual, which a
    // flock of some thousands fills as one of any size does, so that the
    // print's and the export's memory stay where a smaller flock leaves them.
    static constexpr int kPageCacheKiB = 2048;
    PageCacheHold caches_;
    const BuildMember& member_;
    // The walked master record the computed fields take, for a member that
    // has them take it; null for the others.
    const dict::ADAMD::Record* walkedMaster_ = nullptr;
    std::vector<ReportColumn> columns_;
    Selection& selection_;
    Date today_;
    const ColumnWriter* writer_;
    RowSink sink_;
    std::filesystem::path spoolFolder_;   // empty: the rows are kept in memory
    bool spoolDescending_ = false;
    std::string_view ownUnreadable_;        // the export's error of its first level, if its own
    const AnimalList* listing_ = nullptr;   // the list walked by runList
    BuiltRows built_;
    std::vector<bool> walked_;              // per level: walked in this run
    std::vector<std::uint16_t> counters_;   // per level: records met under the one above
    bool allLactations_ = false;
    int parentsRead_ = 0;    // bits of the parents read for the row in hand
    int parentsFound_ = 0;
    // The walk reads a block of animals under one read lock, ended before
    // any message.
    std::optional<ReadScope> reading_;
};

}  // namespace vlk::udr
