// BrwEmbryoFlushing: the flushing headers on four orders with, under them,
// the embryos of the highlighted flushing. The header buttons run the header
// form, the embryo buttons the embryo form; Transfer records the transfer of
// a frozen embryo, Remove takes a transfer back (both the area's rules,
// embryo/flushingbrowse.h), and Filter && Print starts the flushing report.
#include "embryo/flushingbrowse.h"

#include <QPushButton>

#include <memory>

#include "common/animalparent.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "embryo/embryotransfer.h"
#include "embryo/flushingheader.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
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

// The joins of the header list, in the order the queue names them.
enum HeaderJoin { Dam, SireOne, SireTwo, SireThree, FlushingOperator, MatingOperator };
// The list columns the orders sort on after their key.
constexpr int kDamColumn = 1;
// Both column constants count the header queue from zero: FLUSHDATE is 0, the dam's identity 1,
// LACTNUMB 2 and the first sire's identity 3. An entry moved or inserted near the front of
// def.queue needs these numbers changed with it, or the dam and sire orders sort on another
// column.
constexpr int kSireColumn = 3;

// The sequence of the returned list matters outside this function: Filter && Print turns the
// position of the current order into a report order through flushingReportOrder. An order inserted
// in the middle shifts those behind it, so that mapping has to change along with this list.
std::vector<BrowseOrder> headerOrders()
{
    BrowseOrder byDate{QStringLiteral("Flushing Date"), ADFLH::FLUSHDATEDK, ui::LocatorKind::Step};
    byDate.thenByColumn = kDamColumn;
    BrowseOrder byCategory{QStringLiteral("Embryo Category"), ADFLH::EMBCATEGORYK, ui::LocatorKind::Incremental};
    // The dam's identity comes from a joined record, not from the header table, so no header key
    // can deliver this order: the key is -1 and there is no locator. columnFirst puts the identity
    // column ahead of FLUSHDATE, so flushings of one dam stand together by date.
    BrowseOrder byDam{QStringLiteral("Biological Dam"), KeyId{-1}, ui::LocatorKind::None};
    byDam.thenBy = {ADFLH::FLUSHDATE.index};
    byDam.thenByColumn = kDamColumn;
    byDam.columnFirst = true;
    // Copied after byDam is complete, so the sire order inherits the missing key, the date as
    // second sort and columnFirst. Just the tab and the column differ; a change to byDam above
    // this line reaches both orders.
    BrowseOrder bySire = byDam;
    bySire.tab = QStringLiteral("Biological Sire");
    bySire.thenByColumn = kSireColumn;
    return {byDate, byCategory, byDam, bySire};
}

// Format, joins and queue are tied by position, not by name. The format lays out 26 columns from
// left to right and the queue fills them in the same sequence, so a column added to one must be
// added at the same place in the other.
void headerColumns(ui::BrowseMember& def)
{
    def.format = "[50L(2)|FM~Date~C(0)@d06B@]|FM~Flushing~"
                 "[62L(2)|FM~Dam~C(0)@s14@]|FM~Biological~"
                 "[18R(2)|FM~No.~C(0)@n3@]|FM~Lact~"
                 "[62L(2)|FM~Sire One~C(0)@s14@]|FM~Service~"
                 "[18R(2)|M~Age~C(0)@n3@14L(2)|M~Cat~C(0)@s2@26L(2)|M~F -> F~C(0)@t01B@]|M~Embryo~"
                 "[18R(2)|M~Deg~C(0)@n3@]|M~Number Embryos~"
                 "[16R(2)|M~1~C(0)@n3@16R(2)|M~1-~C(0)@n3@16R(2)|M~2~C(0)@n3@16R(2)|M~2-~C(0)@n3@"
                 "16R(2)|M~3~C(0)@n3@]|M~No Embryos/Grade~"
                 "[18R(2)|M~Imp~C(0)@n3@18R(2)|M~PC~C(0)@n3@16R(2)|M~M~C(0)@n3@16R(2)|M~F~C(0)@n3@]"
                 "|M~Implanted Embryo's~"
                 "[16R(2)|M~CL~C(0)@n3@18R(2)|M~Fol~C(0)@n3@]|M~Left Ovary~"
                 "[16R(2)|M~CL~C(0)@n3@18R(2)|M~Fol~C(0)@n3@]|M~Right Ovary~"
                 "[32L(2)|M~Flushing~C(0)@s6@32L(2)|M~Mating~C(0)@s6@]|M~Flock Operator~"
                 "[50L(2)|M~Date~C(0)@d06B@]|M~Insemination~"
                 "[62L(2)|M~Sire Two~C(0)@s14@62L(2)|M~Sire Three~C(0)@s14@]|M~Additional Service Sires~";
    // The sequence must stay that of HeaderJoin, because the queue picks its join by that number:
    // SireTwo is 2 and so reads the third entry here. The dam and the three sires come through
    // four separate declarations, which lets one row show four different animals; the two
    // operators are split for the same reason.
    def.joins = {ListJoin{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADFLH::BDAMNUMB},
                 ListJoin{&ZADATA01AA::decl(), ADAMDA::ANIMNUMBK, ADFLH::SIRENUMB1},
                 ListJoin{&ZADATA01AB::decl(), ADAMDB::ANIMNUMBK, ADFLH::SIRENUMB2},
                 ListJoin{&ZADATA01AC::decl(), ADAMDC::ANIMNUMBK, ADFLH::SIRENUMB3},
                 ListJoin{&GUHOPR02::decl(), GUHOPB::HOPRNUMBK, ADFLH::FHOPRNUMB},
                 ListJoin{&GUHOPR01::decl(), GUHOPA::HOPRNUMBK, ADFLH::MHOPRNUMB}};
    // The first 26 entries fill the columns of the format. FLUSHNUMB is the 27th and has no
    // column: it is the field that embryoList names as the key between the two lists. New visible
    // columns therefore go in before it.
    def.queue = {ADFLH::FLUSHDATE,
                 ListField(Dam, ADAMD::IDENNUMB),
                 ADFLH::LACTNUMB,
                 ListField(SireOne, ADAMDA::IDENNUMB),
                 ADFLH::EMBRYOAGE,
                 ADFLH::EMBCATEGORY,
                 ADFLH::FFPERIOD,
                 ADFLH::NODEGEMB,
                 ADFLH::NOGRADE1,
                 ADFLH::NOGRADE1M,
                 ADFLH::NOGRADE2,
                 ADFLH::NOGRADE2M,
                 ADFLH::NOGRADE3,
                 ADFLH::NOIMPEMB,
                 ADFLH::NOPOSCON,
                 ADFLH::NOMALES,
                 ADFLH::NOFEMALES,
                 ADFLH::NOCLLEFT,
                 ADFLH::NOFOLLEFT,
                 ADFLH::NOCLRIGHT,
                 ADFLH::NOFOLRIGHT,
                 ListField(FlushingOperator, GUHOPB::HOPRIDEN),
                 ListField(MatingOperator, GUHOPA::HOPRIDEN),
                 ADFLH::INSEMDATE,
                 ListField(SireTwo, ADAMDB::IDENNUMB),
                 ListField(SireThree, ADAMDC::IDENNUMB),
                 ADFLH::FLUSHNUMB};
}

// The same positional tie as in the header list: 16 columns in the format, 18 entries in the
// queue. The two at the end, FLUSHNUMB and SDAMNUMB, travel with the row without being shown.
void embryoColumns(ui::BrowseMember& m)
{
    m.format = "[52R(2)|FM~Number~C(0)@n13@24L(2)|FM~Q-T~C(0)@s3@24L(2)|FM~Q-G~C(0)@s3@]|FM~Embryo~"
               "[42L(2)|M~Flask~C(0)@s10@24L(2)|M~Can~C(0)@s3@36L(2)|M~Cane~C(0)@s8@"
               "80L(2)|M~Plug Colour~C(0)@s20@80L(2)|M~Straw Colour~C(0)@s20@]|M~Embryo Storage~"
               "[62L(2)|M~Surrogate Dam~C(0)@s14@50L(2)|M~Date~C(0)@d06B@26L(2)|M~Time~C(0)@t01B@"
               "16R(2)|M~SP~C(0)@n3B@32L(2)|M~Opr~C(0)@s6@80L(2)|M~CL Status~C(0)@s20@24L(2)|M~TS~C(0)@s3@]"
               "|M~Transfer Statistics~"
               "[44R(2)|M~Price~C(0)@n-10.2B@]|M~Embryo~";
    // The queue below names these joins by bare number: 0 is the quality code, 1 the grade code, 2
    // the transfer operator and 3 the surrogate dam. Changing the sequence here without changing
    // those numbers would read a field of one table through the join of another.
    m.joins = {ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADFLD::EMBQUALITY},
               ListJoin{&GDSCDE02::decl(), GDSCDB::SCNUMBERK, ADFLD::EMBQGRADE},
               ListJoin{&GUHOPR01::decl(), GUHOPA::HOPRNUMBK, ADFLD::THOPRNUMB},
               ListJoin{&ZADATA01AD::decl(), ADAMDD::ANIMNUMBK, ADFLD::SDAMNUMB}};
    m.queue = {ADFLD::EMBNUMB,        ListField(0, GDSCDA::SYSCODE), ListField(1, GDSCDB::SYSCODE),
               ADFLD::FLASK,          ADFLD::CANISTER,               ADFLD::CANE,
               ADFLD::PLUGCOLOUR,     ADFLD::STRAWCOLOUR,            ListField(3, ADAMDD::IDENNUMB),
               ADFLD::TRPDATE,        ADFLD::TRPTIME,                ADFLD::SYNCPERIOD,
               ListField(2, GUHOPA::HOPRIDEN), ADFLD::CLSTATUS,      ADFLD::TRPSTATUS,
               ADFLD::PRICE,          ADFLD::FLUSHNUMB,              ADFLD::SDAMNUMB};
}

// Starts from the rights of the flushing browse and replaces just the button entries, so the
// embryo buttons can be granted apart from the header buttons while the other settings stay common
// to both lists.
RightsList embryoListRights()
{
    RightsList r = flushingBrowseRights();
    r.entries = KitEntries{"InsertEmbBtn", "EditEmbBtn", "DeleteEmbBtn", ""};
    return r;
}

// Describes the lower list; nothing is read or opened yet. The host is captured by reference in
// runForm, so it has to outlive the browse that is built from this description.
ui::FollowingList embryoList(ui::ProcedureHost& host)
{
    ui::FollowingList f;
    // The link between the lists: an embryo row belongs to the highlighted flushing when its own
    // FLUSHNUMB equals the header's. Both sides must keep naming the same number.
    f.link = ADFLD::FLUSHNUMB;
    f.key = ADFLH::FLUSHNUMB;
    f.tab = QStringLiteral("Embryo Details");
    ui::BrowseMember& m = f.member;
    m.table = &ADREP04B::decl();
    m.procedure = std::string(FlushingBrowseProcedure);
    m.listControl = 2;
    m.listTip = QStringLiteral("Browsing Embryo Detail Records");
    embryoColumns(m);
    m.orders = {BrowseOrder{QString(), ADFLD::FLUSHEMBNUMBK, ui::LocatorKind::Step}};
    m.insertTip = QStringLiteral("Add a new Embryo Detail Record");
    m.editTip = QStringLiteral("Edit the Highlighted Embryo Detail Record");
    m.deleteTip = QStringLiteral("Delete the Highlighted Embryo Detail Record");
    m.form.member.table = &ADREP04B::decl();
    m.form.member.rights = embryoListRights();
    m.memos = {ui::MemoField{ADFLD::Remarks, QStringLiteral("Embryo Remark"),
                             QStringLiteral("The remarks of the highlighted embryo")}};
    m.runForm = [&host](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                        QWidget* parent) {
        // The flushing number is taken from the header table's current record and not from an
        // embryo row, since a new embryo has no row yet. The header buffer must therefore stand on
        // the highlighted flushing when an embryo button is pressed.
        const std::uint32_t flushing = ctx.access<ADREP04A>().rec().FLUSHNUMB;
        return UpdEmbryoFlushingDetail(ctx, flushing, request, rowid, placeOf(host, parent), written);
    };
    return f;
}

// The highlighted embryo of the embryo list, nullopt when it is empty.
std::optional<ADFLD::Record> highlightedEmbryo(ui::MaintenanceBrowse& browse)
{
    // Row id 0 stands for no highlighted row. Otherwise the record is fetched from the table
    // again, so the callers judge the stored embryo and not the list's picture of it. A failed
    // fetch gives nullopt just as an empty list does, and the result is a copy that later reads
    // into the buffer do not change.
    const std::int64_t rowid = browse.following(0).browse().currentRowid();
    auto e = browse.context().access<ADREP04B>();
    if (rowid == 0 || e->fetchRowid(rowid) != 0) return std::nullopt;
    return e.rec();
}

// The header list goes first because the embryo list hangs on its highlighted row. The focus,
// which the click moved to a button, then returns to the embryo table so the user can carry on
// from the keyboard.
void readAgain(ui::MaintenanceBrowse& browse)
{
    browse.mainList().browse().refresh();
    browse.following(0).browse().refresh();
    browse.following(0).browse().table()->setFocus();
}

// Filter && Print, and the embryo list's Transfer and Remove.
void dressFlushingBrowse(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host)
{
    // The highlighted row only shows that there is something to print; its record is not passed
    // on. What the report takes from the browse is the order, lowered by one for
    // flushingReportOrder: an at.order of 3 goes in as 2.
    browse.addButton(0, QStringLiteral("Filter && Print"), QStringLiteral("Print Embryo Flushing Statistics"),
                     [&browse, &host](const ui::Highlighted& at) {
                         if (at.rowid == 0) return;
                         FilterEmbryoFlushing(browse.context(), flushingReportOrder(at.order - 1),
                                              placeOf(host, &browse));
                     });
    QHBoxLayout* row = browse.followingButtonRow(0);
    QPushButton* transfer = ui::browseButton(ui::appIcon(ui::AppIcon::Select), QStringLiteral("Transfer"),
                                             QStringLiteral("Record Transfer Information for the Highlighted Embryo"), &browse);
    QPushButton* remove = ui::browseButton(ui::appIcon(ui::AppIcon::Delete), QStringLiteral("Remove"),
                                           QStringLiteral("Remove only the Mating Information"), &browse);
    // Positions 0 and 1 put Transfer and then Remove ahead of the buttons the row already holds.
    row->insertWidget(0, transfer);
    row->insertWidget(1, remove);
    // Remove answers to a rights entry of its own, RemoveEmbBtn, apart from the entries that
    // embryoListRights names for inserting, editing and deleting.
    browse.protectControl(remove, "RemoveEmbBtn");
    browse.procedure().on(transfer, &QPushButton::clicked, [&browse, &host] {
        const auto embryo = highlightedEmbryo(browse);
        if (!embryo) return;
        // The rule is asked before the window opens. A refusal comes back as the text to show, and
        // the handler leaves without reading the lists again, since nothing has changed.
        if (const auto refusal = transferRefusal(browse.context(), *embryo)) {
            reproduction::tellWarning(browse.context().errors().port(), *refusal);
            return;
        }
        // The embryo is named by its number, not by its row id. What the window answers is not
        // looked at, so both lists are read again after a cancel too.
        UpdEmbryoTransferDetail(browse.context(), embryo->EMBNUMB, FlushingBrowseProcedure, placeOf(host, &browse));
        readAgain(browse);
    });
    // Unlike Transfer, this handler asks no rule beforehand: removeTransfer receives the access
    // control and the user port along with the embryo number. The lists are read again whatever
    // came of it.
    browse.procedure().on(remove, &QPushButton::clicked, [&browse, &host] {
        const auto embryo = highlightedEmbryo(browse);
        if (!embryo) return;
        removeTransfer(browse.context(), embryo->EMBNUMB, host.accessControl(), browse.context().errors().port());
        readAgain(browse);
    });
    // Both want an embryo to work on.
    const auto enable = [&browse, transfer, remove] {
        // Counts the rows of the model at the moment of the call, so the same function serves at
        // start and after each of the signals below.
        const bool any = browse.following(0).model().rowCount() > 0;
        transfer->setEnabled(any);
        remove->setEnabled(any);
    };
    ui::BrowseModel& embryos = browse.following(0).model();
    // A reset covers a list that is read afresh, for instance for another flushing; the other two
    // signals cover rows that come and go singly. The Transfer button is the context object, so Qt
    // drops these connections when it is destroyed.
    QObject::connect(&embryos, &QAbstractItemModel::modelReset, transfer, enable);
    QObject::connect(&embryos, &QAbstractItemModel::rowsInserted, transfer, enable);
    QObject::connect(&embryos, &QAbstractItemModel::rowsRemoved, transfer, enable);
    // The signals report later changes only, so the state at opening has to be set by hand.
    enable();
}

}  // namespace

// Builds a description of the window and opens nothing. Several of its callbacks hold the host by
// reference, which means the host must live at least as long as the browse that uses them.
ui::BrowseMember BrwEmbryoFlushing(ui::ProcedureHost& host)
{
    ui::BrowseMember def;
    def.table = &ADREP04A::decl();
    def.procedure = std::string(FlushingBrowseProcedure);
    def.caption = QStringLiteral("Browse Flushing Statistics Records");
    def.listTip = QStringLiteral("Browsing Embryo Flushing Header Records");
    def.widthDlu = 640;
    def.heightDlu = 330;
    headerColumns(def);
    def.orders = headerOrders();
    def.insertTip = QStringLiteral("Add a new Embryo Flushing Header Record");
    def.editTip = QStringLiteral("Edit the Highlighted Embryo Flushing Header Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Embryo Flushing Header Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form.member.table = &ADREP04A::decl();
    // A flushing belongs to its donor.
    def.form.member.parent = common::animalNamedBy(ADFLH::BDAMNUMB);
    def.form.member.rights = flushingBrowseRights();
    def.form.setUpRights = [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); };
    def.memos = {ui::MemoField{ADFLH::Remarks, QStringLiteral("Flushing Remarks"),
                               QStringLiteral("The remarks of the highlighted flushing")}};
    // The header form finds its record by request and row id alone, unlike the embryo form, which
    // also needs the number of its flushing.
    def.runForm = [&host](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                          QWidget* parent) {
        return UpdEmbryoFlushingHeader(ctx, request, rowid, placeOf(host, parent), written);
    };
    // The single following list has index 0, the number that highlightedEmbryo, readAgain and
    // dressFlushingBrowse use to reach it. Another list placed in front would turn those calls to
    // the wrong one.
    def.following = {embryoList(host)};
    // Dressing reaches for the embryo list, its model and its button row, so it has to run on a
    // browse whose following list already exists.
    def.dress = [&host](ui::MaintenanceBrowse& browse) { dressFlushingBrowse(browse, host); };
    return def;
}

// The builder functions are passed, not called, so a description is made when there is a host to
// make it for. The name registered for the flushing browse is the same constant that its
// description carries as procedure.
void registerEmbryoProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerHostBrowse(registry, QString::fromUtf8(FlushingBrowseProcedure), BrwEmbryoFlushing);
    ui::registerHostBrowse(registry, QString::fromUtf8(StockBrowseProcedure), BrwEmbryoStock);
}

}  // namespace vlk::embryo
