/*
 * Runs modal lists in which the user ticks several rows of work table 9, and turns the ticks into
 * a selection when the list is accepted. A SelMultiple function gives run a builder, which notes
 * the current request, fills the work table, describes columns, orders and the tickable test in a
 * TickListSetup, and constructs a QueueTickList. The constructor restores stored ticks, so the
 * rows must be filled before it. On acceptance, done stores the ticks first and then calls the
 * queue function chosen by the builder. The outcome goes back both as the return value and in
 * GLOBALRESPONSE.
 */
#include "common/ui/ticklistwindows.h"

#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>
#include <vector>

#include "common/calcsupport.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/healthactivityticks.h"
#include "common/selection/ticklists.h"
#include "common/selection/tickwrites.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"
#include "ui/recordsadded.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::LocatorKind;
using ui::TickListSetup;

namespace {


const QString kSelectionDeselectOneTip = QStringLiteral("Un-Mark the Selection of the Highligted record");
const QString kSelectionCancelTip = QStringLiteral("Cancel the Selection Procedure and close the window");

// The records each tick list here is filled from into work table 9: what
// it offers, so that an empty list names the window that adds them.
struct Offered {
    // Compared exactly with the name given to setupFor, so the two spellings must stay the same.
    std::string_view procedure;
    // A function rather than the declaration itself, which lets the array be constexpr and leaves
    // decl() to be called when an entry is used.
    const TableDecl& (*table)();
};
// Several procedures may offer the same table: the where-is-animal and user comment lists share
// GUSER01A, and three code lists share GDATA02A. A new tick list needs an entry here before
// setupFor can be used for it.
constexpr Offered kOffered[] = {
    {"SelMultipleWhereIsAnimal", &GUSER01A::decl},      {"SelMultipleUserComments", &GUSER01A::decl},
    {"SelMultipleHealthActivity", &GUSER02A::decl},     {"SelMultipleSystemCodes", &GDATA02A::decl},
    {"SelMultipleVetVisitCodes", &GDATA02A::decl},      {"SelMultipleCancellationReasons", &GDATA02A::decl},
    {"SelMultipleFlockNumbers", &HDATA01A::decl},       {"SelMultipleDispensaryItem", &GUSER02B::decl},
    {"SelMultipleProductionGroups", &HDATA06A::decl},   {"SelMultipleFeedingGroups", &HDATA07A::decl},
};

// Searches kOffered from the top and returns the first match. A name that is not there is a
// programming mistake, so it throws instead of opening a list with no source table.
const TableDecl& offeredBy(std::string_view procedure)
{
    for (const Offered& o : kOffered)
        if (o.procedure == procedure) return o.table();
    throw std::logic_error("tick list " + std::string(procedure) + " names no table it offers");
}

// Sets what the lists have in common: work table 9 as the browsed table, the source table looked
// up by name, and the texts. The caller still has to set format, queue, orders, tickField and
// tickable.
TickListSetup setupFor(std::string procedure, QString caption, QString listTip)
{
    TickListSetup s;
    s.table = &WRKTAB09::decl();
    // Must come before the next line, which moves procedure away and would leave nothing
    // dependable to look up.
    s.offers = &offeredBy(procedure);
    s.procedure = std::move(procedure);
    s.caption = std::move(caption);
    s.listTip = std::move(listTip);
    return s;
}

// The one-row operations act on a row whose number (a carried field) is not 0 ...
std::function<bool(const ui::BrowseModel&, int)> numberNotZero(const TickListSetup& setup, FieldId field)
{
    // The setup's queue has to be assigned before this call, as the builders here do, because the
    // field is checked against it and later read from the row.
    setup.requireQueued(field);
    return [field](const ui::BrowseModel& m, int row) {
        const SqlValue v = m.value(row, field);
        const auto* n = std::get_if<std::int64_t>(&v);
        // A value that is not held as an integer counts as no number, so the row cannot be ticked;
        // 0 gives the same answer, while 7 allows it.
        return n != nullptr && *n != 0;
    };
}

// ... or whose code is not blank.
std::function<bool(const ui::BrowseModel&, int)> codeNotBlank(const TickListSetup& setup, FieldId code)
{
    // As with the number test, the queue must already be assigned when this is called.
    setup.requireQueued(code);
    return [code](const ui::BrowseModel& m, int row) {
        const SqlValue v = m.value(row, code);
        const auto* text = std::get_if<std::string>(&v);
        // The code is trimmed first, so one made up only of spaces is refused just like an empty
        // one. A value that is not text is refused too.
        return text != nullptr && !trimmed(*text).empty();
    };
}

// The last step of each builder. It takes the setup by value, so nothing set on the caller's copy
// afterwards would reach the window; later changes have to go through the returned window.
std::unique_ptr<QueueTickList> openTickList(DataContext& ctx, TickListSetup setup, QueueTickList::Queue queue,
                                            Request request, QWidget* parent)
{
    setup.settingsFile = ui::windowSettingsOf(parent);
    return std::make_unique<QueueTickList>(ctx, std::move(setup), std::move(queue), request, parent);
}

// Builds and runs a window; a fatal error while filling ends it as cancelled.
template <class Build>
Response run(DataContext& ctx, std::string_view procedure, Build build)
{
    // Declared outside the lambda so that the window outlives beforeOpening and can be run below.
    std::unique_ptr<QueueTickList> window;
    // The builder does the filling as well as the construction, so a failure in either is handled
    // here. On false there may be no window at all, hence the return before window is used.
    if (!ui::ProcedureWindow::beforeOpening(procedure, [&] { window = build(); })) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    // Returns once the window has closed, by which time done has set the response read on the next
    // line.
    window->runModal();
    return window->response();
}

// Sets format, queue and orders for the production and feeding group lists. The description serves
// both as a column heading and as the name of the second order. It must run before numberNotZero,
// which needs the queue.
void groupList(TickListSetup& list, const char* description)
{
    list.format = std::string("40L(2)|M~Grp Code~@s8@200L(2)|M~") + description + "~@s68@14C|M~Sel~";
    // Three columns but four fields: GROUPNUMB comes last and has no column, being carried only so
    // that the tickable test can read it.
    list.queue = {WRK9::GROUPCODE, WRK9::GROUPDESC, ListField::drawnFor(WRK9::SELECTED), WRK9::GROUPNUMB};
    list.orders = {BrowseOrder{"Group Code", WRK9::GROUPCODEK}, BrowseOrder{description, WRK9::GROUPDESCK}};
}

}  // namespace

// A caption that is empty after clipping gives the fallback, and a longer one is cut at 80 chars:
// of 95 given, the first 80 are kept. The result is a copy, so it does not depend on the caller's
// text.
QString selectionCaption(std::string_view given, const QString& fallback)
{
    const std::string_view clipped = clip(given);
    if (clipped.empty()) return fallback;
    return QString::fromStdString(std::string(clipped.substr(0, 80)));
}

void noteTickLists()
{
    // The length is passed explicitly because a string_view does not promise a terminating zero.
    for (const Offered& o : kOffered)
        ui::noteChoiceList(QString::fromLatin1(o.procedure.data(), qsizetype(o.procedure.size())), &o.table());
}

// The setup goes to the base without a move, because procedure_ is still to be read from it. ctx_
// and procedure_ must both be set before the body, which uses them to find the stored ticks.
QueueTickList::QueueTickList(DataContext& ctx, TickListSetup setup, Queue queue, Request request, QWidget* parent)
    : ui::TickList(ctx, setup, parent), ctx_(ctx),
      procedure_(setup.procedure), queue_(std::move(queue)), request_(request)
{
    // Ticks that cannot be read end the opening: the window would show them
    // unticked, and its OK would store them so.
    presetTicks(tickedRowids(ctx_, procedure_));
    // procedure() is the window's procedure object, whereas procedure_ is the name under which the
    // ticks are stored.
    procedure().highlightFocus();
}

// Collects a RowTick for each listed row, unticked ones included, so that a tick the user has
// taken away is stored as well. With priorities false the priority is stored as 0: a ticked row 12
// with priority 3 becomes {12, true, 0} instead of {12, true, 3}.
void storeListTicks(DataContext& ctx, std::string_view procedure, ui::TickList& list, bool priorities)
{
    const auto listed = list.model().allRowids();
    // A failed read must not pass for an empty list. The loop below dereferences listed, so it
    // relies on this call not returning.
    if (!listed)
        GLOBALERRORHANDLER(ctx, procedure, UnreadTicksStep, 1, ErrorCode::DataError, "WRKTAB09",
                           list.model().failure(), UnreadTicksMessage);
    std::vector<RowTick> rows;
    for (const std::int64_t rowid : *listed) {
        const auto priority = priorities ? static_cast<std::uint16_t>(list.ticks().priority(rowid)) : std::uint16_t{0};
        rows.push_back({rowid, list.ticks().isTicked(rowid), priority});
    }
    // Called once with the complete set, after the loop, so nothing is stored if reading the rows
    // failed.
    storeQueueTicks(ctx, procedure, rows);
}

// Asks for priorities whichever list is open, although only the code lists in codeTickList set a
// priorityField.
void QueueTickList::storeTicks()
{
    storeListTicks(ctx_, procedure_, *this, true);
}

// Reached on both acceptance and rejection. The first call does the storing and settles the
// response; a later one only passes its result to the base class.
void QueueTickList::done(int result)
{
    if (!finished_) {
        // Set before any work, so that a call to done arriving while the ticks are being stored
        // does not store or queue them a second time.
        finished_ = true;
        procedure().setClosing();
        // A rejected window skips the guarded block, leaving the stored ticks and the queue
        // untouched. On acceptance the ticks are stored before queue_ runs, and a failure in
        // either turns the result into a rejection.
        if (result == QDialog::Accepted && !procedure().guard([&] {
                storeTicks();
                queue_(ctx_);
            }))
            result = QDialog::Rejected;
        // The base class gets the result as corrected above, so the dialog does not report
        // acceptance after a failed store.
        ui::TickList::done(result);
        // Completed needs both acceptance and a request other than Select. Under Select an
        // accepted window still stores and queues its ticks but answers Cancelled, so a caller
        // must not take Cancelled to mean that nothing was written.
        response_ = result == QDialog::Accepted && request_ != Request::Select ? Response::Completed : Response::Cancelled;
        ctx_.GLOBALRESPONSE = response_;
        return;
    }
    // The response from the first call stays as it was.
    ui::TickList::done(result);
}

std::unique_ptr<QueueTickList> whereIsAnimalTickList(DataContext& ctx, QWidget* parent)
{
    // Read before the filling and handed to the window, so a later change to GLOBALREQUEST does
    // not alter how done works out the response.
    const Request request = ctx.GLOBALREQUEST;
    fillWhereIsAnimalRows(ctx);
    TickListSetup setup = setupFor("SelMultipleWhereIsAnimal", QStringLiteral("Select Multiple Where-is-Animal Options"),
                                   QStringLiteral("Browsing Where-is-Animal Code Records"));
    // The bracketed columns share the heading that follows the bracket. The fields in queue follow
    // the columns in order, so a column added here needs its field at the same position there.
    setup.format = "[30L(2)|M~Code~@s3@200L(2)|M~Description~@s68@]|M~Where-is-Animal~14C|M~Sel~";
    setup.queue = {WRK9::GROUPCODE, WRK9::GROUPDESC, ListField::drawnFor(WRK9::SELECTED),
                   WRK9::GROUPNUMB};
    setup.orders = {BrowseOrder{"WIA Code", WRK9::GROUPCODEK}, BrowseOrder{"WIA Description", WRK9::GROUPDESCK}};
    setup.tickField = WRK9::SELECTED;
    // Rows are told apart by number here, so a row whose number is 0 can be shown but not ticked.
    setup.tickable = numberNotZero(setup, WRK9::GROUPNUMB);
    return openTickList(ctx, std::move(setup), queueWhereIsAnimal, request, parent);
}

// Unlike the where-is-animal list, this one goes by code: no number is carried, and a row with a
// blank code cannot be ticked.
std::unique_ptr<QueueTickList> userCommentTickList(DataContext& ctx, QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillUserCommentRows(ctx);
    TickListSetup setup = setupFor("SelMultipleUserComments", QStringLiteral("Select Multiple User Comment records"),
                                   QStringLiteral("Browsing User Defined Comments or Black Mark Records"));
    setup.format = "[40L(2)|M~Code~@s6@200L(2)|M~Description~@s68@]|M~Comment or Black Mark~14C|M~Sel~";
    setup.queue = {WRK9::ACTCODE, WRK9::ACTDESC, ListField::drawnFor(WRK9::SELECTED)};
    setup.orders = {BrowseOrder{"Comm Code", WRK9::ACTCODEK}, BrowseOrder{"Comment Description", WRK9::ACTDESCK}};
    setup.tickField = WRK9::SELECTED;
    setup.tickable = codeNotBlank(setup, WRK9::ACTCODE);
    setup.buttons.deselectOneTip = kSelectionDeselectOneTip;
    setup.cancelTip = kSelectionCancelTip;
    return openTickList(ctx, std::move(setup), queueUserComments, request, parent);
}

// Both category and repeatUnits go to the filling, and category also gives the caption. Neither is
// kept by the window, so the views need to last only for this call.
std::unique_ptr<QueueTickList> healthActivityTickList(DataContext& ctx, std::string_view category,
                                                      std::string_view repeatUnits, QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillHealthActivityRows(ctx, category, repeatUnits);
    TickListSetup setup = setupFor("SelMultipleHealthActivity",
                                   QString::fromStdString(healthActivityCaption(category)),
                                   QStringLiteral("Browsing Animal Health Activity Records"));
    // Nine columns for the nine fields queued below, paired by position: the columns headed S and
    // A show SPECIES and REPUNITS, and Interval and No show REPINTER and NOREPEATS.
    setup.format = "[40L(2)|M~Code~@s6@200L(2)|M~Description~@s68@20L(2)|M~Cat~@s3@]|M~Activity~"
                   "200L(2)|M~Treatment Group~@s68@"
                   "[12C|M~S~@n1@12C|M~A~@s1@]|M~R~"
                   "[30R(2)|M~Interval~@n6@30R(2)|M~No~@n6@]|M~Repeat~"
                   "14C|M~Sel~";
    setup.queue = {WRK9::ACTCODE,   WRK9::ACTDESC,  WRK9::GROUPCODE,
                   WRK9::SCDESCRIP, WRK9::SPECIES,  WRK9::REPUNITS,
                   WRK9::REPINTER,  WRK9::NOREPEATS, ListField::drawnFor(WRK9::SELECTED)};
    // The Entry locator on this order provides the input field that is fetched from the window
    // further down.
    setup.orders = {BrowseOrder{"Activity Code", WRK9::ACTCODEK, LocatorKind::Entry, -1, {},
                                QStringLiteral("Find by Activity Code .:")},
                    BrowseOrder{"Activity Description", WRK9::ACTDESCK},
                    BrowseOrder{"Category", WRK9::GROUPDESCK}};
    setup.tickField = WRK9::SELECTED;
    setup.tickable = codeNotBlank(setup, WRK9::ACTCODE);
    setup.buttons.selectOneSecond = true;
    setup.widthDlu = 520;
    setup.headerSort = false;
    auto window = openTickList(ctx, std::move(setup), queueHealthActivities, request, parent);
    // Exists only once the window is built, and is used without a null check, so an order with an
    // Entry locator has to remain in the setup.
    QLineEdit* find = window->browse().locatorEntry();
    find->setToolTip(QStringLiteral("Animal health activity code"));
    find->setStatusTip(find->toolTip());
    return window;
}

namespace {

// Common to the system code and vet visit lists, which differ in procedure name, category, count
// label and filling. The caller must have filled the rows and read the request already.
std::unique_ptr<QueueTickList> codeTickList(DataContext& ctx, std::string procedure, std::string_view category,
                                            QString countLabel, Request request, QWidget* parent)
{
    // Captures its own copy of procedure, and has to be made before the next statement moves the
    // original away. The copy is also needed because the function runs only when the window is
    // accepted, long after this call has returned.
    const auto queue = [procedure](DataContext& c) { queueSystemCodesByPriority(c, procedure); };
    // The category is used here only to look up the caption; it does not narrow the rows.
    TickListSetup setup = setupFor(std::move(procedure),
                                   QString::fromStdString(std::string(clip(GETSYSTEMCODECATDESCRIPTION(category)))),
                                   QStringLiteral("Browsing System Code Records"));
    setup.format = "[40L(2)|M~Code~@s6@200L(2)|M~Description~@s68@]|M~System~[30R(2)|M~Priority~@n6@14C|M~Sel~]|M~Sel~";
    setup.queue = {WRK9::ACTCODE, WRK9::ACTDESC, ListField::drawnFor(WRK9::SELPRIORITY),
                   ListField::drawnFor(WRK9::SELECTED)};
    setup.orders = {BrowseOrder{"Code", WRK9::ACTCODEK}, BrowseOrder{"Description", WRK9::ACTDESCK}};
    setup.countLabel = std::move(countLabel);
    // Gives each row a priority beside its tick; storeListTicks saves both, and the queue function
    // above then works by priority.
    setup.priorityField = WRK9::SELPRIORITY;
    setup.tickField = WRK9::SELECTED;
    setup.tickable = codeNotBlank(setup, WRK9::ACTCODE);
    setup.buttons.deselectOneTip = kSelectionDeselectOneTip;
    setup.cancelTip = kSelectionCancelTip;
    return openTickList(ctx, std::move(setup), queue, request, parent);
}

}  // namespace

// Category and breed choose the rows in the filling; only the category goes on, for the caption.
std::unique_ptr<QueueTickList> systemCodeTickList(DataContext& ctx, std::string_view category,
                                                  std::string_view breed, QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillSystemCodeRows(ctx, category, breed);
    return codeTickList(ctx, "SelMultipleSystemCodes", category, QStringLiteral("Selected Records .:"), request,
                        parent);
}

std::unique_ptr<QueueTickList> vetVisitCodeTickList(DataContext& ctx, QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillVetVisitCodeRows(ctx);
    // The fixed category supplies the caption alone, since the rows have already been filled
    // without it.
    return codeTickList(ctx, "SelMultipleVetVisitCodes", "ATTC", QStringLiteral("Records Selected .:"), request,
                        parent);
}

// The category affects only which rows are filled; the caption is the same for each category.
std::unique_ptr<QueueTickList> cancellationReasonTickList(DataContext& ctx, std::string_view category,
                                                          QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillCancellationReasonRows(ctx, category);
    TickListSetup setup = setupFor("SelMultipleCancellationReasons",
                                   QStringLiteral("Select Multiple Cancellation records"), QString());
    setup.format = "30L(2)|M~Code~@s3@200L(2)|M~Cancellation Code Description~@s68@14C|M~Sel~";
    setup.queue = {WRK9::CANCODE, WRK9::CANDESC, ListField::drawnFor(WRK9::SELECTED)};
    setup.orders = {BrowseOrder{"Cancellation Code", WRK9::CANCODEK},
                    BrowseOrder{"Cancellation Description", WRK9::CANDESCK}};
    setup.tickField = WRK9::SELECTED;
    setup.tickable = codeNotBlank(setup, WRK9::CANCODE);
    setup.buttons.selectOneSecond = true;
    return openTickList(ctx, std::move(setup), queueCancellationReasons, request, parent);
}

std::unique_ptr<QueueTickList> flockTickList(DataContext& ctx, QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillFlockRows(ctx);
    TickListSetup setup =
        setupFor("SelMultipleFlockNumbers", QStringLiteral("Select Multiple Flock Number records"), QString());
    setup.format = "[40L(2)|M~No~@s8@200L(2)|M~Name~@s68@]|M~Flock~14C|M~Sel~";
    // GROUPNUMB has no column in the format and is carried for the tickable test below.
    setup.queue = {WRK9::GROUPCODE, WRK9::GROUPDESC, ListField::drawnFor(WRK9::SELECTED),
                   WRK9::GROUPNUMB};
    setup.orders = {BrowseOrder{"Flock No", WRK9::GROUPCODEK}, BrowseOrder{"Flock Name", WRK9::GROUPDESCK}};
    setup.tickField = WRK9::SELECTED;
    setup.tickable = numberNotZero(setup, WRK9::GROUPNUMB);
    return openTickList(ctx, std::move(setup), queueFlocks, request, parent);
}

// repeatUnits is used only by the filling. A row is tickable by its code, so the stock, dosage and
// withdrawal figures are for display and do not decide whether it can be ticked.
std::unique_ptr<QueueTickList> dispensaryItemTickList(DataContext& ctx, std::string_view repeatUnits,
                                                      QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillDispensaryItemRows(ctx, repeatUnits);
    TickListSetup setup = setupFor("SelMultipleDispensaryItem",
                                   QStringLiteral("Select Multiple Dispensary Item records"), QString());
    setup.format = "[40L(2)|M~Code~@s6@200L(2)|M~Description~@s68@]|M~Dispensary Item~"
                   "[45R(2)|M~Units~@n-10.1@]|M~Stock~"
                   "[40R(2)|M~Dosage~@n8.1@]|M~Default~"
                   "[28R(2)|M~Meat~@n5@]|M~WD~"
                   "[30R(2)|M~Interval~@n6@12C|M~U~@s1@30R(2)|M~Number~@n6@]|M~Follow-Up Treatments~"
                   "14C|M~Sel~";
    // Paired with the nine columns by position. REPINTER comes before REPUNITS here, the reverse
    // of the health activity list, so the two queues cannot be swapped for one another.
    setup.queue = {WRK9::ACTCODE,   WRK9::ACTDESC,  WRK9::DPENUNITS,
                   WRK9::DOSAGE,    WRK9::MEATWDRAW, WRK9::REPINTER,
                   WRK9::REPUNITS,  WRK9::NOREPEATS, ListField::drawnFor(WRK9::SELECTED)};
    setup.orders = {BrowseOrder{"Code", WRK9::ACTCODEK, LocatorKind::Entry, -1, {},
                                QStringLiteral("Find by Dispensary Item .:")},
                    BrowseOrder{"Description", WRK9::ACTDESCK}};
    setup.tickField = WRK9::SELECTED;
    setup.tickable = codeNotBlank(setup, WRK9::ACTCODE);
    setup.buttons.deselectOneTip = kSelectionDeselectOneTip;
    setup.widthDlu = 520;
    auto window = openTickList(ctx, std::move(setup), queueDispensaryItems, request, parent);
    const QString tip = QStringLiteral("Un-Mark the selection of all the Records in the Browse List");
    // Set on the finished window, after its construction and before run shows it.
    window->deselectAllButton()->setToolTip(tip);
    window->deselectAllButton()->setStatusTip(tip);
    return window;
}

// The flock, which may be absent, goes only to the filling; the queue step is given the category
// alone. A blank caption falls back to the standard one.
std::unique_ptr<QueueTickList> productionGroupTickList(DataContext& ctx, std::optional<std::uint16_t> flock,
                                                       std::string_view category, std::string_view caption,
                                                       QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillProductionGroupRows(ctx, flock, category);
    TickListSetup setup =
        setupFor("SelMultipleProductionGroups",
                 selectionCaption(caption, QStringLiteral("Select Multiple Production Group records")), QString());
    groupList(setup, "Production Group Description");
    setup.tickField = WRK9::SELECTED;
    setup.tickable = numberNotZero(setup, WRK9::GROUPNUMB);
    // An owning copy for the closure below. That closure runs when the window is accepted, and the
    // text behind the category view might be gone by then.
    const std::string cat(category);
    return openTickList(ctx, std::move(setup),
                [cat](DataContext& c) { queueProductionGroups(c, cat); }, request, parent);
}

std::unique_ptr<QueueTickList> feedingGroupTickList(DataContext& ctx, std::string_view category,
                                                    std::string_view caption, QWidget* parent)
{
    const Request request = ctx.GLOBALREQUEST;
    fillFeedingGroupRows(ctx, category);
    TickListSetup setup =
        setupFor("SelMultipleFeedingGroups",
                 selectionCaption(caption, QStringLiteral("Select Multiple Feeding Group records")), QString());
    // Assigns the queue, so it has to stay ahead of the numberNotZero call.
    groupList(setup, "Feeding Group Description");
    setup.countLabel = QStringLiteral("Records Selected .:");
    setup.tickField = WRK9::SELECTED;
    setup.tickable = numberNotZero(setup, WRK9::GROUPNUMB);
    // Copied for the same reason as in the production group list: the queue function outlives this
    // call.
    const std::string cat(category);
    return openTickList(ctx, std::move(setup),
                [cat](DataContext& c) { queueFeedingGroups(c, cat); }, request, parent);
}

// The name passed on is that of the function itself, while the builder gives setupFor a literal.
// Renaming the function therefore means changing that literal and the kOffered entry too.
Response SelMultipleWhereIsAnimal(DataContext& ctx, QWidget* parent)
{
    return run(ctx, __func__, [&] { return whereIsAnimalTickList(ctx, parent); });
}

Response SelMultipleUserComments(DataContext& ctx, QWidget* parent)
{
    return run(ctx, __func__, [&] { return userCommentTickList(ctx, parent); });
}

// Capturing by reference works here because run calls the builder before it returns, while the
// arguments are still in scope.
Response SelMultipleHealthActivity(DataContext& ctx, std::string_view category, std::string_view repeatUnits,
                              QWidget* parent)
{
    return run(ctx, __func__, [&] { return healthActivityTickList(ctx, category, repeatUnits, parent); });
}

Response SelMultipleSystemCodes(DataContext& ctx, std::string_view category, std::string_view breed, QWidget* parent)
{
    return run(ctx, __func__, [&] { return systemCodeTickList(ctx, category, breed, parent); });
}

Response SelMultipleVetVisitCodes(DataContext& ctx, QWidget* parent)
{
    return run(ctx, __func__, [&] { return vetVisitCodeTickList(ctx, parent); });
}

Response SelMultipleCancellationReasons(DataContext& ctx, std::string_view category, QWidget* parent)
{
    return run(ctx, __func__, [&] { return cancellationReasonTickList(ctx, category, parent); });
}

Response SelMultipleFlockNumbers(DataContext& ctx, QWidget* parent)
{
    return run(ctx, __func__, [&] { return flockTickList(ctx, parent); });
}

Response SelMultipleDispensaryItem(DataContext& ctx, std::string_view repeatUnits, QWidget* parent)
{
    return run(ctx, __func__, [&] { return dispensaryItemTickList(ctx, repeatUnits, parent); });
}

// An absent flock is passed through unchanged, leaving fillProductionGroupRows to decide what it
// means.
Response SelMultipleProductionGroups(DataContext& ctx, std::optional<std::uint16_t> flock, std::string_view category,
                                std::string_view caption, QWidget* parent)
{
    return run(ctx, __func__, [&] { return productionGroupTickList(ctx, flock, category, caption, parent); });
}

Response SelMultipleFeedingGroups(DataContext& ctx, std::string_view category, std::string_view caption,
                             QWidget* parent)
{
    return run(ctx, __func__, [&] { return feedingGroupTickList(ctx, category, caption, parent); });
}

}  // namespace vlk::common
