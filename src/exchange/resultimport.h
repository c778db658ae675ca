// What the registry's result imports share: the result file read whole (each
// field cut to the width the registry's layout gives it), the rows applied
// in write scopes of at most a hundred rows read, so that other users see
// each block complete or not at all, the error log of rejected rows and
// warnings, the result log rows of the accepted notifications in the
// window's own WRKTAB02, and the summary told at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::exchange {

// One line of the error log: the identity that labels it and its text.
struct ImportLogEntry {
    std::string identity;
    std::string message;
};

struct ResultImportOutcome {
    std::string refusal;            // the file is not one of these results: nothing was changed
    std::uint32_t received = 0;
    std::uint32_t accepted = 0;
    std::vector<ImportLogEntry> errors;
    std::string summary;
};

using ResultRecord = std::vector<std::string>;

// The records of the file, each field at most `width` characters; nullopt,
// with `error`, when it cannot be read.
std::optional<std::vector<ResultRecord>> readResultFile(const std::filesystem::path& file, std::size_t fields,
                                                        std::size_t width, std::string& error);

// Runs `apply` on every record, in write scopes over `tables` that are
// committed each time a hundred rows have been read (the heading rows count).
void applyInBlocks(DataContext& ctx, std::string_view procedure, std::string_view tables,
                   const std::vector<ResultRecord>& records, const std::function<void(const ResultRecord&)>& apply);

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
