// The attention list's compile run: what the user chose in the compile
// window, the rules of the ticked codes run over it, and the write that
// replaces the old entries of those codes in the flock scope.
//
// The whole write is one scope: the old entries of every ticked code are
// deleted and the new ones added together, so a failure in any rule leaves
// the list as it was before the compile. Questions the rules ask are asked
// before the scope opens; the warnings they raise for single animals are
// gathered and handed to the caller after the commit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attention/attentioncodes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class RecordSpool;
}
namespace vlk::dict::ADATT {
struct Record;
}

namespace vlk::attention {

// A stored answer of a Yes/No question: 0 not asked.
inline constexpr std::int16_t kYes = 2;
inline constexpr std::int16_t kNo = 4;

struct CompileChoices {
    // 0 is every flock, unless several flocks are chosen.
    std::uint16_t flock = 0;
    bool multipleFlocks = false;
    std::vector<std::uint16_t> flocks;
    Date start;
    Date end;
    // The day the compile runs: some rules have no lower bound when the
    // window starts today or earlier.
    Date today = Date::today();
    std::array<bool, kCodeCount> ticked{};
    std::int16_t skipBarren = 0;       // "Must the Barren/Cull Animals be Ignored/Skipped"
    std::int16_t nilIgnoreMated = 0;   // "Must the Not-in-Lamb Compilation Ignore Mated Animals?"
    // The chosen health activities of "FER", "INO", "MNG", "EDC" and "FUA",
    // the dispensary items of "FUM", the steam-up production groups of "DTS"
    // and the black-mark user codes of "COM".
    std::vector<std::uint32_t> fertility;
    std::vector<std::uint32_t> inoculation;
    std::vector<std::uint32_t> management;
    std::vector<std::uint32_t> endocrine;
    std::vector<std::uint32_t> followUpActivities;
    std::vector<std::uint32_t> followUpItems;
    std::vector<std::uint32_t> productionGroups;
    std::vector<std::uint16_t> blackMarks;

    void tick(std::string_view code);
    bool isTicked(int option) const { return ticked[static_cast<std::size_t>(option - 1)]; }
};

// How the compile talks to the user. Unset members go through the context's
// user port: a question with Yes and No, No the default; each warning a
// message with the caption "Warning" and the exclamation icon.
struct CompileHooks {
    std::function<bool(std::string_view text, std::string_view caption)> ask;
    std::function<void(std::string_view text)> warn;
};

// What is read of the animal a rule visits, by (animal, lactation): kept
// for the animal in hand and the one visited before it, so that what a run
// holds does not grow with the flock.
template <class Value>
class RecentAnimals {
public:
    // The slot of (animal, lactation), and whether it was made now.
    std::pair<Value*, bool> slot(std::uint32_t animal, std::uint16_t lactation)
    {
        if (animal != animal_) {
            before_ = std::move(current_);
            current_.clear();
            animal_ = animal;
        }
        const auto [it, added] = current_.try_emplace(lactation);
        return {&it->second, added};
    }

private:
    std::uint32_t animal_ = 0;
    std::map<std::uint16_t, Value> current_;
    std::map<std::uint16_t, Value> before_;   // moved whole: what a caller holds of it stays
};

// What the rules of one run read again and again, each read once: system
// codes, in-flock statuses, flock/breed parameters, the categories of the
// health activities; and of the animal in hand its lactations' heats, latest
// mating and health records. The animals themselves are read along the key
// each walk follows, as the walk comes to them. Nothing the rules read is
// written during the run but the entries.
struct RunCache {
    RecentAnimals<std::vector<dict::ADOES::Record>> heats;
    RecentAnimals<std::vector<dict::ADMED::Record>> healthRecords;
    RecentAnimals<std::optional<dict::ADOES::Record>> matings;
    std::map<std::uint32_t, std::optional<std::uint16_t>> activityCategories;
    std::map<std::uint16_t, std::optional<std::string>> codes;
    std::map<std::uint16_t, std::string> codeErrors;
    std::map<std::uint16_t, std::uint8_t> alive;
    std::map<std::pair<std::uint16_t, std::string>, std::shared_ptr<const void>> parameters;
    std::map<std::pair<std::uint16_t, std::string>, std::string> parameterErrors;
};

class HeldEntries;

// How far a compile's write is, told as it goes, and where it may be
// stopped: any call may throw WorkCancelled, the run's write scope then
// rolling back as it unwinds, so that the deleted entries, the VET visit
// dates and the list are as they were before the run (it writes all of
// them in one scope) and no code is left emptied or part compiled.
inline constexpr int kDeletionPass = -1;

class CompileProgress {
public:
    virtual ~CompileProgress() = default;
    // Before the old entries are deleted: the length of the run, the
    // deletion having the list's entries for its room and each rule's walk
    // the data set's animals (the females' walk the rooms of all the rules
    // it serves).
    virtual void begin(int length) { (void)length; }
    // A pass starts at `at` along that length: kDeletionPass the old
    // entries' deletion; option 0 the females walked once for all the rules
    // that walk them alone; option n the rule of option n, its own walk or
    // the adding of what its part of the females' walk made.
    virtual void pass(int option, int at)
    {
        (void)option;
        (void)at;
    }
    // One step of the pass under way: an old entry read, or an animal (or a
    // health record the follow-up rules walk) read for one of its rules.
    virtual void step() {}
};

class RunProgress;

// What one rule works with while the compile runs.
struct RuleRun {
    DataContext& ctx;
    const CompileChoices& choices;
    const CodeNumbers& codes;
    std::vector<std::string>& warnings;
    RunCache cache{};
    // Where the entries and warnings go while rules walk the females
    // together; none when each rule runs alone.
    HeldEntries* held = nullptr;
    // How far the run is; none, nobody is told.
    RunProgress* progress = nullptr;

    std::uint16_t codeOf(int option) const { return codes[static_cast<std::size_t>(option - 1)]; }
    void warn(std::string text);
    // One record read by the rule's walk.
    void step();
};

// The entries and warnings of the rules that walk the females together, each
// rule's apart and in the order it made them (its entries in a scratch file
// beside the work database), added rule by rule as if each rule had walked
// the females alone.
class HeldEntries {
public:
    explicit HeldEntries(DataContext& ctx);
    ~HeldEntries();
    HeldEntries(const HeldEntries&) = delete;
    HeldEntries& operator=(const HeldEntries&) = delete;

    // The rule of `option` visits the female in hand.
    void select(int option);
    void add(const dict::ADATT::Record& entry, std::uint16_t step);
    void warn(std::string text);
    // Adds the entries `option`'s rule made, with their steps should an add
    // fail, and hands its warnings on to the run's.
    void write(int option, RuleRun& run);

private:
    struct Held {
        std::unique_ptr<RecordSpool> entries;
        std::vector<std::string> warnings;
    };
    [[noreturn]] void spoolFailed(const Held& held, std::uint16_t step);

    DataContext& ctx_;
    std::map<int, Held> held_;
    Held* current_ = nullptr;
};

// What the run did, for the caller and its tests.
struct CompileResult {
    std::vector<std::string> warnings;
    // The options whose rule the user stopped at one of its questions.
    std::vector<int> declined;
};

inline constexpr std::string_view kProcedure = "CmpAttentionList";

// A flock and breed's last VET visit as the compile window's list holds it.
struct VetVisitRow {
    std::uint16_t flock = 0;
    std::string breed;
    Date lastVisit;
    Date nextVisit;
};

// A compile made ready on the caller's thread, before anything is written:
// the code numbers read, the questions of the ticked rules asked, and the
// last VET visit dates the user corrected.
struct PreparedCompile {
    CompileChoices choices;
    CodeNumbers codes{};
    // The ticked options whose rule runs (its questions answered Yes).
    std::array<bool, kCodeCount> runs{};
    std::vector<int> declined;
    std::vector<VetVisitRow> lastVetVisits;
};
PreparedCompile prepareAttentionCompile(DataContext& ctx, const CompileChoices& choices, const CompileHooks& hooks = {},
                                        std::vector<VetVisitRow> lastVetVisits = {});

// The write of a prepared compile, on any thread with a connection of its
// own: the last VET visit dates that differ from the stored ones written,
// the old entries of every ticked code in the flock scope deleted and the
// rules run in option order, all in one write scope. Returns the warnings
// the rules raised, not yet shown. A failure ends the procedure
// (ProcedureHalted), a cancel (through `progress`) throws WorkCancelled;
// either way nothing of the run is kept.
std::vector<std::string> runAttentionCompile(DataContext& ctx, const PreparedCompile& prepared,
                                             CompileProgress* progress = nullptr);

// Each warning of a run through `hooks` (unset, a message with the caption
// "Warning" and the exclamation icon), once nothing is locked.
void showCompileWarnings(DataContext& ctx, const std::vector<std::string>& warnings, const CompileHooks& hooks = {});

// The three in turn on the caller's thread.
CompileResult compileAttentionList(DataContext& ctx, const CompileChoices& choices, const CompileHooks& hooks = {},
                                   const std::vector<VetVisitRow>& lastVetVisits = {});

// Deletes the entries of one code whose animals are in the flock scope (an
// entry whose animal is gone goes whenever a flock filter applies), a step
// of `progress` for each entry read. Runs inside the caller's scope.
void DeleteAttentionEntries(DataContext& ctx, const CompileChoices& choices, std::uint16_t code,
                            RunProgress* progress = nullptr);

// What the compile window holds while the user chooses, and its handlers:
// the flock scope and the VET visit list, the questions some options ask as
// they are ticked, the checks of Compile and the run. Nothing is written
// before Compile.
class CompileForm {
public:
    using Ask = std::function<bool(std::string_view text, std::string_view caption, bool defaultYes)>;

    // Presets the flock (the system parameters' flock, else the only one),
    // the window start (today) and the VET visit list.
    explicit CompileForm(DataContext& ctx, Date today = Date::today());

    CompileChoices choices;
    std::string flockName;
    std::vector<VetVisitRow> vetVisits;
    std::int16_t vetDatesOk = 0;   // "Is the Last VET Visit Dates Displayed correct..."
    bool editEnabled = false;      // "Edit Last Vet Visit Date"

    // A flock typed in: 0 lists every flock's rows; false when the flock does
    // not exist (the window opens the flock lookup).
    bool enterFlock(std::uint16_t flock);
    // "Select Multiple Flocks" with the flocks chosen: the warning to show
    // when none was, and the box goes back.
    std::optional<std::string> chooseFlocks(std::vector<std::uint16_t> flocks);

    // Ticking option 1..29 with what its selection window chose (health
    // activities, dispensary items, production groups, black marks); the
    // warning to show when the option cannot stay ticked.
    std::optional<std::string> tick(int option, const Ask& ask, const std::vector<std::uint32_t>& chosen = {});
    void untick(int option);
    // "Select all ... Related Options" of group `group` (the window's order:
    // reproduction, lambing, medical, production, group, general): ticks
    // its options without their own questions. The options that open a
    // selection window (13, 14 to 19, 28) take what `choose` gives them, an
    // empty choice leaving the box ticked; the reproduction and medical
    // groups then ask their VET visit question unless the edit button is
    // enabled already.
    using Choose = std::function<std::vector<std::uint32_t>(int option)>;
    void selectGroup(std::size_t group, const Ask& ask, const Choose& choose);
    // "Clear all the Options": the choices and answers stay, and dates the
    // user was editing are taken as right.
    void clearOptions();

    // Why a last VET visit date typed in the list cannot stay.
    std::optional<std::string> lastVisitRefusal(Date date) const;

    struct Refusal {
        std::string message;
        std::string focus;   // "end", "option1", "edit"
    };
    // Compile's check of the flock field as it shows `shown` (focus "flock"):
    // refused while it shows no flock on file; several flocks chosen pass.
    std::optional<Refusal> flockRefusal(std::string_view shown) const;
    // Compile's checks; a refusal is a warning and the focus it leaves.
    std::optional<Refusal> check() const;
    // Compile up to its write: the checks, the question whether the VET
    // visit dates were updated (through `ask`), then the questions of the
    // rules (through `hooks`). Nothing when a check or the question stops it.
    std::optional<PreparedCompile> prepare(const Ask& ask, Refusal* refused = nullptr, const CompileHooks& hooks = {});
    // prepare(), then the write and its warnings, here.
    std::optional<CompileResult> compile(const Ask& ask, Refusal* refused = nullptr, const CompileHooks& hooks = {});

private:
    void fillVetVisits(std::uint16_t flock, bool all);
    void askVetDates(int option, const Ask& ask, bool indented = false);
    void take(int option, std::vector<std::uint32_t> chosen);

    DataContext& ctx_;
    std::vector<VetVisitRow> asRead_;
    bool flockOnFile_ = true;
};

}  // namespace vlk::attention
