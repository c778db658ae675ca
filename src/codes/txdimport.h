// The dictionary text file (*.TXD) from which the reports' catalogue of
// tables and fields is built or refreshed: its line format read into tables
// and fields, a table at a time, nothing written. The file comes from outside: any bytes give a
// result, lines are cut at 1024 characters, and what cannot be read is
// passed over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/textlinefile.h"

namespace vlk::codes {

inline constexpr std::size_t TxdLineLength = 1024;

// One field entry: what its marker, declaration and attribute lines give.
struct TxdField {
    std::string prefixField;   // "ADAMD:ANIMNUMB", upper case
    std::string name;          // "ANIMNUMB"; blank when the declaration line gave none
    std::string typeWord;      // as written ("STRING", "ulong")
    char typeClass = 'U';      // 'D' 'L' 'N' 'S' 'T' 'U'
    std::string description;
    std::string headline1;
    std::string headline2;
    std::string picture;
    std::uint16_t width = 0;
    char sumAverage = 'N';     // 'S' for a number, 'N' otherwise
    int line = 0;              // of its marker, counting from 1
};

struct TxdTable {
    std::string label;         // at most 20 characters
    std::string prefix;        // the record prefix its field markers carry
    std::string description;
    std::uint8_t restricted = 0;   // 1 for the system, user and work tables
    std::vector<TxdField> fields;
    int line = 0;              // of its table line
};

// Whether a table line's table is read, and the prefix its field markers
// carry: the line's own prefix when the whole file is imported, the stored
// one when the fields of known tables are refreshed. nullopt passes it over.
using TxdTableFilter = std::function<std::optional<std::string>(const TxdTable& fromLine)>;

// The file's lines as the import reads them: decoded (UTF-8 or Windows-1252),
// each cut at TxdLineLength characters.
std::vector<std::string> txdLines(std::string_view bytes);

// Gives the next line of a file; false at its end.
using TxdNextLine = std::function<bool(std::string& line)>;

// The TopSpeed tables of a file one at a time, in the file's order, from its
// lines as they come (each cut at TxdLineLength characters): one table and
// two of its lines are held, whatever the size of the file. Without a filter
// every TopSpeed table is read with its own prefix.
class TxdParser {
public:
    explicit TxdParser(TxdNextLine nextLine, TxdTableFilter filter = {});
    // The next table read; false after the last.
    bool next(TxdTable& table);

private:
    bool read(std::string& line);
    void unread(std::string line);

    TxdNextLine nextLine_;
    TxdTableFilter filter_;
    std::optional<std::string> pending_;
    int lineNumber_ = 0;
};

// The TopSpeed tables of the lines, all at once (TxdParser over them).
std::vector<TxdTable> parseTxd(const std::vector<std::string>& lines, const TxdTableFilter& filter = {});

// A dictionary text file read a table at a time; every open() starts again at
// its first line.
class TxdFile {
public:
    explicit TxdFile(std::filesystem::path path) : path_(std::move(path)) {}
    // False, with error(), when the file cannot be read.
    bool open(TxdTableFilter filter = {});
    // The next table; false after the last, or when the file could not be
    // read on (error() then says why).
    bool next(TxdTable& table);
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return lines_.error(); }
    // How far the read has come: the bytes read of the file's size.
    std::uint64_t bytesRead() const { return lines_.bytesRead(); }
    std::uint64_t size() const { return lines_.size(); }

private:
    std::filesystem::path path_;
    TextLineStream lines_;
    std::optional<TxdParser> parser_;
};

// The derived values of a field from its type word, picture and logical mark.
void deriveFieldClass(TxdField& field, bool logical);

}  // namespace vlk::codes
