// The code tables of other parties: the browse of dictionaries, their user
// tables and each table's codes, the code form and the copy of the codes
// into another dictionary.
#include <QPushButton>

#include <memory>

#include "codes/partycodes.h"
#include "codes/ui/isolinkcopywindow.h"
#include "codes/ui/dictionarylists.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08C.h"
#include "dictionary/globals.h"
#include "reports/reference/codelists.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"
#include "ui/qtstring.h"

namespace vlk::codes {

// Builds a three-level browse, from dictionaries to their user tables to each table's codes, with
// an entry form for the codes, a printed list and a button that leads to the copy window.
// Selection flows down through the record numbers held in each list's queue, and the form finds
// its way back up from a code's user table number to the dictionary. The registration function at
// the end ties this together: it registers the browse and the copy procedure under the names the
// browse itself uses.
void registerPartyCodeProcedures(ui::ProcedureRegistry& registry);

namespace {

using namespace vlk::dict;

// Under "ZZZZ" the code is free: taken as typed, looked up nowhere.
bool freeCategory(ui::UpdateForm& form)
{
    // The form's present text is read on every call, so the answer follows the category as the
    // user changes it.
    return clip(form.text(GDUSL::PRXCATEG).toStdString()) == FreeCategory;
}

ui::FormField categoryField()
{
    ui::FormField category{GDUSL::PRXCATEG, QStringLiteral("PRX Category .:"), QStringLiteral("PRX Category")};
    // The drop-down and the description below draw on the same category list, so a new category
    // there shows up in both.
    for (const SystemCodeCategory& c : partyCodeCategories())
        category.choices.emplace_back(ui::fromUtf8(c.code), ui::fromUtf8(c.description));
    // Any result from the check that also guards this field means no description. A category that
    // passes the check but has no entry in the list also gets none, so callers must expect an
    // empty optional for accepted text too.
    category.describe = [](ui::UpdateForm&, const QString& text) -> std::optional<QString> {
        if (checkPartyCodeCategory(text.toStdString())) return std::nullopt;
        for (const SystemCodeCategory& c : partyCodeCategories())
            if (c.code == clip(text.toStdString())) return ui::fromUtf8(c.description);
        return std::nullopt;
    };
    category.check = [](ui::FormAccess&, const QString& text) { return checkPartyCodeCategory(text.toStdString()); };
    return category;
}

// The system codes of the category and of the breed the ICAR code above names.
ui::FormField systemCodeField()
{
    ui::LookupField codes = ui::lookupThrough(common::SelSystemCode());
    // The choice of system codes depends on two other fields of the form. The ICAR breed is
    // trimmed and brought to three digits before it is translated to the system breed, so a breed
    // typed short is looked up in the same form as a full one.
    codes.context = [](ui::UpdateForm& form) {
        const std::string icar = ui::threeDigitCode(form.text(GDUSL::PRXBRDCODE).trimmed().toStdString());
        return common::systemCodesOf(form.text(GDUSL::PRXCATEG).toStdString(),
                                     systemBreedOfIcarCode(form.context(), icar));
    };
    codes.asTyped = freeCategory;
    // A system code's digits get three; a free code stays as typed.
    codes.code = [](ui::UpdateForm& form, const std::string& text) -> std::optional<std::string> {
        // This test has to come before the padding. With category ZZZZ a typed "7" is returned as
        // "7"; without the test it would go through threeDigitCode and the free code could be
        // altered.
        if (freeCategory(form)) return text;
        return ui::threeDigitCode(text);
    };
    return ui::codeField(GDUSL::PRXCODE, QStringLiteral("PRX System Code .:"), QStringLiteral("PRX System Code"), codes);
}

// Above the code's own fields: its dictionary and user table, read through
// the user table the record belongs to (a new one has it from the browse).
std::vector<ui::FormField> userTableFields()
{
    // Finds the user table that a code record points to. The pointer must be to a GDUSL record, as
    // it is cast unchecked. The result is returned by value, so it does not depend on the file
    // buffer afterwards.
    const auto userTable = [](DataContext& ctx, const void* record) -> std::optional<GDUSR::Record> {
        auto tables = ctx.access<GDUSER99>();
        // Clearing comes before the key is set, since the fetch takes its key from this same
        // buffer.
        tables->clear();
        tables.rec().DDUTNUMB = static_cast<const GDUSL::Record*>(record)->DDUTNUMB;
        // A number of zero means no user table yet and skips the fetch; a failed fetch is treated
        // the same way.
        if (tables.rec().DDUTNUMB == 0 || tables->fetch(GDUSRZ::DDUTNUMBK) != 0) return std::nullopt;
        return tables.rec();
    };
    // Turns a missing user table into dictionary 0, so the three dictionary fields below need no
    // separate case for it.
    const DictionaryOf dictionary = [userTable](DataContext& ctx, const void* record) -> std::uint32_t {
        const auto table = userTable(ctx, record);
        return table ? table->DICTNUMB : 0;
    };
    // The returned field is bound to the user table number, but what it displays comes from its
    // shows callback. The lookup and the flag are captured by value because the callback outlives
    // this function. With the flag false it shows UTCODE, with true UTDESC, and without a user
    // table an empty text.
    const auto shownTable = [userTable](const char* label, const char* tip, const char* picture, bool description) {
        ui::FormField f{GDUSL::DDUTNUMB, QString::fromUtf8(label), QString::fromUtf8(tip)};
        f.picture = picture;
        f.shows = [userTable, description](ui::UpdateForm& form) {
            const auto table = userTable(form.context(), form.record());
            if (!table) return QString();
            return ui::fromUtf8(clip(description ? table->UTDESC : table->UTCODE));
        };
        return f;
    };
    return {
        shownDictionary(GDUSL::DDUTNUMB, DictionaryText::Code, "Dictionary Code .:",
                        "Sender's Dictionary Table Code (900002)", "@s10", dictionary),
        shownDictionary(GDUSL::DDUTNUMB, DictionaryText::Version, "Dictionary Version .:", "Dictionary Version (900012)",
                        "@s8", dictionary),
        shownDictionary(GDUSL::DDUTNUMB, DictionaryText::Description, "Dictionary Description .:",
                        "Dictionary Description", "@s68", dictionary),
        shownTable("User Table Code .:", "User Table List Code", "@n06", false),
        shownTable("User Table Description .:", "User Table List Description", "@s68", true),
    };
}

// Combines the read-only parent fields with the code's own. Category and breed are placed ahead of
// the system code because that field's lookup reads both of them.
ui::FormDefinition partyCodeForm()
{
    ui::FormDefinition def;
    // The browse primes the user table.
    def.member = partyCodeMember(0);
    def.insertCaption = QStringLiteral("Add a new User Table record");
    def.changeCaption = QStringLiteral("Edit the User Table record");
    def.batchInsert = true;
    // The next code starts with the category and breed of the one just added.
    def.carried = {GDUSL::PRXCATEG, GDUSL::PRXBRDCODE};

    ui::FormField breed = ui::codeField(GDUSL::PRXBRDCODE, QStringLiteral("PRX  Breed Code .:"),
                                        QStringLiteral("PRX ICAR Breed Code"), ui::lookupThrough(common::SelICARBreedCode()));
    breed.threeDigits = true;
    // The other party's code: digits only, stored and listed with six.
    ui::FormField userCode = ui::historyField(GDUSL::USERCODE, QStringLiteral("User Code .:"), QStringLiteral("UserCode"));
    userCode.picture = "@n06";
    def.fields = userTableFields();
    // The fields are copied in here, so settings such as the breed's three digits and the user
    // code's picture must be made before this point.
    def.fields.insert(def.fields.end(),
                      {categoryField(), breed, systemCodeField(), userCode,
                       ui::historyField(GDUSL::UCDESC, QStringLiteral("User Code Description .:"),
                                        QStringLiteral("User Code Description"))});
    return def;
}

// Sets up the dictionary list as the top level and hangs the other two lists below it, each linked
// by a record number from the list above.
ui::BrowseMember partyCodeBrowse()
{
    ui::BrowseMember def = dictionaryBrowse(
        PartyCodeBrowse, QStringLiteral("Browse 3rd Party User Table Information"),
        "[50L(2)|M~Code~C(0)@s10@42L(2)|M~Version~C(0)@s8@272L(2)|M~Description~L(1)@s68@]|M~ISO Dictionary~");

    // The lists' own headers name them.
    ui::FollowingList tables =
        followingList(PartyCodeBrowse, GDATA07F::decl(), 2, QString(), GDUSR::DICTNUMB,
                      GDDIC::DICTNUMB, QStringLiteral("Browsing User Table Identification Records"));
    // This is a reference into the following list, so changes made through it land in the object
    // that is moved into the definition at the end.
    ui::BrowseMember& t = tables.member;
    t.format = "[35L(2)|M~Code~@n06@272L(2)|M~Description~C(0)@s68@]|M~Data Item User Table~";
    // The format has two columns, filled by the first two fields. The two numbers after them are
    // not displayed; DDUTNUMB is what the code list is linked by.
    t.queue = {GDUSR::UTCODE, GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DICTNUMB};
    t.orders = {ui::BrowseOrder{QString(), GDUSR::DICTNUMBUTCODEK, ui::LocatorKind::Step}};
    // User tables can only be looked at here; editing is set up for the codes alone.
    t.updates = false;

    ui::FollowingList codes = followingList(PartyCodeBrowse, GDATA08C::decl(), 3, QString(),
                                            GDUSL::DDUTNUMB, GDUSR::DDUTNUMB, QStringLiteral("Browsing User Table Records"));
    // Index 0 is the user table list in def.following, so the codes follow the highlighted user
    // table rather than the dictionary. The order of the two lists in that assignment must
    // therefore stay as it is.
    codes.follows = 0;
    ui::BrowseMember& c = codes.member;
    c.format = "[30C|M~Category~@s4@22C|M~Breed~@s3@20L(2)|M~Code~C(0)@s3@80L(2)|M~Description~C(0)@s68@]"
               "|M~Matching PRX Code~[36L(2)|FM~Code~C(0)@n06@138L(2)|FM~Description~L(0)@s68@](235)"
               "|FM~3rd Party User Table~L(2)";
    // Brings in the system code record by its number, so that the PRX description can stand beside
    // the code. The queue entry ListField(0, ...) refers to this join by its position.
    c.joins = {ui::ListJoin{&GDSCDE11::decl(), GDSCDK::SCNUMBERK, GDUSL::PRXSCNUMB}};
    c.queue = {GDUSL::PRXCATEG, GDUSL::PRXBRDCODE, GDUSL::PRXCODE, ui::ListField(0, GDSCDK::SCDESCRIP),
               GDUSL::USERCODE, GDUSL::UCDESC, GDUSL::DDUTNUMB};
    c.orders = {ui::BrowseOrder{QStringLiteral("PRX Code"), GDUSL::DDUTNUMBCATEGBREEDCODEK},
                ui::BrowseOrder{QStringLiteral("User Code"), GDUSL::DDUTNUMBUSERCODEK},
                ui::BrowseOrder{QStringLiteral("Description"), GDUSL::DDUTNUMBUCDESCK}};
    c.insertTip = QStringLiteral("Add a new User Table record");
    c.editTip = QStringLiteral("Edit the Highlighted User Table record");
    c.deleteTip = QStringLiteral("Delete the Highlighted User Table record");
    c.form = partyCodeForm();
    // Both lists are moved from here, so every setting on them has to be made above.
    def.following = {std::move(tables), std::move(codes)};

    // The printed list of the highlighted dictionary's codes.
    def.printButton = true;
    def.printTip = QStringLiteral("Print the User Table Information for the HighLighted Dictionary");
    def.report = [](DataContext& ctx, reports::ReportHost& host, const ui::Highlighted& at) {
        const std::uint32_t dictionary = dictionaryOf(at);
        // With no dictionary highlighted, the report ends as cancelled and nothing is printed.
        if (dictionary == 0) return Response::Cancelled;
        return reports::PrintUserTableCodes(ctx, host, dictionary);
    };
    def.dress = [](ui::MaintenanceBrowse& browse) {
        // The button names the copy procedure by the same constant it is registered under below,
        // which keeps the two in step.
        addCopyButton(browse, ui::fromUtf8(PartyCodeCopyProcedure), QStringLiteral("Copy 3rd Party User Table Information"));
    };
    return def;
}

}  // namespace

void registerPartyCodeProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, ui::fromUtf8(PartyCodeBrowse),
                       [](AccessControl*, const std::filesystem::path&) { return partyCodeBrowse(); });
    registerCopyWindow(registry, {std::string(PartyCodeCopyProcedure),
                                  QStringLiteral("Copy 3rd Party User Table Information"), 1, {},
                                  [](DataContext& ctx, std::uint32_t source, std::uint32_t destination,
                                     const std::function<void(int)>& progress) {
                                      // Progress is reported once, before the copy starts. The
                                      // callback may be empty, and calling an empty std::function
                                      // would throw, hence the test.
                                      if (progress) progress(1);
                                      return copyPartyCodes(ctx, source, destination);
                                  }});
}

}  // namespace vlk::codes
