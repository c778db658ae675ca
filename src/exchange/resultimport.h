// What the registry's result imports share: the result file read a record at
// a time (each field cut to the width the registry's layout gives it), so a
// file of any size takes little memory, and read through once before anything
// changes, so a file that cannot be read changes nothing; the rows applied
// in blocks of at most a hundred rows read inside the run's one write scope,
// so that a cancel on a window's worker part way keeps nothing of the run,
// the error log of rejected rows and warnings, the result log rows of the accepted notifications in the
// window's own WRKTAB02, and the summary told at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/csvfile.h"
#include "runtime/date.h"
#include "runtime/scratchfile.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::exchange {

// One line of the error log: the identity that labels it and its text.
struct ImportLogEntry {
    std::string identity;
    std::string message;
};

// An import's error log, kept a row at a time in a scratch file of its own
// (runtime/scratchfile.h: beside the run's work database, gone when the log
// goes), so that however many rows a file has rejected the log takes little
// memory. Rows are read back in the order they were added. A row the file
// cannot take (none could be made, the disk is full) is never kept in memory
// instead: the import halts as a failed add to its error log queue does.
class ImportLog {
public:
    // A log whose file goes to the system's temporary folder; a row it cannot
    // keep throws std::system_error with the system's reason.
    ImportLog() = default;
    // The log of `procedure`'s import on `ctx`, its file in the run's scratch
    // folder; a row it cannot keep ends the procedure at step 11, "Unable to
    // Add Memory Queue record" for the table "Que:ErrLog", with the reason.
    ImportLog(DataContext& ctx, std::string_view procedure);
    ImportLog(ImportLog&&) noexcept = default;
    ImportLog& operator=(ImportLog&&) noexcept = default;

    void push_back(const ImportLogEntry& entry);
    std::uint64_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    // Each row in turn, read from the file; false when it could not be read.
    bool forEach(const std::function<void(ImportLogEntry&&)>& row) const;
    // Each row in the order of its identity (rows of one identity in the
    // order they were added), sorted through scratch files of their own so
    // that however many rows there are the sort takes little memory; `row`
    // returns false to stop. False, with `why`, when the rows could not all
    // be read back.
    bool forEachByIdentity(const std::function<bool(ImportLogEntry&&)>& row, std::string& why) const;
    // Every row read back, for those that show them all.
    std::vector<ImportLogEntry> rows() const;

private:
    std::filesystem::path folder_;
    std::function<void(const std::string& why)> failed_;
    std::unique_ptr<ScratchFile> file_;
    std::uint64_t bytes_ = 0;
    std::uint64_t rows_ = 0;
};

struct ResultImportOutcome {
    std::string refusal;            // the file is not one of these results: nothing was changed
    std::uint32_t received = 0;
    std::uint32_t accepted = 0;
    ImportLog errors;
    std::string summary;
};

using ResultRecord = std::vector<std::string>;

// A result file's records in turn, each `fields` wide and each field at most
// `width` characters; with `blankLines`, a line holding nothing but blanks
// is a record too, every field empty.
class ResultFile {
public:
    ResultFile(std::size_t fields, std::size_t width, bool blankLines = false)
        : fields_(fields), width_(width), blankLines_(blankLines)
    {
    }
    // False, with error(), when it cannot be read.
    bool open(const std::filesystem::path& file);
    // The next record; false at the end or at one that cannot be read.
    bool next(ResultRecord& record);
    // Reads every record once and starts again at the first: false, with
    // error(), when one cannot be read. Each record read is a step of
    // `progress`, when given (whose cancel throws out of here).
    bool readThrough(WorkerProgress* progress = nullptr);
    bool failed() const { return reader_.failed(); }
    std::string error() const { return reader_.error(); }

private:
    std::filesystem::path path_;
    std::size_t fields_;
    std::size_t width_;
    bool blankLines_;
    CsvReader reader_;
    int blanksDue_ = 0;              // blank lines before `held_`, still to hand out
    std::optional<ResultRecord> held_;   // the record read after them
};

// Opens `file` and reads its first record (none: an empty file) for the
// caller's look at the heading, then, when `heading` takes it (or there is
// none), reads the file through: false when it cannot be read, or its
// heading is refused after that one record; the reading through steps
// `progress`, when given.
bool openResultFile(ResultFile& file, const std::filesystem::path& path,
                    const std::function<bool(const ResultRecord& first)>& heading,
                    WorkerProgress* progress = nullptr);
// The refusal of a file that could not be read through, with the reader's
// reason (the line and what is wrong on it): nothing was imported.
std::string unreadableImportFile(const std::filesystem::path& path, std::string_view why);

// Empties the caller's WRKTAB02, then runs `apply` on every record of the
// file from its first, all inside one write scope over `tables` whose
// blocks are committed as savepoints each time a hundred rows have been read
// (the heading rows count). With `progress`, its bar spans a block and
// stands at the rows read since the last commit; its cancel throws
// WorkCancelled out of here, the scope keeping nothing of the run.
void applyInBlocks(DataContext& ctx, std::string_view procedure, std::string_view tables, ResultFile& records,
                   const std::function<void(const ResultRecord&)>& apply, WorkerProgress* progress = nullptr);

// A result log row of the accepted notification of `identity`, numbered
// after the highest row in the table, inside the caller's scope.
void addResultLogRow(DataContext& ctx, std::string_view procedure, std::string_view kind, std::string_view description,
                     std::string_view identity, Date date);

// "Import Records Received\t= " ... with `updated` naming the records changed.
std::string importSummary(std::uint32_t received, std::string_view updated, std::uint32_t accepted,
                          std::size_t rejected);

// A field's text without the blanks around it.
std::string leftClipped(std::string_view text);
// Digits only (an empty text passes), as the registry's number fields are.
bool numericText(std::string_view text);
// The digits as a whole number without leading zeros ("0" for none).
std::string wholeNumber(std::string_view digits);

}  // namespace vlk::exchange
