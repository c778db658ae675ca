/*
 * Switches a control between its active and inactive state, and lays out the button row of the
 * filter dialogs.
 */
#include "common/ui/entrystate.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <QLineEdit>
#include <QPalette>

#include "ui/focushighlight.h"

namespace vlk::common {

void setShaded(QWidget& control, bool shaded)
{
    QPalette p = control.palette();
    if (shaded) {
        p.setColor(QPalette::Base, inactiveColour());
        p.setColor(QPalette::Window, inactiveColour());
        p.setColor(QPalette::Button, inactiveColour());
    } else {
        // Unshading takes the colours of the parent, or the default palette without one; colours
        // the control had of its own before shading are not restored.
        const QPalette own = control.parentWidget() ? control.parentWidget()->palette() : QPalette();
        p.setColor(QPalette::Base, own.color(QPalette::Base));
        p.setColor(QPalette::Window, own.color(QPalette::Window));
        p.setColor(QPalette::Button, own.color(QPalette::Button));
    }
    control.setPalette(p);
    control.setAutoFillBackground(shaded);
}

// Sets all parts of the state together, so that what the user sees and what the control accepts
// agree.
void setEntryActive(QWidget& control, bool active, bool required)
{
    if (auto* entry = qobject_cast<QLineEdit*>(&control))
        entry->setReadOnly(!active);
    else
        control.setEnabled(active);
    control.setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    // An inactive control is never marked required, whatever the caller passes.
    ui::setRequired(control, active && required);
    setShaded(control, !active);
}

QHBoxLayout* filterButtonRow(QPushButton* erase, QPushButton* filter, QPushButton* cancel)
{
    for (QPushButton* b : {erase, filter, cancel}) b->setAutoDefault(false);
    cancel->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(erase);
    buttons->addStretch(1);
    buttons->addWidget(filter);
    buttons->addWidget(cancel);
    return buttons;
}

}  // namespace vlk::common
