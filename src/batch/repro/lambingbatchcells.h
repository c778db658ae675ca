// The cells of the lambing batch's list, without the list: a row typed in
// place, one dam and her lamb. Whether a row is being added or changed is
// the row's own (a row not yet in the batch is added), never the button
// pressed last. Naming the dam fills the row from her (the dam check), and
// naming another dam for a filled row fills it again; the lamb's codes take
// their defaults from the flock/breed row of the row's own lamb flock and
// breed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/repro/lambingbatch.h"

namespace vlk::lambing {
class LambingWindows;
}

namespace vlk::batch {

struct LambingRowEdit {
    dict::WRK9::Record row;
    std::int64_t rowid = 0;  // 0: a row not yet in the batch
    bool damFound = false;   // her identity alone named her
    bool adding() const { return rowid == 0; }
};

enum class LambingCell { DamIdentity, DamFlock, Gender, Registration, LambIdentity, LambName, Status, Dystokia };

// Whether the cell takes the focus as the row stands; a closed one is passed over.
bool lambingCellOpen(const LambingRowEdit& edit, LambingCell cell);

// How the user leaves a cell, and what the cell answers.
enum class CellMove { On, Back };
enum class CellAnswer { Stay, On, Back };
struct CellMessage {
    std::string text;
    std::string caption;
};
struct CellOutcome {
    CellAnswer answer = CellAnswer::On;
    std::vector<CellMessage> messages;  // told in order before the answer
};

CellOutcome leaveDamIdentity(DataContext& ctx, LambingRowEdit& edit, std::string_view typed,
                             const LambingDefaults& defaults);
CellOutcome leaveDamFlock(DataContext& ctx, LambingRowEdit& edit, std::uint16_t flock, CellMove move,
                          const LambingDefaults& defaults);
// Gender, registration status, lamb status or dystokia: a code of its
// category, three digits where typed as a number, one not on file chosen in
// the system codes.
CellOutcome leaveLambCode(DataContext& ctx, lambing::LambingWindows& windows, LambingRowEdit& edit,
                          LambingCell cell, std::string_view typed);
CellOutcome leaveLambIdentity(DataContext& ctx, LambingRowEdit& edit, std::string_view typed);

// The batch's rows as its count shows them while a row is typed: a new row
// counts from the moment its dam is accepted and the row filled from her.
std::uint32_t lambingRowsCounted(DataContext& ctx, const LambingRowEdit& edit);

// The row added to the batch or put, in a scope of the work table alone.
void saveLambingRow(DataContext& ctx, LambingRowEdit& edit);

}  // namespace vlk::batch
