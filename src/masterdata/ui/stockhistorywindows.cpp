/*
 * Lists the dispensary's stock snapshots by date beside the item lines of the highlighted one, and
 * lets the user compile, print or delete a snapshot. stockHistoryBrowse describes the snapshot
 * list and takes its lines from lineList; when the window is built, its dress hook calls
 * dressHistory, which hides unwanted buttons, adds Compile and Print and sets the lists side by
 * side. Lines follow their snapshot by the stock date. The registered procedure has two ways: in
 * the automatic mode it compiles without a window, otherwise it opens the browse.
 */
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/dispensarystock.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "masterdata/stockhistory.h"
#include "masterdata/ui/dispensarywindows.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "ui/procedurewindow.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// Shared by both lists, the registration and the windowless compile, so they go by one name.
constexpr const char* kProcedure = "BrwDispensaryStockHistory";

// The highlighted snapshot's lines, which are only read.
ui::FollowingList lineList()
{
    // A line belongs to the snapshot whose STOCKDATE equals its own; link is the field in the
    // lines, key the one in the snapshots.
    ui::FollowingList following;
    following.link = GUDSD::STOCKDATE;
    following.key = GUDSH::STOCKDATE;
    ui::BrowseMember& def = following.member;
    def.table = &GUSER02T::decl();
    def.procedure = kProcedure;
    def.listControl = 2;
    def.format = "[32L(2)|M~Code~C(0)@s6@180L(2)|M~Description~C(0)@s68@]|M~Dispensary Item~[38R(2)|M*~Units~C(0)@n-"
                 "10.1b@]|M~Stock~[45L(2)|M~Date~C(0)@d06B@48R(2)|M~Unit Price~C(0)@n-12.4b@]|M~Last Cost~64R(2)|M~"
                 "Total Value~L(10)@n-17.2b@";
    // The lines hold only the item's number. Code and description come from the item's record
    // through this first join, hence ListField(0, ...) in the queue.
    def.joins = {ui::ListJoin{&GUSER02B::decl(), GUDID::DPENNUMBK, GUDSD::DPENNUMB}};
    def.queue = {ui::ListField(0, GUDID::DPENCODE), ui::ListField(0, GUDID::DPENDESC), GUDSD::DPENUNITS,
                 GUDSD::COSTDATE, GUDSD::UNITPRICE, GUDSD::TOTVALUE};
    // Within the day by the item's code.
    ui::BrowseOrder order{QStringLiteral("Tab 2"), GUDSD::STOCKDATEK, ui::LocatorKind::None};
    // Column 0 of the queue is the joined DPENCODE, which the STOCKDATEK key does not sort by
    // itself.
    order.thenByColumn = 0;
    def.orders = {order};
    def.headerSort = false;
    def.deletes = false;
    // Opens no form whatever the request, and reports it as cancelled, so a line cannot be edited
    // from here.
    def.runForm = [](DataContext&, Request, std::int64_t, std::int64_t*, QWidget*) { return Response::Cancelled; };
    return following;
}

// Gives a null date when no row is highlighted, which callers must test for. The field must hold
// an integer, as std::get throws on a variant holding anything else.
Date highlightedDate(ui::MaintenanceBrowse& browse)
{
    const int row = browse.browse().currentRow();
    if (row < 0) return Date();
    return Date(static_cast<std::int32_t>(std::get<std::int64_t>(browse.model().value(row, GUDSH::STOCKDATE))));
}

void dressHistory(ui::MaintenanceBrowse& browse, const std::filesystem::path& settings)
{
    // Snapshots are only compiled and deleted, their lines only read.
    ui::ListPane& lines = browse.following(0);
    for (QPushButton* b : {browse.insertButton(), browse.editButton(), browse.printButton(), lines.insertButton(),
                           lines.editButton(), lines.deleteButton()}) {
        // Hidden and disabled both: a disabled button also ignores a click made by the program.
        // The snapshots' own delete button is not in the list and stays in use.
        b->setVisible(false);
        b->setEnabled(false);
    }
    // A value too large for its line is kept as 0: shown from the line's units and price.
    const int value = lines.member().columnOf(GUDSD::TOTVALUE);
    // The callback is asked per cell and role. Returning no value leaves the usual display alone;
    // only the total column's display text is ever replaced.
    showUnits(browse.context(), lines.model(), lines.member(), GUDSD::DPENUNITS,
              [value](const ui::BrowseModel& m, int row, int c, int role) -> std::optional<QVariant> {
                  if (c != value || role != Qt::DisplayRole) return std::nullopt;
                  // Kept in local variants because get_if returns pointers into them; taken from a
                  // temporary they would dangle.
                  const SqlValue unitsHeld = m.value(row, GUDSD::DPENUNITS);
                  const SqlValue dayHeld = m.value(row, GUDSD::COSTDATE);
                  const SqlValue priceHeld = m.value(row, GUDSD::UNITPRICE);
                  const auto* units = std::get_if<std::int64_t>(&unitsHeld);
                  const auto* day = std::get_if<std::int64_t>(&dayHeld);
                  const auto* price = std::get_if<std::int64_t>(&priceHeld);
                  // A line lacking an integer in any of the three is shown as stored.
                  if (!units || !day || !price) return std::nullopt;
                  // Quantities are stored as whole numbers with implied decimals, one for units
                  // and four for the price: 125 units stored are 12.5, and a price stored as 25000
                  // is 2.5000.
                  const Decimal worked = common::stockValue(decimalOfStoredUnits(*units, 1),
                                                            Date(static_cast<std::int32_t>(*day)),
                                                            decimalOfStoredUnits(*price, 4));
                  // A value that fits its field was stored properly, so the stored one is shown.
                  // Only one that does not fit is replaced by the worked value, in the column's
                  // own picture.
                  if (common::stockValueHeld(worked)) return std::nullopt;
                  return QString::fromStdString(formatPicture(worked, "@n-17.2b"));
              });
    auto* compile = new QPushButton(QStringLiteral("Compile"), &browse);
    auto* print = new QPushButton(QStringLiteral("Print"), &browse);
    // Compile goes to the front of the button row, Print to its end.
    browse.buttonRow()->insertWidget(0, compile);
    browse.buttonRow()->addWidget(print);

    // The snapshots left, their lines right.
    auto* layout = static_cast<QBoxLayout*>(browse.layout());
    // The list's parent widget is moved, not the bare list, so that what shares that widget moves
    // along.
    QWidget* column = lines.browse().parentWidget();
    auto* sides = new QHBoxLayout;
    // Taking a widget out of a layout neither deletes nor hides it; the browse remains its parent
    // until it is placed anew.
    layout->removeWidget(&browse.browse());
    layout->removeWidget(column);
    // Stretch 1 against 4: of 1000 spare pixels the snapshots get about 200 and the lines about
    // 800.
    sides->addWidget(&browse.browse(), 1);
    sides->addWidget(column, 4);
    layout->insertLayout(0, sides, 1);

    browse.procedure().on(compile, &QPushButton::clicked, [&browse, &lines] {
        common::CmpDispensaryStockHistory(browse.context());
        // The list is read again before the highlight is set, so that toFirst finds the row of a
        // snapshot just added.
        browse.browse().refresh();
        browse.browse().setCurrentRow(browse.model().toFirst());
        // A compile on the same day replaces the highlighted snapshot's lines.
        lines.browse().refresh();
    });
    // The settings path is captured by value, since a click comes after dressHistory has returned
    // and its reference parameter may be gone.
    browse.procedure().on(print, &QPushButton::clicked, [&browse, settings] {
        const Date day = highlightedDate(browse);
        // With no snapshot highlighted Print does nothing.
        if (day.isNull()) return;
        ui::QtReportHost host(browse.context().errors().port(), settings, &browse);
        PrtDispensaryStockHistory(browse.context(), host, day);
    });
}

ui::BrowseMember stockHistoryBrowse(AccessControl* access, const std::filesystem::path& settingsFile)
{
    ui::BrowseMember def;
    def.table = &GUSER02S::decl();
    def.procedure = kProcedure;
    def.caption = QStringLiteral("Browse Dispensary Item Stock History");
    def.listTip = def.caption;
    // Wide enough for the snapshot's dates and every column of its lines.
    def.widthDlu = 660;
    def.heightDlu = 240;
    def.format = "[45C|M~ Date~@d06b@]|M~Stock~";
    def.queue = {GUDSH::STOCKDATE};
    def.orders = {ui::BrowseOrder{QStringLiteral("Tab 1"), GUDSH::STOCKDATEDK, ui::LocatorKind::None}};
    def.headerSort = false;
    def.deleteTip = QStringLiteral("Delete the highlighted stock history");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form.member = stockHistoryMember();
    // Only a delete gets through to a form. Insert and change are refused with a message and
    // return Cancelled, leaving the table untouched. The captures are copies, because the function
    // runs long after this one has returned.
    def.runForm = [access, settingsFile](DataContext& ctx, Request request, std::int64_t rowid,
                                         std::int64_t* written, QWidget* parent) {
        if (request != Request::Delete) {
            ctx.errors().port().notify(request == Request::Insert ? "This form cannot be used to insert a record"
                                                                  : "This form cannot be used to update a record",
                                       "Invalid Request", Icon::Exclamation);
            return Response::Cancelled;
        }
        // Carries the member alone, with no input fields, as it serves only to delete.
        ui::FormDefinition form;
        form.member = stockHistoryMember();
        // Set before the form is run, so that the context carries the same request as the
        // argument.
        ctx.GLOBALREQUEST = request;
        return ui::runUpdateForm(ctx, form, rowid, access, settingsFile, parent, written);
    };
    def.following = {lineList()};
    def.dress = [settingsFile](ui::MaintenanceBrowse& browse) { dressHistory(browse, settingsFile); };
    return def;
}

}  // namespace

void registerStockHistoryProcedures(ui::ProcedureRegistry& registry)
{
    // The browse as every member opens; the monthly mode compiles and opens nothing.
    ui::ProcedureRegistry browse;
    ui::registerBrowse(browse, QString::fromUtf8(kProcedure), stockHistoryBrowse);
    // Copied out because the local registry is destroyed on return, and the lambda keeps its own
    // copy. The dereference relies on the name having just been registered.
    const ui::ProcedureRegistry::WindowFactory open = *browse.window(QString::fromUtf8(kProcedure));
    registry.addWindow(QString::fromUtf8(kProcedure), [open](ui::ProcedureHost& host, const QString& mode) -> QWidget* {
        // Any mode other than the automatic one is handed on unchanged to the usual factory.
        if (!isAutoCompMode(mode.toStdString())) return open(host, mode);
        // No window stands around this compile: the base's barrier for work
        // without a window stops a halt here.
        ui::ProcedureWindow::beforeOpening(kProcedure, [&] { autoCompileStockHistory(host.context()); });
        // There is no window to show after the compile, so the caller must be ready for a null
        // pointer.
        return nullptr;
    });
}

}  // namespace vlk::masterdata
