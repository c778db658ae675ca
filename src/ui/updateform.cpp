#include "ui/updateform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>
#include <variant>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/rowlist.h"

namespace vlk::ui {

namespace {

bool isText(const FieldDecl& f)
{
    return f.type == FieldType::STRING || f.type == FieldType::CSTRING;
}

const FieldDecl& declOf(const TableDecl& decl, FieldId field)
{
    return decl.fields[static_cast<std::size_t>(field.index)];
}

}  // namespace

std::string threeDigitCode(std::string_view text)
{
    const std::string_view clipped = clip(text);
    if (clipped.empty() || clipped.size() >= 3) return std::string(clipped);
    if (!std::all_of(clipped.begin(), clipped.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(clipped);
    return std::string(3 - clipped.size(), '0') + std::string(clipped);
}

namespace {

std::string& memoOf(const TableDecl& decl, void* record, MemoId memo)
{
    return *static_cast<std::string*>(decl.memoAddress(record, memo.index));
}

const std::string& memoOf(const TableDecl& decl, const void* record, MemoId memo)
{
    return memoOf(decl, const_cast<void*>(record), memo);
}

}  // namespace

QString fieldText(const TableDecl& decl, const void* record, FieldId field)
{
    if (const int memo = memoNamed(field.index); memo >= 0)
        return memoOnOneLine(QString::fromStdString(memoOf(decl, record, MemoId{memo})));
    const SqlValue value = elementSqlValue(decl, record, field.index, 0);
    if (const auto* text = std::get_if<std::string>(&value)) return QString::fromStdString(std::string(clip(*text)));
    return QString::fromStdString(shownValue(value, declOf(decl, field), nullptr));
}

bool setFieldText(const TableDecl& decl, void* record, FieldId field, const QString& text)
{
    if (const int memo = memoNamed(field.index); memo >= 0) {
        std::string& stored = memoOf(decl, record, MemoId{memo});
        const QString whole = memoFromOneLine(text, QString::fromStdString(stored));
        if (memoLength(whole) > decl.memos[static_cast<std::size_t>(memo)].size) return false;
        stored = whole.toStdString();
        return true;
    }
    const std::string typed = text.trimmed().toStdString();
    if (isText(declOf(decl, field))) return setFieldValue(decl, record, field.index, 0, FieldValue(typed));
    if (typed.empty()) return setFieldValue(decl, record, field.index, 0, FieldValue(std::int64_t{0}));
    bool ok = false;
    const qlonglong whole = text.trimmed().toLongLong(&ok);
    if (ok) return setFieldValue(decl, record, field.index, 0, FieldValue(std::int64_t{whole}));
    const double real = text.trimmed().toDouble(&ok);
    return ok && setFieldValue(decl, record, field.index, 0, FieldValue(real));
}

QString fieldText(const TableDecl& decl, const void* record, FieldId field, const Picture* picture)
{
    if (!picture || memoNamed(field.index) >= 0) return fieldText(decl, record, field);
    const SqlValue value = elementSqlValue(decl, record, field.index, 0);
    return QString::fromStdString(shownValue(value, declOf(decl, field), picture));
}

bool setFieldText(const TableDecl& decl, void* record, FieldId field, const QString& text, const Picture* picture)
{
    if (!picture || memoNamed(field.index) >= 0) return setFieldText(decl, record, field, text);
    const auto value = picture->deformat(text.trimmed().toStdString());
    if (!value) return false;
    FieldValue stored;
    if (const auto* t = std::get_if<std::string>(&*value)) stored = *t;
    else if (const auto* d = std::get_if<Decimal>(&*value)) stored = *d;
    else if (const auto* day = std::get_if<Date>(&*value)) stored = std::int64_t{day->count()};
    else stored = std::int64_t{std::get<Time>(*value).count()};
    return setFieldValue(decl, record, field.index, 0, stored);
}

bool enabledBy(const EnabledWhile& rule, const QString& text)
{
    const QString held = text.trimmed();
    const bool among = std::any_of(rule.values.begin(), rule.values.end(),
                                   [&](const QString& value) { return value.trimmed() == held; });
    return among == rule.holds;
}

LookupField lookupThrough(LookupDefinition lookup, LookupContext context)
{
    LookupField field;
    field.lookup = std::move(lookup);
    field.context = [context = std::move(context)](UpdateForm&) { return context; };
    return field;
}

FormField historyField(FieldId field, QString label, QString tip)
{
    FormField f{field, std::move(label), std::move(tip)};
    f.history = true;
    return f;
}

FormField codeField(FieldId field, QString label, QString tip, LookupField lookup)
{
    FormField f{field, std::move(label), std::move(tip)};
    f.lookup = std::move(lookup);
    return f;
}

MemoField remarksMemo(MemoId memo, QString tip, bool history, QString tab)
{
    return MemoField{memo, QStringLiteral("Remarks .:"), std::move(tip), std::move(tab), history};
}

UpdateForm::UpdateForm(DataContext& ctx, FormDefinition def, Request request, std::int64_t rowid,
                       AccessControl* access, const std::filesystem::path& settingsFile, QWidget* parent)
    : ProcedureDialog(def.member.procedure, settingsFile, parent),
      ctx_(ctx),
      def_(std::move(def)),
      request_(request),
      rights_(access, def_.member.rights),
      fieldRights_(access, def_.formRights ? *def_.formRights : def_.member.rights),
      table_(ctx.manager(*def_.member.table))
{
    access_ = access;
    readRecord(rowid);
    setWindowTitle(request_ == Request::Insert   ? def_.insertCaption
                   : request_ == Request::Change ? def_.changeCaption
                                                 : QStringLiteral("View Record"));
    tabs_ = new QTabWidget(this);
    below_ = new QWidget(this);
    belowForm_ = new QFormLayout(below_);
    belowForm_->setContentsMargins(0, 0, 0, 0);
    buildFields();
    buildMemos();
    buildLists(access);
    buildHeldLists();
    buildButtons(access);
    load();
    applyRights();
    applyTabRights();
    if (def_.caption) setWindowTitle(def_.caption(*this));
    finishOpening();
    focusFirst();
}

void UpdateForm::readRecord(std::int64_t rowid)
{
    if (request_ == Request::Insert) {
        table_.clear();
        if (def_.prime) def_.prime(*this);
        return;
    }
    table_.fetchRowid(rowid);
    asRead_ = makeRecord(*def_.member.table);
    def_.member.table->copyRecord(asRead_.get(), table_.record());
    if (def_.read) def_.read(*this);
}

namespace {

// What each procedure's form wrote last, kept from one opening of the form
// to the next for the run of the program (forms live on the GUI thread
// only). The table is part of the key, so a record is only ever read
// through its own declaration.
std::map<std::pair<std::string, const TableDecl*>, RecordPtr>& lastWrittenRecords()
{
    static std::map<std::pair<std::string, const TableDecl*>, RecordPtr> written;
    return written;
}

RecordPtr& lastWrittenOf(const std::string& procedure, const TableDecl& table)
{
    return lastWrittenRecords()[{procedure, &table}];
}

}  // namespace

void forgetFormHistory()
{
    lastWrittenRecords().clear();
}

void* UpdateForm::lastWritten() const
{
    return lastWrittenOf(def_.member.procedure, *def_.member.table).get();
}

void UpdateForm::keepWritten()
{
    const TableDecl& decl = *def_.member.table;
    RecordPtr& kept = lastWrittenOf(def_.member.procedure, decl);
    if (!kept) kept = makeRecord(decl);
    decl.copyRecord(kept.get(), table_.record());
}

void UpdateForm::freshRecord()
{
    table_.clear();
    if (def_.prime) def_.prime(*this);
    const TableDecl& decl = *def_.member.table;
    for (FieldId field : def_.carried)
        setElementFromSql(decl, table_.record(), field.index, 0,
                          elementSqlValue(decl, lastWritten(), field.index, 0));
}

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
    if (f.optionsAcross) column->addStretch();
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
        const auto picture = Picture::parse(f.picture);
        const int chars = picture && picture->width() > 0 ? picture->width() : 20;
        edit->setMinimumWidth(charWidth * std::min(chars, 60));
        return;
    }
    if (!field) return;
    edit->setMaxLength(static_cast<int>(isText(*field) ? field->textLength() : 20));
    if (!inCombo && isText(*field) && field->textLength() >= 64) edit->setMinimumWidth(charWidth * 60);
}

// The table's declaration of a field, or null for a value the form holds.
const FieldDecl* fieldDecl(const TableDecl& decl, const FormField& f)
{
    return f.field.index >= 0 ? &declOf(decl, f.field) : nullptr;
}

const QColor kLockedColour(0x00, 0xFF, 0xFF);

// A check box or radio button locked by the rules: disabled on aqua.
void lockButton(QAbstractButton* button, bool locked)
{
    button->setEnabled(!locked);
    button->setAutoFillBackground(locked);
    QPalette shown;
    if (locked) shown.setColor(QPalette::Window, kLockedColour);
    button->setPalette(shown);
}

void protectColours(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(0x00, 0xFF, 0xFF));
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
    if (f.protectedOnChange && request_ == Request::Change) protectColours(c.edit);
    c.shown = c.combo ? static_cast<QWidget*>(c.combo)
              : c.check ? static_cast<QWidget*>(c.check)
              : group   ? static_cast<QWidget*>(group)
                        : c.edit;
    placeControl(c, form, rowGoesOn);
    if (!f.picture.empty() && !f.shows && !f.held) c.picture = Picture::parse(f.picture);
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
    const FieldDecl* decl = fieldDecl(*def_.member.table, f);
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
    if (c.check) c.check->installEventFilter(this);
    if (c.options)
        for (QAbstractButton* radio : c.options->buttons()) radio->installEventFilter(this);
}

QTableView* UpdateForm::rowList() const
{
    return rows_ ? rows_->table() : nullptr;
}

void UpdateForm::rangeLists()
{
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        ListControl& l = lists_[i];
        const FormList& def = def_.lists[i];
        std::vector<BrowseCondition> range = def.range ? def.range(*this) : std::vector<BrowseCondition>{};
        const bool same = l.ranged && range.size() == l.range.size() &&
                          std::equal(range.begin(), range.end(), l.range.begin(),
                                     [](const BrowseCondition& a, const BrowseCondition& b) {
                                         return a.field == b.field && a.element == b.element && a.op == b.op &&
                                                a.value == b.value;
                                     });
        if (same) {
            l.pane->browse().refresh();
        } else {
            l.range = range;
            l.ranged = true;
            l.pane->model().setConditions(std::move(range));
            l.pane->browse().setCurrentRow(l.pane->model().toFirst());
        }
        l.pane->updateButtons();
    }
}

void UpdateForm::showTabs()
{
    if (!def_.tabShown) return;
    for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabVisible(i, def_.tabShown(*this, tabs_->tabText(i)));
}

void UpdateForm::buildHeldLists()
{
    for (const HeldList& l : def_.heldLists) {
        QFormLayout& form = pageFor(l.tab);
        QWidget* page = form.parentWidget();
        auto* list = new HeldRowList(l.format, page);
        list->setToolTip(l.tip);
        list->showRows(l.rowsShown);
        form.addRow(list);
        HeldListControl c{&l, list, nullptr, nullptr, nullptr, nullptr, page};
        if (request_ != Request::View) {
            auto* row = new QHBoxLayout;
            row->addStretch();
            const auto button = [&](const char* text, const QString& tip, const std::string& entry, Request request) {
                auto* b = new QPushButton(QString::fromUtf8(text), page);
                b->setToolTip(tip);
                b->setAutoDefault(false);
                b->setVisible(entry.empty() || fieldRights_.allowed(entry));
                row->addWidget(b);
                const std::size_t index = heldLists_.size();
                procedure().on(b, &QPushButton::clicked, [this, index, request] { runHeldList(index, request); });
                return b;
            };
            c.insert = button("&Insert", l.insertTip, l.insertEntry, Request::Insert);
            c.edit = button("&Edit", l.editTip, l.editEntry, Request::Change);
            c.remove = button("&Delete", l.deleteTip, l.deleteEntry, Request::Delete);
            form.addRow(row);
            const std::size_t index = heldLists_.size();
            procedure().on(list, &HeldRowList::rowActivated, [this, index](int) {
                if (listKeysAllowed(heldLists_[index].def->levelTest, access_ ? access_->currentLevel() : AccessControl::kSupervisorLevel)) runHeldList(index, Request::Change);
            });
        }
        if (l.remarks) {
            c.remarks = new QPlainTextEdit(page);
            c.remarks->setReadOnly(true);
            c.remarks->setFocusPolicy(Qt::NoFocus);
            c.remarks->setToolTip(l.remarksTip);
            c.remarks->setMaximumHeight(list->fontMetrics().height() * 4);
            form.addRow(new QLabel(l.remarksLabel, page), c.remarks);
        }
        const std::size_t index = heldLists_.size();
        procedure().on(list, &HeldRowList::currentRowChanged, [this, index](int) { showHeldListRemarks(heldLists_[index]); });
        heldLists_.push_back(c);
    }
}

void UpdateForm::showHeldListRemarks(HeldListControl& c)
{
    if (!c.remarks) return;
    const int row = c.list->currentRow();
    c.remarks->setPlainText(row >= 0 ? c.def->remarks(*this, row) : QString());
}

void UpdateForm::loadHeldLists()
{
    for (HeldListControl& c : heldLists_) {
        c.list->setRows(c.def->rows ? c.def->rows(*this) : std::vector<ListRow>{});
        const bool any = c.list->rowCount() > 0;
        if (c.edit) c.edit->setEnabled(any);
        if (c.remove) c.remove->setEnabled(any);
        showHeldListRemarks(c);
        if (!c.def->title) continue;
        const int at = tabs_->indexOf(c.page);
        const std::optional<QString> title = c.def->title(*this);
        if (at < 0) continue;
        if (title) tabs_->setTabText(at, *title);
        tabs_->setTabVisible(at, title.has_value());
    }
}

HeldRowList* UpdateForm::heldList(std::size_t index) const
{
    return index < heldLists_.size() ? heldLists_[index].list : nullptr;
}

QPushButton* UpdateForm::heldListButton(std::size_t index, Request request) const
{
    if (index >= heldLists_.size()) return nullptr;
    const HeldListControl& c = heldLists_[index];
    return request == Request::Insert ? c.insert : request == Request::Change ? c.edit : c.remove;
}

QPlainTextEdit* UpdateForm::heldListRemarks(std::size_t index) const
{
    return index < heldLists_.size() ? heldLists_[index].remarks : nullptr;
}

bool UpdateForm::runHeldList(std::size_t index, Request request)
{
    QPushButton* button = heldListButton(index, request);
    if (!button || button->isHidden() || !button->isEnabled()) return false;
    HeldListControl& c = heldLists_[index];
    const int row = request == Request::Insert ? -1 : c.list->currentRow();
    if (request != Request::Insert && row < 0) return false;
    // What the fields hold is the form's before the list's form sees it.
    store();
    c.def->run(*this, request, row);
    load();
    if (request == Request::Insert) c.list->setCurrentRow(c.list->rowCount() - 1);
    c.list->table()->setFocus();
    return true;
}

void UpdateForm::buildMemos()
{
    for (const MemoField& m : def_.memos) {
        QFormLayout& form = pageFor(m.tab.isEmpty() ? def_.memoTab : m.tab);
        auto* edit = new QPlainTextEdit(form.parentWidget());
        edit->setToolTip(m.tip);
        edit->setTabChangesFocus(true);
        edit->setReadOnly(request_ == Request::View);
        if (request_ == Request::View) edit->setFocusPolicy(Qt::NoFocus);
        edit->installEventFilter(this);
        form.addRow(new QLabel(m.label, form.parentWidget()), edit);
        memos_.push_back({&m, edit});
    }
}

void UpdateForm::buildLists(AccessControl* access)
{
    for (std::size_t i = 0; i < def_.lists.size(); ++i) {
        const FormList& list = def_.lists[i];
        QFormLayout& form = pageFor(list.tab);
        QWidget& page = *form.parentWidget();
        auto* pane = new ListPane(ctx_, *list.member, access, request_ == Request::View ? Request::View : Request::None,
                                  procedure(), *this);
        // The pane goes before its list: it watches the list's events until then.
        pane->setParent(&page);
        // The form's values go to its buffers before the list's form runs.
        pane->mayRun = [this, i](Request request) {
            store();
            const FormList& l = def_.lists[i];
            return !l.mayRun || l.mayRun(*this, request, lists_[i].pane->browse().currentRowid());
        };
        // What the member's form did may change what the form shows and the list's range.
        pane->ran = [this](Response) { load(); };
        if (!list.heading.isEmpty()) form.addRow(new QLabel(list.heading, &page));
        form.addRow(&pane->browse());
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (QPushButton* b : {pane->insertButton(), pane->editButton(), pane->deleteButton()}) {
            b->setParent(&page);
            buttons->addWidget(b);
        }
        form.addRow(buttons);
        if (!list.member->memos.empty()) {
            // The list takes the room the page has to spare.
            auto* memos = new MemoBoxes(ctx_, *list.member->table, list.member->memos, pane->browse(), &page);
            memos->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            form.addRow(memos);
        }
        lists_.push_back({pane, {}, false});
    }
    if (def_.rows) {
        QFormLayout& form = pageFor(def_.rows->tab);
        rows_ = new RowListView(*this, *def_.rows, form.parentWidget());
        form.addRow(rows_);
    }
}

void UpdateForm::showListTabs()
{
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const FormList& list = def_.lists[i];
        if (!list.shown) continue;
        // A page that needs more room than it has stands in a scroll area of its tab.
        const QWidget* page = pageFor(list.tab).parentWidget();
        for (int tab = 0; tab < tabs_->count(); ++tab)
            if (tabs_->widget(tab) == page || tabs_->widget(tab)->isAncestorOf(page))
                tabs_->setTabVisible(tab, list.shown(*this));
    }
}

void UpdateForm::giveFocus(QWidget* widget)
{
    if (!widget) return;
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(widget)) tabs_->setCurrentIndex(i);
    widget->setFocus();
}

void UpdateForm::buildButtons(AccessControl* access)
{
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setToolTip(def_.okTip);
    cancel_ = new QPushButton(def_.cancelText, this);
    cancel_->setToolTip(def_.cancelTip);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    const bool supervisor = access && access->currentLevel() == AccessControl::kSupervisorLevel;
    if (def_.singleRecord && !supervisor)
        cancel_->setDefault(true);
    else
        ok_->setDefault(true);
    procedure().on(ok_, &QPushButton::clicked, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, &UpdateForm::reject);
    setWayOut(cancel_);
    if (def_.setUpRights && fieldRights_.list().protects()) {
        auto* rightsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
        connect(rightsKey, &QShortcut::activated, this, [this] {
            if (fieldRights_.requireSetUp(ctx_.errors().port())) def_.setUpRights(*this, fieldRights_.list());
        });
    }

    auto* buttons = new QHBoxLayout;
    if (QPushButton* defaults = makeDefaultsButton()) buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    if (belowForm_->rowCount() > 0)
        layout->addWidget(below_);
    else
        below_->hide();
    layout->addLayout(buttons);
}

QWidget* UpdateForm::focusTarget(const Control& control)
{
    if (control.check) return control.check;
    if (control.combo && !control.combo->isEditable()) return control.combo;
    if (control.options) {
        if (QAbstractButton* chosen = control.options->checkedButton()) return chosen;
        const auto buttons = control.options->buttons();
        if (!buttons.isEmpty()) return buttons.front();
    }
    return control.edit;
}

bool UpdateForm::focusable(const Control& control)
{
    const QWidget* target = focusTarget(control);
    return target->focusPolicy() != Qt::NoFocus && target->isEnabled() && !control.shown->isHidden();
}

void UpdateForm::focusFirst()
{
    for (Control& c : controls_) {
        if (focusable(c)) {
            focusTarget(c)->setFocus();
            return;
        }
    }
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
    applyingRules_ = false;
}

void UpdateForm::showColours(Control& c, const FieldLook& look)
{
    QPalette palette = c.normal;
    if (look.background.isValid()) palette.setColor(QPalette::Base, look.background);
    if (look.foreground.isValid()) palette.setColor(QPalette::Text, look.foreground);
    c.edit->setPalette(palette);
}

void UpdateForm::showControl(Control& c, bool shown)
{
    for (QWidget* w : {c.shown, static_cast<QWidget*>(c.label), static_cast<QWidget*>(c.description)})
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
    if (c.button && look.button) c.button->setVisible(*look.button);
    showControl(c, !look.hidden);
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

UpdateForm::~UpdateForm()
{
    // The lists go while the form is whole: an editor still open commits its
    // cell, and a pane watches its list, only on a live form.
    delete rows_;
    rows_ = nullptr;
    for (ListControl& l : lists_) delete l.pane;
    lists_.clear();
}

QLineEdit* UpdateForm::editor(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.edit;
    return nullptr;
}

QString UpdateForm::text(FieldId field) const
{
    const QLineEdit* edit = editor(field);
    return edit ? edit->text() : QString();
}

QLineEdit* UpdateForm::editor(const QString& label) const
{
    for (const Control& c : controls_)
        if (c.def->label == label) return c.edit;
    return nullptr;
}

QLabel* UpdateForm::description(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.description;
    return nullptr;
}

QComboBox* UpdateForm::comboBox(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.combo;
    return nullptr;
}

void UpdateForm::formSetText(FieldId field, const QString& text)
{
    if (QLineEdit* entry = editor(field)) entry->setText(text);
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
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(target->shown)) tabs_->setCurrentIndex(i);
    focusTarget(*target)->setFocus();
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
        for (int i = 0; i < tabs_->count(); ++i)
            if (tabs_->widget(i)->isAncestorOf(m.edit)) tabs_->setCurrentIndex(i);
        m.edit->setFocus();
    }
}

std::uint64_t UpdateForm::told() const
{
    return ctx_.errors().port().told() + modalsRun();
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
    // A field sharing a row, or under its row's prompt, goes by that prompt.
    const QString* prompt = nullptr;
    for (const Control& c : controls_) {
        if (!c.def->label.trimmed().isEmpty()) prompt = &c.def->label;
        if (&c == &control) break;
    }
    if (!control.def->label.trimmed().isEmpty()) prompt = &control.def->label;
    if (!prompt) return fieldName(control.def->tip.toStdString());
    return fieldName(prompt->toStdString());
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
        if (!picture || picture->deformat(typed.toStdString())) return std::nullopt;
        return entryRefusalText(name, picture->takes(), typed.toStdString());
    }
    const TableDecl& decl = *def_.member.table;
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
    focusTarget(control)->setFocus();
}

void UpdateForm::apply(const std::function<void(DataContext&, void* record)>& change)
{
    store();
    change(ctx_, table_.record());
    load();
}

void UpdateForm::setDescription(FieldId field, const QString& text)
{
    if (QLabel* label = description(field)) label->setText(text);
}

void UpdateForm::refresh()
{
    load();
}

QPushButton* UpdateForm::fieldButton(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index && c.button) return c.button;
    return nullptr;
}

bool UpdateForm::required(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.required;
    return false;
}

bool UpdateForm::storeField(Control& control)
{
    const FormField& f = *control.def;
    if (displayOnly(f)) return true;
    if (f.held) {
        f.held->set(*this, control.edit->text());
        return true;
    }
    // The number is in the record since the field was last accepted.
    if (numbered(f)) return true;
    if (f.lookup && f.lookup->keepWhenEmpty && control.edit->text().trimmed().isEmpty()) return true;
    if (setFieldText(*def_.member.table, table_.record(), f.field, control.edit->text(),
                     control.picture ? &*control.picture : nullptr))
        return true;
    focusTarget(control)->setFocus();
    return false;
}

void UpdateForm::applyRights()
{
    const RefusedControl refused = fieldRights_.list().refused;
    for (Control& c : controls_) {
        if (c.def->rightsEntry.empty() || fieldRights_.allowed(c.def->rightsEntry)) continue;
        QWidget* control = c.shown;
        if (refused != RefusedControl::Disable)
            for (QWidget* w : {control, static_cast<QWidget*>(c.label), static_cast<QWidget*>(c.description)})
                if (w) w->setVisible(false);
        if (refused != RefusedControl::Hide) {
            control->setEnabled(false);
            c.edit->setReadOnly(true);
        }
    }
    if (rights_.allowed(def_.member.rights.entries.ok)) return;
    ok_->setVisible(false);
    ok_->setEnabled(false);
}

void UpdateForm::load()
{
    const TableDecl& decl = *def_.member.table;
    // The rules wait for the whole record: one read half-way must not empty a field.
    applyingRules_ = true;
    for (Control& c : controls_) {
        if (c.def->shows) {
            showField(c);
            continue;
        }
        if (c.def->held)
            c.edit->setText(c.def->held->get(*this));
        else
            c.edit->setText(fieldText(decl, table_.record(), c.def->field, c.picture ? &*c.picture : nullptr));
        if (c.def->describe) {
            const auto text = c.def->describe(*this, c.edit->text());
            c.description->setText(text.value_or(QString()));
        } else if (numbered(*c.def)) {
            showNumbered(c);
        } else if (c.description) {
            const RecordPtr found = findCode(*c.def->lookup, c.edit->text().toStdString());
            c.description->setText(found ? descriptionOf(*c.def->lookup, found.get()) : QString());
        }
    }
    applyingRules_ = false;
    applyRules();
    loadMemos();
    loadHeldLists();
    rangeLists();
    showListTabs();
    if (rows_) rows_->reload();
}

void UpdateForm::store()
{
    for (Control& c : controls_) storeField(c);
    storeMemos();
}

QPlainTextEdit* UpdateForm::memoEditor(MemoId memo) const
{
    for (const MemoControl& m : memos_)
        if (m.def->memo.index == memo.index) return m.edit;
    return nullptr;
}

void UpdateForm::loadMemos()
{
    for (MemoControl& m : memos_)
        m.edit->setPlainText(QString::fromStdString(memoOf(*def_.member.table, table_.record(), m.def->memo)));
}

void UpdateForm::storeMemos()
{
    const TableDecl& decl = *def_.member.table;
    for (MemoControl& m : memos_) {
        if (m.edit->isReadOnly()) continue;
        // The table write cuts the text to the memo's size.
        memoOf(decl, table_.record(), m.def->memo) = m.edit->toPlainText().toStdString();
    }
}

void UpdateForm::restoreHistory(MemoControl& control)
{
    void* last = lastWritten();
    if (!last || !control.def->history || control.edit->isReadOnly()) return;
    control.edit->setPlainText(QString::fromStdString(memoOf(*def_.member.table, last, control.def->memo)));
    control.edit->selectAll();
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
    return true;
}

void UpdateForm::showField(Control& control)
{
    QString text = control.def->shows(*this);
    if (const auto picture = Picture::parse(control.def->picture); picture && !text.isEmpty())
        text = QString::fromStdString(std::string(clip(picture->format(text.toStdString()))));
    control.edit->setText(text);
    control.edit->setCursorPosition(0);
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
}

bool UpdateForm::acceptField(Control& control)
{
    const FormField& f = *control.def;
    if (displayOnly(f) || control.edit->isReadOnly()) return true;
    if (completing_ && control.required && !control.check && !control.options &&
        control.edit->text().trimmed().isEmpty()) {
        ctx_.errors().port().message(requiredText(nameOf(control)), "Warning", Icon::Exclamation, Button::Ok);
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
    if (control.picture && !cannotTake) {
        // What the picture reads is shown as the picture writes it.
        storeField(control);
        stored = true;
        control.edit->setText(fieldText(*def_.member.table, table_.record(), f.field, &*control.picture));
    }
    if (f.describe) {
        const auto text = f.describe(*this, control.edit->text());
        control.description->setText(text.value_or(QString()));
    }
    if (f.check) {
        if (const auto refusal = f.check(*this, control.edit->text())) {
            if (!refusal->empty()) port.message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            // A check that refused without a word of its own or anyone's is told what the field wants.
            if (told() == toldBefore) port.message(wanted(control), "Warning", Icon::Exclamation, Button::Ok);
            focusTarget(control)->setFocus();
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
            focusTarget(control)->setFocus();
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
    accepting_ = false;
    return passed;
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
    control.edit->selectAll();
    // A box or a button takes up its value as a click would.
    if (control.check || control.options || control.combo) acceptField(control);
}

void UpdateForm::accept()
{
    if (request_ == Request::View) {
        response_ = Response::Completed;
        QDialog::accept();
        return;
    }
    completing_ = true;
    const bool accepted = acceptAll();
    completing_ = false;
    if (!accepted) return;
    store();
    if (def_.write) {
        writeOwn();
        return;
    }
    // The member's check over the whole record runs in the write; its
    // refusal was told, and the focus goes to the field it names.
    std::optional<RecordRefusal> refused;
    const TableDecl& decl = *def_.member.table;
    if (request_ == Request::Insert) {
        if (insertRecord(ctx_, def_.member, rights_, refused) != 0) {   // told; the record stays as typed
            if (refused) focusRefusal(*refused);
            return;
        }
        written_ = table_.currentRowid();
        keepWritten();
        ++added_;
        response_ = Response::Completed;
        if (!def_.batchInsert) {
            QDialog::accept();
            return;
        }
        // The next record starts fresh but for what it carries; the history
        // key brings back this one's values.
        freshRecord();
        load();
        focusFirst();
        return;
    }
    const int rc = changeRecord(ctx_, def_.member, rights_, asRead_.get(), refused);
    if (refused) focusRefusal(*refused);
    if (rc == 0) {
        written_ = table_.currentRowid();
        keepWritten();
        if (def_.afterWrite && !def_.afterWrite(*this)) return;
        response_ = Response::Completed;
        QDialog::accept();
        return;
    }
    if (rc == ErrorCode::ChangedByOther) {
        // What the other user saved is shown; the user decides anew over it.
        decl.copyRecord(table_.record(), asRead_.get());
        load();
    }
}

void UpdateForm::writeOwn()
{
    if (def_.write(*this) != 0) return;   // told; the form stays open as it stands
    written_ = table_.currentRowid();
    response_ = Response::Completed;
    keepWritten();
    if (request_ == Request::Insert) {
        ++added_;
        if (def_.batchInsert) {
            freshRecord();
            load();
            focusFirst();
            return;
        }
    } else if (def_.afterWrite && !def_.afterWrite(*this)) {
        return;
    }
    QDialog::accept();
}

QPushButton* UpdateForm::makeDefaultsButton()
{
    if (!def_.defaults || request_ != Request::Change) return nullptr;
    defaults_ = new QPushButton(QStringLiteral("Defaults"), this);
    defaults_->setToolTip(def_.defaults->tip);
    defaults_->setAutoDefault(false);
    procedure().on(defaults_, &QPushButton::clicked, [this] { restoreDefaults(); });
    if (!def_.defaults->rightsEntry.empty() && !rights_.allowed(def_.defaults->rightsEntry)) {
        defaults_->setVisible(false);
        defaults_->setEnabled(false);
    }
    return defaults_;
}

void UpdateForm::restoreDefaults()
{
    if (!defaults_ || !defaults_->isEnabled()) return;
    // Its write is guarded as the button is, before anything is asked.
    if (!def_.defaults->rightsEntry.empty() && !rights_.require(ctx_.errors().port(), def_.defaults->rightsEntry))
        return;
    if (ctx_.errors().port().message(def_.defaults->question, "Question", Icon::Question, Button::Yes | Button::No,
                                     Button::No) != Button::Yes)
        return;
    const TableDecl& decl = *def_.member.table;
    store();
    if (def_.defaults->fill) def_.defaults->fill(*this);
    const int rc = def_.defaults->write ? def_.defaults->write(ctx_, table_.record(), asRead_.get())
                   : def_.member.change ? def_.member.change(ctx_, table_.record(), asRead_.get())
                                      : ctx_.relation(decl).updateIfUnchanged(asRead_.get());
    // Unwritten, the form shows the stored record again (another user's, when
    // one saved it meanwhile).
    if (rc != 0) decl.copyRecord(table_.record(), asRead_.get());
    load();
}

void UpdateForm::applyTabRights()
{
    for (const auto& [tab, entry] : def_.tabRights) {
        if (rights_.allowed(entry)) continue;
        for (int i = 0; i < tabs_->count(); ++i) {
            if (tabs_->tabText(i) != tab) continue;
            QWidget* page = tabs_->widget(i);
            page->setEnabled(false);
            // Read-only, its fields are neither checked nor changed at OK.
            for (Control& c : controls_)
                if (page->isAncestorOf(c.edit)) c.edit->setReadOnly(true);
            for (MemoControl& m : memos_)
                if (page->isAncestorOf(m.edit)) m.edit->setReadOnly(true);
        }
    }
}

void UpdateForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) reapplyRights();
    ProcedureDialog::changeEvent(event);
}

void UpdateForm::reapplyRights()
{
    rights_.refresh();
    if (def_.formRights) fieldRights_.refresh();
    // Everything the rights touch comes back as the request left it; the
    // rights read anew take away again what they refuse.
    for (Control& c : controls_) {
        if (c.def->rightsEntry.empty()) continue;
        for (QWidget* w : {c.shown, static_cast<QWidget*>(c.label), static_cast<QWidget*>(c.description)})
            if (w) w->setVisible(true);
        c.shown->setEnabled(c.shown == c.edit || !c.locked);
        c.edit->setReadOnly(c.locked);
    }
    for (const auto& [tab, entry] : def_.tabRights)
        for (int i = 0; i < tabs_->count(); ++i) {
            if (tabs_->tabText(i) != tab) continue;
            tabs_->widget(i)->setEnabled(true);
            for (Control& c : controls_)
                if (tabs_->widget(i)->isAncestorOf(c.edit)) c.edit->setReadOnly(c.locked);
            for (MemoControl& m : memos_)
                if (tabs_->widget(i)->isAncestorOf(m.edit)) m.edit->setReadOnly(request_ == Request::View);
        }
    ok_->setVisible(true);
    ok_->setEnabled(true);
    if (defaults_) {
        const bool allowed = def_.defaults->rightsEntry.empty() || rights_.allowed(def_.defaults->rightsEntry);
        defaults_->setVisible(allowed);
        defaults_->setEnabled(allowed);
    }
    applyRules();
    applyRights();
    applyTabRights();
}

void UpdateForm::reject()
{
    // A batch insert that added records has completed.
    if (added_ == 0) response_ = Response::Cancelled;
    QDialog::reject();
}

bool UpdateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int historyKey = def_.historyKey == HistoryKey::Apostrophe ? Qt::Key_Apostrophe : Qt::Key_H;
        for (MemoControl& m : memos_) {
            if (m.edit != watched || !key->modifiers().testFlag(Qt::ControlModifier) || key->key() != historyKey)
                continue;
            restoreHistory(m);
            return true;
        }
        for (Control& c : controls_) {
            if (controlOf(watched) != &c) continue;
            const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
            if (ctrl && key->key() == historyKey) {
                restoreHistory(c);
                return true;
            }
            if (key->key() == Qt::Key_F4 && c.def->lookup && !c.edit->isReadOnly()) {
                procedure().guard([&] { pick(c, true); });
                return true;
            }
            if (key->key() == Qt::Key_F4 && c.def->lookupKey && !c.edit->isReadOnly()) {
                procedure().guard([&] {
                    if (storeField(c)) c.def->lookupKey(*this);
                });
                return true;
            }
        }
    } else if (!accepting_ && leftForAnotherControl(*event)) {
        // Leaving a field runs its check; a refusal brings the focus back.
        // Cancel, Escape and the close leave the form without it.
        for (Control& c : controls_) {
            if (c.edit != watched || (!c.def->check && !c.def->lookup && !c.def->picture.size() && !c.def->describe &&
                                      !c.def->leave && !c.def->tableCheck))
                continue;
            // A leave hook runs on every leave, typed into or not.
            if (!c.edit->isModified() && !c.def->check && !c.def->describe && !c.def->leave && !c.def->tableCheck)
                break;
            c.edit->setModified(false);
            accepting_ = true;
            procedure().guard([&] { acceptField(c); });
            accepting_ = false;
            break;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        for (Control& c : controls_)
            if (c.edit == watched && c.def->enter) procedure().guard([&] { c.def->enter(*this); });
    }
    return ProcedureDialog::eventFilter(watched, event);
}

Response runUpdateForm(DataContext& ctx, const FormDefinition& def, std::int64_t rowid, AccessControl* access,
                       const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written)
{
    const Request request = ctx.GLOBALREQUEST;
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    // A form its own rights refuse neither opens nor deletes (the refusal is told).
    if (def.formRights && !openAllowed(ctx, WindowRights(access, *def.formRights))) return Response::Cancelled;
    Response response = Response::Cancelled;
    if (request == Request::Delete) {
        response = deleteRecord(ctx, def.member, WindowRights(access, def.member.rights), rowid);
    } else {
        UpdateForm form(ctx, def, request, rowid, access, settingsFile, parent);
        form.runModal();
        form.procedure().passHaltOn();
        response = form.response();
        if (written) *written = form.writtenRowid();
    }
    ctx.GLOBALRESPONSE = response;
    return response;
}

}  // namespace vlk::ui
