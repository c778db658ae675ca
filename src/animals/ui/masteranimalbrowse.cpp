// BrwMasterAnimalRecords: every animal of the data set in fourteen orders,
// narrowed by the user's kept filter, found by a tag read from the reader,
// kept through the master record form, and the way out to the records of the
// highlighted animal (its toolbar and right-click menu).
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

#include "animals/masterrecord.h"
#include "animals/ui/animalwindows.h"
#include "common/selection/animalfilter.h"
#include "common/ui/animalrecordpopup.h"
#include "common/ui/selanimalfilters.h"
#include "devices/ui/hftagreader.h"
#include "devices/ui/lftagreader.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;
using ui::LocatorKind;

namespace {

// The browse's procedure, its rights list and the user's kept filter all go by this one name, so
// the three places must keep using the same text.
constexpr const char* BrowseProcedure = "BrwMasterAnimalRecords";

// The joins, in the order the queue names them.
enum Join { Alive, BreedingGroup, ProductionGroup, FeedingGroup, Wisa, Gender, RegStatus, IdnMethod, Section,
            Colour, HornPoll, Eye, Country, Temperament, Family };

// A join's position is its value in the enum above: Alive is 0 and names the first entry, Family
// is 14 and names the last. A join added or moved here must be added or moved there too, or
// columns show codes from the wrong table.
std::vector<ListJoin> joins()
{
    return {
        ListJoin{&GDSCDE07_decl, GDSCDG::SCNUMBERK, ADAMD::INHRDSTATUS},
        ListJoin{&HDATA04A_decl, HDBGT::GROUPNUMBK, ADAMD::BRDGNUMB},
        ListJoin{&HDATA06A_decl, HDPGT::GROUPNUMBK, ADAMD::PRODNUMB},
        ListJoin{&HDATA07A_decl, HDFGT::GROUPNUMBK, ADAMD::FEEDNUMB},
        ListJoin{&GUSCDE07_decl, GUUCDG::UCNUMBERK, ADAMD::WISA},
        ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADAMD::GENDER},
        ListJoin{&GDSCDE02_decl, GDSCDB::SCNUMBERK, ADAMD::REGSTATUS},
        ListJoin{&GDSCDE03_decl, GDSCDC::SCNUMBERK, ADAMD::IDNMETHOD},
        ListJoin{&GDSCDE04_decl, GDSCDD::SCNUMBERK, ADAMD::HBSECTION},
        ListJoin{&GDSCDE05_decl, GDSCDE::SCNUMBERK, ADAMD::COLOUR},
        ListJoin{&GDSCDE10_decl, GDSCDJ::SCNUMBERK, ADAMD::HORNPOLL},
        ListJoin{&GDSCDE11_decl, GDSCDK::SCNUMBERK, ADAMD::EYEPIGMENT},
        ListJoin{&GDSCDE06_decl, GDSCDF::SCNUMBERK, ADAMD::COUNTRY},
        ListJoin{&GDSCDE09_decl, GDSCDI::SCNUMBERK, ADAMD::TEMPERAMENT},
        ListJoin{&ADATA01C_decl, ADFAM::CFAMNUMBK, ADAMD::FAMILY},
    };
}

// Makes an order whose locator is a typed entry with its own prompt, searching the given column.
// The orders without a typed entry are written out in full in orders().
BrowseOrder entry(const char* tab, KeyId key, FieldId field, const char* prompt)
{
    return BrowseOrder{QString::fromUtf8(tab), key, LocatorKind::Entry, field.index, {}, QString::fromUtf8(prompt)};
}

std::vector<BrowseOrder> orders()
{
    // An order's position is its tab number, which ElectronicTab depends on. The group and WisA
    // orders locate by the number stored in the animal, while the list shows the joined code, so
    // rows need not follow the alphabet of the codes.
    return {
        entry("Identity Number", ADAMD::IDENNUMBK, ADAMD::IDENNUMB, "Find by Identity Number .:"),
        entry("Animals Name", ADAMD::NAMENAMEEXTK, ADAMD::NAME, "Find by Animal's Name .:"),
        BrowseOrder{QStringLiteral("Breed Grp"), ADAMD::BRDGNUMBK, LocatorKind::Incremental, ADAMD::BRDGNUMB.index},
        BrowseOrder{QStringLiteral("Prod Grp"), ADAMD::PRODNUMBK, LocatorKind::Step, ADAMD::PRODNUMB.index},
        BrowseOrder{QStringLiteral("Feed Grp"), ADAMD::FEEDNUMBK, LocatorKind::Step, ADAMD::FEEDNUMB.index},
        BrowseOrder{QStringLiteral("WisA"), ADAMD::WISAK, LocatorKind::Step, ADAMD::WISA.index},
        entry("Registration No", ADAMD::REGNUMBK, ADAMD::REGNUMB, "Find by Registration Number .:"),
        entry("Tattoo No", ADAMD::TATNUMBK, ADAMD::TATNUMB, "Find by Tattoo Number .:"),
        entry("Brand No", ADAMD::BNDNUMBK, ADAMD::BNDNUMB, "Find by Brand Number .:"),
        entry("Int Reg No", ADAMD::INTNUMBK, ADAMD::INTNUMB, "Find by International Registration Number .:"),
        entry("NAAB No", ADAMD::NAABNUMBK, ADAMD::NAABNUMB, "Find by NAAB No. .:"),
        entry("Electronic No", ADAMD::ELTNUMBK, ADAMD::ELTNUMB, "Find by Electronic Number .:"),
        BrowseOrder{QStringLiteral("Ewe Family"), ADAMD::FAMILYK, LocatorKind::None},
        entry("DNA/Blood No", ADAMD::BLDNUMBK, ADAMD::BLDNUMB, "Find by DNA/Blood Number .:"),
    };
}

// Position of the "Electronic No" order counted from 0: Identity Number is 0, NAAB No is 10,
// Electronic No is 11. An order put in before it must raise this number, or the read button
// appears on the wrong tab.
constexpr int ElectronicTab = 11;

std::string listFormat()
{
    // The columns stand in the order of queue(), which supplies their values by position. A column
    // added here needs its field at the same place there.
    std::string f = "60L(2)|FM~Identity Number~C(0)@s14@120L(2)|M~Animals Name~C(0)@s65@"
                    "[16C(2)|M~Sibl~C(0)@n2b@]|M~Brt~C(0)26R(2)|M~Flk No~C(0)@n_6@21L(2)|M~Breed~C(0)@s3@"
                    "21L(2)|M~Alive~C(0)@s3@60L(2)|M~Breeding Group~C(0)@s14@32L(2)|M~Prod Grp~C(0)@s8@"
                    "32L(2)|M~Feed Grp~C(0)@s8@21L(2)|M~WISA~C(0)@s3@";
    // These nine code columns differ in their heading alone, and match the queue's run from Gender
    // to Temperament one for one.
    for (const char* header : {"Gen", "Sts", "IdM", "HBS", "Col", "Horn", "Eye", "Cnty", "Temp"})
        f += std::string("20L(2)|M~") + header + "~C(0)@s3@";
    // Two columns are headed "Registration No": the first shows REGNUMB, the second, grouped under
    // "International", shows INTNUMB.
    f += "60L(2)|M~Registration No~C(0)@s15@52L(2)|M~Tattoo No~C(0)@s12@45L(2)|M~Brand No~C(0)@s10@"
         "[60L(2)|M~Registration No~C(0)@s15@]|M~International~C(0)45L(2)|M~NAAB No~C(0)@s10@"
         "100L(2)|M~Electronic No~C(0)@s24@60L(2)|M~DNA/Bld No~C(0)@s15@"
         "[12C(2)|MI~BS~C(0)@n3@]|M~A~C(0)100L(2)|M~Family~C(0)@s25@45L(2)|M~Birth Date~C(0)@d06B@";
    return f;
}

std::vector<ListField> queue()
{
    // The first 29 entries, up to BRTDATE, fill the 29 columns of listFormat in turn. The seven
    // from ANIMNUMB on have no column: masterPopup reads ANIMNUMB from the row, and the group
    // numbers, WISA and FAMILY are the raw values behind codes shown earlier. New columns must go
    // in before ANIMNUMB.
    return {ADAMD::IDENNUMB,
            ADAMD::NAME,
            ADAMD::NUMBSIBL,
            ADAMD::HRDNUMB,
            ADAMD::BRDCODE,
            ListField(Alive, GDSCDG::SYSCODE),
            ListField(BreedingGroup, HDBGT::GROUPCODE),
            ListField(ProductionGroup, HDPGT::GROUPCODE),
            ListField(FeedingGroup, HDFGT::GROUPCODE),
            ListField(Wisa, GUUCDG::USERCODE),
            ListField(Gender, GDSCDA::SYSCODE),
            ListField(RegStatus, GDSCDB::SYSCODE),
            ListField(IdnMethod, GDSCDC::SYSCODE),
            ListField(Section, GDSCDD::SYSCODE),
            ListField(Colour, GDSCDE::SYSCODE),
            ListField(HornPoll, GDSCDJ::SYSCODE),
            ListField(Eye, GDSCDK::SYSCODE),
            ListField(Country, GDSCDF::SYSCODE),
            ListField(Temperament, GDSCDI::SYSCODE),
            ADAMD::REGNUMB,
            ADAMD::TATNUMB,
            ADAMD::BNDNUMB,
            ADAMD::INTNUMB,
            ADAMD::NAABNUMB,
            ADAMD::ELTNUMB,
            ADAMD::BLDNUMB,
            ADAMD::ACTSTATUS,
            ListField(Family, ADFAM::FAMILY),
            ADAMD::BRTDATE,
            ADAMD::ANIMNUMB,
            ADAMD::NAMEEXT,
            ADAMD::BRDGNUMB,
            ADAMD::WISA,
            ADAMD::PRODNUMB,
            ADAMD::FEEDNUMB,
            ADAMD::FAMILY};
}

// The rights of the browse: its own list, the form keeping its own.
RightsList browseRights()
{
    // Controls the user has no right to are hidden. The button names given to KitEntries must be
    // spelled as in the control list, since they link the kit's own buttons to the rights.
    return RightsList{BrowseProcedure, paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn"}),
                      RefusedControl::Hide, KitEntries{"InsertBtn", "EditBtn", "DeleteBtn", ""}};
}

// The tag lookup on the electronic number's tab: a tag read from the
// reader the tag type names, then found as if typed into the locator.
void readTag(ui::MaintenanceBrowse& browse)
{
    DataContext& ctx = browse.context();
    // The first character of the tag type decides: H reads high frequency, L low frequency. An
    // empty type is taken as a blank, which like any other letter returns without a message.
    const char type = GBL.TAGTYPE.empty() ? ' ' : GBL.TAGTYPE[0];
    std::string tag;
    std::uint8_t read = 0;
    if (type == 'H')
        read = devices::ReadHighFrequencyTagNumbers(ctx, tag, &browse);
    else if (type == 'L')
        read = devices::ReadLowFrequencyTagNumbers(ctx, tag, nullptr, &browse);
    else
        return;
    // A result of 1 is taken as a tag read; any other value brings the message and leaves the
    // locator untouched.
    if (read != 1) {
        ctx.errors().port().message(type == 'H' ? "Unable to Read a High Frequency Tag Number?"
                                                : "Unable to Read a Low Frequency Tag Number?",
                                    "Warning...", Icon::Information, Button::Ok);
    } else {
        const QString number = QString::fromStdString(std::string(clip(tag)));
        // The order in use may have no entry line, so the pointer is tested. The search itself is
        // the locate call below, which is made either way.
        if (QLineEdit* locator = browse.browse().locatorEntry()) locator->setText(number);
        browse.browse().locate(number);
    }
    // The list gets the focus back after a failed read as well as after a good one.
    browse.browse().table()->setFocus();
}

// The master record's form, its own control list set up from the form
// (Ctrl+F8) through the host's editor.
decltype(ui::BrowseMember::runForm) masterForm(ui::ProcedureHost& host)
{
    // The access control and settings path are fetched once, when the browse is defined, and
    // copied into the returned function. setUp keeps a reference to the host instead, so the host
    // must outlive every use of the form.
    AccessControl* access = host.accessControl();
    const std::filesystem::path settings = host.windowSettingsFile();
    const ui::RightsSetUp setUp = [&host](QWidget& window, const RightsList& rights) {
        host.setUpRights(window, rights);
    };
    return [access, settings, setUp](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                                     QWidget* parent) {
        // UpdMasterRecords is passed neither the rowid nor the request, so both are prepared here:
        // the animal is fetched into the context's table and the request put in GLOBALREQUEST. An
        // insert starts from the cleared record; if a stored animal can't be fetched, the call is
        // cancelled before GLOBALREQUEST is touched.
        auto animal = ctx.access<ADATA01A>();
        animal->clear();
        if (request != Request::Insert && animal->fetchRowid(rowid) != 0) return Response::Cancelled;
        ctx.GLOBALREQUEST = request;
        return UpdMasterRecords(ctx, access, settings, parent, setUp, written);
    };
}

// The filter the user keeps, the toolbar and the tag lookup.
void dressMasterBrowse(ui::ProcedureHost& host, ui::MaintenanceBrowse& browse)
{
    DataContext& ctx = browse.context();
    auto filter = std::make_shared<common::AnimalFilter>();
    // Inserting at count() - 1 puts the filter button just before the last item of the row: with
    // five items it goes in at position 4.
    browse.buttonRow()->insertWidget(
        browse.buttonRow()->count() - 1,
        ui::filterButton(browse.procedure(), browse.browse(),
                         common::keptAnimalFilter(ctx, ctx.errors().port(), "G",
                                                  filter, BrowseProcedure)));
    common::AnimalRecordBlock block;
    block.list = common::AnimalList::Master;
    ui::MaintenanceBrowse* window = &browse;
    // Asked anew at each use, so a toolbar button acts on the row highlighted at that moment. With
    // no highlighted record it answers nullopt.
    block.highlighted = [window]() -> std::optional<common::ListedAnimal> {
        const ui::Highlighted at = window->highlighted();
        if (!at.record) return std::nullopt;
        const auto& r = *static_cast<const ADAMD::Record*>(at.record);
        return common::ListedAnimal{r.ANIMNUMB, r.HRDNUMB};
    };
    block.update = [window](Request request) { window->run(request); };
    // The toolbar goes in at position 0, above everything else in the window. If the layout is not
    // a QVBoxLayout the cast gives null and no toolbar is made.
    if (auto* box = qobject_cast<QVBoxLayout*>(browse.layout()))
        box->insertWidget(0, common::animalToolbar(host, block, &browse));
    QPushButton* read =
        browse.addButton(0, QStringLiteral("Read Electronic Number"), QStringLiteral("Read Electronic Number"),
                         [window](const ui::Highlighted&) { readTag(*window); });
    QTabBar* tabs = window->browse().tabs();
    const auto showRead = [tabs, read] { read->setVisible(tabs->currentIndex() == ElectronicTab); };
    // The button is the connection's context object, so the connection ends with it and showRead
    // is not called on a deleted button.
    QObject::connect(&window->browse(), &ui::BrowseView::tabChanged, read, showRead);
    // Called once by hand, because the tab already open when the window is dressed has sent no
    // change signal to this connection.
    showRead();
}

// The pop-up menu of the highlighted animal's windows.
void masterPopup(ui::ProcedureHost& host, ui::ListPane& pane, const QPoint& at)
{
    common::AnimalRecordBlock block;
    block.list = common::AnimalList::Master;
    ui::ListPane* list = &pane;
    // Works like the toolbar's block, but takes the two numbers from the list's model instead of a
    // highlighted record. A current rowid of 0 counts as no animal.
    block.highlighted = [list]() -> std::optional<common::ListedAnimal> {
        if (list->browse().currentRowid() == 0) return std::nullopt;
        const int row = list->browse().currentRow();
        const auto number = [&](FieldId field) {
            const SqlValue v = list->model().value(row, field);
            // A value that does not hold an integer, such as a null, gives 0 instead of throwing.
            const auto* n = std::get_if<std::int64_t>(&v);
            return n ? *n : 0;
        };
        // The model's 64-bit integers are narrowed to the widths ListedAnimal takes, 32 bits for
        // the animal and 16 for the flock number.
        return common::ListedAnimal{static_cast<std::uint32_t>(number(ADAMD::ANIMNUMB)),
                                    static_cast<std::uint16_t>(number(ADAMD::HRDNUMB))};
    };
    block.update = [list](Request request) { list->run(request); };
    common::showAnimalRecordPopup(host, block, list->browse().table(), at);
}

}  // namespace

// Only describes the browse; the window is dressed later through the callbacks. dress and popup
// hold the host by reference, so it must live as long as the definition and any window made from
// it.
ui::BrowseMember BrwMasterAnimalRecords(ui::ProcedureHost& host)
{
    ui::BrowseMember def;
    def.table = &ADATA01A::decl();
    def.procedure = BrowseProcedure;
    def.caption = QStringLiteral("Browse Master Animal Records");
    def.listTip = QStringLiteral("Browsing Master Animal Records");
    def.widthDlu = 480;
    def.heightDlu = 260;
    def.format = listFormat();
    def.queue = queue();
    def.joins = joins();
    def.orders = orders();
    // An ACTSTATUS of 1 is drawn as a tick; no other value is given a mark here.
    def.icons = {{ADAMD::ACTSTATUS, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    def.insertTip = QStringLiteral("Add a new Master Animal Record");
    def.editTip = QStringLiteral("Edit the Highlighted Master Animal Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Master Animal Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form.member = masterRecordMember();
    // Must follow the line above, which assigns the whole member and would overwrite these rights.
    // The browse then goes by its own control list.
    def.form.member.rights = browseRights();
    def.runForm = masterForm(host);
    def.dress = [&host](ui::MaintenanceBrowse& browse) { dressMasterBrowse(host, browse); };
    def.popup = [&host](ui::ListPane& pane, const QPoint& at) { masterPopup(host, pane, at); };
    return def;
}

}  // namespace vlk::animals
