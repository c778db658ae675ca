// Comma-separated files that readers, scales and their software write: the
// columns found by a heading row that may stand anywhere in the file (after a
// title or blank lines), in any order, and values taken as the fixed-width
// fields of the old interchange tables took them.
//
// Records are read by the program's CSV reader (runtime/csvfile.h): a value in
// double quotes loses its quotes and keeps a comma it holds. Only the first
// `columns` values of a record are looked at, each first cut to `fieldChars`
// characters as the interchange field holding it would; a value is then taken
// without leading and trailing blanks and cut to the width asked for (a PD
// result "12" read one character wide is "1").
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/csvfile.h"
#include "runtime/decimal.h"

namespace vlk::readerfiles {

struct HeadingSearch {
    std::vector<std::string> required;
    std::vector<std::string> optional;
    // Folded: a heading matches whatever its case. Exact: only in the case given.
    bool foldCase = true;
    // Headings are searched, and values read, among the first so many columns.
    std::size_t columns = 10;
    // Each value is first cut to this many characters (0: not cut).
    std::size_t fieldChars = 80;
};

class HeadedCsvFile {
public:
    // False, with error(), when the file cannot be read.
    bool open(const std::filesystem::path& path);
    void setData(std::string_view bytes);

    // Reads records until one holds every required heading as a whole value
    // (trailing blanks cut); the data rows follow it. False at the end of the
    // file. A heading present twice maps to its first column.
    bool findHeadings(const HeadingSearch& search);
    bool has(std::string_view heading) const;

    // The next data record; false at the end or at a line the CSV reader
    // cannot read (failed(), error()).
    bool next();
    // Reads the whole file through, leaving the records where they stand, so
    // that an import refuses a file it cannot read to its end before it
    // changes anything: false, with error(), at a record that cannot be read.
    bool readsThrough();
    // The value under a heading; empty when the file has no such column.
    std::string value(std::string_view heading, std::size_t width) const;
    // The value of a column counted from 0, as value() takes it.
    std::string column(std::size_t index, std::size_t width) const;
    // The file's line the record just read starts on.
    int lineNumber() const { return reader_.lineNumber(); }

    bool failed() const { return reader_.failed() || !openError_.empty(); }
    std::string error() const { return openError_.empty() ? reader_.error() : openError_; }

private:
    CsvReader reader_;
    std::filesystem::path path_;
    std::string data_;          // the bytes set instead of a file
    HeadingSearch search_;
    std::vector<std::pair<std::string, std::size_t>> map_;
    std::vector<std::string> fields_;
    std::string openError_;
};

// What a user is told of a file that an import refused because a record of
// it cannot be read (`error` says which line and why).
std::string unreadableFileText(std::string_view error);

// A value as the old fields took it: leading and trailing blanks removed, then
// cut to `width` characters.
std::string takeValue(std::string_view raw, std::size_t width);

// A tag number as the readers write it: digits only, at least one.
bool isAllDigits(std::string_view text);

// Whole numbers as the readers' columns carry them: empty is 0, anything but
// digits (a sign, a point, a letter) is no number.
std::optional<long> readWhole(std::string_view text);

// A mass, a score or any amount read from a file: a number, or none, kept
// apart from one at or below zero, so a blank mass is never taken as 0.
struct Amount {
    enum class Kind { NotNumber, NotPositive, Valid };
    Kind kind = Kind::NotNumber;
    Decimal value;   // rounded to the places asked for; 0 unless Valid
};
// Blank text is NotPositive (nothing was supplied); a value that rounds to 0 is too.
Amount readAmount(std::string_view text, int places);

}  // namespace vlk::readerfiles
