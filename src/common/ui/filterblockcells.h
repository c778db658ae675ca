// The filter block on a filter window: a tick line per row for the window's
// " Filter Options " box, the rows' entries for its " Filter Parameters "
// box, and what ticking, leaving an entry and F4 do there: the block's rules
// (common/selection/filterblock.h) run, their lookups and the group
// selection windows open, their warnings are told and the block is shown
// again. The controls carry ids of their own (kBlock...), so that a window's
// own controls take any others.
//
// A window holds one FilterBlockCells beside its definition, for as long as
// the window stands: the cells' hooks reach it.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/selection/filterblock.h"
#include "ui/filterwindow.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

enum class BlockRow { Flock, Breed, Lactation, Gender, BreedingGroups, ProductionGroups, FeedingGroups, WhereIsAnimal };

enum BlockCellId : int {
    kBlockFlockTick = 9001,
    kBlockBreedTick,
    kBlockLactationTick,
    kBlockGenderTick,
    kBlockBreedingTick,
    kBlockProductionTick,
    kBlockFeedingTick,
    kBlockWisaTick,
    kBlockFlockNumber = 9021,
    kBlockFlockName,
    kBlockBreedCode,
    kBlockBreedName,
    kBlockMinLactation,
    kBlockMaxLactation,
    kBlockGenderCode,
    kBlockGenderName,
};

class FilterBlockCells {
public:
    FilterBlockCells(DataContext& ctx, FilterBlock& block) : ctx_(ctx), editor_(ctx, block) {}
    FilterBlockCells(const FilterBlockCells&) = delete;
    FilterBlockCells& operator=(const FilterBlockCells&) = delete;

    FilterBlockEditor& editor() { return editor_; }
    FilterBlock& block() { return editor_.block(); }

    // A row's tick, its caption as the window gives it (" Dam's Flock Number").
    ui::FilterLine tick(BlockRow row, QString caption, QString tip = {});
    // A row's prompt and entries (flock, breed and gender rows).
    ui::FilterLine entries(BlockRow row, QString prompt, QString tip = {});
    // The lactation range's lines: "Minimum .:" and "Maximum .:", each
    // entry under the other.
    std::vector<ui::FilterLine> lactationLines();

    // The block into the window's controls, each row's entries active while
    // its tick is on; for the definition's display.
    void display(ui::FilterWindow& w);
    // The values of the entries as they stand into the block (Compile takes
    // them so, whichever entry was left last).
    void take(const ui::FilterWindow& w);
    // Compile's check of the block, after take: false, told and the focus
    // moved, when it refuses.
    bool compileAllowed(ui::FilterWindow& w);
    // Runs after a rule of the block ran and before the block is shown again
    // (a window whose own rows follow the gender's or the lactation's).
    std::function<void(ui::FilterWindow&)> changed{};

private:
    void follow(ui::FilterWindow& w, const BlockOutcome& outcome, BlockRow lookup);
    void openLookup(ui::FilterWindow& w, BlockRow row);
    void ticked(ui::FilterWindow& w, BlockRow row, bool on);

    DataContext& ctx_;
    FilterBlockEditor editor_;
};

// A code filter row of the window's own, of a category other than the
// block's gender's (the required registration status, "REQC"): its tick,
// the code's entry and its description, worked as the gender's row is (a
// typed code looked up with three figures, its lookup when the codes hold
// none such, a cancelled lookup keeping the typed code without its number).
class CodeRowCells {
public:
    CodeRowCells(DataContext& ctx, std::string category, int tickId, int entryId, int descriptionId)
        : ctx_(ctx), category_(std::move(category)), tick_(tickId), entry_(entryId), description_(descriptionId)
    {
    }
    CodeRowCells(const CodeRowCells&) = delete;
    CodeRowCells& operator=(const CodeRowCells&) = delete;

    bool on = false;
    CodeChoice choice;

    ui::FilterLine tick(QString caption, QString tip = {});
    ui::FilterLine entries(QString prompt, QString tip = {});
    void display(ui::FilterWindow& w) const;
    // Compile's check: a code typed that the codes do not hold is told under
    // the entry's name and gets the focus; false then.
    bool compileAllowed(ui::FilterWindow& w, std::string_view entryName);

private:
    void lookup(ui::FilterWindow& w);

    DataContext& ctx_;
    std::string category_;
    int tick_;
    int entry_;
    int description_;
};

// The id of the control of the block that `control` names.
int blockCellOf(BlockControl control);

}  // namespace vlk::common
