// What the stick reader's capture window decides over its own work rows:
// which rows may be selected in a category, the per-row and every-row marks,
// the counts per category, whether a category's operator is asked for, the
// operator's responsibility, its two category dialogs, and its Import, Post
// and Print with what they tell the user.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/archivemove.h"
#include "readerfiles/readerimportsteps.h"
#include "readerfiles/stickreaderdata.h"
#include "readerfiles/stickreaderposting.h"
#include "readerfiles/tagnumberimport.h"
#include "runtime/tablemanager.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kCaptureWindow = "Imp_Data_From_The_TruTest_Stick_Reader";
inline constexpr std::string_view kNothingSelected = "You did not Select any Records";

using PerCategory = std::array<std::uint32_t, 5>;   // PD, weights, BCS, FAMACHA, DAG
using CategoryChoice = std::array<bool, 5>;

inline constexpr std::array<ReaderCategory, 5> kReaderCategories{ReaderCategory::Pregnancy, ReaderCategory::Weight,
                                                                  ReaderCategory::Condition, ReaderCategory::Famacha,
                                                                  ReaderCategory::Dag};
inline std::size_t categoryIndex(ReaderCategory c) { return static_cast<std::size_t>(c) - 1; }

// A row takes a category's mark only with a value of it and no refusal in it.
bool maySelect(const dict::WRK2::Record& row, ReaderCategory category);

// The list's row `rowid` marked (a select the row may not take changes
// nothing) or unmarked in one category; false when it holds no animal or is gone.
bool markReaderRow(DataContext& ctx, std::int64_t rowid, ReaderCategory category, bool select);
// Every row marked or unmarked in the chosen categories, in one scope; with
// `eachBlock` a block of rows at a time, each told to it, where what it
// throws (a cancel) takes back every mark.
void markAllReaderRows(DataContext& ctx, const CategoryChoice& categories, bool select,
                       const TableManager::BlockDone& eachBlock = {});

struct ReaderCounts {
    PerCategory selected{};
    PerCategory posted{};
    std::uint32_t rows = 0;
};
// One walk of the rows' marks; `progress`, when given, spans the rows and
// is stepped once a row (its cancel thrown out of the walk).
ReaderCounts countReaderRows(DataContext& ctx, WorkerProgress* progress = nullptr);

// A category's operator entry is open only while rows are selected in it.
inline bool operatorAsked(const ReaderCounts& counts, ReaderCategory c)
{
    return counts.selected[categoryIndex(c)] > 0;
}

// The responsibility code a category's operator must hold, and the warning
// when the operator does not.
std::string_view responsibilityCode(ReaderCategory c);
std::string_view responsibilityWarning(ReaderCategory c);
// The refusal of an operator who lacks the category's responsibility (empty
// when the operator holds it or none is named).
std::string checkReaderOperator(DataContext& ctx, ReaderCategory c, std::uint16_t flockOperator);

// Print's warning for a ticked category nothing was posted in.
std::string nothingPostedWarning(ReaderCategory c);

// The category as the two dialogs name it ("Body Condition Scores").
std::string_view categoryText(ReaderCategory c);

// The Post dialog: a category without selected rows cannot be ticked, the
// others start ticked, each named with its count ("Body Condition Scores (12)").
struct PostCategories {
    PerCategory counts{};
    CategoryChoice ticked{};
    bool offered(ReaderCategory c) const { return counts[categoryIndex(c)] > 0; }
    std::string text(ReaderCategory c) const;
    void selectAll();
    void deselectAll();
};
PostCategories openPostCategories(const PerCategory& selected);

// What a long step tells as it goes: the window's message line (emptied
// once the step is done) and how far it is.
struct ReaderProgress {
    std::function<void(std::string_view text)> message{};
    std::function<void(std::uint32_t done, std::uint32_t total)> step{};
    void tell(std::string_view text) const
    {
        if (message) message(text);
    }
    void at(std::uint32_t done, std::uint32_t total) const
    {
        if (step) step(done, total);
    }
};

// Import: the reader's file chosen in the hand-held import folder (the
// program's own folder stays where it is), read into the window's rows
// through `runner` (a window's worker, whose Cancel keeps nothing of the
// run), the statistics told, the error log printed on request and the file
// moved to the archive folder when more rows were taken than refused.
struct ReaderImportRun {
    std::optional<std::filesystem::path> file;   // nullopt: the dialog was cancelled
    std::optional<StickReaderImport> import;     // nullopt: no CSV file to read, or the reading cancelled
    bool cancelled = false;                      // the rows and log as before, nothing told or moved
    ArchiveMove archive;
    // The window's rows counted on the worker once they were written (a
    // large file's rows are not walked again on the window's thread).
    std::optional<ReaderCounts> counts;
};
ReaderImportRun runStickReaderImport(DataContext& ctx, UserPort& port, const HandHeldFolders& folders, Date today,
                                     const std::function<void(const std::filesystem::path&)>& printLog,
                                     const ImportRunner& runner = {});
std::string readerImportStatistics(const StickReaderCounts& counts);

// The message line of a category's posting.
std::string_view postingMessage(ReaderCategory c);

// Post: each category ticked that has selected rows, in the order of the
// categories, with its operator, all of them in one scope run through `run`
// (a window's worker under its bar, which then follows the postings in
// place of `progress`; at once on `ctx` when unset): a cancel there leaves
// every row and record as it was and tells nothing. A ewe her breeding
// group does not list is told after the posting. The PD date of the last
// pregnancy posting, or a null date when none ran.
Date postReaderCategories(DataContext& ctx, UserPort& port, const CategoryChoice& chosen, const PerCategory& selected,
                          const ReaderOperators& operators, const PostingStamp& stamp,
                          const ReaderProgress& progress = {}, const WorkRunner& run = {});

// Print: the analysis of each category ticked, or its warning when nothing
// of it was posted. `diagnosed` is where the pregnancy analysis starts. The
// rows each analysis refreshes first are refreshed through `run` (the
// window's worker); once the user stopped one, nothing more prints.
void printReaderAnalyses(DataContext& ctx, UserPort& port, reports::ReportHost& host, const CategoryChoice& chosen,
                         const PerCategory& posted, Date diagnosed, Date today, const WorkRunner& run = {});

// The fertility analysis of the pregnancy results posted from `diagnosed`
// on: the one place Print reaches it from.
void printReaderPregnancyAnalysis(DataContext& ctx, reports::ReportHost& host, Date diagnosed);

}  // namespace vlk::readerfiles
