// The way out of the lists of animals to the records of the highlighted
// animal: the toolbar of one-animal windows and the right-click menu
// (AnimalRecordPopup) with the views, those windows and the list's own
// update entries. Each window is a procedure some area registered; it is
// started from the list's host with GBL.ANIMNUMB and GBL.FLKNUMB set to the
// highlighted animal just before, and copies them as it opens, so several
// animals can be looked at side by side. A window nobody registered yet is
// shown disabled with the tip that it is not yet available.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;
class QPoint;
class QToolBar;
class QWidget;

namespace vlk {
enum class Request : std::uint8_t;
}
namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::common {

// The four lists of animals offer the block with their differences.
enum class AnimalList { Master, InFlockFemale, InFlockAnimal, InFlockMale };

// The highlighted animal: its number and flock; nullopt when the list is empty.
struct ListedAnimal {
    std::uint32_t animal = 0;
    std::uint16_t flock = 0;
};

struct AnimalRecordBlock {
    AnimalList list = AnimalList::Master;
    // Reads the highlighted row anew.
    std::function<std::optional<ListedAnimal>()> highlighted;
    // The list's own Insert, Edit and Delete (the master list all three, the
    // in-flock lists Edit only), as its buttons run them.
    std::function<void(Request)> update;
};

// Builds the menu anew for the highlighted animal (the globals set first)
// and runs the choice; the update entries are enabled for a supervisor only.
void showAnimalRecordPopup(ui::ProcedureHost& host, const AnimalRecordBlock& block, QWidget* parent,
                           const QPoint& at);
// The menu as it would be shown, for a test to look at; the caller owns it.
QMenu* makeAnimalRecordPopup(ui::ProcedureHost& host, const AnimalRecordBlock& block, QWidget* parent);

// The list's toolbar of one-animal windows, left to right as the list has them.
QToolBar* animalToolbar(ui::ProcedureHost& host, const AnimalRecordBlock& block, QWidget* parent);
// The toolbar's windows enabled only while the list has an animal
// highlighted; those nobody registered stay disabled.
void enableAnimalToolbar(QToolBar& bar, bool animalHighlighted);

}  // namespace vlk::common
