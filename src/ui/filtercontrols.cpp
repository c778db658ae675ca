// The controls of a filter window found by their ids, and what they show
// read and set: texts, ticks, choices, and numbers and dates through their
// cell's picture.
#include "ui/filterwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <stdexcept>
#include <string>

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/heldrowlist.h"
#include "ui/listpane.h"
#include "ui/memobox.h"
#include "ui/optiongroup.h"
#include "ui/windowlooks.h"

namespace vlk::ui {

// For callers that need the control: an id the definition lacks is an error in the definition or
// its hooks and throws, where control() answers null.
const FilterWindow::Placed& FilterWindow::placed(int id) const
{
    const auto at = cells_.find(id);
    if (at == cells_.end())
        throw std::invalid_argument("filter window " + def_.procedure + ": no control " + std::to_string(id));
    return at->second;
}

QWidget* FilterWindow::control(int id) const
{
    const auto at = cells_.find(id);
    return at == cells_.end() ? nullptr : at->second.widget;
}

// Null both for an unknown id and for a control of another kind, as with the other finders by type
// here, so the result needs a test before use.
QCheckBox* FilterWindow::tick(int id) const
{
    return qobject_cast<QCheckBox*>(control(id));
}

QPushButton* FilterWindow::button(int id) const
{
    return qobject_cast<QPushButton*>(control(id));
}

QLineEdit* FilterWindow::entry(int id) const
{
    return qobject_cast<QLineEdit*>(control(id));
}

std::string FilterWindow::entryName(int id) const
{
    const Placed& p = placed(id);
    return entryName(p.widget, *p.cell);
}

QLabel* FilterWindow::label(int id) const
{
    return qobject_cast<QLabel*>(control(id));
}

// Looked up in lists_ because the widget kept in cells_ for a list is the box around the pane, not
// the pane; a cast of control() would not find it.
ListPane* FilterWindow::list(int id) const
{
    const auto it = lists_.find(id);
    return it == lists_.end() ? nullptr : it->second.pane;
}

// An id that is no list is passed over. The rows are read again before the buttons and memo boxes,
// which go with the browse, are brought up to date.
void FilterWindow::refreshList(int id)
{
    const auto it = lists_.find(id);
    if (it == lists_.end()) return;
    it->second.pane->browse().refresh();
    it->second.pane->updateButtons();
    if (it->second.memos) it->second.memos->refresh();
}

HeldRowList* FilterWindow::heldRows(int id) const
{
    return qobject_cast<HeldRowList*>(control(id));
}

QPlainTextEdit* FilterWindow::message(int id) const
{
    return qobject_cast<QPlainTextEdit*>(control(id));
}

int FilterWindow::idOf(const QObject* widget) const
{
    for (const auto& [id, p] : cells_) {
        if (p.widget == widget) return id;
        // A part inside a cell's widget, such as one choice of an option group, answers with the
        // cell's id. A null or foreign widget ends at -1.
        if (const auto* w = qobject_cast<const QWidget*>(widget); w && p.widget->isAncestorOf(w)) return id;
    }
    return -1;
}

QString FilterWindow::text(int id) const
{
    QWidget* w = placed(id).widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QCheckBox*>(w)) return b->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return {};
}

void FilterWindow::setText(int id, const QString& text)
{
    // What the window writes into a control stands on what it read (a
    // batch's counters, a code's description): after a read of the action
    // that failed, the read is said instead and the action ends.
    if (UserPort* port = def_.port ? def_.port : def_.context ? &def_.context->errors().port() : nullptr)
        port->tellUnansweredRead();
    const Placed& p = placed(id);
    QWidget* w = p.widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Qt's setText does not emit textEdited, so what the window writes neither runs the edit
        // hook nor marks the entry as waiting for its check.
        e->setText(onOneLine(text));
        // What a display shows reads from its start (a long name or
        // description in a narrower display). An entry keeps its cursor at
        // the end, where typing goes on once the entry is made editable.
        if (p.cell && p.cell->kind == FilterCellKind::Display) e->setCursorPosition(0);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(onOneLine(text));
    if (auto* b = qobject_cast<QCheckBox*>(w)) b->setText(text);
    // A message keeps its line breaks, unlike the single-line controls above.
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(text);
}

bool FilterWindow::ticked(int id) const
{
    const auto* box = qobject_cast<const QCheckBox*>(placed(id).widget);
    return box && box->isChecked();
}

void FilterWindow::setTicked(int id, bool on)
{
    // A change of state emits toggled but not clicked: the cell's toggle hook may run, its click
    // hook does not.
    if (auto* box = qobject_cast<QCheckBox*>(placed(id).widget)) box->setChecked(on);
}

int FilterWindow::choice(int id) const
{
    return optionChosen(placed(id).widget);
}

void FilterWindow::setChoice(int id, int chosen)
{
    QWidget* frame = placed(id).widget;
    if (!optionGroupOf(frame)) return;
    // Remembered as well as shown, because a click whose entry check is refused puts the group
    // back to this choice.
    lastChoice_[id] = chosen;
    setOptionChosen(frame, chosen);
}

// Reads the text as a whole number; nullopt means it could not be read, which callers must keep
// apart from 0.
std::optional<std::int64_t> FilterWindow::number(int id) const
{
    const std::optional<Picture> picture = Picture::parse(placed(id).cell->picture);
    const std::string typed = text(id).toStdString();
    if (!picture || picture->kind() != PictureKind::Number) {
        bool ok = false;
        // Without a number picture " 42 " gives 42, while "12a" or a figure too large for 64 bits
        // fails the conversion and ends as nullopt.
        const qlonglong value = QString::fromStdString(typed).trimmed().toLongLong(&ok);
        if (ok) return value;
        // An empty entry fails the conversion too, but counts as 0.
        if (QString::fromStdString(typed).trimmed().isEmpty()) return 0;
        return std::nullopt;
    }
    const std::optional<Decimal> value = picture->deformatNumber(typed);
    if (!value) return std::nullopt;
    // Any fraction the picture lets through is dropped here, not rounded.
    return value->truncated();
}

// Two failures differ: a control without a date picture throws, as the definition is at fault,
// while text the picture cannot read as a date gives nullopt.
std::optional<Date> FilterWindow::date(int id) const
{
    const std::optional<Picture> picture = Picture::parse(placed(id).cell->picture);
    if (!picture || picture->kind() != PictureKind::Date)
        throw std::invalid_argument("filter window " + def_.procedure + ": control " + std::to_string(id) +
                                    " shows no date");
    return picture->deformatDate(text(id).toStdString());
}

// Written in the form number() reads back: through the number picture where the cell has one, else
// as plain digits. Blanks around the formatted text are trimmed.
void FilterWindow::setNumber(int id, std::int64_t value)
{
    const std::optional<Picture> picture = Picture::parse(placed(id).cell->picture);
    setText(id, picture && picture->kind() == PictureKind::Number
                    ? QString::fromStdString(picture->format(value)).trimmed()
                    : QString::number(value));
}

// The picture is checked before anything is written, so a control that shows no date keeps its
// text when this throws. The writing goes through setText and so follows its rules on unanswered
// reads and the cursor.
void FilterWindow::setDate(int id, Date value)
{
    const std::optional<Picture> picture = Picture::parse(placed(id).cell->picture);
    if (!picture || picture->kind() != PictureKind::Date)
        throw std::invalid_argument("filter window " + def_.procedure + ": control " + std::to_string(id) +
                                    " shows no date");
    setText(id, QString::fromStdString(picture->format(value)).trimmed());
}

}  // namespace vlk::ui
