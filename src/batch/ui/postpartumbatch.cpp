// BatchUpdatePostPartum: the ewes the attention list names for a post-partum
// or veterinary examination, in the window's own work table, each found
// clean or for a recheck, with the counters of each; and on the second tab
// the particulars of the examination and its treatments, entered once for
// the batch, the category gathered and Post.
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/repro/pdresultscells.h"
#include "batch/repro/pdresultsexamform.h"
#include "batch/repro/postpartumbatch.h"
#include "batch/repro/postpartumcompile.h"
#include "batch/repro/postpartumposting.h"
#include "batch/ui/examinationpage.h"
#include "batch/ui/examinationwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reports/analyses/ppebatchstatistics.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listdefinition.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kPostPartumCaption = "Batch Update the Post Partum and/or Veterinary Examination Results...";

// Ids of the controls on the particulars tab. The shared line builders and showBatch() take them
// as arguments, so the id given when a line is built must be the one filled in display().
enum : int {
    kPPDate = 1, kPPCode, kPPDesc, kActCode, kActDesc, kExaminer, kExaminerName, kTreatDate, kTreatTime, kTreater,
    kTreaterName, kNextVet, kFlocks, kCategory, kCompile
};

// The category codes in the order of the captions in particularsBox(), where the choice number is
// the index. Choice 2, Heats Overdue, is H. A caption added or moved there needs the same change
// here.
constexpr std::array<const char*, 7> kOptions{"P", "F", "H", "B", "N", "I", "M"};

using SharedPostPartum = std::shared_ptr<PostPartumParticulars>;
using PostPartumQueues = std::shared_ptr<const StatusCodeQueues>;

constexpr std::string_view kUnpostedPostPartum =
    "Post Partum Results were Captured but not Posted...\r\r   To Post the Post Partum Results...   Answer "
    "\"Yes\" !\r             Otherwise it would be Lost!";

// Has the signature kPPKind asks for, which knows only the common batch type. The cast down holds
// because kPPKind is used with PostPartumParticulars alone. It passes true where the Post button's
// post() passes false.
void postUnpostedPostPartum(DataContext& ctx, AccessControl& access, ExaminationBatch& p, const PassRunner& run)
{
    PostPPEResults(ctx, access, static_cast<PostPartumParticulars&>(p), true, clip(GBL.CURRENTLOGIN), run);
}

// Reports on the batch's own examination date, with today as the closing argument. The cast rests
// on the same pairing of kPPKind and particulars as above.
std::uint8_t printStatistics(DataContext& ctx, reports::ReportHost& host, const ExaminationBatch& p,
                             const WorkRunner& run)
{
    return reports::PrtPPEBatchExaminationStatistics(ctx, host, static_cast<const PostPartumParticulars&>(p).examDate,
                                                     std::nullopt, Date::today(), run);
}

constexpr std::string_view kStatisticsDue =
    "Post Partum Examination Results was Posted...\r\rTo print the Post Partum Statistics, Answer \"Yes\"...\r    "
    "    Otherwise it would be lost!";

// What the shared examination window needs to know of this batch. The page, the list and the
// opening call all take this one object, so they agree on rights, texts and callbacks. The values
// are positional and must keep the order of the struct's members.
const ExaminationWindowKind kPPKind{PostPartumProcedure, &PostPartumExaminer, &postPartumRights, &postPartumMayTreat,
                                    "PPE", kUnpostedPostPartum, &postUnpostedPostPartum,
                                    "Print a Summary of the Posted Post Partum Examination Results", &printStatistics,
                                    kStatisticsDue,
                                    "Edit the Highlighted Treatment Record"};

// The first two columns have no heading and a width of 0: they bring the row's INTNUMB and
// ANIMNUMB along without showing them.
std::vector<BatchColumn> ppColumns()
{
    std::vector<BatchColumn> columns = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Sts", "Pos", WRK2::POSTED, 3, "n1"},
        {"Att", "Cde", WRK2::ATTCODE, 5, "s3"},
        {"Flock", "No.", WRK2::FLKNUMB, 5, "n_5"},
        {"Flock", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
        {"Groups", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
        {"Lct", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n6"},
    };
    // The findings come from a builder told which examination it serves, and are placed between
    // the lactation columns and the remarks.
    for (BatchColumn& c : findingsColumns("PP")) columns.push_back(std::move(c));
    // Remarks is a memo, so its id goes through memoField(). ppCells() names it the same way,
    // which ties the editable cell to this column.
    columns.push_back({"Post Partum", "Examination Remarks", ui::memoField(WRK2::Remarks), 40, "s255"});
    return columns;
}

std::vector<ui::BrowseOrder> ppOrders()
{
    using ui::LocatorKind;
    // Covers the orders that need no more than a name, a key and a locator kind. The identity
    // order is written out below because it also has a locator field and a prompt.
    const auto tab = [](const char* name, KeyId key, LocatorKind kind) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, kind};
    };
    // Sorted and searched by STRSORT, not by the IDENNUMB shown in the column.
    ui::BrowseOrder identity{QStringLiteral("Identity No"), WRK2::STRSORTK, LocatorKind::Entry,
                             WRK2::STRSORT.index, {}, QStringLiteral("Find By Identity Number .:")};
    return {identity,
            tab("Flock No.", WRK2::FLKIDENNUMBK, LocatorKind::Step),
            tab("Breeding", WRK2::BRD_GROUPIDENNUMBK, LocatorKind::Incremental),
            tab("Sub-Breeding", WRK2::SUBGRPCDEIDENNUMBK, LocatorKind::Step),
            tab("Production", WRK2::PRODGROUPIDENNUMBK, LocatorKind::Incremental),
            tab("Feeding", WRK2::FEEDGROUPIDENNUMBK, LocatorKind::Incremental),
            tab("WisA", WRK2::WISACODEIDENNUMBK, LocatorKind::Incremental),
            tab("Lactation", WRK2::LACTIDENNUMBK, LocatorKind::Step),
            tab("Lamb Date", WRK2::LAMBDATEIDENNUMBDK, LocatorKind::Step),
            tab("Days Lact", WRK2::DLIDENNUMBDK, LocatorKind::Step)};
}

// The particulars tab. It works on the same particulars object as the list's buttons and cells, so
// a result captured in the list is known here when the user compiles or posts.
class PostPartumPage : public ExaminationPage {
public:
    // definition() runs before the base class exists, so it may store the page's pointer in
    // callbacks but not use it. For the same reason the context comes from the window and not from
    // ctx_. The base is initialised before p_, so p still holds the particulars when they are
    // passed on.
    PostPartumPage(ui::MaintenanceBrowse& window, AccessControl* access, SharedPostPartum p, QWidget* parent)
        : ExaminationPage(definition(this, window.context().errors().port()), window, access, *p, kPPKind, parent),
          p_(std::move(p))
    {
        // Looked up once, ahead of open(), so that display() has the description to show.
        const auto code = common::FindSystemCode(ctx_, "AHAC", "000", "PPE");
        categoryDescription_ = q(code.description);
        open();
        // The ewes due are gathered as soon as the window is up.
        QMetaObject::invokeMethod(this, [this] { quietly([this] { compile(); }); }, Qt::QueuedConnection);
    }

private:
    // Static, like particularsBox(), because both run while the page is still under construction.
    static ui::FilterDefinition definition(PostPartumPage* self, UserPort& port);
    static ui::FilterBox particularsBox(PostPartumPage* self);
    void display();

    void compile();
    bool post();

    // Shared with the list's callbacks, so the particulars last as long as any of them needs them.
    SharedPostPartum p_;
    QString categoryDescription_;
};

// Copies the particulars to the controls. The examination code is the fixed PPE and is closed to
// typing.
void PostPartumPage::display()
{
    const PostPartumParticulars& p = *p_;
    setText(kPPDate, shownText(kDatePicture, p.examDate.count()));
    setText(kPPCode, QStringLiteral("PPE"));
    setText(kPPDesc, categoryDescription_);
    setActive(kPPCode, false);
    setShaded(kPPDate, true);
    setShaded(kTreatDate, true);
    // Fills the controls this tab has in common with other examination batches, told here which
    // ids they have.
    showBatch(kActCode, kExaminer, kTreatDate, kTreatTime, kTreater, kNextVet, kFlocks);
    // A category code not found in kOptions shows as the first choice, Post Partum. A stored B is
    // found at index 3, Breeding Overdue.
    int option = 0;
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        if (p.categoryOption == kOptions[i]) option = static_cast<int>(i);
    setChoice(kCategory, option);
}

// Runs when the page opens, on a new category and on the Compile button. The reminder must come
// before the gathering, while the captured results can still be posted.
void PostPartumPage::compile()
{
    remindUnposted();
    CompilePPEFromAttentionList(ctx_, *p_);
    showGathered();
}

// A false answer means the posting did not go through. When a particular is missing, the focus
// goes to its field so the user can fill it in and post again.
bool PostPartumPage::post()
{
    if (!mayPost()) return false;
    // The posting itself checks the particulars and names the missing one, so no check is repeated
    // here. Its passes are handed to passOnWorker() to run.
    const PostPartumPosting out = PostPPEResults(ctx_, *access_, *p_, false, clip(GBL.CURRENTLOGIN),
                                                 passOnWorker(window_));
    switch (out.missing) {
    case PostPartumField::Activity: focus(kActCode); return false;
    case PostPartumField::Examiner: focus(kExaminer); return false;
    case PostPartumField::TreatmentTime: focus(kTreatTime); return false;
    case PostPartumField::NextVetDate: focus(kNextVet); return false;
    case PostPartumField::None: break;
    }
    // Reached when nothing was missing. Whether the posting ran and what it rejected decide the
    // outcome.
    return afterPosting(out.ran, out.rejected, "Post Partum Records");
}

// Lays out the particulars from top to bottom. The callbacks capture self and first use it after
// construction, when the user works in the controls.
ui::FilterBox PostPartumPage::particularsBox(PostPartumPage* self)
{
    using ui::FilterCell;
    using ui::FilterWindow;
    ui::FilterBox box = batchParticularsFrame("Static Post Partum and/or Veterinary Examination Information");
    box.lines = {
        // The examination and treatment dates are the due date of the first
        // entry gathered: shown, never typed.
        shownDateLine("Post Partum Examination Date .:", kPPDate),
        {FilterCell::label(QStringLiteral("Post Partum Examination Code .:")), FilterCell::entry(kPPCode, 3),
         FilterCell::display(kPPDesc).spanning(2)},
        activityLine(self, kActCode, [] { return std::string("PPE"); }),
        operatorLine(self, "Post Partum Examination Flock Operator .:", kExaminer, 6, false),
        shownDateLine("Treatment Date .:", kTreatDate),
        treatmentTimeLine(self, kTreatTime, "Time of Administered Medical Treatments"),
        operatorLine(self, "Treatment Flock Operator .:", kTreater, 3, true),
        dateLine("Next Vet Visit Date .:", kNextVet, "Next vet visit date", [self] {
                     // The page handles the field and the rule for the date is passed in, reading
                     // the particulars when it is called and not when the line is built.
                     self->acceptNextVisit(kNextVet, [self] { return acceptPostPartumNextVisit(*self->p_); });
                 }),
        flocksLine(self, kFlocks, [self] { self->remindUnposted(); }),
        {FilterCell::label(QStringLiteral(" Gather Attention List Records for Category: ")),
         FilterCell::options(kCategory, {},
                             {QStringLiteral(" Post Partum"), QStringLiteral(" Fertility Recheck"),
                              QStringLiteral(" Heats Overdue"), QStringLiteral(" Breeding Overdue"),
                              QStringLiteral(" Not in Lamb Warnings"), QStringLiteral(" Irregular Cycles"),
                              QStringLiteral(" Medical Examination")})
             // The choice posts what was marked and compiles, on the particulars typed.
             .checkingFirst()
             .onChoose([self](FilterWindow&, int choice) {
                 // No choice arrives as -1, which would turn into a huge index in the cast, so it
                 // is raised to 0 and means P. The code is stored before compile(), which passes
                 // the particulars to the gathering.
                 self->p_->categoryOption = kOptions[static_cast<std::size_t>(std::max(choice, 0))];
                 self->compile();
             })},
        {FilterCell::label(QString()),
         FilterCell::button(kCompile, QStringLiteral("Compile"))
             .tipped(QStringLiteral("Gather the Animal Records to Capture Post Partum Examination Results"))
             .onClick([self](FilterWindow&, bool) { self->compile(); })},
    };
    return box;
}

ui::FilterDefinition PostPartumPage::definition(PostPartumPage* self, UserPort& port)
{
    return batchPageDefinition(port, PostPartumProcedure, particularsBox(self), "Post, Post Partum Results", kActCode,
                               [self] { self->display(); }, [self] { return self->post(); });
}

// The row buttons: every open ewe found clean, the highlighted one cleared,
// or her findings on their form.
void rowButtons(ui::MaintenanceBrowse& w, const SharedPostPartum& p, const PostPartumQueues& queues)
{
    // The buttons hold p by value, which keeps the particulars alive, but the window by reference,
    // since it is the window they belong to.
    w.addButton(0, QStringLiteral("Enter All Clean"), QStringLiteral("Enter a Clean Uterus Result for All the Animals"),
                [&w, p](const ui::Highlighted&) {
                    enterAllClean(w.context(), *p);
                    shownAgain(w);
                });
    w.addButton(1, QStringLiteral("Clear"),
                QStringLiteral("Clear Capture Post Partum Examination\r\nResults for the Highlighted Animal record."),
                [&w](const ui::Highlighted& at) {
                    // No highlighted row gives no positive rowid, and then there is nothing to
                    // clear.
                    if (at.rowid > 0) clearPostPartumRow(w.context(), at.rowid);
                    shownAgain(w);
                });
    // Kept so that the inline edit button can be placed after this one.
    QPushButton* form = w.addButton(2, QStringLiteral("Edit (Form)"),
                QStringLiteral("Edit Post Partum Examination Result Records using an Update Form"),
                [&w, p, queues](const ui::Highlighted& at) {
                    if (!at.record) return;
                    // The cast holds because this list runs over WRK2 rows.
                    const auto& row = *static_cast<const WRK2::Record*>(at.record);
                    // A posted row, value 1, is closed to the form. One with value 2, the red
                    // mark, still opens, so its results can be corrected and posted again.
                    if (row.POSTED == 1) return;
                    // Marks the batch unposted on OK alone, and never resets the flag: cancelling
                    // must not hide results captured earlier.
                    if (CapturePPEResults(w.context(), row.INTNUMB, *queues, &w)) p->unposted = true;
                    shownAgain(w);
                });
    inlineEditAfter(w, form);
}

// The result, findings and remarks typed in place; a posted row takes none.
std::vector<ExaminationCell> ppCells(const SharedPostPartum& p)
{
    // Each cell gives its field, title, hint and a test whether it is open on the row. Those with
    // a rule of their own add a function that takes the typed text into the row.
    std::vector<ExaminationCell> cells = {
        {WRK2::PPRESULT, "PP Result", "C clean, R recheck at the next visit, or a recheck period; blank: none",
         [](const WRK2::Record& row) { return postPartumCellOpen(row, PostPartumCell::Result); }, {},
         [p](ui::FormAccess&, WRK2::Record& row, const std::string& typed) {
             return leavePostPartumResult(*p, row, typed);
         }},
        {WRK2::EXAMTYPE, "Examination Type", "S speculum, R rectal, T speculum and rectal",
         [](const WRK2::Record& row) { return postPartumCellOpen(row, PostPartumCell::ExamType); },
         [](DataContext& ctx, const WRK2::Record& row) { return postPartumExamTypeBefore(ctx, row); },
         [](ui::FormAccess&, WRK2::Record& row, const std::string& typed) {
             return acceptPostPartumExamType(row, typed);
         }},
    };
    // The finding cells come ready made. The test receives the cell as well as the row, so one
    // finding can be open while another is closed.
    for (ExaminationCell& c : statusCellsOf([](const WRK2::Record& row, const StatusCell& cell) {
             return postPartumCellOpen(row, PostPartumCell::Finding, &cell);
         }))
        cells.push_back(std::move(c));
    cells.push_back({ui::memoField(WRK2::Remarks), "Examination Remarks", "The ewe's post-partum examination remarks",
                     [](const WRK2::Record& row) { return postPartumCellOpen(row, PostPartumCell::Remarks); }});
    return cells;
}

// Puts the list tab together: the common examination list first, then what this batch adds to it.
// typedInPlace() changes def, so it needs the list already made.
ui::BrowseMember postPartumList(const SharedPostPartum& p, const PostPartumQueues& queues)
{
    ui::BrowseMember def = examinationList(kPPKind, kPostPartumCaption, ppColumns(), ppOrders(), p);
    typedInPlace(def, ppCells(p), "Edit Inline Post Partum Examination Result Records");
    // A posted row is ticked and a rejected one is red. The Rejections memo set next gives the
    // reason.
    def.icons = {ui::ListIcon{WRK2::POSTED, {{1, ui::listMark(ui::ListMark::Tick)}, {2, ui::listMark(ui::ListMark::Red)}}}};
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    // Captured by value because the window is dressed after this function has returned.
    def.dress = [p, queues](ui::MaintenanceBrowse& w) { rowButtons(w, p, queues); };
    // Both mark counters use the same count and differ in the member they show, so the clean and
    // recheck figures follow one rule.
    def.summaries = {
        recordsCounter("No Records .:"),
        marksCounter("Clean Uterus .:", &CountPPEMarks, &PostPartumMarks::clean),
        marksCounter("Re-Check .:", &CountPPEMarks, &PostPartumMarks::recheck),
    };
    return def;
}

}  // namespace

// The particulars are opened for today and given to the shared opening routine, which builds this
// batch's page and, through postPartumList(), its list.
ui::MaintenanceBrowse* openPostPartumBatch(ui::ProcedureHost& host)
{
    return openExaminationBatch<PostPartumPage>(
        host, kPPKind, openPostPartumParticulars(host.context(), Date::today()), &postPartumList);
}

}  // namespace vlk::batch
