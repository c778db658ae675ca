// BrwHistoricalStats: the history of one animal of any kind in the animal
// frame: its transactions newest first and, for the one highlighted, its
// culling or mortality reasons, its buyers and its sellers, each list with
// the remarks of its highlighted row. The transactions are kept through the
// history form; buyers and sellers through theirs; the reasons only through
// the history form.
#include "animals/historybrowse.h"

#include <memory>

#include "animals/ui/animalrecordwindows.h"
#include "animals/ui/historyforms.h"
#include "common/animal/animalstepping.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "ui/procedureregistry.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// The frame the lists' forms run for: they take its animal, not whatever
// another window handed over since.
struct ShownBy {
    // Null until the frame's dress callback sets it, and until then animal() answers 0. The frame
    // is asked at each call, so after stepping to another animal the forms get the new number. The
    // pointer owns nothing.
    common::AnimalFrame* frame = nullptr;
    std::uint32_t animal() const { return frame ? frame->shown().number : 0; }
};

// Takes the rights of the history browse and exchanges the entries for those of the buyer or
// seller list, in the order insert, edit, delete; the fourth stays empty.
RightsList rightsFor(std::string_view insert, std::string_view edit, std::string_view remove)
{
    RightsList list = historyBrowseRights();
    list.entries = KitEntries{std::string(insert), std::string(edit), std::string(remove), std::string()};
    return list;
}

// A sort order after the key by a joined column (the rows of one
// transaction are few).
BrowseOrder byColumn(KeyId key, int column)
{
    // The column counts from 0 in the list's queue: 0 is the reason's code in reasonList, 1 the
    // name in the buyers' and sellers' lists. Moving queue entries therefore changes the sort.
    BrowseOrder order{QString(), key, ui::LocatorKind::Step};
    order.thenByColumn = column;
    return order;
}

// Builds the leading list, which goes by the frame's animal; the reasons, buyers and sellers go by
// its highlighted row. The run callback keeps its own copies of settings and of the shared
// pointer, but the host by reference.
common::AnimalFrameList historyList(ui::ProcedureHost& host, std::filesystem::path settings,
                                    std::shared_ptr<ShownBy> shown)
{
    common::AnimalFrameList list;
    ui::BrowseMember& m = list.member;
    m.table = &ADHIS01A::decl();
    m.procedure = std::string(HistoryBrowseProcedure);
    m.listTip = QStringLiteral("Browsing Historical Statistics");
    m.format = "[4C|M~Sts~@s1@](11)|M~CN~[20L(2)|M~Code~C(0)@s3@145L(2)|M~Transaction Description~C(0)@s68@"
               "40L(2)|M~Date~L(12)@d06B@]|M~Historical Transaction~";
    // The first four entries fill the columns. HISNUMB is carried for the lists that follow this
    // one, ANIMNUMB for the link to the animal and CANCODE for the join that finds code and
    // description.
    m.queue = {ADHIS::CNOTFLAG, ListField(0, GDSCDA::SYSCODE), ListField(0, GDSCDA::SCDESCRIP), ADHIS::TRNDATE,
               ADHIS::HISNUMB, ADHIS::ANIMNUMB, ADHIS::CANCODE};
    m.joins = {ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADHIS::CANCODE}};
    // Newest first, also among the transactions of one day.
    BrowseOrder newest{QString(), ADHIS::ANIMNUMBTRNDATEDK, ui::LocatorKind::Step, ADHIS::TRNDATE.index};
    // The key sorts by animal and date alone. Of two transactions on one day, numbered 41 and 42,
    // the descending number puts 42 on top.
    newest.thenBy = {ADHIS::HISNUMB.index};
    newest.thenByDescending = true;
    m.orders = {newest};
    m.memos = {ui::MemoField{ADHIS::Remarks, QStringLiteral("Historical Transaction Remarks"),
                             QStringLiteral("Any remarks with regard to the cancellation")}};
    m.insertTip = QStringLiteral("Add a new Historical Transaction");
    m.editTip = QStringLiteral("Edit the Highlighted Historical Transaction");
    m.deleteTip = QStringLiteral("Delete the Highlighted Historical Transaction");
    m.levelTest = true;
    m.form.member = historyMember();
    // The frame outlives every form it opened.
    m.runForm = [&host, settings, shown](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t*,
                                         QWidget* parent) {
        // The animal is asked for when the form is run, not when the list is built; at that
        // earlier time the frame is not known yet.
        return UpdHistoricalStats(ctx, host.accessControl(), request, shown->animal(), rowid, settings, parent,
                                  [&host](QWidget& window, const RightsList& rights) {
                                      host.setUpRights(window, rights);
                                  });
    };
    // Ties this list to the animal itself, where the other three are tied to a transaction through
    // follows, link and key.
    list.animal = ADHIS::ANIMNUMB;
    list.tab = QStringLiteral("Tab 2");
    list.recordName = QStringLiteral("Historical Transaction");
    return list;
}

// Shows two pairs of columns, the culling reason and the user's mortality reason, each looked up
// by its own number in the reason row.
common::AnimalFrameList reasonList()
{
    common::AnimalFrameList list;
    ui::BrowseMember& m = list.member;
    m.table = &ADHIS01B::decl();
    m.procedure = std::string(HistoryBrowseProcedure);
    m.listTip = QStringLiteral("Browsing Cancellation Mortality/Culling Reasons Records");
    m.format = "[20L(2)|FM~Code~C(0)@s3@100L(2)|FM~Description~C(0)@s68@]|FM~Cancellation/Mortality/Culling Reason~"
               "[20L(2)|FM~Code~C(0)@s3@272L(2)|FM~Description~L(17)@s68@]|FM~User Mortality Reason~L(12)";
    // The first argument of ListField is the place in joins below: 1 is the culling reason's
    // system code, 0 the user's mortality code. Exchanging the joins without these numbers would
    // put fields of one table to the other.
    m.queue = {ListField(1, GDSCDA::SYSCODE), ListField(1, GDSCDA::SCDESCRIP), ListField(0, GUUCDA::USERCODE),
               ListField(0, GUUCDA::UCDESCRIP), ADCUL::HISNUMB, ADCUL::MORTREASON, ADCUL::CULLREASON};
    m.joins = {ListJoin{&GUSCDE01_decl, GUUCDA::UCNUMBERK, ADCUL::MORTREASON},
               ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADCUL::CULLREASON}};
    m.orders = {byColumn(ADCUL::HISNUMBK, 0)};
    m.memos = {ui::MemoField{ADCUL::Remarks, QStringLiteral("Mortality/Culling Reason Remarks"),
                             QStringLiteral("Any remarks with regard to the cancellation/culling")}};
    // Changed only through the history form.
    m.updates = false;
    // Table and rights are still given although the list offers no updates of its own.
    m.form.member.table = &ADHIS01B::decl();
    m.form.member.rights = historyBrowseRights();
    // 0 is the place of the transaction list among the frame's lists. Rows appear whose
    // ADCUL::HISNUMB equals the ADHIS::HISNUMB of the highlighted transaction.
    list.follows = 0;
    list.link = ADCUL::HISNUMB;
    list.key = ADHIS::HISNUMB;
    list.tab = QStringLiteral("Tab 2");
    list.beside = true;
    return list;
}

// Builds the buyers' or the sellers' list. The branches set what differs, such as table, columns,
// texts, rights and link field; what follows them holds for both, the form and the tie to the
// transaction list included.
common::AnimalFrameList partyList(AccessControl* access, Party party, std::filesystem::path settings,
                                  std::shared_ptr<ShownBy> shown)
{
    const bool buyer = party == Party::Buyer;
    common::AnimalFrameList list;
    ui::BrowseMember& m = list.member;
    m.table = buyer ? &ADHIS01C::decl() : &ADHIS01D::decl();
    m.procedure = std::string(HistoryBrowseProcedure);
    if (buyer) {
        m.listTip = QStringLiteral("Browsing Buyer Records");
        m.format = "[20L(2)|M~Code~C(0)@s3@]|M~Trf~100L(2)|M~Buyer Name~C(0)@s40@[12L(12)|MI~B~C(0)@n3@E(,,,0FFFFFFH)](9)|M~Pr~"
                   "75L(2)|M~Tel Number~C(0)@s20@44L(2)|M~Price~@n10.2@";
        // The first five entries go with the five columns of the format, PRMOWNER with the narrow
        // one that holds the icon. The last three have no column; HISNUMB is the link, the other
        // two feed the joins.
        m.queue = {ListField(1, GDSCDA::SYSCODE), ListField(0, GUBUY::BUYERNAME), ADBUY::PRMOWNER,
                   ListField(0, GUBUY::TELNUMBER), ADBUY::PRICE, ADBUY::HISNUMB, ADBUY::BUYNUMB, ADBUY::TRFCODE};
        m.joins = {ListJoin{&GUSER04A_decl, GUBUY::BUYNUMBK, ADBUY::BUYNUMB},
                   ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADBUY::TRFCODE}};
        // A value of 1 draws the tick; no icon is listed for another value.
        m.icons = {{ADBUY::PRMOWNER, {{1, ui::listMark(ui::ListMark::Tick)}}}};
        m.orders = {byColumn(ADBUY::HISNUMBK, 1)};
        // A descending header sort marks the buyers' header in a blue of its own.
        m.sortColours.descendingHeader = QColor(0x5F, 0x9E, 0xA0);
        m.memos = {ui::MemoField{ADBUY::Remarks, QStringLiteral("Remarks .:"),
                                 QStringLiteral("Any remarks with regard to the purchase")}};
        m.insertTip = QStringLiteral("Add a new Buyer record");
        m.editTip = QStringLiteral("Edit the Highlighted Buyer record");
        m.deleteTip = QStringLiteral("Delete the Highlighted Buyer record");
        m.form.member.rights = rightsFor(BuyerInsertEntry, BuyerEditEntry, BuyerDeleteEntry);
        list.link = ADBUY::HISNUMB;
        list.tab = QStringLiteral("Buyers");
    } else {
        m.listTip = QStringLiteral("Browsing Seller Records");
        m.format = "[20L(2)|M~Code~C(0)@s3@]|M~Trf~120L(2)|M~Seller Name~C(0)@s30@80L(2)|M~Tel Number~C(0)@s20@"
                   "44L|M~Price~L(2)@n-11.2@";
        // Has no counterpart to the buyers' primary mark, so four entries are shown and three
        // carried. The joins keep the buyers' order, the party at 0 and the transfer code at 1.
        m.queue = {ListField(1, GDSCDA::SYSCODE), ListField(0, GUSEL::SELLERNAME), ListField(0, GUSEL::TELNUMBER),
                   ADSEL::PRICE, ADSEL::HISNUMB, ADSEL::SELNUMB, ADSEL::TRFCODE};
        m.joins = {ListJoin{&GUSER05A_decl, GUSEL::SELNUMBK, ADSEL::SELNUMB},
                   ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADSEL::TRFCODE}};
        m.orders = {byColumn(ADSEL::HISNUMBK, 1)};
        m.memos = {ui::MemoField{ADSEL::Remarks, QStringLiteral("Remarks .:"),
                                 QStringLiteral("Any remarks with regard to the purchase")}};
        m.insertTip = QStringLiteral("Add a new Seller Record");
        m.editTip = QStringLiteral("Edit the Highlighted Seller Record");
        m.deleteTip = QStringLiteral("Delete the Highlighted Seller Record");
        m.form.member.rights = rightsFor(SellerInsertEntry, SellerEditEntry, SellerDeleteEntry);
        list.link = ADSEL::HISNUMB;
        list.tab = QStringLiteral("Sellers");
    }
    // Has to come after the branches, which choose the table; the form then works on the same one
    // as the list.
    m.form.member.table = m.table;
    // Kept through the buttons alone, at any level.
    m.keys = false;
    // The transaction followed is in its buffer as the form runs.
    m.runForm = [access, party, settings, shown](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t*,
                                                 QWidget* parent) {
        // The number comes from the transaction's buffer and not from the party's row, because an
        // insert has no such row yet to read it from.
        const std::uint32_t number = ctx.access<ADHIS01A>().rec().HISNUMB;
        return UpdPartyInformation(ctx, access, party, request, number, rowid, shown->animal(), settings, parent);
    };
    // The link field was set in the branches; here it is matched with the number of the
    // transaction in list 0.
    list.follows = 0;
    list.key = ADHIS::HISNUMB;
    return list;
}

}  // namespace

common::AnimalFrameDefinition BrwHistoricalStats(ui::ProcedureHost& host)
{
    // Made before the lists, as three of them copy the pointer into their callbacks. The frame
    // does not exist yet, so they share this holder and find the frame in it later.
    auto shown = std::make_shared<ShownBy>();
    const std::filesystem::path settings = host.windowSettingsFile();
    common::AnimalFrameDefinition def;
    def.procedure = std::string(HistoryBrowseProcedure);
    def.caption = QStringLiteral("Update Historical Statistics for: xxxx-ccyy-nnnn");
    def.rights = historyBrowseRights();
    def.lookupSex = 'G';
    // The order matters: the other lists name the transaction list by its place, 0, so it has to
    // be pushed first. Another list put before it would make them follow the wrong one.
    def.lists.push_back(historyList(host, settings, shown));
    def.lists.push_back(reasonList());
    def.lists.push_back(partyList(host.accessControl(), Party::Buyer, settings, shown));
    def.lists.push_back(partyList(host.accessControl(), Party::Seller, settings, shown));
    def.stepping = [](DataContext& ctx) {
        // The two globals are read when the frame asks for its stepping, not when this definition
        // is built, so a change made in between counts.
        return common::everyAnimalStepping(ctx, GBL.INFLOCK != 0, GBL.MALES != 0);
    };
    // Fills the holder the list callbacks share; a form run before this would be given animal 0.
    def.dress = [shown](common::AnimalFrame& frame) { shown->frame = &frame; };
    def.panelColumns = 4;
    def.widthDlu = 640;
    def.heightDlu = 350;
    return def;
}

}  // namespace vlk::animals
