// Comma-separated files exchanged with outside parties.
//
// Reading: a file is read a block at a time, so that a file of any size
// takes little memory: one pass over it first decides its encoding as a
// text-line file's is decided (UTF-8 with or without a byte-order mark, else
// Windows-1252, for the whole file), then the records are decoded as they are
// read. A record longer than kLongestCsvRecord stops the reading. A string of
// bytes (setData) is decoded at once. A record is one line, or more where a
// quoted field holds a line break; LF and CRLF both end a record, and the last one needs no line
// end. A field is either unquoted, taken exactly as written (no blanks
// trimmed), or wholly enclosed in double quotes, inside which the separator
// and line breaks are text and "" is one quote; line breaks inside quotes are
// kept as they stand in the file. Lines holding nothing but blanks are
// skipped. A quote inside an unquoted field, text between a closing quote
// and the next separator, or a quote never closed stops the reading: next()
// returns false from then on and error() says "line N: ..." with the line
// the fault is on (for a quote never closed, the line it opened on).
//
// Writing: records go to a temporary file beside the target, renamed over it
// on commit() (see ReplacingFile). Text fields are enclosed in quotes with
// inner quotes doubled; numbers are written bare unless they hold the
// separator, a quote or a line break, which only quotes can carry. By default
// records end with CRLF and text is written in Windows-1252 (a character with
// no byte becomes '?'). Files for other parties are written with the default
// options and every field bare (addField(value, false)): a field is quoted
// only when it holds the separator, a quote or a line break.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/textlinefile.h"

namespace vlk {

inline constexpr std::size_t kLongestCsvRecord = std::size_t{4} << 20;
inline constexpr std::size_t kCsvBlock = std::size_t{1} << 20;

class CsvReader {
public:
    // Throws std::invalid_argument for a separator that is a quote, a line end
    // or not ASCII. A file is read `blockSize` bytes at a time.
    explicit CsvReader(char separator = ',', std::size_t blockSize = kCsvBlock);

    // False, with error(), when the file cannot be read.
    bool open(const std::filesystem::path& path);
    // The bytes a file would hold.
    void setData(std::string_view bytes);

    // The fields of the next record; false at the end or on a malformed record.
    bool next(std::vector<std::string>& fields);
    // The first line of the record just read, counting from 1.
    int lineNumber() const { return lineNumber_; }
    // The blank lines skipped before the record just read (after the last
    // record, when next() found no more: those at the file's end).
    int blankLinesBefore() const { return blankLines_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    enum class Parse { Done, Failed, NeedMore };
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    bool fail(int line, std::size_t column, std::string_view what);
    void skipBlankLines();
    Parse readRecord(std::vector<std::string>& fields);
    // Drops what was read before pos_ and adds the next block of the file;
    // false at its end (or on a failed read, error_ set).
    bool more();
    bool readBlock(std::string& block);

    bool startOfText();

    char separator_;
    std::size_t blockSize_;
    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 1;         // physical line at pos_
    int lineNumber_ = 0;
    int blankLines_ = 0;
    std::string error_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::filesystem::path path_;
    bool atEnd_ = true;    // nothing more of the file to add
    bool utf8_ = true;
    long textStart_ = 0;   // past a byte-order mark
    std::string carry_;    // the start of a character cut off at a block's end
};

struct CsvWriteOptions {
    char separator = ',';
    // Every field in quotes, numbers and empty fields ("") too, as some
    // formats want.
    bool quoteAll = false;
    std::string lineEnd = "\r\n";
    FileEncoding encoding = FileEncoding::Windows1252;
};

class CsvWriter {
public:
    // Throws std::invalid_argument for a separator the reader would refuse.
    explicit CsvWriter(CsvWriteOptions options = {});

    bool open(const std::filesystem::path& target);

    // Fields of the record being built, left to right.
    void addText(std::string_view value) { addField(value, true); }
    void addNumber(std::string_view value) { addField(value, false); }
    // Unquoted, a field is still quoted where it holds the separator, a quote
    // or a line break.
    void addField(std::string_view value, bool quoted);
    // Writes the record built so far.
    bool endRecord();
    // Writes a record of text fields.
    bool writeRecord(const std::vector<std::string>& fields);

    // Ends a record still being built, then puts the file in place.
    bool commit();
    // Drops what was written; also done when the writer is destroyed uncommitted.
    void abandon();
    // ReplacingFile::dropEmpty.
    bool dropEmpty();

    const std::string& error() const { return error_; }

private:
    CsvWriteOptions options_;
    ReplacingFile file_;
    std::string record_;
    bool recordStarted_ = false;
    std::string error_;
};

}  // namespace vlk
