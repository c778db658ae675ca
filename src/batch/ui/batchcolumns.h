// A batch list's columns as data: each with the heading of its group (shared
// by the columns after it that carry the same), its own heading, its field,
// width and picture; a column without a heading is carried unseen. The list
// format and field queue of the kit are made from them. Beside them what
// every animal batch's list shows and does alike: its marks and udder
// halves as icons, and an animal typed in by identity (and flock).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ui/batchlist.h"
#include "runtime/tabledecl.h"
#include "ui/listdefinition.h"
#include "ui/maintenancebrowse.h"

namespace vlk::batch {


// The mark, posting state, pregnancy and lactation ticks and the udder
// halves' letters; `anyLactation`: every lactation status but 0 is ticked.
std::vector<ui::ListIcon> batchRowIcons(bool anyLactation);

// Insert types an animal into the list in place: its identity finds its
// flock (`identity`: the refusal, or the flock, 0 when two flocks hold it and
// the user types it; unset: acceptBatchIdentity), `typedFlock` checks the
// animal of a flock the user typed as that cell is left (unset: none), and
// `add` makes the animal's row or tells why not.
struct TypedAnimalRules {
    QString insertTip;
    QString flockHeader;
    std::function<std::pair<std::optional<std::string>, std::uint16_t>(DataContext&, const std::string&)> identity;
    std::function<std::optional<std::string>(DataContext&, std::uint16_t, const std::string&)> add;
    std::function<std::optional<std::string>(DataContext&, std::uint16_t, const std::string&)> typedFlock{};
};
void typedAnimalRows(ui::BrowseMember& def, TypedAnimalRules rules);

// An animal batch's list over the window's WRKTAB02: its columns, orders and
// icons, the reason a row was refused under it, and animals typed in.
struct BatchAnimalList {
    std::string_view procedure;
    QString tip;
    const std::vector<BatchColumn>* columns = nullptr;
    std::vector<ui::BrowseOrder> orders;
    std::vector<ui::ListIcon> icons;
    TypedAnimalRules typed;
};
std::shared_ptr<ui::BrowseMember> batchAnimalList(BatchAnimalList spec);

}  // namespace vlk::batch
