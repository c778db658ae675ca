/*
 * Describes the two reader tables to the form kit through one shared builder, and checks typed
 * codes and serial numbers before they are kept. The text checks share one digit test and touch no
 * table. The location lookup does read the database, and it expects a code already brought to two
 * places by readerLocationCode.
 */
#include "masterdata/readers.h"

#include <algorithm>
#include <cstdint>

#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// Trailing blanks do not count; leading ones make the text not numeric.
std::optional<std::string_view> digits(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // An empty text passes, since all_of holds over nothing; each caller decides what blank means
    // for its field.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return text;
}

FormMember readerMember(const TableDecl& table, std::string form, std::string browse)
{
    FormMember m;
    m.table = &table;
    m.procedure = std::move(form);
    m.rights = {std::move(browse),
                paddedControlList({AccessEntry, ReaderInsertEntry, ReaderEditEntry, ReaderDeleteEntry}),
                RefusedControl::HideAndDisable};
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    return m;
}

}  // namespace

FormMember readerLocationMember()
{
    return readerMember(GDATA09A_decl, "UpdRFIDTagReaderLocation", "BrwRFIDTagReaderLocation");
}

FormMember readerNumberMember()
{
    return readerMember(GDATA09B_decl, "UpdRFIDTagReaderNumbers", "BrwRFIDTagReaderNumbers");
}

std::optional<std::string> readerLocationCode(std::string_view text)
{
    const auto code = digits(text);
    if (!code) return std::nullopt;
    if (code->size() == 1) return "0" + std::string(*code);
    return std::string(*code);
}

std::optional<ReaderNumberFault> readerNumberFault(std::string_view text)
{
    const auto number = digits(text);
    if (!number) return ReaderNumberFault::NotNumeric;
    // Has to come before the conversion, because stoull throws on an empty string.
    if (number->empty()) return std::nullopt;
    // Thirteen digits or more are past the bound whatever they read.
    if (number->size() > 12) return ReaderNumberFault::TooLarge;
    const std::uint64_t value = std::stoull(std::string(*number));
    // Both bounds are themselves refused: 100,000,000,000 is too small, and 274,877,906,943 is the
    // highest number that passes. At most twelve digits get this far, so the value fits 64 bits.
    if (value <= 100'000'000'000ULL) return ReaderNumberFault::TooSmall;
    if (value >= 274'877'906'944ULL) return ReaderNumberFault::TooLarge;
    return std::nullopt;
}

std::string_view readerNumberWarning(ReaderNumberFault fault)
{
    switch (fault) {
    case ReaderNumberFault::NotNumeric: return ReaderNotNumericWarning;
    case ReaderNumberFault::TooSmall: return ReaderTooSmallWarning;
    case ReaderNumberFault::TooLarge: break;
    }
    return ReaderTooLargeWarning;
}

std::optional<std::string> findReaderLocation(DataContext& ctx, std::string_view code)
{
    if (clip(code).empty()) return std::nullopt;
    auto locations = ctx.access<ZGDATA09A>();
    locations->clear();
    // The code is sought as given, without padding: "7" is not turned into "07" here.
    locations.rec().READLOC = std::string(clip(code));
    if (locations->fetch(GDTRLZ::READLOCK) != 0) return std::nullopt;
    return std::string(clip(locations.rec().READDESC));
}

}  // namespace vlk::masterdata
