#include "common/ui/selanimalfilters.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/entrystate.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/inifile.h"
#include "ui/focushighlight.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "SelAnimalFilters";

constexpr const char* kStatusTexts[] = {
    "Animal's pregnancy status {Marked = Pregnant}",
    "Animal's lactation status {Marked = Lactating}",
    "Animal's fertility status {Marked = Fertile}",
    "Animal's veterinary status {Marked = Must be seen by Vet}",
    "Active Breeding Sire Status {Marked = Active Sire}",
};

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& text) { return text.toStdString(); }

QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QStyle* style)
{
    return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

}  // namespace

AnimalFilterDialog::AnimalFilterDialog(DataContext& ctx, UserPort& port, const AnimalFilter& filter,
                                       std::string_view caller, QWidget* parent)
    : ui::ProcedureDialog(std::string(kProcedure), ui::windowSettingsOf(parent), parent), ctx_(ctx), port_(port), result_(filter)
{
    ctx_.GLOBALREQUEST = Request::None;
    ctx_.GLOBALRESPONSE = Response::None;
    editor_ = std::make_unique<AnimalFilterEditor>(ctx_, port_, filter, caller);
    setWindowTitle(QStringLiteral("Select Master Animal Record Filters"));
    build();
    redisplay();
    procedure().restorePlacement();
    procedure().on(qApp, &QApplication::focusChanged, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
    procedure().highlightFocus().SetTouchKeyboard(false, false);
}

AnimalFilterDialog::~AnimalFilterDialog() = default;

void AnimalFilterDialog::build()
{
    sheet_ = new QTabWidget(this);
    QGridLayout* grids[2];
    for (int t = 0; t < 2; ++t) {
        auto* page = new QWidget(sheet_);
        grids[t] = new QGridLayout(page);
        grids[t]->addWidget(new QLabel(QStringLiteral("Filter Category"), page), 0, 0);
        grids[t]->addWidget(new QLabel(QStringLiteral("Filter Value"), page), 0, 1, 1, 2);
        grids[t]->setColumnStretch(3, 1);
        grids[t]->setRowStretch(17, 1);
        sheet_->addTab(page, t == 0 ? QStringLiteral("General") : QStringLiteral("Status"));
    }
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) {
        const FilterCondition& c = filterCondition(n);
        QGridLayout* grid = grids[n <= 16 ? 0 : 1];
        QWidget* page = grid->parentWidget();
        const int line = n <= 16 ? n : n - 16;
        Row& row = rows_[static_cast<std::size_t>(n - 1)];
        row.tick = new QCheckBox(q(c.caption), page);
        grid->addWidget(row.tick, line, 0);
        const auto entry = [&](int maxLength, int column, int span = 1) {
            auto* e = new QLineEdit(page);
            e->setMaxLength(maxLength);
            e->installEventFilter(this);
            grid->addWidget(e, line, column, 1, span);
            return e;
        };
        switch (c.kind) {
        case ConditionKind::Flock: row.value = entry(6, 1, 2); break;
        case ConditionKind::Breed: row.breed = entry(3, 1, 2); break;
        case ConditionKind::BreedSystemCode:
            row.breed = entry(3, 1);
            row.value = entry(3, 2);
            break;
        case ConditionKind::SystemCode:
        case ConditionKind::UserCode: row.value = entry(3, 1, 2); break;
        case ConditionKind::BreedingGroup: row.value = entry(14, 1, 2); break;
        case ConditionKind::ProductionGroup:
        case ConditionKind::FeedingGroup: row.value = entry(8, 1, 2); break;
        case ConditionKind::Status:
            row.status = new QCheckBox(QString::fromLatin1(kStatusTexts[n - 17]), page);
            grid->addWidget(row.status, line, 1, 1, 3);
            connect(row.status, &QCheckBox::toggled, this, [this, n](bool on) {
                if (!busy_) editor_->setStatus(n, on ? 1 : 0);
            });
            break;
        case ConditionKind::LactationNumber:
            row.value = entry(6, 1, 2);
            connect(row.value, &QLineEdit::textEdited, this,
                    [this](const QString& t) { editor_->setLactationNumber(t.trimmed().toUInt()); });
            break;
        case ConditionKind::EweFamily: row.value = entry(25, 1, 3); break;
        }
        if (n <= 16) {
            row.description = new QLineEdit(page);
            row.description->setReadOnly(true);
            row.description->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(row.description, line, 3);
        }
        procedure().on(row.tick, &QCheckBox::clicked, [this, n](bool on) { ticked(n, on); });
    }

    erase_ = new QPushButton(themed("edit-clear", QStyle::SP_DialogResetButton, style()),
                             QStringLiteral("Erase Filter Settings"), this);
    filter_ = new QPushButton(themed("view-filter", QStyle::SP_DialogApplyButton, style()), QStringLiteral("&Filter"),
                              this);
    cancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    connect(erase_, &QPushButton::clicked, this, &AnimalFilterDialog::erasePressed);
    procedure().on(filter_, &QPushButton::clicked, [this] { filterPressed(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet_, 1);
    layout->addLayout(filterButtonRow(erase_, filter_, cancel_));
}

void AnimalFilterDialog::redisplay()
{
    const bool wasBusy = busy_;
    busy_ = true;
    const AnimalFilter& f = editor_->filter();
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const FilterCondition& c = filterCondition(n);
        Row& row = rows_[i];
        const bool active = editor_->active(n);
        row.tick->setChecked(editor_->selected(n));
        row.tick->setEnabled(editor_->checkBoxEnabled(n));
        setShaded(*row.tick, !editor_->checkBoxEnabled(n));
        if (row.breed) {
            row.breed->setText(q(f.BRDFILVAL[i]));
            setEntryActive(*row.breed, active, n == 2);
        }
        if (row.value) {
            QString text;
            if (c.kind == ConditionKind::Flock)
                text = f.SYSFILNUM[i] == 0 ? QString() : QString::number(f.SYSFILNUM[i]);
            else if (c.kind == ConditionKind::LactationNumber)
                text = active ? QString::number(f.SYSFILNUM[i]) : QString();
            else
                text = q(editor_->code(n));
            row.value->setText(text);
            setEntryActive(*row.value, active, n == 1);
        }
        if (row.status) {
            row.status->setChecked(f.SELFILSTS[i] == 1);
            setEntryActive(*row.status, active);
        }
        if (row.description) row.description->setText(q(editor_->description(n)));
    }
    busy_ = wasBusy;
}

void AnimalFilterDialog::focusOn(FilterFocus focus)
{
    if (focus.condition < 1) return;
    const Row& row = rows_[static_cast<std::size_t>(focus.condition - 1)];
    QWidget* target = row.tick;
    if (focus.control == FilterControl::Breed && row.breed) target = row.breed;
    if ((focus.control == FilterControl::Code || focus.control == FilterControl::Value) && row.value)
        target = row.value;
    if (focus.control != FilterControl::CheckBox && row.status) target = row.status;
    if (!target) return;
    const bool wasBusy = busy_;
    busy_ = true;
    sheet_->setCurrentIndex(focus.condition <= 16 ? 0 : 1);
    target->setFocus(Qt::OtherFocusReason);
    busy_ = wasBusy;
}

void AnimalFilterDialog::ticked(int n, bool on)
{
    if (on) {
        FilterFocus focus = editor_->tick(n);
        if (filterCondition(n).kind == ConditionKind::Status) focus.control = FilterControl::Value;
        redisplay();
        focusOn(focus);
    } else {
        editor_->untick(n);
        redisplay();
    }
}

bool AnimalFilterDialog::runLookup(int n, FilterControl control)
{
    SelectionLookups& l = selectionLookups();
    const ConditionKind kind = filterCondition(n).kind;
    if (control == FilterControl::Breed) {
        if (!callLookup(l.SelFlockBreed, ctx_, this)) return false;
        editor_->chooseBreed(n, ctx_.access<HDATA01B>().rec().BRDCODE);
        return true;
    }
    CheckOutcome o;
    switch (kind) {
    case ConditionKind::Flock:
        if (!callLookup(l.SelFlock, ctx_, this)) return false;
        o = editor_->chooseFlock(ctx_.access<HDATA01A>().rec().HRDNUMB);
        break;
    case ConditionKind::SystemCode:
    case ConditionKind::BreedSystemCode:
        if (!callLookup(l.SelSystemCode, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<GDATA02A>().rec().SCNUMBER);
        break;
    case ConditionKind::UserCode:
        if (!callLookup(l.SelUserCode, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<GUSER01A>().rec().UCNUMBER);
        break;
    case ConditionKind::BreedingGroup:
        if (!callLookup(l.SelBreedingGroup, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<HDATA04A>().rec().GROUPNUMB);
        break;
    case ConditionKind::ProductionGroup:
        if (!callLookup(l.SelProductionGroup, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<HDATA06A>().rec().GROUPNUMB);
        break;
    case ConditionKind::FeedingGroup:
        if (!callLookup(l.SelFeedingGroup, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<HDATA07A>().rec().GROUPNUMB);
        break;
    case ConditionKind::EweFamily: {
        auto fam = ctx_.access<ADATA01C>();
        fam.rec().HRDNUMB = static_cast<std::uint16_t>(editor_->filter().SYSFILNUM[0]);
        if (!callLookup(l.SelEweFamily, ctx_, this)) return false;
        editor_->chooseFamily(fam.rec().CFAMNUMB);
        break;
    }
    default: return false;
    }
    // A refused choice (an alive status the list does not take) keeps the focus there.
    if (o.result == CheckResult::MoveFocus) focusOn(o.focus);
    return true;
}

void AnimalFilterDialog::handle(CheckOutcome outcome, bool fromCheck)
{
    switch (outcome.result) {
    case CheckResult::Accepted: redisplay(); break;
    case CheckResult::MoveFocus:
        redisplay();
        focusOn(outcome.focus);
        break;
    case CheckResult::OpenLookup: {
        const int n = outcome.focus.condition;
        const FilterControl control = outcome.focus.control;
        if (!runLookup(n, control)) {
            if (fromCheck) focusOn(editor_->lookupCancelled(n, control));
        }
        redisplay();
        break;
    }
    }
}

void AnimalFilterDialog::checkEntry(int n, FilterControl control)
{
    if (busy_ || closed_ || !editor_->active(n)) return;
    const Row& row = rows_[static_cast<std::size_t>(n - 1)];
    const ConditionKind kind = filterCondition(n).kind;
    busy_ = true;
    CheckOutcome o;
    if (control == FilterControl::Breed && row.breed) {
        o = editor_->checkBreed(n, s(row.breed->text()));
    } else if (row.value) {
        const QString text = row.value->text();
        switch (kind) {
        case ConditionKind::Flock: o = editor_->checkFlock(text.trimmed().toUInt()); break;
        case ConditionKind::EweFamily: o = editor_->checkFamily(s(text)); break;
        case ConditionKind::LactationNumber: editor_->setLactationNumber(text.trimmed().toUInt()); break;
        default: o = editor_->checkCode(n, s(text)); break;
        }
    }
    handle(o, true);
    busy_ = false;
}

void AnimalFilterDialog::lookupKey(int n, FilterControl control)
{
    if (busy_ || !editor_->active(n)) return;
    busy_ = true;
    const CheckOutcome o = editor_->prepareLookup(n, control);
    if (o.result == CheckResult::OpenLookup)
        runLookup(n, control);
    else if (o.result == CheckResult::MoveFocus)
        focusOn(o.focus);
    redisplay();
    if (o.result == CheckResult::MoveFocus) focusOn(o.focus);
    busy_ = false;
}

bool AnimalFilterDialog::locate(const QObject* widget, int& n, FilterControl& control) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (widget && widget == rows_[i].breed) {
            n = static_cast<int>(i) + 1;
            control = FilterControl::Breed;
            return true;
        }
        if (widget && widget == rows_[i].value) {
            n = static_cast<int>(i) + 1;
            const ConditionKind k = filterCondition(n).kind;
            control = k == ConditionKind::Flock || k == ConditionKind::LactationNumber || k == ConditionKind::EweFamily
                          ? FilterControl::Value
                          : FilterControl::Code;
            return true;
        }
    }
    return false;
}

void AnimalFilterDialog::focusMoved(QWidget* old, QWidget* now)
{
    if (busy_ || closed_ || now == cancel_) return;
    int n = 0;
    FilterControl control{};
    if (locate(old, n, control)) checkEntry(n, control);
    // A blank breed entry of 7 to 10 takes the breed chosen elsewhere.
    if (!busy_ && locate(now, n, control) && control == FilterControl::Breed && n >= 7 && n <= 10 &&
        editor_->active(n) && rows_[static_cast<std::size_t>(n - 1)].breed->text().trimmed().isEmpty())
        rows_[static_cast<std::size_t>(n - 1)].breed->setText(q(editor_->defaultBreed()));
}

bool AnimalFilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        int n = 0;
        FilterControl control{};
        if (locate(watched, n, control)) {
            if (key == Qt::Key_F4) {
                lookupKey(n, control);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                checkEntry(n, control);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AnimalFilterDialog::filterPressed()
{
    if (closed_) return;
    // The entry being typed in is checked first, as leaving it would.
    int n = 0;
    FilterControl control{};
    if (locate(QApplication::focusWidget(), n, control)) checkEntry(n, control);
    if (const std::optional<FilterFocus> mend = editor_->accept()) {
        focusOn(*mend);
        return;
    }
    result_ = editor_->filter();
    accept();
}

void AnimalFilterDialog::erasePressed()
{
    editor_->erase();
    redisplay();
}

void AnimalFilterDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        procedure().savePlacement();
    }
    ui::ProcedureDialog::done(result);
}

std::uint8_t SelAnimalFilters(DataContext& ctx, UserPort& port, AnimalFilter& filter, std::string_view caller,
                              QWidget* parent)
{
    AnimalFilterDialog dialog(ctx, port, filter, caller, parent);
    if (dialog.runModal() != QDialog::Accepted) return 0;
    filter = dialog.chosenFilter();
    return 1;
}

}  // namespace vlk::common
