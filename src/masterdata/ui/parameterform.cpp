/*
 * Shows one parameter record as a tabbed form that is built from a table of field definitions. The
 * constructor reads the record, keeps an untouched copy, makes a control for each field and loads
 * the values. Leaving an edit field with checks, or pressing Ok, moves what was typed into the
 * record buffer and then runs that field's checks; the table itself is written by Ok and by the
 * Defaults button. The untouched copy goes along with each write, so that a change by another user
 * can be noticed. Rights decide which tabs and buttons can be used.
 */
#include "masterdata/ui/parameterform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <optional>

#include "masterdata/parameters.h"
#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/recordio.h"
#include "runtime/userport.h"
#include "ui/updateform.h"

namespace vlk::masterdata {

// The widgets of one field. The field's control kind decides whether edit, check, drop or options
// is filled, and the other methods pick their branch by testing which one is set. def points into
// def_.fields, so that list must not change while the form lives.
struct ParameterForm::Control {
    const ParameterField* def = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* check = nullptr;
    QComboBox* drop = nullptr;
    std::vector<QRadioButton*> options;
    QLabel* description = nullptr;
    std::optional<Picture> picture;
};

namespace {

// Trimmed so that a value padded to its field length still equals the choice value it is compared
// with.
QString storedText(const TableDecl& decl, const void* record, FieldId field)
{
    return ui::fieldText(decl, record, field).trimmed();
}

}  // namespace

// The base class takes the procedure name before def is moved into def_. The rights and the table
// are then read from def_, so def_ must be declared ahead of them in the class.
ParameterForm::ParameterForm(DataContext& ctx, ParameterFormDefinition def, std::int64_t rowid, AccessControl* access,
                             const std::filesystem::path& settingsFile, QWidget* parent)
    : ui::ProcedureDialog(def.procedure, settingsFile, parent),
      ctx_(ctx),
      def_(std::move(def)),
      rights_(access, def_.rights),
      table_(ctx.manager(*def_.table))
{
    table_.fetchRowid(rowid);
    // The copy is taken before any control can alter the buffer; write needs the record as it was
    // read.
    asRead_ = makeRecord(*def_.table);
    def_.table->copyRecord(asRead_.get(), table_.record());
    setWindowTitle(def_.caption);

    tabs_ = new QTabWidget(this);
    std::map<QString, QFormLayout*> pages;
    std::map<std::pair<QString, QString>, QFormLayout*> groups;
    // Finds or creates the layout a field belongs to. Tabs appear in the order in which the fields
    // first name them, whatever the order of the map. A field without a tab goes to General.
    const auto layoutFor = [&](const ParameterField& f) {
        const QString tab = f.tab.isEmpty() ? QStringLiteral("General") : f.tab;
        auto page = pages.find(tab);
        if (page == pages.end()) {
            auto* widget = new QWidget;
            tabs_->addTab(widget, tab);
            page = pages.emplace(tab, new QFormLayout(widget)).first;
            page->second->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            for (const auto& [named, entry] : def_.tabRights)
                if (named == tab) tabPages_.emplace_back(entry, widget);
        }
        if (f.group.isEmpty()) return page->second;
        // Groups are keyed by tab and caption together, so the same caption on two tabs gives two
        // separate boxes.
        const auto key = std::make_pair(tab, f.group);
        auto group = groups.find(key);
        if (group == groups.end()) {
            auto* box = new QGroupBox(f.group);
            page->second->addRow(box);
            group = groups.emplace(key, new QFormLayout(box)).first;
            group->second->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        }
        return group->second;
    };

    const TableDecl& decl = *def_.table;
    for (const ParameterField& f : def_.fields) {
        QFormLayout* form = layoutFor(f);
        auto control = std::make_unique<Control>();
        control->def = &f;
        if (!f.picture.empty()) control->picture = Picture::parse(f.picture);
        QWidget* widget = nullptr;
        switch (f.control) {
        case ParameterControl::Check:
            control->check = new QCheckBox(f.label);
            form->addRow(control->check);
            widget = control->check;
            break;
        // The radio buttons are stored in the order of the choices, because load and storeField
        // find a button's value by its position.
        case ParameterControl::Options: {
            auto* box = new QGroupBox(f.label);
            auto* row = new QHBoxLayout(box);
            auto* group = new QButtonGroup(box);
            for (const auto& [value, caption] : f.choices) {
                auto* option = new QRadioButton(caption, box);
                group->addButton(option);
                row->addWidget(option);
                control->options.push_back(option);
            }
            row->addStretch();
            form->addRow(box);
            widget = box;
            break;
        }
        case ParameterControl::DropList:
            control->drop = new QComboBox;
            // The stored value travels as the item's data, so the caption can be reworded without
            // touching what is saved.
            for (const auto& [value, caption] : f.choices) control->drop->addItem(caption, value);
            form->addRow(f.label, control->drop);
            widget = control->drop;
            break;
        case ParameterControl::Text:
        case ParameterControl::Display:
            control->edit = new QLineEdit;
            const FieldDecl& field = decl.fields[static_cast<std::size_t>(f.field.index)];
            // Paths get room to be read; numbers and codes stay narrow.
            const int letter = control->edit->fontMetrics().averageCharWidth();
            if (field.type == FieldType::STRING || field.type == FieldType::CSTRING) {
                const int length = static_cast<int>(field.textLength());
                control->edit->setMaxLength(length);
                // A text field of 39 characters is capped at a width of 47 letters, while one of
                // 40 gets at least 60 and may grow.
                if (length >= 40)
                    control->edit->setMinimumWidth(letter * 60);
                else
                    control->edit->setMaximumWidth(letter * (length + 8));
            } else {
                control->edit->setMaximumWidth(letter * 14);
            }
            if (f.control == ParameterControl::Display) {
                control->edit->setReadOnly(true);
                control->edit->setFocusPolicy(Qt::NoFocus);
            }
            // Just the edit fields are watched. Check boxes, options and drop lists are stored and
            // checked when the form is accepted.
            control->edit->installEventFilter(this);
            widget = control->edit;
            if (f.described) {
                auto* row = new QHBoxLayout;
                control->description = new QLabel;
                row->addWidget(control->edit);
                row->addWidget(control->description, 1);
                form->addRow(f.label, row);
            } else {
                form->addRow(f.label, control->edit);
            }
            break;
        }
        widget->setToolTip(f.tip);
        controls_.push_back(std::move(control));
    }

    if (!def_.defaultsQuestion.empty()) {
        defaults_ = new QPushButton(QStringLiteral("Defaults"), this);
        defaults_->setToolTip(def_.defaultsTip);
        // Qt makes push buttons in a dialog auto-default, which would let a focused one take over
        // Enter from the default chosen below.
        defaults_->setAutoDefault(false);
        procedure().on(defaults_, &QPushButton::clicked, [this] { restoreDefaults(); });
    }
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setToolTip(QStringLiteral("Accept the Entered information and Update the table"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setToolTip(QStringLiteral("Cancel the Update Process"));
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    // Enter saves only for the supervisor; anyone else cancels with it.
    const bool supervisor = access && access->currentLevel() == AccessControl::kSupervisorLevel;
    (supervisor ? ok_ : cancel_)->setDefault(true);
    procedure().on(ok_, &QPushButton::clicked, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, &ParameterForm::reject);

    auto* buttons = new QHBoxLayout;
    if (defaults_) buttons->addWidget(defaults_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // Loading and rights need the finished controls, tabs and buttons, so they come after the
    // layout.
    load();
    applyRights();
    finishOpening();
    if (!controls_.empty()) focusField(controls_.front()->def->field);
}

ParameterForm::~ParameterForm() = default;

// Compares the field's index alone, so callers must pass fields of this form's own table. Gives
// null for a field that is not on the form.
ParameterForm::Control* ParameterForm::controlOf(FieldId field) const
{
    for (const auto& c : controls_)
        if (c->def->field.index == field.index) return c.get();
    return nullptr;
}

QLineEdit* ParameterForm::editor(FieldId field) const
{
    const Control* c = controlOf(field);
    return c ? c->edit : nullptr;
}

QCheckBox* ParameterForm::checkBox(FieldId field) const
{
    const Control* c = controlOf(field);
    return c ? c->check : nullptr;
}

std::vector<QRadioButton*> ParameterForm::options(FieldId field) const
{
    const Control* c = controlOf(field);
    return c ? c->options : std::vector<QRadioButton*>{};
}

QComboBox* ParameterForm::dropList(FieldId field) const
{
    const Control* c = controlOf(field);
    return c ? c->drop : nullptr;
}

QLabel* ParameterForm::description(FieldId field) const
{
    const Control* c = controlOf(field);
    return c ? c->description : nullptr;
}

// Does nothing for a field that has no description label, so a leave check may call it without
// testing first.
void ParameterForm::setDescription(FieldId field, const QString& text)
{
    if (QLabel* label = description(field)) label->setText(text);
}

// Works for each kind of control; for options the first button gets the focus.
void ParameterForm::focusField(FieldId field)
{
    Control* c = controlOf(field);
    if (!c) return;
    QWidget* widget = c->edit ? static_cast<QWidget*>(c->edit)
                      : c->check ? static_cast<QWidget*>(c->check)
                      : c->drop  ? static_cast<QWidget*>(c->drop)
                                 : (c->options.empty() ? nullptr : c->options.front());
    if (!widget) return;
    // A widget on a hidden page cannot take the focus visibly, so its tab is brought forward
    // first. The ancestor test also finds fields that sit inside a group box.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(widget)) tabs_->setCurrentIndex(i);
    widget->setFocus();
}

// Fills the controls from the record buffer, not from the table, so it shows whatever was last put
// there, be it defaults or another user's values.
void ParameterForm::load()
{
    const TableDecl& decl = *def_.table;
    for (const auto& c : controls_) {
        const FieldId field = c->def->field;
        const QString stored = storedText(decl, table_.record(), field);
        if (c->edit) {
            c->edit->setText(ui::fieldText(decl, table_.record(), field, c->picture ? &*c->picture : nullptr).trimmed());
            c->edit->setModified(false);
        } else if (c->check) {
            // Anything other than 1 shows as unticked.
            c->check->setChecked(stored == QStringLiteral("1"));
        } else if (c->drop) {
            // A stored value that is not among the choices gives index -1, which leaves the drop
            // list without a selection.
            c->drop->setCurrentIndex(c->drop->findData(stored));
        } else {
            for (std::size_t i = 0; i < c->options.size(); ++i)
                c->options[i]->setChecked(c->def->choices[i].first == stored);
        }
    }
}

// Moves one control's value into the record buffer and leaves the table alone. Fields that are not
// on the form and display fields count as stored. Text that cannot be converted brings the focus
// back to its field and returns false.
bool ParameterForm::storeField(FieldId field)
{
    Control* c = controlOf(field);
    if (!c || c->def->control == ParameterControl::Display) return true;
    const TableDecl& decl = *def_.table;
    void* record = table_.record();
    if (c->edit) {
        if (ui::setFieldText(decl, record, field, c->edit->text(), c->picture ? &*c->picture : nullptr)) return true;
        focusField(field);
        return false;
    }
    QString value;
    if (c->check) {
        value = c->check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (c->drop) {
        value = c->drop->currentData().toString();
    } else {
        for (std::size_t i = 0; i < c->options.size(); ++i)
            if (c->options[i]->isChecked()) value = c->def->choices[i].first;
        // No choice made keeps the stored one.
        if (value.isEmpty()) return true;
    }
    return ui::setFieldText(decl, record, field, value);
}

bool ParameterForm::store()
{
    for (const auto& c : controls_)
        if (!storeField(c->def->field)) return false;
    return true;
}

// Stores, reformats, validates and then calls the field's own leave check, in that order:
// validation reads the record buffer, so it would test the old value if the store came later.
bool ParameterForm::leaveField(Control& c)
{
    if (c.def->control == ParameterControl::Display) return true;
    if (!storeField(c.def->field)) return false;
    // The text is read back from the record, so the user sees the value as it was taken, in the
    // form of its picture.
    if (c.edit && c.picture)
        c.edit->setText(ui::fieldText(*def_.table, table_.record(), c.def->field, &*c.picture).trimmed());
    if (c.def->validate && !fieldPasses(ctx_, *def_.table, c.def->field)) {
        focusField(c.def->field);
        return false;
    }
    return !c.def->leave || c.def->leave(*this);
}

// Runs the leave checks of the controls in order and stops at the first refusal. leaving_ is set
// meanwhile, because a refusal moves the focus and the focus-out event would otherwise start the
// checks a second time.
bool ParameterForm::acceptAll()
{
    leaving_ = true;
    bool passed = true;
    for (const auto& c : controls_) {
        if (!leaveField(*c)) {
            passed = false;
            break;
        }
    }
    leaving_ = false;
    return passed;
}

// Returns true when the record was written. After a failure the buffer and the controls are both
// reset from asRead_, so what the user had entered is gone from the screen, and a new attempt
// starts from those values.
bool ParameterForm::write(std::uint16_t step)
{
    const int rc = writeSingleRecord(ctx_, *def_.table, asRead_.get(), def_.procedure, step, def_.updateFailure);
    if (rc == 0) return true;
    // What the other user saved is shown; the user decides anew over it.
    def_.table->copyRecord(table_.record(), asRead_.get());
    load();
    return false;
}

void ParameterForm::restoreDefaults()
{
    // The button is missing when the definition has no question and disabled without the right, so
    // a direct call is held to the same conditions as a click.
    if (!defaults_ || !defaults_->isEnabled()) return;
    if (ctx_.errors().port().message(def_.defaultsQuestion, "Question", Icon::Question, Button::Yes | Button::No,
                                     Button::No) != Button::Yes)
        return;
    // The entries go into the buffer first, so fields that the defaults do not touch keep what the
    // user typed.
    store();
    def_.defaults(table_.record());
    // The defaults are written straight away and not held back until Ok, so Cancel does not undo
    // them.
    write(def_.defaultsStep);
    load();
    // The descriptions belonged to the former codes, so they are emptied.
    for (const auto& c : controls_)
        if (c->description) c->description->clear();
}

void ParameterForm::accept()
{
    if (!rights_.allowed(def_.okEntry)) {
        // Without the right to save, any completion closes without writing.
        reject();
        return;
    }
    // The second store picks up text that a leave check may have put into a field already passed.
    if (!acceptAll() || !store()) return;
    if (def_.beforeWrite && !def_.beforeWrite(*this)) return;
    if (!write(def_.writeStep)) return;
    // The record is already written at this point; a refusal keeps the form open with its response
    // not yet Completed.
    if (def_.afterWrite && !def_.afterWrite(*this)) return;
    response_ = Response::Completed;
    QDialog::accept();
}

// Escape and closing the window also arrive here through QDialog, so they count as Cancelled too.
void ParameterForm::reject()
{
    response_ = Response::Cancelled;
    QDialog::reject();
}

// Sets the state in both directions, so it can be called again after a change and give back what
// was withheld. Tabs without the right stay visible but disabled, while buttons are hidden as
// well.
void ParameterForm::applyRights()
{
    for (const auto& [entry, page] : tabPages_) page->setEnabled(rights_.allowed(entry));
    const std::pair<QPushButton*, const std::string*> buttons[] = {{ok_, &def_.okEntry},
                                                                   {defaults_, &def_.defaultsEntry}};
    for (const auto& [button, entry] : buttons) {
        if (!button) continue;
        const bool allowed = rights_.allowed(*entry);
        button->setVisible(allowed);
        button->setEnabled(allowed);
    }
}

void ParameterForm::changeEvent(QEvent* event)
{
    // Rights an administrator changed meanwhile apply when the user comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The rights must be read again before they are applied. The event also comes when the
        // window loses activation, which the test above leaves out.
        rights_.refresh();
        applyRights();
    }
    ui::ProcedureDialog::changeEvent(event);
}

bool ParameterForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        for (const auto& c : controls_) {
            if (c->edit != watched || !c->def->lookupKey || c->edit->isReadOnly()) continue;
            procedure().guard([&] {
                // The typed text is stored before the lookup opens, so the lookup starts from it;
                // text that cannot be stored keeps the lookup shut.
                if (storeField(c->def->field)) c->def->lookupKey(*this);
            });
            // The key is used up here, so the edit field does not see it.
            return true;
        }
    }
    // Opening a popup such as the context menu does not count as leaving the field.
    if (event->type() == QEvent::FocusOut && !leaving_ &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        for (const auto& c : controls_) {
            if (c->edit != watched) continue;
            // Checked on every leave, typed into or not: a refusal keeps the focus.
            if (c->def->validate || c->def->leave || c->picture) {
                // A refusal moves the focus back while this event is still being handled; the flag
                // stops the focus-out caused by that from being checked in turn.
                leaving_ = true;
                procedure().guard([&] { leaveField(*c); });
                leaving_ = false;
            }
            break;
        }
    }
    // The focus-out goes on to the edit field even after a refusal, so the widget can finish its
    // own handling.
    return ui::ProcedureDialog::eventFilter(watched, event);
}

// Runs the form and hands its response back twice, as the return value and in GLOBALRESPONSE, for
// callers that read the context.
Response runParameterForm(ParameterForm& form)
{
    form.runModal();
    form.procedure().passHaltOn();
    form.context().GLOBALRESPONSE = form.response();
    return form.response();
}

}  // namespace vlk::masterdata
