/*
 * Keeps the sire recommendation rows of the work table, from typing to posting and reporting. A
 * cell typed goes through acceptSireCell, and the row left through settleSireRow, which tests all
 * four slots again and settles the mark (SELECTED) against the latest saved recommendation.
 * Posting closes the gaps of the marked rows, then runs a pass that checks each row and updates or
 * inserts its ADREP03A record. POSTED tells the later steps where a row stands: the two fill
 * functions at the end read the posted and the refused rows into WRKTAB01. The accepted relatives
 * are shared by the cell and row checks.
 */
#include "batch/records/sirerec.h"

#include <iterator>

#include "batch/frame/batchrows.h"
#include "batch/records/sirerecfilter.h"
#include "batch/frame/batchframework.h"
#include "common/animal/animalchecks.h"
#include "common/animal/inbreeding.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "health/healthrecords.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

std::string d06(Date d)
{
    // The picture is parsed once, at the first call, and kept. A null date gives an empty text.
    static const std::optional<Picture> p = Picture::parse("@d06");
    return d.isNull() ? std::string() : std::string(trimmed(p->format(d)));
}

std::string_view ordinal(int slot)
{
    static constexpr std::string_view names[] = {"1st", "2nd", "3rd", "4th"};
    // Slots count from 1, so slot 3 reads names[2], "3rd". There is no range check here: the
    // caller must keep to 1 to 4.
    return names[slot - 1];
}

// Pointers to members pair the two fields of one slot, so the slot functions can index by number
// instead of naming SIRENUMB1 to SIRENUMB4 in a switch.
struct Slot {
    std::string WRK2::Record::*identity;
    std::uint32_t WRK2::Record::*sire;
};
// The order of the entries is the slot order: kSlots[slot - 1] serves slot 1 to 4, and savedSire
// lists the saved record's sires in the same order.
constexpr Slot kSlots[] = {{&WRK2::Record::SIREIDEN1, &WRK2::Record::SIRENUMB1},
                           {&WRK2::Record::SIREIDEN2, &WRK2::Record::SIRENUMB2},
                           {&WRK2::Record::SIREIDEN3, &WRK2::Record::SIRENUMB3},
                           {&WRK2::Record::SIREIDEN4, &WRK2::Record::SIRENUMB4}};

std::uint32_t savedSire(const ADRES::Record& r, int slot)
{
    const std::uint32_t sires[] = {r.SIRENUMB1, r.SIRENUMB2, r.SIRENUMB3, r.SIRENUMB4};
    return sires[slot - 1];
}

// The animal of that identity (the first that holds it), read apart.
std::optional<ADAMD::Record> byIdentity(DataContext& ctx, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = assignString(clip(identity), 14);
    a->setRange(ADAMDZ::IDENNUMBK, 1);
    if (a->next() != 0) return std::nullopt;
    return a.rec();
}

std::optional<ADAMD::Record> byNumber(DataContext& ctx, std::uint32_t animal)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    // Number 0 stands for an empty slot and gives nullopt without a read, so callers can pass a
    // slot's number as it is.
    if (animal == 0 || a->fetch(ADAMDZ::ANIMNUMBK) != 0) return std::nullopt;
    return a.rec();
}

std::string genderCode(DataContext& ctx, const ADAMD::Record& a, std::string_view procedure)
{
    // Turns the gender number stored with the animal into its code text, which the callers
    // compare: "002" is required of a sire and "001" of a ewe. A number that cannot be found is
    // treated as a failed read, not as a refusal.
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, a.GENDER);
    if (!code.found()) common::haltOnFailedRead(ctx, code, procedure, 7, "Unable to Read Gender System Code record");
    return code.code;
}

std::optional<std::string> speciesRefusal(DataContext& ctx, std::string_view sireBreed, std::string_view eweBreed)
{
    std::string message;
    // Only a result of 1 lets the pair through; with any other result, the message filled in by
    // the check becomes the refusal.
    if (common::CheckSpecieCode(ctx, sireBreed, eweBreed, message) == 1) return std::nullopt;
    return std::string(clip(message));
}

std::optional<std::string> earlierSlotRefusal(const WRK2::Record& row, int slot, std::uint32_t sire,
                                              std::string_view identity)
{
    // Only the slots before this one are searched. With sire 9 in slots 1 and 3, slot 1 passes and
    // slot 3 is refused as "Already used as 1st Recommended Sire". So a sire typed into slot 1
    // while he stands in slot 3 is taken, and settleSireRow later empties slot 3.
    for (int s = 1; s < slot; ++s)
        if (slotSire(row, s) == sire)
            return std::string(clip(identity)) + " Already used as " + std::string(ordinal(s)) + " Recommended Sire";
    return std::nullopt;
}

// The relatives' question, asked once for a relative accepted; true when
// the sire is accepted.
bool acceptRelative(DataContext& ctx, const WRK2::Record& row, const ADAMD::Record& sire, UserPort& port,
                    AcceptedRelatives& accepted)
{
    // A pair accepted before skips both the relationship check and the question. Unrelated pairs
    // (0 bits) are let through without being stored.
    if (accepted.accepted(row.ANIMNUMB, sire.ANIMNUMB)) return true;
    const std::int32_t bits = common::CheckInbreedingLevel(ctx, row.ANIMNUMB, sire.ANIMNUMB);
    if (bits == 0) return true;
    const std::string text = "Potential In-Breeding Problem with: " + std::string(clip(sire.IDENNUMB)) + "\r\r" +
                             common::BUILDINBREEDINGMESSAGE(static_cast<std::uint32_t>(bits), clip(row.IDENNUMB)) +
                             "\r\rAccept him as a Recommended Sire";
    // No is the default button, and any answer but Yes refuses. The pair is stored after a Yes
    // alone, so a refused sire is asked about again.
    if (port.message(text, "Warning", Icon::Question, Button::Yes | Button::No, Button::No) != Button::Yes)
        return false;
    accepted.accept(row.ANIMNUMB, sire.ANIMNUMB);
    return true;
}

void tell(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

void markChanged(WRK2::Record& row)
{
    // Both fields must change together: the pass walks the marked rows but skips those already
    // posted, so a posted row that is changed again has to go back to pending to be stored anew.
    row.SELECTED = 1;
    row.POSTED = kPending;
}

}  // namespace

SireRecHeader openingSireRecHeader(DataContext& ctx, char type, Date today)
{
    SireRecHeader h;
    h.type = sireRecommendationType(type);
    h.date = today;
    // When "001" is not on file the code stays 0, and sireRecPostRefusal then holds back posting
    // until a code is chosen.
    if (const auto code = health::findSystemCode(ctx, "SIRC", "001")) {
        h.code = code->number;
        h.codeText = code->code;
        h.description = code->description;
    }
    return h;
}

bool takeRecommendationCode(DataContext& ctx, SireRecHeader& h, std::string_view typed)
{
    const std::string code = health::zeroFilled(typed);
    if (code.empty()) return true;
    const auto found = health::findSystemCode(ctx, "SIRC", code);
    if (!found) return false;
    // The header changes only after the code was found, so on false the former number, text and
    // description still belong together.
    h.code = found->number;
    h.codeText = found->code;
    h.description = found->description;
    return true;
}

std::optional<std::string> acceptRecommendationDate(const SireRecHeader& h, Date today)
{
    // Today itself is accepted; the comparison with the ewe's birth and her earlier recommendation
    // waits for the pass, where the row is known.
    if (h.date > today) return "The new Recommendation Date cannot be a Date in the future";
    return std::nullopt;
}

std::uint32_t slotSire(const WRK2::Record& row, int slot)
{
    return row.*kSlots[slot - 1].sire;
}

std::string slotIdentity(const WRK2::Record& row, int slot)
{
    return std::string(clip(row.*kSlots[slot - 1].identity));
}

void setSlot(WRK2::Record& row, int slot, std::uint32_t sire, std::string_view identity)
{
    row.*kSlots[slot - 1].sire = sire;
    row.*kSlots[slot - 1].identity = std::string(clip(identity));
}

bool closeGaps(WRK2::Record& row)
{
    bool moved = false;
    // Both parts must be blank: a slot with an identity but no sire number yet counts as filled,
    // so its text is not overwritten by a move.
    const auto empty = [&row](int slot) { return slotSire(row, slot) == 0 && slotIdentity(row, slot).empty(); };
    // Each rule moves the slots from `from` on one place up.
    const auto moveUp = [&](int into) {
        // Copying runs from the gap downwards, so each slot is read before it is overwritten. Slot
        // 4 is cleared last, or its sire would stand in both 3 and 4.
        for (int s = into; s < 4; ++s) setSlot(row, s, slotSire(row, s + 1), slotIdentity(row, s + 1));
        setSlot(row, 4, 0, {});
        moved = true;
    };
    // The rules must run from the bottom slot up, since each may open the way for the next. With
    // sires A, 0, 0, D the first gives A, 0, D, 0 and the second A, D, 0, 0. Run the other way
    // round, 0, 0, 0, D would stop at 0, 0, D, 0.
    if (!empty(4) && empty(3)) moveUp(3);
    if (!empty(3) && empty(2)) moveUp(2);
    if (!empty(2) && empty(1)) moveUp(1);
    return moved;
}

std::uint32_t closeGapsOfMarkedRows(DataContext& ctx, std::string_view procedure)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 8, "WRKTAB02");
    auto rows = ctx.access<WRK02TAB>();
    std::uint32_t marked = 0;
    for (const std::int64_t rowid : common::rowidsOrHalt(rows.manager(), WRK2Z::SELECTEDK.index, {std::int64_t{1}},
                                                         procedure, 8, "Unable to Read Work Table record")) {
        if (rows->fetchRowid(rowid) != 0) continue;
        // Counted before the gaps are looked at, so rows that need no move are included: the count
        // is the total that the posting progress shows. Rows that can no longer be read are left
        // out.
        ++marked;
        if (!closeGaps(rows.rec())) continue;
        if (const int rc = rows->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 9, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                       "Unable to Update Work Table record");
    }
    common::commitOrHalt(scope, ctx, procedure, 8, "WRKTAB02");
    return marked;
}

bool hasUnpostedRecommendations(DataContext& ctx)
{
    auto rows = ctx.access<WRK02TAB>();
    // Anything but kPosted counts, so a row that a pass refused is still reported as unposted as
    // long as it stays marked.
    for (const std::int64_t rowid : common::rowidsOrHalt(rows.manager(), WRK2Z::SELECTEDK.index, {std::int64_t{1}},
                                                         SireRecProcedure, 8, "Unable to Read Work Table record"))
        if (rows->fetchRowid(rowid) == 0 && rows.rec().POSTED != kPosted) return true;
    return false;
}

void AcceptedRelatives::keepStanding(const WRK2::Record& row)
{
    // The pairs are sorted by ewe and then sire, so the search from (ewe, 0) lands on her first
    // pair and the loop ends at the next ewe. For ewe 7 with pairs (7,3) and (7,9) and slots 9, 0,
    // 0, 0, the pair (7,3) goes. erase gives the following position, which keeps the iterator
    // valid.
    for (auto at = pairs_.lower_bound({row.ANIMNUMB, 0}); at != pairs_.end() && at->first == row.ANIMNUMB;) {
        bool stands = false;
        for (int slot = 1; slot <= 4; ++slot) stands = stands || slotSire(row, slot) == at->second;
        at = stands ? std::next(at) : pairs_.erase(at);
    }
}

std::optional<std::string> acceptSireCell(DataContext& ctx, WRK2::Record& row, int slot, std::string_view identity,
                                          UserPort& port, AcceptedRelatives& accepted)
{
    if (clip(identity).empty()) {
        // Tested before the slot is cleared, as it looks at the old sire. Blanking a cell that
        // held no sire leaves the row's mark alone.
        if (slotSire(row, slot) != 0) markChanged(row);
        setSlot(row, slot, 0, {});
        accepted.keepStanding(row);
        return std::nullopt;
    }
    const std::optional<ADAMD::Record> sire = byIdentity(ctx, identity);
    if (!sire) return "Unable to read Master Animal record for this Animal";
    if (genderCode(ctx, *sire, SireRecProcedure) != "002") return std::string(clip(identity)) + " is not a Male Animal";
    if (auto refusal = speciesRefusal(ctx, sire->BRDCODE, row.BRDCODE)) return refusal;
    if (auto refusal = earlierSlotRefusal(row, slot, sire->ANIMNUMB, identity)) return refusal;
    // Asked last, so the user is questioned only about a sire who passed the other tests. A No
    // returns an empty text, not nullopt: the sire is still refused, but the caller has nothing
    // more to tell.
    if (!acceptRelative(ctx, row, *sire, port, accepted)) return std::string();
    // Compares with the old number, so it must come before setSlot. Typing the same sire again
    // neither marks the row nor sends a posted one back to pending.
    if (slotSire(row, slot) != sire->ANIMNUMB) markChanged(row);
    setSlot(row, slot, sire->ANIMNUMB, sire->IDENNUMB);
    accepted.keepStanding(row);
    return std::nullopt;
}

void settleSireRow(DataContext& ctx, WRK2::Record& row, char type, UserPort& port, AcceptedRelatives& accepted)
{
    // The saved recommendation is read once and used twice: to give a failing slot its former sire
    // back, and at the end to decide whether the row still differs.
    const std::optional<ADRES::Record> saved = latestRecommendation(ctx, row.ANIMNUMB, type);
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string identity = slotIdentity(row, slot);
        if (identity.empty()) continue;
        std::optional<std::string> refusal;
        bool earlier = false;
        const std::optional<ADAMD::Record> sire = byIdentity(ctx, identity);
        if (!sire)
            refusal = "Unable to read Master Animal record for Sire: " + identity + "\rError: " +
                      std::string(clip(ErrorManager::lastError().text));
        else if (genderCode(ctx, *sire, SireRecProcedure) != "002")
            refusal = identity + " is not a Male Animal";
        else if (const auto species = speciesRefusal(ctx, sire->BRDCODE, row.BRDCODE))
            refusal = identity + " - " + *species;
        else if (!acceptRelative(ctx, row, *sire, port, accepted))
            refusal = std::string();
        else if ((refusal = earlierSlotRefusal(row, slot, sire->ANIMNUMB, identity)))
            earlier = true;
        if (!refusal) {
            // This mark matters for a ewe without a saved recommendation, where the end of the
            // method goes by SELECTED. With a saved one, the comparison there sets the mark
            // afresh.
            if (slotSire(row, slot) != sire->ANIMNUMB) row.SELECTED = 1;
            setSlot(row, slot, sire->ANIMNUMB, sire->IDENNUMB);
            continue;
        }
        // An empty refusal comes from the relatives' question, which the user has just answered,
        // so no second message is shown.
        if (!refusal->empty()) tell(port, *refusal);
        // A sire repeated from an earlier slot empties this one. Any other failure brings back the
        // saved sire of the same slot: with 5 and 8 saved, an unknown identity typed in slot 2
        // gives way to 8. Without a saved recommendation the slot becomes empty.
        const std::uint32_t back = earlier || !saved ? 0 : savedSire(*saved, slot);
        const std::optional<ADAMD::Record> was = byNumber(ctx, back);
        setSlot(row, slot, back, was ? std::string_view(was->IDENNUMB) : std::string_view());
    }
    // Has to wait until all slots are settled, because a slot given back or emptied above may have
    // removed an accepted relative.
    accepted.keepStanding(row);
    bool differs = false;
    // Sires are compared slot by slot, so their order counts: with 5, 8 saved, a row of 8, 5
    // differs and is marked for posting, while 5, 8 loses its mark together with any old warning
    // and rejections.
    if (saved)
        for (int slot = 1; slot <= 4; ++slot) differs = differs || slotSire(row, slot) != savedSire(*saved, slot);
    bool anySire = false;
    for (int slot = 1; slot <= 4; ++slot) anySire = anySire || slotSire(row, slot) != 0;
    const auto unchanged = [&row] {
        row.SELECTED = 0;
        row.WARNERR = 0;
        row.Rejections.clear();
    };
    if (saved) {
        if (differs)
            markChanged(row);
        else
            unchanged();
    } else if (row.SELECTED == 1) {
        // With nothing saved, a marked row is pending only if it holds a sire; a row emptied again
        // has nothing to store and is unmarked.
        if (anySire)
            row.POSTED = kPending;
        else
            unchanged();
    }
}

std::optional<std::string> sireRecPostRefusal(const SireRecHeader& h)
{
    if (h.code == 0) return std::string(NoSireRecCodeText);
    return std::nullopt;
}

namespace {

void writeRecommendation(ADRES::Record& r, const WRK2::Record& row, const SireRecHeader& h, std::string_view login)
{
    // The key fields (kind, animal, date) are left to the caller, so the same function fills both
    // a stored record being updated and a new one.
    r.SIRENUMB1 = row.SIRENUMB1;
    r.SIRENUMB2 = row.SIRENUMB2;
    r.SIRENUMB3 = row.SIRENUMB3;
    r.SIRENUMB4 = row.SIRENUMB4;
    // A slot without a sire carries no code.
    r.RECOCODE1 = row.SIRENUMB1 ? h.code : 0;
    r.RECOCODE2 = row.SIRENUMB2 ? h.code : 0;
    r.RECOCODE3 = row.SIRENUMB3 ? h.code : 0;
    r.RECOCODE4 = row.SIRENUMB4 ? h.code : 0;
    health::stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
}

void failed(DataContext& ctx, int rc, std::string_view table, std::uint16_t step, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, SireRecProcedure, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

PassOutcome sireRecPass(DataContext& ctx, const SireRecHeader& h, std::string_view login,
                        const std::function<void(std::uint32_t, std::uint32_t)>& progress,
                        const std::function<void()>& step)
{
    // The gaps are closed and committed in a scope of their own before the pass is set up, so
    // check and write see the sires already moved up. The count feeds the progress below.
    const std::uint32_t marked = closeGapsOfMarkedRows(ctx, SireRecProcedure);
    std::uint32_t done = 0;
    const std::string type(1, h.type);
    PostingPass pass;
    pass.procedure = std::string(SireRecProcedure);
    pass.tables = std::string(SireRecTables);
    pass.walk = PassWalk::Marked;
    pass.skip = MemberSkip::PostedRows;
    pass.firstStep = 1;
    pass.step = step;
    // Together with the slot fields, the four named next are the row fields that the check and
    // write functions below take their values from.
    pass.reads.assign(std::begin(SlotFields), std::end(SlotFields));
    pass.reads.insert(pass.reads.end(), {WRK2::ANIMNUMB, WRK2::BRDCODE, WRK2::RECODATE, WRK2::HPRRANKING});
    // An empty list lets the row through to be written. The tests stop at the first failure, so a
    // row carries one reason at a time.
    pass.check = [&](DataContext& c, WRK2::Record& row) -> std::vector<std::string> {
        auto ewe = c.access<ZADATA01AZ>();
        ewe->clear();
        ewe.rec().ANIMNUMB = row.ANIMNUMB;
        if (!readRowAnimal(ewe.manager(), ADAMDZ::ANIMNUMBK, SireRecProcedure, 10, "Unable to Read Master Animal record"))
            return {std::string(RecordDeletedText)};
        const Date born = ewe.rec().BRTDATE;
        // The date must lie after the birth: for a ewe born on 10 March, 10 March is refused and
        // 11 March goes on to the next test.
        if (h.date <= born)
            return {"The new Recommendation Date (" + d06(h.date) + ") is On or Before the Animals Birth Date on: " +
                    d06(born)};
        // An equal date passes here, as a second posting for the same day is meant to update that
        // day's record.
        if (h.date < row.RECODATE)
            return {"The new Recommendation Date (" + d06(h.date) +
                    ") is before a previously recorded Recommendation on: " + d06(row.RECODATE)};
        for (int slot = 1; slot <= 4; ++slot) {
            if (slotSire(row, slot) == 0) continue;
            const std::optional<ADAMD::Record> sire = byNumber(c, slotSire(row, slot));
            if (const auto species = speciesRefusal(c, sire ? std::string_view(sire->BRDCODE) : "", row.BRDCODE))
                return {"Sire: " + slotIdentity(row, slot) + " - " + *species};
        }
        // The row says a recommendation of this very date exists, so it must be readable now.
        // Otherwise the write below would find nothing to update and would insert a record
        // instead.
        if (h.date == row.RECODATE) {
            auto saved = c.access<ADREP03A>();
            saved->clear();
            saved.rec().RECOTYPE = type;
            saved.rec().ANIMNUMB = row.ANIMNUMB;
            saved.rec().RECODATE = h.date;
            if (saved->fetch(ADRES::RECOTYPEANIMNUMBRECODATEK) != 0)
                return {"Unable Read the Previously recorded Recommendation of: " + d06(h.date)};
        }
        return {};
    };
    pass.write = [&](DataContext& c, WRK2::Record& row) {
        auto r = c.access<ADREP03A>();
        r->clear();
        r.rec().RECOTYPE = type;
        r.rec().ANIMNUMB = row.ANIMNUMB;
        r.rec().RECODATE = h.date;
        // Kind, animal and date identify one recommendation, so posting twice for the same day
        // changes the stored record, and a new date adds another beside the older ones.
        if (r->fetch(ADRES::RECOTYPEANIMNUMBRECODATEK) == 0) {
            writeRecommendation(r.rec(), row, h, login);
            if (const int rc = r->tryUpdate(); rc != 0)
                failed(c, rc, "ADREP03A", 11, "Unable to Update Sire Recommendation Record");
        } else {
            // The buffer is cleared again after the failed fetch, and the key is filled in anew,
            // so that the new record starts out blank.
            r->clear();
            r.rec().ANIMNUMB = row.ANIMNUMB;
            r.rec().RECODATE = h.date;
            r.rec().RECOTYPE = type;
            // The ranking is set on a new record alone; an update leaves the stored one as it was.
            r.rec().HPRRANKING = row.HPRRANKING;
            writeRecommendation(r.rec(), row, h, login);
            if (const int rc = r->insert(); rc != 0)
                failed(c, rc, "ADREP03A", 12, "Unable to Add Sire Recommendation Record");
        }
        // The row gives up its mark once written, so hasUnpostedRecommendations passes it over
        // until a later change marks it again.
        row.SELECTED = 0;
    };
    pass.progress = [&](std::uint32_t) {
        // The number the pass hands over is ignored in favour of an own count. With 3 marked rows
        // the calls report 1, 2, 3 and then 0, which tells the receiver that the work has ended.
        // The test of progress is needed because calling an empty std::function throws.
        if (progress) progress(done < marked ? ++done : 0, marked);
    };
    return runPostingPass(ctx, pass);
}

}  // namespace

PassOutcome postSireRecommendations(DataContext& ctx, AccessControl& access, const SireRecHeader& h,
                                    std::string_view login,
                                    const std::function<void(std::uint32_t, std::uint32_t)>& progress)
{
    return postIfAllowed(ctx, access, SireRecProcedure, [&] { return sireRecPass(ctx, h, login, progress, {}); });
}

PassOutcome postSireRecommendationPass(DataContext& ctx, const SireRecHeader& h, std::string_view login,
                                       const std::function<void()>& step)
{
    // Takes the step function but no progress, the reverse of postSireRecommendations; both run
    // the same pass.
    return sireRecPass(ctx, h, login, {}, step);
}

std::optional<ADAMD::Record> sireRecEwe(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().IDENNUMB = assignString(identity, 14);
    // The key joins flock and identity, so when two flocks hold the same identity the ewe of the
    // flock typed is found, where byIdentity would take the first holder.
    if (a->fetch(ADAMDZ::FLKIDENNUMBK) != 0) return std::nullopt;
    return a.rec();
}

std::optional<std::string> sireRecEweRefusal(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                             bool flockCell)
{
    const std::optional<ADAMD::Record> ewe = sireRecEwe(ctx, flock, identity);
    if (!ewe) return std::string(NoSuchAnimalText);
    auto listed = ctx.access<WRK02TAB>();
    listed->clear();
    listed.rec().FLKNUMB = flock;
    listed.rec().IDENNUMB = assignString(identity, 14);
    // A fetch that succeeds means the ewe already has a row in the work table, and a second one is
    // refused.
    if (listed->fetch(WRK2Z::FLKIDENNUMBK) == 0)
        return flockCell ? "There is already a Recommendation record for this Animal"
                         : "There is already a Sire Recommendation record for this Animal";
    const common::SystemCodeRead status = common::FindSystemCodeNumber(ctx, ewe->INHRDSTATUS);
    if (!status.found())
        common::haltOnFailedRead(ctx, status, SireRecProcedure, 13, "Unable to Read Active System Code record");
    // Two status codes, "000" and "001", count as active; the ewe's gender is tested after this.
    if (status.code != "000" && status.code != "001") return "This is not an Active Animal";
    if (genderCode(ctx, *ewe, SireRecProcedure) != "001") return "This is not a Female Animal";
    return std::nullopt;
}

std::optional<std::string> addSireRecEwe(DataContext& ctx, std::uint16_t flock, std::string_view identity, char type,
                                         bool flockCell)
{
    if (auto refusal = sireRecEweRefusal(ctx, flock, identity, flockCell)) return refusal;
    auto row = ctx.access<WRKTAB02>();
    row->clear();
    // The ewe is read a second time here; the refusal above has already returned if she could not
    // be found, which is what the dereference relies on.
    row.rec() = sireRecRow(ctx, *sireRecEwe(ctx, flock, identity), type);
    // Must follow the assignment, which replaces the whole record and would bring back the ranking
    // from sireRecRow.
    row.rec().HPRRANKING = 0;
    if (const int rc = row->insert(); rc != 0) failed(ctx, rc, "WRKTAB02", 14, "Unable to Add Work Table record");
    return std::nullopt;
}

namespace {

std::string damIdentity(DataContext& ctx, std::uint32_t ewe)
{
    auto ped = ctx.access<ZADATA01BZ>();
    ped->clear();
    ped.rec().ANIMNUMB = ewe;
    // Goes from the ewe's pedigree record to the dam's number and from there to her identity. A
    // ewe without a pedigree record, or with dam number 0, gives an empty text.
    if (ped->fetch(ADPEDZ::ANIMNUMBK) != 0) return {};
    const std::optional<ADAMD::Record> dam = byNumber(ctx, ped.rec().GDAMNUMB);
    return dam ? std::string(clip(dam->IDENNUMB)) : std::string();
}

}  // namespace

std::uint32_t fillPostedRecommendations(DataContext& ctx, const SireRecHeader& h)
{
    // The error log uses the same work table and empties it as well, so one report must be
    // finished with before the other is filled.
    common::EMPTYWORKTABLE01(ctx, SireRecProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, SireRecProcedure, 15, "WRKTAB01");
    auto posted = ctx.access<WRK02TAB>();
    auto report = ctx.access<WRKTAB01>();
    std::uint32_t made = 0;
    for (const std::int64_t rowid :
         common::rowidsOrHalt(posted.manager(), WRK2Z::POSTEDK.index, {std::int64_t{kPosted}}, SireRecProcedure, 15,
                              "Unable to Read Work Table record")) {
        if (posted->fetchRowid(rowid) != 0) continue;
        const WRK2::Record row = posted.rec();
        const std::optional<ADAMD::Record> ewe = byNumber(ctx, row.ANIMNUMB);
        // A posted row whose ewe cannot be read goes to the halt for failed reads; the fresh
        // access is opened just to hand its table manager over. The lines below use the ewe
        // without testing again.
        if (!ewe) {
            auto missing = ctx.access<ZADATA01AZ>();
            common::haltOnFailedRead(missing.manager(), SireRecProcedure, 16, ErrorCode::NoRecord,
                                     "Unable to read Master Animal record");
        }
        report->clear();
        report.rec().INTNUMB = row.ANIMNUMB;
        // The report holds one row for each animal number. If the ewe is already there, her row is
        // updated and the animal details set at the first insert are kept.
        const bool listed = report->fetch(WRK1::INTNUMBK) == 0;
        WRK1::Record& r = report.rec();
        if (!listed) {
            // The whole record is reset after the failed fetch, so no value left in the buffer can
            // get into the new row.
            r = WRK1::Record{};
            r.INTNUMB = row.ANIMNUMB;
            r.IDENNUMB = r.STRSORT = r.GRPBREAK = std::string(clip(ewe->IDENNUMB));
            r.FLKNUMB = ewe->HRDNUMB;
            r.LACTNUMB = ewe->LACTNUMB;
            r.SIREIDEN = row.SIREIDENNUMB;
            r.BDAMIDEN = damIdentity(ctx, row.ANIMNUMB);
        }
        r.SIREIDEN1 = row.SIREIDEN1;
        r.SIREIDEN2 = row.SIREIDEN2;
        r.SIREIDEN3 = row.SIREIDEN3;
        r.SIREIDEN4 = row.SIREIDEN4;
        r.CATEGORY = row.CATEGORY;
        r.CLSRATING = row.CLSRATING;
        r.HPRRANKING = row.HPRRANKING;
        r.STRDATE = h.date;
        r.SYSCODE01 = h.codeText;
        r.SCDESC01 = h.description;
        const int rc = listed ? report->tryUpdate() : report->insert();
        if (rc != 0)
            failed(ctx, rc, "WRKTAB01", 17, listed ? "Unable to Update Work Table record" : "Unable to Add Work Table record");
        // Counts inserts and updates alike, so a ewe met twice adds 2 although the report shows
        // her once.
        ++made;
    }
    common::commitOrHalt(scope, ctx, SireRecProcedure, 15, "WRKTAB01");
    return made;
}

std::uint32_t fillRecommendationErrorLog(DataContext& ctx)
{
    common::EMPTYWORKTABLE01(ctx, SireRecProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, SireRecProcedure, 18, "WRKTAB01");
    auto refused = ctx.access<WRK02TAB>();
    auto log = ctx.access<WRKTAB01>();
    std::uint32_t made = 0;
    for (const std::int64_t rowid :
         common::rowidsOrHalt(refused.manager(), WRK2Z::POSTEDK.index, {std::int64_t{kRefused}}, SireRecProcedure,
                              18, "Unable to Read Work Table record")) {
        if (refused->fetchRowid(rowid) != 0) continue;
        const WRK2::Record& row = refused.rec();
        log->clear();
        WRK1::Record& r = log.rec();
        // Here INTNUMB is a running number, not the animal as in the posted report: the refused
        // rows become 1, 2, 3 and so on. It is raised after the row was read, so a row that is
        // gone leaves no hole, and the last number is also the count returned.
        r.INTNUMB = ++made;
        r.IDENNUMB = row.IDENNUMB;
        r.SIREIDEN1 = row.SIREIDEN1;
        r.SIREIDEN2 = row.SIREIDEN2;
        r.SIREIDEN3 = row.SIREIDEN3;
        r.SIREIDEN4 = row.SIREIDEN4;
        r.Remarks = row.Rejections;
        if (const int rc = log->insert(); rc != 0)
            failed(ctx, rc, "WRKTAB01", 19, "Unable to Add Work Table record");
    }
    common::commitOrHalt(scope, ctx, SireRecProcedure, 18, "WRKTAB01");
    return made;
}

std::string closingErrorLogText(std::uint32_t refused)
{
    return "A Problem was Encountered with - " + std::to_string(refused) +
           " - of the\rSire Recommendation Records during the Posting Process.\r\rBecause the Window was Closed "
           "prior to the Posting,\ronly a Printed Report of the problems can be Supplied.\rIt is Better to use the "
           "Post Button before the Window is Closed!\r\rAn Error Log of the Problems Encountered would now be "
           "Printed.";
}

}  // namespace vlk::batch
