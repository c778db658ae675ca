// The feeding materials (BrwFeedingMaterial) and their form
// (UpdFeedMaterial): the materials by code or description with their stock,
// escalation and suppliers, and on tabs the highlighted material's
// purchases, sales, consumption and price list, each kept through its own
// form; Print asks for the period of the feeding-material information.
#include "settings/feedingmaterial.h"

#include <QPushButton>

#include "common/ui/feedinglookups.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16D.h"
#include "dictionary/generated/GUSER16E.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "settings/feedmaterialpricelist.h"
#include "settings/feedmaterialpurchases.h"
#include "settings/feedmaterialsales.h"
#include "settings/ui/feedmaterialforms.h"
#include "settings/ui/followinglist.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/browseview.h"
#include "ui/listpane.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// Serves the primary and the secondary supplier alike, so both choose through the same supplier
// selection.
ui::FormField supplierField(FieldId id, const char* label)
{
    ui::FormField f = ui::codeField(id, QString::fromUtf8(label), QString(),
                                    ui::lookupThrough(common::SelFeedingMaterialSupplier()));
    // The record keeps the supplier's number, not the code the user sees; the browse joins PRISUPP
    // and SECSUPP to the suppliers by that number. The line relies on codeField having filled the
    // lookup from the argument above.
    f.lookup->storesNumber = true;
    return f;
}

ui::FormDefinition feedMaterialForm()
{
    ui::FormDefinition def;
    def.member = feedMaterialMember();
    def.insertCaption = QStringLiteral("Add a new Feeding Material Record");
    def.changeCaption = QStringLiteral("Edit the Feeding Material Record");
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    ui::FormField flag = ui::historyField(GUFMI::ESCALFLAG, QStringLiteral("Escalation Flag .:"), QString());
    flag.checkBox = true;
    // Cleared, the percentage goes back to 0.
    flag.leave = [](ui::UpdateForm& form) {
        // The change is made through the form's apply, on the form's own record. The handler
        // returns true whatever the flag holds, so it has no refusing outcome.
        form.apply([](DataContext&, void* record) { acceptEscalationFlag(*static_cast<GUFMI::Record*>(record)); });
        return true;
    };
    def.fields = {pictured(GUFMI::MATCODE, "Feeding Material Identification Code .:", "@s8"),
                  pictured(GUFMI::MATDESC, "Feeding Material Description .:", "@s68"),
                  supplierField(GUFMI::PRISUPP, "Primary Supplier Identity Code .:"),
                  supplierField(GUFMI::SECSUPP, "Secondary Supplier Identity Code .:"),
                  flag,
                  pictured(GUFMI::ESCALPERC, "Escalation Percentage .:", "@n6.2"),
                  pictured(GUFMI::TONNAGE, "Available Stock {Tonnage} .:", "@n-15.4"),
                  pictured(GUFMI::REORLEV, "Reorder Stock Level {Tonnage} .:", "@n-13.4")};
    // Gives the percentage field a lock that depends on the flag's present text; the other fields
    // get the default look.
    def.looks = [](ui::UpdateForm& form, const ui::FormField& f) {
        ui::FieldLook look;
        if (f.field.index == GUFMI::ESCALPERC.index)
            look.locked = !escalationPercentageOpen(form.text(GUFMI::ESCALFLAG).trimmed() == QStringLiteral("1"));
        return look;
    };
    return def;
}

// Common ground of the four tabs: `link` is the list's own material number, matched to MATNUMB of
// the highlighted material. The control numbers run from 2 for purchases to 5 for the price list,
// and the tab's text serves as the list's tip as well.
ui::FollowingList materialList(const TableDecl& table, const char* tab, int control, FieldId link)
{
    ui::FollowingList f = followingList(table, FeedingMaterialProcedure, control, link, GUFMI::MATNUMB);
    f.tab = QString::fromUtf8(tab);
    f.member.listTip = QString::fromUtf8(tab);
    return f;
}

using MaterialForm = Response (*)(DataContext&, std::uint32_t, std::int64_t, AccessControl*,
                                  const std::filesystem::path&, QWidget*, std::int64_t*);

// The list's form for the highlighted material; a change or delete is first
// told that stock and prices stay as they are.
void runsForm(ui::BrowseMember& m, MaterialForm form, AccessControl* access, std::string_view editWarning,
              std::string_view deleteWarning)
{
    // Everything is captured by copy, but a copied string_view still points at the caller's text
    // and `access` is a plain pointer. The warning texts and the access control must therefore
    // outlive the browse.
    m.runForm = [=](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written, QWidget* parent) {
        UserPort& port = ctx.errors().port();
        // The message offers only Ok and its answer is not looked at: it informs, and the form
        // opens afterwards in either case. An insert gets no message, and an empty text turns the
        // message off, as the price list does for both.
        if (request == Request::Change && !editWarning.empty())
            port.message(editWarning, "Warning", Icon::Exclamation, Button::Ok);
        if (request == Request::Delete && !deleteWarning.empty())
            port.message(deleteWarning, "Warning", Icon::Exclamation, Button::Ok);
        // The material comes from the GUSER16A buffer of the context, so that buffer must hold the
        // highlighted material's row when the form is run. A new purchase or sale is given its
        // material this way.
        const std::uint32_t material = ctx.access<GUSER16A>().rec().MATNUMB;
        // The form's signature has no place for the request, so it is handed over in the context
        // and must be set before the call.
        ctx.GLOBALREQUEST = request;
        return form(ctx, material, rowid, access, ui::windowSettingsOf(parent), parent, written);
    };
}

ui::FollowingList purchaseList(AccessControl* access)
{
    ui::FollowingList f = materialList(GUSER16C::decl(), "Purchases", 2, GUFMP::MATNUMB);
    ui::BrowseMember& m = f.member;
    m.format = "50R(2)|M~Purchase Date~C(0)@d06B@40L(2)|M~Supplier Code~C(0)@s6@60R(2)|M~Tonnage~C(0)@n14.4@"
               "60R(2)|M~Total Price~C(0)@n13.2@50R(2)|M~Man/Exp Date~C(0)@d06B@"
               "90L(2)|M~Batch/Reference Number~C(0)@s20@";
    // Brings in the supplier's row by its number, because a purchase stores SUPNUMB while the list
    // shows SUPCODE. The 0 in ListField(0, ...) below is this join's position.
    m.joins = {ListJoin{&GUSER15A::decl(), GUSUP::SUPNUMBK, GUFMP::SUPNUMB}};
    // Six columns take the first six fields in order; MATNUMB and SUPNUMB follow without columns.
    // A field inserted among the first six shifts the columns after it unless the format changes
    // too.
    m.queue = {GUFMP::PURDATE,    ListField(0, GUSUP::SUPCODE), GUFMP::TONNAGE, GUFMP::TOTPRICE,
               GUFMP::MANEXPDATE, GUFMP::BATCHREF,              GUFMP::MATNUMB, GUFMP::SUPNUMB};
    m.orders = {BrowseOrder{QString(), GUFMP::MATNUMBPURDATEDK, ui::LocatorKind::Step}};
    m.insertTip = QStringLiteral("Add a Feeding Material Purchase Record");
    m.editTip = QStringLiteral("Edit Feeding Material Purchase Record");
    m.deleteTip = QStringLiteral("Delete the Feeding Material Purchase Record");
    m.form.member = feedMaterialPurchaseMember();
    // Purchases warn on a change and on a delete, each with a text of its own.
    runsForm(m, UpdFeedMaterialPurchases, access, EditPurchaseWarning, DeletePurchaseWarning);
    return f;
}

ui::FollowingList saleList(AccessControl* access)
{
    ui::FollowingList f = materialList(GUSER16E::decl(), "Sales", 3, GUFMS::MATNUMB);
    ui::BrowseMember& m = f.member;
    m.format = "50R(2)|M~Sales Date~C(0)@d06B@40L(2)|M~Buyer Code~C(0)@s6@60R(2)|M~Tonnage~C(0)@n14.4@"
               "60R(2)|M~Total Price~C(0)@n13.2@90L(2)|M~Batch Reference~C(0)@s20@";
    m.joins = {ListJoin{&GUSER15B::decl(), GUFMB::BUYNUMBK, GUFMS::BUYNUMB}};
    // Five columns, date to batch reference, then MATNUMB and BUYNUMB without columns. The buyer's
    // code comes from join 0, found by the sale's BUYNUMB.
    m.queue = {GUFMS::SALEDATE, ListField(0, GUFMB::BUYCODE), GUFMS::TONNAGE, GUFMS::TOTPRICE,
               GUFMS::BATCHREF, GUFMS::MATNUMB,               GUFMS::BUYNUMB};
    m.orders = {BrowseOrder{QString(), GUFMS::MATNUMBSALEDATEDK, ui::LocatorKind::Step}};
    m.insertTip = QStringLiteral("Add a Feeding Material Sales Record");
    m.editTip = QStringLiteral("Edit Feeding Material Sales Record");
    m.deleteTip = QStringLiteral("Delete the Feeding Material Sales Record");
    // This definition is built once, before the user has chosen anything, so a fixed Insert is
    // passed. The request the user makes reaches the form later, through runForm.
    m.form.member = feedMaterialSaleMember(Request::Insert);
    runsForm(m, UpdFeedMaterialSales, access, EditSaleWarning, DeleteSaleWarning);
    return f;
}

ui::FollowingList consumedList()
{
    ui::FollowingList f = materialList(GUSER16D::decl(), "Consumed", 4, GUFMU::MATNUMB);
    ui::BrowseMember& m = f.member;
    m.format = "[55R(2)|M~Start~C(0)@d06B@55R(2)|M~End~C(0)@d06B@]|M~Consumed Period~"
               "[70R(2)|M~Kilogram~C(0)@n15.3@]|M~Consumed Total~";
    m.queue = {GUFMU::STRDATE, GUFMU::ENDDATE, GUFMU::CONSUMED, GUFMU::MATNUMB};
    m.orders = {BrowseOrder{QString(), GUFMU::MATNUMBSTRDATEDK, ui::LocatorKind::Step}};
    // Consumption is for viewing only: updates are switched off, and accordingly no form, no
    // button tips and no access control are given to this list.
    m.updates = false;
    return f;
}

ui::FollowingList priceList(AccessControl* access)
{
    ui::FollowingList f = materialList(GUSER16B::decl(), "Price List", 5, GUFMC::MATNUMB);
    ui::BrowseMember& m = f.member;
    m.format = "55R(2)|M~Price List Date~C(0)@d06B@60R(2)|M~Cost/Ton~C(0)@n12.2@";
    m.queue = {GUFMC::COSTDATE, GUFMC::COSTTON, GUFMC::MATNUMB};
    m.orders = {BrowseOrder{QString(), GUFMC::MATNUMBCOSTDATEDK, ui::LocatorKind::Step}};
    m.insertTip = QStringLiteral("Add a new Price List Record");
    m.editTip = QStringLiteral("Edit the Price List Record");
    m.deleteTip = QStringLiteral("Delete the Price List Record");
    m.form.member = feedMaterialPriceListMember(Request::Insert);
    // The two empty texts mean that changing or deleting a price opens the form with no warning
    // first.
    runsForm(m, UpdFeedMaterialPriceList, access, {}, {});
    return f;
}

}  // namespace

ui::BrowseMember BrwFeedingMaterial(AccessControl* access, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &GUSER16A::decl();
    def.procedure = std::string(FeedingMaterialProcedure);
    def.caption = QStringLiteral("Browse Feeding Material Records");
    def.listTip = QStringLiteral("Browsing Feeding Material Records");
    def.widthDlu = 600;
    def.heightDlu = 380;
    def.format = "50L(2)|M~Feeding Material Code~C(0)@s8@140L(2)|M~Description~C(0)S(160)@s68@"
                 "60R(2)|M~Available Tonnage~C(0)@n-15.4@55R(2)|M~Reorder Level~C(0)@n-13.4@"
                 "30C|M~Escalation Flg~@n1@35R(2)|M~Escalation %~C(0)@n6.2@"
                 "120L(2)|M~Primary Supplier~C(0)S(140)@s45@120L(2)|M~Secondary Supplier~C(0)S(140)@s45@";
    // The supplier table is joined twice, the second time through GUSER15AZ with its own fields. A
    // material with primary supplier 3 and secondary supplier 7 needs both rows at once; one
    // shared buffer could hold only one of them, and both columns would show the same company.
    def.joins = {ListJoin{&GUSER15A::decl(), GUSUP::SUPNUMBK, GUFMI::PRISUPP},
                 ListJoin{&GUSER15AZ::decl(), GUSUPZ::SUPNUMBK, GUFMI::SECSUPP}};
    // Join 0 gives the primary supplier's name and join 1 the secondary's, so swapping the joins
    // above would swap the two columns. MATNUMB stands ninth behind eight columns; it is the
    // number the tabs' lists are linked on.
    def.queue = {GUFMI::MATCODE,   GUFMI::MATDESC,   GUFMI::TONNAGE,
                 GUFMI::REORLEV,   GUFMI::ESCALFLAG, GUFMI::ESCALPERC,
                 ListField(0, GUSUP::SUPCOMP), ListField(1, GUSUPZ::SUPCOMP), GUFMI::MATNUMB};
    // A flag of 1 is drawn as a tick; no mark is given for another value.
    def.icons = {ui::ListIcon{GUFMI::ESCALFLAG, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    def.orders = {BrowseOrder{QStringLiteral("Material Code"), GUFMI::MATCODEK},
                  BrowseOrder{QStringLiteral("Material Description"), GUFMI::MATDESCK}};
    def.insertTip = QStringLiteral("Add a new Feeding Material Record");
    def.editTip = QStringLiteral("Edit the Feeding Material Record");
    def.deleteTip = QStringLiteral("Delete the Feeding Material Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form = feedMaterialForm();
    // The tabs stand in this order. The handler below goes through them by count, so a list added
    // here is refreshed with the rest.
    def.following = {purchaseList(access), saleList(access), consumedList(), priceList(access)};
    def.dress = [](ui::MaintenanceBrowse& browse) {
        // A purchase or sale moves the stock and the prices: every list is read again after a form.
        for (std::size_t i = 0; i < browse.followingCount(); ++i) {
            ui::ListPane& pane = browse.following(i);
            // The handler already on the pane is moved into the new one and run first, so its work
            // is kept and the lists are read after it. Assigning without that capture would drop
            // it. The test is needed because a pane may have no handler, and calling an empty
            // std::function throws.
            pane.ran = [&browse, ran = std::move(pane.ran)](Response response) {
                if (ran) ran(response);
                // With four tabs, a form closed on Sales reads Purchases, Sales, Consumed and
                // Price List again. The response is not examined, so a cancelled form refreshes
                // them too.
                for (std::size_t j = 0; j < browse.followingCount(); ++j) browse.following(j).browse().refresh();
            };
        }
        // Print asks for the period first, so it is the kit's button with a run of its own.
        QPushButton* print = browse.printButton();
        print->setToolTip(QStringLiteral("Print the Feeding Material Information"));
        print->setStatusTip(print->toolTip());
        print->show();
        // The context, the settings file and the parent window are taken from the browse at the
        // moment of the click, so the handler captures nothing but the browse itself.
        browse.procedure().on(print, &QPushButton::clicked, [&browse] {
            PrtFeedingMaterialInformation(browse.context(), browse.procedure().settingsFile(), &browse);
        });
    };
    return def;
}

}  // namespace vlk::settings
