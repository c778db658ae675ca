// The group summaries' windows: the browse of the stored summaries with the
// rows of the highlighted one beside it, Compile (the compile window, which
// starts by itself), Print and Delete; the production and the feeding twins
// differ in their tables and texts only.
#include "analyses/ui/groupsummaries.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "analyses/groupsummaries.h"
#include "common/selection/worktables.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/HDATA06B.h"
#include "dictionary/generated/HDATA06C.h"
#include "dictionary/generated/HDATA07B.h"
#include "dictionary/generated/HDATA07C.h"
#include "dictionary/globals.h"
#include "reports/summaries/groupsummaries.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// Shows the stored group summaries in a browse, with a second list following the highlighted one,
// and compiles, prints and deletes them. A browse is registered for each kind; summaryBrowse
// describes it as data and dressSummaries adds the Compile and Print buttons once the window
// exists. kindLists holds the tables, keys and fields that differ by kind, and its field order has
// to match the column order of the format strings. Groups are picked through global queues that
// are cleared on both sides of the call, and printing goes through a work table emptied
// afterwards.
enum : int { kMessage = 1 };

// The figures' columns, after the summary's date or the group's code and
// description; the feeding browse heads its counts "Animals".
std::string figureColumns(SummaryKind kind)
{
    // Both variants cover the same three counts in the same order (ANIMALS, ANIMLACTAT, ANIMPREG)
    // and differ only in headings and grouping, so one field list serves either kind.
    const std::string counts = kind == SummaryKind::Production
                                   ? "[40R(2)|M~Animals~C(0)@n10@]|M~Total~[30R(2)|M~Milk~C(0)@n6@]|M~In~"
                                     "30R(2)|M~Preg~C(0)@n6@"
                                   : "[40R(2)|M~Total~C(0)@n10@30R(2)|M~Lact~C(0)@n6@30R(2)|M~Preg~C(0)@n6@]|M~"
                                     "Animals~";
    // Eleven columns follow the three counts, which makes fourteen, one for each field in
    // VLK_SUMMARY_FIGURES. A column added, dropped or moved here needs the same change in that
    // macro, or figures appear under the wrong heading.
    return counts +
           "[30R(2)|M~DL~C(0)@n6@30R(2)|M~DiL~C(0)@n6@28R(2)|M~Lact~C(0)@n4.1@]|M~Avg~"
           "[32R(2)|M~Prv~C(0)@n7.1@32R(2)|M~Curr~C(0)@n7.1@]|M~Avg Mass~[34R(2)|M~Var~C(0)@n-8.1@]|M~Mass~"
           "34R(2)|M~ADG~C(0)@n-7@[30R(2)|M~Prv~C(0)@n6@30R(2)|M~Curr~C(0)@n6@]|M~Avg Height~"
           "[26R(2)|M~Prv~C(0)@n4.1@26R(2)|M~Curr~C(0)@n4.1@]|M~Avg CS~";
}

// The tables and fields of a kind, as the lists show them.
struct KindLists {
    const TableDecl* header;
    const TableDecl* rows;
    // Fifteen fields once kindLists has filled it. summaryBrowse appends the summary number to its
    // own copy, not to this one.
    std::vector<FieldId> headerFields;   // date, then the figures
    std::vector<FieldId> rowFields;      // code, description, then the figures
    // dateKey orders the summaries and rowKey orders the group rows.
    KeyId dateKey, rowKey;
    // The two ends of the link between the lists: headerNumber is read from the highlighted
    // summary and rowNumber is the field matched against it.
    FieldId headerNumber, rowNumber;
    QString groupHeading;
};

// The figures of a header or row prefix, in the columns' order.
#define VLK_SUMMARY_FIGURES(P)                                                                                   \
    {P::ANIMALS, P::ANIMLACTAT, P::ANIMPREG,  P::AVGDL,        P::AVGDIL,    P::AVGLACT,  P::AVGMASSPRV,         \
     P::AVGMASS, P::MASSVAR,    P::ADG,       P::AVGHEIGHTPRV, P::AVGHEIGHT, P::AVGCSPRV, P::AVGCS}

const KindLists& kindLists(SummaryKind kind)
{
    // Built once, on the first call, and kept for the rest of the program, so callers may hold the
    // returned reference.
    static const KindLists production = [] {
        KindLists k{&HDATA06B::decl(), &HDATA06C::decl(), {HDPGH::SUMMDATE}, {HDPGD::GROUPCODE, HDPGD::GROUPDESC},
                    HDPGH::SUMMDATEDK, HDPGD::SUMMNUMBGROUPCODEK, HDPGH::SUMMNUMB, HDPGD::SUMMNUMB,
                    QStringLiteral("Production Group")};
        // The macro expands to a braced list that initialises a temporary vector. Appending keeps
        // the date in first place, where the format string expects it.
        for (FieldId f : std::vector<FieldId>VLK_SUMMARY_FIGURES(HDPGH)) k.headerFields.push_back(f);
        for (FieldId f : std::vector<FieldId>VLK_SUMMARY_FIGURES(HDPGD)) k.rowFields.push_back(f);
        return k;
    }();
    static const KindLists feeding = [] {
        KindLists k{&HDATA07B::decl(), &HDATA07C::decl(), {HDFGH::SUMMDATE}, {HDFGD::GROUPCODE, HDFGD::GROUPDESC},
                    HDFGH::SUMMDATEDK, HDFGD::SUMMNUMBGROUPCODEK, HDFGH::SUMMNUMB, HDFGD::SUMMNUMB,
                    QStringLiteral("Feeding Group")};
        for (FieldId f : std::vector<FieldId>VLK_SUMMARY_FIGURES(HDFGH)) k.headerFields.push_back(f);
        // The figures land behind code and description, giving sixteen fields for the sixteen
        // columns of the group rows.
        for (FieldId f : std::vector<FieldId>VLK_SUMMARY_FIGURES(HDFGD)) k.rowFields.push_back(f);
        return k;
    }();
    return kind == SummaryKind::Production ? production : feeding;
}

QString kindWord(SummaryKind kind)
{
    return kind == SummaryKind::Production ? QStringLiteral("Production") : QStringLiteral("Feeding");
}

std::vector<ui::ListField> queueOf(const std::vector<FieldId>& fields)
{
    // The order is kept as each field is converted, since the list pairs queue entries with format
    // columns by position.
    return {fields.begin(), fields.end()};
}

// The groups the user ticks, the shared queue emptied before and after.
std::vector<std::uint32_t> chooseGroupsSummaries(DataContext& ctx, SummaryKind kind, QWidget* parent)
{
    // Stays empty when nothing is ticked, which compileSummary takes as no group chosen.
    std::vector<std::uint32_t> groups;
    if (kind == SummaryKind::Production) {
        // The selection window answers through this global queue, so entries left by an earlier
        // selection could be taken for groups ticked now.
        GQU.PGRP.clear();
        common::SelMultipleProductionGroups(ctx, std::nullopt, {}, {}, parent);
        for (const PGrpRow& g : GQU.PGRP) groups.push_back(g.GROUPNUMB);
        // The numbers are already copied, so the queue is emptied and the next user of it does not
        // meet these groups.
        GQU.PGRP.clear();
    } else {
        GQU.FGRP.clear();
        common::SelMultipleFeedingGroups(ctx, {}, {}, parent);
        for (const FGrpRow& g : GQU.FGRP) groups.push_back(g.GROUPNUMB);
        GQU.FGRP.clear();
    }
    return groups;
}

void warnSummaries(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

// Compile: the day's summary replaced only once asked, the groups chosen
// before anything is deleted; true closes the window.
bool compileSummary(ui::FilterWindow& w, SummaryKind kind)
{
    // The pointer is set by runGroupSummaryCompile before the window can run this.
    DataContext& ctx = *w.definition().context;
    UserPort& port = ctx.errors().port();
    // Read once, so that the lookup, the question and the compiled summary agree on the day even
    // if midnight passes in between.
    const Date today = Date::today();
    // 0 means the day has no summary yet. The question is then skipped and the same 0 goes on to
    // CmpGroupSummary.
    const std::uint32_t replaced = summaryOfDay(ctx, kind, today);
    // No is the default button, and any answer but Yes closes the window with the stored summary
    // untouched.
    if (replaced != 0 && port.message(replaceQuestion(kind, today), "Warning", Icon::Exclamation,
                                      Button::Yes | Button::No, Button::No) != Button::Yes)
        return true;
    const std::vector<std::uint32_t> groups = chooseGroupsSummaries(ctx, kind, &w);
    // Returning false keeps the window open, with the focus on Compile for another try. A new
    // press starts from the top, so the replace question is asked again.
    if (groups.empty()) {
        warnSummaries(port, NoGroupChosenText);
        w.runButton()->setFocus();
        return false;
    }
    SummaryCompiled compiled;
    // The work gets a data context of its own, named worker, and writes its result into a local of
    // this function. The captures by reference hold only because the call does not return before
    // the work has ended.
    const bool done = w.runOnWorker(
        ctx,
        [&](DataContext& worker, WorkerProgress& progress) {
            compiled = CmpGroupSummary(worker, kind, groups, replaced, today, progress);
        },
        kMessage);
    // The work did not finish, so compiled is not read and the window closes without a further
    // message from here.
    if (!done) return true;
    // The misses are told whatever the result. After them comes at most one warning, and a refusal
    // takes precedence over the text for an empty result.
    compiled.misses.tell(port);
    if (!compiled.refused.empty())
        warnSummaries(port, compiled.refused);
    else if (compiled.number == 0)
        warnSummaries(port, summaryTexts(kind).nothing);
    return true;
}

}  // namespace

void runGroupSummaryCompile(DataContext& ctx, SummaryKind kind, const std::filesystem::path& settings,
                            QWidget* parent)
{
    const SummaryTexts& texts = summaryTexts(kind);
    ui::FilterDefinition def;
    def.procedure = std::string(texts.compileProcedure);
    def.settingsFile = settings;
    def.caption = ui::fromUtf8(texts.compileCaption);
    def.port = &ctx.errors().port();
    def.context = &ctx;
    def.progress = true;
    ui::FilterBox box;
    box.widens = true;
    // One message line, with room for sixty wide letters. Its id is the one compileSummary hands
    // to runOnWorker for the progress text.
    box.lines = {{ui::FilterCell::display(kMessage).roomFor(QString(60, QLatin1Char('W')))}};
    def.boxes = {box};
    def.runButton = ui::FilterButton{QStringLiteral("C&ompile"), ui::fromUtf8(texts.compileTip), QStringLiteral("CompileBtn"),
                                     QStringLiteral("system-run"), QStyle::SP_DialogApplyButton};
    def.cancelButton = ui::FilterButton{QStringLiteral("Cancel"), QStringLiteral("Cancel the Compile Function"),
                                        QStringLiteral("CancelBtn"), {}, QStyle::SP_DialogCancelButton};
    // The result decides whether the window closes: true closes it, false leaves it open.
    def.run = [kind](ui::FilterWindow& w) { return compileSummary(w, kind); };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    // The window presses its own Compile as it opens.
    QTimer::singleShot(0, &window, [&window] { window.runButton()->click(); });
    window.runModal();
}

void PrtGroupSummary(DataContext& ctx, SummaryKind kind, std::uint32_t number, const std::filesystem::path& settings,
                     QWidget* parent)
{
    // highlightedSummary gives 0 when no row is highlighted.
    if (number == 0) return;
    if (fillGroupSummaryPrint(ctx, kind, number)) {
        ui::QtReportHost host(ctx.errors().port(), settings, parent);
        if (kind == SummaryKind::Production) reports::PrintProductionGroupSummary(ctx, host, number);
        else reports::PrintFeedingGroupSummary(ctx, host, number);
    }
    // Runs even when the fill returned false, so no rows it may have written are left for the next
    // use of the work table.
    common::EMPTYWORKTABLE02(ctx, summaryTexts(kind).printProcedure);
}

namespace {

std::uint32_t highlightedSummary(ui::MaintenanceBrowse& browse, SummaryKind kind)
{
    const int row = browse.browse().currentRow();
    if (row < 0) return 0;
    // The number can be read here because summaryBrowse adds headerNumber to the queue, although
    // no column shows it. std::get throws if the value is held as another type.
    return static_cast<std::uint32_t>(
        std::get<std::int64_t>(browse.model().value(row, kindLists(kind).headerNumber)));
}

ui::FollowingList groupRowList(SummaryKind kind)
{
    const KindLists& k = kindLists(kind);
    const SummaryTexts& texts = summaryTexts(kind);
    ui::FollowingList following;
    // Ties the list to the highlighted summary: rows are shown where this field equals the key
    // field of the header row.
    following.link = k.rowNumber;
    following.key = k.headerNumber;
    ui::BrowseMember& def = following.member;
    def.table = k.rows;
    def.procedure = std::string(texts.browseProcedure);
    def.listControl = 2;
    def.listTip = QStringLiteral("Browsing %1 Group Summary Detail Records").arg(kindWord(kind));
    // Code and description take the first two columns, as in rowFields, and the fourteen figures
    // follow.
    def.format = "[40L(2)|M~Code~C(0)@s8@120L(2)|M~Description~C(0)@s68@]|M~" + k.groupHeading.toStdString() + "~" +
                 figureColumns(kind);
    def.queue = queueOf(k.rowFields);
    def.orders = {ui::BrowseOrder{QStringLiteral("Tab 2"), k.rowKey, ui::LocatorKind::Step}};
    // The group rows are for viewing; they change only with their summary.
    def.updates = false;
    return following;
}

void dressSummaries(ui::MaintenanceBrowse& browse, SummaryKind kind, const std::filesystem::path& settings)
{
    ui::ListPane& rows = browse.following(0);
    // A button may be null when the browse was built without it. The others are disabled as well
    // as hidden, so a shortcut cannot press them.
    for (QPushButton* b : {browse.insertButton(), browse.editButton(), browse.printButton()}) {
        if (!b) continue;
        b->setVisible(false);
        b->setEnabled(false);
    }
    const QString word = kindWord(kind);
    auto* compile = new QPushButton(QStringLiteral("Compile"), &browse);
    compile->setToolTip(QStringLiteral("Compile a new %1 Group Summary report").arg(word));
    auto* print = new QPushButton(QStringLiteral("Print"), &browse);
    print->setToolTip(QStringLiteral("Print the Highlighted %1 Group Summary Information").arg(word));
    // Places 0 and 1 put Compile and Print ahead of the buttons already in the row.
    browse.buttonRow()->insertWidget(0, compile);
    browse.buttonRow()->insertWidget(1, print);

    // The summaries are read before the rows that depend on them, and the focus returns to the
    // summaries.
    const auto refresh = [&browse, &rows] {
        browse.browse().refresh();
        rows.browse().refresh();
        browse.browse().setFocus();
    };
    // The settings path and the kind are copied because the handler outlives this function; the
    // browse is held by reference.
    browse.procedure().on(compile, &QPushButton::clicked, [&browse, kind, settings, refresh] {
        runGroupSummaryCompile(browse.context(), kind, settings, &browse);
        refresh();
        // Done after the refresh, so the first row is looked up among the summaries as they stand
        // after the compile.
        browse.browse().setCurrentRow(browse.model().toFirst());
    });
    browse.procedure().on(print, &QPushButton::clicked, [&browse, kind, settings, refresh] {
        // The highlight is read at the click, not when the button is wired.
        PrtGroupSummary(browse.context(), kind, highlightedSummary(browse, kind), settings, &browse);
        refresh();
    });
}

// Delete: the summary whole, once asked; another user's delete meanwhile is
// told and the lists read again.
Response deleteSummary(DataContext& ctx, SummaryKind kind, std::int64_t rowid)
{
    const std::uint32_t number = summaryOfRow(ctx, kind, rowid);
    // No summary number was found for the row, so nothing is asked and nothing deleted.
    if (number == 0) return Response::Cancelled;
    if (ctx.errors().port().message(ShortDeleteQuestion, ConfirmDeleteCaption, Icon::Question,
                                    Button::Yes | Button::No, Button::No) != Button::Yes)
        return Response::Cancelled;
    deleteGroupSummary(ctx, kind, number);
    return Response::Completed;
}

ui::BrowseMember summaryBrowse(SummaryKind kind, const std::filesystem::path& settings)
{
    const KindLists& k = kindLists(kind);
    const SummaryTexts& texts = summaryTexts(kind);
    const QString word = kindWord(kind);
    ui::BrowseMember def;
    def.table = k.header;
    def.procedure = std::string(texts.browseProcedure);
    def.caption = QStringLiteral("Browse %1 Group Summary Statistics...").arg(word);
    def.listTip = QStringLiteral("Browsing %1 Group Summary Header Records").arg(word);
    def.widthDlu = 560;
    def.heightDlu = 300;
    // The date column and fourteen figures pair with the first fifteen queue entries.
    def.format = "[45L(2)|M~Date~C(0)@d06B@]|M~Summary~" + figureColumns(kind);
    def.queue = queueOf(k.headerFields);
    // Goes last, beyond the columns, so it stays unseen while print and the following list can
    // read it.
    def.queue.push_back(k.headerNumber);
    def.orders = {ui::BrowseOrder{QStringLiteral("Tab 1"), k.dateKey, ui::LocatorKind::Step}};
    def.deleteTip = QStringLiteral("Delete the Highlighted %1 Group Summary").arg(word);
    def.closeTip = QStringLiteral("Close the Browse Window");
    // Summaries come from Compile alone, so the browse itself offers neither insert nor edit.
    def.inserts = false;
    def.edits = false;
    FormMember member;
    member.table = k.header;
    member.procedure = std::string(texts.browseProcedure);
    def.form.member = member;
    // Only Delete does any work here; any other request is answered as cancelled.
    def.runForm = [kind](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t*, QWidget*) {
        return request == Request::Delete ? deleteSummary(ctx, kind, rowid) : Response::Cancelled;
    };
    def.following = {groupRowList(kind)};
    def.dress = [kind, settings](ui::MaintenanceBrowse& browse) { dressSummaries(browse, kind, settings); };
    return def;
}

}  // namespace

void registerGroupSummaryProcedures(ui::ProcedureRegistry& registry)
{
    // The kind is copied into each factory because the loop variable is gone when a browse opens.
    // The description is built at that moment, with the settings path handed in.
    for (SummaryKind kind : {SummaryKind::Production, SummaryKind::Feeding})
        ui::registerBrowse(registry, ui::fromUtf8(summaryTexts(kind).browseProcedure),
                           [kind](AccessControl*, const std::filesystem::path& settings) {
                               return summaryBrowse(kind, settings);
                           });
}

}  // namespace vlk::analyses
