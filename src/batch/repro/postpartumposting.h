// The post-partum batch's posting without its window: every row of the
// window's WRKTAB02 marked with a result and not yet posted written as the
// ewe's health activity, post-partum examination and treatments, the dose
// off the dispensary's stock, in one write scope with the vet visit stamped
// on each flock and breed met and kept in the visit schedule. A row that
// cannot be posted keeps its mark and its reason.
#pragma once

#include <cstdint>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "batch/repro/postpartumcompile.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
}

namespace vlk::batch {

inline constexpr std::string_view PostPartumTables = "WRKTAB02,ADMED01A,ADMED01B,ADMED01F,GUSER02B,GUSER11A,HDATA01B";

// The window's control list, whose "PostBtn" its Post needs.
RightsList postPartumRights();

enum class PostPartumField { None, Activity, Examiner, TreatmentTime, NextVetDate };
struct PostPartumPosting {
    PostPartumField missing = PostPartumField::None;
    bool refused = false;
    bool ran = false;
    std::uint32_t posted = 0;
    std::uint32_t rejected = 0;
};

// `silent` as for the PD results: no question, and what was not posted told.
// The questions on the caller's thread and the pass through `run`, as for them.
PostPartumPosting PostPPEResults(DataContext& ctx, AccessControl& access, PostPartumParticulars& p, bool silent,
                                 std::string_view login, const PassRunner& run = {});

}  // namespace vlk::batch
