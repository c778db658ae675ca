// The ISO data dictionary browse: the dictionaries, and below them the
// senders, items and supporting tables of the highlighted one, each list
// with its own form; Copy, Export and the print of the items.
#include "codes/ui/isodictionarywindows.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <vector>

#include "codes/isodictionary.h"
#include "codes/isoexport.h"
#include "codes/ui/codesprocedures.h"
#include "codes/ui/dictionarylists.h"
#include "codes/ui/isolinkcopywindow.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "reports/reference/isodictionarylist.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/mainframe.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

// Short form for writing a field. The calls in this file all leave history on.
ui::FormField entry(FieldId field, const char* label, const char* tip, bool history = true)
{
    ui::FormField f{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.history = history;
    return f;
}

// The user table's code: digits only, shown with six.
ui::FormField userTableCode()
{
    ui::FormField f = entry(GDUSR::UTCODE, "User Table Code .:", "User Table List Code");
    f.picture = "@n06";
    return f;
}

// A form of one dictionary's records: the browse gives a new record the
// highlighted dictionary's number.
ui::FormDefinition dictionaryForm(FormMember member, FieldId dictionaryField, const char* insertCaption,
                                  const char* changeCaption, std::vector<ui::FormField> fields, bool batch)
{
    // Shared by the sender form and the four supporting forms; the dictionary's own form and the
    // item form are put together separately.
    ui::FormDefinition def;
    // Moved in before the fields are made, because dictionaryIn below reads the table through
    // def.member. The member's table pointer must be set, as it is dereferenced there.
    def.member = std::move(member);
    def.insertCaption = QString::fromUtf8(insertCaption);
    def.changeCaption = QString::fromUtf8(changeCaption);
    // The dictionary above the form's own fields: its code and description.
    def.fields = dictionaryCodeAndDescription(dictionaryField, "Sender's Dictionary Table Code (900002)",
                                              dictionaryIn(*def.member.table, dictionaryField));
    // The vector is this function's own copy, so its entries can be moved out. The order given is
    // the order shown: a sender form runs dictionary code, dictionary description, group, name,
    // version.
    for (auto& f : fields) def.fields.push_back(std::move(f));
    // True for the four supporting tables and false for senders.
    def.batchInsert = batch;
    return def;
}

// Here the dictionary is itself the record being edited, so its code, version and description are
// entry fields, and no dictionary lines are put above them as dictionaryForm does.
ui::FormDefinition headerForm()
{
    ui::FormDefinition def;
    def.member = isoDictionaryMember();
    def.insertCaption = QStringLiteral("Add a Data Dictionary Header record");
    def.changeCaption = QStringLiteral("Edit the Data Dictionary Header record");
    def.fields = {entry(GDDIC::DICTCODE, "Dictionary Code .:", "Sender's Dictionary Table Code (900002)"),
                  entry(GDDIC::DICTVER, "Dictionary Version .:", "Dictionary Version (900012)"),
                  entry(GDDIC::DICTDESC, "Dictionary Description .:", "Dictionary Description")};
    return def;
}

// A list of the highlighted dictionary's records: ranged on its dictionary
// number, on `tab` (none: under the dictionaries).
ui::FollowingList dictionaryList(const TableDecl& table, FieldId dictionaryField, const QString& tab)
{
    // The common start of all six lists below the dictionaries; the callers then fill in the rest
    // of member. With dictionary 7 highlighted, key gives 7 and the list holds the rows whose link
    // field is 7.
    ui::FollowingList f;
    f.member.table = &table;
    f.member.procedure = std::string(IsoDictionaryBrowse);
    f.link = dictionaryField;
    f.key = GDDIC::DICTNUMB;
    f.tab = tab;
    return f;
}

// The kind is dropped into fixed sentences: "Table Group" gives "Add a new Table Group Record". It
// should therefore be a singular noun without an article.
void tips(ui::BrowseMember& m, const QString& kind)
{
    m.insertTip = QStringLiteral("Add a new %1 Record").arg(kind);
    m.editTip = QStringLiteral("Edit the Highlighted %1 Record").arg(kind);
    m.deleteTip = QStringLiteral("Delete the Highlighted %1 Record").arg(kind);
}

ui::FollowingList senderList()
{
    ui::FollowingList f = dictionaryList(GDATA06A::decl(), GDSEN::DICTNUMB, {});
    auto& l = f.member;
    // The lists below the dictionaries take the control numbers 2 to 7, one each.
    l.listControl = 2;
    l.listTip = QStringLiteral("Browsing Sender Information Records");
    l.format = "[60L(2)|FM~Group~C(0)@s12@110L(2)|FM~Name~C(0)@s24@45L(2)|FM~Version~L(1)@s8@]|FM~Sender~";
    // The format has three columns and the queue five fields: the sender and dictionary numbers at
    // the end are held with the row but not shown.
    l.queue = {GDSEN::SENDGROUP, GDSEN::SENDNAME, GDSEN::SENDVER, GDSEN::SENDNUMB, GDSEN::DICTNUMB};
    // By name within the dictionary; the locator is on the dictionary number.
    l.orders = {ui::BrowseOrder{QStringLiteral("Sender"), GDSEN::DICTNUMBK, ui::LocatorKind::Incremental,
                                GDSEN::DICTNUMB.index, {GDSEN::SENDNAME.index}}};
    tips(l, QStringLiteral("Sender Information"));
    l.form = dictionaryForm(isoSenderMember(), GDSEN::DICTNUMB, "Add a new Sender Record", "Edit the Sender Record",
                            {entry(GDSEN::SENDGROUP, "Sender Group Code .:", "External Sender Group Code"),
                             entry(GDSEN::SENDNAME, "Sender's Name .:", "Sender's Name (900006)"),
                             entry(GDSEN::SENDVER, "Sender Version No. .:", "Sender's Version Number (900008)")},
                            false);
    return f;
}

// The items show codes from four other tables through joins, and open their form through runForm,
// since that form depends on the highlighted dictionary.
ui::FollowingList itemList(const std::filesystem::path& settings)
{
    ui::FollowingList f = dictionaryList(GDATA07B::decl(), GDITM::DICTNUMB, QStringLiteral("Main DD Tables"));
    auto& l = f.member;
    l.listControl = 3;
    l.listTip = QStringLiteral("Browsing DD Data Item/Element Records");
    // Describes twelve columns, which take the first twelve queue entries in order. A column
    // added, dropped or moved here needs the same change in l.queue, or values land under the
    // wrong heading.
    l.format = "[54L(2)|FM~Number~C(0)@s8@110L(2)|FM~Description~C(0)S(100)@s36@](141)|FM~Data Dictionary Item~"
               "50L(2)|M~Table Group~C(0)S(50)@s12@[25R(2)|M~Len~C(0)@n_5@25R(2)|M~Res~C(0)@n_5@"
               "45R(2)|M~Minimum~C(0)@n-_11@45R(2)|M~Maximum~L@n_10@]|M~Data Dictionary Item~"
               "[45L(2)|M~Code~C(0)S(50)@s12@45L(2)|M~Formula~CS(45)@s20@]|M~Unit Definition~S(50)"
               "[12L(12)|MI~O~C(0)@n3@E(,,,0FFFFFFH)]|M~R~48C|M~Type Code~@s12@[24L(2)|M~Code~L(7)@n06B@]|M~User Table~L(1)";
    // Positions in l.joins, used by the ListField entries: ListField(Unit, ...) reads from the
    // second join, index 1. The enum and the joins must keep the same order.
    enum { Group, Unit, Type, UserTable };
    // An item stores only numbers for its group, unit, type and user table. Each join takes one of
    // those numbers to its table's number key, so that the row can show the code in its place.
    l.joins = {ui::ListJoin{&GDATA07C::decl(), GDTGR::DDTGNUMBK, GDITM::DDTGNUMB},
               ui::ListJoin{&GDATA07D::decl(), GDUNT::DDUDNUMBK, GDITM::DDUDNUMB},
               ui::ListJoin{&GDATA07E::decl(), GDTYP::DDFTNUMBK, GDITM::DDFTNUMB},
               ui::ListJoin{&GDATA07F::decl(), GDUSR::DDUTNUMBK, GDITM::DDUTNUMB}};
    // The tenth entry, drawnFor, fills the narrow "O" column with a mark instead of a value. The
    // seven entries from DDINUMBER on have no column; they include the four link numbers and the
    // flag the mark is drawn for.
    l.queue = {GDITM::DDINUMB,
               GDITM::DDIDESC,
               ui::ListField(Group, GDTGR::TABLEGROUP),
               GDITM::DDILEN,
               GDITM::DDIRES,
               GDITM::DDIMIN,
               GDITM::DDIMAX,
               ui::ListField(Unit, GDUNT::UNITCODE),
               ui::ListField(Unit, GDUNT::UNITFORM),
               ui::ListField::drawnFor(GDITM::DDIRO),
               ui::ListField(Type, GDTYP::TYPECODE),
               ui::ListField(UserTable, GDUSR::UTCODE),
               GDITM::DDINUMBER,
               GDITM::DICTNUMB,
               GDITM::DDUTNUMB,
               GDITM::DDFTNUMB,
               GDITM::DDUDNUMB,
               GDITM::DDTGNUMB,
               GDITM::DDIRO};
    // The items can be listed by number or by description, and in both orders the locator works on
    // the field the list is sorted by.
    l.orders = {ui::BrowseOrder{QStringLiteral("DDI Number"), GDITM::DICTDDINUMBK, ui::LocatorKind::Incremental,
                                GDITM::DDINUMB.index},
                ui::BrowseOrder{QStringLiteral("DDI Description"), GDITM::DICTNUMBDDIDESCK,
                                ui::LocatorKind::Incremental, GDITM::DDIDESC.index}};
    // Only the value 1 has a mark here, so an item whose flag is 0 gets no tick.
    l.icons = {ui::ListIcon{GDITM::DDIRO, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    tips(l, QStringLiteral("Data Dictionary Item"));
    // Just the member is given here. The captions and fields come from isoItemForm, reached
    // through runForm, because the dictionary is not known until a row is highlighted.
    l.form.member = isoItemMember();
    // The item form is made for the highlighted dictionary.
    l.runForm = [settings](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                           QWidget* parent) {
        // Read when the form is opened, not when the list is built. It relies on the browse having
        // loaded the highlighted dictionary into this buffer; if the number there is 0,
        // runItemForm cancels an insert or a change.
        const auto& dictionary = *static_cast<const GDDIC::Record*>(ctx.manager(GDATA07A::decl()).record());
        return runItemForm(ctx, dictionary.DICTNUMB, request, rowid, settings, parent, written);
    };
    return f;
}

// One of the four supporting lists: a code (and its description) per record.
ui::FollowingList supportingList(const TableDecl& table, int control, const char* tip, std::string format,
                                 std::vector<ui::ListField> queue, KeyId order, FieldId locator,
                                 ui::LocatorKind locatorKind, FieldId dictionaryField, const char* kind,
                                 ui::FormDefinition form)
{
    // Fills in what the four supporting lists have in common. The kind serves twice, as the name
    // of the sort order and as the noun in the button tips.
    ui::FollowingList f = dictionaryList(table, dictionaryField, QStringLiteral("Supporting DD Tables"));
    auto& l = f.member;
    l.listControl = control;
    l.listTip = QString::fromUtf8(tip);
    l.format = std::move(format);
    l.queue = std::move(queue);
    l.orders = {ui::BrowseOrder{QString::fromUtf8(kind), order, locatorKind, locator.index}};
    tips(l, QString::fromUtf8(kind));
    l.form = std::move(form);
    return f;
}

// The lists come back as table groups, units, field types and user tables, and dictionaryBrowse
// names them by that order. User tables differ from the other three in using a Step locator and an
// entry field with a number picture.
std::vector<ui::FollowingList> supportingLists()
{
    return {
        supportingList(GDATA07C::decl(), 4, "Browsing DD Table Group Records",
                       "[48L(2)|M~Table Group~L(31)@s12@]|M~Data Item~L(37)",
                       {GDTGR::TABLEGROUP, GDTGR::DDTGNUMB, GDTGR::DICTNUMB}, GDTGR::DICTNUMBTABGROUPK,
                       GDTGR::TABLEGROUP, ui::LocatorKind::Incremental, GDTGR::DICTNUMB, "Table Group",
                       dictionaryForm(isoTableGroupMember(), GDTGR::DICTNUMB, "Add a DD Table Group record",
                                      "Edit the DD Table Group record",
                                      {entry(GDTGR::TABLEGROUP, "Table Group .:", "DD Table Group Description")},
                                      true)),
        supportingList(GDATA07D::decl(), 5, "Browsing DD Unit Definition Records",
                       "[48L(2)|M~Code~C(0)@s12@80L(2)|M~Formula~L(13)@s20@]|M~Data Item Unit~L(30)",
                       {GDUNT::UNITCODE, GDUNT::UNITFORM, GDUNT::DDUDNUMB, GDUNT::DICTNUMB},
                       GDUNT::DICTNUMBUNITCODEK, GDUNT::UNITCODE, ui::LocatorKind::Incremental, GDUNT::DICTNUMB,
                       "Unit Definition",
                       dictionaryForm(isoUnitMember(), GDUNT::DICTNUMB, "Add a DD Unit Definition record",
                                      "Edit the DD Unit Definition record",
                                      {entry(GDUNT::UNITCODE, "Unit Code .:", "DD Unit Code"),
                                       entry(GDUNT::UNITFORM, "Unit Formula .:", "DD Unit Conversion formula")},
                                      true)),
        supportingList(GDATA07E::decl(), 6, "Browsing DD Field Type Records",
                       "[48L(2)|M~Type Code~L(31)@s12@]|M~Data Item~L(34)",
                       {GDTYP::TYPECODE, GDTYP::DDFTNUMB, GDTYP::DICTNUMB}, GDTYP::DICTNUMBTYPECODEK, GDTYP::TYPECODE,
                       ui::LocatorKind::Incremental, GDTYP::DICTNUMB, "Field Type",
                       dictionaryForm(isoFieldTypeMember(), GDTYP::DICTNUMB, "Add a DD Field Type record",
                                      "Edit the DD Field Type record",
                                      {entry(GDTYP::TYPECODE, "Field Type Code .:", "DD Field Type Code")}, true)),
        supportingList(GDATA07F::decl(), 7, "Browsing User Table Identification Records",
                       "[35L(2)|M~Code~C(0)@n06@272L(2)|M~Description~L(22)@s68@]|M~Data Item User Table~L(19)",
                       {GDUSR::UTCODE, GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DICTNUMB}, GDUSR::DICTNUMBUTCODEK,
                       GDUSR::UTCODE, ui::LocatorKind::Step, GDUSR::DICTNUMB, "User Table",
                       dictionaryForm(isoUserTableMember(), GDUSR::DICTNUMB, "Add a DD User Table record",
                                      "Edit the DD User Table record",
                                      {userTableCode(),
                                       entry(GDUSR::UTDESC, "Table Description .:", "User Table List Description")},
                                      true)),
    };
}

// The export of the highlighted dictionary into the general export folder, and what it wrote.
void exportDictionary(ui::MaintenanceBrowse& browse, std::uint32_t dictionary)
{
    // Runs the export first and reports afterwards, as the message needs the file and the counts
    // from the result.
    DataContext& ctx = browse.context();
    const std::filesystem::path folder = generalExportFolder(ctx);
    const IsoExportResult result = ExportISODataDictionary(ctx, dictionary, folder);
    // With nothing written there is no file to name, so the closing message is left out.
    if (!result.written) return;
    const auto heading = dictionaryHeading(ctx, dictionary);
    // The heading may be missing; the message then goes out with an empty dictionary code instead
    // of reading through an empty result.
    ctx.errors().port().message(isoExportMessage(heading ? heading->code : std::string(), result.file, result.counts),
                                IsoExportCaption, Icon::Exclamation, Button::Ok);
}

// Puts the whole window together: the dictionaries as the main list, six lists that follow its
// highlighted row, and a dress step that works on the finished browse to share out the room, name
// the lists and add two buttons.
ui::BrowseMember dictionaryBrowse(const std::filesystem::path& settings)
{
    ui::BrowseMember def;
    def.table = &GDATA07A::decl();
    def.procedure = std::string(IsoDictionaryBrowse);
    def.caption = QStringLiteral("Browse ISO Data Dictionary Records");
    def.listTip = QStringLiteral("Browsing Data Dictionary Header Records");
    def.widthDlu = 560;
    def.heightDlu = 380;
    def.format = "[50L(2)|FM~Code~C(0)@s10@42L(2)|FM~Version~C(0)@s8@272L(2)|FM~Description~@s68@]|FM~Dictionary~";
    // Three columns are shown; the dictionary number is the fourth field and has no column. It is
    // also the key that the lists below are ranged on.
    def.queue = {GDDIC::DICTCODE, GDDIC::DICTVER, GDDIC::DICTDESC, GDDIC::DICTNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Dictionary"), GDDIC::DICTCODEVERK, ui::LocatorKind::Incremental,
                                  GDDIC::DICTCODE.index}};
    def.insertTip = QStringLiteral("Add a new Data Dictionary Record");
    def.editTip = QStringLiteral("Edit the Highlighted Data Dictionary Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Data Dictionary Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form = headerForm();
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Highlighted Data Dictionary Table");
    // The report gets only a dictionary number, taken from the highlighted row at the time of
    // printing.
    def.report = [](DataContext& ctx, reports::ReportHost& host, const ui::Highlighted& at) {
        return reports::PrintDataDictionaryTable(ctx, host, dictionaryOf(at));
    };
    // The order counts: senders are index 0, items 1, and the supporting lists added next are 2 to
    // 5. The names array in dress goes by these positions, so a list put in between would shift
    // the names after it.
    def.following = {senderList(), itemList(settings)};
    // The returned vector lives until the loop ends, so its lists can be moved out rather than
    // copied.
    for (auto& list : supportingLists()) def.following.push_back(std::move(list));
    def.dress = [](ui::MaintenanceBrowse& browse) {
        // The items and supporting tables want the room of the two lists above them.
        if (auto* layout = qobject_cast<QBoxLayout*>(browse.layout())) layout->setStretchFactor(browse.listTabs(), 2);
        // Named as the lists were, so that what finds them by name still does.
        const char* names[] = {"senders", "items", "tableGroups", "units", "fieldTypes", "userTables"};
        // Stops at the shorter of the two, so a further list without an entry in names would keep
        // its object name as it is.
        for (std::size_t i = 0; i < browse.followingCount() && i < std::size(names); ++i)
            browse.following(i).browse().setObjectName(QString::fromUtf8(names[i]));

        // Copy and Export work on the highlighted dictionary; with none they do nothing.
        const auto onDictionary = [&browse](std::function<void(std::uint32_t)> work) {
            // Wraps a job as a button handler. The job runs only for a dictionary number other
            // than 0; the steps after it run in either case. The job is copied in, because the
            // handler is kept after onDictionary has returned.
            return [&browse, work](const ui::Highlighted& at) {
                if (const std::uint32_t dictionary = dictionaryOf(at)) work(dictionary);
                // The dictionary's row is shown again before the lists below are read again, since
                // those are ranged on its number. The focus then goes back to the dictionaries, so
                // the keyboard works there and not on the button.
                browse.showRecord(browse.browse().currentRowid());
                for (std::size_t i = 0; i < browse.followingCount(); ++i) browse.following(i).browse().refresh();
                browse.browse().table()->setFocus();
            };
        };
        // The button is kept in a variable because it may have to be switched off just below.
        auto* copy = browse.addButton(
            0, QStringLiteral("C&opy"), QStringLiteral("Copy Related highlighted Dictionary information to Another Dictionary"),
            onDictionary([&browse](std::uint32_t d) {
                runDictionaryProcedure(ui::fromUtf8(IsoCopyProcedure), browse.context(), d, &browse);
            }));
        // Asked while the window is being dressed, so the copy window has to be registered before
        // this browse is opened. Otherwise the button is greyed and its tip says that it is not
        // yet available.
        if (!ui::ProcedureRegistry::instance().hasWindow(ui::fromUtf8(IsoCopyProcedure))) {
            copy->setEnabled(false);
            copy->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
        }
        // Needs no such check, as the export is called directly and not looked up by name.
        browse.addButton(1, QStringLiteral("E&xport"), QStringLiteral("Export the Highlighted Data Dictionary to a CSV file"),
                         onDictionary([&browse](std::uint32_t d) { exportDictionary(browse, d); }));
    };
    return def;
}

}  // namespace

// Hands over a name and a function that makes the browse, so no definition is built at this point.
// The settings path given to that function goes on through itemList to the item form.
void registerIsoDictionaryProcedures(ui::ProcedureRegistry& registry)
{
    // The dictionaries are kept by whoever may open the System menu: no rights.
    ui::registerBrowse(registry, ui::fromUtf8(IsoDictionaryBrowse),
                       [](AccessControl*, const std::filesystem::path& settings) { return dictionaryBrowse(settings); });
}

}  // namespace vlk::codes
