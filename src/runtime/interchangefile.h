// Import and export tables: the records of a declaration in Location Import
// or Export, read from or written to a file of an outside party.
//
// The declaration's shape tells the kind of file, as no driver is declared:
// a table whose only field is one STRING or CSTRING is a text-line file, each
// line being that field; any other table is comma-separated, one column per
// field element in record order (an array's elements row by row; memos have
// no column).
//
// Reading fills the record as by-name assignment does (setFieldValue): texts
// are cut to their field, decimals rounded to their places, integers take the
// whole part. A blank number column leaves the field zero, fewer columns than
// fields leave the rest cleared, and lines holding only blanks are skipped.
// A value a field cannot take (a letter in a number column, a number out of
// the type's range) or more columns than fields refuses the record with
// "line N: column C (FIELD): ..." in error() and the record left cleared;
// the next read goes on with the next line. A malformed line stops the file.
//
// Writing puts texts in quotes (without trailing blanks) and numbers bare:
// integers, decimals with every place ("12.50"), reals in their shortest
// form, and dates and times as their day and time counts. A format that wants
// a date written as text declares a STRING field and the caller formats it.
// A text-line record is written as its field holds it, padding included.
// Files are Windows-1252 with CRLF line ends unless the options say otherwise,
// and are put in place only by commit().
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/csvfile.h"
#include "runtime/tabledecl.h"
#include "runtime/textlinefile.h"

namespace vlk {

struct InterchangeOptions {
    char separator = ',';
    bool quoteAll = false;   // every comma-separated field in quotes
    FileEncoding encoding = FileEncoding::Windows1252;
};

class InterchangeFile {
public:
    enum class Mode { Read, Write };
    enum class Kind { Csv, TextLine };

    static Kind kindOf(const TableDecl& decl);

    InterchangeFile() = default;
    InterchangeFile(const InterchangeFile&) = delete;
    InterchangeFile& operator=(const InterchangeFile&) = delete;

    // 0, or an ErrorCode with error(): NoFile when a file to read is missing
    // and the declaration may not create it (one it may create reads as
    // empty), AccessDenied when the file cannot be read or written, DataError
    // for a declaration that is not an import or export table.
    int open(const TableDecl& decl, const std::filesystem::path& path, Mode mode,
             const InterchangeOptions& options = {});

    // Fills `record` (of the declaration's type) from the next record: 0,
    // ErrorCode::NoRecord at the end, InvalidValue for a value a field cannot
    // take, DataError for a malformed line or too many columns.
    int read(void* record);
    // Writes one record: 0, InvalidValue for a decimal too large for its
    // field or a text-line record holding a line break (nothing is written),
    // AccessDenied when the file cannot be written.
    int write(const void* record);
    // Puts a written file in place (0 or AccessDenied); nothing to do when reading.
    int commit();
    // Ends the file; a write not committed is dropped.
    void close();

    bool isOpen() const { return decl_ != nullptr; }
    Kind kind() const { return kind_; }
    // The first line of the record just read.
    int lineNumber() const { return lineNumber_; }
    const std::string& error() const { return error_; }

private:
    struct Column {
        int field;
        int element;
    };

    int fail(int code, std::string text);
    int columnError(std::size_t column, std::string_view what);
    std::string columnName(std::size_t column) const;
    bool setColumn(void* record, const Column& c, const std::string& value, std::string& why);

    const TableDecl* decl_ = nullptr;
    Mode mode_ = Mode::Read;
    Kind kind_ = Kind::Csv;
    std::vector<Column> columns_;
    std::optional<CsvReader> csvIn_;
    std::optional<CsvWriter> csvOut_;
    std::optional<TextLineReader> linesIn_;
    std::optional<TextLineWriter> linesOut_;
    std::vector<std::string> fields_;
    int lineNumber_ = 0;
    std::string error_;
};

}  // namespace vlk
