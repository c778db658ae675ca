/*
 * Builds the rights list shared by the flock and breeder lists, and the form member that edits the
 * sequence counters with it. The member's record check runs the same year rule that can be called
 * on its own while the year is entered.
 */
#include "settings/flockbreederbrowse.h"

#include "dictionary/generated/HDATA01E.h"
#include "runtime/errormanager.h"

namespace vlk::settings {

using namespace vlk::dict;

RightsList flockBreederRights(std::string_view insert, std::string_view edit, std::string_view remove)
{
    RightsList list{std::string(FlockBreederBrowseProcedure),
                    paddedControlList({AccessEntry, HrdInsertEntry, HrdEditEntry, HrdDeleteEntry, BrdInsertEntry,
                                       BrdEditGeneralEntry, BrdDeleteEntry, PreInsertEntry, PreEditEntry,
                                       PreDeleteEntry, FdmInsertEntry, FdmEditEntry, FdmDeleteEntry, SeqInsertEntry,
                                       SeqEditEntry, SeqDeleteEntry}),
                    RefusedControl::Hide};
    // Only the entry names differ between callers; the control list above stays the same for all
    // of them.
    list.entries = {std::string(insert), std::string(edit), std::string(remove), ""};
    return list;
}

std::optional<std::string> sequenceYearRefusal(std::uint16_t year, Date today)
{
    // 9999 is let through first, since it lies after every current year. In 2024 the year 2024
    // passes and 2025 is refused.
    if (year == FlockSequenceYear || year <= today.year()) return std::nullopt;
    return std::string(FutureSequenceYearText);
}

FormMember sequenceCounterMember()
{
    FormMember m;
    m.table = &HDATA01E_decl;
    m.procedure = std::string(FlockBreederBrowseProcedure);
    m.rights = flockBreederRights(SeqInsertEntry, SeqEditEntry, SeqDeleteEntry);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        // The default date is taken at each check, so a form left open over New Year is judged by
        // the new year.
        const auto refused = sequenceYearRefusal(static_cast<const HDSEQ::Record*>(record)->YEAR);
        if (!refused) return std::nullopt;
        return RecordRefusal{HDSEQ::YEAR, *refused};
    };
    return m;
}

}  // namespace vlk::settings
