// The RFID tag readers' registry: the reader locations (a two-digit code and
// a description) and the readers' serial numbers, each registered at a
// location. Neither table is numbered and neither has a reference check: a
// location with readers is kept by the relation's restrict rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

inline constexpr std::string_view LocationNotNumericWarning = "The Tag Reader Location must be a Numeric Number";
inline constexpr std::string_view ReaderNotNumericWarning = "The Tag Reader Sequence Number must be Numeric";
inline constexpr std::string_view ReaderTooSmallWarning = "The Tag Reader Sequence Number must be > 100,000,000,000";
inline constexpr std::string_view ReaderTooLargeWarning = "The Tag Reader Sequence Number must be < 274,877,906,944";
// The caption the readers' own warnings show under.
inline constexpr std::string_view ReaderWarningCaption = "Warning...";

// Both browses guard their buttons with the same entries.
inline constexpr std::string_view ReaderInsertEntry = "Insert Button";
inline constexpr std::string_view ReaderEditEntry = "Edit Button";
inline constexpr std::string_view ReaderDeleteEntry = "Delete Button";

FormMember readerLocationMember();
FormMember readerNumberMember();

// A location code as it is kept: blank stays blank, digits get two places
// ("7" -> "07"); nullopt for a code that is not numeric.
std::optional<std::string> readerLocationCode(std::string_view text);

// What is wrong with a typed serial number, or nullopt: blank passes; it must
// be digits, above 100,000,000,000 and below 2 to the power 38.
enum class ReaderNumberFault { NotNumeric, TooSmall, TooLarge };
std::optional<ReaderNumberFault> readerNumberFault(std::string_view text);
std::string_view readerNumberWarning(ReaderNumberFault fault);

// The description of the location `code`, nullopt when it is not registered.
std::optional<std::string> findReaderLocation(DataContext& ctx, std::string_view code);

}  // namespace vlk::masterdata
