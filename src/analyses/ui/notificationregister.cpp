// PrtNotificationTransactionsRegistered and PrtNotificationTransactionsCommercial:
// the outstanding lamb, cancellation and (registered) transfer notifications
// of one flock and breed, compiled into the rows of the window's own work
// table, selected, printed on the breed society's forms and marked as sent.
// Compile and Print are guarded by the window's rights and ask them again
// as they are pressed.
#include "analyses/notificationregister.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/notificationcompile.h"
#include "analyses/ui/breedingreports.h"
#include "batch/frame/batchframework.h"
#include "common/selection/worktables.h"
#include "common/ui/flockbreedentries.h"
#include "exchange/ui/notificationrows.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/notifications/cancellationtransferforms.h"
#include "reports/notifications/lambnotifications.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtuserport.h"
#include "ui/singlerecordform.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// Shares the header's numbering with the flock and breed entries, so it must differ from theirs.
constexpr int kCopiesEntry = 3;

// What the window keeps between its hooks: which register it is and the
// flock, breed and membership its rows were compiled for.
struct RegisterWindow {
    bool commercial = false;
    NotificationPair pair;
    // Read when compiling and used again when printing, so the forms carry the membership of the
    // flock and breed compiled rather than of whatever the header shows by then.
    Membership membership;
    // Set only once a compile has run to its end; a change of breed is measured against it.
    std::string lastBreed;
    std::string_view procedure() const { return commercial ? kCommercialNotifications : kRegisteredNotifications; }
};
using NotificationState = std::shared_ptr<RegisterWindow>;

UserPort& portOf(ui::MaintenanceBrowse& w)
{
    return w.context().errors().port();
}

void warnNotification(ui::MaintenanceBrowse& w, std::string_view text, std::string_view caption = "Warning")
{
    portOf(w).message(text, caption, Icon::Exclamation, Button::Ok);
}

void refreshList(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    // The first row becomes current, or -1, no row, when the list is empty. The counters are
    // refreshed last so that they follow the rows.
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.refreshSummaries();
}

// Reads the copies and repairs the entry on the way. Empty, unreadable or 0 gives 1 and writes 1
// back into the header; 999 gives 255, the most a byte holds.
std::uint8_t copies(ui::MaintenanceBrowse& w)
{
    const unsigned n = w.headerText(kCopiesEntry).trimmed().toUInt();
    if (n == 0) w.setHeaderText(kCopiesEntry, QStringLiteral("1"));
    return static_cast<std::uint8_t>(n == 0 ? 1 : std::min(n, 255u));
}

// Checks the right and the entries, reads the membership, compiles on the worker and then shows
// the result. Each early return comes before lastBreed is set, so a compile that did not finish is
// not taken for the current one.
void compileNotification(ui::MaintenanceBrowse& w, const NotificationState& state)
{
    if (!w.mainList().rights().require(portOf(w), "CompBtn")) return;
    if (!common::flockAndBreedHold(w, {})) return;
    // The flock is dereferenced without a test of its own, so this relies on the check of the
    // entries just before it.
    const std::uint16_t flock = *common::enteredFlock(w);
    const std::string breed = common::enteredBreed(w);
    // Read before the state is touched: when it fails, the pair and membership of the previous
    // compile stay as they were and the cursor goes back to the breed.
    const auto membership = readMembership(w.context(), flock, breed);
    if (!membership) {
        warnNotification(w, "Unable to Read Flock/Breed Parameter record");
        w.headerEntry(common::kBreedEntry)->setFocus();
        return;
    }
    state->membership = *membership;
    // The species is looked up here because printing needs it, along with the breed, to tell
    // whether forms are available.
    state->pair = {flock, breed, breedOfRegister(w.context(), breed).species};
    // On the window's worker under its bar: a flock's years of lambings take
    // a while, and Close stops the compile and leaves.
    NotificationCounts counts;
    // Local copies, so that the worker's function does not reach into the state shared with the
    // window's hooks.
    const bool commercial = state->commercial;
    const NotificationPair pair = state->pair;
    // The worker has its own data context, and the counts come back through the captured variable.
    // False means the compile did not complete, and nothing after it is done.
    if (!w.runOnWorker([&](DataContext& worker, WorkerProgress& progress) {
            counts = compileNotifications(worker, commercial, pair, progress);
        }))
        return;
    state->lastBreed = breed;
    // Called for its effect on the header, the result being dropped: the 0 the window opens with
    // becomes 1 once there is something compiled.
    copies(w);
    counts.misses.tell(portOf(w));
    // The rows were written through the worker's context, so the window has to read its list
    // again.
    refreshList(w);
    w.browse().table()->setFocus();
}

// One kind's forms printed and what they printed marked, as told above.
void printAndMark(ui::MaintenanceBrowse& w, const NotificationState& state, NotificationKind kind,
                  std::uint32_t selected, int tab)
{
    UserPort& port = portOf(w);
    // Tested on the pair that was compiled. A refusal ends this kind alone; the caller goes on to
    // the next.
    if (!formsAvailable(state->pair.breed, state->pair.species)) {
        warnNotification(w, notAvailableText(kind, state->pair.breed));
        return;
    }
    // Stays true for the commercial register, which is not asked about the layout and so prints
    // its lamb forms in landscape.
    bool oneLine = true;
    if (kind == NotificationKind::Lamb) {
        // Lamb forms follow the order of the current tab, so the user confirms it first. Any
        // answer but Yes skips the lamb forms, and the other kinds still get their turn.
        if (port.message(orderQuestion(tab, state->commercial), "Warning/Question", Icon::Question,
                         Button::Yes | Button::No, Button::Yes)
            != Button::Yes)
            return;
        if (!state->commercial) {
            // Escape leaves the question as No leaves the one before: no lamb form is printed.
            const int layout =
                ui::askNamedButtons(&w, LayoutQuestion, "Warning", Icon::Exclamation,
                                    {QStringLiteral("One &Line"), QStringLiteral("One &Page")}, 0, ui::kLeftUnanswered);
            if (layout == ui::kLeftUnanswered) return;
            // Button 0 is one line for each animal, printed in landscape; button 1 is one page,
            // printed in portrait.
            oneLine = layout == 0;
        }
    }
    reports::LambNotificationRequest request;
    request.copies = copies(w);
    request.flock = state->pair.flock;
    request.membership = state->membership.number;
    request.member = state->membership.member;
    request.selected = selected;
    request.breed = state->pair.breed;
    // The tab's sort order is cast straight to the report's enumeration, so the numbers of the two
    // have to agree.
    request.order = static_cast<reports::LambNotificationOrder>(sortOrderOfTab(tab));
    std::uint8_t printed = 0;
    {
        // The braces end the report host before the result is judged and any row is marked.
        ui::QtReportHost host(port, w.procedure().settingsFile(), &w);
        DataContext& ctx = w.context();
        if (kind == NotificationKind::Cancellation)
            printed = reports::PrintVozeCancellationNotifications(ctx, host, request);
        else if (kind == NotificationKind::Transfer)
            printed = reports::PrintVozeTransferNotifications(ctx, host, request);
        else if (oneLine)
            printed = reports::PrintVozeLambNotificationsLandscape(ctx, host, request);
        else
            printed = reports::PrintVozeLambNotificationsPortrait(ctx, host, request);
    }
    // Only 1 counts as printed. Any other value gives the warning and returns before marking, so
    // the transactions are not recorded as sent.
    if (printed != 1) {
        warnNotification(w, cancelledPreviewText(kind));
        return;
    }
    std::optional<std::uint32_t> marked;
    {
        // The inner block ends the wait cursor before the message below is shown.
        const ui::WaitCursor wait;
        // Marking needs the access control. Without it the result stays empty, and the function
        // ends with no message and no refresh.
        if (w.accessControl())
            marked = markPrinted(w.context(), *w.accessControl(), state->procedure(), kind, Date::today());
    }
    if (!marked) return;
    // Both numbers go into the text, the rows marked and the rows selected, as the two come from
    // different steps.
    port.message(printedInformation(kind, *marked, selected), "Information", Icon::Exclamation, Button::Ok);
    refreshList(w);
}

// Checks the entries, then the right, then what is selected, and only then prints kind by kind:
// lambs, cancellations, transfers. The counts are taken once before the loop, so marking one kind
// does not alter the numbers used for the next.
void printNotification(ui::MaintenanceBrowse& w, const NotificationState& state, const ui::Highlighted& at)
{
    if (!w.checkEntries()) return;
    if (!w.mainList().rights().require(portOf(w), "PrintBtn")) return;
    const PrintCounts counts = countToPrint(w.context());
    if (const auto refused = printRefusal(w.context(), counts)) {
        warnNotification(w, *refused);
        return;
    }
    for (const NotificationKind kind : {NotificationKind::Lamb, NotificationKind::Cancellation, NotificationKind::Transfer})
        if (counts.of(kind) != 0) printAndMark(w, state, kind, counts.of(kind), at.order - 1);
}

// ---- the window's definition

std::vector<ui::HeadedColumn> columnsNotification(bool commercial)
{
    return exchange::notificationColumns("Prt", commercial ? "Cancellation" : "Can or Trf");
}

std::vector<ui::BrowseOrder> listOrders(bool commercial)
{
    const auto tab = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Step};
    };
    // The position in this list is the tab number that the order question and the sort order of
    // the lamb forms go by, so moving an entry here affects the print as well.
    return {tab("Lamb Date", WRK2::PRODGROUPBRTDATEK), tab("Identity Number", WRK2::PRODGROUPIDENNUMBK),
            tab("Action Required", WRK2::SYSCODE02IDENNUMBK),
            tab(commercial ? "Cancellation Date" : "Cancellation/Transfer Date", WRK2::PRODGROUPLAMBDATEIDENNUMBK),
            tab("Biological Dam", WRK2::PRODGROUPBDAMIDENK), tab("Sire Identity", WRK2::PRODGROUPSIREIDENK)};
}

// The rows compiled of each kind and, in brackets (beside, in the
// commercial window), those selected.
std::vector<ui::SummaryLabel> counters(bool commercial)
{
    std::vector<ui::SummaryLabel> labels;
    std::vector<std::pair<std::string, QString>> kinds = {{"LNT", QStringLiteral("Lambs .:")},
                                                          {"CNT", QStringLiteral("Cancellations .:")}};
    if (!commercial) kinds.emplace_back("TNT", QStringLiteral("Transfers .:"));
    for (const auto& [kind, caption] : kinds) {
        // Copied into a string of its own because the functions below outlive the loop and the
        // list of kinds; a reference would be left dangling.
        const std::string k = kind;
        labels.push_back({caption, [k](DataContext& ctx, const void*) { return exchange::notificationCount(batch::countRows(ctx, k).rows); }});
        // With three lambs selected the registered window shows (3) without a caption, and the
        // commercial one shows 3 after "LNT Selected .:".
        labels.push_back({commercial ? QString::fromStdString(k + " Selected .:") : QString(),
                          [k, commercial](DataContext& ctx, const void*) {
                              const QString n = exchange::notificationCount(batch::countRows(ctx, k).selected);
                              return commercial ? n : QStringLiteral("(") + n + QStringLiteral(")");
                          }});
    }
    return labels;
}

// The kind selections beside the marks, Compile and Print before Close;
// the window opens on the system parameters' flock and breed, compiled at once.
void dressNotification(ui::MaintenanceBrowse& w, const NotificationState& state)
{
    const std::string_view procedure = state->procedure();
    // The procedure is a view of one of two constants, so the handlers can keep it by value after
    // this function has returned.
    const auto selectKind = [&w, procedure](const char* kind) { return exchange::selectKind(w, procedure, kind); };
    const bool c = state->commercial;
    w.addButton(0, QStringLiteral("Select LNT"),
                c ? QStringLiteral("Select all the Lamb Notification Transactions") : QString(), selectKind("LNT"));
    w.addButton(1, QStringLiteral("Select CNT"),
                c ? QStringLiteral("Select all the Cancellation Notification Transactions") : QString(),
                selectKind("CNT"));
    if (!c) w.addButton(2, QStringLiteral("Select TNT"), {}, selectKind("TNT"));
    // Worked out anew at each call because each button added pushes Close along: with Close at 5,
    // Compile goes in at 5, Close moves to 6 and Print goes in at 6.
    const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
    QPushButton* compileButton = w.addButton(
        beforeClose(), QStringLiteral("Compile"),
        QStringLiteral("Compile the Lamb, Cancellation and/or Transfer Notification Transactions"),
        [&w, state](const ui::Highlighted&) { compileNotification(w, state); });
    // The name is the same one that the compile asks the rights for; the two must be changed
    // together, as must "PrintBtn" for the print.
    w.protectControl(compileButton, "CompBtn");
    QPushButton* printButton =
        w.addButton(beforeClose(), QStringLiteral("Print"), QStringLiteral("Print Notification Transactions"),
                    [&w, state](const ui::Highlighted& at) { printNotification(w, state, at); });
    w.protectControl(printButton, "PrintBtn");
    w.setHeaderText(kCopiesEntry, QStringLiteral("0"));
    const RegisterOpening opening = registerOpening(w.context(), state->procedure());
    // The entries have to be filled before the compile, which reads flock and breed from the
    // header. It takes the same path as a press of the button, rights included.
    common::showFlockAndBreed(w, opening.flock, opening.flockName, opening.breed, opening.breedName);
    if (opening.compileAtOnce) compileNotification(w, state);
}

// A breed other than the one compiled empties the rows compiled for it.
common::BreedAccepted breedChanged(const NotificationState& state)
{
    return [state](ui::MaintenanceBrowse& w, std::string_view breed) {
        // Accepting the same breed again keeps the rows and their marks. With an empty list there
        // is nothing to clear, as before the first compile.
        if (breed == state->lastBreed || w.model().rowCount() == 0) return;
        common::EMPTYWORKTABLE02(w.context(), state->procedure());
        refreshList(w);
    };
}

std::vector<ui::HeaderEntry> headerEntries(const NotificationState& state)
{
    std::vector<ui::HeaderEntry> entries = common::flockBreedEntries(5, "@n_6", {}, breedChanged(state));
    ui::HeaderEntry copies{kCopiesEntry, QStringLiteral("Copies to Print .:"), QStringLiteral("Copies to Print"), 3,
                           "@n3"};
    // The copies are a byte: 999 fits the entry but not the count.
    copies.holds = NumberRange{Decimal::fromInt(0), Decimal::fromInt(255)};
    entries.push_back(copies);
    return entries;
}

ui::BrowseMember registerMember(const NotificationState& state)
{
    const std::string procedure(state->procedure());
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = procedure;
    def.caption = state->commercial
                      ? QStringLiteral("Print Commercial Animal Notification Transactions (Studbook)...")
                      : QStringLiteral("Print Notification Transactions");
    def.listTip = QStringLiteral("Browsing Lamb/Cancellation/Transfer Notification Records");
    def.widthDlu = 560;
    def.heightDlu = 300;
    // The format and the queue are built from the same columns, and both calls need the same
    // register, or the list's layout and its data would no longer match.
    def.format = ui::groupedListFormat(columnsNotification(state->commercial));
    def.queue = ui::listQueueOf(columnsNotification(state->commercial));
    def.orders = listOrders(state->commercial);
    def.icons = exchange::notificationIcons();
    def.header = headerEntries(state);
    def.updates = false;
    // The form names the same table and procedure as the browse, so the rights and the rows belong
    // to one register.
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = procedure;
    def.form.member.rights = notificationRegisterRights(procedure);
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = exchange::notificationMarks(state->procedure());
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Transaction cannot be Printed")}};
    def.summaries = counters(state->commercial);
    // The hook holds the shared state by value, which keeps it alive after the opening function
    // has returned.
    def.dress = [state](ui::MaintenanceBrowse& w) { dressNotification(w, state); };
    return def;
}

}  // namespace

QWidget* openNotificationRegister(ui::ProcedureHost& host, bool commercial)
{
    auto state = std::make_shared<RegisterWindow>();
    // Set before the member is built, since the captions, columns, tabs, counters and procedure
    // name are all chosen by it.
    state->commercial = commercial;
    ui::BrowseMember def = registerMember(state);
    // Works on the definition's form, so it has to come before the definition is moved into the
    // window.
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::analyses
