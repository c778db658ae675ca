// The forms the history browse runs: a history transaction with its
// reasons, a reason of a death or a cull, and a buyer or the seller of a
// transaction. Each stands on the area's Qt-free rules; the reasons are the
// history form's until its OK writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "animals/buyersellers.h"
#include "animals/cancellationreasons.h"
#include "ui/updateform.h"

class QWidget;

namespace vlk {
class AccessControl;
}

namespace vlk::animals {

// UpdHistoricalStats: a new transaction of `animal`, or the stored one
// `rowid` (its delete goes without a form); the response. Ctrl+F8 in the
// form hands its control list to `setUpRights`, when given.
Response UpdHistoricalStats(DataContext& ctx, AccessControl* access, Request request, std::uint32_t animal,
                            std::int64_t rowid, const std::filesystem::path& settings, QWidget* parent,
                            const ui::RightsSetUp& setUpRights = {});

// UpdCullingReasons / UpdMortalityReasons on the history form's reason
// `index` (none for an insert): what OK accepts goes into the form's list.
Response UpdCancellationReason(DataContext& ctx, HistoryForm& history, Request request, std::size_t index,
                               const std::filesystem::path& settings, QWidget* parent);

// UpdBuyerInformation / UpdSellerInformation on transaction `number` of
// `animal`: a new row, or the stored row `rowid` (its delete goes without
// a form, checked against the logged-in user's rights in `access`).
Response UpdPartyInformation(DataContext& ctx, AccessControl* access, Party party, Request request,
                             std::uint32_t number, std::int64_t rowid, std::uint32_t animal,
                             const std::filesystem::path& settings, QWidget* parent);

}  // namespace vlk::animals
