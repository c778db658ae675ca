// The sold-to-feedlot file without its windows: a comma-separated file for
// the buying feedlot with a header record announcing the batch and one
// record per animal posted in the historical batch's work rows (its
// identity, tag, wean weight, and the feedlot's gender and breed codes),
// every record of 150 columns. The file is written as files for other
// parties are (quoted only where needed, CRLF, Windows-1252) through a
// temporary file put in place only once it is whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view FeedlotProcedure = "ExportSold_to_FeedlotInformation";
inline constexpr std::string_view FeedlotCaption = "Export the \"Sold\" to Feedlot Information...";
inline constexpr std::string_view NothingPostedText = "There is not any \"Posted\" Records that can be Exported";
inline constexpr int FeedlotColumns = 150;

// The sale date as yymmdd and the time of the export as hhmm.
std::string feedlotBatchIdentity(Date sale, Time at);
// "PB-" buyer " _ " dd-mm-yyyy " _ " hh-mm-ss ".CSV" in `folder`; a path
// separator or ".." in the buyer code becomes "_", so the file stays there.
std::filesystem::path feedlotFileName(const std::filesystem::path& folder, std::string_view buyer, Date sale, Time at);

// Writes the file from the posted rows of the caller's work table, marking
// each exported in the same scope: the animal records written, or nullopt
// (told, nothing marked and no file put in place) when it cannot be written.
std::optional<std::uint32_t> ExportSold_to_FeedlotInformation(DataContext& ctx, const std::filesystem::path& file,
                                                              std::string_view identity, Date sale,
                                                              std::uint32_t count, std::string_view login);

}  // namespace vlk::batch
