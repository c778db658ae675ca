#include "ui/windowlooks.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QWidget>

#include "runtime/picture.h"

namespace vlk::ui {

namespace {

constexpr const char* PictureProperty = "vlkPicture";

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

// A control that holds a value the user enters or chooses.
bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QGroupBox*>(w);
}

// In a grid, the field in the cell right of the label's.
void labelGridFields(QGridLayout& grid)
{
    for (int i = 0; i < grid.count(); ++i) {
        auto* text = qobject_cast<QLabel*>(grid.itemAt(i)->widget());
        if (!text || takesFocus(text->buddy())) continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid.getItemPosition(i, &row, &column, &rows, &columns);
        QLayoutItem* next = grid.itemAtPosition(row, column + columns);
        if (!next || !isField(next->widget())) continue;
        if (QWidget* field = fieldIn(next)) text->setBuddy(field);
    }
}

}  // namespace

void labelFields(QWidget& window)
{
    for (QGridLayout* grid : window.findChildren<QGridLayout*>()) labelGridFields(*grid);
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

QPalette greyedWhenDisabled(QPalette palette)
{
    // Two thirds of the way from the enabled text to the style's greyed one:
    // plainly greyed on a button's face, still legible on a locked one's aqua.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        const QColor on = palette.color(QPalette::Active, role);
        const QColor off = palette.color(QPalette::Disabled, role);
        const auto mix = [](int a, int b) { return (a + 2 * b) / 3; };
        palette.setColor(QPalette::Disabled, role,
                         QColor(mix(on.red(), off.red()), mix(on.green(), off.green()), mix(on.blue(), off.blue())));
    }
    return palette;
}

QPalette greyedFromStyle(const QWidget& widget)
{
    QPalette palette = widget.palette();
    const QPalette styled = QApplication::palette(&widget);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, styled.color(QPalette::Disabled, role));
    return greyedWhenDisabled(palette);
}

bool isCommandButton(const QWidget& w)
{
    return qobject_cast<const QPushButton*>(&w) || qobject_cast<const QToolButton*>(&w);
}

void keepReadableWhenDisabled(QWidget& window)
{
    // A button is no field: greyed, it must look so, or a user presses it for
    // nothing. Its greyed colours are set on it one by one (a palette of none
    // set would only inherit the window's), from what it shows now.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (isCommandButton(*button)) button->setPalette(greyedWhenDisabled(button->palette()));
    window.setPalette(readableWhenDisabled(window.palette()));
}

QString onOneLine(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            line += QLatin1Char(' ');
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            line += c;
        }
    }
    return line;
}

void showThrough(QWidget& field, const std::string& picture)
{
    field.setProperty(PictureProperty, QString::fromStdString(picture));
}

std::string pictureOf(const QWidget& field)
{
    return field.property(PictureProperty).toString().toStdString();
}

void showOnly(QLineEdit& field)
{
    field.setReadOnly(true);
    field.setFocusPolicy(Qt::NoFocus);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, shownOnlyColour());
    field.setPalette(palette);
}

void limitTyping(QLineEdit& entry, int length, const std::string& picture)
{
    const std::optional<Picture> through = Picture::parse(picture);
    if (length <= 0 || (through && through->kind() == PictureKind::Number)) return;
    entry.setMaxLength(length);
}

}  // namespace vlk::ui
