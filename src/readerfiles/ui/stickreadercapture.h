// The controls of the stick reader's capture window and of its two category
// dialogs, as the window names them.
#pragma once

namespace vlk::readerfiles {

// Each of the five per-category controls is its first id plus the
// category's place (PD 0, weights 1, BCS 2, FAMACHA 3, DAG 4).
enum StickReaderCaptureControl : int {
    CaptureRows = 1, CaptureImport, CaptureFileName, CaptureRecords, CaptureSelectAll, CaptureDeselectAll,
    CapturePrint, CaptureMessage,
    CaptureSelected = 20, CapturePosted = 30, CaptureSelectOne = 40, CaptureDeselectOne = 50,
    CaptureOperatorIdentity = 60, CaptureOperatorName = 70,
};
enum ReaderCategoryDialogControl : int {
    CategoryDialogBox = 1, CategoryDialogSelectAll = 10, CategoryDialogDeselectAll,
};

}  // namespace vlk::readerfiles
