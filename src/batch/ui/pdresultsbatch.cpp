// BatchUpdatePDResults: the ewes of one vet visit in the window's own work
// table, each marked pregnant with her foetuses, not pregnant or for a
// re-check, with the counters of each mark; and on the second tab the
// particulars of the examination and its treatments, entered once for the
// batch, the gathering of the ewes and Post.
#include <QColor>
#include <QMenu>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/repro/pdresultsbatch.h"
#include "batch/repro/pdresultscompile.h"
#include "batch/repro/pdresultscells.h"
#include "batch/repro/pdresultsposting.h"
#include "batch/repro/postpartumcompile.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/examinationpage.h"
#include "batch/ui/examinationwindows.h"
#include "batch/ui/matingbatchparts.h"
#include "common/codes/codes.h"
#include "common/ui/breedinggroupwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/globals.h"
#include "reports/analyses/pdebatchfertility.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listdefinition.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Batch Update the Pregnancy Determination Results";

// Control numbers of the particulars. The helpers for the activity and the two operators are
// handed just kActCode, kExaminer and kTreater, and the number after each is reserved for its
// description, so keep every pair together when adding an entry.
enum : int {
    kSource = 1, kPDDate, kOvaCode, kOvaDesc, kActCode, kActDesc, kExaminer, kExaminerName, kTreatDate, kTreatTime,
    kTreater, kTreaterName, kNextVet, kFlocks, kProdGroup, kFeedGroup, kPrime
};

using Shared = std::shared_ptr<PDParticulars>;
using Queues = std::shared_ptr<const StatusCodeQueues>;

// The list's columns from left to right: two header texts, the field, the width and the picture.
// INTNUMB, ANIMNUMB and BRDCODE have width 0, so they belong to the row without taking room on
// screen. The order of the pushes is the order shown, which puts the findings between the days in
// lamb and the heat spot.
std::vector<BatchColumn> pdColumns()
{
    std::vector<BatchColumn> columns = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"PD", "Sts", WRK2::SELECTED, 3, "n1"},
        {"PD", "MP", WRK2::MULTPROG, 2, "n1b"},
        {"Sts", "Pos", WRK2::POSTED, 3, "n1"},
        {"", "Att", WRK2::ATTCODE, 5, "s3"},
        {"Flk", "No", WRK2::FLKNUMB, 5, "n_5"},
        {"Groups", "Sub-Breeding", WRK2::SUBGRPCDE, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
        {"Lct", "No", WRK2::LACTNUMB, 3, "n3B"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 5, "n5B"},
        {"", "DiL", WRK2::DAYSINLAMB, 5, "n5B"},
    };
    // The findings' columns come from a shared helper, and are moved out of its temporary result
    // instead of copied.
    for (BatchColumn& c : findingsColumns("P")) columns.push_back(std::move(c));
    columns.push_back({"H", "S", WRK2::HEATSPOT, 2, "s1"});
    columns.push_back({"Ovary/Uterus", "Examination Remarks", ui::memoField(WRK2::Remarks), 40, "s255"});
    columns.push_back({"", "", WRK2::BRDCODE, 0, "s3"});
    return columns;
}

// The sort orders offered as tabs, each with its key and its way of locating a row. The identity
// order stands first and is written out by hand, because it alone also names a field to locate by
// and a prompt; the tab helper fills the first three members and leaves the rest at their
// defaults.
std::vector<ui::BrowseOrder> pdOrders()
{
    const auto tab = [](const char* name, KeyId key, ui::LocatorKind kind) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, kind};
    };
    using ui::LocatorKind;
    ui::BrowseOrder identity{QStringLiteral("Identity No"), WRK2::IDENNUMBK, LocatorKind::Entry,
                             WRK2::IDENNUMB.index, {}, QStringLiteral("Find by Identity Number .:")};
    return {identity,
            tab("Att Code", WRK2::SYSCODE01IDENNUMBK, LocatorKind::Step),
            tab("Sub-Breeding Group", WRK2::SUBGRPCDEIDENNUMBK, LocatorKind::Step),
            tab("Prod Group", WRK2::PRODGROUPIDENNUMBK, LocatorKind::Incremental),
            tab("Feed Group", WRK2::FEEDGROUPIDENNUMBK, LocatorKind::Incremental),
            tab("Where-is-Animal", WRK2::WISACODEIDENNUMBK, LocatorKind::Incremental),
            tab("Lact No.", WRK2::LACTIDENNUMBK, LocatorKind::Step),
            tab("Lamb Date", WRK2::LAMBDATEIDENNUMBDK, LocatorKind::Incremental),
            tab("Days Lact", WRK2::DLIDENNUMBDK, LocatorKind::Step),
            tab("DiL", WRK2::DILIDENNUMBDK, LocatorKind::Step)};
}

// Turns the stored marks into pictures. A value without an entry, such as that of a ewe not yet
// marked, gets no icon from here. POSTED shows a tick for 1 and the red mark for 2.
std::vector<ui::ListIcon> pdIcons()
{
    const QIcon refused = ui::listMark(ui::ListMark::Red);
    const QIcon tick = ui::listMark(ui::ListMark::Tick);
    const QIcon recheck = ui::letterMark(QLatin1Char('R'), QColor(200, 120, 0));
    return {ui::ListIcon{WRK2::SELECTED, {{Pregnant, tick}, {NotPregnant, refused}, {Recheck, recheck}}},
            ui::ListIcon{WRK2::POSTED, {{1, tick}, {2, refused}}}};
}

// The row under the highlight, or 0 without one.
std::int64_t highlightedRow(ui::MaintenanceBrowse& w)
{
    return w.highlighted().rowid;
}

// The row buttons: each marks the highlighted ewe (or every ewe) and shows
// the list again. The marks take a row of their own above the list's
// buttons, which would not hold them all at 1366 pixels.
void markButtons(ui::MaintenanceBrowse& w, const Shared& p, const Queues& queues)
{
    // A button acting on the highlighted row. A null text asks for a label made from the next name
    // in kFoetuses.
    struct One {
        const char* text;
        const char* tip;
        std::function<void(DataContext&, PDParticulars&, std::int64_t)> mark;
    };
    static const char* const kFoetuses[] = {"Single", "Twin", "Triplet", "Quadruplet", "Quintuplet", "Sextuplet"};
    std::vector<One> ones;
    ones.push_back({"Deselect One", "Un-Mark the the Selection of the Highligted record",
                    [](DataContext& ctx, PDParticulars&, std::int64_t row) { deselectRow(ctx, row); }});
    // Single and twin get buttons, with n the number of foetuses stored. n is captured by value,
    // as each handler needs its own number after the loop has ended.
    for (std::uint8_t n = 1; n <= 2; ++n)
        ones.push_back({nullptr, n == 1 ? "Mark the Highlighted Animal as Pregnant" : "",
                        [n](DataContext& ctx, PDParticulars& pd, std::int64_t row) { markPregnant(ctx, pd, row, n); }});
    ones.push_back({"Mark One NOT Pregnant", "Mark the Highlighted Animal NOT Pregnant ('x')",
                    [](DataContext& ctx, PDParticulars& pd, std::int64_t row) { markNotPregnant(ctx, pd, row); }});
    ones.push_back({"Mark One for Re-Check", "Mark the Highlighted Animal for PD Re-Check ('?')",
                    [](DataContext& ctx, PDParticulars& pd, std::int64_t row) { markRecheck(ctx, pd, row); }});
    // at is the button's position and runs on into the second loop: the five single marks take 0
    // to 4, the three for the whole list 5 to 7. foetus moves on just for entries without a text,
    // so those must stay in the order of kFoetuses: the first becomes "Mark 1 Pregnant (Single)",
    // the second "Mark 1 Pregnant (Twin)".
    int at = 0;
    std::uint8_t foetus = 0;
    for (const One& one : ones) {
        const QString text = one.text ? QString::fromLatin1(one.text)
                                      : QStringLiteral("Mark 1 Pregnant (%1)").arg(QLatin1String(kFoetuses[foetus++]));
        w.addUpperButton(at++, text, QString::fromLatin1(one.tip), [&w, p, mark = one.mark](const ui::Highlighted&) {
            // Without a highlighted row nothing is marked, but the list is still shown again.
            if (const std::int64_t row = highlightedRow(w); row > 0) mark(w.context(), *p, row);
            shownAgain(w);
        });
    }
    // Triplets and more are rarer: they stand in the list's menu.
    if (QMenu* menu = w.rowMenu()) {
        menu->addSeparator();
        for (std::uint8_t n = 3; n <= 6; ++n)
            menu->addAction(QStringLiteral("Mark 1 Pregnant (%1)").arg(QLatin1String(kFoetuses[n - 1])), &w, [&w, p, n] {
                if (const std::int64_t row = highlightedRow(w); row > 0) markPregnant(w.context(), *p, row, n);
                shownAgain(w);
            });
    }
    // A button acting on the whole list. It needs no highlighted row, and as none of its functions
    // captures anything, plain function pointers will do.
    struct All {
        const char* text;
        const char* tip;
        bool (*mark)(DataContext&, PDParticulars&);
    };
    const All all[] = {{"Deselect All", "Un-Mark all Animals in the Browse List", &deselectAll},
                       {"Mark All Pregnant (Single)", "Mark all the Animals in the Browse List as Pregnant",
                        &markAllPregnant},
                       {"Mark All NOT Pregnant", "Mark all the Animals NOT Pregnant ('x')", &markAllNotPregnant}};
    for (const All& a : all)
        w.addUpperButton(at++, QString::fromLatin1(a.text), QString::fromLatin1(a.tip),
                    [&w, p, mark = a.mark](const ui::Highlighted&) {
                        // The bool returned is not used: the list is shown again either way.
                        mark(w.context(), *p);
                        shownAgain(w);
                    });
    // The findings of a ewe found not pregnant, on a form of their own.
    QPushButton* form = w.addButton(0, QStringLiteral("Edit (Form)"),
                QStringLiteral("Edit the Ovary/Uterus Results of an Animal Not Pregnant on a Form"),
                [&w, queues](const ui::Highlighted& at) {
                    // An empty list has no record to edit. The pointer is untyped, so the cast
                    // relies on this list being one over WRK2.
                    if (!at.record) return;
                    const auto& row = *static_cast<const WRK2::Record*>(at.record);
                    // The form is for ewes marked not pregnant; on a ewe with another mark, or
                    // with none, the button does nothing.
                    if (row.SELECTED != NotPregnant) return;
                    CapturePDEResults(w.context(), row.INTNUMB, *queues, &w);
                    shownAgain(w);
                });
    // Comes after the form button was made, because the button for editing in place is put
    // relative to it.
    inlineEditAfter(w, form);
}

constexpr std::string_view kUnposted =
    "Preganancy Determination Results were Captured but not Posted...\r\r   To Post the Preganancy Determination "
    "Results...   Answer \"Yes\" !\r                           Otherwise it would be Lost!";

// Posts when the user answers Yes to the question about unposted results. The downcast holds
// because this function is reached through kPDKind, whose windows are opened with PDParticulars.
// The true passed here is what sets this call apart from the page's own post(), which passes
// false.
void postUnposted(DataContext& ctx, AccessControl& access, ExaminationBatch& p, const PassRunner& run)
{
    PostPDResults(ctx, access, static_cast<PDParticulars&>(p), true, clip(GBL.CURRENTLOGIN), run);
}

// The analysis steps its own progress window.
std::uint8_t printAnalysis(DataContext& ctx, reports::ReportHost& host, const ExaminationBatch& p, const WorkRunner&)
{
    return reports::PrtPDEBatchFertilityAnalysis(ctx, host, static_cast<const PDParticulars&>(p).pdDate);
}

constexpr std::string_view kAnalysisDue =
    "Preganancy Determination Results was Posted...\r\rTo print the Fertility Analysis Answer \"Yes\"...\r        "
    "Otherwise it would be lost!";

// What makes the common examination window one for pregnancy results: its rights, its questions,
// and what to call for posting and printing. The page, the list and the opening function all refer
// to this one object, so a change here reaches the three together.
const ExaminationWindowKind kPDKind{PDProcedure, &PDExaminer, &pdResultsRights, &pdMayTreat, "OVA", kUnposted,
                                    &postUnposted, "Print a Fertility Analysis Report for the Posted PD Results",
                                    &printAnalysis, kAnalysisDue};

// The second tab's page. The user chooses a source, gather() fills the work table from it, the
// marks are set on the list, and post() sends the batch off. Entries store into the shared
// particulars through the accept methods, and display() writes them back to the screen.
class PDResultsPage : public ExaminationPage {
public:
    PDResultsPage(ui::MaintenanceBrowse& window, AccessControl* access, Shared p, QWidget* parent)
        : ExaminationPage(definition(this, window.context().errors().port()), window, access, *p, kPDKind, parent),
          p_(std::move(p))
    {
        // Looked up once, since display() keeps the category code closed to typing and the
        // description cannot go out of date on this page.
        categoryDescription_ = q(common::FindSystemCode(ctx_, "AHAC", "000", p_->categoryCode).description);
        open();
        // The list chosen while it holds no ewe gathers them from the source
        // chosen. Connected to the page itself, so that the tabs going as the
        // window closes gather nothing; the one other tab is the list's.
        if (QTabWidget* sheet = window.sheet())
            QObject::connect(sheet, &QTabWidget::currentChanged, this, [this, sheet](int index) {
                const QWidget* chosen = sheet->widget(index);
                // The index is -1 when no tab is left, which gives a null widget. This page
                // itself, or a tab that contains it, is not the list. While a gathering runs, its
                // own change of tab ends here too.
                if (!chosen || chosen == this || chosen->isAncestorOf(this) || gathering_) return;
                window_.procedure().guard([this] {
                    // The gathering acts on the particulars: typed and not yet left, they are checked first.
                    if (ctx_.access<WRKTAB02>()->recordCount() == 0 && window_.checkEntries()) gather();
                });
            });
    }

private:
    static ui::FilterDefinition definition(PDResultsPage* self, UserPort& port);
    static ui::FilterBox particularsBox(PDResultsPage* self);
    void display();

    void acceptSource(int choice);
    void acceptPDDate();
    void acceptTreatDate() { p_->treatDate = date(kTreatDate).value_or(Date()); }
    void gather();
    bool post();

    Shared p_;
    QString categoryDescription_;
    // True while gather() runs. Not to be confused with p_->gathering, which holds the letter of
    // the chosen source.
    bool gathering_ = false;
};

void PDResultsPage::display()
{
    const PDParticulars& p = *p_;
    // "B" is the first option and "A" the second; an empty source gives -1, which leaves neither
    // chosen. This is the state gather() returns to after a refusal.
    setChoice(kSource, p.gathering == "B" ? 0 : p.gathering == "A" ? 1 : -1);
    setText(kPDDate, shownText(kDatePicture, p.pdDate.count()));
    setText(kOvaCode, q(p.categoryCode));
    setText(kOvaDesc, categoryDescription_);
    showBatch(kActCode, kExaminer, kTreatDate, kTreatTime, kTreater, kNextVet, kFlocks);
    // Option 0 applies the default group and option 1 does not, so true maps to 0. The onChoose
    // handlers in particularsBox() read them the same way round.
    setChoice(kProdGroup, p.applyProductionDefault ? 0 : 1);
    setChoice(kFeedGroup, p.applyFeedingDefault ? 0 : 1);
    // The attention list brings its own examination date.
    setActive(kPDDate, p.gathering != "A", p.gathering != "A");
    // The category code is shown for information and is never open to typing.
    setActive(kOvaCode, false);
}

void PDResultsPage::acceptSource(int choice)
{
    // Comes before the source is changed, so that marks not yet posted can still be posted under
    // the particulars they were made with.
    remindUnposted();
    p_->gathering = choice == 0 ? "B" : choice == 1 ? "A" : "";
    // The redisplay has to come before the focus: it opens or closes the date entry. Going from
    // the attention list back to the breeding groups, the date would otherwise still be closed
    // when the focus is sent to it. With the attention list the date stays closed, so the focus
    // goes to the activity instead.
    redisplay();
    focus(p_->gathering == "A" ? kActCode : kPDDate);
}

void PDResultsPage::acceptPDDate()
{
    // An emptied entry is passed on as the null Date. The rules may refuse with an empty text, in
    // which case nothing is told and the focus just goes back to the date.
    p_->pdDate = date(kPDDate).value_or(Date());
    const Refusal refusal = batch::acceptPDDate(*p_, Date::today());
    redisplay();
    if (!refusal) return;
    if (!refusal->empty()) tell(*refusal);
    focus(kPDDate);
}

// Fills the work table from the chosen source and then brings the list forward. It is reached from
// the button on this page and from choosing the empty list's tab. A refusal leaves through
// refuse() before showGathered(), so the user stays on the particulars.
void PDResultsPage::gather()
{
    // The list brought forward by this gathering gathers nothing again.
    const QScopedValueRollback busy(gathering_, true);
    PDParticulars& p = *p_;
    if (p.gathering == "A") {
        // The list brings its own examination date: one the user had typed is not dropped unsaid.
        const Date entered = p.pdDate;
        CompilePDFromAttentionList(ctx_, p);
        // Tells when both dates are there and differ. With 3 May typed and a list of 5 May, the
        // user is told that the 5th replaces the 3rd; with no date typed, or the same one, nothing
        // is said.
        if (!entered.isNull() && !p.pdDate.isNull() && p.pdDate != entered)
            tell("The Attention List's Examination Date " + shownText(kDatePicture, p.pdDate.count()).toStdString() +
                 " replaces the PD Date " + shownText(kDatePicture, entered.count()).toStdString() +
                 " that was entered");
    } else {
        // The selection window hands its choice back through these global queues. Emptied first,
        // they cannot pass on the groups of an earlier selection. This branch serves each source
        // other than "A".
        GQU.BGRP.clear();
        GQU.SBGRP.clear();
        common::SelMultipleBreedingGroups(ctx_, {}, this);
        p.groups = GQU.BGRP;
        p.subGroups = GQU.SBGRP;
        // Tells the reason, then clears the source and redisplays, so that neither option looks
        // chosen and the user picks again from the start.
        const auto refuse = [&](const char* text) {
            tell(text);
            p.gathering.clear();
            redisplay();
            focus(kSource);
        };
        if (p.subGroups.empty())
            return refuse("Please Select at Least One of the Sub-Breeding Groups to Compile a PD Results work File");
        // The result is the number of ewes compiled; with none, the empty list is not brought
        // forward.
        if (CompilePDFromBreedingGroups(ctx_, p) == 0)
            return refuse("There is not any Animals that Qualify for PD Results in the Selected Sub-Breedig Group(s)");
    }
    showGathered();
}

bool PDResultsPage::post()
{
    if (!mayPost()) return false;
    // The particulars are handed over as they stand in the shared object, with false to mark a
    // posting asked for by the Post button. The result names a required field left empty, or
    // carries the outcome that afterPosting() reports.
    const PDPosting out =
        PostPDResults(ctx_, *access_, *p_, false, clip(GBL.CURRENTLOGIN), passOnWorker(window_));
    // A required field left empty: said, and the focus on it.
    const auto missing = [this](const char* field, int control) {
        tell(requiredText(field));
        focus(control);
        return false;
    };
    // One missing field is reported at a time; once it is filled, the next Post may name another.
    // None falls through to the report on the posting.
    switch (out.missing) {
    case PDField::PdDate: return missing("Pregnancy Determination Examination Date", kPDDate);
    case PDField::TreatmentTime: return missing("Treatment Time", kTreatTime);
    case PDField::NextVetDate: return missing("Next Vet Visit Date", kNextVet);
    case PDField::None: break;
    }
    return afterPosting(out.ran, out.rejected, "PD Records");
}

// Lays out the second tab. The handlers keep self and run later, when the page is complete;
// nothing here may read the page, as the box is built while the page is still being constructed.
ui::FilterBox PDResultsPage::particularsBox(PDResultsPage* self)
{
    using ui::FilterCell;
    using ui::FilterWindow;
    ui::FilterBox box = batchParticularsFrame("Static Pregnancy Determination Examination and Treatment Information");
    const std::vector<QString> defaults = {QStringLiteral(" Apply Default"), QStringLiteral(" Do Not Apply")};
    box.lines = {
        {FilterCell::label(QStringLiteral("Animal Gathering Source .:")),
         FilterCell::options(kSource, {}, {QStringLiteral(" Breeding Group(s)"), QStringLiteral(" Attention List")})
             // The choice offers to post what was marked, on the particulars typed.
             .checkingFirst()
             .onChoose([self](FilterWindow&, int choice) { self->acceptSource(choice); })},
        {FilterCell::label(QStringLiteral("Pregnancy Determination Examination Date .:")),
         dateLine("", kPDDate, "Pregnancy Determination Date", [self] { self->acceptPDDate(); })[1].onEnter(
             [self](FilterWindow&) {
                 // Entering an empty date offers today's. It goes into the entry alone; p_->pdDate
                 // receives it through acceptPDDate(). A date already there is left as it is.
                 if (self->date(kPDDate).value_or(Date()).isNull()) self->setDate(kPDDate, Date::today());
             })},
        {FilterCell::label(QStringLiteral("PD/Ovary Examination Code .:")), FilterCell::entry(kOvaCode, 3),
         FilterCell::display(kOvaDesc).spanning(2)},
        activityLine(self, kActCode, [self] { return self->p_->categoryCode; }),
        operatorLine(self, "Pregnancy Determination Flock Operator .:", kExaminer, 6, false),
        dateLine("Treatment Date .:", kTreatDate, "Treatment date", [self] { self->acceptTreatDate(); }),
        treatmentTimeLine(self, kTreatTime, "Treatment time"),
        operatorLine(self, "Treatment Flock Operator .:", kTreater, 3, true),
        dateLine("Next Vet Visit Date .:", kNextVet, "Next vet visit date", [self] {
                     self->acceptNextVisit(kNextVet, [self] { return acceptNextVetDate(*self->p_); });
                 }),
        flocksLine(self, kFlocks, [self] { self->remindUnposted(); }),
        {FilterCell::label(QStringLiteral("Pregnant Theave Production Group .:")),
         FilterCell::options(kProdGroup, {}, defaults).onChoose([self](FilterWindow&, int choice) {
             // Anything but "Do Not Apply" counts as applying the default, which matches the
             // option display() shows for true.
             self->p_->applyProductionDefault = choice != 1;
         })},
        {FilterCell::label(QStringLiteral("Pregnant Theave Feeding Group .:")),
         FilterCell::options(kFeedGroup, {}, defaults).onChoose([self](FilterWindow&, int choice) {
             self->p_->applyFeedingDefault = choice != 1;
         })},
        {FilterCell::label(QString()),
         FilterCell::button(kPrime, QStringLiteral("Prime Dynamic Information"))
             .tipped(QStringLiteral("Gather the Animals to Examine from the Source chosen"))
             .onClick([self](FilterWindow&, bool) { self->gather(); })},
    };
    return box;
}

// display() and post() are private and cannot be called before the page exists, so they are passed
// as lambdas for the frame to call later.
ui::FilterDefinition PDResultsPage::definition(PDResultsPage* self, UserPort& port)
{
    return batchPageDefinition(port, PDProcedure, particularsBox(self), "Post the Pregnancy Determination Results",
                               kSource, [self] { self->display(); }, [self] { return self->post(); });
}

// The findings typed in place: a ewe found not pregnant takes them all, a
// ewe marked otherwise only remarks, an unmarked ewe none.
std::vector<ExaminationCell> pdCells()
{
    // Decides row by row whether a finding may be typed. The false asks for a finding and not for
    // remarks. startPDCell() needs the doubleClicked flag as an argument, but its value plays no
    // part here.
    const auto open = [](const WRK2::Record& row) {
        bool doubleClicked = false;
        return startPDCell(row, false, doubleClicked) == CellStart::Edit;
    };
    std::vector<ExaminationCell> cells = {
        {WRK2::PPRESULT, "PD Result", "C clean, R recheck at the next visit, or a recheck period of the flock", open,
         [](DataContext&, const WRK2::Record& row) { return resultBefore(row.PPRESULT); },
         [](ui::FormAccess&, WRK2::Record& row, const std::string& typed) {
             return acceptResult(row, typed, PDCleanText);
         }},
        {WRK2::EXAMTYPE, "Examination Type", "R rectal, U ultrasound scan, B both, S speculum, T speculum and rectal",
         open, [](DataContext& ctx, const WRK2::Record& row) { return examTypeBefore(ctx, row); },
         [](ui::FormAccess&, WRK2::Record& row, const std::string& typed) { return acceptExamType(row, typed); }},
    };
    // The status cells come from a shared helper that also passes the cell in question; the rule
    // here depends on the row alone, so that argument is ignored.
    for (ExaminationCell& c : statusCellsOf([open](const WRK2::Record& row, const StatusCell&) { return open(row); }))
        cells.push_back(std::move(c));
    // The text offered beforehand is N for each row, whatever the row holds.
    cells.push_back({WRK2::HEATSPOT, "Heat Detection Aid", "Y or N: a heat detection aid was used", open,
                     [](DataContext&, const WRK2::Record&) { return std::string("N"); },
                     [](ui::FormAccess&, WRK2::Record& row, const std::string& typed) {
                         return acceptHeatSpot(row, typed);
                     }});
    // Any marked ewe takes remarks, a ewe found pregnant nothing else.
    cells.push_back({ui::memoField(WRK2::Remarks), "Examination Remarks", "The ewe's ovary and uterus examination remarks",
                     [](const WRK2::Record& row) {
                         bool doubleClicked = false;
                         // The true asks about the remarks, for which startPDCell() is more
                         // lenient than for the findings above.
                         return startPDCell(row, true, doubleClicked) == CellStart::Edit;
                     }});
    return cells;
}

// Puts the list together from the common examination list, then adds what is particular to
// pregnancy results: the cells typed in place, the icons, the buttons and the counters. The
// particulars and the queues are copied into the handlers as shared pointers, so they outlive this
// call.
ui::BrowseMember pdResultsList(const Shared& p, const Queues& queues)
{
    ui::BrowseMember def = examinationList(kPDKind, kCaption, pdColumns(), pdOrders(), p);
    typedInPlace(def, pdCells(), "Edit Ovary/Uterus Results for Animals Not Pregnant");
    def.icons = pdIcons();
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    // A double click moves the highlighted ewe on to her next mark, without the buttons.
    def.doubleClick = [p](ui::MaintenanceBrowse& w) {
        if (const std::int64_t row = highlightedRow(w); row > 0) cycleMark(w.context(), *p, row);
        shownAgain(w);
    };
    def.dress = [p, queues](ui::MaintenanceBrowse& w) { markButtons(w, p, queues); };
    // The three mark counters share CountPDMarks and differ in the member they show, so a further
    // kind of mark needs its count in PDMarks before it can have a counter here.
    def.summaries = {
        recordsCounter("Records .:"),
        marksCounter("+PD .:", &CountPDMarks, &PDMarks::pregnant),
        marksCounter("-PD .:", &CountPDMarks, &PDMarks::notPregnant),
        marksCounter("Re- .:", &CountPDMarks, &PDMarks::recheck),
    };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openPDResultsBatch(ui::ProcedureHost& host)
{
    // The particulars are made afresh for each opening, starting from today's date, and handed to
    // both the page and pdResultsList(), so nothing typed in an earlier window is carried over
    // through them.
    return openExaminationBatch<PDResultsPage>(host, kPDKind, openPDParticulars(host.context(), Date::today()),
                                               &pdResultsList);
}

// Ties each procedure name to the function that opens its window. The string passed along with the
// call is ignored by both. The post-partum window is registered here as well, followed by the
// prints that belong to the examinations.
void registerExaminationBatches(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(PDProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openPDResultsBatch(host);
    });
    registry.addWindow(ui::fromUtf8(PostPartumProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openPostPartumBatch(host);
    });
    registerExaminationPrints(registry);
}

}  // namespace vlk::batch
