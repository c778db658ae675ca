// The print window of the attention list (PrtAttentionList), as the browse's
// Print button opens it. Until the print side lands it returns at once
// without printing.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::attention {

// Opens the print window modal to `parent`; true when something was printed.
inline bool openPrintWindow(DataContext& /*ctx*/, QWidget* /*parent*/)
{
    return false;
}

}  // namespace vlk::attention
