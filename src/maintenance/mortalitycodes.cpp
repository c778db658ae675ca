/*
 * Fills the user-code table for one mortality category from the reasons kept as system codes.
 * CreateMortalityUserCodes asks goOnAt where to begin, then runs the member's passes, each in its
 * own write scope: selectedReasons reads the reasons, selects filters them and addCode writes the
 * chosen ones under a count that runs on through the passes. goOnAt works out what a whole run
 * would make with the same reading, filter and text functions and compares it with what is held. A
 * change to the codes or descriptions written must therefore reach both sides, or an interrupted
 * member is no longer recognised.
 */
#include "maintenance/mortalitycodes.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "maintenance/versionupgrade.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::maintenance {

using namespace vlk::dict;

namespace {

constexpr std::string_view Tables = "GUSER01A";
// Holds for a member as a whole, not for a single pass; the trial run in goOnAt and the real one
// both stop at it.
constexpr unsigned MostCodes = 255;

// Makes a pass that selects by description text, narrowed to `codes` when some are given.
// `copyFrom` counts from 1, so 1 keeps the whole description.
MortalityPass prefixed(std::string_view prefix, std::size_t copyFrom, std::uint16_t begin, std::uint16_t last,
                       std::uint16_t add, std::vector<std::string_view> codes = {})
{
    return {prefix, std::move(codes), false, copyFrom, begin, last, add};
}

// GEN copies the whole description in all eight passes.
std::vector<MortalityPass> generalPasses()
{
    // The order settles the numbering, as each pass goes on from the last code of the one before.
    // The eighth has no prefix and selects by the reason's code.
    return {
        prefixed("Accidents and Injuries - ", 1, 19, 21, 22),
        prefixed("Infectious Disease (Bacterial) - ", 1, 23, 24, 25),
        prefixed("Infectious Disease (Viral) - ", 1, 26, 27, 28),
        prefixed("Infectious Disease (Protozoa) - ", 1, 29, 30, 31),
        prefixed("Parasites - ", 1, 32, 33, 34),
        prefixed("Poisoning (Toxic Substances) - ", 1, 35, 36, 37),
        prefixed("Tumors - ", 1, 38, 39, 40),
        {{}, {}, true, 1, 41, 42, 43},
    };
}

std::vector<MortalityMember> makeMembers()
{
    // REP and URN look for the same prefix, so these lists alone keep their reasons apart: 035
    // goes to REP and 036 to URN.
    const std::vector<std::string_view> reproductive{"030", "031", "032", "033", "034", "035"};
    const std::vector<std::string_view> urinary{"036", "037"};
    return {
        {"CIR", "Create Circulatory System Mortality User Codes", 5,
         {prefixed("Blood and Cardiovascular - ", 28, 4, 6, 7)}},
        {"DIG", "Create Digestive System Mortality User Codes", 8,
         {prefixed("Abdominal Disturbances - ", 26, 9, 10, 11), prefixed("Digestive Disturbances - ", 26, 12, 13, 14)}},
        {"EAE", "Create Eye and Ear Mortality User Codes", 16, {prefixed("Eye and Ear - ", 15, 15, 17, 18)}},
        {"GEN", "Create Generalized System Mortality User Codes", 20, generalPasses()},
        {"ITG", "Create Integumentary System Mortality User Codes", 45,
         {prefixed("Skin and Connective Tissue - ", 30, 44, 46, 47)}},
        {"MET", "Create Metabolic Disorders Mortality User Codes", 49,
         {prefixed("Metabolic Disturbances - ", 26, 48, 50, 51)}},
        {"MUS", "Create Musculoskeletal System Mortality User Codes", 53,
         {prefixed("Musculoskeletal and Locomotory - ", 34, 52, 54, 55)}},
        {"NER", "Create Nervous System Mortality User Codes", 57, {prefixed("Nervous System - ", 18, 56, 58, 59)}},
        {"REP", "Create Reproductive System Mortality User Codes", 60,
         {prefixed("Reproductive and Urinary - ", 28, 61, 62, 63, reproductive), prefixed("Udder - ", 1, 64, 65, 66)}},
        {"RES", "Create Respiratory System Mortality User Codes", 68, {prefixed("Respiratory - ", 15, 67, 69, 70)}},
        {"URN", "Create Urinary System Mortality User Codes", 71,
         {prefixed("Reproductive and Urinary - ", 28, 72, 73, 74, urinary)}},
    };
}

// Two entries are equal when both code and description match, so a description edited by hand is
// enough to make goOnAt leave the category.
struct UserCode {
    std::string code, description;
    bool operator==(const UserCode&) const = default;
};

// The user codes the category holds, in code order.
std::vector<UserCode> heldCodes(DataContext& ctx, std::string_view category)
{
    std::vector<UserCode> held;
    auto codes = ctx.access<GUSER01A>();
    codes->clear();
    codes.rec().CATEGORY = std::string(category);
    // Limits the walk to the key's first part, the category; the user code then gives the order.
    codes->setRange(GUUCD::CATEGORYUSERCODEK, 1);
    int rc = 0;
    while ((rc = codes->next()) == 0)
        held.push_back({std::string(clip(codes.rec().USERCODE)), std::string(clip(codes.rec().UCDESCRIP))});
    // Running out of records is the normal end. Any other result halts, since a list cut short
    // could make goOnAt resume too early and add codes a second time.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(codes.manager(), UpgradeProcedure, 0, rc, "Unable to Read User Code Record");
    return held;
}

// The user code's description: the reason's from the pass's copy position on.
std::string copiedDescription(const MortalityPass& pass, std::string_view description)
{
    // "Respiratory - " is 14 characters long, so copying from 15 turns "Respiratory - Pneumonia"
    // into "Pneumonia". A description that ends before the copy position gives an empty text,
    // where substr could throw.
    return pass.copyFrom <= description.size() ? std::string(description.substr(pass.copyFrom - 1)) : std::string();
}

// Each reason of the pass, in code order, with `tick` called for every one
// read; `take` is given those the pass selects and returns false to stop.
template <class Tick, class Take>
void selectedReasons(DataContext& ctx, const MortalityPass& pass, Tick tick, Take take)
{
    auto reasons = ctx.access<GDATA02A>();
    reasons->clear();
    reasons.rec().CATEGORY = "MORC";
    reasons.rec().BRDCODE = "000";
    // Fixes the first two key parts, category and breed, and leaves the system code to give the
    // order. goOnAt relies on that order being the same each time.
    reasons->setRange(GDSCD::CATEGORYBREEDSYSCODEK, 2);
    while (reasons->next() == 0) {
        // Comes before the filter, so the progress also moves over reasons that are not taken.
        tick();
        const std::string code(clip(reasons.rec().SYSCODE));
        const std::string description(clip(reasons.rec().SCDESCRIP));
        if (selects(pass, code, description) && !take(description)) return;
    }
}

std::string threeDigits(unsigned count)
{
    // Three digits and the closing zero: 7 becomes "007". The leading zeros keep text order equal
    // to number order.
    char code[4];
    std::snprintf(code, sizeof code, "%03u", count);
    return code;
}

// Where the member goes on: at its first pass with its category empty; after
// the passes whose codes the category holds exactly, as a run stopped
// between two passes left them, with the count going on from the last code.
// Nullopt when the member has nothing left to make, or when the category
// holds anything else (a code entered by hand), which the member leaves.
struct GoOn {
    std::size_t pass = 0;
    // The last code already given, so the next one is count + 1; 0 for a fresh start.
    unsigned count = 0;
};
std::optional<GoOn> goOnAt(DataContext& ctx, const MortalityMember& member)
{
    const std::vector<UserCode> held = heldCodes(ctx, member.category);
    // An empty category needs no comparison and starts at pass 0 with count 0.
    if (held.empty()) return GoOn{};
    // What a whole run makes, and how many codes stand after each pass.
    std::vector<UserCode> made;
    // Running totals, one per pass. If DIG's two passes make 4 and 3 codes, this holds 4 and 7:
    // with 4 matching codes held, the member goes on at pass 1 with code 005; with 5 it is left
    // alone, and with 7 it is finished.
    std::vector<std::size_t> afterPass;
    for (const MortalityPass& pass : member.passes) {
        // A trial run: nothing is written, and the empty tick leaves the progress where it is.
        selectedReasons(ctx, pass, [] {}, [&](std::string_view description) {
            if (made.size() == MostCodes) return false;
            made.push_back({threeDigits(static_cast<unsigned>(made.size()) + 1), copiedDescription(pass, description)});
            return true;
        });
        afterPass.push_back(made.size());
    }
    // As many codes as a whole run makes means finished, more means additions. The size test also
    // keeps std::equal from reading past the end of `made`.
    if (held.size() >= made.size() || !std::equal(held.begin(), held.end(), made.begin())) return std::nullopt;
    const auto stopped = std::find(afterPass.begin(), afterPass.end(), held.size());
    if (stopped == afterPass.end()) return std::nullopt;
    // find stops at the first pass with this total. If the next one made nothing, it is simply run
    // again and again makes nothing.
    return GoOn{static_cast<std::size_t>(stopped - afterPass.begin()) + 1, static_cast<unsigned>(held.size())};
}

void beginPass(std::optional<WriteScope>& scope, DataContext& ctx, std::uint16_t position)
{
    // emplace destroys the scope held before, so the caller must have committed that one first.
    scope.emplace(ctx);
    common::haltUnlessStarted(*scope, ctx, UpgradeProcedure, position, Tables);
}

// Nothing of the record is used. The read makes sure that the category exists among the MOCC
// system codes and halts the upgrade if it does not.
void readCategory(DataContext& ctx, const MortalityMember& member)
{
    auto category = ctx.access<GDATA02A>();
    category->clear();
    category.rec().CATEGORY = "MOCC";
    category.rec().BRDCODE = "000";
    category.rec().SYSCODE = std::string(member.category);
    common::fetchOrHalt(category.manager(), GDSCD::CATEGORYBREEDSYSCODEK, UpgradeProcedure, member.categoryPosition,
                        "Unable to Read \"" + std::string(member.category) + "\" Mortality Category System Code Record");
}

// The highest number in the user-code table, read through the second buffer.
std::uint32_t highestNumber(DataContext& ctx, const MortalityPass& pass)
{
    // Uses a buffer of its own, apart from the one addCode fills. Positioned at the largest 16-bit
    // number, one step back gives the highest number in use; an empty table gives 0, so numbering
    // starts at 1.
    auto last = ctx.access<GUSCDE99>();
    last->clear();
    last.rec().UCNUMBER = 0xFFFF;
    last->setPosition(GUUCD::UCNUMBERK);
    const int rc = last->previous();
    if (rc == ErrorCode::NoRecord) return 0;
    if (rc != 0) common::haltOnFailedRead(last.manager(), UpgradeProcedure, pass.lastReadPosition, rc, "Unable to Read Last Record");
    return last.rec().UCNUMBER;
}

void addCode(DataContext& ctx, const MortalityMember& member, const MortalityPass& pass, unsigned count,
             std::string_view description)
{
    // Read afresh for each code, so it follows the record just added. The sum is kept in 32 bits:
    // after 65535 it is 65536 and caught below, where 16 bits would wrap to 0.
    const std::uint32_t number = highestNumber(ctx, pass) + 1;
    auto codes = ctx.access<GUSER01A>();
    codes->clear();
    if (number > 0xFFFF)
        common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, pass.addPosition, 1, ErrorCode::InvalidValue,
                                   GUSER01A_decl.label, "The user code numbers are used up",
                                   "Unable to Add Mortality User Code Record");
    codes.rec().UCNUMBER = static_cast<std::uint16_t>(number);
    codes.rec().CATEGORY = std::string(member.category);
    codes.rec().USERCODE = threeDigits(count);
    codes.rec().UCDESCRIP = copiedDescription(pass, description);
    if (const int rc = codes->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, pass.addPosition, 1, rc, GUSER01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Add Mortality User Code Record");
}

}  // namespace

const std::vector<MortalityMember>& mortalityMembers()
{
    // Built at the first call and kept, so references to its members stay valid until the program
    // ends.
    static const std::vector<MortalityMember> members = makeMembers();
    return members;
}

bool selects(const MortalityPass& pass, std::string_view code, std::string_view description)
{
    // Goes by the first two digits alone: "301" is taken, "030" is not. Prefix and code list play
    // no part here.
    if (pass.byCode30) return code.substr(0, 2) == "30";
    // The prefix may stand anywhere in the description, and capitals must match.
    if (description.find(pass.prefix) == std::string_view::npos) return false;
    return pass.codes.empty() || std::find(pass.codes.begin(), pass.codes.end(), code) != pass.codes.end();
}

void CreateMortalityUserCodes(UpgradeStep& step, const MortalityMember& member)
{
    DataContext& ctx = step.ctx();
    const std::optional<GoOn> from = goOnAt(ctx, member);
    // Leaves before the progress is begun, so a member with nothing to do shows nothing.
    if (!from) return;
    // The position numbers decide the order. DIG has 8 against 9 and reads its category before the
    // scope opens; CIR has 5 against 4 and reads it inside.
    const bool categoryFirst = member.categoryPosition < member.passes.front().beginPosition;
    if (categoryFirst) readCategory(ctx, member);
    step.begin(member.text, 100);
    std::optional<WriteScope> scope;
    beginPass(scope, ctx, member.passes[from->pass].beginPosition);
    if (!categoryFirst) readCategory(ctx, member);
    // Not reset between passes: the second pass of DIG goes on from the last code of the first.
    unsigned count = from->count;
    bool full = false;
    for (std::size_t p = from->pass; p < member.passes.size() && !full; ++p) {
        const MortalityPass& pass = member.passes[p];
        // The first pass already has its scope. From the next one on, the finished pass is
        // committed before a new scope opens, so a stopped run leaves whole passes behind, which
        // is what goOnAt looks for.
        if (p > from->pass) {
            common::commitOrHalt(*scope, ctx, UpgradeProcedure, pass.beginPosition, Tables);
            step.reset();
            beginPass(scope, ctx, pass.beginPosition);
        }
        const auto tick = [&step] {
            step.tick();
            // The number of reasons is not known beforehand, so the bar of 100 starts over when it
            // is full.
            if (step.counter() >= 100) step.reset();
        };
        selectedReasons(ctx, pass, tick, [&](std::string_view description) {
            // Tested before the count goes up, so code 255 is still given; the note appears when a
            // further reason turns up.
            if (count == MostCodes) {
                // The code has three digits and the count one byte: the
                // member ends here, its later reasons left for the user.
                logUpgradeNote(ctx, pass.addPosition, GUSER01A_decl.label,
                               "The " + std::string(member.category) +
                                   " Mortality User Codes Stop at 255: Further Reasons Not Added");
                full = true;
                return false;
            }
            addCode(ctx, member, pass, ++count, description);
            return true;
        });
    }
    // Commits the scope still open, also when the limit ended the loop early, so the codes up to
    // 255 are kept.
    common::commitOrHalt(*scope, ctx, UpgradeProcedure, member.passes.back().beginPosition, Tables);
    step.end();
}

}  // namespace vlk::maintenance
