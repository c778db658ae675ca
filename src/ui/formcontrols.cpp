// The update form's controls: an entry, check box, option group or drop
// list for each field, placed on its tab and group, and how each looks as the
// rules stand (locked, required, hidden, coloured).
#include "ui/updateform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QFormLayout>
#include <QStandardItemModel>
#include <QTreeView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/accesskeys.h"
#include "ui/browseview.h"
#include "ui/dialogparts.h"
#include "ui/focushighlight.h"
#include "ui/formparts.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/rowlist.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

QFormLayout& UpdateForm::pageFor(const QString& tab)
{
    const QString name = tab.isEmpty() ? QStringLiteral("General") : tab;
    if (const auto at = pages_.find(name); at != pages_.end()) return *at->second;
    // The unnamed tab is the first, whichever field names it.
    auto* page = new QWidget;
    if (tab.isEmpty())
        tabs_->insertTab(0, page, name);
    else
        tabs_->addTab(page, name);
    return *pages_.emplace(name, new QFormLayout(page)).first->second;
}

QFormLayout& UpdateForm::groupFor(const FormField& f)
{
    if (f.belowSheet) return *belowForm_;
    QFormLayout& page = pageFor(f.tab);
    if (f.group.isEmpty()) return page;
    const auto key = std::make_pair(f.tab, f.group);
    if (const auto at = groups_.find(key); at != groups_.end()) return *at->second;
    auto* box = new QGroupBox(f.group, page.parentWidget());
    if (!f.groupBeside || groupRowPage_ != &page) {
        groupRow_ = new QHBoxLayout;
        groupRowPage_ = &page;
        page.addRow(groupRow_);
    }
    groupRow_->addWidget(box, 0, Qt::AlignTop);
    return *groups_.emplace(key, new QFormLayout(box)).first->second;
}

namespace {

// A check box or option group keeps its value in a hidden entry, so that
// loading, storing and the history treat it as any other field's text.
QLineEdit* hiddenEntry(QWidget* page)
{
    auto* edit = new QLineEdit(page);
    edit->hide();
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QCheckBox* makeCheckBox(const FormField& f, QWidget* page, QLineEdit* edit)
{
    auto* check = new QCheckBox(f.boxText, page);
    check->setToolTip(f.tip);
    const FormField* field = &f;
    QObject::connect(check, &QCheckBox::toggled, edit, [edit, field](bool on) {
        edit->setText(on ? field->checkValues.second : field->checkValues.first);
    });
    QObject::connect(edit, &QLineEdit::textChanged, check, [check, field](const QString& text) {
        const QSignalBlocker quiet(check);
        check->setChecked(text.trimmed() == field->checkValues.second.trimmed());
    });
    return check;
}

QGroupBox* makeOptions(const FormField& f, QWidget* page, QLineEdit* edit, QButtonGroup*& options)
{
    auto* group = new QGroupBox(page);
    QBoxLayout* column =
        f.optionsAcross ? static_cast<QBoxLayout*>(new QHBoxLayout(group)) : new QVBoxLayout(group);
    // Buttons side by side stand on one line of the form, as an entry does.
    if (f.optionsAcross) {
        group->setFlat(true);
        group->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
        column->setContentsMargins(0, 0, 0, 0);
    }
    options = new QButtonGroup(group);
    for (const auto& [value, text] : f.options) {
        auto* radio = new QRadioButton(text, group);
        radio->setToolTip(f.tip);
        column->addWidget(radio);
        options->addButton(radio);
        QObject::connect(radio, &QRadioButton::toggled, edit, [edit, value](bool on) {
            if (on) edit->setText(value);
        });
    }
    const FormField* field = &f;
    QButtonGroup* buttons = options;
    QObject::connect(edit, &QLineEdit::textChanged, buttons, [buttons, field](const QString& text) {
        const auto all = buttons->buttons();
        buttons->setExclusive(false);
        for (int i = 0; i < all.size(); ++i) {
            const QSignalBlocker quiet(all[i]);
            all[i]->setChecked(field->options[static_cast<std::size_t>(i)].first.trimmed() == text.trimmed());
        }
        buttons->setExclusive(true);
    });
    // Tab comes to the chosen button (Space would choose another); the arrows move between them.
    QObject::connect(edit, &QLineEdit::textChanged, buttons, [buttons] {
        const bool chosen = buttons->checkedButton() != nullptr;
        for (QAbstractButton* b : buttons->buttons())
            b->setFocusPolicy(!chosen || b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    });
    if (f.optionsAcross) column->addStretch();
    // Two boxes of one form may offer the same choices: a choice's key chooses in the box the focus is in.
    QList<QWidget*> radios;
    for (QAbstractButton* b : options->buttons()) radios << b;
    keepAccessKeysToPart(radios, options->buttons());
    return group;
}

// A drop list: the chosen entry's code lives in a hidden entry, as a check box's does.
QComboBox* makeDropList(const FormField& f, QWidget* page, QLineEdit* edit)
{
    auto* combo = new QComboBox(page);
    for (const auto& [code, text] : f.choices) combo->addItem(text, code);
    combo->setCurrentIndex(-1);
    combo->setToolTip(f.tip);
    QObject::connect(combo, &QComboBox::currentIndexChanged, edit, [edit, combo](int at) {
        if (at >= 0) edit->setText(combo->itemData(at).toString());
    });
    QObject::connect(edit, &QLineEdit::textChanged, combo, [combo](const QString& text) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findData(text.trimmed()));
    });
    return combo;
}

// A list of choices that may be typed too: it shows code and description;
// choosing puts the code in the field.
QComboBox* makeChoices(const FormField& f, QWidget* page)
{
    auto* combo = new QComboBox(page);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(combo);
    for (const auto& [code, text] : f.choices) model->appendRow({new QStandardItem(code), new QStandardItem(text)});
    auto* list = new QTreeView(combo);
    list->setRootIsDecorated(false);
    list->header()->hide();
    combo->setModel(model);
    combo->setView(list);
    combo->setModelColumn(0);
    combo->setCurrentIndex(-1);
    combo->setToolTip(f.tip);
    return combo;
}

// As wide as the field needs: a shown description or a long text has room to be read.
void sizeEntry(QLineEdit* edit, const FormField& f, const FieldDecl* field, bool inCombo)
{
    const int charWidth = edit->fontMetrics().averageCharWidth();
    if (f.held) {
        edit->setMaxLength(f.held->length);
        return;
    }
    if (f.shows) {
        // Room for the longest value its picture gives, a number's or a date's at the widest figure.
        const auto picture = Picture::parse(f.picture);
        const int chars = picture && picture->width() > 0 ? picture->width() : 20;
        edit->setMinimumWidth(entryWidth(*edit, std::min(chars, 60), picture && picture->kind() != PictureKind::String));
        return;
    }
    // The entry of a code looked up keeps room for the code, however long
    // the description beside it; a number looked up by its code shows the code.
    if (f.lookup) {
        const FieldDecl* code = f.lookup->storesNumber && f.lookup->lookup.table
                                    ? &declOf(*f.lookup->lookup.table, f.lookup->lookup.codeField())
                                    : field;
        if (code && isText(*code)) {
            const int chars = std::min<int>(static_cast<int>(code->textLength()), 20);
            edit->setMinimumWidth(entryWidth(*edit, chars, false));
            // A code of wide letters or figures ("007", "MMM") keeps room for
            // itself once it is shown, however the description beside it grows.
            QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, chars] {
                const int wanted = entryWidth(*edit, chars, false);
                if (wanted > edit->minimumWidth()) edit->setMinimumWidth(wanted);
            });
        }
    }
    if (!field) return;
    // A field refused when longer takes what is typed or pasted whole, so
    // that its check sees it rather than the edit cutting it.
    if (!(f.refusedWhenLonger && isText(*field)))
        edit->setMaxLength(static_cast<int>(isText(*field) ? field->textLength() : 20));
    if (!inCombo && isText(*field) && field->textLength() >= 64) edit->setMinimumWidth(charWidth * 60);
}

// The characters a field's entry has room for at the widest letter: its
// whole length where it can hold letters (a code typed or looked up, a name,
// a value the form holds); 0 for one of figures only (a number, a date, a
// code of three digits), a long text (room for sixty letters, scrolling
// beyond) and an entry standing in for a box, a button or a list.
int lettersHeld(const FormField& f, const FieldDecl* field, bool inCombo, bool hidden)
{
    if (inCombo || hidden || f.shows || f.threeDigits) return 0;
    const auto picture = Picture::parse(f.picture);
    if (picture && picture->kind() != PictureKind::String) return 0;
    int length = 0;
    if (f.held) {
        if (f.held->figures) return 0;
        length = f.held->length;
    } else {
        // A number looked up by its code holds the code.
        const FieldDecl* code = f.lookup && f.lookup->storesNumber && f.lookup->lookup.table
                                    ? &declOf(*f.lookup->lookup.table, f.lookup->lookup.codeField())
                                    : field;
        if (!code || !isText(*code) || code->textLength() >= 64) return 0;
        length = static_cast<int>(code->textLength());
    }
    return length;
}

// The table's declaration of a field, or null for a value the form holds.
const FieldDecl* fieldDecl(const TableDecl& decl, const FormField& f)
{
    return f.field.index >= 0 ? &declOf(decl, f.field) : nullptr;
}

const QColor kLockedColour = shownOnlyColour();

// A button locked by the rules: disabled on aqua.
void lockButton(QAbstractButton* button, bool locked)
{
    button->setEnabled(!locked);
    button->setAutoFillBackground(locked);
    QPalette shown = isCommandButton(*button) ? greyedWhenDisabled(QPalette()) : QPalette();
    if (locked) shown.setColor(QPalette::Window, kLockedColour);
    button->setPalette(shown);
}

void protectColours(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, kLockedColour);
    edit->setPalette(palette);
}

}  // namespace

void UpdateForm::buildFields()
{
    sharesRows_ = std::any_of(def_.fields.begin(), def_.fields.end(), [](const FormField& f) { return f.sameRow; });
    for (std::size_t at = 0; at < def_.fields.size(); ++at) {
        const FormField& f = def_.fields[at];
        const bool rowGoesOn = at + 1 < def_.fields.size() && def_.fields[at + 1].sameRow;
        for (const FormNote& note : def_.notes)
            if (note.before.index == f.field.index) {
                QFormLayout& form = groupFor(f);
                auto* text = new QLabel(note.text, form.parentWidget());
                text->setWordWrap(true);
                form.addRow(text);
                lastRow_ = nullptr;
            }
        Control c = makeControl(f, groupFor(f), rowGoesOn);
        controls_.push_back(c);
        // A rule's deciding field is followed as it changes, typed or chosen.
        connect(c.edit, &QLineEdit::textChanged, this, [this] { applyRules(); });
        if (c.combo) {
            QLineEdit* edit = c.edit;
            procedure().on(c.combo, &QComboBox::activated, [this, edit](int) {
                for (Control& held : controls_)
                    if (held.edit == edit) acceptField(held);
            });
        }
        // A box ticked or a button chosen accepts the field: its check and its leave hook run.
        if (c.check) {
            QLineEdit* edit = c.edit;
            procedure().on(c.check, &QCheckBox::clicked, [this, edit] {
                for (Control& held : controls_)
                    if (held.edit == edit) acceptField(held);
            });
        }
        if (c.options)
            for (QAbstractButton* radio : c.options->buttons()) {
                QLineEdit* edit = c.edit;
                procedure().on(radio, &QAbstractButton::clicked, [this, edit] {
                    for (Control& held : controls_)
                        if (held.edit == edit) acceptField(held);
                });
            }
    }
    // The labels within rows are as wide as the widest of their page or box.
    std::map<QWidget*, int> rowLabelWidths;
    for (const QLabel* l : rowLabels_) {
        int& width = rowLabelWidths[l->parentWidget()];
        width = std::max(width, l->sizeHint().width());
    }
    for (QLabel* l : rowLabels_) l->setMinimumWidth(rowLabelWidths[l->parentWidget()]);
}

UpdateForm::Control UpdateForm::makeControl(const FormField& f, QFormLayout& form, bool rowGoesOn)
{
    Control c{&f, nullptr, nullptr};
    QGroupBox* group = makeEntry(c, *form.parentWidget());
    c.edit->setToolTip(f.tip);
    sizeEntry(c.edit, f, fieldDecl(*def_.member.table, f), c.combo != nullptr);
    c.locked = displayOnly(f) || request_ == Request::View || (f.protectedOnChange && request_ == Request::Change);
    if (c.locked) lockEntry(c, group);
    // What the user cannot change is on aqua: a field shown only, a
    // protected one on a change, and every field of a locked view.
    if (displayOnly(f) || (f.protectedOnChange && request_ == Request::Change) || lockedView())
        protectColours(c.edit);
    if (lockedView()) {
        if (c.check) lockButton(c.check, true);
        if (c.options)
            for (QAbstractButton* option : c.options->buttons()) lockButton(option, true);
    }
    c.shown = c.combo ? static_cast<QWidget*>(c.combo)
              : c.check ? static_cast<QWidget*>(c.check)
              : group   ? static_cast<QWidget*>(group)
                        : c.edit;
    placeControl(c, form, rowGoesOn);
    // What it holds is typed and read whole, however wide its letters (a
    // code of six W's): the window narrows it again only when short of room.
    if (const int letters = lettersHeld(f, fieldDecl(*def_.member.table, f), c.combo != nullptr,
                                        c.check || c.options || f.dropList);
        letters > 0)
        widenForLetters(*c.edit, letters);
    if (!f.picture.empty() && !f.shows && !f.held) {
        c.picture = Picture::parse(f.picture);
        showThrough(*c.edit, f.picture);
    }
    c.normal = c.edit->palette();
    return c;
}

QGroupBox* UpdateForm::makeEntry(Control& c, QWidget& page)
{
    const FormField& f = *c.def;
    QGroupBox* group = nullptr;
    if (f.checkBox) {
        c.edit = hiddenEntry(&page);
        c.check = makeCheckBox(f, &page, c.edit);
    } else if (!f.options.empty()) {
        c.edit = hiddenEntry(&page);
        group = makeOptions(f, &page, c.edit, c.options);
    } else if (f.dropList) {
        c.edit = hiddenEntry(&page);
        c.combo = makeDropList(f, &page, c.edit);
        c.combo->installEventFilter(this);
    } else if (!f.choices.empty()) {
        c.combo = makeChoices(f, &page);
        c.edit = c.combo->lineEdit();
    } else {
        c.edit = new QLineEdit(&page);
        if (f.capitals) typeInCapitals(c.edit);
        if (f.wordCapitals) typeWordsCapitalised(c.edit);
    }
    return group;
}

void UpdateForm::lockEntry(Control& c, QGroupBox* group)
{
    c.edit->setReadOnly(true);
    c.edit->setFocusPolicy(Qt::NoFocus);
    if (c.combo) {
        c.combo->setEnabled(false);
        c.combo->setFocusPolicy(Qt::NoFocus);
    }
    if (c.check) c.check->setEnabled(false);
    if (group) group->setEnabled(false);
}

void UpdateForm::placeControl(Control& c, QFormLayout& form, bool rowGoesOn)
{
    const FormField& f = *c.def;
    QWidget* page = form.parentWidget();
    c.label = new QLabel(f.label, page);
    const bool described = f.lookup || f.describe;
    // Entries sharing a row are as wide as what they hold (numbers alike, so
    // that the rows' columns line up), and so are the numbers of a form with
    // such rows.
    // A number looked up by its code shows the code.
    const FieldDecl* decl = f.lookup && f.lookup->storesNumber && f.lookup->lookup.table
                                ? &declOf(*f.lookup->lookup.table, f.lookup->lookup.codeField())
                                : fieldDecl(*def_.member.table, f);
    const bool text = !decl || isText(*decl);
    if ((f.sameRow && lastRow_) || rowGoesOn || f.button || f.held ||
        (sharesRows_ && !text && !displayOnly(f) && !c.combo)) {
        const auto picture = Picture::parse(f.picture);
        const int length = decl ? static_cast<int>(decl->textLength()) : f.held ? f.held->length : 20;
        const int chars = text ? (picture && picture->width() > 0 ? picture->width() : length)
                               : std::max(picture ? picture->width() : 0, 6);
        c.edit->setFixedWidth(c.edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 3));
    }
    if (f.sameRow && lastRow_) {
        // A field without a prompt stands close beside the one before it.
        if (f.label.isEmpty()) {
            c.label->hide();
        } else {
            rowLabels_.push_back(c.label);
            lastRow_->addWidget(c.label);
        }
        lastRow_->addWidget(c.shown);
    } else if (described || rowGoesOn || f.button) {
        lastRow_ = new QHBoxLayout;
        lastRow_->addWidget(c.shown);
        form.addRow(c.label, lastRow_);
    } else {
        lastRow_ = nullptr;
        form.addRow(c.label, c.shown);
    }
    if (f.button) {
        c.button = new QPushButton(f.button->text, page);
        c.button->setToolTip(f.button->tip);
        c.button->setAutoDefault(false);
        lastRow_->addWidget(c.button);
        const FieldButton* button = &*f.button;
        procedure().on(c.button, &QPushButton::clicked, [this, button] {
            store();
            button->press(*this);
        });
        if (request_ == Request::View) c.button->setEnabled(false);
    }
    if (described) {
        c.description = new QLabel(page);
        lastRow_->addWidget(c.description, 1);
    } else if (lastRow_ && !rowGoesOn) {
        lastRow_->addStretch(1);
    }
    c.edit->installEventFilter(this);
    // A list typed into has the focus itself, not its entry: leaving it is seen on the list.
    if (c.combo && c.combo->isEditable()) c.combo->installEventFilter(this);
    if (c.check) c.check->installEventFilter(this);
    if (c.options)
        for (QAbstractButton* radio : c.options->buttons()) radio->installEventFilter(this);
}

UpdateForm::Control* UpdateForm::controlOf(const QObject* widget)
{
    for (Control& c : controls_) {
        if (c.edit == widget || c.check == widget || (c.combo && c.combo == widget)) return &c;
        if (c.options)
            for (QAbstractButton* radio : c.options->buttons())
                if (radio == widget) return &c;
    }
    return nullptr;
}

QCheckBox* UpdateForm::checkBox(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.check;
    return nullptr;
}

QRadioButton* UpdateForm::optionButton(FieldId field, const QString& value) const
{
    for (const Control& c : controls_) {
        if (c.def->field.index != field.index || !c.options) continue;
        const auto buttons = c.options->buttons();
        for (std::size_t i = 0; i < c.def->options.size(); ++i)
            if (c.def->options[i].first == value) return static_cast<QRadioButton*>(buttons[static_cast<int>(i)]);
    }
    return nullptr;
}

void UpdateForm::applyRules()
{
    if (applyingRules_) return;
    applyingRules_ = true;
    // The rules give the fields their colours: the highlighted one takes its
    // own look back first and is highlighted again after, so that the
    // highlight stays on it over its new colours.
    FocusHighlightClass& highlight = procedure().highlightFocus();
    QWidget* const lit = highlight.CurrentControl();
    if (lit) highlight.ResetHighlight();
    const TableDecl& decl = *def_.member.table;
    for (Control& c : controls_) {
        // A field shown only, or locked by the request, still takes the
        // colours of its value, and may still be hidden by the rules.
        if (c.locked && def_.looks) {
            const FieldLook look = def_.looks(*this, *c.def);
            showColours(c, look);
            showControl(c, !look.hidden);
            continue;
        }
        // A field the rights refuse stays as the rights left it.
        if ((!c.def->enabledWhile && !def_.looks) || c.locked ||
            (!c.def->rightsEntry.empty() && !fieldRights_.allowed(c.def->rightsEntry)))
            continue;
        const FieldLook look = def_.looks ? def_.looks(*this, *c.def) : FieldLook{};
        if (!c.def->enabledWhile) {
            applyLook(c, !look.locked, look);
            continue;
        }
        const EnabledWhile& rule = *c.def->enabledWhile;
        QString deciding;
        bool onForm = false;
        for (const Control& other : controls_) {
            if (other.def->field.index != rule.field.index) continue;
            deciding = other.edit->text();
            onForm = true;
        }
        if (!onForm && rule.field.index >= 0) deciding = fieldText(decl, table_.record(), rule.field);
        const bool enabled = enabledBy(rule, deciding) && !look.locked;
        if (!enabled && rule.clear) {
            if (c.def->lookup) {
                clearLookup(c);
            } else {
                setFieldText(decl, table_.record(), c.def->field, QString());
                c.edit->setText(fieldText(decl, table_.record(), c.def->field, c.picture ? &*c.picture : nullptr));
                if (c.description) c.description->clear();
            }
        }
        applyLook(c, enabled, look);
    }
    showTabs();
    if (lit) highlight.SetHighlight(lit);
    applyingRules_ = false;
}

void UpdateForm::showColours(Control& c, const FieldLook& look)
{
    QPalette palette = c.normal;
    // A field shown only that the rules lock looks locked, on aqua.
    if (look.locked) palette.setColor(QPalette::Base, kLockedColour);
    if (look.background.isValid()) palette.setColor(QPalette::Base, look.background);
    if (look.foreground.isValid()) palette.setColor(QPalette::Text, look.foreground);
    c.edit->setPalette(palette);
}

void UpdateForm::showControl(Control& c, bool shown)
{
    // A field the rules hide takes its button with it: what it would do
    // belongs to the field the user cannot see.
    for (QWidget* w : {c.shown, static_cast<QWidget*>(c.label), static_cast<QWidget*>(c.description),
                       static_cast<QWidget*>(c.button)})
        if (w) w->setVisible(shown);
}

void UpdateForm::applyLook(Control& c, bool enabled, const FieldLook& look)
{
    // Locked, the field looks and behaves as a protected code.
    const bool visible = !(c.check || c.options || c.def->dropList);
    c.edit->setReadOnly(!enabled);
    if (visible) c.edit->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    if (c.combo) c.combo->setEnabled(enabled);
    if (c.check) lockButton(c.check, !enabled);
    if (c.options) {
        const auto buttons = c.options->buttons();
        for (int i = 0; i < buttons.size(); ++i) {
            const QString& value = c.def->options[static_cast<std::size_t>(i)].first;
            const bool alone = std::find(look.lockedOptions.begin(), look.lockedOptions.end(), value) !=
                               look.lockedOptions.end();
            lockButton(buttons[i], !enabled || alone);
        }
    }
    if (c.button) c.button->setEnabled(look.button.value_or(enabled && !look.buttonLocked));
    showControl(c, !look.hidden);
    if (c.button && look.button) c.button->setVisible(*look.button && !look.hidden);
    QPalette palette = c.normal;
    if (!enabled) palette.setColor(QPalette::Base, kLockedColour);
    if (look.background.isValid()) palette.setColor(QPalette::Base, look.background);
    if (look.foreground.isValid()) palette.setColor(QPalette::Text, look.foreground);
    c.edit->setPalette(palette);
    c.required = look.required;
    if (!look.tip.isEmpty()) {
        c.edit->setToolTip(look.tip);
        if (c.shown != c.edit) c.shown->setToolTip(look.tip);
    }
}

}  // namespace vlk::ui
