// The links between the ISO data dictionaries and the catalogue: the browse
// of dictionaries, their subsets and each subset's links, the subset and
// link forms with their two lookups, the copies between dictionaries, the
// export and the printed record definitions.
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

#include <variant>

#include "codes/isocopy.h"
#include "codes/isodictionary.h"
#include "codes/isoexport.h"
#include "codes/isolinkprint.h"
#include "codes/isolinks.h"
#include "codes/partycodes.h"
#include "codes/ui/codesprocedures.h"
#include "codes/ui/isolinkcopywindow.h"
#include "codes/ui/dictionarylists.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA08A.h"
#include "dictionary/generated/GDATA08B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/updateform.h"
#include "ui/qtstring.h"

namespace vlk::codes {

void registerPartyCodeProcedures(ui::ProcedureRegistry& registry);   // partycodewindows.cpp

namespace {

using namespace vlk::dict;

}  // namespace

namespace {

// The form of a subset, the second level of the link browse. The two dictionary rows on top are
// for display: their text is found through the DICTNUMB in the form's own record, which a new
// subset must already hold when the form opens.
ui::FormDefinition subsetForm()
{
    ui::FormDefinition def;
    // The browse primes the dictionary.
    def.member = subsetMember(0);
    def.insertCaption = QStringLiteral("Add a new ISO to PRX DD Header record");
    def.changeCaption = QStringLiteral("Edit the ISO to PRX DD Header record");
    const ui::FormField code =
        ui::historyField(GDDSH::DDSUBSET, QStringLiteral("DD Subset Code .:"), QStringLiteral("DD Subset Code"));
    const ui::FormField event = ui::historyField(GDDSH::DDSSEVENT, QStringLiteral("DD Subset Event: No .:"),
                                                 QStringLiteral("DD Subset Event"));
    const ui::FormField desc = ui::historyField(GDDSH::DDSSDESC, QStringLiteral("DD Subset Description .:"),
                                                QStringLiteral("DD Subset Description"));
    // The subset's dictionary above its own fields (a new subset has it from the browse).
    def.fields = dictionaryCodeAndDescription(GDDSH::DICTNUMB, "Sender's Dictionary Table Code (900002)",
                                              dictionaryIn(GDATA08A::decl(), GDDSH::DICTNUMB));
    def.fields.insert(def.fields.end(), {code, event, desc});
    return def;
}

// Lists the items of one dictionary. Two fields with similar names matter here: DDINUMB is the
// item number the user sees and types, DDINUMBER the internal number that a link stores. codeKey
// finds an item by the first, numberKey by the second.
ui::LookupDefinition itemLookup(std::uint32_t dictionary)
{
    ui::LookupDefinition d;
    d.table = &GDATA07B::decl();
    d.procedure = "SelISODDItem";
    d.caption = QStringLiteral("Select ISO Data Dictionary Item");
    d.listTip = QStringLiteral("Browsing DD Field Types Records");
    d.widthDlu = 300;
    d.heightDlu = 220;
    d.format = "50L(2)|M~DD Item~C(0)S(120)@s8@55L(2)|M~Table Group~C(0)S(120)@s12@144L(2)|M~DD Item Description~@s36@";
    // The first join, so the queue reads its TABLEGROUP as ListField(0, ...).
    d.joins = {ui::ListJoin{&GDATA07C::decl(), GDTGR::DDTGNUMBK, GDITM::DDTGNUMB}};
    // The format has three columns, filled by the first three entries; DDINUMBER and DICTNUMB are
    // carried without a column.
    d.queue = {GDITM::DDINUMB, ui::ListField(0, GDTGR::TABLEGROUP), GDITM::DDIDESC, GDITM::DDINUMBER,
               GDITM::DICTNUMB};
    d.orders = {ui::BrowseOrder{QString(), GDITM::DICTDDINUMBK}};
    // The dictionary is captured by value, as the definition is used after this function has
    // returned.
    d.conditions = [dictionary](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(GDITM::DICTNUMB, Compare::Equal, std::int64_t{dictionary})};
    };
    d.codeKey = GDITM::DICTDDINUMBK;
    d.description = GDITM::DDIDESC;
    d.number = GDITM::DDINUMBER;
    d.numberKey = GDITM::DDINUMBERK;
    return d;
}

// Unlike the item lookup this one has no conditions: a link may point to a field of any table in
// the catalogue. The table's name comes from the join, and FLDNUMB, the number a link stores, is
// carried after the three visible columns.
ui::LookupDefinition fieldLookup()
{
    ui::LookupDefinition d;
    d.table = &GDATA00D::decl();
    d.procedure = "SelPRXDDItem";
    d.caption = QStringLiteral("Select related PRX Table/Field record");
    d.listTip = QStringLiteral("Browsing DD Field Types Records");
    d.widthDlu = 400;
    d.heightDlu = 220;
    d.format = "80L(2)|M~Tab Name~C(0)S(80)@s20@150L(2)|M~Table Prefix/Field~C(0)S(120)@s45@"
               "320L(2)|M~Field Description~@s80@";
    d.joins = {ui::ListJoin{&GDATA00C::decl(), GDTAB::TABNUMBK, GDFLD::TABNUMB}};
    d.queue = {ui::ListField(0, GDTAB::TABNAME), GDFLD::PREFIXFIELD, GDFLD::DESCRIPTION, GDFLD::FLDNUMB};
    d.orders = {ui::BrowseOrder{QString(), GDFLD::PREFIXFIELDK}};
    d.codeKey = GDFLD::PREFIXFIELDK;
    d.description = GDFLD::DESCRIPTION;
    d.number = GDFLD::FLDNUMB;
    d.numberKey = GDFLD::FLDNUMBERK;
    return d;
}

}  // namespace

namespace {

// The item of the dictionary typed by its item number (12 is 00000012) and
// stored as its internal number.
ui::LookupField itemLink(std::uint32_t dictionary)
{
    // The lookup supplies the table and the keys; storesNumber makes the form keep the item's
    // internal number in place of the typed text.
    ui::LookupField l = ui::lookupThrough(itemLookup(dictionary));
    l.storesNumber = true;
    l.code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        // Text that itemNumberText() cannot turn into an item number is looked up as typed,
        // without its surrounding blanks. Either way a value is returned.
        return itemNumberText(typed).value_or(std::string(trimmed(typed)));
    };
    return l;
}

// A catalogue field typed by its prefix and name, stored as its number.
ui::LookupField fieldLink()
{
    ui::LookupField l = ui::lookupThrough(fieldLookup());
    l.storesNumber = true;
    // Only the blanks around the text are dropped; a prefix and name has no number form to be
    // padded to, as an item number has.
    l.code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return std::string(trimmed(typed));
    };
    return l;
}

// The link's subset above its own fields, shown through the subset number the link holds.
ui::FormField shownSubset(const char* label, const char* picture, std::uint32_t subset, bool description)
{
    ui::FormField f{GDDSD::DDSNUMB, QString::fromUtf8(label), QString()};
    f.picture = picture;
    // The subset number is captured and not read from the form's record, so the rows show the same
    // subset for a new link as for an existing one.
    f.shows = [subset, description](ui::UpdateForm& form) {
        auto subsets = form.context().access<GDDSLH99>();
        // The buffer is cleared first, so nothing of an earlier record is left when the key is
        // set. A fetch that returns other than 0 leaves the row blank.
        subsets->clear();
        subsets.rec().DDSNUMB = subset;
        if (subsets->fetch(GDDSHZ::DDSNUMBK) != 0) return QString();
        return ui::fromUtf8(clip(description ? subsets.rec().DDSSDESC : subsets.rec().DDSUBSET));
    };
    return f;
}

// The link form of one subset: the record holds only the internal numbers
// of the item and the field, each looked up when left (or at once with F4).
ui::FormDefinition linkForm(std::uint32_t dictionary, std::uint32_t subset)
{
    ui::FormDefinition def;
    def.member = linkMember(subset);
    def.insertCaption = QStringLiteral("Add a new ISO to PRX DD Detal record");
    def.changeCaption = QStringLiteral("Edit the ISO to PRH DD Detail record");
    def.batchInsert = true;
    // The form has no field in which the subset could be typed, so a new link gets its number
    // here; without it the link would not appear under the highlighted subset.
    def.prime = [subset](ui::FormAccess& form) { static_cast<GDDSD::Record*>(form.record())->DDSNUMB = subset; };
    const ui::FormField item = ui::codeField(GDDSD::DDINUMBER, QStringLiteral("DD Item Number .:"),
                                             QStringLiteral("Data Dictionary Item Number"), itemLink(dictionary));
    const ui::FormField field = ui::codeField(GDDSD::FLDNUMB, QStringLiteral("Table Prefix/Field .:"),
                                              QStringLiteral("Table Prefix and Field Name"), fieldLink());
    // The dictionary and the subset above the link's own fields.
    def.fields = dictionaryCodeAndDescription(GDDSD::DDSNUMB, "Sender's Dictionary Table Code (900002)",
                                              [dictionary](DataContext&, const void*) { return dictionary; });
    // Both rows look up the same subset; the last argument chooses between its code (false) and
    // its description (true).
    def.fields.insert(def.fields.end(), {shownSubset("DD Subset Code .:", "@s12", subset, false),
                                         shownSubset("DD Subset Description .:", "@s45", subset, true), item, field});
    return def;
}

// The link form of the dictionary and subset highlighted, whose records are
// in their buffers; a delete asks only the kit's question.
Response runLinkForm(DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                     const std::filesystem::path& settings, QWidget* parent)
{
    // Both numbers come from the tables' record buffers, not from the lists, so the browse must
    // have loaded the highlighted dictionary and subset before this runs. A 0 in either, as with a
    // dictionary that has no subsets yet, cancels the request before a form opens.
    const std::uint32_t dictionary = loadedDictionary(ctx);
    const std::uint32_t subset = static_cast<const GDDSH::Record*>(ctx.manager(GDATA08A::decl()).record())->DDSNUMB;
    if (dictionary == 0 || subset == 0) return Response::Cancelled;
    ctx.GLOBALREQUEST = request;
    return ui::runUpdateForm(ctx, linkForm(dictionary, subset), rowid, nullptr, settings, parent, written);
}

// The link file of the highlighted dictionary into the general export folder, and what it wrote.
void exportLinkFile(ui::MaintenanceBrowse& browse, std::uint32_t dictionary)
{
    DataContext& ctx = browse.context();
    const std::filesystem::path folder = generalExportFolder(ctx);
    LinkExport result;
    {
        // The block ends the wait cursor before the message opens.
        ui::WaitCursor wait;
        result = exportLinks(ctx, dictionary, folder);
    }
    // When no file was written this function gives no message of its own.
    if (!result.written) return;
    // The heading is read only for the message; if the dictionary is not found the code is left
    // empty and the counts are still shown.
    const auto heading = dictionaryHeading(ctx, dictionary);
    ctx.errors().port().message(linkExportMessage(heading ? heading->code : std::string(), result.file, result.counts),
                                "Information...", Icon::Exclamation, Button::Ok);
}

void buttonTexts(ui::ListPane& list, const char* insert, const char* edit, const char* remove)
{
    list.insertButton()->setText(QString::fromUtf8(insert));
    list.editButton()->setText(QString::fromUtf8(edit));
    list.deleteButton()->setText(QString::fromUtf8(remove));
}

// The kind goes into each tip: "Header" gives "Add a new ISO to PRX DD Link Header record",
// "Detail" the same for the links.
void linkTips(ui::BrowseMember& m, const char* kind)
{
    m.insertTip = QStringLiteral("Add a new ISO to PRX DD Link %1 record").arg(QString::fromUtf8(kind));
    m.editTip = QStringLiteral("Edit the Highlighted ISO to PRX DD Link %1 record").arg(QString::fromUtf8(kind));
    m.deleteTip = QStringLiteral("Delete the Highlighted ISO to PRX DD Link %1 record").arg(QString::fromUtf8(kind));
}

// Defines the whole link browse: dictionaries on top, the subsets of the highlighted one, and the
// links of the highlighted subset. The two lower lists name their relation by a pair of fields,
// their own field and the field of the list above that it must equal. Everything is set up before
// the window exists, so what depends on the highlighted rows is left to functions called later.
ui::BrowseMember linkBrowse(const std::filesystem::path& settings)
{
    ui::BrowseMember def = dictionaryBrowse(
        LinkBrowse, QStringLiteral("Browse ISO DD to PRX DD Link Records"),
        "[50L(2)|M~Code~C@s10@40L(2)|M~Version~C@s8@272L(2)|M~Description~@s68@]|M~ISO Data Dictionary~");

    ui::FollowingList subsets = followingList(LinkBrowse, GDATA08A::decl(), 2, QStringLiteral("Subsets"), GDDSH::DICTNUMB,
                                              GDDIC::DICTNUMB, QStringLiteral("Browsing ISO DD to PRX DD Link Header Records"));
    ui::BrowseMember& s = subsets.member;
    s.format = "[65L(2)|FM~Subset~C(0)@s12@]|FM~ISO DD~[35L(2)|M~Event No~C(0)@s6@]|M~Subset~"
               "[80L(2)|M~Description~L(1)@s45@]|M~Subset~L(6)";
    // DDSNUMB has no column, but it must be in the queue: the links list is limited by it.
    s.queue = {GDDSH::DDSUBSET, GDDSH::DDSSEVENT, GDDSH::DDSSDESC, GDDSH::DDSNUMB, GDDSH::DICTNUMB};
    s.orders = {ui::BrowseOrder{QString(), GDDSH::DICTNUMBSUBSETK, ui::LocatorKind::Step}};
    linkTips(s, "Header");
    s.form = subsetForm();

    ui::FollowingList links = followingList(LinkBrowse, GDATA08B::decl(), 3, QStringLiteral("Links"), GDDSD::DDSNUMB,
                                            GDDSH::DDSNUMB, QStringLiteral("Browsing ISO DD to PRX DD Link Detail Records"));
    // Index into def.following: the links follow the subsets, entry 0, and not the dictionaries.
    links.follows = 0;
    ui::BrowseMember& l = links.member;
    l.format = "[45L(2)|M~DD Number~C(0)@s8@100L(2)|M~Item Description~C(0)S(50)@s36@]|M~ISO Dictionary~"
               "[100L(2)|M~Prefix:Field Name~C(0)S(80)@s45@320L(2)|M~Field Description~@s80@]|M~PRX Dictionary~L(100)";
    // The order of the joins gives the first argument of ListField below: 0 is the item, 1 the
    // catalogue field.
    l.joins = {ui::ListJoin{&GDATA07B::decl(), GDITM::DDINUMBERK, GDDSD::DDINUMBER},
               ui::ListJoin{&GDATA00D::decl(), GDFLD::FLDNUMBERK, GDDSD::FLDNUMB}};
    // A link holds only numbers, so all four visible columns come from the joins. The link's own
    // three numbers are carried behind them without a column.
    l.queue = {ui::ListField(0, GDITM::DDINUMB), ui::ListField(0, GDITM::DDIDESC), ui::ListField(1, GDFLD::PREFIXFIELD),
               ui::ListField(1, GDFLD::DESCRIPTION), GDDSD::DDSNUMB, GDDSD::DDINUMBER, GDDSD::FLDNUMB};
    // Within the subset, in the order of the items' numbers.
    ui::BrowseOrder byItemNumber{QString(), GDDSD::DDSNUMBK, ui::LocatorKind::None};
    // The item number lies in the joined table, so no key of the links can sort by it; the key
    // keeps the subset together and this column orders the rows within it. columnOf() searches the
    // queue, which must therefore be filled first.
    byItemNumber.thenByColumn = l.columnOf(GDITM::DDINUMB, 0);
    l.orders = {byItemNumber};
    linkTips(l, "Detail");
    // Which subset is highlighted is not known yet, so the member is made with 0; runForm builds
    // the real form for the highlighted subset at each request.
    l.form.member = linkMember(0);
    // settings is captured by value, since the function is called long after the reference passed
    // in here may have ended.
    l.runForm = [settings](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                           QWidget* parent) { return runLinkForm(ctx, request, rowid, written, settings, parent); };
    // The positions count: follows = 0 above and following(0) and following(1) below rely on
    // subsets being first. s and l refer to the members moved from here, so nothing may be set
    // through them after this line.
    def.following = {std::move(subsets), std::move(links)};

    def.printButton = true;
    def.printTip = QStringLiteral("Print the DD Link Information for the Highlighted DD table");
    def.report = [](DataContext& ctx, reports::ReportHost& host, const ui::Highlighted& at) {
        const std::uint32_t dictionary = dictionaryOf(at);
        // With no dictionary highlighted the report ends as cancelled and nothing is printed.
        if (dictionary == 0) return Response::Cancelled;
        return PrintPRXtoISODDLinks(ctx, host, dictionary);
    };
    // Called with the finished window, because the lists' buttons must exist before their texts
    // can be changed. The export's function may keep a reference to browse, as its button belongs
    // to that window.
    def.dress = [](ui::MaintenanceBrowse& browse) {
        buttonTexts(browse.following(0), "&Insert", "&Edit", "&Delete");
        buttonTexts(browse.following(1), "I&nsert", "E&dit", "De&lete");
        addCopyButton(browse, ui::fromUtf8(LinkCopyProcedure), QStringLiteral("Copy Link Detail and User Table Information"));
        addDictionaryButton(browse, QStringLiteral("E&xport"), QStringLiteral("Export the Links of the Highlighted Dictionary"),
                            [&browse](std::uint32_t dictionary) { exportLinkFile(browse, dictionary); });
    };
    return def;
}

}  // namespace

// Reads the number from the list's row, which works without the record being loaded. It gives 0
// for no row, for a row past the loaded ones and for a value that is not an integer.
std::uint32_t highlightedDictionary(ui::MaintenanceBrowse& browse)
{
    const int row = browse.browse().currentRow();
    if (row < 0 || row >= browse.model().rowCount()) return 0;
    const SqlValue v = browse.model().value(row, GDDIC::DICTNUMB);
    return std::holds_alternative<std::int64_t>(v) ? static_cast<std::uint32_t>(std::get<std::int64_t>(v)) : 0;
}

// The cast is unchecked, so `at` must come from a list over the dictionaries. No record gives 0,
// which callers take as no dictionary.
std::uint32_t dictionaryOf(const ui::Highlighted& at)
{
    return at.record ? static_cast<const GDDIC::Record*>(at.record)->DICTNUMB : 0;
}

// Gives whatever dictionary the context's buffer holds at the moment; it neither reads the table
// nor checks the highlighted row.
std::uint32_t loadedDictionary(DataContext& ctx)
{
    return static_cast<const GDDIC::Record*>(ctx.manager(GDATA07A::decl()).record())->DICTNUMB;
}

// Makes a function that reads the dictionary's number out of a form's record: for a subset whose
// DICTNUMB is 7 it gives 7. The declaration is captured by reference and must outlive the
// function, and the record passed in must be one of that table.
DictionaryOf dictionaryIn(const TableDecl& table, FieldId field)
{
    return [&table, field](DataContext&, const void* record) -> std::uint32_t {
        const SqlValue number = elementSqlValue(table, record, field.index, 0);
        return std::holds_alternative<std::int64_t>(number) ? static_cast<std::uint32_t>(std::get<std::int64_t>(number))
                                                            : 0;
    };
}

// A row that shows a text of the dictionary and not the value of the field `through`. The number
// is asked for each time the row is shown, so it follows the form's record; a number without a
// dictionary shows blank.
ui::FormField shownDictionary(FieldId through, DictionaryText text, const char* label, const char* tip,
                              const char* picture, DictionaryOf dictionary)
{
    ui::FormField f{through, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.picture = picture;
    f.shows = [text, dictionary = std::move(dictionary)](ui::UpdateForm& form) {
        const auto heading = dictionaryHeading(form.context(), dictionary(form.context(), form.record()));
        if (!heading) return QString();
        switch (text) {
        case DictionaryText::Code: return ui::fromUtf8(heading->code);
        case DictionaryText::Version: return ui::fromUtf8(heading->version);
        case DictionaryText::Description: return ui::fromUtf8(heading->description);
        }
        // Reached only by a value outside the three cases.
        return QString();
    };
    return f;
}

// Both rows get their own copy of `dictionary`, so each can work out the number by itself.
std::vector<ui::FormField> dictionaryCodeAndDescription(FieldId through, const char* codeTip, DictionaryOf dictionary)
{
    // The code whole, its ten characters.
    return {shownDictionary(through, DictionaryText::Code, "Dictionary Code .:", codeTip, "@s10", dictionary),
            shownDictionary(through, DictionaryText::Description, "Dictionary Description .:", "Dictionary Description",
                            "@s68", dictionary)};
}

// The common top list of dictionaries; the caller supplies procedure, caption and format and adds
// what follows. The format used by the link browse shows three columns, and DICTNUMB comes fourth,
// without a column, for the lists and buttons that need the number.
ui::BrowseMember dictionaryBrowse(std::string_view procedure, const QString& caption, const char* format)
{
    ui::BrowseMember d;
    d.table = &GDATA07A::decl();
    d.procedure = std::string(procedure);
    d.caption = caption;
    d.listTip = QStringLiteral("Browsing ISO Data Dictionary Records");
    d.widthDlu = 440;
    d.heightDlu = 320;
    d.format = format;
    d.queue = {GDDIC::DICTCODE, GDDIC::DICTVER, GDDIC::DICTDESC, GDDIC::DICTNUMB};
    d.orders = {ui::BrowseOrder{QString(), GDDIC::DICTCODEVERK, ui::LocatorKind::Step}};
    // The dictionaries are only looked at here; records are added, changed and deleted in the
    // lists that follow.
    d.updates = false;
    d.closeTip = QStringLiteral("Close the Browse Window");
    return d;
}

// Fills in what each following list needs: its rows are those whose `link` equals `key` in the
// highlighted row of the list above. The caller must still set format, queue and orders, and
// `follows` when the list above is not the dictionaries.
ui::FollowingList followingList(std::string_view procedure, const TableDecl& table, int control, const QString& heading,
                                FieldId link, FieldId key, const QString& tip)
{
    ui::FollowingList f;
    f.heading = heading;
    f.link = link;
    f.key = key;
    f.member.table = &table;
    f.member.procedure = std::string(procedure);
    f.member.listControl = control;
    f.member.listTip = tip;
    return f;
}

// Adds a window button whose work needs a dictionary. `work` is called only with a number other
// than 0 and need not refresh anything, as that is done here after it returns.
QPushButton* addDictionaryButton(ui::MaintenanceBrowse& browse, const QString& text, const QString& tip,
                                 std::function<void(std::uint32_t)> work)
{
    return browse.addButton(-1, text, tip, [&browse, work = std::move(work)](const ui::Highlighted& at) {
        // With no dictionary highlighted only the focus moves.
        if (const std::uint32_t dictionary = dictionaryOf(at)) {
            work(dictionary);
            // Uses the rowid taken at the click, so the browse returns to the dictionary the work
            // was done for.
            browse.showRecord(at.rowid);
            // The highlighted dictionary and its lists read anew, as after a form.
            browse.mainList().ran(Response::Completed);
        }
        browse.browse().table()->setFocus();
    });
}

// The MaintenanceBrowse form of the copy button. It only opens the copy window, because
// addDictionaryButton() rereads the lists and sets the focus; the ChainedBrowse form has to do
// both itself.
void addCopyButton(ui::MaintenanceBrowse& browse, const QString& procedure, const QString& tip)
{
    addDictionaryButton(browse, QStringLiteral("&Copy"), tip, [&browse, procedure](std::uint32_t dictionary) {
        runDictionaryProcedure(procedure, browse.context(), dictionary, &browse);
    });
}

// Makes the link browse and the two copies known by name. The copy procedures must be registered
// under the names their buttons pass on: runDictionaryProcedure() only returns false for an
// unknown name, and the copy button ignores that result.
void registerIsoLinkProcedures(ui::ProcedureRegistry& registry)
{
    // None of the link windows checks rights.
    ui::registerBrowse(registry, ui::fromUtf8(LinkBrowse),
                       [](AccessControl*, const std::filesystem::path& settings) { return linkBrowse(settings); });
    registerCopyWindow(registry, {std::string(IsoCopyProcedure), QStringLiteral("Copy Data Dictionary Information..."), 6,
                                  [](DataContext& ctx, std::uint32_t destination) {
                                      std::vector<std::string> questions;
                                      // One question for each kind of record the destination
                                      // already holds: two kinds give two questions, and an empty
                                      // dictionary is taken without asking.
                                      for (const DictionaryKind kind : heldKinds(ctx, destination))
                                          questions.push_back(removalQuestion(kind));
                                      return questions;
                                  },
                                  copyDictionary});
    registerCopyWindow(registry, {std::string(LinkCopyProcedure), QStringLiteral("Copy Data Dictionary Information..."), 1,
                                  [](DataContext& ctx, std::uint32_t destination) {
                                      // Links need a single question, put only when the
                                      // destination has subsets; the empty list lets it be taken
                                      // at once.
                                      return hasSubsets(ctx, destination)
                                                 ? std::vector<std::string>{std::string(LinkRemovalQuestion)}
                                                 : std::vector<std::string>{};
                                  },
                                  [](DataContext& ctx, std::uint32_t source, std::uint32_t destination,
                                     const std::function<void(int)>& progress) {
                                      // copyLinks() is given no progress function, so the only
                                      // step is reported before it starts.
                                      if (progress) progress(1);
                                      return copyLinks(ctx, source, destination);
                                  }});
    registerPartyCodeProcedures(registry);
}

}  // namespace vlk::codes
