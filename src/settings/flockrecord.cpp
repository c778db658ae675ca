#include "settings/flockrecord.h"

#include <charconv>

#include "dictionary/generated/HDATA01A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "settings/flockbreederbrowse.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The whole text as a number; nullopt for anything else.
std::optional<unsigned long> numberOf(std::string_view typed)
{
    const std::string_view t = trimmed(typed);
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> flockNumberRefusal(std::string_view typed)
{
    const auto number = numberOf(typed);
    if (number && *number >= 1 && *number <= 65535) return std::nullopt;
    return std::string(FlockNumberRangeText);
}

FormMember flockMember()
{
    FormMember m;
    m.table = &HDATA01A_decl;
    m.procedure = std::string(FlockRecordProcedure);
    m.rights = flockBreederRights(HrdInsertEntry, HrdEditEntry, HrdDeleteEntry);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        if (static_cast<const HDHBS::Record*>(record)->HRDNUMB != 0) return std::nullopt;
        return RecordRefusal{HDHBS::HRDNUMB, std::string(FlockNumberRangeText)};
    };
    return m;
}

bool clearsLanguage(std::string_view typed)
{
    if (trimmed(typed).empty()) return true;
    const auto number = numberOf(typed);
    return number && *number == 0;
}

}  // namespace vlk::settings
