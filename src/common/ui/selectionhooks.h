// What the filter and selection windows open but do not own: the lookups and
// group tick-lists of other windows.
//
// Each lookup follows the lookup protocol: the caller sets the context globals
// and GLOBALREQUEST, calls, and on true finds the chosen record in the table's
// buffer of `ctx`. Until the frame wires a lookup in, it reports cancelled.
#pragma once

#include <functional>

class QWidget;

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk {
class DataContext;
}

namespace vlk::common {

using SelectionLookup = std::function<bool(DataContext& ctx, QWidget* parent)>;

struct SelectionLookups {
    SelectionLookup SelFlock;            // HDATA01A
    SelectionLookup SelFlockBreed;       // HDATA01B, the breeds of GBL.FLKNUMB
    SelectionLookup SelSystemCode;       // GDATA02A, GBL.CATEGORY and GBL.BRDCODE
    SelectionLookup SelUserCode;         // GUSER01A, GBL.CATEGORY
    SelectionLookup SelBreedingGroup;    // HDATA04A
    SelectionLookup SelProductionGroup;  // HDATA06A
    SelectionLookup SelFeedingGroup;     // HDATA07A
    SelectionLookup SelEweFamily;        // ADATA01C, the families of GBL.FLKNUMB
    // The group tick-lists: their choice lands in GQU.BGRP (GQU.SBGRP),
    // GQU.PGRP, GQU.FGRP, GQU.WISA.
    SelectionLookup SelMultipleBreedingGroups;
    SelectionLookup SelMultipleProductionGroups;
    SelectionLookup SelMultipleFeedingGroups;
    SelectionLookup SelMultipleWhereIsAnimal;
};

// The process-wide table the windows call through; empty until
// wireSelectionLookups() fills it (window tests leave it empty or set their own).
SelectionLookups& selectionLookups();
// Fills the table with the lookups and tick-lists the program has.
void wireSelectionLookups();

// Calls the lookup with the select request; false (cancelled) when it is not wired in.
bool callLookup(const SelectionLookup& lookup, DataContext& ctx, QWidget* parent);

// Registers what the selection windows give the frame: so far only the
// lookups the filter windows open (wireSelectionLookups); the selection
// windows themselves are opened by the forms, not from the menus.
void registerSelectionProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::common
