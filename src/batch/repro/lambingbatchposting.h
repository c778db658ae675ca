// The lambing batch's posting: every row of the window's WRKTAB09 not yet
// posted is validated and, without a fault, written: the service sire's
// progeny, the dam's new lactation and groups, the sire recommendations the
// batch clears, the lamb with its pedigree, breed composition and group
// history where its registration status asks for one, and the lambing. A row
// with a fault keeps only its reasons. The pass is one write scope, so a
// failure, a halt or a cancel leaves the batch as it stood before the Post.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::reports {
class ReportHost;
}

namespace vlk::batch {

// The rows of the batch by their mark.
struct LambingCounts {
    std::uint32_t faults = 0;    // not posted with faults (2)
    std::uint32_t warnings = 0;  // posted with warnings (3)
    std::uint32_t posted = 0;    // posted (1)
    std::uint32_t open = 0;      // not processed
    std::uint32_t all = 0;
};
LambingCounts CountLambingRows(DataContext& ctx);
// Rows still to post: not processed, or not posted with faults.
std::uint32_t CountUnpostedLambings(DataContext& ctx);

struct LambingPostSettings {
    bool clearNormalRecommendations = false;
    bool clearFlushingRecommendations = false;
    bool maleLambsJoinEweFamily = false;
};

// The batch creates animals: its window and its posting are guarded by the
// user's rights ("Access|PostBtn").
RightsList lambingBatchRights();

enum class LambingPosting { Posted, Declined, Incomplete, Refused, Stopped };

// The pass over the rows not yet posted, in the dams' flock and identity
// order: the error log emptied, then each row validated and written, all in
// one write scope, `step` taken once a row read inside it. What the step
// throws (the user's cancel of a pass on a worker) leaves every row, log and
// record as it was. Says nothing: what it made of the rows is in them.
void postLambingPass(DataContext& ctx, const LambingPostSettings& settings, std::string_view login,
                     const std::function<void()>& step = {});

// Refused (told) unless the logged-in user holds the Post right. `closing`:
// posted as the window closes, without the question; entries the window
// found incomplete are told then, and otherwise left to the window to focus.
// The right, the question and that refusal come before the pass; the pass
// runs through `run` when given (Stopped when the user stopped it: nothing
// posted, nothing told), else here. After the posting the counts are told
// and the error and warning logs printed on `host` when they hold rows.
LambingPosting PostLambings(DataContext& ctx, AccessControl& access, const LambingPostSettings& settings,
                            bool closing, bool complete,
                            std::string_view login, UserPort& port, reports::ReportHost& host,
                            const PassRunner& run = {});

// The text that tells the counts after a posting.
std::string lambingPostingSummary(const LambingCounts& counts);

}  // namespace vlk::batch
