// The dictionary text file (*.TXD) from which the reports' catalogue of
// tables and fields is built or refreshed: its line format read into tables
// and fields, nothing written. The file comes from outside: any bytes give a
// result, lines are cut at 1024 characters, and what cannot be read is
// passed over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The TopSpeed tables of the file with their field entries, in the file's
// order. Without a filter every TopSpeed table is read with its own prefix.
std::vector<TxdTable> parseTxd(const std::vector<std::string>& lines, const TxdTableFilter& filter = {});

// The text file read whole; false with a reason the user can read.
bool readTxdFile(const std::filesystem::path& path, std::vector<std::string>& lines, std::string& error);

// The derived values of a field from its type word, picture and logical mark.
void deriveFieldClass(TxdField& field, bool logical);

}  // namespace vlk::codes
