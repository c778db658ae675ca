#include "ui/windowlooks.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QWidget>

namespace vlk::ui {

namespace {

// A control the focus goes to; a box of option buttons is not one, its buttons are.
bool takesFocus(const QWidget* w)
{
    const auto* box = qobject_cast<const QGroupBox*>(w);
    return w && w->focusPolicy() != Qt::NoFocus && !(box && !box->isCheckable());
}

QWidget* fieldIn(QLayoutItem* item)
{
    if (!item) return nullptr;
    if (QWidget* w = item->widget()) {
        if (takesFocus(w)) return w;
        for (QWidget* inner : w->findChildren<QWidget*>())
            if (takesFocus(inner) && !inner->isHidden()) return inner;
        return w;
    }
    QLayout* row = item->layout();
    if (!row) return nullptr;
    QWidget* first = nullptr;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = fieldIn(row->itemAt(i));
        if (!w || w->isHidden()) continue;
        if (takesFocus(w)) return w;
        if (!first) first = w;
    }
    return first;
}

}  // namespace

void labelFields(QWidget& window)
{
    for (QFormLayout* form : window.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            auto* text = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            if (!text || takesFocus(text->buddy())) continue;
            if (QWidget* field = fieldIn(form->itemAt(row, QFormLayout::FieldRole))) text->setBuddy(field);
        }
    }
}

QPalette readableWhenDisabled(QPalette palette)
{
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    return palette;
}

void keepReadableWhenDisabled(QWidget& window)
{
    window.setPalette(readableWhenDisabled(window.palette()));
}

}  // namespace vlk::ui
