/*
 * Supplies the rules of a typed flock number: parsing and range, the number offered to a new
 * flock, and what happens when an existing number changes. The form kit gets these through the
 * member built here, whose change step compares the row as read with the row as typed. On a
 * difference it first moves the primary flock in the system parameters, then lets the table's
 * relations carry the other rows. A failure in the first step keeps the second from running.
 */
#include "settings/flockrecord.h"

#include <charconv>

#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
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
    // The number must use up the whole text: "12a" stops early and is refused, as are "-5", "+5"
    // and a value too large for the type.
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// The system parameters' primary flock follows its flock's new number. The
// parameters have no key a relation could follow, so it is done here, in
// the renumbering's write scope.
int carryPrimaryFlock(DataContext& ctx, std::uint16_t from, std::uint16_t to)
{
    auto system = ctx.access<GDATA03A>();
    system->clear();
    system->walkPhysicalOrderForUpdate();
    int rc = 0;
    while ((rc = system->next()) == 0) {
        if (system.rec().HRDNUMB != from) continue;
        system.rec().HRDNUMB = to;
        if (const int written = system->update(); written != 0) return written;
    }
    // Running out of rows is the normal end of the walk; another code is a failed read, told to
    // the user and returned so that the renumbering stops.
    if (rc == ErrorCode::NoRecord) return 0;
    MessageArgs args;
    args.file = GDATA03A::decl().label;
    args.errorText = ctx.db().errorText();
    args.errorCode = rc;
    ctx.errors().throwMessage(Msg::AccessError, args);
    return rc;
}

}  // namespace

std::optional<std::string> flockNumberRefusal(std::string_view typed)
{
    const auto number = numberOf(typed);
    // Tested at full width, before any narrowing to 16 bits, where 65537 would turn into 1.
    if (number && *number >= 1 && *number <= 65535) return std::nullopt;
    return std::string(FlockNumberRangeText);
}

std::uint16_t proposedFlockNumber(DataContext& ctx)
{
    auto flock = ctx.access<HDATA01A>();
    flock->clear();
    flock->setOrder(HDHBS::FLKNUMBK);
    std::uint32_t proposed = 1;
    // Stepping back from a cleared position in number order gives the highest flock; without
    // flocks it gives NoRecord and the proposal stays 1.
    int rc = flock->previous();
    if (rc == 0 && flock.rec().HRDNUMB < 65535) {
        proposed = flock.rec().HRDNUMB + 1u;
    } else if (rc == 0) {
        // The highest number is taken: the first gap from 1 on.
        flock->clear();
        flock->setOrder(HDHBS::FLKNUMBK);
        while ((rc = flock->next()) == 0) {
            // With flocks 1, 2, 4 and 65535 on file, the proposal rises to 2 and 3, then 4 is
            // greater and the walk stops with 3.
            if (flock.rec().HRDNUMB < proposed) continue;
            if (flock.rec().HRDNUMB > proposed) break;
            ++proposed;
        }
    }
    flock->clear();
    if (rc != 0 && rc != ErrorCode::NoRecord) {
        MessageArgs args;
        args.file = HDATA01A::decl().label;
        args.errorText = ctx.db().errorText();
        args.errorCode = rc;
        ctx.errors().throwMessage(Msg::AccessError, args);
        return 0;
    }
    // With no gap at all the count ends at 65536, which does not fit the field and becomes 0.
    return proposed > 65535 ? 0 : static_cast<std::uint16_t>(proposed);
}

FormMember flockMember()
{
    FormMember m;
    m.table = &HDATA01A_decl;
    m.procedure = std::string(FlockRecordProcedure);
    m.rights = flockBreederRights(HrdInsertEntry, HrdEditEntry, HrdDeleteEntry);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    // A new number carries every row that names the flock: its relations,
    // and the primary flock of the system parameters.
    m.change = [](DataContext& ctx, void* record, void* asRead) {
        const std::uint16_t from = static_cast<const HDHBS::Record*>(asRead)->HRDNUMB;
        const std::uint16_t to = static_cast<const HDHBS::Record*>(record)->HRDNUMB;
        // The same number on both sides skips the walk through the parameters; the relation update
        // still stores the other fields.
        if (from != to)
            if (const int rc = carryPrimaryFlock(ctx, from, to); rc != 0) return rc;
        return ctx.relation(HDATA01A_decl).update();
    };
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
    // "0" and "000" both clear the language, while a code with letters is no number and has to be
    // looked up.
    return number && *number == 0;
}

}  // namespace vlk::settings
