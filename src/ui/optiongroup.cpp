#include "ui/optiongroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vlk::ui {

namespace {

// The choices of a column stand as close as the lines of a filter window's
// boxes, so that a window of many lines still fits a 1366x768 screen.
constexpr int kChoiceGap = 2;

// Set on the frame of a group that Tab enters at its chosen choice.
constexpr const char* kTabToChosen = "vlkTabToChosen";

void settle(const QButtonGroup& group, bool tabToChosen)
{
    const QAbstractButton* chosen = group.checkedButton();
    const QWidget* frame = group.parent() && group.parent()->isWidgetType() ? static_cast<QWidget*>(group.parent()) : nullptr;
    // Offered as the frame would have it: a frame switched off and on again
    // leaves each choice as it was.
    const auto offered = [frame](const QAbstractButton* b) { return frame ? b->isEnabledTo(frame) : b->isEnabled(); };
    const bool toChosen = tabToChosen && chosen && offered(chosen);
    for (QAbstractButton* b : group.buttons())
        b->setFocusPolicy(!offered(b)                 ? Qt::NoFocus
                          : !toChosen || b == chosen ? Qt::StrongFocus
                                                     : Qt::ClickFocus);
}

}  // namespace

QWidget* makeOptionGroup(const OptionChoices& o, QWidget* parent)
{
    QWidget* frame = o.caption.isEmpty() ? new QWidget(parent) : new QGroupBox(o.caption, parent);
    const int perColumn = o.across ? 0 : o.perColumn;
    QLayout* column = o.across        ? static_cast<QLayout*>(new QHBoxLayout(frame))
                      : perColumn > 0 ? static_cast<QLayout*>(new QGridLayout(frame))
                                      : new QVBoxLayout(frame);
    if (o.caption.isEmpty()) column->setContentsMargins(0, 0, 0, 0);
    if (!o.across) column->setSpacing(kChoiceGap);
    auto* group = new QButtonGroup(frame);
    for (std::size_t i = 0; i < o.choices.size(); ++i) {
        auto* option = new QRadioButton(o.choices[i], frame);
        if (i < o.tips.size() && !o.tips[i].isEmpty()) {
            option->setToolTip(o.tips[i]);
            option->setStatusTip(o.tips[i]);
        }
        group->addButton(option, static_cast<int>(i));
        if (auto* grid = qobject_cast<QGridLayout*>(column)) {
            const int n = static_cast<int>(i);
            grid->addWidget(option, n % perColumn, n / perColumn);
        } else {
            column->addWidget(option);
        }
    }
    if (o.tabToChosen) {
        frame->setProperty(kTabToChosen, true);
        QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { settle(*group, true); });
        settle(*group, true);
    }
    frame->setFocusPolicy(Qt::NoFocus);
    return frame;
}

QButtonGroup* optionGroupOf(const QWidget* frame)
{
    return frame ? frame->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

int optionChosen(const QWidget* frame)
{
    const QButtonGroup* group = optionGroupOf(frame);
    return group ? group->checkedId() : -1;
}

void setOptionChosen(QWidget* frame, int chosen)
{
    QButtonGroup* group = optionGroupOf(frame);
    if (!group) return;
    if (QAbstractButton* option = group->button(chosen)) {
        option->setChecked(true);
        return;
    }
    // An exclusive group keeps one choice; it lets go only while not exclusive.
    group->setExclusive(false);
    for (QAbstractButton* option : group->buttons()) option->setChecked(false);
    group->setExclusive(true);
}

QWidget* optionFocusTarget(QWidget* frame)
{
    const QButtonGroup* group = optionGroupOf(frame);
    if (!group || group->buttons().isEmpty()) return frame;
    if (QAbstractButton* chosen = group->checkedButton(); chosen && chosen->isEnabledTo(frame)) return chosen;
    // The first choice offered: a withheld one never takes the focus.
    for (QAbstractButton* b : group->buttons())
        if (b->isEnabledTo(frame)) return b;
    return group->buttons().front();
}

QWidget* focusEntryOf(QWidget* control)
{
    return control && optionGroupOf(control) ? optionFocusTarget(control) : control;
}

void settleOptionFocus(QWidget* frame)
{
    if (const QButtonGroup* group = optionGroupOf(frame)) settle(*group, frame->property(kTabToChosen).toBool());
}

}  // namespace vlk::ui
