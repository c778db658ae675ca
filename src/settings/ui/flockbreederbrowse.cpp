// The flock and breeder browse (BrwFlockBreederInformation): the flocks
// with their addresses, beside them the flock's sequence-number counters
// edited in the list itself, and on the Breed tab the flock's breeds with
// each breed's prefixes and suffixes and its designation marks. The breed
// list opens the row's standards, growth standards and defaults, and Print
// prints the row's standards.
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

#include <variant>

#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "reports/reference/standardssheet.h"
#include "settings/datedhistories.h"
#include "settings/flockbreederbrowse.h"
#include "settings/flockbreedgeneral.h"
#include "settings/flockrecord.h"
#include "settings/ui/followinglist.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/qtreporthost.h"
#include "ui/windowplacement.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::FormField;
using ui::ListField;
using ui::ListJoin;
using ui::LocatorKind;

namespace {

// The lists in the order the browse holds them.
enum ListIndex : std::size_t { Counters = 0, Breeds = 1, PrefixesSuffixes = 2, Marks = 3 };

// What the four lists beside or below the flocks have in common. `link` is the field of `table`
// that has to match `key` in the list it follows: the counters, for example, are those whose
// HDSEQ::HRDNUMB equals the flock's HDHBS::HRDNUMB.
ui::FollowingList following(const TableDecl& table, int control, const char* tip, FieldId link, FieldId key)
{
    ui::FollowingList f = followingList(table, FlockBreederBrowseProcedure, control, link, key);
    f.member.listTip = QString::fromUtf8(tip);
    f.member.levelTest = true;
    return f;
}

void tips(ui::BrowseMember& m, const char* insert, const char* edit, const char* remove)
{
    m.insertTip = QString::fromUtf8(insert);
    m.editTip = QString::fromUtf8(edit);
    m.deleteTip = QString::fromUtf8(remove);
}

ui::FollowingList counterList()
{
    ui::FollowingList f = following(HDATA01E::decl(), 5, "Browsing Sequence Number Counters", HDSEQ::HRDNUMB,
                                    HDHBS::HRDNUMB);
    // The counters stand beside the flocks and so get no tab, unlike the other three lists, which
    // name the Breed tab.
    f.beside = true;
    ui::BrowseMember& m = f.member;
    m.format = "24R(2)|M~Year~C(0)@n_4@30R(2)|M~Seq No~C(0)@n_6@";
    // The first two fill the two columns of the format, in that order; HRDNUMB has no column and
    // is carried along with the row.
    m.queue = {HDSEQ::YEAR, HDSEQ::SEQNUMB, HDSEQ::HRDNUMB};
    // The flock sequence number (9999) first, then the years, latest first.
    m.orders = {BrowseOrder{QString(), HDSEQ::FLKNUMBYEARDK, LocatorKind::Step}};
    tips(m, "Insert a new Sequence Number Counter", "Edit the Highlighted Sequence Number Counter",
         "Delete the Highlighted Sequence Number Counter");
    // The row is edited in the list itself, so the form below needs no captions. Its two fields
    // repeat the pictures of their columns, @n_4 and @n_6, so that a value looks the same while it
    // is typed.
    m.editInPlace = true;
    m.form.member = sequenceCounterMember();
    FormField year{HDSEQ::YEAR, QStringLiteral("Year"), QString()};
    year.picture = "@n_4";
    // The text is checked before it is in the record, so it is converted here. QString::toUInt
    // gives 0 for blank text or text that is no number, and sequenceYearRefusal is then asked
    // about the year 0.
    year.check = [](ui::FormAccess&, const QString& text) {
        return sequenceYearRefusal(static_cast<std::uint16_t>(text.trimmed().toUInt()));
    };
    FormField number{HDSEQ::SEQNUMB, QStringLiteral("Seq No"), QString()};
    number.picture = "@n_6";
    m.form.fields = {year, number};
    return f;
}

ui::FollowingList breedList()
{
    ui::FollowingList f = following(HDATA01B::decl(), 2, "Browsing Flock Breeds", HDHBT::HRDNUMB, HDHBS::HRDNUMB);
    f.tab = QStringLiteral("Breed");
    ui::BrowseMember& m = f.member;
    m.format = "[20L(2)|M~Code~@s3@120L(2)|M~Breed Name~@s50@]|M~Brd~12C|M~RS~@s1@"
               "[45R(2)|M~Next Date~@d06b@45R(2)|M~Last Date~@d06b@]|M~Veterinary Dates~";
    // The breed's name is not in the flock/breed row; it is fetched from GDATA01A by the row's
    // breed code.
    m.joins = {ListJoin{&GDATA01A::decl(), GDBRD::BRDCODEK, HDHBT::BRDCODE}};
    // The first five fill the columns, the name coming from the first join (the 0 in ListField).
    // BRDNUMB and HRDNUMB have no column, but BRDNUMB must stay: highlightedFlockBreed reads it
    // from this list's model, and the prefix and mark lists are linked to it.
    m.queue = {HDHBT::BRDCODE,     ListField(0, GDBRD::BREEDNAME), HDHBT::REGSTATUS, HDHBT::NEXTVETDATE,
               HDHBT::LASTVETDATE, HDHBT::BRDNUMB,                  HDHBT::HRDNUMB};
    // The flock is held by the range, so the locator searches the breed code.
    m.orders = {BrowseOrder{QString(), HDHBT::FLKNUMBBRDCODEK}};
    tips(m, "Add a new Breed record", "Edit the Highlighted Breed record", "Delete the Highlighted Breed record");
    m.form = flockBreedForm();
    return f;
}

// A list of dated records of one breed. It follows the breed list instead of the flocks, so moving
// to another breed changes what it shows, and it is ordered by the date key passed in.
ui::FollowingList historyList(const TableDecl& table, int control, const char* tip, std::string format,
                              std::vector<ListField> queue, KeyId byDate, FieldId link)
{
    ui::FollowingList f = following(table, control, tip, link, HDHBT::BRDNUMB);
    f.tab = QStringLiteral("Breed");
    // Breeds is a position in def.following, so this holds only while the breed list is the second
    // one there.
    f.follows = Breeds;
    f.member.format = std::move(format);
    f.member.queue = std::move(queue);
    f.member.orders = {BrowseOrder{QString(), byDate}};
    return f;
}

// The flock/breed row highlighted in the breed list, 0 with none.
std::uint32_t highlightedFlockBreed(ui::MaintenanceBrowse& browse)
{
    ui::ListPane& breeds = browse.following(Breeds);
    const int row = breeds.browse().currentRow();
    // Both ends are tested because the current row and the model are asked separately: a row below
    // 0 means none is highlighted, and one at or past rowCount() has no value to read.
    if (row < 0 || row >= breeds.model().rowCount()) return 0;
    const SqlValue number = breeds.model().value(row, HDHBT::BRDNUMB);
    // A value that is not held as an integer counts as no row, which also keeps std::get from
    // throwing. Both users of this function take 0 as nothing to do.
    return std::holds_alternative<std::int64_t>(number) ? static_cast<std::uint32_t>(std::get<std::int64_t>(number))
                                                        : 0;
}

using RowWindow = Response (*)(DataContext&, std::uint32_t, AccessControl*, const std::filesystem::path&, QWidget*);

// A button of the breed list running a window of the highlighted row; the
// lists are read again after it.
QPushButton* rowButton(ui::MaintenanceBrowse& browse, const char* text, const char* tip, RowWindow window,
                       AccessControl* access, std::filesystem::path settings)
{
    auto* b = ui::browseButton(QIcon(), QString::fromUtf8(text), QString::fromUtf8(tip), &browse);
    // Inserted before the last item of the row, which therefore stays last. With four items the
    // first button goes to position 3 and the next to position 4, so the buttons stand in the
    // order of the calls.
    browse.followingButtonRow(Breeds)->insertWidget(browse.followingButtonRow(Breeds)->count() - 1, b);
    // `access` and `settings` are captured by value because the click comes long after this
    // function has returned; the browse is held by reference and has to be alive then.
    browse.procedure().on(b, &QPushButton::clicked, [&browse, window, access, settings] {
        if (const std::uint32_t row = highlightedFlockBreed(browse)) window(browse.context(), row, access, settings, &browse);
        // Done even when no row was highlighted and no window was run. The focus then goes from
        // the button back to the table, so the keys work on the list again.
        browse.following(Breeds).browse().refresh();
        browse.following(Breeds).browse().table()->setFocus();
    });
    return b;
}

// Run on a browse whose lists exist already, since it reaches them by their index. It adds the
// buttons and ties their state to the breed list.
void dress(ui::MaintenanceBrowse& browse, AccessControl* access, const std::filesystem::path& settings)
{
    // The breed's lists stand side by side on their tab, each showing its columns whole.
    for (const ListIndex list : {Breeds, PrefixesSuffixes, Marks})
        ui::showColumnsWhole(*browse.following(list).browse().table());
    // Three more edit buttons join this one below, so its text has to tell which part of the breed
    // it edits.
    browse.following(Breeds).editButton()->setText(QStringLiteral("Edit General"));
    auto* print = ui::browseButton(ui::appIcon(ui::AppIcon::Print), QStringLiteral("Print"),
                                   QStringLiteral("Print Flock/Breed Standards for the Highlighted Flock/Breed"), &browse);
    browse.buttonRow()->addWidget(print);
    browse.procedure().on(print, &QPushButton::clicked, [&browse] {
        const std::uint32_t row = highlightedFlockBreed(browse);
        // Tested before the report host is made, so that with no breed highlighted Print does
        // nothing at all.
        if (row == 0) return;
        ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
        reports::PrintFlockBreedStandards(browse.context(), host, row);
    });
    // The items of a braced list are evaluated from left to right, so the three rowButton calls
    // also place their buttons in this order. Print is in the list just to be enabled with them;
    // it stands in the browse's own button row.
    const std::vector<QPushButton*> buttons{
        print,
        rowButton(browse, "Edit Standards", "Edit Flock/Breed Parameter Information", UpdFlockBreedStandards, access,
                  settings),
        rowButton(browse, "Edit Growth", "Edit Flock/Breed Growth Standards Information", UpdFlockBreedGrowthStandards,
                  access, settings),
        rowButton(browse, "Edit Defaults", "Edit Flock/Breed Default Information", UpdFlockBreedDefaults, access,
                  settings)};
    // They work only while the flock has a breed.
    const auto enable = [&browse, buttons] {
        // The copied pointers in `buttons` keep this handler usable after dress has returned. With
        // 0 breeds the four buttons are disabled, with 1 or more they are enabled.
        const bool any = browse.following(Breeds).model().rowCount() > 0;
        for (QPushButton* b : buttons) b->setEnabled(any);
    };
    // A model that is reset does not report its rows as inserted, so both signals are needed to
    // notice the first breed of a flock.
    browse.procedure().on(&browse.following(Breeds).model(), &QAbstractItemModel::modelReset, enable);
    browse.procedure().on(&browse.following(Breeds).model(), &QAbstractItemModel::rowsInserted, enable);
    // The signals tell of later changes only, so the state for the rows already there is set once
    // by hand.
    enable();
}

}  // namespace

// Only describes the browse and opens nothing: the description is returned for the caller to run,
// and the buttons are added later through its dress handler.
ui::BrowseMember BrwFlockBreederInformation(AccessControl* access, const std::filesystem::path& settings)
{
    ui::BrowseMember def;
    def.table = &HDATA01A::decl();
    def.procedure = std::string(FlockBreederBrowseProcedure);
    def.caption = QStringLiteral("Browse Flock/Breeder Specific Information");
    def.listTip = QStringLiteral("Browsing Flock/Breeder Specific Information");
    def.widthDlu = 560;
    def.heightDlu = 360;
    def.format = "30R(2)|M~Flk No~C(0)@n_6@160L(2)|M~Flock Name~@s40@120L(2)|M~Flock Manager Surname~@s30@"
                 "120L(2)|M~Breeder Surname~@s30@";
    // One field for each of the four columns, in their order. HRDNUMB is also the key that the
    // counters and the breeds are linked to.
    def.queue = {HDHBS::HRDNUMB, HDHBS::HERDNAME, HDHBS::MGRSURNAME, HDHBS::BRDSURNAME};
    def.orders = {BrowseOrder{QString(), HDHBS::FLKNUMBK}};
    def.levelTest = true;
    def.closeTip = QStringLiteral("Close the Browse Window");
    tips(def, "Add a new Flock/Breeder record", "Edit the Highlighted Flock/Breeder record",
         "Delete the Highlighted Flock/Breeder record");
    def.form = flockForm();
    def.memos = {{HDHBS::HrdPosAddr, QStringLiteral("Flock Postal Address:"), QString()},
                 {HDHBS::HrdPhyAddr, QStringLiteral("Flock Physical Address .:"), QString()},
                 {HDHBS::BrdPosAddr, QStringLiteral("Breeder Postal Address .:"), QString()},
                 {HDHBS::BrdPhyAddr, QStringLiteral("Breeder Physical Address .:"), QString()}};
    def.memoTab = QStringLiteral("General");

    // Four columns and six queue fields: INTNUMB and BRDNUMB travel with the row without being
    // shown. BRDNUMB is also the link to the highlighted breed.
    ui::FollowingList prefixes = historyList(
        HDATA01C::decl(), 3, "Browsing Flock Prefix/Suffix Information",
        "12C|M~PSI~@s1@70L(2)|M~Pre-Suffix~@s25@45R(2)|M~Act Date~@d06b@45R(2)|M~InAct Date~@d06b@",
        {HDHPS::PSINDICATOR, HDHPS::PRESUFFIX, HDHPS::ACTDATE, HDHPS::ENDDATE, HDHPS::INTNUMB, HDHPS::BRDNUMB},
        HDHPS::BRDNUMBACTDATEK, HDHPS::BRDNUMB);
    tips(prefixes.member, "Add a new Flock Prefix/Suffix record", "Edit the Highlighted Flock Prefix/Suffix record",
         "Delete the Highlighted Flock Prefix/Suffix record");
    prefixes.member.form = prefixSuffixForm();
    ui::FollowingList marks =
        historyList(HDATA01D::decl(), 4, "Browsing Flock FDM Records",
                    "30L(2)|M~FDM~@s4@45R(2)|M~Act Date~@d06b@45R(2)|M~InAct Date~@d06b@",
                    {HDHDM::HDM, HDHDM::ACTDATE, HDHDM::ENDDATE, HDHDM::INTNUMB, HDHDM::BRDNUMB},
                    HDHDM::BRDNUMBACTDATEK, HDHDM::BRDNUMB);
    tips(marks.member, "Add a new FDM record", "Edit the Highlighted FDM record", "Delete the Highlighted FDM record");
    marks.member.form = designationMarkForm();
    // The order must match ListIndex: counters 0, breeds 1, prefixes 2, marks 3. A list put in
    // front would shift the others, and `follows` and the buttons of dress would then reach the
    // wrong one.
    def.following = {counterList(), breedList(), prefixes, marks};
    // Both are captured by value, since this function has returned by the time the browse is
    // dressed. Of `access` just the pointer is copied, so what it points to must outlive the
    // browse.
    def.dress = [access, settings](ui::MaintenanceBrowse& browse) { dress(browse, access, settings); };
    return def;
}

}  // namespace vlk::settings
