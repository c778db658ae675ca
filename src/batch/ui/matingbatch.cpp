// BatchUpdateMatings: the candidate ewes of one mating batch, the rows of the
// window's own work table, with their marks, counters and the reason a row
// was last refused under the list; and on the second tab the particulars of
// the mating, entered once for the batch, with Post.
#include <QColor>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QIcon>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/matingbatch.h"
#include "batch/matingbatchfilter.h"
#include "batch/reprobatch.h"
#include "batch/ui/batchwindows.h"
#include "common/animal/animalstepping.h"
#include "common/codes/codes.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "common/ui/multianimalwindows.h"
#include "common/ui/selanimals.h"
#include "common/ui/servicelookups.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "reports/batchlogs.h"
#include "reproduction/matingchecks.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/qtreporthost.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Batch Update Mating Transactions";
constexpr std::string_view kSelectReminder =
    "\n\nThe records of the Animals selected would be update with\nthe new Mating Data when the Post Button is "
    "pressed !!!";

struct Column {
    std::string_view group;   // the heading over the columns after it that share it
    std::string_view header;  // empty: carried unseen
    FieldId field;
    int chars;
    std::string_view picture;  // without its @s
};

// The list's columns in order; the first two and the last two are carried unseen.
const std::vector<Column>& columns()
{
    static const std::vector<Column> list = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flk", "No.", WRK2::FLKNUMB, 3, "n2"},
        {"Change", "Sel", WRK2::SELECTED, 3, "n1"},
        {"Change", "Pt", WRK2::POSTED, 3, "n1"},
        {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
        {"Groups", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},
        {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"Sire Identity", "Number", WRK2::SIREIDENNUMB, 14, "s14"},
        {"", "Age", WRK2::AGE, 7, "s5"},
        {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n6"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"},
        {"", "DiL", WRK2::DAYSINLAMB, 6, "n6"},
        {"No", "Serv", WRK2::MATINGS, 3, "n3"},
        {"Q-Sts", "R", WRK2::RFQSTATUS, 2, "s1"},
        {"Q-Sts", "L", WRK2::LFQSTATUS, 2, "s1"},
        {"Condition Score", "Date", WRK2::EVALDATE, 10, "d06B"},
        {"Condition Score", "Scr", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Famacha", "Date", WRK2::FAMEVDATE, 10, "d06B"},
        {"Famacha", "Scr", WRK2::FAMACHA, 3, "n1B"},
        {"DAG (Tail Soilimg)", "Date", WRK2::DAGEVDATE, 10, "d06B"},
        {"DAG (Tail Soilimg)", "Scr", WRK2::DAGSCORE, 3, "n1B"},
        {"", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"", "Birth Date", WRK2::BRTDATE, 10, "d06B"},
        {"", "", WRK2::BGNUMB, 0, "n_7"},
        {"", "", WRK2::SUBGRPNUM, 0, "n_7"},
    };
    return list;
}

std::string cell(const Column& c)
{
    const int width = c.header.empty() ? 0 : c.chars * 4 + 6;
    return std::to_string(width) + "L(2)|M~" + std::string(c.header) + "~C(0)@" + std::string(c.picture) + "@";
}

// A column's group heading stands over the columns after it that share it.
std::string listFormat()
{
    const auto& list = columns();
    std::string format;
    for (std::size_t i = 0; i < list.size();) {
        if (list[i].group.empty()) {
            format += cell(list[i++]);
            continue;
        }
        const std::string_view group = list[i].group;
        format += "[";
        for (; i < list.size() && list[i].group == group; ++i) format += cell(list[i]);
        format += "]|M~" + std::string(group) + "~C(0)";
    }
    return format;
}

std::vector<ui::ListField> listQueue()
{
    std::vector<ui::ListField> queue;
    for (const Column& c : columns()) queue.emplace_back(c.field);
    return queue;
}

// The sort tabs, each with its locator on its key's leading field; the
// identity's is the entry the user types into.
std::vector<ui::BrowseOrder> listOrders()
{
    const auto tab = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Incremental};
    };
    ui::BrowseOrder identity{QStringLiteral("Identity No"), WRK2::STRSORTK, ui::LocatorKind::Entry,
                             WRK2::STRSORT.index, {}, QStringLiteral("Find By Identity Number .:")};
    return {identity,
            tab("Flock No.", WRK2::FLKIDENNUMBK),
            tab("Breeding", WRK2::BRD_GROUPIDENNUMBK),
            tab("Production", WRK2::PRODGROUPIDENNUMBK),
            tab("Feeding", WRK2::FEEDGROUPIDENNUMBK),
            tab("WisA", WRK2::WISACODEIDENNUMBK),
            tab("Sire", WRK2::SIREANIMALIDENK),
            tab("Age", WRK2::BRTDATEK),
            tab("Lamb Date", WRK2::LAMBDATEK),
            tab("Lactation", WRK2::LACTIDENNUMBK),
            tab("Days Lact", WRK2::DLIDENNUMBDK),
            tab("DiL", WRK2::DILIDENNUMBDK),
            tab("No Serv", WRK2::MATINGSIDENNUMBDK),
            tab("Cond Score", WRK2::CONDSCOREIDENNUMBK)};
}

std::vector<ui::ListIcon> listIcons()
{
    const QIcon tick = ui::listMark(ui::ListMark::Tick);
    const QIcon refused = ui::listMark(ui::ListMark::Red);
    // The udder halves: active, dead and mastitis.
    const std::vector<std::pair<QString, QIcon>> halves = {
        {QStringLiteral("A"), ui::letterMark(QLatin1Char('A'), QColor(0, 160, 0))},
        {QStringLiteral("D"), ui::letterMark(QLatin1Char('D'), QColor(64, 64, 64))},
        {QStringLiteral("M"), ui::letterMark(QLatin1Char('M'), QColor(Qt::red))}};
    return {ui::ListIcon{WRK2::SELECTED, {{1, tick}}},
            ui::ListIcon{WRK2::POSTED, {{1, tick}, {2, refused}}},
            ui::ListIcon{WRK2::PREGSTATUS, {{1, tick}}},
            ui::ListIcon{WRK2::LACTSTATUS, {{1, tick}}},
            ui::ListIcon{WRK2::RFQSTATUS, {}, 0, halves},
            ui::ListIcon{WRK2::LFQSTATUS, {}, 0, halves}};
}

QString counter(std::uint64_t n)
{
    static const std::optional<Picture> picture = Picture::parse("@n6");
    return QString::fromStdString(std::string(picture->format(static_cast<std::int64_t>(n)))).trimmed();
}

ui::ListMarks rowMarks()
{
    const QString reminder = QString::fromUtf8(kSelectReminder.data(), static_cast<int>(kSelectReminder.size()));
    ui::TickButtonTexts texts;
    texts.selectAll = QStringLiteral("Select All");
    texts.selectAllTip = QStringLiteral("Mark all the Animals in the Browse List as Selected") + reminder;
    texts.selectOne = QStringLiteral("Select One");
    texts.selectOneTip = QStringLiteral("Mark the Highlighted record as Selected") + reminder;
    texts.deselectAll = QStringLiteral(" Deselect All");
    texts.deselectAllTip = QStringLiteral("Un-Mark all Animals in the Browse List");
    texts.deselectOne = QStringLiteral("Deselect One");
    texts.deselectOneTip = QStringLiteral("Un-Mark the Selection of the Highligted record");
    texts.selectOneSecond = true;
    return ui::ListMarks{
        [](DataContext& ctx, bool marked) { markAllRows(ctx, marked, MatingProcedure); },
        [](DataContext& ctx, std::int64_t rowid, bool marked) { markBatchRow(ctx, rowid, marked, MatingProcedure); },
        [](DataContext& ctx, std::int64_t rowid) { markBatchRow(ctx, rowid, std::nullopt, MatingProcedure); },
        texts};
}

// ---- the mating particulars, entered once for the batch

QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}

enum : int {
    kMatDate = 1, kMatTime, kHeatDate, kHeatTime, kHeatCode, kHeatDesc, kImpCode, kImpDesc, kUtsCode, kUtsDesc,
    kSire, kSireName, kObserver, kObserverName, kOperator, kOperatorName, kStraws, kFlask, kCanister,
    kCanisterStock, kBatch, kTotalStock, kSirCode, kSirDesc, kRemarks
};

constexpr const char* kDatePicture = "@d06B";
constexpr const char* kTimePicture = "@t01B";
constexpr const char* kStrawsPicture = "@n3.2B";
constexpr const char* kStockPicture = "@n-10.2";

struct Shown {
    QString code;         // a code or an operator's identity, as the entry shows it
    QString description;  // its description or name
};

class MatingPage : public ui::FilterWindow {
public:
    MatingPage(ui::MaintenanceBrowse& window, AccessControl* access, QWidget* parent)
        : ui::FilterWindow(definition(this, window.context().errors().port()), parent),
          window_(window),
          access_(access),
          ctx_(window.context())
    {
        open();
    }

    const MatingParticulars& particulars() const { return p_; }

private:
    static ui::FilterDefinition definition(MatingPage* self, UserPort& port);
    static ui::FilterBox particularsBox(MatingPage* self);
    static std::vector<ui::FilterLine> semenLines(MatingPage* self);
    void display();
    UserPort& port() { return ctx_.errors().port(); }
    void tell(std::string_view text) { reproduction::tellWarning(port(), text); }
    void focusOn(MatingField field);

    void acceptDate();
    void acceptTime();
    void acceptHeat();
    // F4 (`lookup`) goes to the code's lookup at once.
    void acceptCode(int entry, std::string_view category, Shown& shown, std::uint16_t& number, bool lookup = false);
    void acceptImpregnation();
    void acceptSire();
    void lookUpSire();
    void acceptOperator(int entry, Shown& shown, std::uint16_t& number, std::string_view responsibility,
                        std::string_view refusal);
    void lookUpOperator(int entry, Shown& shown, std::uint16_t& number);
    void acceptStraws();
    void acceptCanister(bool lookup);
    bool post();

    ui::MaintenanceBrowse& window_;
    AccessControl* access_;
    DataContext& ctx_;
    MatingParticulars p_;
    SemenFieldLooks looks_;
    Shown heat_, impregnation_, uterus_, recommendation_, observer_, operator_;
};

QString shownText(std::string_view picture, std::int64_t value)
{
    return QString::fromStdString(Picture::parse(picture)->format(value)).trimmed();
}

QString shownDecimal(std::string_view picture, const Decimal& value)
{
    return QString::fromStdString(Picture::parse(picture)->format(value)).trimmed();
}

void MatingPage::display()
{
    setText(kMatDate, shownText(kDatePicture, p_.matingDate.count()));
    setText(kMatTime, shownText(kTimePicture, p_.matingTime.count()));
    setText(kHeatDate, shownText(kDatePicture, p_.heatDate.count()));
    setText(kHeatTime, shownText(kTimePicture, p_.heatTime.count()));
    const std::pair<int, const Shown*> shown[] = {{kHeatCode, &heat_},       {kImpCode, &impregnation_},
                                                  {kUtsCode, &uterus_},      {kSirCode, &recommendation_},
                                                  {kObserver, &observer_},   {kOperator, &operator_}};
    for (const auto& [entry, s] : shown) {
        setText(entry, s->code);
        setText(entry + 1, s->description);
    }
    setText(kSire, q(p_.sireIdentity));
    setText(kSireName, q(p_.sireName));
    setText(kStraws, shownDecimal(kStrawsPicture, p_.straws));
    setText(kFlask, q(p_.flask));
    setText(kCanister, q(p_.canister));
    setText(kCanisterStock, shownDecimal(kStockPicture, p_.canisterStock));
    setText(kBatch, q(p_.batchNumber));
    setText(kTotalStock, shownDecimal(kStockPicture, p_.totalStock));
    setText(kRemarks, q(p_.remarks));
    for (const int semen : {kStraws, kFlask, kCanister})
        setActive(semen, looks_.strawsOpen, semen != kFlask && looks_.strawsRequired);
    setActive(kBatch, looks_.batchOpen, looks_.batchRequired);
    setActive(kOperator, true, looks_.operatorRequired);
    for (const int shownOnly : {kCanisterStock, kTotalStock}) setActive(shownOnly, false);
}

void MatingPage::focusOn(MatingField field)
{
    window_.sheet()->setCurrentWidget(this);
    focus(field == MatingField::Sire ? kSire : kFlask);
}

void MatingPage::acceptDate()
{
    p_.matingDate = date(kMatDate).value_or(Date());
    // Leaving the date empty proposes today's.
    if (p_.matingDate.isNull()) p_.matingDate = Date::today();
    if (const auto refusal = acceptMatingDate(p_, Date::today())) {
        redisplay();
        if (!refusal->empty()) tell(*refusal);
        focus(kMatDate);
        return;
    }
    redisplay();
}

void MatingPage::acceptTime()
{
    p_.matingTime = Picture::parse(kTimePicture)->deformatTime(text(kMatTime).toStdString()).value_or(Time());
    const auto refusal = acceptMatingTime(p_, Date::today(), Time::now());
    redisplay();
    if (refusal) {
        tell(*refusal);
        focus(kMatTime);
    }
}

// The proposed heat may be overtyped.
void MatingPage::acceptHeat()
{
    p_.heatDate = date(kHeatDate).value_or(Date());
    p_.heatTime = Picture::parse(kTimePicture)->deformatTime(text(kHeatTime).toStdString()).value_or(Time());
}

// A code typed: three digits, found under its category, else chosen in the
// lookup; a lookup cancelled keeps the focus with the code's number cleared.
void MatingPage::acceptCode(int entry, std::string_view category, Shown& shown, std::uint16_t& number, bool lookup)
{
    QString typed = text(entry).trimmed().toUpper();
    if (typed.isEmpty() && category == "UTSC") typed = QStringLiteral("000");
    shown = {typed, {}};
    number = 0;
    if (typed.isEmpty() && !lookup) return redisplay();
    const std::string code = ui::threeDigitCode(typed.toStdString());
    common::SystemCodeRead found = common::FindSystemCode(ctx_, category, "000", code);
    if (lookup || !found.found()) {
        const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf(category, "000")),
                                                 common::SelSystemCode(), this);
        if (!chosen) {
            shown.code = q(code);
            redisplay();
            focus(entry);
            return;
        }
        found = common::FindSystemCode(ctx_, category, "000", std::string(clip(chosen->SYSCODE)));
    }
    number = found.number;
    shown = {q(found.code), q(clip(found.description))};
    redisplay();
}

// After the code's own acceptance: the semen fields follow it.
void MatingPage::acceptImpregnation()
{
    p_.impregnationCode = p_.impregnation != 0 ? impregnation_.code.toStdString() : std::string();
    if (p_.impregnation == 0) return;
    if (const auto refusal = batch::acceptImpregnation(p_, looks_)) {
        tell(*refusal);
        focus(kImpCode);
        return;
    }
    // The sire's stock follows the code: an insemination takes his straws.
    if (const auto refusal = takeSireStock(ctx_, p_)) {
        redisplay();
        tell(*refusal);
        focus(kSire);
        return;
    }
    redisplay();
}

void MatingPage::acceptSire()
{
    const std::string identity = text(kSire).trimmed().toUpper().toStdString();
    if (identity.empty()) {
        p_.sire = 0;
        p_.sireIdentity.clear();
        p_.sireName.clear();
        p_.sireBreed.clear();
        return redisplay();
    }
    std::uint32_t sire = 0;
    if (const auto found = common::animalByIdentity(ctx_, identity)) {
        sire = found->ANIMNUMB;
    } else {
        GBL.FILTYPE = "M";
        if (common::SelAnimals(ctx_, port(), this)) sire = ctx_.access<ZADATA01AZ>().rec().ANIMNUMB;
    }
    const SireOutcome outcome = batch::acceptSire(ctx_, p_, sire, port());
    if (sire == 0) p_.sireIdentity.clear();
    redisplay();
    if (outcome != SireOutcome::Accepted) focus(kSire);
}

void MatingPage::lookUpSire()
{
    GBL.FILTYPE = "M";
    if (!common::SelAnimals(ctx_, port(), this)) return;
    setText(kSire, q(clip(ctx_.access<ZADATA01AZ>().rec().IDENNUMB)));
    acceptSire();
}

void MatingPage::acceptOperator(int entry, Shown& shown, std::uint16_t& number, std::string_view responsibility,
                                std::string_view refusal)
{
    const QString typed = text(entry).trimmed().toUpper();
    shown = {typed, {}};
    number = 0;
    if (typed.isEmpty()) return redisplay();
    const RecordPtr found = ui::findCode(ctx_, common::SelFlockOperator(), {}, typed.toStdString());
    if (found) {
        const auto& op = *static_cast<const GUHOP::Record*>(found.get());
        number = op.HOPRNUMB;
        shown = {q(clip(op.HOPRIDEN)), q(clip(op.HOPRNAME))};
    } else if (const auto chosen = ui::choose<GUSER06A>(ui::callFrom(ctx_, this), common::SelFlockOperator(), this)) {
        number = chosen->HOPRNUMB;
        shown = {q(clip(chosen->HOPRIDEN)), q(clip(chosen->HOPRNAME))};
    } else {
        redisplay();
        focus(entry);
        return;
    }
    redisplay();
    const auto refused = entry == kOperator
                             ? reproduction::matingOperatorRefusal(ctx_, number, p_.impregnationCode)
                             : reproduction::responsibilityRefusal(ctx_, number, responsibility, refusal);
    if (refused) {
        tell(*refused);
        focus(entry);
    }
}

void MatingPage::lookUpOperator(int entry, Shown& shown, std::uint16_t& number)
{
    if (const auto chosen = ui::choose<GUSER06A>(ui::callFrom(ctx_, this), common::SelFlockOperator(), this)) {
        number = chosen->HOPRNUMB;
        shown = {q(clip(chosen->HOPRIDEN)), q(clip(chosen->HOPRNAME))};
        redisplay();
    }
    focus(entry);
}

void MatingPage::acceptStraws()
{
    const auto typed = Picture::parse(kStrawsPicture)->deformatNumber(text(kStraws).trimmed().toStdString());
    p_.straws = typed.value_or(Decimal::fromUnits(0, 2)).rounded(2);
    redisplay();
}

// The canister waits for the sire, the straws and the flask; one not on file
// is chosen among the sire's.
void MatingPage::acceptCanister(bool lookup)
{
    p_.flask = text(kFlask).trimmed().toUpper().toStdString();
    p_.canister = text(kCanister).trimmed().toUpper().toStdString();
    if (!lookup && p_.canister.empty()) return redisplay();
    switch (lookup && p_.sire != 0 && !p_.straws.isZero() && !p_.flask.empty() ? CanisterOutcome::NotOnFile
                                                                               : batch::acceptCanister(ctx_, p_)) {
    case CanisterOutcome::Taken: return redisplay();
    case CanisterOutcome::NeedsSire: return focus(kSire);
    case CanisterOutcome::NeedsStraws: return focus(kStraws);
    case CanisterOutcome::NeedsFlask: return focus(kFlask);
    case CanisterOutcome::NotOnFile: break;
    }
    GBL.SIRENUMB = p_.sire;
    auto rows = ctx_.access<ADCSS01B>();
    rows->clear();
    rows.rec().ANIMNUMB = p_.sire;
    rows.rec().FLASK = p_.flask;
    ui::LookupContext context = common::currentLookupContext();
    context.sire = p_.sire;
    const auto chosen = ui::choose<ADCSS01B>(ui::callFrom(ctx_, this, context), common::SelFlaskCanister(), this);
    if (!chosen) {
        p_.stockRow = 0;
        p_.flask.clear();
        p_.canisterStock = Decimal::fromUnits(0, 2);
        redisplay();
        return focus(kCanister);
    }
    p_.flask = clip(chosen->FLASK);
    p_.canister = clip(chosen->CANISTER);
    batch::acceptCanister(ctx_, p_);
    redisplay();
}

bool MatingPage::post()
{
    p_.batchNumber = text(kBatch).trimmed().toStdString();
    p_.remarks = text(kRemarks).trimmed().toStdString();
    if (!access_) return false;
    const BatchPost post = postMatingBatch(ctx_, *access_, p_, clip(GBL.CURRENTLOGIN));
    if (post.focus != MatingField::None) focusOn(post.focus);
    if (!post.posted) return false;
    heat_ = impregnation_ = uterus_ = recommendation_ = observer_ = operator_ = {};
    looks_ = {};
    redisplay();
    if (post.errorLog) {
        ui::QtReportHost host(port(), window_.procedure().settingsFile(), &window_);
        reports::PrintBatchMatingsErrorLog(ctx_, host);
    }
    window_.browse().refresh();
    window_.refreshSummaries();
    window_.sheet()->setCurrentIndex(0);
    window_.browse().table()->setFocus();
    return true;
}

// The particulars in the order they are typed, each prompt before its entry.
ui::FilterBox MatingPage::particularsBox(MatingPage* self)
{
    using ui::FilterCell;
    using ui::FilterWindow;
    ui::FilterBox box;
    box.caption = QStringLiteral("Mating Particulars to be Posted to the Selected Animals");
    box.stretchColumn = 3;
    box.keepAtTop = true;
    const auto prompt = [](const char* text) { return FilterCell::label(QString::fromLatin1(text)); };
    const auto on = [self](void (MatingPage::*accept)()) { return [self, accept](FilterWindow&) { (self->*accept)(); }; };
    const auto dated = [&](const char* label, int id, const char* picture, const char* tip) {
        return ui::FilterLine{prompt(label), FilterCell::entry(id, 10).through(picture).tipped(QString::fromLatin1(tip))};
    };
    const auto code = [&](const char* label, int id, std::string_view category, Shown MatingPage::*shown,
                          std::uint16_t MatingParticulars::*number) {
        const auto accept = [self, id, category, shown, number](FilterWindow&) {
            self->acceptCode(id, category, self->*shown, self->p_.*number);
            if (id == kImpCode) self->acceptImpregnation();
        };
        const auto lookup = [self, id, category, shown, number](FilterWindow&) {
            self->acceptCode(id, category, self->*shown, self->p_.*number, true);
            if (id == kImpCode) self->acceptImpregnation();
        };
        ui::FilterLine line{prompt(label)};
        for (ui::FilterCell& c : ui::codeField(id, id + 1, 3, accept, lookup)) line.push_back(c);
        line.back() = line.back().spanning(2);
        return line;
    };
    box.lines.push_back(dated("Mating Date .:", kMatDate, kDatePicture, "Mating date"));
    box.lines.back()[1] = box.lines.back()[1].onLeave(on(&MatingPage::acceptDate));
    box.lines.push_back(dated("Mating Time .:", kMatTime, kTimePicture, "Mating time"));
    box.lines.back()[1] = box.lines.back()[1].onLeave(on(&MatingPage::acceptTime));
    box.lines.push_back(dated("Heat Date .:", kHeatDate, kDatePicture, "Heat date"));
    box.lines.back()[1] = box.lines.back()[1].onLeave(on(&MatingPage::acceptHeat));
    box.lines.push_back(dated("Heat Time .:", kHeatTime, kTimePicture, "Heat time"));
    box.lines.back()[1] = box.lines.back()[1].onLeave(on(&MatingPage::acceptHeat));
    box.lines.push_back(code("Heat Observation Code .:", kHeatCode, "OESC", &MatingPage::heat_, &MatingParticulars::heatCode));
    box.lines.push_back(code("Impregnation .:", kImpCode, "IMPC", &MatingPage::impregnation_,
                             &MatingParticulars::impregnation));
    box.lines.push_back(code("Uterus Status .:", kUtsCode, "UTSC", &MatingPage::uterus_, &MatingParticulars::uterus));
    box.lines.push_back({prompt("Sire Identity No .:"),
                         FilterCell::entry(kSire, 14).inCapitals().onLeave(on(&MatingPage::acceptSire))
                             .onLookup(on(&MatingPage::lookUpSire)),
                         FilterCell::display(kSireName).spanning(2)});
    const auto op = [&](const char* label, int id, Shown MatingPage::*shown, std::uint16_t MatingParticulars::*number,
                        std::string_view responsibility, std::string_view refusal) {
        return ui::FilterLine{
            prompt(label),
            FilterCell::entry(id, 6).inCapitals()
                .onLeave([=](FilterWindow&) {
                    self->acceptOperator(id, self->*shown, self->p_.*number, responsibility, refusal);
                })
                .onLookup([=](FilterWindow&) { self->lookUpOperator(id, self->*shown, self->p_.*number); }),
            FilterCell::display(id + 1).spanning(2)};
    };
    box.lines.push_back(op("Heat Observation Iden .:", kObserver, &MatingPage::observer_,
                           &MatingParticulars::heatObserver, "002",
                           "This Operator does not have the Heat/Oestrus Observation Responsibility"));
    box.lines.push_back(op("Mating Operator Iden .:", kOperator, &MatingPage::operator_,
                           &MatingParticulars::matingOperator, {}, {}));
    for (ui::FilterLine& line : semenLines(self)) box.lines.push_back(std::move(line));
    box.lines.push_back(code("Sire Recommendation .:", kSirCode, "SIRC", &MatingPage::recommendation_,
                             &MatingParticulars::recommendation));
    box.lines.push_back({prompt("Mating Remarks .:"), FilterCell::entry(kRemarks, 255).spanning(3)});
    return box;
}

// The straws, flask and canister with their stocks, and the semen batch.
std::vector<ui::FilterLine> MatingPage::semenLines(MatingPage* self)
{
    using ui::FilterCell;
    using ui::FilterWindow;
    const auto prompt = [](const char* text) { return FilterCell::label(QString::fromLatin1(text)); };
    return {
        {prompt("No Straws .:"),
         FilterCell::entry(kStraws, 6).through(kStrawsPicture).tipped(QStringLiteral("Number of semen straws used"))
             .onEnter([self](FilterWindow&) {
                 if (self->p_.straws.isZero()) self->setText(kStraws, QStringLiteral("1.00"));
             })
             .onLeave([self](FilterWindow&) { self->acceptStraws(); })},
        {prompt("Flask Identity .:"), FilterCell::entry(kFlask, 10).inCapitals()},
        {prompt("Canister Identity .:"),
         FilterCell::entry(kCanister, 3).inCapitals()
             .onLeave([self](FilterWindow&) { self->acceptCanister(false); })
             .onLookup([self](FilterWindow&) { self->acceptCanister(true); }),
         prompt("Canister Stock .:"), FilterCell::display(kCanisterStock)},
        {prompt("Semen Batch Number .:"), FilterCell::entry(kBatch, 20).tipped(QStringLiteral("Semen batch number")),
         prompt("Total Semen Stock .:"), FilterCell::display(kTotalStock)},
    };
}

ui::FilterDefinition MatingPage::definition(MatingPage* self, UserPort& port)
{
    ui::FilterDefinition def;
    def.procedure = std::string(MatingProcedure);
    def.embedded = true;
    def.port = &port;
    def.boxes.push_back(particularsBox(self));
    def.runButton = ui::FilterButton{QStringLiteral("Post"), QStringLiteral("Post the Mating Information"), {},
                                     QStringLiteral("document-save"), QStyle::SP_DialogApplyButton};
    def.firstFocus = kMatDate;
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->post(); };
    return def;
}

// ---- the candidate ewes compiled through the mating filter

common::CriteriaUse filterMatingsUse()
{
    using namespace common;
    return CriteriaUse{std::string(FilterProcedure),
                       QStringLiteral("Filter Mating Records..."),
                       {FilterFlock, FilterBreed, FilterLactation, FilterBreedingGroups, FilterProductionGroups,
                        FilterFeedingGroups, FilterWhereIsAnimal},
                       [](DataContext& ctx, UserPort&, const MultiAnimalCriteria& c,
                          const std::function<void(int)>& progress) {
                           compileMatings(ctx, matingFilterOf(c), progress);
                           return true;
                       }};
}

// Compile: the filter fills the window's own rows; cancelled, the rows stay.
// Either way the list is read again from its top.
void compileBatch(ui::MaintenanceBrowse& w)
{
    runFilterMatings(w.context(), w.context().errors().port(), &w);
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.refreshSummaries();
    w.browse().table()->setFocus();
}

QString upper(const QString& text)
{
    return text.trimmed().toUpper();
}

// Insert: a ewe typed in by her identity, and her flock where two flocks
// hold that identity; a ewe the batch takes becomes a selected row.
void typedAnimals(ui::BrowseMember& def)
{
    def.updates = true;
    def.inserts = true;
    def.edits = false;
    def.deletes = false;
    def.editInPlace = true;
    def.insertTip = QStringLiteral("Add Nominated Animals to Batch Update Mating List");

    ui::FormField identity{WRK2::IDENNUMB, QStringLiteral("Number"), QStringLiteral("Animal's identity number")};
    identity.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        if (upper(text).isEmpty()) return std::string();
        const TypedIdentity found = acceptTypedIdentity(form.context(), upper(text).toStdString());
        if (found.refusal) return found.refusal;
        form.setText(WRK2::IDENNUMB, upper(text));
        form.setText(WRK2::FLKNUMB, QString::number(found.flock));
        // One animal of that identity: her flock is known and nothing is left to type.
        if (found.flock == 0) form.moveTo(WRK2::FLKNUMB);
        return std::nullopt;
    };
    ui::FormField flock{WRK2::FLKNUMB, QStringLiteral("No."), QStringLiteral("The animal's flock number")};
    flock.picture = "@n2";
    flock.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        if (upper(form.text(WRK2::IDENNUMB)).isEmpty()) {
            form.moveTo(WRK2::IDENNUMB);
            return std::string();
        }
        if (text.trimmed().toInt() == 0) return std::string();
        return std::nullopt;
    };
    def.form.fields = {identity, flock};
    def.form.member.insert = [](DataContext& ctx, void* record) {
        const auto& typed = *static_cast<const WRK2::Record*>(record);
        const std::string identity = upper(QString::fromStdString(std::string(clip(typed.IDENNUMB)))).toStdString();
        if (const auto refusal = addTypedAnimal(ctx, typed.FLKNUMB, identity)) {
            ctx.errors().port().message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            return static_cast<int>(ErrorCode::Cancelled);
        }
        return 0;
    };
}

ui::BrowseMember matingMember(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = std::string(MatingProcedure);
    def.caption = ui::fromUtf8(kCaption);
    def.listTip = QStringLiteral("The Animals of the Mating Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = listFormat();
    def.queue = listQueue();
    def.orders = listOrders();
    def.icons = listIcons();
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = std::string(MatingProcedure);
    def.form.member.rights = matingBatchRights();
    typedAnimals(def);
    def.listTab = QStringLiteral("Animal List");
    def.pages = {ui::BrowsePage{QStringLiteral("Mating Information"), [access](ui::MaintenanceBrowse& w, QWidget* parent) {
                                    return new MatingPage(w, access, parent);
                                }}};
    def.dress = [](ui::MaintenanceBrowse& w) {
        w.addButton(0, QStringLiteral("Compile"), QStringLiteral("Compile the Mating Browse List"),
                    [&w](const ui::Highlighted&) { compileBatch(w); });
        // The Post button stands on the page; the right hides it there.
        if (auto* page = dynamic_cast<MatingPage*>(w.sheet()->widget(1)))
            w.mainList().protectControl(page->runButton(), std::string(PostEntry));
    };
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = rowMarks();
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    def.summaries = {
        ui::SummaryLabel{QStringLiteral("No Records .:"),
                         [](DataContext& ctx, const void*) {
                             return counter(static_cast<std::uint64_t>(ctx.access<WRKTAB02>()->recordCount()));
                         }},
        ui::SummaryLabel{QStringLiteral("Selected .:"),
                         [](DataContext& ctx, const void*) { return counter(countSelected(ctx)); }},
        ui::SummaryLabel{QStringLiteral("Posted .:"),
                         [](DataContext& ctx, const void*) { return counter(countPosted(ctx)); }},
    };
    return def;
}

}  // namespace

bool runFilterMatings(DataContext& ctx, UserPort& port, QWidget* parent)
{
    common::MultiAnimalCriteriaDialog dialog(ctx, port, filterMatingsUse(), parent);
    return dialog.runModal() == QDialog::Accepted;
}

ui::MaintenanceBrowse* openMatingBatch(ui::ProcedureHost& host)
{
    ui::BrowseMember def = matingMember(host.accessControl());
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

void registerBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(MatingProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openMatingBatch(host);
    });
}

}  // namespace vlk::batch
