// The item form of an ISO data dictionary and the four lookups of its links.
#include <memory>

#include "codes/isodictionary.h"
#include "codes/ui/dictionarylists.h"
#include "codes/ui/isodictionarywindows.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

// What sets one link's lookup apart from the others: its table and texts, its columns, and the
// fields and keys that tie a code to a record number. lookupOf fills it by position, so a member
// added or moved here has to be added or moved in all four of its returns.
struct LinkLookup {
    const TableDecl* table;
    const char* procedure;
    const char* caption;
    const char* listTip;
    const char* format;
    std::vector<ui::ListField> queue;
    KeyId order;
    FieldId dictionaryField;
    FieldId description;        // none: the code stands alone
    FieldId number;
    KeyId numberKey;
};

LinkLookup lookupOf(ItemLink link)
{
    switch (link) {
    case ItemLink::TableGroup:
        // The queue may hold more fields than the format has columns: here the group code is
        // shown, and the two numbers go along unseen. FieldId{-1} is the "none" for the
        // description, as with field types; units give their formula there and user tables their
        // description.
        return {&GDATA07C::decl(), "SelDDTableGroup", "Select DD Table Group record", "Browsing DD Table Group Records",
                "48L(2)|M~Table Group~@s12@", {GDTGR::TABLEGROUP, GDTGR::DDTGNUMB, GDTGR::DICTNUMB},
                GDTGR::DICTNUMBTABGROUPK, GDTGR::DICTNUMB, FieldId{-1}, GDTGR::DDTGNUMB, GDTGR::DDTGNUMBK};
    case ItemLink::Unit:
        return {&GDATA07D::decl(), "SelDDUnitDefinition", "Select DD Unit Definition record",
                "Browsing DD Unit Definition Records", "60L(2)|M~Unit Code~C(0)@s12@80L(2)|M~Unit Formula~@s20@",
                {GDUNT::UNITCODE, GDUNT::UNITFORM, GDUNT::DDUDNUMB, GDUNT::DICTNUMB}, GDUNT::DICTNUMBUNITCODEK,
                GDUNT::DICTNUMB, GDUNT::UNITFORM, GDUNT::DDUDNUMB, GDUNT::DDUDNUMBK};
    case ItemLink::FieldType:
        return {&GDATA07E::decl(), "SelDDFieldTypes", "Select DD Field Types record", "Browsing DD Field Types Records",
                "48L(2)|M~Field Type Code~@s12@", {GDTYP::TYPECODE, GDTYP::DDFTNUMB, GDTYP::DICTNUMB},
                GDTYP::DICTNUMBTYPECODEK, GDTYP::DICTNUMB, FieldId{-1}, GDTYP::DDFTNUMB, GDTYP::DDFTNUMBK};
    case ItemLink::UserTable:
        // Leads to the return below the switch, so the function returns a lookup whatever comes
        // in. An ItemLink added without a case of its own would get the user table's lookup.
        break;
    }
    return {&GDATA07F::decl(), "SelDDUserTableDescription", "Select DD User Table record", "Browsing DD User Table Records",
            "37L(2)|M~UT Code~C(0)@n06@272L(2)|M~User Table Description~@s68@",
            {GDUSR::UTCODE, GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DICTNUMB}, GDUSR::DICTNUMBUTCODEK, GDUSR::DICTNUMB,
            GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DDUTNUMBK};
}

}  // namespace

// Turns the entry from lookupOf into a whole lookup bound to one dictionary. The number is copied
// into the closures, so the list stays with that dictionary even if the highlight moves later.
ui::LookupDefinition SelDictionaryLink(ItemLink link, std::uint32_t dictionary)
{
    const LinkLookup l = lookupOf(link);
    ui::LookupDefinition def;
    def.table = l.table;
    def.procedure = l.procedure;
    def.caption = QString::fromUtf8(l.caption);
    def.listTip = QString::fromUtf8(l.listTip);
    def.widthDlu = 240;
    def.heightDlu = 200;
    def.format = l.format;
    def.queue = l.queue;
    def.orders = {ui::BrowseOrder{QStringLiteral("Code"), l.order, ui::LocatorKind::Step}};
    // Captures by value, since l is gone by the time the list asks for its conditions. For
    // dictionary 12 and a unit link the result is DICTNUMB equal to 12, which keeps the units of
    // other dictionaries out.
    def.conditions = [dictionary, field = l.dictionaryField](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{ui::BrowseCondition(field, Compare::Equal, std::int64_t{dictionary})};
    };
    // Without a dictionary there is nothing to choose from.
    def.opening = [dictionary](ui::LookupDefinition&, DataContext&, const ui::LookupContext&) { return dictionary != 0; };
    // One key both sorts the list and finds a typed code; numberKey below serves the other way,
    // from a stored number to its record.
    def.codeKey = l.order;
    def.description = l.description;
    def.number = l.number;
    def.numberKey = l.numberKey;
    return def;
}

namespace {

// A link typed as its record's code in this dictionary and stored as that
// record's number; a user table left empty or at 0 is none.
ui::LookupField linkLookup(ItemLink link, std::uint32_t dictionary)
{
    ui::LookupField l = ui::lookupThrough(SelDictionaryLink(link, dictionary));
    l.storesNumber = true;
    // Typed text that noUserTable accepts becomes an empty code, and other text is first put in
    // the shape userTableCodeText gives. The other three links take the code without this step.
    if (link == ItemLink::UserTable)
        l.code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
            return noUserTable(typed) ? std::string() : userTableCodeText(typed);
        };
    return l;
}

}  // namespace

// Built anew for one dictionary, because its number goes into the prime step and into the four
// link lookups. A form made for another dictionary would offer that one's codes and file new items
// under it.
ui::FormDefinition isoItemForm(std::uint32_t dictionary)
{
    ui::FormDefinition def;
    def.member = isoItemMember();
    // Has to follow the assignment of isoItemMember(), which replaces the whole member.
    def.member.insert = [](DataContext& ctx, void*) { return ctx.access<GDATA07B>()->tryInsert(); };
    // No field of the form asks for the dictionary number, so a new item gets its owner here.
    def.prime = [dictionary](ui::FormAccess& form) { static_cast<GDITM::Record*>(form.record())->DICTNUMB = dictionary; };
    // A fresh item starts with the group, unit and type of the item added
    // last, and its read-only flag.
    def.carried = {GDITM::DDTGNUMB, GDITM::DDUDNUMB, GDITM::DDFTNUMB, GDITM::DDIRO};
    def.insertCaption = QStringLiteral("Add a DD Item/Element record");
    def.changeCaption = QStringLiteral("Edit the DD Item/Element record");
    def.batchInsert = true;

    const auto kept = [](FieldId id, const char* label, const char* tip) {
        return ui::historyField(id, QString::fromUtf8(label), QString::fromUtf8(tip));
    };
    // Capturing by reference is fine because linked is called only while this function runs;
    // linkLookup takes the number by value, so the lookups kept in def do not refer back to this
    // frame.
    const auto linked = [&](FieldId id, ItemLink link, const char* label, const char* tip) {
        return ui::codeField(id, QString::fromUtf8(label), QString::fromUtf8(tip), linkLookup(link, dictionary));
    };
    ui::FormField readOnly = kept(GDITM::DDIRO, "DD Item Read Only .:", "DD Item Read Only Flag {TRUE = Read Only}");
    readOnly.checkBox = true;
    // The dictionary above the item's own fields: its code and description.
    def.fields = dictionaryCodeAndDescription(GDITM::DICTNUMB, "Sender's Dictionary Table Code",
                                              dictionaryIn(GDATA07B::decl(), GDITM::DICTNUMB));
    // Added at the end, so that the dictionary's code and description stay on top.
    def.fields.insert(def.fields.end(), {
        kept(GDITM::DDINUMB, "DD Item Number .:", "Data Dictionary Item Number"),
        kept(GDITM::DDIDESC, "DD Item Description .:", "DD Item Description"),
        linked(GDITM::DDTGNUMB, ItemLink::TableGroup, "DD Item Table Group .:", "DD Table Group Description"),
        kept(GDITM::DDILEN, "DD Item Length .:", "DD Item Length"),
        kept(GDITM::DDIRES, "DD Item Resolution .:", "DD Item Resolution"),
        kept(GDITM::DDIMIN, "DD Item Minimum Value .:", "DD Item Minimum Value"),
        kept(GDITM::DDIMAX, "DD Item Maximum Value .:", "DD Item Maximum Value"),
        linked(GDITM::DDUDNUMB, ItemLink::Unit, "DD Item Unit Code .:", "DD Unit Code"),
        readOnly,
        linked(GDITM::DDFTNUMB, ItemLink::FieldType, "DD Item Field Type Code .:", "DD Field Type Code"),
        linked(GDITM::DDUTNUMB, ItemLink::UserTable, "User Table Code .:", "User Table List Code"),
    });
    // The notes close the item's own page rather than hiding on a tab apart.
    def.memos = {ui::MemoField{GDITM::DDINotes, QStringLiteral("DD Item Notes .:"), QStringLiteral("DD Item Notes"),
                               QStringLiteral("General"), true}};
    return def;
}

// The way into the item form from the browse. Inserts and changes need a dictionary number other
// than 0, while a delete goes on without one, as it adds no item to a dictionary.
Response runItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                     const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written)
{
    // Without a dictionary the form does not open.
    if (dictionary == 0 && request != Request::Delete) {
        // The globals are set as well as the return value, so code that reads either sees a
        // cancelled form, and no request is left standing for the next procedure.
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    // Must come before runUpdateForm, which is not passed the request as an argument.
    ctx.GLOBALREQUEST = request;
    return ui::runUpdateForm(ctx, isoItemForm(dictionary), rowid, nullptr, settingsFile, parent, written);
}

}  // namespace vlk::codes
