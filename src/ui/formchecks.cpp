// The update form's checks: a field accepted as it is left (its picture,
// its lookup, its hooks), every field again at OK, and a refusal told with
// what the field wants.
#include "ui/updateform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <variant>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/formparts.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/recordsadded.h"
#include "ui/refusedentry.h"
#include "ui/rowlist.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

std::uint64_t UpdateForm::told() const
{
    return ctx_.errors().port().told() + modalsRun();
}

void UpdateForm::focusField(FieldId field)
{
    // A field shown twice takes the focus where it can be typed in.
    Control* target = nullptr;
    for (Control& c : controls_) {
        if (c.def->field.index != field.index) continue;
        if (!target || (!focusable(*target) && focusable(c))) target = &c;
    }
    if (!target) return;
    // A field on another tab brings its tab forward.
    showTabOf(target->shown);
    refocus(*target);
}

void UpdateForm::focusRefusal(const RecordRefusal& refused)
{
    if (refused.memo.index < 0) {
        if (refused.message.empty())
            refuseAt(refused.field, told());
        else
            focusField(refused.field);
        return;
    }
    for (MemoControl& m : memos_) {
        if (m.def->memo.index != refused.memo.index) continue;
        showTabOf(m.edit);
        m.edit->setFocus();
    }
}

void UpdateForm::refuseAt(FieldId field, std::uint64_t toldBefore)
{
    if (told() == toldBefore)
        for (Control& c : controls_)
            if (c.def->field.index == field.index) {
                ctx_.errors().port().message(wanted(c), "Warning", Icon::Exclamation, Button::Ok);
                break;
            }
    focusField(field);
}

std::string UpdateForm::nameOf(const Control& control) const
{
    // A field without a prompt of its own whose button stands for one (the
    // mass and its "Mass" button) goes by the button.
    if (control.def->label.trimmed().isEmpty() && control.def->button) {
        QString text = control.def->button->text;
        text.remove(QLatin1Char('&'));
        if (!text.trimmed().isEmpty()) return fieldName(text.trimmed().toStdString());
    }
    // A field sharing a row, or under its row's prompt, goes by that prompt;
    // one standing beside the row's own field (a mass's date and operator)
    // adds its tip, which tells it from that field.
    QString prompt;
    for (const Control& c : controls_) {
        if (const QString now = promptNow(c); !now.isEmpty()) prompt = now;
        if (&c == &control) break;
    }
    if (prompt.isEmpty()) return fieldName(control.def->tip.toStdString());
    if (control.def->label.trimmed().isEmpty() && control.def->sameRow && !control.def->tip.trimmed().isEmpty())
        return fieldName(prompt.toStdString()) + " (" + control.def->tip.trimmed().toStdString() + ")";
    return fieldName(prompt.toStdString());
}

QString UpdateForm::promptNow(const Control& control) const
{
    if (control.def->label.trimmed().isEmpty()) return {};
    if (control.label && !control.label->text().trimmed().isEmpty()) return control.label->text();
    return control.def->label;
}

std::optional<std::string> UpdateForm::entryRefusal(const Control& control) const
{
    const FormField& f = *control.def;
    if (displayOnly(f) || numbered(f) || control.edit->isReadOnly() || control.check || control.options)
        return std::nullopt;
    const QString typed = control.edit->text().trimmed();
    if (f.lookup && f.lookup->keepWhenEmpty && typed.isEmpty()) return std::nullopt;
    const std::string name = nameOf(control);
    if (f.held) {
        // What the form's state keeps is its own to read; a picture still says what it takes.
        const auto picture = Picture::parse(f.picture);
        if (!picture) return std::nullopt;
        if (const auto value = picture->deformat(typed.toStdString())) {
            const auto* number = std::get_if<Decimal>(&*value);
            const auto& holds = f.held->holds;
            if (!number || !holds || (*number >= holds->low && *number <= holds->high)) return std::nullopt;
        }
        return entryRefusalText(name, picture->takes(f.held->holds), typed.toStdString());
    }
    const TableDecl& decl = *def_.member.table;
    if (f.refusedWhenLonger && isText(declOf(decl, f.field))) {
        const std::size_t holds = declOf(decl, f.field).textLength();
        const std::size_t length = static_cast<std::size_t>(control.edit->text().trimmed().toUtf8().size());
        if (length > holds) return longerThanFieldText(name, holds, length);
    }
    const RecordPtr trial = makeRecord(decl);
    decl.copyRecord(trial.get(), table_.record());
    const Picture* picture = control.picture ? &*control.picture : nullptr;
    if (setFieldText(decl, trial.get(), f.field, control.edit->text(), picture)) return std::nullopt;
    return entryRefusalText(name, fieldTakes(declOf(decl, f.field), picture), typed.toStdString());
}

std::string UpdateForm::wanted(const Control& control) const
{
    if (const auto refused = entryRefusal(control)) return *refused;
    return wantedText(nameOf(control), control.edit->text().toStdString());
}

void UpdateForm::tellRefused(Control& control, const std::string& warning)
{
    ctx_.errors().port().message(warning, "Warning", Icon::Exclamation, Button::Ok);
    refocus(control);
}

LookupContext UpdateForm::lookupContext(const LookupField& lookup)
{
    return lookup.context ? lookup.context(*this) : LookupContext{};
}

RecordPtr UpdateForm::findCode(const LookupField& lookup, const std::string& code)
{
    return ui::findCode(ctx_, lookup.lookup, lookupContext(lookup), code);
}

QString UpdateForm::descriptionOf(const LookupField& lookup, const void* found) const
{
    const LookupDefinition& l = lookup.lookup;
    return l.description.index >= 0 ? fieldText(*l.table, found, l.description) : QString();
}

void UpdateForm::takeFound(Control& control, const void* found, bool chosen)
{
    const LookupField& lookup = *control.def->lookup;
    const TableDecl& decl = *def_.member.table;
    if (numbered(*control.def)) {
        setElementFromSql(decl, table_.record(), control.def->field.index, 0,
                          elementSqlValue(*lookup.lookup.table, found, lookup.lookup.number.index, 0));
        // The code as stored ("7" typed, "000007" kept); a code meaning none shows blank.
        showNumbered(control);
        return;
    }
    // A typed code stays as typed; a chosen one is shown as its record holds it.
    if (chosen) control.edit->setText(fieldText(*lookup.lookup.table, found, lookup.lookup.codeField()));
    control.description->setText(descriptionOf(lookup, found));
    setFieldText(decl, table_.record(), control.def->field, control.edit->text());
}

bool UpdateForm::pick(Control& control, bool byKey)
{
    const LookupField& lookup = *control.def->lookup;
    RecordPtr chosen;
    if (!lookup.asTyped || !lookup.asTyped(*this))
        chosen = chooseRecord(callFrom(ctx_, this, lookupContext(lookup)), lookup.lookup, this);
    if (!chosen) {
        if (byKey && lookup.keepOnCancel) return false;
        // A cancelled lookup leaves neither the code nor its description.
        clearLookup(control);
        control.edit->setFocus();
        return false;
    }
    takeFound(control, chosen.get(), true);
    control.touched = true;
    if (lookup.chosen) apply([&](DataContext&, void*) { lookup.chosen(*this, chosen.get(), byKey); });
    return true;
}

void UpdateForm::showField(Control& control)
{
    QString text = control.def->shows(*this);
    if (const auto picture = Picture::parse(control.def->picture); picture && !text.isEmpty())
        text = QString::fromStdString(std::string(clip(picture->format(text.toStdString()))));
    control.edit->setText(onOneLine(text));
    control.edit->setCursorPosition(0);
    // Room for the text it shows now as well (capitals wider than its picture's average letters).
    widenToShow(*control.edit);
}

void UpdateForm::showNumbered(Control& control)
{
    const LookupField& lookup = *control.def->lookup;
    const SqlValue stored = elementSqlValue(*def_.member.table, table_.record(), control.def->field.index, 0);
    const auto* number = std::get_if<std::int64_t>(&stored);
    const RecordPtr shown = number ? findNumber(ctx_, lookup.lookup, *number) : nullptr;
    control.edit->setText(shown ? fieldText(*lookup.lookup.table, shown.get(), lookup.lookup.codeField()) : QString());
    if (control.description) control.description->setText(shown ? descriptionOf(lookup, shown.get()) : QString());
}

bool UpdateForm::numbered(const FormField& field)
{
    return field.lookup && field.lookup->storesNumber;
}

void UpdateForm::clearLookup(Control& control)
{
    const TableDecl& decl = *def_.member.table;
    if (numbered(*control.def)) {
        setFieldValue(decl, table_.record(), control.def->field.index, 0, FieldValue(std::int64_t{0}));
        control.edit->clear();
    } else {
        setFieldText(decl, table_.record(), control.def->field, QString());
        control.edit->setText(fieldText(decl, table_.record(), control.def->field));
    }
    if (control.description) control.description->clear();
    // What the form only shows of the record follows the choice gone (the
    // category of a selection no longer chosen).
    for (Control& c : controls_)
        if (c.def->shows) showField(c);
}

bool UpdateForm::acceptField(Control& control)
{
    const FormField& f = *control.def;
    if (displayOnly(f) || control.edit->isReadOnly()) return true;
    if (completing_ && control.required && !control.check && !control.options &&
        control.edit->text().trimmed().isEmpty()) {
        ctx_.errors().port().message(requiredOf(control), "Warning", Icon::Exclamation, Button::Ok);
        focusField(f.field);
        return false;
    }
    UserPort& port = ctx_.errors().port();
    const std::uint64_t toldBefore = told();
    const bool asTyped = f.lookup && f.lookup->asTyped && f.lookup->asTyped(*this);
    if (!keepCode(control)) {
        if (told() == toldBefore) tellRefused(control, wanted(control));
        return false;
    }
    if (f.lookup)
        if (const auto answer = acceptLookup(control, asTyped)) return *answer;
    // Text the field cannot take is told, never just refused; a check of the
    // field's own speaks first.
    const auto cannotTake = entryRefusal(control);
    if (cannotTake && !f.check) {
        tellRefused(control, *cannotTake);
        return false;
    }
    bool stored = false;
    // A numbered code shows the code it found, never the number behind it.
    if (control.picture && !cannotTake && !numbered(f)) {
        // What the picture reads is shown as the picture writes it.
        storeField(control);
        stored = true;
        control.edit->setText(fieldText(*def_.member.table, table_.record(), f.field, &*control.picture));
    }
    if (f.describe) {
        const auto text = f.describe(*this, control.edit->text());
        control.description->setText(onOneLine(text.value_or(QString())));
    }
    if (f.check) {
        if (const auto refusal = f.check(*this, control.edit->text())) {
            if (!refusal->empty()) port.message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            // A check that refused without a word of its own or anyone's is told what the field wants.
            if (told() == toldBefore) port.message(wanted(control), "Warning", Icon::Exclamation, Button::Ok);
            refocus(control);
            return false;
        }
    }
    if (cannotTake) {
        tellRefused(control, *cannotTake);
        return false;
    }
    if (f.tableCheck) {
        if (!stored) storeField(control);
        stored = true;
        if (table_.validateField(f.field.index + 1, true) != 0) {
            refocus(control);
            return false;
        }
    }
    if (f.leave) {
        if (!stored) storeField(control);
        if (f.leave(*this)) return true;
        // A hook that refused without a word: the field it left the focus on says what it wants.
        if (told() == toldBefore) {
            Control* focused = controlOf(focusWidget());
            Control& at = focused ? *focused : control;
            tellRefused(at, wanted(at));
        }
        return false;
    }
    return true;
}

bool UpdateForm::keepCode(Control& control)
{
    const FormField& f = *control.def;
    if (f.lookup && f.lookup->code) {
        const auto kept = f.lookup->code(*this, control.edit->text().toStdString());
        if (!kept) {
            control.edit->setFocus();
            return false;
        }
        control.edit->setText(QString::fromStdString(*kept));
    } else if (f.threeDigits || (f.lookup && !numbered(f))) {
        control.edit->setText(QString::fromStdString(threeDigitCode(control.edit->text().toStdString())));
    }
    return true;
}

std::optional<bool> UpdateForm::acceptLookup(Control& control, bool asTyped)
{
    const LookupField& lookup = *control.def->lookup;
    const std::string code = control.edit->text().toStdString();
    if (code.empty()) {
        if (lookup.keepWhenEmpty)
            control.description->clear();
        else
            clearLookup(control);
        if (!lookup.required) return true;
        tellRefused(control, requiredText(nameOf(control)));
        return false;
    }
    if (asTyped) {
        control.description->clear();
        setFieldText(*def_.member.table, table_.record(), control.def->field, control.edit->text());
    } else if (const RecordPtr found = findCode(lookup, code)) {
        takeFound(control, found.get(), false);
    } else if (!pick(control)) {
        return false;
    }
    return std::nullopt;
}

bool UpdateForm::required(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.required;
    return false;
}

std::string UpdateForm::requiredOf(const Control& control)
{
    std::string text = requiredText(nameOf(control));
    const TableDecl* offered = control.def->lookup ? control.def->lookup->lookup.table : control.def->offers;
    // Nothing to choose from: the user learns where it is added, or to undo
    // what made the field wanted.
    if (offered && ctx_.manager(*offered).recordCount() == 0)
        text += "\r" + nothingToChooseText(offered).toStdString();
    return text;
}

bool UpdateForm::askedAtOk(const Control& control, Qt::FocusReason leftBy) const
{
    // The user went to another field (back to the one that made this one
    // wanted, to undo it: a click, Shift+Tab, an access key) without typing
    // here: OK asks for the value. Run now, its check or lookup would bring
    // the user back every time, and a lookup with nothing to choose from
    // would never let the form go.
    return control.required && !control.edit->isModified() && control.edit->text().trimmed().isEmpty() &&
           (leftBy == Qt::MouseFocusReason || leftBy == Qt::BacktabFocusReason || leftBy == Qt::ShortcutFocusReason);
}

bool UpdateForm::acceptAll()
{
    if (accepting_) return false;
    accepting_ = true;
    bool passed = true;
    for (Control& c : controls_) {
        if (!acceptField(c)) {
            passed = false;
            break;
        }
    }
    if (passed) passed = memosFit();
    accepting_ = false;
    return passed;
}

void UpdateForm::focusClashingKey(std::int64_t rowid)
{
    const int key = table_.duplicateKey(rowid);
    if (key < 0) return;
    for (const KeyComponent& component : table_.decl().keys[static_cast<std::size_t>(key)].components)
        for (Control& control : controls_)
            if (control.def->field.index == component.field && focusable(control) && !control.edit->isReadOnly()) {
                focusField(control.def->field);
                return;
            }
}

bool UpdateForm::memosFit()
{
    const TableDecl& decl = *def_.member.table;
    for (MemoControl& m : memos_) {
        if (m.edit->isReadOnly()) continue;
        // The write would cut a longer text to the memo's size, unseen.
        const std::size_t holds = decl.memos[static_cast<std::size_t>(m.def->memo.index)].size;
        const std::size_t length = static_cast<std::size_t>(m.edit->toPlainText().toUtf8().size());
        if (length <= holds) continue;
        const std::string name = fieldName((m.def->label.trimmed().isEmpty() ? m.def->tip : m.def->label).toStdString());
        ctx_.errors().port().message(longerThanFieldText(name, holds, length), "Warning", Icon::Exclamation, Button::Ok);
        RecordRefusal refused;
        refused.memo = m.def->memo;
        focusRefusal(refused);
        return false;
    }
    return true;
}

void UpdateForm::restoreHistory(Control& control)
{
    void* last = lastWritten();
    if (!last || !control.def->history || control.def->held || control.edit->isReadOnly()) return;
    if (numbered(*control.def)) {
        const TableDecl& decl = *def_.member.table;
        setElementFromSql(decl, table_.record(), control.def->field.index, 0,
                          elementSqlValue(decl, last, control.def->field.index, 0));
        showNumbered(control);
        control.edit->selectAll();
        return;
    }
    control.edit->setText(
        fieldText(*def_.member.table, last, control.def->field, control.picture ? &*control.picture : nullptr));
    control.edit->setModified(true);
    control.touched = true;
    control.edit->selectAll();
    // A box or a button takes up its value as a click would.
    if (control.check || control.options || control.combo) acceptField(control);
}

void UpdateForm::refocus(const Control& control)
{
    QWidget* target = focusTarget(control);
    if (target == control.edit)
        focusRefused(control.edit);
    else
        target->setFocus();
}

}  // namespace vlk::ui
