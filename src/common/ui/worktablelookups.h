// The ewe-family lookup and the lookup over the candidate animals of work
// table 9. The protocol is that of lookupdefinition.h; true when the call
// completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// ADATA01C, the families of the flock in the buffer's ADFAM:HRDNUMB when it opens.
bool SelEweFamily(DataContext& ctx, QWidget* parent = nullptr);
// WRKTAB09 of `ctx`, every row, by flock and identity; no header sorting.
// Also a plain browse: without the select request Select is hidden and Close completes.
bool SelanAnimal(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::common
