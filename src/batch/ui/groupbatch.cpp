// BatchUpdateWhereIsAnimal, BatchUpdateProdGroups and BatchUpdateFeedGroups:
// the window's own rows compiled through the member's filter window, marked,
// posted to a new code or group on one date (the new value and date asked in
// the posting window Post opens) and the changes printed.
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/groups/flockbatch.h"
#include "batch/groups/groupbatch.h"
#include "batch/groups/groupbatchfilter.h"
#include "batch/groups/tagbatch.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/groupbatchfilter.h"
#include "batch/ui/groupbatchwindows.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reportengine/viewreport.h"
#include "reports/registers/batchlogs.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kWarning = "Warning";

QString groupText(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

struct Caption {
    std::string_view window;
    std::string_view mark;  // the heading of the mark column
};
Caption captions(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs:
        return {"Batch Update the Where-is-Animal Information", "Sel"};
    case GroupKind::Production:
        return {"Batch Update the Production Groups", "PG"};
    case GroupKind::Feeding:
        return {"Batch Update the Feeding Groups", "FG"};
    }
    return {};
}

// The member's columns: its own code and date after the marks, then what
// the animal carries besides.
std::vector<BatchColumn> columns(GroupKind kind)
{
    const std::string_view mark = captions(kind).mark;
    std::vector<BatchColumn> list = {{"Identity", "Number", WRK2::IDENNUMB, 14, "s14"}};
    if (kind == GroupKind::Production) list.push_back({"Flk", "No.", WRK2::FLKNUMB, 5, "n_5"});
    list.push_back({"Change", mark, WRK2::SELECTED, 3, "n1"});
    list.push_back({"Change", "Pt", WRK2::POSTED, 3, "n1"});
    const std::vector<BatchColumn> wisa = {{"Where-is-Animal", "Cde", WRK2::WISACODE, 4, "s3"},
                                           {"Where-is-Animal", "Date", WRK2::WISADATE, 10, "d06B"}};
    const std::vector<BatchColumn> prod = {{"Production Group", "Code", WRK2::PRODGROUP, 8, "s8"},
                                           {"Production Group", "Date", WRK2::PRODDATE, 10, "d06B"}};
    const std::vector<BatchColumn> feed = {{"Feeding Group", "Code", WRK2::FEEDGROUP, 8, "s8"},
                                           {"Feeding Group", "Date", WRK2::FEEDDATE, 10, "d06B"}};
    const std::vector<BatchColumn> status = {
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},   {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"Status", "RQ", WRK2::RFQSTATUS, 2, "s1"},   {"Status", "LQ", WRK2::LFQSTATUS, 2, "s1"},
        {"", "Age", WRK2::AGE, 6, "s5"},              {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},      {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n5B"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"}, {"", "DiL", WRK2::DAYSINLAMB, 4, "n3B"}};
    const std::vector<BatchColumn> weight = {{"Weight", "Date", WRK2::MMEASDATE, 10, "d06B"},
                                             {"Weight", "Mass", WRK2::WEIGHT, 6, "n5.1B"},
                                             {"Weight", "ADG", WRK2::ADG, 6, "n-6B"},
                                             {"Weight", "ADA", WRK2::ADA, 6, "n-6B"}};
    const std::vector<BatchColumn> scores = {
        {"Condition Score", "Date", WRK2::EVALDATE, 10, "d06B"}, {"Condition Score", "Scr", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Famacha", "Date", WRK2::FAMEVDATE, 10, "d06B"},        {"Famacha", "Scr", WRK2::FAMACHA, 3, "n1B"},
        {"Tail Soiling (DAG)", "Date", WRK2::DAGEVDATE, 10, "d06B"}, {"Tail Soiling (DAG)", "Scr", WRK2::DAGSCORE, 3, "n1B"}};
    const std::vector<BatchColumn> height = {{"Height", "Date", WRK2::HMEASDATE, 10, "d06B"},
                                             {"Height", "Hght", WRK2::HEIGHT, 5, "n5B"}};
    const std::vector<BatchColumn> breeding = {{"Breeding Group", "Code", WRK2::BRD_GROUP, 14, "s14"},
                                               {"Breeding Group", "Date", WRK2::BGRPDATE, 10, "d06B"},
                                               {"Breeding Group", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"}};
    const auto add = [&list](const std::vector<BatchColumn>& part) { list.insert(list.end(), part.begin(), part.end()); };
    switch (kind) {
    case GroupKind::WhereIs:
        add(wisa), add(breeding), add(prod), add(feed), add(status), add(scores);
        break;
    case GroupKind::Production:
        add(prod), add(status), add(weight), add(scores), add(height), add(breeding), add(feed), add(wisa);
        break;
    case GroupKind::Feeding:
        add(feed), add(status), add(weight), add(scores), add(breeding), add(prod), add(height);
        break;
    }
    list.push_back({"", "Birth Date", WRK2::BRTDATE, 10, "d06B"});
    list.push_back({"", "", WRK2::INTNUMB, 0, "n_7"});
    list.push_back({"", "", WRK2::ANIMNUMB, 0, "n_7"});
    return list;
}

std::vector<ui::BrowseOrder> orders(GroupKind kind)
{
    const auto tab = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Incremental};
    };
    std::vector<ui::BrowseOrder> list = {ui::BrowseOrder{QStringLiteral("Identity No"), WRK2::STRSORTK,
                                                         ui::LocatorKind::Entry, WRK2::STRSORT.index, {},
                                                         QStringLiteral("Find By Identity Number .:")}};
    const auto add = [&list](const std::vector<ui::BrowseOrder>& tabs) {
        list.insert(list.end(), tabs.begin(), tabs.end());
    };
    const std::vector<ui::BrowseOrder> status = {
        tab("Age", WRK2::BRTDATEK), tab("Lamb Date", WRK2::LAMBDATEK), tab("Lactation", WRK2::LACTIDENNUMBK),
        tab("Days Lact", WRK2::DLIDENNUMBDK), tab("DiL", WRK2::DILIDENNUMBDK)};
    if (kind == GroupKind::WhereIs) {
        // Every group the animal stands in, then its status and scores.
        add({tab("WisA Code", WRK2::WISACODEIDENNUMBK), tab("WisA Date", WRK2::WISADATEIDENNUMBK),
             tab("Breed Group", WRK2::BRD_GROUPIDENNUMBK), tab("Breed Date", WRK2::BGRPDATEIDENNUMBK),
             tab("Sub-Brd Group", WRK2::SUBGRPCDEIDENNUMBK), tab("Prod Group", WRK2::PRODGROUPIDENNUMBK),
             tab("Prod Date", WRK2::PRODDATEIDENNUMBK), tab("Feed Group", WRK2::FEEDGROUPIDENNUMBK),
             tab("Feed Date", WRK2::FEEDDATEIDENNUMBK)});
        add(status);
        add({tab("Cond Score", WRK2::CONDSCOREIDENNUMBK), tab("Famacha", WRK2::FAMACHAIDENNUMBK),
             tab("DAG Score", WRK2::DAGSCOREIDENNUMBK)});
        return list;
    }
    // The member's own group and date, the status, then the measures.
    if (kind == GroupKind::Feeding)
        add({tab("Feed Group", WRK2::FEEDGROUPIDENNUMBK), tab("Feed Date", WRK2::FEEDDATEIDENNUMBK)});
    else
        add({tab("Prod Group", WRK2::PRODGROUPIDENNUMBK), tab("Prod Date", WRK2::PRODDATEIDENNUMBK)});
    add(status);
    add({tab("Mass", WRK2::MASSIDENNUMBK), tab("Cond Score", WRK2::CONDSCOREIDENNUMBK),
         tab("Famacha", WRK2::FAMACHAIDENNUMBK), tab("DAG Score", WRK2::DAGSCOREIDENNUMBK),
         tab("Height", WRK2::HEIGHTIDENNUMBK)});
    return list;
}

// ---- The posting window ------------------------------------------------

enum PostId { kLast = 1, kCode, kDescription, kDate, kWhereIsOption, kWhereIsCode, kWhereIsName };

struct PostState {
    GroupPosting posting;
    Date latest;
};

common::SelectionLookup memberLookup(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs: return common::selectionLookups().SelUserCode;
    case GroupKind::Production: return common::selectionLookups().SelProductionGroup;
    case GroupKind::Feeding: return common::selectionLookups().SelFeedingGroup;
    }
    return {};
}

// The code chosen in the member's lookup, as the code typed would find it.
std::optional<GroupChoice> chooseCode(DataContext& ctx, GroupKind kind, QWidget* parent)
{
    if (kind == GroupKind::WhereIs) GBL.CATEGORY = "WIA";
    if (!lookUp(memberLookup(kind), ctx, parent)) return std::nullopt;
    switch (kind) {
    case GroupKind::WhereIs: return findGroupCode(ctx, kind, std::string(clip(ctx.access<GUSER01A>().rec().USERCODE)));
    case GroupKind::Production:
        return findGroupCode(ctx, kind, std::string(clip(ctx.access<HDATA06A>().rec().GROUPCODE)));
    case GroupKind::Feeding:
        return findGroupCode(ctx, kind, std::string(clip(ctx.access<HDATA07A>().rec().GROUPCODE)));
    }
    return std::nullopt;
}

void showPosting(ui::FilterWindow& w, const PostState& s, GroupKind kind)
{
    w.setDate(kLast, s.latest);
    w.setText(kCode, groupText(s.posting.value.code));
    w.setText(kDescription, groupText(s.posting.value.description));
    w.setDate(kDate, s.posting.date);
    if (kind != GroupKind::Production) return;
    w.setTicked(kWhereIsOption, s.posting.updateWhereIs);
    w.setText(kWhereIsCode, groupText(s.posting.whereIs.code));
    w.setText(kWhereIsName, groupText(s.posting.whereIs.description));
    w.setActive(kWhereIsCode, s.posting.updateWhereIs);
}

// A code typed (or chosen where it was not found) into `into`; false
// (cancelled) keeps the focus on the field.
bool codeLeft(ui::FilterWindow& w, DataContext& ctx, GroupKind kind, int field, GroupChoice& into)
{
    const std::string typed = w.text(field).trimmed().toStdString();
    into = {};
    if (typed.empty()) return true;
    std::optional<GroupChoice> found = findGroupCode(ctx, kind, typed);
    if (!found) found = chooseCode(ctx, kind, &w);
    if (!found) {
        w.redisplay();
        w.focus(field);
        return false;
    }
    into = *found;
    return true;
}

// A production group's own where-is-animal code comes with it.
void takeDefaultWhereIs(DataContext& ctx, GroupPosting& p)
{
    const auto code = findWhereIsNumber(ctx, p.value.defaultWhereIs);
    p.updateWhereIs = code.has_value();
    p.whereIs = code.value_or(GroupChoice{});
}

// Post: the posting window, the checks and questions, the posting. True
// when rows were posted.
bool runPosting(ui::MaintenanceBrowse& browse, GroupKind kind)
{
    using ui::FilterCell;
    DataContext& ctx = browse.context();
    const GroupMember& member = groupMember(kind);
    const std::string subject(member.subject);
    PostState s;
    s.latest = latestMarkedDate(ctx, kind);
    bool posted = false;
    const bool group = kind != GroupKind::WhereIs;
    ui::FilterDefinition def;
    def.procedure = std::string(member.procedure) + "Post";
    def.settingsFile = browse.procedure().settingsFile();
    def.port = &ctx.errors().port();
    def.caption = QStringLiteral("Post the new ") + groupText(subject);
    def.progress = true;
    ui::FilterBox box;
    box.stretchColumn = 2;
    box.lines.push_back({FilterCell::label(group ? QStringLiteral("Last Group Date .:")
                                                 : QStringLiteral("Last WisA Date .:")),
                         FilterCell::display(kLast).through("@d06b")});
    box.lines.push_back(
        {FilterCell::label(group ? QStringLiteral("New Group .:") : QStringLiteral("New WisA .:")),
         FilterCell::entry(kCode, group ? 8 : 3)
             .inCapitals()
             .tipped(group ? groupText(subject) + QStringLiteral(" identification code")
                           : QStringLiteral("Where-is-Animal code"))
             .onLeave([&ctx, &s, kind](ui::FilterWindow& w) {
                 if (!codeLeft(w, ctx, kind, kCode, s.posting.value)) return;
                 if (kind == GroupKind::Production) takeDefaultWhereIs(ctx, s.posting);
                 w.redisplay();
             })
             .onLookup([&ctx, &s, kind](ui::FilterWindow& w) {
                 if (auto chosen = chooseCode(ctx, kind, &w)) {
                     s.posting.value = *chosen;
                     if (kind == GroupKind::Production) takeDefaultWhereIs(ctx, s.posting);
                     w.redisplay();
                 }
             }),
         FilterCell::display(kDescription).roomFor(QString(40, QLatin1Char('W')))});
    box.lines.push_back(
        {FilterCell::label(group ? QStringLiteral("New Group Date .:") : QStringLiteral("New WisA Date .:")),
         FilterCell::entry(kDate, 10)
             .through("@d06b")
             .tipped(QStringLiteral("New ") + groupText(subject) + QStringLiteral(" Date"))
             .onLeave([&ctx, &s, &member](ui::FilterWindow& w) {
                 s.posting.date = w.date(kDate).value_or(Date());
                 if (const auto refusal = newDateRefusal(member, s.posting.date, s.latest, Date::today())) {
                     ctx.errors().port().message(*refusal, kWarning, Icon::Exclamation, Button::Ok);
                     w.focus(kDate);
                 }
             })});
    if (kind == GroupKind::Production) {
        box.lines.push_back(
            {FilterCell::checkBox(kWhereIsOption, QStringLiteral(" Update Where-is-Animal Codes :->"))
                 .onClick([&s](ui::FilterWindow& w, bool on) {
                     s.posting.updateWhereIs = on;
                     if (!on) s.posting.whereIs = {};
                     w.redisplay();
                     if (on) w.focus(kWhereIsCode);
                 })
                 .spanning(3)});
        box.lines.push_back(
            {FilterCell::label(QStringLiteral("WisA Code .:")),
             FilterCell::entry(kWhereIsCode, 3).inCapitals().tipped(QStringLiteral("The user code")).onLeave([&ctx, &s](ui::FilterWindow& w) {
                 if (codeLeft(w, ctx, GroupKind::WhereIs, kWhereIsCode, s.posting.whereIs)) w.redisplay();
             }),
             FilterCell::display(kWhereIsName)});
    }
    def.boxes = {box};
    def.firstFocus = kCode;
    def.runButton = ui::FilterButton{QStringLiteral("&Post"), QStringLiteral("Post the new ") + groupText(subject), {}, {},
                                     QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Return to the Batch window without posting");
    def.display = [&s, kind](ui::FilterWindow& w) { showPosting(w, s, kind); };
    def.run = [&ctx, &s, &member, &posted, &browse](ui::FilterWindow& w) {
        s.posting.date = w.date(kDate).value_or(Date());
        GroupPosting posting = s.posting;
        const PostReady ready = checkGroupPosting(ctx, member, posting, Date::today());
        if (!ready.go) {
            switch (ready.focus) {
            case PostFocus::DateField: w.focus(kDate); return false;
            case PostFocus::GroupCode: w.focus(kCode); return false;
            case PostFocus::WhereIsOption: w.focus(kWhereIsOption); return false;
            case PostFocus::List:
            case PostFocus::None: return true;  // back to the list
            }
        }
        // The right asked here, the pass on a worker under the window's bar:
        // at a whole flock it takes seconds, and Cancel there stops it with
        // nothing of it posted.
        posted = postOnWorker(w, ctx, browse.accessControl(), member.procedure,
                              [&](DataContext& worker, const std::function<void()>& step) {
                                  return postGroupPass(worker, member, posting, step);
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

// ---- The batch window --------------------------------------------------

void printChanges(ui::MaintenanceBrowse& browse, GroupKind kind)
{
    DataContext& ctx = browse.context();
    const GroupMember& member = groupMember(kind);
    if (buildGroupChangeLog(ctx, member) == 0) {
        reports::tellNoRecords(ctx.errors().port());
        return;
    }
    ui::QtReportHost host(ctx.errors().port(), browse.procedure().settingsFile(), &browse);
    const std::string title(member.logTitle);
    if (kind == GroupKind::WhereIs)
        reports::PrintBatchWisAChanges(ctx, host, title);
    else
        reports::PrintBatchGroupChanges(ctx, host, title);
}

ui::BrowseMember groupBatchMember(GroupKind kind)
{
    const GroupMember& member = groupMember(kind);
    const QString subject = groupText(member.subject);
    GroupBatchWindow window;
    window.procedure = std::string(member.procedure);
    window.caption = groupText(captions(kind).window);
    window.columns = columns(kind);
    window.orders = orders(kind);
    window.printQuestion = member.printQuestion;
    window.compileTip = QStringLiteral("Compile the ") + subject + QStringLiteral(" List");
    window.postTip = QStringLiteral("Post the new ") + subject;
    window.printTip = QStringLiteral("Print the Posted ") + subject + QStringLiteral(" Changes");
    window.compile = [kind](ui::MaintenanceBrowse& browse) {
        return runGroupFilter(browse.context(), {kind, false}, browse.procedure().settingsFile(), &browse);
    };
    window.post = [kind](ui::MaintenanceBrowse& browse) { return runPosting(browse, kind); };
    window.print = [kind](ui::MaintenanceBrowse& browse) { printChanges(browse, kind); };
    ui::BrowseMember def = batchWindowMember(std::move(window));
    if (kind == GroupKind::Production)
        typedAnimalRows(def, TypedAnimalRules{QStringLiteral("Insert Nominated Animals"), QStringLiteral("No."), {},
                                              [](DataContext& ctx, std::uint16_t flock, const std::string& identity) {
                                                  return addTypedGroupAnimal(ctx, GroupKind::Production, flock,
                                                                             identity);
                                              }});
    if (kind != GroupKind::WhereIs)
        def.memos.push_back(ui::MemoField{WRK2::Remarks, QStringLiteral("Remarks"),
                                          QStringLiteral("The remarks of the animal's attention entry")});
    def.summaries.push_back(
        ui::SummaryLabel{kind == GroupKind::WhereIs ? QStringLiteral("Last WisA Date .:")
                                                    : QStringLiteral("Last Group Date .:"),
                         [kind](DataContext& ctx, const void*) {
                             static const std::optional<Picture> picture = Picture::parse("@d06b");
                             const Date latest = latestMarkedDate(ctx, kind);
                             return groupText(clip(picture->format(static_cast<std::int64_t>(latest.count()))));
                         }});
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openGroupBatch(ui::ProcedureHost& host, GroupKind kind)
{
    return openBatchWindow(host, groupBatchMember(kind));
}

void registerGroupBatchWindows(ui::ProcedureRegistry& registry)
{
    for (const GroupKind kind : {GroupKind::WhereIs, GroupKind::Production, GroupKind::Feeding})
        registry.addWindow(groupText(groupMember(kind).procedure),
                           [kind](ui::ProcedureHost& host, const QString&) -> QWidget* {
                               return openGroupBatch(host, kind);
                           });
    registry.addWindow(groupText(FlockBatchProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openFlockBatch(host);
    });
    registry.addWindow(groupText(TagBatchProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openTagBatch(host);
    });
}

}  // namespace vlk::batch
