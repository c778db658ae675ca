// The two states of a criterion's controls in the filter and selection
// windows: active (editable, in the Tab order, normal background) and
// inactive (read-only or disabled, skipped by Tab, painted aqua).
#pragma once

class QHBoxLayout;
class QPushButton;

#include <QColor>

class QWidget;

namespace vlk::common {

inline QColor inactiveColour() { return QColor(0, 255, 255); }

// An entry is made read-only, any other control disabled. `required` marks
// an active entry as required (for the focus highlight and the checks).
void setEntryActive(QWidget& control, bool active, bool required = false);
// A control whose own state stays but which is shaded aqua (a disabled check box).
void setShaded(QWidget& control, bool shaded);

// The filter dialogs' buttons: Erase at the left, Filter and Cancel at the
// right; none is a default button, and Cancel never takes the focus, so
// leaving by Cancel checks no entry first.
QHBoxLayout* filterButtonRow(QPushButton* erase, QPushButton* filter, QPushButton* cancel);

}  // namespace vlk::common
