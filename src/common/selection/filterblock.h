// The block of animal filters that the report option windows and the
// summaries' compile-and-print windows carry: flock, breed, lactation number,
// gender and the four group selections (breeding, production and feeding
// groups, where-is-animal codes), each switched on by its tick; what ticking,
// typing and choosing in the block do; and the test an animal must pass
// while a compile walks the master records.
//
// FilterBlockEditor is the block without its window: it holds the values
// shown, decides what a tick or an entry left does and says when a lookup
// must open; the window shows what it holds and opens the lookups. A window
// that carries only some of the rows (no gender, no groups) simply never
// ticks the others.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/selection/selectionqueues.h"

namespace vlk {
class DataContext;
}

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::common {

inline constexpr std::string_view LactationRangeWarning =
    "The Maximum Lactation Number cannot be\rSmaller then the Minimum Lactation Number.";

// A system code chosen in a code filter row: its category's code, the
// internal number that compiles compare (0: none chosen) and its description.
struct CodeChoice {
    std::string code;
    std::uint16_t number = 0;
    std::string description;
};

// A code typed into a row of `category` (breed "000"), as the row looks it
// up: a numeric code with three figures ("7" is "007"), other text in
// capitals; nullopt when the system codes hold none such (the row's lookup
// opens), and for a blank entry.
std::optional<CodeChoice> findCodeChoice(DataContext& ctx, std::string_view category, std::string_view typed);
// A code row ticked with a code the system codes do not hold (its lookup left
// unchosen, the typed code still shown) would filter on no code at all: the
// refusal that names the entry (`entryName`), else nullopt. A blank code
// stands: it asks for the animals or lambings without one.
std::optional<std::string> unknownCodeRefusal(bool ticked, const CodeChoice& choice, std::string_view entryName);
inline constexpr std::string_view GenderCodeEntry = "Gender Code";

// The genders that never lactate ("000", "002", "004"): choosing one switches
// the lactation filter off, and ticking the lactation filter clears one.
bool neverLactates(std::string_view genderCode);

// How a window's block departs from the common one.
struct FilterBlockRules {
    // The breed stands without the flock: its code is looked up among all
    // the breeds while no flock is chosen (the dispensary usage's filter).
    bool breedWithoutFlock = false;
    // The lactation range tests the female genders only; every other gender
    // passes it untested (the health activities' filter).
    bool othersPassLactation = false;
    // The lowest lactation is checked as it is left too, against a highest
    // that is not 0 (the dispensary usage's filter).
    bool minimumChecked = false;
    // Flock, breed and gender are ticked as the window opens (the system's
    // flock and breed, gender "001") and Compile refuses while one of the
    // three is not ticked (the group growth analyses, which also keep the
    // flock breed's number).
    bool compulsory = false;
};

inline constexpr std::string_view CompulsoryFilterWarning = "A Specific Flock, Breed and Gender is Compulsory";

struct FilterBlock {
    FilterBlockRules rules;
    bool flock = false;
    std::uint16_t flockNumber = 0;   // 0 while ticked: every flock
    std::string flockName;
    bool breed = false;
    std::string breedCode;           // blank while ticked: no animal passes
    std::string breedName;
    std::uint32_t breedNumber = 0;   // the flock breed's HDHBT:BRDNUMB; 0 when not on file
    bool lactation = false;
    std::uint16_t minLactation = 0;
    std::uint16_t maxLactation = 0;
    bool gender = false;
    CodeChoice genderCode;           // number 0 while ticked: only animals without a gender
    GroupCriteria groups;            // which group selections are on
    GroupSelection chosen;           // what their selection windows chose

    bool passesFlock(std::uint16_t flock) const;
    bool passesBreed(std::string_view breed) const;
    bool passesLactationRange(std::uint16_t lactation) const;
    bool passesGender(std::uint16_t gender) const;
    bool passesGroups(DataContext& ctx, const dict::ADAMD::Record& a) const;
    // Ticked with its highest below its lowest: a compile refuses it.
    bool lactationRangeRefused() const { return lactation && maxLactation < minLactation; }
};

// The per-animal test of a compile, in its order: alive and in the flock
// (in-flock status "000" or "001") unless `liveOnly` is false; the flock; the
// breed; the lactation range, which only the genders numbered in `females`
// pass (others pass it untested under `othersPassLactation`); the gender; the
// group selections.
bool passesFilterBlock(DataContext& ctx, const FilterBlock& block, const dict::ADAMD::Record& a,
                       std::span<const std::uint16_t> females, bool liveOnly = true);

// The controls of the block a rule sends the focus to.
enum class BlockControl {
    None,
    FlockTick,
    FlockNumber,
    BreedCode,
    MinLactation,
    MaxLactation,
    GenderCode,
    BreedTick,
    GenderTick
};

// What the window does once a rule ran: show the block again, open the
// entry's lookup (the globals it reads are set), or tell the warning; then
// move the focus where the rule says.
struct BlockOutcome {
    enum class Then { Show, OpenLookup } then = Then::Show;
    BlockControl focus = BlockControl::None;
    std::string warning{};
};

class FilterBlockEditor {
public:
    FilterBlockEditor(DataContext& ctx, FilterBlock& block) : ctx_(ctx), block_(block) {}

    FilterBlock& block() { return block_; }
    const FilterBlock& block() const { return block_; }

    // The compulsory rows as a window under `compulsory` opens: flock and
    // breed ticked with the system's own, the gender ticked on "001".
    void presetCompulsory();

    // The ticks. The flock's fills in the system's own flock (else the only
    // one) while none is entered; the breed's stands only with the flock's
    // and fills in the system's default breed; the lactation's clears a
    // gender that never lactates; a group's only switches its selection on or
    // off (the window opens the selection window as it is ticked).
    BlockOutcome tickFlock(bool on);
    BlockOutcome tickBreed(bool on);
    BlockOutcome tickLactation(bool on);
    BlockOutcome tickGender(bool on);

    // Entries left, with what they hold. A breed left while no flock is
    // chosen is kept as typed and the flock filled in first, the focus sent there.
    BlockOutcome leaveFlock(std::uint32_t typed);
    BlockOutcome leaveBreed(std::string_view typed);
    BlockOutcome leaveGender(std::string_view typed);
    void setLactation(std::uint16_t minimum, std::uint16_t maximum);
    // The lowest left: under `minimumChecked`, refused above a highest that is not 0.
    BlockOutcome leaveMinLactation(std::uint16_t typed);
    // The highest entered while 0 takes the lowest.
    void enterMaxLactation();
    BlockOutcome leaveMaxLactation(std::uint16_t typed);

    // F4: the breed's lookup lists the flock's breeds (none before a flock,
    // all of them under `breedWithoutFlock`).
    BlockOutcome lookupBreed();
    // Whether the breed's lookup lists every breed rather than the flock's.
    bool breedFromAllBreeds() const { return block_.rules.breedWithoutFlock && block_.flockNumber == 0; }
    // A lookup answered: what was chosen, or nothing (the typed value stays,
    // its name goes, the focus returns to it).
    void chooseFlock(std::uint16_t flock, std::string_view name);
    void chooseBreed(std::string_view breed);
    BlockOutcome chooseGender(const CodeChoice& gender);
    BlockOutcome flockLookupCancelled();
    BlockOutcome breedLookupCancelled();
    BlockOutcome genderLookupCancelled();

    // What Compile refuses of the block before it compiles: a compulsory row
    // not ticked (the focus on its tick), the lactation range (on its lowest).
    std::optional<BlockOutcome> compileRefusal() const;

    // Whether the entry is required: ticked, and for the flock a number in it.
    bool required(BlockControl control) const;

private:
    void fillFlock(std::uint16_t flock);
    void takeBreedNumber();
    BlockOutcome flockFirst();

    DataContext& ctx_;
    FilterBlock& block_;
};

// The system parameters' default breed when the breed table holds it, else blank.
std::string presetBreed(DataContext& ctx);

}  // namespace vlk::common
