#include "common/ui/multianimalwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/tickwrites.h"
#include "common/ui/entrystate.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"
#include "ui/focushighlight.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCriteria = "CmpMultiAnimalSelectionList";
constexpr std::string_view kTickList = "SelMultipleAnimalRecords";

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void installHighlight(ui::ProcedureDialog& window)
{
    window.procedure().highlightFocus().SetTouchKeyboard(false, false);
}

// The list's status marks: a letter on a coloured disc.
QIcon mark(QChar letter, QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(colour.lightness() > 150 ? Qt::black : Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

// The list over work table 9; the status marks and the tick are drawn in the
// columns of FERTSTATUS, PREGSTATUS and SELECTED from the values carried.
ui::TickListSetup tickSetup(std::string_view gender, QWidget* parent)
{
    ui::TickListSetup setup;
    setup.table = &WRKTAB09::decl();
    setup.procedure = std::string(kTickList);
    setup.caption = q(selMultipleAnimalCaption(gender));
    setup.listTip = QStringLiteral("Browsing Animal Records");
    setup.format =
        "[60L(2)|M~Animal~@s14@60L(2)|M~Sire~@s14@60L(2)|M~Dam~@s14@]|M~Identity Numbers~"
        "[14R(2)|M~No~@n2@]|M~Flk~[14R(2)|M~No~@n2@]|M~Lac~[12C|M~S~]|M~F~[12C|M~S~]|M~P~"
        "[16L(2)|M~Cde~@s3@]|M~Brd~24L(2)|M~Age~@s5@[14R(2)|M~Sibl~@n1b@]|M~Brt~"
        "[56L(2)|M~Group~@s14@]|M~Breeding~[36L(2)|M~Group~@s8@]|M~Production~[36L(2)|M~Group~@s8@]|M~Feeding~"
        "18L(2)|M~WisA~@s3@[26R(2)|M~Mass~@n5.1b@28R(2)|M~ADA~@n-7@28R(2)|M~ADG~@n-7@]|M~Latest Weight~"
        "[18R(2)|M~Score~@n3.1b@]|M~Cond~14C|M~Sel~";
    using F = ui::ListField;
    setup.queue = {WRK9::IDENNUMB,  WRK9::SIREIDENNUMB, WRK9::BDAMIDENNUMB, WRK9::FLKNUMB,
                   WRK9::LACTNUMB,  F::drawnFor(WRK9::FERTSTATUS), F::drawnFor(WRK9::PREGSTATUS), WRK9::BRDCODE,
                   WRK9::AGE,       WRK9::NUMBSIBL,     WRK9::BGRP_CODE,    WRK9::PGRP_CODE,
                   WRK9::FGRP_CODE, WRK9::WISA_CODE,    WRK9::WEIGHT,       WRK9::ADA,
                   WRK9::ADG,       WRK9::CONDSCORE,    F::drawnFor(WRK9::SELECTED), WRK9::FERTSTATUS,
                   WRK9::PREGSTATUS, WRK9::ANIMNUMB};
    setup.orders = {ui::BrowseOrder{QStringLiteral("Iden Number"), WRK9::IDENNUMBK, ui::LocatorKind::Incremental,
                                    WRK9::IDENNUMB.index}};
    setup.tickField = WRK9::SELECTED;
    setup.selectOneSecond = true;
    setup.widthDlu = 520;
    setup.heightDlu = 260;
    setup.settingsFile = ui::windowSettingsOf(parent);
    return setup;
}

std::int64_t intValue(const ui::BrowseModel& m, int row, FieldId field)
{
    const SqlValue v = m.value(row, field);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    return 0;
}
}  // namespace

// ---- the criteria window

MultiAnimalCriteriaDialog::MultiAnimalCriteriaDialog(DataContext& ctx, UserPort& port, std::string_view gender,
                                                     QWidget* parent)
    : ui::ProcedureDialog(std::string(kCriteria), ui::windowSettingsOf(parent), parent),
      ctx_(ctx), port_(port)
{
    ctx_.GLOBALREQUEST = Request::None;
    ctx_.GLOBALRESPONSE = Response::None;
    c_ = openMultiAnimalCriteria(ctx_, gender);
    fertActFixed_ = c_.genderFixed;
    labelCode_ = c_.GENCODE;
    setWindowTitle(QStringLiteral("Compile a Multi-Animal Selection List..."));

    auto* options = new QGroupBox(QStringLiteral(" Filter Options "), this);
    auto* optionsLayout = new QVBoxLayout(options);
    static constexpr const char* kCaptions[] = {" Flock Number",        " Breed Code",          " Lactation Number",
                                                " Gender",              " Fertile/Active",      " Breeding Group(s)",
                                                " Production Group(s)", " Feeding Group(s)",    " Where-is-Animal"};
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        ticks_[i] = new QCheckBox(QString::fromLatin1(kCaptions[i]), options);
        optionsLayout->addWidget(ticks_[i]);
        connect(ticks_[i], &QCheckBox::clicked, this,
                [this, i](bool on) { tickClicked(static_cast<MultiAnimalFilter>(i), on); });
    }

    auto* parameters = new QGroupBox(QStringLiteral(" Filter Parameters "), this);
    auto* grid = new QGridLayout(parameters);
    const auto entry = [&](int maxLength) {
        auto* e = new QLineEdit(parameters);
        e->setMaxLength(maxLength);
        return e;
    };
    const auto display = [&] {
        auto* e = new QLineEdit(parameters);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    flock_ = entry(3);
    flockName_ = display();
    breed_ = entry(3);
    breedName_ = display();
    minimum_ = entry(2);
    maximum_ = entry(2);
    gender_ = entry(3);
    genderDesc_ = display();
    fertAct_ = new QCheckBox(parameters);
    fertActLabel_ = new QLabel(parameters);
    // Room for the longest of the label's texts, which change with the gender.
    fertActLabel_->setMinimumWidth(fertActLabel_->fontMetrics().horizontalAdvance(
        q(common::fertileActiveLabel("002"))));
    for (QLineEdit* e : {flock_, breed_, gender_}) e->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("Flock Number .:"), parameters), 0, 0);
    grid->addWidget(flock_, 0, 1);
    grid->addWidget(flockName_, 0, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Breed Code .:"), parameters), 1, 0);
    grid->addWidget(breed_, 1, 1);
    grid->addWidget(breedName_, 1, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Minimum .:"), parameters), 2, 0);
    grid->addWidget(minimum_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum .:"), parameters), 2, 2);
    grid->addWidget(maximum_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Gender Code .:"), parameters), 3, 0);
    grid->addWidget(gender_, 3, 1);
    grid->addWidget(genderDesc_, 3, 2, 1, 3);
    grid->addWidget(fertActLabel_, 4, 0);
    grid->addWidget(fertAct_, 4, 1);
    grid->setColumnStretch(4, 1);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 256);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    compile_ = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("C&ompile"), this);
    cancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* b : {compile_, cancel_}) b->setAutoDefault(false);
    procedure().on(compile_, &QPushButton::clicked, [this] { compilePressed(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(options);
    top->addWidget(parameters, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(compile_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    redisplay();
    procedure().restorePlacement();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &MultiAnimalCriteriaDialog::focusMoved);
    installHighlight(*this);
    ticks_[0]->setFocus();
}

MultiAnimalCriteriaDialog::~MultiAnimalCriteriaDialog()
{
    disconnect(focusWatch_);
}

void MultiAnimalCriteriaDialog::redisplay()
{
    const bool wasBusy = busy_;
    busy_ = true;
    for (std::size_t i = 0; i < ticks_.size(); ++i) ticks_[i]->setChecked(c_.FILTERS[i] == 1);
    ticks_[FilterGender]->setEnabled(!c_.genderFixed);
    setShaded(*ticks_[FilterGender], c_.genderFixed);
    flock_->setText(c_.FLKNUMB == 0 ? QString() : QString::number(c_.FLKNUMB));
    flockName_->setText(q(c_.FLKNAME));
    breed_->setText(q(c_.BRDCODE));
    breedName_->setText(q(c_.BRDNAME));
    minimum_->setText(QString::number(c_.MINLACTNUMB));
    maximum_->setText(QString::number(c_.MAXLACTNUMB));
    gender_->setText(q(c_.GENCODE));
    genderDesc_->setText(q(c_.GENDESC));
    fertAct_->setChecked(c_.FERT_ACT == 1);
    fertActLabel_->setText(q(common::fertileActiveLabel(labelCode_)));

    setEntryActive(*flock_, c_.ticked(FilterFlock), true);
    setEntryActive(*breed_, c_.ticked(FilterBreed), true);
    setEntryActive(*minimum_, c_.ticked(FilterLactation));
    setEntryActive(*maximum_, c_.ticked(FilterLactation));
    // A gender given by the caller stays fixed.
    setEntryActive(*gender_, c_.ticked(FilterGender) && !c_.genderFixed, true);
    setEntryActive(*fertAct_, c_.ticked(FilterFertileActive) && !fertActFixed_);
    for (QLineEdit* d : {flockName_, breedName_, genderDesc_}) setShaded(*d, false);
    busy_ = wasBusy;
}

void MultiAnimalCriteriaDialog::takeValues()
{
    c_.MINLACTNUMB = static_cast<std::uint16_t>(minimum_->text().trimmed().toUInt());
    c_.MAXLACTNUMB = static_cast<std::uint16_t>(maximum_->text().trimmed().toUInt());
    if (c_.ticked(FilterFertileActive)) c_.FERT_ACT = fertAct_->isChecked() ? 1 : 0;
}

void MultiAnimalCriteriaDialog::tickClicked(MultiAnimalFilter f, bool on)
{
    takeValues();
    SelectionLookups& l = selectionLookups();
    QWidget* focus = nullptr;
    if (!on) {
        untickCriterion(c_, f);
        if (f == FilterFertileActive) fertActFixed_ = false;
    } else {
        switch (f) {
        case FilterFlock:
            tickFlock(ctx_, c_);
            focus = flock_;
            break;
        case FilterBreed:
            if (!tickBreed(ctx_, c_)) {
                focus = ticks_[FilterFlock];
                break;
            }
            focus = breed_;
            break;
        case FilterLactation:
            tickLactation(c_);
            focus = minimum_;
            break;
        case FilterGender:
            c_.FILTERS[f] = 1;
            focus = gender_;
            break;
        case FilterFertileActive:
            c_.FILTERS[f] = 1;
            focus = fertAct_;
            break;
        case FilterBreedingGroups:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleBreedingGroups, ctx_, this);
            break;
        case FilterProductionGroups:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleProductionGroups, ctx_, this);
            break;
        case FilterFeedingGroups:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleFeedingGroups, ctx_, this);
            break;
        case FilterWhereIsAnimal:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleWhereIsAnimal, ctx_, this);
            break;
        }
    }
    redisplay();
    if (focus) focus->setFocus();
}

void MultiAnimalCriteriaDialog::acceptFlock()
{
    if (!c_.ticked(FilterFlock)) return;
    c_.FLKNUMB = static_cast<std::uint16_t>(flock_->text().trimmed().toUInt());
    c_.FLKNAME.clear();
    if (c_.FLKNUMB != 0) {
        auto f = ctx_.access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = c_.FLKNUMB;
        if (f->fetch(HDHBS::FLKNUMBK) != 0) {
            if (!callLookup(selectionLookups().SelFlock, ctx_, this)) {
                redisplay();
                flock_->setFocus();
                return;
            }
        }
        c_.FLKNUMB = f.rec().HRDNUMB;
        c_.FLKNAME = clip(f.rec().HERDNAME);
    }
    redisplay();
}

bool MultiAnimalCriteriaDialog::sentToFlock()
{
    // A breed is one of the flock's: without a flock the user is sent there first.
    if (c_.FLKNUMB == 0) {
        tickFlock(ctx_, c_);
        redisplay();
        flock_->setFocus();
        return true;
    }
    GBL.FLKNUMB = c_.FLKNUMB;
    return false;
}

void MultiAnimalCriteriaDialog::acceptBreed()
{
    if (!c_.ticked(FilterBreed)) return;
    c_.BRDCODE = std::string(trimmed(breed_->text().toStdString().substr(0, 3)));
    c_.BRDNAME.clear();
    if (sentToFlock()) return;
    auto b = ctx_.access<HDATA01B>();
    b->clear();
    b.rec().HRDNUMB = c_.FLKNUMB;
    b.rec().BRDCODE = c_.BRDCODE;
    if (b->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) {
        if (!callLookup(selectionLookups().SelFlockBreed, ctx_, this)) {
            redisplay();
            breed_->setFocus();
            return;
        }
        c_.BRDCODE = clip(b.rec().BRDCODE);
    }
    c_.BRDNAME = GETEXTBREEDNAME(ctx_, c_.BRDCODE);
    redisplay();
}

void MultiAnimalCriteriaDialog::acceptGender()
{
    if (!c_.ticked(FilterGender) || c_.genderFixed) return;
    if (!acceptGenderCode(ctx_, c_, gender_->text().toStdString())) {
        if (callLookup(selectionLookups().SelSystemCode, ctx_, this)) {
            acceptGenderCode(ctx_, c_, clip(ctx_.access<GDATA02A>().rec().SYSCODE));
        } else {
            c_.GENNUMB = 0;
            c_.GENDESC.clear();
            redisplay();
            gender_->setFocus();
            return;
        }
    }
    labelCode_ = c_.GENCODE;
    redisplay();
}

void MultiAnimalCriteriaDialog::lookupKey(QLineEdit* entry)
{
    SelectionLookups& l = selectionLookups();
    if (entry == flock_ && c_.ticked(FilterFlock)) {
        if (!callLookup(l.SelFlock, ctx_, this)) return;
        const auto& f = ctx_.access<HDATA01A>().rec();
        c_.FLKNUMB = f.HRDNUMB;
        c_.FLKNAME = clip(f.HERDNAME);
    } else if (entry == breed_ && c_.ticked(FilterBreed)) {
        if (sentToFlock()) return;
        if (!callLookup(l.SelFlockBreed, ctx_, this)) return;
        c_.BRDCODE = clip(ctx_.access<HDATA01B>().rec().BRDCODE);
        c_.BRDNAME = GETEXTBREEDNAME(ctx_, c_.BRDCODE);
    } else if (entry == gender_ && c_.ticked(FilterGender) && !c_.genderFixed) {
        GBL.CATEGORY = "GENC";
        GBL.BRDCODE = "000";
        if (!callLookup(l.SelSystemCode, ctx_, this)) return;
        const auto& s = ctx_.access<GDATA02A>().rec();
        c_.GENCODE = clip(s.SYSCODE);
        c_.GENNUMB = s.SCNUMBER;
        c_.GENDESC = clip(s.SCDESCRIP);
    } else {
        return;
    }
    redisplay();
}

bool MultiAnimalCriteriaDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4
        && (watched == flock_ || watched == breed_ || watched == gender_)) {
        if (!busy_ && !closed_) {
            busy_ = true;
            lookupKey(static_cast<QLineEdit*>(watched));
            busy_ = false;
        }
        return true;
    }
    return ui::ProcedureDialog::eventFilter(watched, event);
}

void MultiAnimalCriteriaDialog::acceptMaximum()
{
    takeValues();
    if (!checkLactationRange(port_, c_)) maximum_->setFocus();
}

void MultiAnimalCriteriaDialog::focusMoved(QWidget* old, QWidget* now)
{
    if (busy_ || closed_ || now == cancel_) return;
    busy_ = true;
    if (old == flock_) acceptFlock();
    else if (old == breed_) acceptBreed();
    else if (old == gender_) acceptGender();
    else if (old == maximum_ && c_.ticked(FilterLactation)) acceptMaximum();
    if (now == maximum_ && maximum_->text().trimmed().toUInt() == 0 && minimum_->text().trimmed().toUInt() != 0)
        maximum_->setText(minimum_->text());
    busy_ = false;
}

bool MultiAnimalCriteriaDialog::compilePressed()
{
    if (closed_) return false;
    takeValues();
    if (!checkLactationRange(port_, c_)) {
        minimum_->setFocus();
        return false;
    }
    bool written = false;
    {
        const ui::WaitCursor wait;
        written = CmpMultiAnimalSelectionList(ctx_, port_, c_, [this](int v) { progress_->setValue(v); });
    }
    if (written) accept();
    return written;
}

void MultiAnimalCriteriaDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        closeMultiAnimalCriteria();
        procedure().savePlacement();
        ctx_.GLOBALRESPONSE = result == QDialog::Accepted ? Response::Completed : Response::Cancelled;
    }
    ui::ProcedureDialog::done(result);
}

bool runCmpMultiAnimalSelectionList(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent)
{
    MultiAnimalCriteriaDialog dialog(ctx, port, gender, parent);
    return dialog.runModal() == QDialog::Accepted;
}

// ---- the tick-list

MultiAnimalTickList::MultiAnimalTickList(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent)
    : ui::TickList(ctx, tickSetup(gender, parent), parent), ctx_(ctx), port_(port), gender_(clip(gender))
{
    const int fertColumn = definition().columnOf(WRK9::FERTSTATUS);
    const int pregColumn = definition().columnOf(WRK9::PREGSTATUS);
    openSelMultipleAnimalRecords();

    const QIcon tick = mark(QChar('S'), QColor(0, 160, 0));
    const QIcon fertile = mark(QChar('F'), QColor(0, 128, 0));
    const QIcon barren = mark(QChar('B'), QColor(200, 0, 0));
    const std::array<QIcon, 6> repro{QIcon(),
                                     mark(QChar('P'), QColor(0, 170, 0)),
                                     mark(QChar('O'), QColor(0, 80, 220)),
                                     mark(QChar('M'), QColor(60, 60, 60)),
                                     mark(QChar('R'), QColor(200, 0, 0)),
                                     mark(QChar('C'), QColor(240, 220, 0))};
    // The kit's own cells are replaced: the tick column is drawn here as well.
    model().setCellProvider([this, tick, fertile, barren, repro, fertColumn, pregColumn](
                                int row, int column, int role) -> std::optional<QVariant> {
        if (column != tickColumn() && column != fertColumn && column != pregColumn) return std::nullopt;
        if (role == Qt::DisplayRole) return QVariant(QString());
        if (role != Qt::DecorationRole) return std::nullopt;
        if (column == tickColumn()) return ticks().isTicked(model().rowid(row)) ? QVariant(tick) : QVariant();
        if (column == fertColumn) {
            const std::int64_t f = intValue(model(), row, WRK9::FERTSTATUS);
            return f == 1 ? QVariant(fertile) : f == 0 ? QVariant(barren) : QVariant();
        }
        const std::int64_t p = intValue(model(), row, WRK9::PREGSTATUS);
        return p >= 1 && p <= 5 ? QVariant(repro[static_cast<std::size_t>(p)]) : QVariant();
    });

    compile_ = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Compile"), this);
    compile_->setAutoDefault(false);
    // The kit's tick buttons are the second item of the window's layout.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()); box && box->count() > 1) {
        if (auto* row = qobject_cast<QHBoxLayout*>(box->itemAt(1)->layout())) row->insertWidget(0, compile_);
    }
    connect(compile_, &QPushButton::clicked, this, &MultiAnimalTickList::compile);
    installHighlight(*this);
}

void MultiAnimalTickList::compile()
{
    // New rows replace the old, whose ticks then mean nothing; a cancelled
    // criteria window leaves the rows and their ticks as they were, unless a
    // compile that qualified nothing emptied the table before the cancel.
    const bool compiled = runCmpMultiAnimalSelectionList(ctx_, port_, gender_, this);
    model().setConditions(model().conditions());
    if (compiled || model().rowCount() == 0) deselectAll();
    browse().setCurrentRow(0);
    browse().table()->setFocus();
}

void MultiAnimalTickList::done(int result)
{
    if (!finished_) {
        finished_ = true;
        procedure().setClosing();
        procedure().guard([&] {
            if (result == QDialog::Accepted) {
                markTickedAnimals(ctx_, ticks().inPriorityOrder());
                outcome_ = okSelMultipleAnimalRecords(ctx_, port_);
            } else {
                closeSelMultipleAnimalRecords(ctx_);
            }
        });
        if (outcome_ != Response::Completed) GQU.SELANIM.clear();
    }
    ui::TickList::done(result);
}

Response SelMultipleAnimalRecords(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent)
{
    MultiAnimalTickList window(ctx, port, gender, parent);
    window.runModal();
    return window.outcome();
}

}  // namespace vlk::common
