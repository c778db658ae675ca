/*
 * Answers for each cell of a lambing row as the user leaves it: stay, go on or go back, with the
 * messages to show. The identity comes first, then the flock if the identity alone does not settle
 * the dam; both lead to takeDam, which runs the dam check and replaces the row. The lamb's cells
 * build on that filled row, because its flock and breed select the defaults. LambingRowEdit
 * carries the state between calls, and nothing reaches the work table until saveLambingRow.
 */
#include "batch/repro/lambingbatchcells.h"

#include <algorithm>
#include <cctype>

#include "batch/repro/lambingbatchposting.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "lambing/lambingcodes.h"
#include "lambing/lambingfields.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

std::string upper(std::string_view typed)
{
    std::string text(trimmed(typed));
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Keeps the focus in the cell. Without a text there is no message either, which is how blank input
// is answered.
CellOutcome stay(std::string text = {}, std::string caption = "Warning")
{
    CellOutcome out{CellAnswer::Stay, {}};
    if (!text.empty()) out.messages.push_back({std::move(text), std::move(caption)});
    return out;
}

// Counts the animals with this identity over all flocks, as only the identity part of the key is
// fixed. The record handed back is the last one read, so it names the dam only when the count is
// 1; with 0 it is left untouched.
std::uint32_t animalsWithIdentity(DataContext& ctx, const std::string& identity, ADAMD::Record& last)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = identity;
    a->setRange(ADAMDZ::IDENNUMBK, 1);
    std::uint32_t n = 0;
    while (a->next() == 0) {
        ++n;
        last = a.rec();
    }
    return n;
}

std::optional<ADAMD::Record> animalIn(DataContext& ctx, std::uint16_t flock, const std::string& identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().IDENNUMB = identity;
    if (a->fetch(ADAMDZ::FLKIDENNUMBK) != 0) return std::nullopt;
    return a.rec();
}

// Another row of the batch on the same key values.
template <class Fill>
std::uint32_t otherRows(DataContext& ctx, const LambingRowEdit& edit, KeyId key, Fill fill)
{
    // The range covers the first two parts of the key, which the caller's fill must set. The row
    // being edited is skipped by its rowid, so it is no duplicate of itself; a new row has rowid 0
    // and is compared with the stored rows.
    auto rows = ctx.access<WRK09TAB>();
    rows->clear();
    fill(rows.rec());
    rows->setRange(key, 2);
    std::uint32_t n = 0;
    while (rows->next() == 0)
        if (rows->currentRowid() != edit.rowid) ++n;
    return n;
}

// The dam named: refused when the batch holds her already; otherwise the
// row is filled from her, unless it was filled from her before.
CellOutcome takeDam(DataContext& ctx, LambingRowEdit& edit, const ADAMD::Record& dam,
                    const LambingDefaults& defaults)
{
    // Used twice: to set the key for the duplicate search and to give the fresh row its flock and
    // identity, which CheckLambingDam does not fill.
    const auto sameDam = [&](WRK9::Record& r) {
        r.FLKNUMB = dam.HRDNUMB;
        r.IDENNUMB = dam.IDENNUMB;
    };
    if (otherRows(ctx, edit, WRK9Z::FLKIDENNUMBK, sameDam) > 0) {
        // Clearing the flag opens the flock cell again, so the user can name the same identity in
        // another flock.
        edit.damFound = false;
        return stay("There is already a Work File Record for this Animal");
    }
    // The row already belongs to this dam, so leaving her cell again keeps the codes and identity
    // typed for the lamb.
    if (edit.row.INTNUMB == dam.ANIMNUMB) return {};
    // Starting from an empty record keeps the previous dam's lamb codes out of the new row. Until
    // the check accepts her, the edited row keeps its earlier content.
    WRK9::Record fresh;
    sameDam(fresh);
    if (const auto refusal = CheckLambingDam(ctx, dam, defaults, fresh)) {
        edit.damFound = false;
        return stay(refusal->text, refusal->caption);
    }
    // A row filled before keeps its place in the list; its lamb is typed anew.
    fresh.SELPRIORITY = edit.row.SELPRIORITY != 0 ? edit.row.SELPRIORITY : NextLambingPriority(ctx);
    edit.row = fresh;
    return {};
}

// The identification, horn/poll and eye codes the registration status gives.
void identificationCodes(DataContext& ctx, WRK9::Record& row)
{
    // Registration 003 means a lamb without identity, so name and number are wiped and the methods
    // are set to the 999 codes. The horn/poll lookup is keyed by 000 and not by the breed.
    if (clip(row.REQCODE) == "003") {
        row.PROGIDEN.clear();
        row.PROGNAME.clear();
        row.CIDMNUMB = row.MIDMNUMB = common::GetIntSystemCodeData(ctx, "IDMC", row.PROGBRDCODE, "999");
        row.HORNUMB = common::GetIntSystemCodeData(ctx, "HORC", "000", "999");
        row.EYENUMB = common::GetIntSystemCodeData(ctx, "EYEC", row.PROGBRDCODE, "999");
        return;
    }
    // For the other codes the flock/breed defaults come back, which also undoes the 999 codes
    // after a switch from 003 to 002. Without a parameter row the numbers stay as they are.
    if (const auto p = lambing::flockBreedParams(ctx, row.PROGFLKNUMB, row.PROGBRDCODE)) {
        row.CIDMNUMB = p->CALFIDM;
        row.MIDMNUMB = p->MATIDM;
        row.HORNUMB = p->HORNPOLL;
        row.EYENUMB = p->EYEPIGMENT;
    }
}

// Links a cell to its code category and to the two row fields it fills, so the text and the number
// of a code are set together.
struct CodeCell {
    LambingCell cell;
    std::string_view category;
    std::string WRK9::Record::*code;
    std::uint16_t WRK9::Record::*number;
};
constexpr CodeCell kCodeCells[] = {
    {LambingCell::Gender, "GENC", &WRK9::Record::GENCODE, &WRK9::Record::GENNUMB},
    {LambingCell::Registration, "REQC", &WRK9::Record::REQCODE, &WRK9::Record::REQNUMB},
    {LambingCell::Status, "BRSC", &WRK9::Record::BRSCODE, &WRK9::Record::BRSNUMB},
    {LambingCell::Dystokia, "DYSC", &WRK9::Record::DYSCODE, &WRK9::Record::DYSNUMB},
};

// A code's own rule: its refusal, or what it sets besides itself.
std::optional<std::string> codeRule(DataContext& ctx, LambingCell cell, std::string_view code, WRK9::Record& row)
{
    switch (cell) {
        case LambingCell::Gender: {
            if (!lambing::codeIn(code, {"001", "002"}))
                return "Only Gender Codes \"001\" or \"002\" is Allowed during Batch Data Capturing of Lambings";
            const auto p = lambing::flockBreedParams(ctx, row.PROGFLKNUMB, row.PROGBRDCODE);
            // Gender 001 takes its registration from HEIFREQREG and 002 from BULLREQREG. A value
            // of 0, or no parameter row, leaves the registration already in the row.
            const std::uint16_t status = !p ? 0 : code == "001" ? p->HEIFREQREG : p->BULLREQREG;
            if (status != 0) {
                row.REQNUMB = status;
                row.REQCODE = common::GetExtSystemCodeData(ctx, status);
            }
            // Must follow the change of registration, because it decides by REQCODE. If the
            // default turns out to be 003, choosing the gender also clears the lamb's identity and
            // name.
            identificationCodes(ctx, row);
            return std::nullopt;
        }
        case LambingCell::Registration:
            if (!lambing::codeIn(code, {"002", "003"}))
                return "Only Required Registration Codes \"002\" or \"003\" is Allowed";
            identificationCodes(ctx, row);
            return std::nullopt;
        case LambingCell::Status:
            if (lambing::codeIn(code, {"011", "012"}))
                return "The Abortion Lamb Status Codes can Only be used in Association\rwith Abortions... Use the "
                       "Manual Lambing function for these Lambs";
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

bool lambingCellOpen(const LambingRowEdit& edit, LambingCell cell)
{
    // The dam can be changed only while the row is new. Her flock is asked only when the identity
    // has not settled her, and an unregistered lamb (003) has no identity or name to type.
    switch (cell) {
        case LambingCell::DamIdentity: return edit.adding();
        case LambingCell::DamFlock: return edit.adding() && !edit.damFound;
        case LambingCell::LambIdentity:
        case LambingCell::LambName: return clip(edit.row.REQCODE) != "003";
        default: return true;
    }
}

CellOutcome leaveDamIdentity(DataContext& ctx, LambingRowEdit& edit, std::string_view typed,
                             const LambingDefaults& defaults)
{
    if (!edit.adding()) return {};
    edit.damFound = false;
    const std::string identity = upper(typed);
    if (identity.empty()) return stay();
    // Stored before the lookup, since leaveDamFlock searches with the identity kept in the row.
    edit.row.IDENNUMB = identity;
    ADAMD::Record dam;
    const std::uint32_t count = animalsWithIdentity(ctx, identity, dam);
    if (count == 0) return stay("Unable to Read Master Animal record for this Animal");
    if (count > 1) {
        // Two flocks hold the identity: the user names the flock.
        edit.row.FLKNUMB = 0;
        return {};
    }
    edit.row.FLKNUMB = dam.HRDNUMB;
    // Set before takeDam, which clears it again when it refuses the dam.
    edit.damFound = true;
    return takeDam(ctx, edit, dam, defaults);
}

CellOutcome leaveDamFlock(DataContext& ctx, LambingRowEdit& edit, std::uint16_t flock, CellMove move,
                          const LambingDefaults& defaults)
{
    if (!lambingCellOpen(edit, LambingCell::DamFlock)) return {};
    // A flock means nothing without an identity, so the user is sent back to that cell.
    if (clip(edit.row.IDENNUMB).empty()) return {CellAnswer::Back, {}};
    edit.row.FLKNUMB = flock;
    if (flock == 0) return stay();
    const auto dam = animalIn(ctx, flock, std::string(clip(edit.row.IDENNUMB)));
    if (!dam) return stay("Unable to read Master Animal record for this Animal");
    // Going back checks for a duplicate only. The dam check does not run and the row is not
    // filled, as the user is about to change the identity.
    if (move == CellMove::Back) {
        const auto sameDam = [&](WRK9::Record& r) {
            r.FLKNUMB = dam->HRDNUMB;
            r.IDENNUMB = dam->IDENNUMB;
        };
        if (otherRows(ctx, edit, WRK9Z::FLKIDENNUMBK, sameDam) > 0)
            return stay("There is already a Work File Record for this Animal");
        return {CellAnswer::Back, {}};
    }
    return takeDam(ctx, edit, *dam, defaults);
}

CellOutcome leaveLambCode(DataContext& ctx, lambing::LambingWindows& windows, LambingRowEdit& edit,
                          LambingCell cell, std::string_view typed)
{
    const auto* c = std::find_if(std::begin(kCodeCells), std::end(kCodeCells),
                                 [&](const CodeCell& k) { return k.cell == cell; });
    // A cell without a code category has nothing to check and lets the user go on.
    if (c == std::end(kCodeCells)) return {};
    lambing::CodeText text{upper(typed), {}};
    if (text.code.empty()) return stay();
    std::uint16_t number = 0;
    if (!lambing::acceptCode(ctx, windows, {c->category}, text, number)) return stay();
    // The rule works on a copy that already holds the new code, because the registration rule
    // reads it from the row. A refusal drops the copy, and the edited row keeps its previous code.
    WRK9::Record row = edit.row;
    row.*c->code = text.code;
    row.*c->number = number;
    if (const auto refusal = codeRule(ctx, cell, clip(text.code), row)) return stay(*refusal, "Warning...");
    edit.row = row;
    return {};
}

CellOutcome leaveLambIdentity(DataContext& ctx, LambingRowEdit& edit, std::string_view typed)
{
    if (!lambingCellOpen(edit, LambingCell::LambIdentity)) return {};
    const std::string identity = upper(typed);
    if (identity.empty()) return stay();
    const std::uint16_t flock = edit.row.PROGFLKNUMB;
    CellOutcome out;
    // Gathers messages instead of returning at the first, so an identity held by both an animal
    // and a lambing is reported twice.
    const auto refuse = [&](const char* text) {
        out.answer = CellAnswer::Stay;
        out.messages.push_back({text, "Warning..."});
    };
    if (animalHoldsIdentity(ctx, flock, identity)) refuse("There is already an Animal with this Identity Number");
    if (lambingHoldsIdentity(ctx, flock, identity)) refuse("There is already a Lamb with this Identity Number");
    const std::uint32_t rows = otherRows(ctx, edit, WRK9Z::PROGFLKNUMBIDENK, [&](WRK9::Record& r) {
        r.PROGFLKNUMB = flock;
        r.PROGIDEN = identity;
    });
    // One message for each other batch row with this identity: two such rows give two messages.
    for (std::uint32_t i = 0; i < rows; ++i) refuse("There is already a Lamb with this Identity Number");
    // The identity enters the row only if none of the three searches objected.
    if (out.answer == CellAnswer::On) edit.row.PROGIDEN = identity;
    return out;
}

std::uint32_t lambingRowsCounted(DataContext& ctx, const LambingRowEdit& edit)
{
    // A new row is not in the table yet, so it is added once it has a dam: five stored rows and an
    // accepted new one show 6. A row being changed is already among the stored ones.
    return CountLambingRows(ctx).all + (edit.adding() && edit.row.INTNUMB != 0 ? 1 : 0);
}

void saveLambingRow(DataContext& ctx, LambingRowEdit& edit)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    // Must come before the writes, which depend on the scope having started.
    common::haltUnlessStarted(scope, ctx, LambingBatchProcedure, 47, WRKTAB09_decl.label);
    auto rows = ctx.access<WRKTAB09>();
    int rc = 0;
    if (edit.adding()) {
        rows->clear();
        rows.rec() = edit.row;
        rc = rows->tryInsert();
        // The new rowid turns the edit into a change, so saving the same row again updates it and
        // does not insert a second one.
        if (rc == 0) edit.rowid = rows->currentRowid();
    } else {
        // The stored row is fetched first to make it the current one, and only then is the buffer
        // overwritten with the edited values. A failed fetch skips the update, and its code is
        // reported below.
        rc = rows->fetchRowid(edit.rowid);
        if (rc == 0) {
            rows.rec() = edit.row;
            rc = rows->tryUpdate();
        }
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, LambingBatchProcedure, 48, 1, rc, WRKTAB09_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Work Table Record");
    common::commitOrHalt(scope, ctx, LambingBatchProcedure, 47, WRKTAB09_decl.label);
}

}  // namespace vlk::batch
