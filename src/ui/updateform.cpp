#include "ui/updateform.h"

#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "runtime/accesscontrol.h"
#include "runtime/answeredbefore.h"
#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"
#include "ui/formparts.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/refusedentry.h"
#include "ui/toldwiththeok.h"
#include "ui/rowlist.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

#include <algorithm>

namespace vlk::ui {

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
    tabs_->tabBar()->installEventFilter(this);
    below_ = new QWidget(this);
    belowForm_ = new QFormLayout(below_);
    belowForm_->setContentsMargins(0, 0, 0, 0);
    buildFields();
    followTyping();
    buildMemos();
    buildLists(access);
    buildHeldLists();
    buildButtons(access);
    load();
    applyRights();
    applyTabRights();
    if (def_.caption) setWindowTitle(def_.caption(*this));
    widenForCaption(*this);
    finishOpening();
    focusFirst();
    keepShown();
}

void UpdateForm::readRecord(std::int64_t rowid)
{
    rowid_ = rowid;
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

void UpdateForm::giveFocus(QWidget* widget)
{
    if (!widget) return;
    showTabOf(widget);
    widget->setFocus();
}

void UpdateForm::showTabOf(const QWidget* widget)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(widget)) tabs_->setCurrentIndex(i);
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
    if (lockedView() || (def_.singleRecord && !supervisor))
        cancel_->setDefault(true);
    else
        ok_->setDefault(true);
    procedure().on(ok_, &QPushButton::clicked, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, &UpdateForm::reject);
    setWayOut(cancel_);
    if (def_.setUpRights && fieldRights_.list().protects())
        procedure().offerRightsSetUp(fieldRights_, ctx_.errors().port(), def_.setUpRights);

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
    // The next record of a batch starts where the first did: on its tab,
    // brought forward, so that nothing is typed into a field out of sight.
    for (Control& c : controls_) {
        if (focusable(c)) {
            giveFocus(focusTarget(c));
            return;
        }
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

void UpdateForm::setPrompt(FieldId field, const QString& text)
{
    for (Control& c : controls_)
        if (c.def->field.index == field.index && c.label) c.label->setText(text);
}

QComboBox* UpdateForm::comboBox(FieldId field) const
{
    for (const Control& c : controls_)
        if (c.def->field.index == field.index) return c.combo;
    return nullptr;
}

void UpdateForm::formSetText(FieldId field, const QString& text)
{
    if (QLineEdit* entry = editor(field)) entry->setText(onOneLine(text));
}

void UpdateForm::focusRefusedCheck(const std::optional<RecordRefusal>& member)
{
    const RefusedCheck refused = ctx_.errors().takeRefusedCheck();
    if (member)
        focusRefusal(*member);
    else if (refused.table == &table_.decl().main() && refused.field >= 0)
        focusField(FieldId{refused.field});
}

void UpdateForm::apply(const std::function<void(DataContext&, void* record)>& change)
{
    store();
    change(ctx_, table_.record());
    load();
}

void UpdateForm::setDescription(FieldId field, const QString& text)
{
    if (QLabel* label = description(field)) label->setText(onOneLine(text));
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
    refocus(control);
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
    if (!lockedView() && rights_.allowed(def_.member.rights.entries.ok)) return;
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
            if (c.def->describe) c.description->setText(onOneLine(c.def->describe(*this, c.edit->text()).value_or(QString())));
            continue;
        }
        if (c.def->held)
            c.edit->setText(onOneLine(c.def->held->get(*this)));
        else
            c.edit->setText(fieldText(decl, table_.record(), c.def->field, c.picture ? &*c.picture : nullptr));
        widenToShow(*c.edit);
        if (c.def->describe) {
            const auto text = c.def->describe(*this, c.edit->text());
            c.description->setText(onOneLine(text.value_or(QString())));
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

void UpdateForm::accept()
{
    if (request_ == Request::View) {
        response_ = Response::Completed;
        QDialog::accept();
        return;
    }
    const ToldWithTheOk told(ctx_, response_);
    // Another user's save since the form read the record is told before
    // any check of the fields or the record reads it.
    if (!unchangedSinceRead(typedNote())) return;
    completing_ = true;
    const bool accepted = acceptAll();
    completing_ = false;
    if (!accepted) return;
    store();
    const std::string typed = typedNote();
    // Only a refusal of this write's own takes the user to its field.
    ctx_.errors().takeRefusedCheck();
    if (def_.write) {
        writeOwn(typed);
        return;
    }
    // The member's check over the whole record runs in the write; its
    // refusal was told, and the focus goes to the field it names.
    std::optional<RecordRefusal> refused;
    // What the user typed is named should another user's change refuse the write.
    const auto noting = [&](const std::function<int()>& write) {
        const ChangedNote note(ctx_.errors(), typed);
        return write();
    };
    if (request_ == Request::Insert) {
        if (const int rc = noting([&] { return insertRecord(ctx_, def_.member, rights_, refused); }); rc != 0) {
            // Told; the record stays as typed.
            focusRefusedCheck(refused);
            if (rc == ErrorCode::DuplicateKey && !refused) focusClashingKey(0);
            return;
        }
        written_ = table_.currentRowid();
        keepWritten();
        ++added_;
        response_ = Response::Completed;
        if (!def_.batchInsert || (def_.batchFull && def_.batchFull(*this))) {
            QDialog::accept();
            return;
        }
        BatchWrittenScope::tell(written_);
        // The next record starts fresh but for what it carries; the history
        // key brings back this one's values.
        freshRecord();
        load();
        keepShown();
        focusFirst();
        return;
    }
    const int rc = noting([&] { return changeRecord(ctx_, def_.member, rights_, asRead_.get(), refused); });
    focusRefusedCheck(refused);
    if (rc == ErrorCode::DuplicateKey && !refused) focusClashingKey(table_.currentRowid());
    if (rc == 0) {
        written_ = table_.currentRowid();
        keepWritten();
        if (def_.afterWrite && !def_.afterWrite(*this)) return;
        response_ = Response::Completed;
        QDialog::accept();
        return;
    }
    // What the other user saved is shown; the user decides anew over it.
    if (rc == ErrorCode::ChangedByOther) showChanged();
}

bool UpdateForm::pressesOk(const QKeyEvent& key, const QObject* watched)
{
    if (!ok_->isVisible() || !ok_->isEnabled() || key.isAutoRepeat()) return false;
    const Control* c = controlOf(watched);
    if (!c || c->edit != watched) return false;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.type() == QEvent::KeyPress)
        return ok_->isDefault() && mods == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
    return mods == Qt::AltModifier && QKeySequence(key.keyCombination()) == QKeySequence::mnemonic(ok_->text());
}

bool UpdateForm::leaveFieldForOk()
{
    // OK's access key and Enter press OK with the focus still in a field:
    // the field is left for OK as a click on OK leaves it, its check and
    // its question first, so that what a field asks as it is left is never
    // skipped by the keyboard. A refusal there keeps the form open on it.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == ok_ || !isAncestorOf(focus) || !ok_->isVisible() || !ok_->isEnabled()) return true;
    leftPassed_ = true;
    ok_->setFocus(Qt::ShortcutFocusReason);
    return leftPassed_ && !procedure().closing();
}

bool UpdateForm::comparesStored() const
{
    return request_ == Request::Change && rowid_ != 0 && asRead_ && (!def_.write || def_.reopen);
}

bool UpdateForm::unchangedSinceRead(const std::string& typed)
{
    if (!comparesStored()) return true;
    int rc = 0;
    {
        const ChangedNote note(ctx_.errors(), typed);
        rc = table_.unchangedSince(rowid_, asRead_.get(), true);
    }
    if (rc == ErrorCode::ChangedByOther) showChanged();
    return rc == 0;
}

void UpdateForm::showChanged()
{
    def_.member.table->copyRecord(table_.record(), asRead_.get());
    showStored(false);
}

void UpdateForm::readAgainAsRead()
{
    if (!comparesStored()) return;
    // Read beside the buffer, which holds what the form's write left in it.
    const TableDecl& decl = *def_.member.table;
    const RecordPtr shown = makeRecord(decl);
    decl.copyRecord(shown.get(), table_.record());
    if (table_.fetchRowid(rowid_) == 0) decl.copyRecord(asRead_.get(), table_.record());
    decl.copyRecord(table_.record(), shown.get());
}

namespace {

// The kit's compare inside the write scope a form's own write opens found
// the record changed, or the record a new one belongs to deleted: the write
// goes no further (its scope was rolled back and message 42 or 41 told). Not
// a std::exception, which a write may catch.
struct ChangedMeanwhile {
    int code;
};

// The form's checks refused inside that scope: the write goes no further.
struct RefusedInScope {};

// While a form's own write runs: the first write scope of the data set it
// opens runs `first` before anything else (the kit's compare and the form's
// checks against the records as stored).
class FirstInScope {
public:
    FirstInScope(Database& db, std::function<void()> first) : db_(db) { db_.whenNextWriteBegins(std::move(first)); }
    ~FirstInScope() { db_.whenNextWriteBegins(nullptr); }
    FirstInScope(const FirstInScope&) = delete;
    FirstInScope& operator=(const FirstInScope&) = delete;

private:
    Database& db_;
};

}  // namespace

void UpdateForm::writeOwn(const std::string& typed)
{
    int rc = 0;
    bool keptByKit = false;
    bool refusedInScope = false;
    std::optional<TypedRecord> asTyped;
    {
        const ChangedNote note(ctx_.errors(), typed);
        // The checks' questions, kept for the scope to answer them again.
        std::optional<AnsweredBefore> asked;
        if (def_.checks) {
            asked.emplace(ctx_.errors());
            if (!def_.checks(*this, ChecksPass::BeforeScope)) return;
        }
        const bool compares = comparesStored();
        // What the write reads or writes of the stored tables before its
        // scope it decides on records as they were, not as stored: counted.
        Database& db = ctx_.db();
        const std::uint64_t touches = db.storeTouches();
        bool began = false;
        FirstInScope first(db, [this, compares, &asked, &db, touches, &began] {
            began = true;
            if (db.storeTouches() != touches) noteTouchedBeforeWriteScope();
            if (compares)
                if (const int changed = table_.unchangedSince(rowid_, asRead_.get(), true); changed != 0)
                    throw ChangedMeanwhile{changed};
            // A new record of an animal another station deleted meanwhile is not written.
            if (request_ == Request::Insert)
                if (const int gone = parentStillStored(ctx_, def_.member, table_.record()); gone != 0)
                    throw ChangedMeanwhile{gone};
            if (!asked) return;
            asked->replay();
            if (!def_.checks(*this, ChecksPass::InScope) || asked->askedAnew()) throw RefusedInScope{};
            // The write's own questions are no replay's to answer.
            asked->endReplay();
        });
        // What the write puts in the form's record (a stamp of the user, a
        // number) stands only once it is stored.
        asTyped.emplace(table_);
        try {
            rc = def_.write(*this);
            // One that began none refused on what it read (a single write
            // of the table manager's is a scope of its own).
            if (!began && rc != 0 && db.storeTouches() != touches) noteTouchedBeforeWriteScope();
        } catch (const ChangedMeanwhile& changed) {
            rc = changed.code;
            keptByKit = true;
        } catch (const RefusedInScope&) {
            refusedInScope = true;
            // A refusal in the checks' own words says why; else the question
            // they came to is told.
            if (asked->toldInReplay() == 0) asked->tellAskedAnew();
        }
    }
    if (refusedInScope) {
        asTyped->restore(ErrorCode::Cancelled);
        def_.checks(*this, ChecksPass::Refused);
        return;
    }
    if (rc == ErrorCode::ChangedByOther && request_ == Request::Change) {
        // Told; the form shows what the other user saved, for the user to
        // decide anew over it.
        if (keptByKit)
            showChanged();
        else
            showStored(static_cast<bool>(def_.reopen));
        return;
    }
    if (rc != 0) {
        // Told; the form stays open as the user typed it.
        asTyped->restore(rc);
        focusRefusedCheck();
        return;
    }
    written_ = table_.currentRowid();
    response_ = Response::Completed;
    readAgainAsRead();
    keepWritten();
    if (request_ == Request::Insert) {
        ++added_;
        if (def_.batchInsert && !(def_.batchFull && def_.batchFull(*this))) {
            BatchWrittenScope::tell(written_);
            freshRecord();
            load();
            keepShown();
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
    // Written as the member's change is: only over the record as read.
    std::function<int()> write;
    if (def_.defaults->write) write = [this] { return def_.defaults->write(ctx_, table_.record(), asRead_.get()); };
    const int rc = changeUnlessChanged(ctx_, def_.member, asRead_.get(), write);
    // Unwritten, the form shows the stored record again (another user's, when
    // one saved it meanwhile).
    if (rc != 0) decl.copyRecord(table_.record(), asRead_.get());
    load();
    keepShown();
}

void UpdateForm::applyTabRights()
{
    for (const auto& [tab, entry] : def_.tabRights) {
        if (rights_.allowed(entry)) continue;
        for (int i = 0; i < tabs_->count(); ++i) {
            if (tabNameOf(*tabs_, i) != tab) continue;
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
            if (tabNameOf(*tabs_, i) != tab) continue;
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

namespace {

// Whether Tab may give `w` the focus as the window stands now.
bool reachableByTab(const QWidget& w, const QWidget& window)
{
    return (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w.focusProxy() && w.isEnabled() && w.isVisible() &&
           window.isAncestorOf(&w);
}

// Whether what is typed next lands in `w`: a locked entry takes the focus
// it was given before it was locked, and nothing typed.
bool takesTyping(const QWidget& w, const QWidget& window)
{
    if (!reachableByTab(w, window)) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(&w)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&w)) return !text->isReadOnly();
    return true;
}

// Watches, while a field's check runs, whether something gave a control of
// `form` the focus on purpose: the check sending it somewhere. Qt's own move
// off a field the check hid or disabled comes as Tab; a message or a lookup
// window, closing, gives the focus back as the form comes forward.
class FocusSentWatch : public QObject {
public:
    explicit FocusSentWatch(const QWidget& form) : form_(form) { QCoreApplication::instance()->installEventFilter(this); }
    ~FocusSentWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool sent() const { return sent_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            form_.isAncestorOf(static_cast<QWidget*>(watched))) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
                reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                sent_ = true;
        }
        return false;
    }

private:
    const QWidget& form_;
    bool sent_ = false;
};

QWidget* stepOf(QWidget* w, bool back)
{
    return back ? w->previousInFocusChain() : w->nextInFocusChain();
}

}  // namespace

bool UpdateForm::eventFilter(QObject* watched, QEvent* event)
{
    // A press on another tab leaves the field first, and goes no further
    // when its check refuses: the field's page stays in sight.
    if (watched == tabs_->tabBar() && event->type() == QEvent::MouseButtonPress) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused != tabs_->tabBar() && isAncestorOf(focused)) {
            tabs_->tabBar()->setFocus(Qt::MouseFocusReason);
            if (QApplication::focusWidget() != tabs_->tabBar()) return true;
        }
    }
    // OK's access key and Enter leave the field first, as a click on OK
    // does, and press OK only once the field is left.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && takenKey_ && key->keyCombination() == *takenKey_) {
            takenKey_.reset();
            return true;
        }
        if (pressesOk(*key, watched)) {
            // The access key is taken here, its press swallowed.
            if (event->type() == QEvent::ShortcutOverride) takenKey_ = key->keyCombination();
            event->accept();
            procedure().guard([&] {
                if (leaveFieldForOk()) ok_->click();
            });
            return true;
        }
    }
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
                c.touched = true;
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
            const bool typedList = c.combo && c.combo->isEditable() && c.combo == watched;
            if ((c.edit != watched && !typedList) ||
                (!c.def->check && !c.def->lookup && !c.def->picture.size() && !c.def->describe && !c.def->leave &&
                 !c.def->tableCheck))
                continue;
            // A list left blank is told at OK, as before its entry was seen to be left.
            if (typedList && c.edit->text().trimmed().isEmpty()) break;
            // A leave hook runs on every leave, typed into or not.
            if (!c.edit->isModified() && !c.def->check && !c.def->describe && !c.def->leave && !c.def->tableCheck)
                break;
            if (askedAtOk(c, static_cast<QFocusEvent*>(event)->reason())) break;
            c.edit->setModified(false);
            QWidget* now = QApplication::focusWidget();
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            accepting_ = true;
            leftBy_ = reason;
            bool passed = false;
            bool sent = false;
            procedure().guard([&] {
                const FocusSentWatch watch(*this);
                passed = acceptField(c);
                sent = watch.sent();
            });
            leftPassed_ = passed;
            // Unless the check sent the focus somewhere itself, Tab goes on
            // as the fields stand after it.
            if (passed && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && now && !sent)
                tabOnAfterCheck(c.edit, now, reason == Qt::BacktabFocusReason);
            accepting_ = false;
            leftBy_ = Qt::OtherFocusReason;
            // OK (or another button) pressed to leave the field: a question
            // its check asked took the mouse's release.
            finishPressTakenByCheck(now, reason, passed);
            break;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        for (Control& c : controls_) {
            if (c.edit != watched || !c.def->enter) continue;
            const QString before = c.edit->text();
            procedure().guard([&] { c.def->enter(*this); });
            // A field that filled itself as it was entered (today's date) is
            // taken whole by what is typed, wherever the click put the cursor.
            selectProposed(c.edit, before);
        }
    }
    return ProcedureDialog::eventFilter(watched, event);
}

void UpdateForm::tabOnAfterCheck(QWidget* left, QWidget* reached, bool back)
{
    const Qt::FocusReason reason = back ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    // The value just accepted may open the field beside it (a measurement's
    // operator): Tab passed it while it was locked, and it is typed next.
    // The form's own focus: a lookup window the check opened may have left
    // the form to come forward again after it.
    const bool stayed = focusWidget() == reached;
    for (QWidget* w = stepOf(left, back); stayed && w && w != left && w != reached; w = stepOf(w, back)) {
        if (!reachableByTab(*w, *this)) continue;
        // Only a field of the form: the buttons and tabs stand where they stood.
        const bool field = std::any_of(controls_.begin(), controls_.end(),
                                       [w](const Control& c) { return focusTarget(c) == w; });
        if (!field) break;
        w->setFocus(reason);
        return;
    }
    if (takesTyping(*reached, *this)) return;
    // The check locked, disabled or hid the field Tab reached (an out-of-flock
    // date an active status closes): what is typed next is for the one after.
    for (QWidget* w = stepOf(reached, back); w && w != reached; w = stepOf(w, back))
        if (takesTyping(*w, *this)) {
            w->setFocus(reason);
            return;
        }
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
    } else if ((request == Request::Change || request == Request::View) && rowid > 0 &&
               !readStillStored(ctx, def.member, rowid)) {
        // A record another station deleted since the list showed it opens
        // no empty form to be typed into: the deletion is told.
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

template class std::vector<vlk::ui::FormField>;
template class std::vector<vlk::ui::FormNote>;
template class std::vector<vlk::ui::MemoField>;
template class std::vector<vlk::ui::HeldList>;
template class std::vector<vlk::ui::FormList>;
template class std::vector<vlk::ui::RowColumn>;
template class std::vector<vlk::ui::RowButton>;
template class std::vector<std::pair<QString, QString>>;
template class std::vector<std::pair<QString, std::string>>;
template class std::vector<QString>;
template class std::function<void(vlk::ui::UpdateForm&)>;
template class std::function<void(vlk::ui::FormAccess&)>;
template class std::function<void(QWidget&, const vlk::RightsList&)>;
template class std::function<vlk::ui::FieldLook(vlk::ui::UpdateForm&, const vlk::ui::FormField&)>;
template class std::function<int(vlk::ui::UpdateForm&)>;
template class std::function<bool(vlk::ui::UpdateForm&, const QString&)>;
template class std::function<bool(vlk::ui::UpdateForm&)>;
template class std::function<bool(vlk::ui::FormAccess&)>;
template class std::function<QString(vlk::ui::UpdateForm&)>;
template class std::function<bool(vlk::ui::UpdateForm&, int, int, const QString&)>;
template class std::function<QString(vlk::ui::UpdateForm&, int, int)>;
template class std::function<std::optional<QString>(vlk::ui::UpdateForm&, const QString&)>;
template class std::function<std::optional<std::string>(vlk::ui::FormAccess&, const QString&)>;
