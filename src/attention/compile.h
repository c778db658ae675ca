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
#include <string>
#include <string_view>
#include <vector>

#include "attention/attentioncodes.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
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

// What one rule works with while the compile runs.
struct RuleRun {
    DataContext& ctx;
    const CompileChoices& choices;
    const CodeNumbers& codes;
    std::vector<std::string>& warnings;

    std::uint16_t codeOf(int option) const { return codes[static_cast<std::size_t>(option - 1)]; }
    void warn(std::string text) { warnings.push_back(std::move(text)); }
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

// Runs the ticked rules in option order and replaces their codes' entries in
// the flock scope in one write scope, with the last VET visit dates the user
// corrected (only those that differ from the stored ones are written). A
// failure ends the procedure (ProcedureHalted) with nothing of the run kept.
CompileResult compileAttentionList(DataContext& ctx, const CompileChoices& choices, const CompileHooks& hooks = {},
                                   const std::vector<VetVisitRow>& lastVetVisits = {});

// Deletes the entries of one code whose animals are in the flock scope (an
// entry whose animal is gone goes whenever a flock filter applies). Runs
// inside the caller's scope.
void DeleteAttentionEntries(DataContext& ctx, const CompileChoices& choices, std::uint16_t code);

}  // namespace vlk::attention
