// BatchUpdateMatings: the candidate ewes of one mating batch, the rows of the
// window's own work table, with their marks, counters and the reason a row
// was last refused under the list; and on the second tab the particulars of
// the mating, entered once for the batch, with Post.
#include <QStyle>
#include <QTabWidget>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/repro/matingbatch.h"
#include "batch/repro/pdmatingbatch.h"
#include "batch/ui/batchwindows.h"
#include "batch/ui/matingbatchparts.h"
#include "common/ui/lookupcall.h"
#include "common/ui/servicelookups.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/globals.h"
#include "reproduction/matingchecks.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Takes the particulars of one mating on a page beside the list and posts them for the whole
// batch. Most handlers read their entry into p_, apply a rule of the batch code and redisplay from
// p_; the Shown members keep the code and description seen beside each accepted number. The fields
// build on one another: the impregnation decides which semen fields are open and brings in the
// sire's stock, and the canister needs the sire, the straws and the flask. post() works from p_
// and empties the shown codes only after a posting.
constexpr std::string_view kMatingCaption = "Batch Update Mating Transactions";


// A code's description has the id right after it: kHeatCode is 5 and kHeatDesc 6. display() writes
// descriptions to entry + 1, so the pairs must stay together.
enum : int {
    kMatDate = 1, kMatTime, kHeatDate, kHeatTime, kHeatCode, kHeatDesc, kImpCode, kImpDesc, kUtsCode, kUtsDesc,
    kSire, kSireName, kObserver, kObserverName, kOperator, kOperatorName, kStraws, kFlask, kCanister,
    kCanisterStock, kBatch, kTotalStock, kSirCode, kSirDesc, kRemarks
};

// The straws per ewe as the mating record keeps them: 0 to 9.99.
constexpr const char* kStrawsPicture = "@n4.2B";
constexpr const char* kStockPicture = "@n-10.2";

class MatingPage : public ParticularsPage {
public:
    // definition() is given this before the base class is built. It may only put the pointer into
    // handlers for later and must not read a member through it.
    MatingPage(ui::MaintenanceBrowse& window, AccessControl* access, QWidget* parent)
        : ParticularsPage(definition(this, window.context().errors().port()), window, access, parent)
    {
        // Opened in the body, when p_ and the other members exist for display() to read.
        open();
    }

private:
    friend class ParticularsPage;
    // Hands the base class the live particulars, not a copy, so what it changes is what gets
    // posted.
    MatingParticulars& mating() override { return p_; }
    static ui::FilterDefinition definition(MatingPage* self, UserPort& port);
    static ui::FilterBox particularsBox(MatingPage* self);
    static std::vector<ui::FilterLine> semenLines(MatingPage* self);
    void display();
    void focusOn(MatingField field);

    void acceptDate();
    void acceptTime();
    void acceptHeat();
    void acceptImpregnation();
    void acceptStraws();
    void acceptCanister(bool lookup);
    bool post();

    // What is posted. The codes are held as numbers, 0 meaning none chosen.
    MatingParticulars p_;
    // Which semen fields are open or required, as the impregnation last accepted left them.
    SemenFieldLooks looks_;
    // The texts seen in the code entries, kept apart from the numbers in p_ so that post() can
    // hold one against the other.
    Shown heat_, impregnation_, uterus_, recommendation_, observer_, operator_;
};

// Shows the page from the members alone, so a handler has to store its entry in p_ before it
// redisplays.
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
    // The three open together, but the flask is never marked as required here.
    for (const int semen : {kStraws, kFlask, kCanister})
        setActive(semen, looks_.strawsOpen, semen != kFlask && looks_.strawsRequired);
    setActive(kBatch, looks_.batchOpen, looks_.batchRequired);
    setActive(kOperator, true, looks_.operatorRequired);
    // The sire is wanted once an impregnation is chosen.
    setActive(kSire, true, p_.impregnation != 0);
    // The stocks are results of the sire and canister rules and are not typed.
    for (const int shownOnly : {kCanisterStock, kTotalStock}) setActive(shownOnly, false);
}

void MatingPage::focusOn(MatingField field)
{
    // The list may be the tab in front, so the page is brought forward before one of its entries
    // gets the focus.
    showPage();
    // Any field other than the sire leads to the flask; post() does not call this for None.
    focus(field == MatingField::Sire ? kSire : kFlask);
}

void MatingPage::acceptDate()
{
    // An empty or unreadable date becomes a null one and goes through the same rule.
    p_.matingDate = date(kMatDate).value_or(Date());
    if (const auto refusal = acceptMatingDate(p_, Date::today())) {
        redisplay();
        // An empty refusal sends the user back to the date without a message.
        if (!refusal->empty()) tell(*refusal);
        focus(kMatDate);
        return;
    }
    redisplay();
}

void MatingPage::acceptTime()
{
    // The picture is a constant, so its parse is used untested; a text that is no time gives an
    // empty Time.
    p_.matingTime = Picture::parse(kTimePicture)->deformatTime(text(kMatTime).toStdString()).value_or(Time());
    // Judged with the mating date already in p_, against today and the present time.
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
    // Serves both heat entries: leaving either one reads the two of them.
    p_.heatDate = date(kHeatDate).value_or(Date());
    p_.heatTime = Picture::parse(kTimePicture)->deformatTime(text(kHeatTime).toStdString()).value_or(Time());
}

// After the code's own acceptance: the semen fields follow it.
void MatingPage::acceptImpregnation()
{
    // Keeps the code's text beside its number, blank when none is chosen; the mating operator's
    // check needs the text.
    p_.impregnationCode = p_.impregnation != 0 ? impregnation_.code.toStdString() : std::string();
    if (p_.impregnation == 0) return;
    // The qualifier is needed: inside the class the plain name means this member, which would call
    // itself.
    if (const auto refusal = batch::acceptImpregnation(p_, looks_)) {
        tell(*refusal);
        focus(kImpCode);
        return;
    }
    // The sire's stock follows the code: an insemination takes his straws.
    if (const auto refusal = takeSireStock(ctx_, p_)) {
        // Redisplayed before the message, so the page already shows the semen fields as the
        // accepted impregnation set them.
        redisplay();
        tell(*refusal);
        focus(kSire);
        return;
    }
    redisplay();
}

void MatingPage::acceptStraws()
{
    const auto typed = Picture::parse(kStrawsPicture)->deformatNumber(text(kStraws).trimmed().toStdString());
    // Nothing readable counts as 0.00, and the rest is brought to two decimals: 1 becomes 1.00.
    p_.straws = typed.value_or(Decimal::fromUnits(0, 2)).rounded(2);
    redisplay();
}

// The canister waits for the sire, the straws and the flask; one not on file
// is chosen among the sire's.
void MatingPage::acceptCanister(bool lookup)
{
    // The flask has no leave handler of its own, so it is read here together with the canister.
    p_.flask = text(kFlask).trimmed().toUpper().toStdString();
    p_.canister = text(kCanister).trimmed().toUpper().toStdString();
    // Leaving the canister empty is allowed and asks nothing; only the lookup goes on without one.
    if (!lookup && p_.canister.empty()) return redisplay();
    // A lookup with sire, straws and flask all given goes straight to the choice, even if the
    // canister typed is on file. With one of them missing, the rule runs instead and its outcome
    // names the field to go to.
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
    // Cleared first, so the sire and flask set next are not mixed with values of a row read
    // earlier.
    rows->clear();
    rows.rec().ANIMNUMB = p_.sire;
    rows.rec().FLASK = p_.flask;
    ui::LookupContext context = common::currentLookupContext();
    context.sire = p_.sire;
    const auto chosen = ui::choose<ADCSS01B>(ui::callFrom(ctx_, this, context), common::SelFlaskCanister(), this);
    if (!chosen) {
        // Without a choice no stock row may stay tied to the particulars, so the row and its stock
        // go back to nothing.
        p_.stockRow = 0;
        p_.flask.clear();
        p_.canisterStock = Decimal::fromUnits(0, 2);
        redisplay();
        return focus(kCanister);
    }
    p_.flask = clip(chosen->FLASK);
    p_.canister = clip(chosen->CANISTER);
    // Run again with the chosen pair, so that the stock belongs to this canister and not to the
    // one typed before.
    batch::acceptCanister(ctx_, p_);
    redisplay();
}

bool MatingPage::post()
{
    // The batch number and the remarks have no leave handler, so they are read only now.
    p_.batchNumber = text(kBatch).trimmed().toStdString();
    p_.remarks = text(kRemarks).trimmed().toStdString();
    if (!access_) return false;
    // Sets the text each code entry shows beside the number accepted for it. A refusal here ends
    // the posting before the pass begins.
    if (refusesUnchosen({{kHeatCode, heat_, p_.heatCode},
                         {kImpCode, impregnation_, p_.impregnation},
                         {kUtsCode, uterus_, p_.uterus},
                         {kObserver, observer_, p_.heatObserver},
                         {kOperator, operator_, p_.matingOperator},
                         {kSirCode, recommendation_, p_.recommendation}}))
        return false;
    const BatchPost post = postMatingBatch(ctx_, *access_, p_, clip(GBL.CURRENTLOGIN), passOnWorker(window_));
    // The pass can name a field to return to. If nothing was posted, the entries stay as they are
    // for the user to correct.
    if (post.focus != MatingField::None) focusOn(post.focus);
    if (!post.posted) return false;
    // Reached only after a posting. The shown codes and the semen looks are emptied before
    // afterPosting, so the next batch starts without them.
    heat_ = impregnation_ = uterus_ = recommendation_ = observer_ = operator_ = {};
    looks_ = {};
    afterPosting(post);
    return true;
}

// The particulars in the order they are typed, each prompt before its entry.
ui::FilterBox MatingPage::particularsBox(MatingPage* self)
{
    using ui::FilterCell;
    ui::FilterBox box = particularsFrame("Mating Particulars to be Posted to the Selected Animals");
    const auto dated = [self](const char* label, int id, const char* picture, const char* tip,
                              void (MatingPage::*accept)()) {
        return enteredLine(self, label, id, picture, tip, accept);
    };
    // enteredLine returns the prompt and then the entry. The mating date takes only the entry,
    // index 1, because it needs an enter handler as well and so brings its own label.
    box.lines = {
        // An empty mating date proposes today's as the user comes to it.
        {FilterCell::label(QStringLiteral("Mating Date .:")),
         dated("", kMatDate, kDatePicture, "Mating date", &MatingPage::acceptDate)[1].onEnter([self](ui::FilterWindow&) {
             // Only shown at this point; acceptDate takes it into p_ when the entry is left.
             if (self->date(kMatDate).value_or(Date()).isNull()) self->setDate(kMatDate, Date::today());
         })},
        dated("Mating Time .:", kMatTime, kTimePicture, "Mating time", &MatingPage::acceptTime),
        dated("Heat Date .:", kHeatDate, kDatePicture, "Heat date", &MatingPage::acceptHeat),
        dated("Heat Time .:", kHeatTime, kTimePicture, "Heat time", &MatingPage::acceptHeat),
        codeLine(self, "Heat Observation Code .:", kHeatCode, "OESC", &MatingPage::heat_, &MatingParticulars::heatCode),
        codeLine(self, "Impregnation .:", kImpCode, "IMPC", &MatingPage::impregnation_,
                 &MatingParticulars::impregnation, &MatingPage::acceptImpregnation),
        codeLine(self, "Uterus Status .:", kUtsCode, "UTSC", &MatingPage::uterus_, &MatingParticulars::uterus),
        sireLine(self, kSire, true),
        operatorLine<MatingPage>(self, "Heat Observation Iden .:", kObserver, &MatingPage::observer_,
                                 [](MatingPage& page) { return &page.p_.heatObserver; },
                                 [](MatingPage& page, std::uint16_t op) {
                                     return reproduction::responsibilityRefusal(
                                         page.ctx_, op, "002",
                                         "This Operator does not have the Heat/Oestrus Observation Responsibility");
                                 }),
        operatorLine<MatingPage>(self, "Mating Operator Iden .:", kOperator, &MatingPage::operator_,
                                 [](MatingPage& page) { return &page.p_.matingOperator; },
                                 [](MatingPage& page, std::uint16_t op) {
                                     // Depends on the impregnation's code, whose line comes
                                     // earlier on the page: the same operator may be accepted for
                                     // one code and refused for another.
                                     return reproduction::matingOperatorRefusal(page.ctx_, op, page.p_.impregnationCode);
                                 }),
    };
    // Added after the list above, which places the semen lines between the operators and the
    // sire's recommendation.
    for (ui::FilterLine& line : semenLines(self)) box.lines.push_back(std::move(line));
    box.lines.push_back(codeLine(self, "Sire Recommendation .:", kSirCode, "SIRC", &MatingPage::recommendation_,
                                 &MatingParticulars::recommendation));
    box.lines.push_back(promptedLine("Mating Remarks .:", FilterCell::entry(kRemarks, 255).spanning(3)));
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
                 // Proposes one straw when none is entered; acceptStraws takes it over on leaving.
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
    return pageDefinition(self, port, MatingProcedure, particularsBox(self), "Post the Mating Information", kMatDate);
}

}  // namespace

ui::MaintenanceBrowse* openMatingBatch(ui::ProcedureHost& host)
{
    // The page is built later through the callback, so the access control pointer is captured by
    // value.
    return openBatch(host, {MatingProcedure, kMatingCaption, &matingBatchRights()},
                     [access = host.accessControl()](ui::MaintenanceBrowse& w, QWidget* parent) {
                         return new MatingPage(w, access, parent);
                     });
}

void registerBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(MatingProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openMatingBatch(host);
    });
    // The PD mating batch is registered here too, with a window function of its own.
    registry.addWindow(ui::fromUtf8(PDMatingProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openPDMatingBatch(host);
    });
}

}  // namespace vlk::batch
