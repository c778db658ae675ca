// The lambing batch window's rules without the window: its opening (the
// System Parameters' flags, the scope of the batch, the window's own work
// tables emptied), the defaults of its first tab as each is left, what Post
// says when nothing is left to post, and the question as it closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/repro/lambingbatch.h"
#include "batch/repro/lambingbatchposting.h"
#include "lambing/lambingcodes.h"

namespace vlk::batch {

// The first tab as the user left it: the defaults every row entered after
// takes, with the codes and names the tab shows, and the posting's flags.
struct LambingBatchTab {
    LambingDefaults defaults;
    std::string flockName;
    lambing::CodeText damProduction, damFeeding, damWhereIs;
    lambing::CodeText progenyProduction, progenyFeeding, progenyWhereIs;
    LambingPostSettings settings;
};

// What the batch can take, shown at the top of the first tab.
std::string lambingBatchScope();

// The window opens: the tab's flags from the System Parameters (a missing
// record ends the procedure) and the batch and its logs emptied.
LambingBatchTab openLambingBatch(DataContext& ctx);
// The window closes: the batch and its logs are emptied, posted or not.
void closeLambingBatch(DataContext& ctx);

std::optional<std::string> lambDateRefusal(Date lambDate, Date today = Date::today());
// The lambs' flock: 0 is not looked up; one not on file is chosen among the
// flocks, a cancelled choice clearing the name (false).
bool acceptLambFlock(DataContext& ctx, lambing::LambingWindows& windows, LambingBatchTab& tab);
// A group or where-is-animal default of the tab, dam's or progeny's.
enum class LambingDefault { DamProduction, DamFeeding, DamWhereIs, ProgenyProduction, ProgenyFeeding, ProgenyWhereIs };
bool acceptLambingDefault(DataContext& ctx, lambing::LambingWindows& windows, LambingBatchTab& tab,
                          LambingDefault which);
// F4 on the flock or a default: its selection window at once; a cancelled
// one changes nothing.
void lookUpLambFlock(DataContext& ctx, lambing::LambingWindows& windows, LambingBatchTab& tab);
void lookUpLambingDefault(lambing::LambingWindows& windows, LambingBatchTab& tab, LambingDefault which);

// Post with rows but none left to post: what it says instead.
std::optional<std::string> nothingToPost(DataContext& ctx);
// The question as the window closes with rows not posted; none otherwise.
std::optional<std::string> closingQuestion(DataContext& ctx);

}  // namespace vlk::batch
