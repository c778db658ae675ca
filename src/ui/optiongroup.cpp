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
        const auto settle = [group] {
            const bool chosen = group->checkedButton() != nullptr;
            for (QAbstractButton* b : group->buttons())
                b->setFocusPolicy(!chosen || b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        };
        QObject::connect(group, &QButtonGroup::buttonToggled, group, settle);
        settle();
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
    return group->checkedButton() ? group->checkedButton() : group->buttons().front();
}

}  // namespace vlk::ui
