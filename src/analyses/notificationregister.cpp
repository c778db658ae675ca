/*
 * Serves the notification registers before and after their compile: it picks the opening flock and
 * breed, words the questions and messages, counts what can be printed and marks what was printed.
 * registerOpening settles on a breed so that a compile can start at once. countToPrint and
 * printRefusal then judge the compiled WRKTAB02 before printing. markPrinted comes after the form,
 * since it reads the SORTFIELD that tells printed rows from refused ones, and it updates the
 * source records and the work table in one write scope. The PRODGROUP codes link a kind to its
 * rows throughout.
 */
#include "analyses/notificationregister.h"

#include <type_traits>

#include "analyses/reportoptionwindow.h"
#include "batch/frame/batchframework.h"
#include "common/errorhandler.h"
#include "common/registry/registrybreeds.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

RightsList notificationRegisterRights(std::string_view procedure)
{
    // markPrinted asks for "PrintBtn" by this very name, so a control renamed here must be renamed
    // there.
    return RightsList{std::string(procedure), paddedControlList({"Access", "CompBtn", "PrintBtn"}),
                      RefusedControl::Hide, KitEntries{"", "", "", ""}};
}

std::string_view kindCode(NotificationKind kind)
{
    // The codes must equal the PRODGROUP that the compile writes, because markPrinted uses them as
    // the range it reads. A value outside the enumeration gives an empty code.
    switch (kind) {
    case NotificationKind::Lamb: return "LNT";
    case NotificationKind::Cancellation: return "CNT";
    case NotificationKind::Transfer: return "TNT";
    }
    return {};
}

BreedOfRegister breedOfRegister(DataContext& ctx, std::string_view breed)
{
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = assignString(clip(breed), 3);
    // The blank test comes first, so an empty breed is not looked up. It returns empty texts just
    // as an unknown breed does, and registerOpening reads those as not on file.
    if (clip(breed).empty() || b->fetch(GDBRD::BRDCODEK) != 0) return {};
    return {std::string(clip(b.rec().BREEDNAME)), std::string(clip(b.rec().SPECIECODE))};
}

std::optional<Membership> readMembership(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto m = ctx.access<HDATA01B>();
    m->clear();
    m.rec().HRDNUMB = flock;
    m.rec().BRDCODE = assignString(clip(breed), 3);
    if (m->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    Membership membership{m.rec().BRDNUMB, 0};
    const std::string_view digits = trimmed(m.rec().MEMNUMB);
    // Nine digits at most keep the value within 32 bits: 999999999 fits, while ten digits could
    // pass 4294967295. A blank, longer or non-numeric number leaves `member` at 0, and the
    // membership is still returned.
    if (!digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string_view::npos)
        membership.member = static_cast<std::uint32_t>(std::stoul(std::string(digits)));
    return membership;
}

RegisterOpening registerOpening(DataContext& ctx, std::string_view procedure)
{
    RegisterOpening opening;
    const GDSPT::Record system = readSystemParameters(ctx, procedure);
    const OpeningFlock flock = openingFlock(ctx, system);
    if (flock.number == 0) return opening;
    opening.flock = flock.number;
    opening.flockName = flock.name;
    // Writes the breed into `opening` before it is known to be on file and reports that through
    // its result, so whoever wants to try another breed must clear opening.breed first.
    const auto take = [&](const std::string& breed) {
        const BreedOfRegister known = breedOfRegister(ctx, breed);
        opening.breed = breed;
        opening.breedName = known.name;
        opening.species = known.species;
        return !known.species.empty() || !known.name.empty();
    };
    const std::string breed(clip(system.BRDCODE));
    // The system's breed is kept if the flock has a membership of it and the breed has a name or
    // species on file. Clearing it after a failed take is what lets the next test fall back on
    // onlyMembership.
    if (!breed.empty() && readMembership(ctx, opening.flock, breed) && !take(breed)) opening.breed.clear();
    if (opening.breed.empty())
        if (const auto only = onlyMembership(ctx, opening.flock)) take(only->breed);
    opening.compileAtOnce = !opening.breed.empty();
    return opening;
}

std::uint32_t PrintCounts::of(NotificationKind kind) const
{
    switch (kind) {
    case NotificationKind::Lamb: return lambs;
    case NotificationKind::Cancellation: return cancellations;
    case NotificationKind::Transfer: return transfers;
    }
    return 0;
}

PrintCounts countToPrint(DataContext& ctx)
{
    PrintCounts counts;
    auto rows = ctx.access<WRKTAB02>();
    rows->clear();
    rows->setOrder(WRK2::PRODGROUPIDENNUMBK);
    while (rows->next() == 0) {
        const WRK2::Record& r = rows.rec();
        // Rows refused by the compile and rows already marked as printed both have SELECTED 0 and
        // are no longer pending, so neither is counted again.
        if (r.SELECTED != 1 || r.POSTED != batch::kPending) continue;
        const std::string_view kind = clip(r.PRODGROUP);
        std::uint32_t* count = kind == "LNT"   ? &counts.lambs
                               : kind == "CNT" ? &counts.cancellations
                               : kind == "TNT" ? &counts.transfers
                                               : nullptr;
        if (count) ++*count;
    }
    return counts;
}

std::optional<std::string> printRefusal(DataContext& ctx, const PrintCounts& counts)
{
    // The order decides the text: an empty table gets this one, while a table whose rows are all
    // deselected or refused gets the next. nullopt means printing may go ahead.
    if (ctx.access<WRKTAB02>()->recordCount() <= 0)
        return std::string("There is not any Notification\rTransactions that can be Printed...");
    if (counts.lambs + counts.cancellations + counts.transfers == 0)
        return std::string("There is not any Selected Transactions to print");
    return std::nullopt;
}

bool formsAvailable(std::string_view breed, std::string_view species)
{
    return common::isRegistryListed(breed, species);
}

namespace {

const char* kindWord(NotificationKind kind)
{
    switch (kind) {
    case NotificationKind::Lamb: return "Lamb";
    case NotificationKind::Cancellation: return "Cancellation";
    case NotificationKind::Transfer: return "Transfer";
    }
    return "";
}

}  // namespace

std::string notAvailableText(NotificationKind kind, std::string_view breed)
{
    return std::string("The Printing of ") + kindWord(kind) + " Notifications for Breed " + std::string(clip(breed))
           + " is Currently not Available";
}

std::uint8_t sortOrderOfTab(int tab)
{
    // Tabs 0, 2 and 3 share order 1, the lamb date, which agrees with the wording in
    // orderQuestion; a change to one needs the same change in the other.
    switch (tab) {
    case 1: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 1;
    }
}

std::string orderQuestion(int tab, bool commercial)
{
    struct Wording {
        const char* tab;
        const char* lead;
        const char* by;
    };
    static const Wording words[] = {
        {"The Lamb Date Sort Tab is Active", "and the Lamb Notifications would be", "the Lamb Date."},
        {"The Progeny Identity Sort Tab is Active", "and the Lamb Notifications would be", "the Progeny Identity."},
        {"The Action Required Sort Tab is Active", "  and the Lamb Notifications would be", "the Lamb Date."},
        {"The Cancellation/Transfer Date Sort Tab is Active", "      and the Lamb Notifications would be",
         "the Lamb Date."},
        {"The Biological Dam Sort Tab is Active", "and the Lamb Notifications would be", "the Biological Dam."},
        {"The Biological Sire Sort Tab is Active", "and the Lamb Notifications would be", "the Biological Sire."}};
    // A tab outside 0 to 5 takes the first wording, the lamb date, in line with the default of
    // sortOrderOfTab.
    const Wording& w = words[tab >= 0 && tab < 6 ? tab : 0];
    std::string lead = w.lead;
    std::string ask = "    Continue with the Printing?";
    std::string first = w.tab;
    if (tab == 3) ask = "      Continue with the Printing?";
    // The commercial register drops the wider indents of these two tabs and names tab 3 after
    // cancellations alone, as its compile lists no transfers.
    if (commercial && (tab == 2 || tab == 3)) {
        lead = "and the Lamb Notifications would be";
        ask = "    Continue with the Printing?";
        if (tab == 3) first = "The Cancellation Date Sort Tab is Active";
    }
    return first + "\r" + lead + "\rPrinted according to " + w.by + "\r\r" + ask;
}

std::string cancelledPreviewText(NotificationKind kind)
{
    return std::string("The Preview Report was cancelled and\rnone of the ") + kindWord(kind)
           + " Notifications are considered\rto be printed and is therefore not Flagged as such";
}

std::string printedInformation(NotificationKind kind, std::uint32_t printed, std::uint32_t selected)
{
    return std::string(kindWord(kind)) + " Notifications Printed = " + std::to_string(printed) + "\r" + kindWord(kind)
           + " Notifications Selected = " + std::to_string(selected);
}

namespace {

// The source record of a printed row set to "T" with today's date; false
// when another user removed it meanwhile.
template <class Tag>
bool flagSource(DataContext& ctx, std::string_view procedure, std::uint32_t number, Date today, std::uint16_t step)
{
    auto source = ctx.access<Tag>();
    source->clear();
    int rc = 0;
    // Chosen at compile time because the two records name their number, flag and date fields
    // differently; with a plain `if`, both branches would have to compile for both tables.
    if constexpr (std::is_same_v<Tag, ADREP01A>) {
        source.rec().BNOTNUMB = number;
        rc = source->fetch(ADREP::BNOTNUMBK);
    } else {
        source.rec().HISNUMB = number;
        rc = source->fetch(ADHIS::HISNUMBK);
    }
    // A missing record is an expected outcome that refuses a single row, whereas another read
    // error is handed to the halt below.
    if (rc == ErrorCode::NoRecord) return false;
    if (rc != 0) common::haltOnFailedRead(source.manager(), procedure, step + 1, rc, "Unable to read the Source record");
    if constexpr (std::is_same_v<Tag, ADREP01A>) {
        source.rec().BNOTFLAG = "T";
        source.rec().BNOTDATE = today;
    } else {
        source.rec().CNOTFLAG = "T";
        source.rec().CNOTDATE = today;
    }
    // Steps count from the base of the kind: a transfer (51) reports a failed read as 52, a failed
    // source update as 53 and a failed work table update as 54.
    if (const int put = source->tryUpdate(); put != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step + 2, 1, put, source->decl().label,
                                   ErrorManager::lastError().text,
                                   std::is_same_v<Tag, ADREP01A> ? "Unable to Update Lambing record"
                                                                  : "Unable to Update History record");
    return true;
}

}  // namespace

std::optional<std::uint32_t> markPrinted(DataContext& ctx, AccessControl& access, std::string_view procedure,
                                         NotificationKind kind, Date today)
{
    // Tested before the write scope opens, so a refusal changes nothing. nullopt thus differs from
    // 0, which means that printing was allowed but no record was flagged.
    if (!requireEntry(access, ctx.errors().port(), notificationRegisterRights(procedure), "PrintBtn"))
        return std::nullopt;
    const bool lambs = kind == NotificationKind::Lamb;
    const std::uint16_t step = lambs ? 31 : kind == NotificationKind::Cancellation ? 41 : 51;
    // One scope covers both tables, so a source record set to "T" and its row marked as posted are
    // committed together.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, step, lambs ? "WRKTAB02,ADREP01A" : "WRKTAB02,ADHIS01A");
    std::uint32_t printed = 0;
    auto rows = ctx.access<WRKTAB02>();
    rows->clear();
    rows.rec().PRODGROUP = std::string(kindCode(kind));
    rows->setRange(WRK2::PRODGROUPIDENNUMBK, 1);
    while (rows->next() == 0) {
        WRK2::Record& r = rows.rec();
        // What this Print counted: selected and open. A row the form refused
        // as it printed (its reason now in the rejections) was not printed.
        if (r.SELECTED == 0 || r.POSTED != batch::kPending) continue;
        // A selected row without SORTFIELD 1 is refused and keeps the reason it has. Its source
        // record is not touched, so it remains "U" or "R" for the next compile to find.
        if (r.SORTFIELD == 1) {
            const bool flagged = lambs ? flagSource<ADREP01A>(ctx, procedure, r.INTNUMB, today, step)
                                       : flagSource<ADHIS01A>(ctx, procedure, r.INTNUMB, today, step);
            if (flagged) {
                // Counts flagged source records, so a row whose record has gone is refused and
                // left out of the total.
                ++printed;
                r.POSTED = batch::kPosted;
                r.BNOTFLAG = "T";
                r.PRODDATE = today;
            } else {
                r.POSTED = batch::kRefused;
                r.Rejections = "The Notification's record is no longer on file";
            }
        } else {
            r.POSTED = batch::kRefused;
        }
        // Cleared for printed and refused rows alike, so a second call passes over them and does
        // not flag their records again.
        r.SELECTED = 0;
        if (const int rc = rows->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, step + 3, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                       "Unable to Update Work Table record");
    }
    common::commitOrHalt(scope, ctx, procedure, step, lambs ? "WRKTAB02,ADREP01A" : "WRKTAB02,ADHIS01A");
    return printed;
}

}  // namespace vlk::analyses
