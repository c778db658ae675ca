// The delete of a lambing: the check (ChkLambingRefInt: a lambing whose lamb
// got a master record stays, a lambing not on file stays, the user confirms),
// then in one write scope what the lambing recorded for the dam (its lamb
// notification log, the dam's group changes and measurements of its dates)
// with the lambing itself and its multiple-lamb rows, and the recount of an
// embryo's flushing.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class AccessControl;
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::dict::ADREP {
struct Record;
}

namespace vlk::lambing {

inline constexpr std::string_view DeleteCheckProcedure = "ChkLambingRefInt";

// 3 refuses the delete (told or not confirmed), 0 lets it go on, the
// lambing the question was asked about in `asked` when given. Sets the
// request to none and the response to cancelled.
std::uint8_t ChkLambingRefInt(DataContext& ctx, std::uint32_t lambing, UserPort& port,
                              dict::ADREP::Record* asked = nullptr);

// The logged-in user's right of the lambing browse's delete, the check,
// then everything deleted in one scope; true when deleted (the response
// Completed).
bool deleteLambing(DataContext& ctx, AccessControl& access, std::uint32_t lambing, UserPort& port);

}  // namespace vlk::lambing
