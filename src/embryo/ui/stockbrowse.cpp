// BrwEmbryoStock: every embryo of every flushing (or those its filter keeps)
// from the list BldEmbryoStockTable builds in the window's own WRKTAB10, on
// nine orders, with the stock's print in the tab's order, the transfer of a
// frozen embryo (its row showing the transfer at once) and the filter.
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB10.h"
#include "embryo/embryostock.h"
#include "embryo/embryotransfer.h"
#include "embryo/stockfilter.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "reports/plans/embryoprints.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/filterwindow.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::embryo {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// The joins of the list: the embryo, and through it its codes and operator.
enum StockJoin { Embryo, Method, TransferOperator, Status };

// What the window keeps between its filters.
struct StockState {
    // The choice as the filter last handed it back. It seeds the next filter window and is read
    // again when the print runs, so list and print go by the same ticks.
    StockFilterChoice choice;
    bool filled = false;     // a build left rows in the list
};

// One entry for each tab, in tab order. The number of the chosen order is passed on to the print
// in BrwEmbryoStock, so moving or inserting an entry here also changes what the print is told.
std::vector<BrowseOrder> stockOrders()
{
    // Shorthand for the orders whose locator is an entry field with its own prompt. Both texts are
    // read as Latin-1, so they must stay within that character set.
    const auto entry = [](const char* tab, KeyId key, const char* prompt) {
        BrowseOrder o{QString::fromLatin1(tab), key, ui::LocatorKind::Entry};
        o.prompt = QString::fromLatin1(prompt);
        return o;
    };
    // Number and flush date are found by typing in the list and need no prompt; the transplant
    // date, last, steps through the rows instead.
    return {BrowseOrder{QStringLiteral("Embryo Number"), WRKA::EMBNUMBK, ui::LocatorKind::Incremental},
            BrowseOrder{QStringLiteral("Flush Date"), WRKA::FLUSHDATEDK, ui::LocatorKind::Incremental},
            entry("Surrogate Dam", WRKA::SDAMIDENK, "Find by Surrogate Dam Identity .:"),
            entry("Biological Dam", WRKA::BDAMIDENK, "Find by Biological Dam Identity .:"),
            entry("Biological Sire", WRKA::SIREIDENK, "Find by Sire Identity .:"),
            entry("Embryo Category", WRKA::EMBCATEGORYK, "Embryo Category Rating .:"),
            entry("Embryo Quality", WRKA::EMBQUALITYK, "Find by Embryo Quality .:"),
            entry("Flask/Canister", WRKA::FLASKCANISTERCANEK, "Find by Flask Identity .:"),
            BrowseOrder{QStringLiteral("Transplant Date"), WRKA::TRPDATEDK, ui::LocatorKind::Step}};
}

// Fills the three parts of the definition that must agree with each other: the format string, the
// joins and the queue. The queue's fields are matched to the format's columns by position alone.
void stockColumns(ui::BrowseMember& def)
{
    // Twenty-five columns, bracketed into groups under a shared heading. The B at the end of a
    // picture leaves a zero blank, so an embryo without a transfer date or price shows an empty
    // cell instead of a zero value.
    def.format = "[52R(2)|FM~Number~C(0)@n13@]|FM~Embryo~"
                 "50L(2)|FM~Flush Date~C(0)@d06B@"
                 "[62L(2)|FM~Iden Number~C(0)@s14@]|FM~Surrogate Dam~"
                 "[62L(2)|M~Iden Number~C(0)@s14@]|M~Biological Dam~"
                 "[62L(2)|M~Iden Number~C(0)@s14@]|M~Biological Sire~"
                 "[14L(2)|M~Cat~C(0)@s2@18R(2)|M~Age~C(0)@n3B@26L(2)|M~F -> F~C(0)@t01B@28L(2)|M~Qual~C(0)@s6@"
                 "24L(2)|M~ES~C(0)@s3@24L(2)|M~PM~C(0)@s3@42L(2)|M~Flask~C(0)@s10@24L(2)|M~Can~C(0)@s3@"
                 "36L(2)|M~Cane~C(0)@s8@80L(2)|M~Plug Colour~C(0)@s20@80L(2)|M~Straw Colour~C(0)@s20@]|M~Embryo~"
                 "[32L(2)|M~Opr Iden~C(0)@s6@]|M~Flushing~"
                 "[50L(2)|M~Date~C(0)@d06B@26L(2)|M~Time~C(0)@t01B@16R(2)|M~SP~C(0)@n3B@"
                 "80L(2)|M~CL Status~C(0)@s20@24L(2)|M~TS~C(0)@s3@32L(2)|M~Opr Iden~C(0)@s6@"
                 "52L(2)|M~Preg Status~C(0)@s12@]|M~Transfer Information~"
                 "[44R(2)|M~Price~C(0)@n-10.2B@]|M~Embryo~";
    // The sequence is that of StockJoin, whose enumerators serve as positions in this list. The
    // first join starts from the work table's embryo number; the other three hang on the embryo's
    // record, so Embryo has to come before them.
    def.joins = {ListJoin{&ADREP04B::decl(), ADFLD::EMBNUMBK, WRKA::EMBNUMB},
                 ListJoin{&GDSCDE04::decl(), GDSCDD::SCNUMBERK, ADFLD::EMBPRESMETH, Embryo},
                 ListJoin{&GUHOPR01::decl(), GUHOPA::HOPRNUMBK, ADFLD::THOPRNUMB, Embryo},
                 ListJoin{&GDSCDE03::decl(), GDSCDC::SCNUMBERK, ADFLD::EMBSTATUS, Embryo}};
    // One field for each column of the format, in the same sequence: the tenth column, ES, takes
    // the Status code and the eleventh, PM, the Method code. Adding a column means adding its
    // field at the same place here.
    def.queue = {WRKA::EMBNUMB,
                 WRKA::FLUSHDATE,
                 WRKA::SDAMIDEN,
                 WRKA::BDAMIDEN,
                 WRKA::SIREIDEN1,
                 WRKA::EMBCATEGORY,
                 WRKA::EMBRYOAGE,
                 WRKA::FFPERIOD,
                 WRKA::EMBQUALITY,
                 ListField(Status, GDSCDC::SYSCODE),
                 ListField(Method, GDSCDD::SYSCODE),
                 WRKA::FLASK,
                 WRKA::CANISTER,
                 WRKA::CANE,
                 ListField(Embryo, ADFLD::PLUGCOLOUR),
                 ListField(Embryo, ADFLD::STRAWCOLOUR),
                 WRKA::FFOPRIDEN,
                 ListField(Embryo, ADFLD::TRPDATE),
                 ListField(Embryo, ADFLD::TRPTIME),
                 ListField(Embryo, ADFLD::SYNCPERIOD),
                 ListField(Embryo, ADFLD::CLSTATUS),
                 ListField(Embryo, ADFLD::TRPSTATUS),
                 ListField(TransferOperator, GUHOPA::HOPRIDEN),
                 WRKA::PREGSTAT,
                 ListField(Embryo, ADFLD::PRICE)};
}

// The rows of the work table; a count that cannot be read is said and ends
// the window, never shown as a number nor taken for an empty list.
std::int64_t stockRows(DataContext& ctx)
{
    return common::countOrHalt(ctx.access<WRKTAB10>().manager(), StockBrowseProcedure, 5,
                               "Unable to Read Work Table record");
}

// The list's rows as they stand, told under it; the filter state on its button.
void showFilter(ui::MaintenanceBrowse& browse, QPushButton& filter, StockState& state)
{
    // A filter counts as set when at least one option is ticked, whatever the number of rows it
    // left.
    ui::showFilterState(filter, state.choice.count() != 0);
    // The flag is raised here but not lowered: when a filter finds nothing after an earlier list
    // had rows, it stays set and closing still empties the table.
    if (stockRows(browse.context()) > 0) state.filled = true;
    browse.browse().refresh();
    browse.refreshSummaries();
    browse.browse().table()->setFocus();
}

// Runs once the browse exists: builds the first list, then adds the two buttons. Their handlers
// hold the browse and the host by reference, so both must outlive the buttons.
void dressStockBrowse(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host, std::shared_ptr<StockState> state)
{
    // Every embryo as the window opens, in the window's own list.
    BldEmbryoStockTable(browse.context());
    state->filled = stockRows(browse.context()) > 0;
    browse.browse().refresh();
    browse.refreshSummaries();
    browse.addButton(0, QStringLiteral("Transfer"), QStringLiteral("Record Transfer Information for the Highlighted Embryo"),
                     [&browse, &host](const ui::Highlighted& at) {
                         // With no row highlighted, as in an empty list, there is no embryo to
                         // transfer and the click does nothing.
                         if (!at.record) return;
                         // The cast rests on the browse being defined over WRKTAB10, so the
                         // highlighted record is a WRKA record.
                         const auto& row = *static_cast<const WRKA::Record*>(at.record);
                         UpdEmbryoTransferDetail(browse.context(), row.EMBNUMB, StockBrowseProcedure,
                                                 placeOf(host, &browse));
                         // The transfer's date, time and status columns come through the Embryo
                         // join, so reading the rows again shows them without building the work
                         // table anew.
                         browse.browse().refresh();
                         browse.browse().table()->setFocus();
                     });
    // The handler needs the button that addButton has yet to return. It therefore captures a
    // shared slot, empty at first and filled by the assignment that follows, and reads it when
    // clicked.
    auto filter = std::make_shared<QPushButton*>(nullptr);
    *filter = browse.addButton(1, QStringLiteral("Set Filter"), QStringLiteral("Filter the Embryo Stock Information"),
                               [&browse, &host, state, filter](const ui::Highlighted&) {
                                   // The result is not needed: after a cancel the choice comes
                                   // back as it was, and showFilter then merely draws the same
                                   // state again.
                                   FilterEmbryoStock(browse.context(), state->choice, placeOf(host, &browse));
                                   showFilter(browse, **filter, *state);
                               });
    // The first list is unfiltered and was counted and refreshed above, so the button's state is
    // all that is left to set.
    ui::showFilterState(**filter, false);
}

}  // namespace

// Only describes the window; the work table is not touched until dress runs. The host is captured
// by reference and must outlive the window.
ui::BrowseMember BrwEmbryoStock(ui::ProcedureHost& host)
{
    // Shared by the report, dress and closing handlers, which run after this function has
    // returned.
    auto state = std::make_shared<StockState>();
    ui::BrowseMember def;
    def.table = &WRKTAB10::decl();
    def.procedure = std::string(StockBrowseProcedure);
    def.caption = QStringLiteral("Browse Embryo Stock Information");
    def.listTip = QStringLiteral("Browsing the Embryo Stock Information");
    def.widthDlu = 640;
    def.heightDlu = 300;
    stockColumns(def);
    def.orders = stockOrders();
    def.updates = false;
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form.member.table = &WRKTAB10::decl();
    def.form.member.rights.window = std::string(StockBrowseProcedure);
    def.form.member.rights.controlList = paddedControlList({"Access"});
    def.form.member.rights.entries = KitEntries{"", "", "", ""};
    def.memos = {ui::MemoField{WRKA::Remark, QStringLiteral("Transplant comment"),
                               QStringLiteral("The remarks of the highlighted embryo")}};
    // Counts the work table each time the summary is refreshed, so under a filter it gives the
    // filtered number.
    def.summaries = {ui::SummaryLabel{QStringLiteral("Number of Embryo Stock Records .:"),
                                      [](DataContext& ctx, const void*) { return ui::countShown(stockRows(ctx)); }}};
    def.printButton = true;
    def.printTip = QStringLiteral("Print Embryo Stock Information");
    // The choice is read when the print is asked for, not when the window opens. With two ticks
    // and locality 'N' the flask print runs; with two ticks and 'T', or with no tick at all, the
    // other one does. The count is at most the eleven ticks, so it fits the narrow type.
    def.report = [state](DataContext& ctx, reports::ReportHost& reportHost, int order) {
        const StockFilterChoice& c = state->choice;
        const auto count = static_cast<std::uint8_t>(c.count());
        return count != 0 && c.locality == 'N'
                   ? reports::PrintEmbryoStockFlask(ctx, reportHost, static_cast<std::uint8_t>(order), count, c.flags)
                   : reports::PrintEmbryoStockTransfered(ctx, reportHost, static_cast<std::uint8_t>(order), count,
                                                         c.flags);
    };
    def.dress = [&host, state](ui::MaintenanceBrowse& browse) { dressStockBrowse(browse, host, state); };
    // The work table is emptied on closing only if some build put rows in it.
    def.closing = [state](ui::MaintenanceBrowse& browse) {
        if (state->filled) common::EMPTYWORKTABLE10(browse.context(), StockBrowseProcedure);
    };
    return def;
}

}  // namespace vlk::embryo
