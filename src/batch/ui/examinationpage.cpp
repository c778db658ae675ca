/*
 * Builds the window in which the ewes of an examination batch are listed, marked in place, treated
 * and posted, beside a page of the batch's particulars. An ExaminationWindowKind supplies the
 * rights, the questions and the posting and printing functions, while one ExaminationBatch is
 * shared by the list, its treatment lines and the page. What is typed goes into the batch or the
 * row first and is then shown again from there. Unposted marks are offered before the analysis, so
 * the second offer sees whatever the posting left in analysisDue.
 */
#include "batch/ui/examinationpage.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "batch/repro/pdresultscells.h"
#include "batch/ui/examinationwindows.h"
#include "common/ui/animalframe.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/globals.h"
#include "reports/analyses/pdebatchfertility.h"
#include "reports/analyses/ppebatchstatistics.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/popupmenu.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

void shownAgain(ui::MaintenanceBrowse& w)
{
    // The row is read before the refresh and limited afterwards, as rows may have gone. With row 7
    // of 8 current and 7 rows left, row 6 becomes current; with none left the result is -1, no
    // row.
    const int row = w.browse().currentRow();
    w.browse().refresh();
    w.browse().setCurrentRow(std::min(row, w.model().rowCount() - 1));
    w.refreshSummaries();
    w.browse().table()->setFocus();
}

namespace {

// A list of the examination's own over `table`, its form on the same table
// under the examination's rights.
ui::BrowseMember examinationMember(const TableDecl& table, const ExaminationWindowKind& kind,
                                   const std::vector<BatchColumn>& columns, std::vector<ui::BrowseOrder> orders)
{
    // Only the address of `table` is kept, so the declaration must outlive the member. Format and
    // queue are made from the same columns, which keeps the shown columns and the loaded fields in
    // step.
    ui::BrowseMember def;
    def.table = &table;
    def.procedure = std::string(kind.procedure);
    def.format = batchListFormat(columns);
    def.queue = batchListQueue(columns);
    def.orders = std::move(orders);
    def.form.member.table = &table;
    def.form.member.procedure = std::string(kind.procedure);
    def.form.member.rights = kind.rights();
    return def;
}

}  // namespace

namespace {

dict::WRK2::Record& rowOf(ui::FormAccess& form)
{
    // Unchecked cast: valid only for forms over WRKTAB02, whose record is a WRK2::Record.
    return *static_cast<WRK2::Record*>(form.record());
}

}  // namespace

std::vector<ExaminationCell> statusCellsOf(
    const std::function<bool(const WRK2::Record&, const StatusCell&)>& open)
{
    // Tips and labels are matched to statusCells() by position. A status cell added, removed or
    // moved there needs the same change in both arrays, or a cell gets another's label.
    static constexpr const char* kTips[] = {
        "The uterus status code",           "The right ovary's corpus luteum status code",
        "The right ovary's follicle status code", "The right ovary's status code",
        "The left ovary's corpus luteum status code", "The left ovary's follicle status code",
        "The left ovary's status code"};
    static constexpr const char* kLabels[] = {"Ute Sts", "Right CL", "Right FOL", "Right OVA",
                                              "Left CL", "Left FOL", "Left OVA"};
    std::vector<ExaminationCell> cells;
    for (std::size_t i = 0; i < statusCells().size(); ++i) {
        const StatusCell& sc = statusCells()[i];
        // The lambdas keep a reference to the StatusCell and a copy of `open`, so the entries of
        // statusCells() have to stay in place as long as the cells are used. The empty braces
        // leave `before` unset: a blank status cell is offered nothing on entry.
        cells.push_back({sc.code, kLabels[i], kTips[i], [open, &sc](const WRK2::Record& row) { return open(row, sc); },
                         {}, [&sc](ui::FormAccess& form, WRK2::Record& row, const std::string& typed) -> Refusal {
                             DataContext& ctx = form.context();
                             if (acceptStatusCode(ctx, row, sc, typed)) return std::nullopt;
                             // A form that is not also a widget gives null here, and the lookup
                             // then opens without a parent.
                             auto* parent = dynamic_cast<QWidget*>(&form);
                             ui::LookupContext context;
                             context.category = std::string(sc.category);
                             const auto chosen = ui::choose<GUSER01A>(ui::callFrom(ctx, parent, context),
                                                                      common::SelUserCode(), parent);
                             // The chosen code passes through the same rule as a typed one, so the
                             // row is changed in one way only. A cancelled lookup, or a chosen
                             // code the rule does not take, ends in the refusal without text.
                             if (chosen && acceptStatusCode(ctx, row, sc, clip(chosen->USERCODE))) return std::nullopt;
                             return std::string();
                         }});
    }
    return cells;
}

void typedInPlace(ui::BrowseMember& def, std::vector<ExaminationCell> cells, const char* editTip)
{
    // Each field's hooks share this one vector. It must outlive the call, and the check below
    // needs all the cells, not just its own, to find which others a rule changed.
    auto all = std::make_shared<const std::vector<ExaminationCell>>(std::move(cells));
    def.updates = true;
    def.inserts = false;
    def.deletes = false;
    def.editInPlace = true;
    def.editTip = QString::fromLatin1(editTip);
    // Fields set on the form earlier are dropped, so this has to run before any further field is
    // added.
    def.form.fields.clear();
    for (std::size_t i = 0; i < all->size(); ++i) {
        const ExaminationCell& c = (*all)[i];
        ui::FormField f{c.field, QString::fromLatin1(c.label), QString::fromLatin1(c.tip)};
        // The row is read at each call, so a cell can open or close as other cells of the same row
        // change.
        f.openWhile = [all, i](ui::FormAccess& form) { return (*all)[i].open(rowOf(form)); };
        if (c.before)
            f.entering = [all, i](ui::FormAccess& form) {
                const ExaminationCell& cell = (*all)[i];
                // Only a blank cell takes the proposed text; a value already there is never
                // overwritten by entering the cell.
                if (form.text(cell.field).trimmed().isEmpty())
                    form.setText(cell.field, q(cell.before(form.context(), rowOf(form))));
            };
        // A cell without a rule (the remarks) is free text, stored as typed.
        if (c.leave)
            f.check = [all, i](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
                const ExaminationCell& cell = (*all)[i];
                WRK2::Record& row = rowOf(form);
                // A copy is taken because the rule may write several fields of the row; comparing
                // with it afterwards shows which ones moved.
                const WRK2::Record before = row;
                const Refusal refusal = cell.leave(form, row, text.trimmed().toUpper().toStdString());
                // The cell shows what its rule took; every other cell the rule
                // changed shows it anew, so the row is written as it now stands.
                const TableDecl& decl = WRKTAB02::decl();
                for (const ExaminationCell& other : *all) {
                    const QString now = ui::fieldText(decl, &row, other.field).trimmed();
                    const bool own = other.field.index == cell.field.index;
                    // The typed cell is set again whenever its rule accepts, even if the stored
                    // value is unchanged, so " p" typed over P shows as "P"; refused, it keeps the
                    // user's text. Another cell is set only if its text differs from before: one
                    // going from blank to "X" is written, one still holding "Y" is left alone.
                    // That holds after a refusal too.
                    if (own ? !refusal : now != ui::fieldText(decl, &before, other.field).trimmed())
                        form.setText(other.field, now);
                }
                return refusal;
            };
        def.form.fields.push_back(std::move(f));
    }
}

void inlineEditAfter(ui::MaintenanceBrowse& w, QPushButton* after)
{
    QPushButton* edit = w.mainList().editButton();
    edit->setText(QStringLiteral("Edit (In&line)"));
    QHBoxLayout* row = w.buttonRow();
    // The button is taken out before the position of `after` is asked, since removal can shift it.
    // From Edit, Insert, After, the removal leaves After at 1 and Edit goes in at 2. If `after` is
    // not in the row, indexOf gives -1 and Edit becomes the first button.
    row->removeWidget(edit);
    row->insertWidget(row->indexOf(after) + 1, edit);
}

namespace {

// The columns of a treatment line; the item's interval, repeats and
// withdrawal are whole numbers to 65535.
std::vector<BatchColumn> treatmentColumns()
{
    // The last two entries have no heading and no width: the item's and the animal's numbers are
    // loaded with each line but take no room in the list.
    return {
        {"Dispensary Item", "Code", WRK8::DPENCODE, 6, "s6"},
        {"Dispensary Item", "Description", WRK8::DPENDESC, 30, "s68"},
        {"Repeat", "Inter", WRK8::REPINTER, 6, "n6"},
        {"Repeat", "U", WRK8::REPUNITS, 2, "s1"},
        {"Repeat", "No R", WRK8::NOREPEATS, 6, "n6"},
        {"Follow-Up", "Date", WRK8::FUPDATE, 10, "d06B"},
        {"Follow-Up", "Time", WRK8::FUPTIME, 6, "t01B"},
        {"WD", "Meat", WRK8::MEATWDRAW, 6, "n6"},
        {"", "Dosage", WRK8::DOSAGE, 8, "n8.1"},
        {"Total", "Cost", WRK8::TRTCOST, 10, "n-10.2"},
        {"Treatment", "Remarks", ui::memoField(WRK8::Remarks), 40, "s255"},
        {"", "", WRK8::DPENNUMB, 0, "n_7"},
        {"", "", WRK8::ANIMNUMB, 0, "n_7"},
    };
}

}  // namespace

ui::FollowingList treatmentLines(std::shared_ptr<ExaminationBatch> p, const ExaminationWindowKind& kind)
{
    // The hooks below share ownership of the batch through `p` but hold `kind` by reference, so
    // the kind must live as long as the window.
    ui::BrowseMember def = examinationMember(
        WRKTAB08::decl(), kind, treatmentColumns(),
        {ui::BrowseOrder{QStringLiteral("Item"), WRK8::ANIMNUMBDPENCODEK, ui::LocatorKind::Step}});
    def.listTip = QStringLiteral("The Treatments of the Highlighted Animal");
    // A line's dose and remarks are typed in place, its cost following the dose.
    def.editInPlace = true;
    def.editTip = QString::fromLatin1(kind.treatmentEditTip);
    ui::FormField dosage{WRK8::DOSAGE, QStringLiteral("Dosage"), QStringLiteral("The dose given")};
    dosage.picture = "@n8.1";
    dosage.check = [p](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        auto& line = *static_cast<WRK8::Record*>(form.record());
        // Text the dose cannot take is told as the row is written.
        static const Picture picture = *Picture::parse("@n8.1");
        // The dose is stored in the line before costDosage is called, because the cost is worked
        // out from the line. When the text does not fit the picture, the cost is left as it was.
        if (ui::setFieldText(WRKTAB08::decl(), &line, WRK8::DOSAGE, text, &picture))
            costDosage(form.context(), *p, line);
        return std::nullopt;
    };
    def.form.fields = {dosage, {ui::memoField(WRK8::Remarks), QStringLiteral("Remarks"),
                                QStringLiteral("Remarks on the treatment")}};
    def.insertTip = QStringLiteral("Insert Multiple Dispensary Item Records");
    def.deleteTip = QStringLiteral("Delete all the Listed Dispensary Items(s)");
    def.runForm = [p, &kind](DataContext& ctx, Request request, std::int64_t, std::int64_t*, QWidget* parent) {
        // A copy, so the whole request works on the ewe that was current when it began, even if
        // the table's record moves while a lookup is open or lines are written.
        const WRK2::Record ewe = *static_cast<const WRK2::Record*>(ctx.manager(WRKTAB02::decl()).record());
        UserPort& port = ctx.errors().port();
        // Delete is handled before mayTreat is asked, so lines can be taken away even from an ewe
        // that may no longer receive any. Any request other than Delete goes on to the insertion
        // below.
        if (request == Request::Delete) {
            if (port.message("Are you sure you want to delete all the listed dispensary item record(s)?",
                             "Confirm Delete...", Icon::Question, Button::Yes | Button::No, Button::No) != Button::Yes)
                return Response::Cancelled;
            deleteTreatmentLines(ctx, ewe.ANIMNUMB, kind.procedure);
            return Response::Completed;
        }
        if (const Refusal refusal = kind.mayTreat(ewe)) {
            if (!refusal->empty()) reproduction::tellWarning(port, *refusal);
            return Response::Cancelled;
        }
        // GQU.DPITEM is a global queue that the lookup fills. It is emptied first so that ticks
        // left by an earlier use are not taken, and again once the item numbers are copied out.
        GQU.DPITEM.clear();
        common::SelMultipleDispensaryItem(ctx, "|N|H|D|W|M|Y|", parent);
        std::vector<std::uint32_t> items;
        for (const DpItemRow& item : GQU.DPITEM) items.push_back(item.DPENNUMB);
        GQU.DPITEM.clear();
        // Nothing ticked ends the request before insertTreatmentLines, so the ewe's present lines
        // stay as they are.
        if (items.empty()) return Response::Cancelled;
        insertTreatmentLines(ctx, *p, kind.treatmentCategory, ewe.ANIMNUMB, items, kind.procedure);
        return Response::Completed;
    };
    // The two fields tie the lists together: the lines shown are those whose ANIMNUMB equals the
    // highlighted ewe's. The order given above starts with the same field.
    return ui::FollowingList{std::move(def), WRK8::ANIMNUMB, WRK2::ANIMNUMB, QStringLiteral("Treatments")};
}

ui::BrowseMember examinationList(const ExaminationWindowKind& kind, std::string_view caption,
                                 const std::vector<BatchColumn>& columns, std::vector<ui::BrowseOrder> orders,
                                 std::shared_ptr<ExaminationBatch> p)
{
    ui::BrowseMember def = examinationMember(WRKTAB02::decl(), kind, columns, std::move(orders));
    def.caption = q(caption);
    def.listTip = QStringLiteral("The Animals of the Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    // typedInPlace turns updates on again, so it has to be applied to the member returned here.
    def.updates = false;
    def.listTab = QStringLiteral("Dynamic Information");
    def.closeTip = QStringLiteral("Close the Browse Window");
    if (kind.printAnalysis) {
        def.printButton = true;
        def.printTip = q(kind.printTip);
    }
    def.following = {treatmentLines(std::move(p), kind)};
    // A ewe's treatments are few, a vet day's ewes many: they take the
    // frame's height that the marks and treatments leave.
    def.following[0].rows = 3;
    def.roomHigh = true;
    return def;
}

void registerExaminationPrints(ui::ProcedureRegistry& registry)
{
    using Print = Response (*)(DataContext&, reports::ReportHost&, Date);
    const auto add = [&registry](const char* procedure, Print print) {
        registry.addAction(QString::fromLatin1(procedure), [print](ui::ProcedureHost& host) {
            // Each print gets a DataContext of its own over the same database and error manager,
            // so the records it reads are held apart from those of the host's context.
            DataContext own(host.context().db(), host.context().errors());
            ui::QtReportHost reportHost(host.port(), host.windowSettingsFile(), host.hostWidget());
            print(own, reportHost, Date::today());
        });
    };
    add("PrintPDEBatchFertilityAnalysis", &reports::PrintPDEBatchFertilityAnalysis);
    add("PrintPPEBatchExaminationStatistics", &reports::PrintPPEBatchExaminationStatistics);
}

namespace {

WorkRunner onWorker(ui::MaintenanceBrowse& w)
{
    // The runner holds the window by reference and must not be called once the window is gone.
    return [&w](const WorkerWork& work) { return w.runOnWorker(work); };
}

}  // namespace

void offerAnalysis(ui::MaintenanceBrowse& w, ExaminationBatch& p, const ExaminationWindowKind& kind, bool closing)
{
    if (!p.analysisDue || !kind.printAnalysis) return;
    // Answering No returns before the flag is touched, so the analysis remains due and can be
    // offered again.
    if (w.context().errors().port().message(kind.analysisDue, "Warning", Icon::Exclamation, Button::Yes | Button::No,
                                            Button::Yes) != Button::Yes)
        return;
    ui::QtReportHost host(w.context().errors().port(), w.procedure().settingsFile(), &w);
    const bool unprinted = kind.printAnalysis(w.context(), host, p, onWorker(w)) == 1;
    // The flag stays set only if the window is closing and the analysis came back as 1. During the
    // gathering (`closing` false) it is cleared whatever the analysis returned, so the same offer
    // is not repeated.
    p.analysisDue = closing && unprinted;
}

void offerUnposted(ui::MaintenanceBrowse& w, const ExaminationBatch& p, std::string_view question,
                   const std::function<void()>& post)
{
    // Without unposted marks nothing is asked and the list is not read again.
    if (!p.unposted) return;
    if (w.context().errors().port().message(question, "Warning", Icon::Exclamation, Button::Yes | Button::No,
                                            Button::Yes) == Button::Yes)
        post();
    // The list and its counters are read again after either answer, not only after a posting.
    w.browse().refresh();
    w.refreshSummaries();
}

ui::SummaryLabel recordsCounter(const char* label)
{
    return ui::SummaryLabel{QString::fromLatin1(label), [](DataContext& ctx, const void*) {
                                return batchCounter(static_cast<std::uint64_t>(ctx.access<WRKTAB02>()->recordCount()));
                            }};
}

std::vector<BatchColumn> findingsColumns(const char* result)
{
    // After the result and the type come the seven status fields: uterus, right ovary, left ovary.
    // statusCellsOf gives its labels in the same order, so the cells typed in place follow the
    // columns from left to right.
    return {
        {result, "R", WRK2::PPRESULT, 2, "s1"},
        {"E", "T", WRK2::EXAMTYPE, 2, "s1"},
        {"Ute", "Sts", WRK2::UTERUSSTATUS, 3, "s3"},
        {"Right Ovary Sts", "CL", WRK2::ROCORPUSSTATUS, 3, "s3"},
        {"Right Ovary Sts", "FOL", WRK2::ROFOLLICLESTATUS, 3, "s3"},
        {"Right Ovary Sts", "OVA", WRK2::ROVARYSTATUS, 3, "s3"},
        {"Left Ovary Sts", "CL", WRK2::LOCORPUSSTATUS, 3, "s3"},
        {"Left Ovary Sts", "FOL", WRK2::LOFOLLICLESTATUS, 3, "s3"},
        {"Left Ovary Sts", "OVA", WRK2::LOVARYSTATUS, 3, "s3"},
    };
}

namespace {

// The views of the highlighted ewe the list's right-click offers, in order.
const std::vector<common::AnimalViewItem> kViews = {
    {"View Reproduction Statistics", "ViewReproductionStatistics"},
    {"View Lambing Statistics", "ViewLambingStatistics"},
    {"View Veterinary Statistics", "ViewVeterinaryStatistics"},
    {"View Hoof Care Statistics", "ViewHoofCareStats"},
    {"View Growth Statistics", "ViewGrowthStatistics"},
    {"View Ruminant Statistics", "ViewRuminantStatistics"},
    {"View Sire Recommendations", "ViewSireRecommendations"},
    {"View Production Group History", "ViewProductionGroupHistory"},
    {"View Feeding Group History", "ViewFeedingGroupHistory"},
};

}  // namespace

void animalViewsPopup(ui::ProcedureHost& host, ui::ListPane& pane, const QPoint& at)
{
    // The ewe clicked on is the one whose views are offered.
    QTableView* table = pane.browse().table();
    // `at` is a screen position while indexAt expects one within the viewport, hence the mapping.
    // A click below the last row gives no valid index and the current row stays.
    if (const QModelIndex under = table->indexAt(table->viewport()->mapFromGlobal(at)); under.isValid())
        pane.browse().setCurrentRow(under.row());
    const int row = pane.browse().currentRow();
    if (row < 0 || pane.model().rowCount() == 0) return;
    const SqlValue value = pane.model().value(row, WRK2::ANIMNUMB);
    // The value is a variant, so one that is not an integer gives a null pointer here. No menu
    // opens for such a row, nor for animal number 0.
    const auto* number = std::get_if<std::int64_t>(&value);
    if (!number || *number == 0) return;
    QMenu* menu = common::animalViewsMenu(host, kViews, static_cast<std::uint32_t>(*number), GBL.ANIMNUMB, table);
    // The list's own row menu (the rarer marks) follows the views.
    if (QMenu* own = pane.rowMenu(); own && !own->actions().isEmpty()) {
        menu->addSeparator();
        // addActions does not take ownership: the actions still belong to where they came from and
        // merely appear in this menu as well.
        menu->addActions(own->actions());
    }
    ui::popUpOnce(menu, at);
}

ui::MaintenanceBrowse* openExaminationBatch(ui::ProcedureHost& host, const ExaminationWindowKind& kind,
                                            std::shared_ptr<ExaminationBatch> p, ui::BrowseMember def,
                                            std::function<QWidget*(ui::MaintenanceBrowse&, QWidget* parent)> page)
{
    // `host` and `kind` are held by reference in the hooks set here, so both have to outlive the
    // window.
    def.popup = [&host](ui::ListPane& pane, const QPoint& at) { animalViewsPopup(host, pane, at); };
    if (kind.printAnalysis) {
        // Print's analysis runs its long work on the window's worker; the
        // window is known once it is dressed.
        auto window = std::make_shared<QPointer<ui::MaintenanceBrowse>>();
        // A dress hook already in the definition is moved into the new one and called after the
        // window is noted; setting def.dress without this would lose it.
        def.dress = [window, dress = std::move(def.dress)](ui::MaintenanceBrowse& w) {
            *window = &w;
            if (dress) dress(w);
        };
        def.report = [p, &kind, window](DataContext& ctx, reports::ReportHost& host) {
            // Nothing gathered: the list keeps the focus.
            if (ctx.access<WRKTAB02>()->recordCount() == 0 || !*window) return Response::Cancelled;
            bool whole = true;
            const WorkRunner run = onWorker(**window);
            // `whole` starts true and takes the outcome of each run, so it stays true if the
            // analysis needs no worker. An analysis returning 1 after a completed run leaves the
            // flag set; returning 1 after a stopped run clears it.
            const std::uint8_t unprinted =
                kind.printAnalysis(ctx, host, *p, [&](const WorkerWork& work) { return whole = run(work); });
            // Stopped by Close, the window closes with nothing more asked.
            p->analysisDue = whole && unprinted == 1;
            return Response::Completed;
        };
    }
    // `p` is moved into this hook, so the report hook above, which copies it, has to be made
    // first.
    def.closing = [access = host.accessControl(), p = std::move(p), &kind](ui::MaintenanceBrowse& w) {
        // The posting runs to its end inside this call, before the analysis is offered. The
        // closing argument true keeps the analysis due if it is still unprinted.
        offerUnposted(w, *p, kind.unposted, [&] {
            if (access) kind.postUnposted(w.context(), *access, *p, passOnWorker(w));
        });
        offerAnalysis(w, *p, kind, true);
    };
    return openBatchWindow(host, std::move(def), ui::BrowsePage{QStringLiteral("Static Information"), std::move(page)});
}

// The page keeps references to the window, its context, the batch and the kind, and owns none of
// them; all must outlive it. openExaminationBatch hands its page a shared pointer, but this base
// class does not hold it.
ExaminationPage::ExaminationPage(ui::FilterDefinition definition, ui::MaintenanceBrowse& window,
                                 AccessControl* access, ExaminationBatch& batch, const ExaminationWindowKind& kind,
                                 QWidget* parent)
    : ui::FilterWindow(std::move(definition), parent), window_(window), access_(access), ctx_(window.context()),
      batch_(batch), kind_(kind)
{
}

void ExaminationPage::tell(std::string_view text)
{
    reproduction::tellWarning(port(), text);
}

void ExaminationPage::acceptActivity(int entry, bool lookup, const std::string& categoryCode)
{
    ExaminationBatch& p = batch_;
    const std::string typed = text(entry).trimmed().toUpper().toStdString();
    // Leaving the field blank is a valid entry that removes the activity. A lookup asked for on a
    // blank field goes on to the list instead.
    if (!lookup && typed.empty()) {
        p.activity = 0;
        p.activityCode.clear();
        p.activityDescription.clear();
        return redisplay();
    }
    // With `lookup` set the typed text is not tried at all. The namespace must be written out
    // because the member function of the same name hides the free function.
    if (lookup || !batch::acceptActivity(ctx_, p, typed)) {
        ui::LookupContext context;
        context.category = categoryCode;
        const auto chosen =
            ui::choose<GUSER02A>(ui::callFrom(ctx_, this, context), common::SelHealthActivity(p.category), this);
        if (chosen) {
            batch::acceptActivity(ctx_, p, clip(chosen->ACTCODE));
        } else if (!lookup) {
            // Reached when a typed code was not taken and the list was then cancelled: the batch
            // has no activity and the focus returns to the field. Cancelling a lookup the user
            // asked for leaves the activity held before.
            p.activity = 0;
            p.activityDescription.clear();
            redisplay();
            return focus(entry);
        }
    }
    redisplay();
}

void ExaminationPage::acceptOperator(int entry, bool treater, bool lookup)
{
    const QString typed = text(entry).trimmed().toUpper();
    // Zero stands for no operator found. A blank field that is merely left skips both the search
    // and the list and passes 0 on to the rule.
    std::uint16_t number = 0;
    if (!lookup && !typed.isEmpty())
        if (const RecordPtr found = ui::findCode(ctx_, common::SelFlockOperator(), {}, typed.toStdString()))
            number = static_cast<const GUHOP::Record*>(found.get())->HOPRNUMB;
    if (number == 0 && (lookup || !typed.isEmpty())) {
        if (const auto chosen = ui::choose<GUSER06A>(ui::callFrom(ctx_, this), common::SelFlockOperator(), this))
            number = chosen->HOPRNUMB;
        else if (lookup)
            return focus(entry);
    }
    const bool held = treater ? acceptTreater(ctx_, batch_, number, kind_.procedure)
                              : acceptExaminer(ctx_, batch_, number, *kind_.examiner);
    redisplay();
    // The batch is shown first and the focus set last. Only typed text that was not taken holds
    // the user in the field; a blank one can be left.
    if (!held && !typed.isEmpty()) focus(entry);
}

void ExaminationPage::acceptTreatmentTime(int entry)
{
    // Text that cannot be read as a time becomes an empty Time, and the rule below then decides on
    // it like on any other value. The batch is set first because the rule reads it there.
    batch_.treatTime = Picture::parse(kTimePicture)->deformatTime(text(entry).toStdString()).value_or(Time());
    const Refusal refusal =
        batch::acceptTreatmentTime(ctx_, batch_, Date::today(), Time::now(), enteredTime_, kind_.procedure);
    // Shown before the message, so the field already holds what the rule left in the batch while
    // the user reads it.
    redisplay();
    if (refusal) {
        tell(*refusal);
        return focus(entry);
    }
    // Advanced only after acceptance. After a refusal the next attempt is still judged against the
    // time held when the field was entered.
    enteredTime_ = batch_.treatTime;
}

void ExaminationPage::acceptFlocks(int entry, bool on)
{
    // Both the global queue filled by the lookup and the batch's own list start empty, so each
    // tick begins a new choice and unticking leaves no flock behind.
    GQU.FLKNO.clear();
    batch_.flocks.clear();
    batch_.specificFlocks = on;
    if (on) {
        common::SelMultipleFlockNumbers(ctx_, this);
        for (const FlkNoRow& f : GQU.FLKNO) batch_.flocks.push_back(f.FLKNUMB);
        // The flocks are put in ascending order whatever the order of ticking: 12, 3, 7 becomes 3,
        // 7, 12.
        std::sort(batch_.flocks.begin(), batch_.flocks.end());
        if (batch_.flocks.empty()) {
            tell("Please Select at Least One Flock if\ryou want to Filter on Flock Number");
            redisplay();
            return focus(entry);
        }
    }
    redisplay();
}

void ExaminationPage::acceptNextVisit(int entry, const std::function<Refusal()>& rule)
{
    // The rule takes no argument, so the date has to be in the batch before it is called. A field
    // without a date gives an empty Date, which the rule judges as well.
    batch_.nextVetDate = date(entry).value_or(Date());
    if (const Refusal refusal = rule()) {
        tell(*refusal);
        focus(entry);
    }
}

void ExaminationPage::remindUnposted()
{
    offerUnposted(window_, batch_, kind_.unposted, [this] {
        if (access_) kind_.postUnposted(ctx_, *access_, batch_, passOnWorker(window_));
    });
    // Offered after the posting question, and with `closing` false, so an analysis the user agrees
    // to here is not due again afterwards.
    offerAnalysis(window_, batch_, kind_, false);
}

bool ExaminationPage::mayPost()
{
    // A null `access_` answers no before the table is counted.
    return access_ && ctx_.access<WRKTAB02>()->recordCount() != 0;
}

ui::FilterLine ExaminationPage::dateLine(const char* label, int id, const char* tip, std::function<void()> accept)
{
    // The static line builders can run while the definition is being put together, before the page
    // itself exists. `accept` is therefore only stored here and first called when the field is
    // left.
    return promptedLine(label, ui::FilterCell::entry(id, 10)
                                   .through(kDatePicture)
                                   .tipped(QString::fromLatin1(tip))
                                   .onLeave([accept = std::move(accept)](ui::FilterWindow&) { accept(); }));
}

ui::FilterLine ExaminationPage::shownDateLine(const char* label, int id)
{
    // The sample text only sets the width: room for ten characters in the shape of a date.
    return promptedLine(label, ui::FilterCell::display(id).roomFor(QStringLiteral("00/00/0000")));
}

// `category` is a function so that the category is asked for at the moment the field is left or
// looked up, not when the line is built. `self` may still be under construction here, so it is
// only captured. The description takes the id after the entry's, which showBatch relies on.
ui::FilterLine ExaminationPage::activityLine(ExaminationPage* self, int id, std::function<std::string()> category)
{
    return {ui::FilterCell::label(QStringLiteral("Animal Health Activity Code .:")),
            ui::FilterCell::entry(id, 6)
                .inCapitals()
                .onLeave([self, id, category](ui::FilterWindow&) { self->acceptActivity(id, false, category()); })
                .onLookup([self, id, category](ui::FilterWindow&) { self->acceptActivity(id, true, category()); }),
            ui::FilterCell::display(id + 1).spanning(2)};
}

ui::FilterLine ExaminationPage::operatorLine(ExaminationPage* self, const char* label, int id, int chars,
                                             bool treater)
{
    return {ui::FilterCell::label(QString::fromLatin1(label)),
            ui::FilterCell::entry(id, chars)
                .inCapitals()
                .onEnter([self, treater](ui::FilterWindow&) {
                    // Only the treating operator's field runs enterTreater on entry, and the batch
                    // is shown again because that call may change it. The examiner's field does
                    // nothing on entry.
                    if (!treater) return;
                    enterTreater(self->batch_);
                    self->redisplay();
                })
                .onLeave([self, id, treater](ui::FilterWindow&) { self->acceptOperator(id, treater, false); })
                .onLookup([self, id, treater](ui::FilterWindow&) { self->acceptOperator(id, treater, true); }),
            ui::FilterCell::display(id + 1).spanning(2)};
}

ui::FilterLine ExaminationPage::treatmentTimeLine(ExaminationPage* self, int id, const char* tip)
{
    return promptedLine("Treatment Time .:",
                        ui::FilterCell::entry(id, 10)
                            .through(kTimePicture)
                            .tipped(QString::fromLatin1(tip))
                            .onEnter([self](ui::FilterWindow&) { self->enteredTime_ = self->batch_.treatTime; })
                            .onLeave([self, id](ui::FilterWindow&) { self->acceptTreatmentTime(id); }));
}

ui::FilterLine ExaminationPage::flocksLine(ExaminationPage* self, int id, std::function<void()> before)
{
    return {ui::FilterCell::label(QStringLiteral("Select a Specific Flock(s) .:")),
            ui::FilterCell::checkBox(id).onClick([self, id, before](ui::FilterWindow&, bool on) {
                // `before` has to run first: acceptFlocks empties the batch's flocks at once, and
                // a reminder about unposted marks belongs to the batch as it stood.
                if (before) before();
                self->acceptFlocks(id, on);
            })};
}

void ExaminationPage::showBatch(int activity, int examiner, int treatDate, int treatTime, int treater, int nextVet,
                                int flocks)
{
    const ExaminationBatch& p = batch_;
    // The activity and the two operators each fill two cells, the code at the id given and the
    // text at the next one: with activity 10, the description goes to 11. Ids must be handed out
    // with that gap.
    setText(activity, q(p.activityCode));
    setText(activity + 1, q(p.activityDescription));
    setText(examiner, q(p.examinerIdentity));
    setText(examiner + 1, q(p.examinerName));
    setText(treatDate, shownText(kDatePicture, p.treatDate.count()));
    setText(treatTime, shownText(kTimePicture, p.treatTime.count()));
    setText(treater, q(p.treaterIdentity));
    setText(treater + 1, q(p.treaterName));
    setText(nextVet, shownText(kDatePicture, p.nextVetDate.count()));
    setTicked(flocks, p.specificFlocks);
    // Whether a time is required is asked anew each time the batch is shown, so the field follows
    // the setting.
    setActive(treatTime, true, treatmentTimeRequired(ctx_));
}

bool ExaminationPage::afterPosting(bool ran, std::uint32_t rejected, std::string_view records)
{
    // A posting that did not run leaves the list, the tab and the focus where they were. One that
    // ran returns true even when some records were rejected.
    if (!ran) return false;
    if (rejected > 0)
        tell("There is " + std::to_string(rejected) + " " + std::string(records) +
             " with Faults in them!\r\rConsequently, these Results were NOT Posted!");
    showPosted();
    return true;
}

void ExaminationPage::showGathered()
{
    // The list must be read again before its rows are counted. The first row is then made current,
    // or -1, no row, when nothing was gathered.
    showPosted();
    window_.browse().setCurrentRow(window_.model().rowCount() > 0 ? 0 : -1);
}

void ExaminationPage::showPosted()
{
    redisplay();
    window_.browse().refresh();
    window_.refreshSummaries();
    // The list's tab is brought to the front before its table gets the focus, so the table is
    // visible when it receives it.
    window_.sheet()->setCurrentIndex(0);
    window_.browse().table()->setFocus();
}

}  // namespace vlk::batch
