// The record batches' windows: the veterinary batch and the filter its
// Compile opens.
#pragma once

#include "batch/ui/batchregistry.h"

namespace vlk::batch {

struct VetChoice;

// The controls of the veterinary batch's window and of its filter, as the
// window names them.
enum VetBatchControl : int {
    VetAnimals = 1, VetSelectAll, VetSelectOne, VetDeselectAll, VetDeselectOne, VetCompileButton, VetRecords, VetSelected,
    VetPosted,
    VetActivityDate = 20, VetCategoryCode, VetCategoryName, VetActivityCode, VetActivityName, VetFollowUpType,
    VetFollowUpDate,
    VetAddTreatment = 40, VetTreatmentDate, VetTreatmentTime, VetOperatorCode, VetOperatorName, VetLines,
    VetInsertItems, VetDeleteLines,
};
enum VetFilterControl : int {
    VetFlockTick = 1, VetBreedTick, VetLactationTick, VetGenderTick, VetBreedingTick, VetProductionTick,
    VetFeedingTick, VetWisaTick, VetAttentionTick,
    VetFlockNumber = 20, VetFlockName, VetBreedCode, VetBreedName, VetMinLactation, VetMaxLactation, VetGenderCode,
    VetGenderName, VetCategory,
};

// FilterVeterinary: the window's own WRKTAB02 filled with the animals of the
// filters ticked; true after Compile, with what the batch is to propose.
// Cancel leaves the table empty and the choice cleared.
bool FilterVeterinary(DataContext& ctx, VetChoice& choice, QWidget* parent = nullptr);

// FilterSireRecommendations: the window's own WRKTAB02 filled with the live
// females of the filters ticked, each with her latest recommendation of the
// kind; true after Compile. Cancel leaves the table as it was.
bool FilterSireRecommendations(DataContext& ctx, char type, QWidget* parent = nullptr);

// SelectSireRecommendationType: 'F' embryo flushing or 'N' natural service
// or AI, however the window is closed.
char SelectSireRecommendationType(QWidget* parent = nullptr);
// SearchReplaceRecommendedSire: the window over the caller's work rows.
void SearchReplaceRecommendedSire(DataContext& ctx, QWidget* parent = nullptr);
enum ReplaceSireControl : int { ReplaceChoice1 = 1, ReplaceSearch = 10, ReplaceSearchName, ReplaceBy, ReplaceByName };

// BatchUpdateSireRecommendations, after its kind was chosen; null when the
// rights refuse it (told).
ui::FilterWindow* openSireRecBatch(ui::ProcedureHost& host);
enum SireRecControl : int {
    SireRecRows = 1, SireRecCompile, SireRecReplace, SireRecPrint, SireRecRecords, SireRecSelected, SireRecPosted,
    SireRecType = 20, SireRecCode, SireRecCodeName, SireRecDate,
};

// FilterAnimalRecords: the batch print lists' filter, the window's own
// WRKTAB02 filled with a ticked row per animal of the filters ticked; true
// after Compile. It empties the table as it opens, so Cancel leaves it empty.
bool FilterAnimalRecords(DataContext& ctx, QWidget* parent = nullptr);

// FilterHistorical: the window's own WRKTAB02 filled with the animals of the
// filters ticked; true after Compile. Cancel leaves the table as it was.
bool FilterHistorical(DataContext& ctx, QWidget* parent = nullptr);
// BatchUpdateHistorical, or null when the rights refuse it (told).
ui::FilterWindow* openHistoricalBatch(ui::ProcedureHost& host);
enum HistoricalControl : int {
    HistRows = 1, HistSelectAll, HistSelectOne, HistDeselectAll, HistDeselectOne, HistCompile, HistPrint, HistRecords,
    HistSelected, HistLactating, HistPosted,
    HistDate = 20, HistCancellation = 30, HistCancellationName, HistCategory, HistCategoryName, HistTransfer,
    HistTransferName, HistCulling, HistCullingName, HistReason, HistReasonName, HistBuyer, HistBuyerName,
};

// BatchUpdateVeterinary, or null when the rights refuse it (told).
ui::FilterWindow* openVetBatch(ui::ProcedureHost& host);

}  // namespace vlk::batch
