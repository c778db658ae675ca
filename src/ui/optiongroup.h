// An option group as the kit's windows show it: its choices as radio
// buttons in a frame, one of them chosen or none. The filter windows and the
// line of entries above a browse's list both lay theirs out here.
#pragma once

#include <QString>

#include <vector>

class QButtonGroup;
class QWidget;

namespace vlk::ui {

struct OptionChoices {
    // The frame's caption; a frame is drawn only when there is one.
    QString caption;
    std::vector<QString> choices;   // top to bottom (left to right when `across`)
    std::vector<QString> tips;      // a choice's tip and status text; empty: none
    bool across = false;
    // Choices top to bottom in columns of at most this many, the further
    // ones in columns beside them; 0: one column.
    int perColumn = 0;
    // Tab comes to the chosen choice alone (none chosen: to the first
    // offered, then to the one the arrows last moved to), the arrows moving
    // between them, as in a form.
    bool tabToChosen = false;
};

// The group's frame, a child of `parent`: its radio buttons are the
// choices in order, ids 0 on, in the button group that is the frame's
// direct child. The frame never takes the focus; its choices do.
QWidget* makeOptionGroup(const OptionChoices& options, QWidget* parent);
// The button group of a frame `makeOptionGroup` made, null for any other.
QButtonGroup* optionGroupOf(const QWidget* frame);
// The choice made, -1 when none (or `frame` is no option group).
int optionChosen(const QWidget* frame);
// Chooses `chosen`; -1 (or a choice the group has not) leaves none chosen.
void setOptionChosen(QWidget* frame, int chosen);
// The chosen button while it is offered, else the first offered: where
// the focus goes into the group.
QWidget* optionFocusTarget(QWidget* frame);
// Where the focus goes into `control`: an option group's chosen button (as
// above), any other control itself; null for null.
QWidget* focusEntryOf(QWidget* control);
// The choices Tab reaches, settled again once one is withheld or offered
// (enabled or disabled): a withheld choice never; in a group that Tab
// enters at its chosen choice, that one alone while it is offered.
void settleOptionFocus(QWidget* frame);

}  // namespace vlk::ui
