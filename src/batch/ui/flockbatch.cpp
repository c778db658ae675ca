// BatchUpdateFlockNumbers: the window's own rows compiled through the flock
// and tag batches' filter, marked, moved to another flock of the data set in
// one posting (the new flock, whether the move goes into the remarks and the
// move's date asked in the posting window Post opens) and the moves printed.
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/frame/reprobatch.h"
#include "batch/groups/flockbatch.h"
#include "batch/groups/groupbatchfilter.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/groupbatchfilter.h"
#include "batch/ui/groupbatchwindows.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/viewreport.h"
#include "reports/registers/batchlogs.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

std::vector<BatchColumn> flockBatchColumns()
{
    return {{"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
            {"Change", "Sel", WRK2::SELECTED, 3, "n1"},
            {"Change", "Pt", WRK2::POSTED, 3, "n1"},
            {"Flock", "No.", WRK2::FLKNUMB, 5, "n_5"},
            {"Flock", "Breed", WRK2::BRDCODE, 5, "s3"},
            {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
            {"Groups", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"},
            {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
            {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
            {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
            {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},
            {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
            {"", "Age", WRK2::AGE, 6, "s5"},
            {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
            {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
            {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n6"},
            {"", "Mating Date", WRK2::MATDATE, 10, "d06B"},
            {"", "DiL", WRK2::DAYSINLAMB, 4, "n3B"},
            {"Condition Score", "Eval Date", WRK2::EVALDATE, 10, "d06B"},
            {"Condition Score", "CS", WRK2::CONDSCORE, 4, "n3.1B"},
            {"", "Birth Date", WRK2::BRTDATE, 10, "d06B"},
            {"", "", WRK2::INTNUMB, 0, "n_7"},
            {"", "", WRK2::ANIMNUMB, 0, "n_7"}};
}

namespace {

std::vector<ui::BrowseOrder> orders()
{
    return batchOrders({{" Flock No.", WRK2::FLKIDENNUMBK},
                        {"Breeding", WRK2::BRD_GROUPIDENNUMBK},
                        {"Production", WRK2::PRODGROUPIDENNUMBK},
                        {"Feeding", WRK2::FEEDGROUPIDENNUMBK},
                        {"WisA", WRK2::WISACODEIDENNUMBK},
                        {"Age", WRK2::BRTDATEK},
                        {"Lamb Date", WRK2::LAMBDATEK},
                        {"Lactation", WRK2::LACTIDENNUMBK},
                        {"Days Lact", WRK2::DLIDENNUMBDK},
                        {"DiL", WRK2::DILIDENNUMBDK},
                        {"Cond Score", WRK2::CONDSCOREIDENNUMBK}});
}

enum PostId { kFlock = 1, kFlockName, kSave, kMoveDate };

struct FlockState {
    FlockPosting posting;
    std::string flockName;
};

// Post: the posting window, the question, the posting; true when rows were posted.
bool runFlockPosting(ui::MaintenanceBrowse& browse)
{
    using ui::FilterCell;
    DataContext& ctx = browse.context();
    UserPort& port = ctx.errors().port();
    FlockState s;
    bool posted = false;
    const auto chooseFlock = [&ctx, &s](ui::FilterWindow& w) {
        if (!lookUp(common::selectionLookups().SelFlock, ctx, &w)) return false;
        s.posting.flock = ctx.access<HDATA01A>().rec().HRDNUMB;
        s.flockName = std::string(clip(ctx.access<HDATA01A>().rec().HERDNAME));
        return true;
    };
    ui::FilterDefinition def;
    def.procedure = std::string(FlockBatchProcedure) + "Post";
    def.settingsFile = browse.procedure().settingsFile();
    def.port = &port;
    def.caption = QStringLiteral("Post the new Flock Number");
    def.progress = true;
    ui::FilterBox box;
    box.stretchColumn = 2;
    box.lines.push_back(
        {FilterCell::label(QStringLiteral("New Flock No .:")),
         FilterCell::entry(kFlock, 5)
             .through("@n_5b")
             .holding(0, 65535)
             .tipped(QStringLiteral("The flock the animals move to"))
             .onLeave([&ctx, &s, chooseFlock](ui::FilterWindow& w) {
                 s.posting.flock = static_cast<std::uint16_t>(w.number(kFlock).value_or(0));
                 s.flockName.clear();
                 if (s.posting.flock != 0) {
                     if (const auto name = filterFlockName(ctx, s.posting.flock)) {
                         s.flockName = *name;
                     } else if (!chooseFlock(w)) {
                         w.redisplay();
                         w.focus(kFlock);
                         return;
                     }
                 }
                 w.redisplay();
             })
             .onLookup([chooseFlock](ui::FilterWindow& w) {
                 if (chooseFlock(w)) w.redisplay();
             }),
         FilterCell::display(kFlockName).roomFor(QString(40, QLatin1Char('W')))});
    box.lines.push_back({FilterCell::checkBox(kSave, QStringLiteral(" Save Previous Flock Number"))
                             .tipped(QStringLiteral("Save Previous Flock Number in Animals remark"))
                             .onClick([&s](ui::FilterWindow& w, bool on) {
                                 s.posting.savePreviousFlock = on;
                                 w.redisplay();
                             })
                             .spanning(3)});
    box.lines.push_back({FilterCell::label(QStringLiteral("Move Date .:")),
                         FilterCell::entry(kMoveDate, 10).through("@d06b").onLeave([&port, &s](ui::FilterWindow& w) {
                             s.posting.moveDate = w.date(kMoveDate).value_or(Date());
                             if (const auto refusal = moveDateRefusal(s.posting.moveDate, Date::today())) {
                                 port.message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
                                 w.focus(kMoveDate);
                             }
                         })});
    def.boxes = {box};
    def.firstFocus = kFlock;
    def.runButton = ui::FilterButton{QStringLiteral("&Post"), QStringLiteral("Post Flock Numbers Changes"), {}, {},
                                     QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Return to the Batch window without posting");
    def.display = [&s](ui::FilterWindow& w) {
        w.setText(kFlock, s.posting.flock != 0 ? QString::number(s.posting.flock) : QString());
        w.setText(kFlockName, q(s.flockName));
        w.setTicked(kSave, s.posting.savePreviousFlock);
        w.setDate(kMoveDate, s.posting.moveDate);
        w.setActive(kMoveDate, true, s.posting.savePreviousFlock);
    };
    def.run = [&ctx, &port, &s, &posted, &browse](ui::FilterWindow& w) {
        s.posting.moveDate = w.date(kMoveDate).value_or(Date());
        // The move written into the remarks needs its date.
        if (s.posting.savePreviousFlock && s.posting.moveDate.isNull()) {
            port.message("A value is required for: Move Date", "Warning", Icon::Exclamation, Button::Ok);
            w.focus(kMoveDate);
            return false;
        }
        if (!checkFlockPosting(ctx)) return true;
        // As the group batches post: the right asked here, the pass on a
        // worker under the window's bar, which Cancel stops with nothing posted.
        posted = postOnWorker(w, ctx, browse.accessControl(), FlockBatchProcedure,
                              [&](DataContext& worker, const std::function<void()>& step) {
                                  return postFlockPass(worker, s.posting, step);
                              })
                     .outcome.posted > 0;
        return true;
    };
    ui::FilterWindow window(def, &browse);
    window.open();
    window.runModal();
    window.procedure().passHaltOn();
    return posted;
}

ui::BrowseMember flockBatchMember()
{
    GroupBatchWindow window;
    window.procedure = std::string(FlockBatchProcedure);
    window.caption = QStringLiteral("Batch Update the Flock Numbers");
    window.columns = flockBatchColumns();
    window.orders = orders();
    window.printQuestion = FlockPrintQuestion;
    window.printQuestionIcon = Icon::Exclamation;
    window.compileTip = QStringLiteral("Compile the Flock Number Browse List");
    window.postTip = QStringLiteral("Post Flock Numbers Changes");
    window.printTip = QStringLiteral("Print the Posted Flock Number Changes");
    window.compile = [](ui::MaintenanceBrowse& browse) {
        return runGroupFilter(browse.context(), {GroupKind::WhereIs, true}, browse.procedure().settingsFile(), &browse);
    };
    window.post = [](ui::MaintenanceBrowse& browse) { return runFlockPosting(browse); };
    window.print = [](ui::MaintenanceBrowse& browse) {
        DataContext& ctx = browse.context();
        if (buildFlockChangeLog(ctx) == 0) {
            reports::tellNoRecords(ctx.errors().port());
            return;
        }
        ui::QtReportHost host(ctx.errors().port(), browse.procedure().settingsFile(), &browse);
        reports::PrintFlockNumberChanges(ctx, host);
    };
    return batchWindowMember(std::move(window));
}

}  // namespace

ui::MaintenanceBrowse* openFlockBatch(ui::ProcedureHost& host)
{
    return openBatchWindow(host, flockBatchMember());
}

}  // namespace vlk::batch
