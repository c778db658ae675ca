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

struct LinkLookup {
    const TableDecl* table;
    const char* procedure;
    const char* caption;
    const char* listTip;
    const char* format;
    std::vector<ui::ListField> queue;
    KeyId order;
    FieldId dictionaryField;
};

LinkLookup lookupOf(ItemLink link)
{
    switch (link) {
    case ItemLink::TableGroup:
        return {&GDATA07C::decl(), "SelDDTableGroup", "Select DD Table Group record", "Browsing DD Table Group Records",
                "48L(2)|M~Table Group~@s12@", {GDTGR::TABLEGROUP, GDTGR::DDTGNUMB, GDTGR::DICTNUMB},
                GDTGR::DICTNUMBTABGROUPK, GDTGR::DICTNUMB};
    case ItemLink::Unit:
        return {&GDATA07D::decl(), "SelDDUnitDefinition", "Select DD Unit Definition record",
                "Browsing DD Unit Definition Records", "60L(2)|M~Unit Code~C(0)@s12@80L(2)|M~Unit Formula~@s20@",
                {GDUNT::UNITCODE, GDUNT::UNITFORM, GDUNT::DDUDNUMB, GDUNT::DICTNUMB}, GDUNT::DICTNUMBUNITCODEK,
                GDUNT::DICTNUMB};
    case ItemLink::FieldType:
        return {&GDATA07E::decl(), "SelDDFieldTypes", "Select DD Field Types record", "Browsing DD Field Types Records",
                "48L(2)|M~Field Type Code~@s12@", {GDTYP::TYPECODE, GDTYP::DDFTNUMB, GDTYP::DICTNUMB},
                GDTYP::DICTNUMBTYPECODEK, GDTYP::DICTNUMB};
    case ItemLink::UserTable:
        break;
    }
    return {&GDATA07F::decl(), "SelDDUserTableDescription", "Select DD User Table record", "Browsing DD User Table Records",
            "37L(2)|M~UT Code~C(0)@n06@272L(2)|M~User Table Description~@s68@",
            {GDUSR::UTCODE, GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DICTNUMB}, GDUSR::DICTNUMBUTCODEK, GDUSR::DICTNUMB};
}

}  // namespace

bool SelDictionaryLink(DataContext& ctx, ItemLink link, std::uint32_t dictionary, const std::filesystem::path& settingsFile,
                       QWidget* parent)
{
    // Without a dictionary there is nothing to choose from.
    if (dictionary == 0) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return false;
    }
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
    def.conditions = [dictionary, field = l.dictionaryField](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{ui::BrowseCondition(field, Compare::Equal, std::int64_t{dictionary})};
    };
    ctx.GLOBALREQUEST = Request::Select;
    return ui::runLookup(ui::LookupCall{ctx, {}, settingsFile}, def, parent);
}

namespace {

std::pair<std::string, QString> shown(const LinkedRecord& record)
{
    return {record.code, ui::fromUtf8(record.detail)};
}

// A link typed as its record's code in this dictionary and stored as that
// record's number; a user table of 0 is none.
ui::LookupField linkLookup(ItemLink link, std::uint32_t dictionary, const std::filesystem::path& settingsFile)
{
    const auto none = [link](const std::string& code) { return link == ItemLink::UserTable && noUserTable(code); };
    ui::LookupField l;
    l.find = [link, dictionary, none](DataContext& ctx, const std::string& code) -> std::optional<QString> {
        if (none(code)) return QString();
        const auto found = findLinked(ctx, link, dictionary, code);
        return found ? std::optional<QString>(ui::fromUtf8(found->detail)) : std::nullopt;
    };
    l.choose = [link, dictionary, settingsFile](DataContext& ctx,
                                                QWidget* parent) -> std::optional<std::pair<std::string, QString>> {
        if (!SelDictionaryLink(ctx, link, dictionary, settingsFile, parent)) return std::nullopt;
        return shown(chosenLinked(ctx, link));
    };
    l.numberOf = [link, dictionary, none](DataContext& ctx, const std::string& code) -> std::optional<std::int64_t> {
        if (none(code)) return 0;
        const auto found = findLinked(ctx, link, dictionary, code);
        return found ? std::optional<std::int64_t>(found->number) : std::nullopt;
    };
    l.codeOf = [link](DataContext& ctx, std::int64_t number) -> std::optional<std::pair<std::string, QString>> {
        const auto found = linkedByNumber(ctx, link, static_cast<std::uint32_t>(number));
        return found ? std::optional(shown(*found)) : std::nullopt;
    };
    return l;
}

ui::FormField field(FieldId id, const char* label, const char* tip)
{
    return ui::FormField{id, QString::fromUtf8(label), QString::fromUtf8(tip)};
}

// What a fresh item starts with: the group, unit and type of the item added
// last, and its read-only flag; nothing before the first.
struct LastAdded {
    std::uint16_t group = 0;
    std::uint16_t unit = 0;
    std::uint16_t type = 0;
    std::uint8_t readOnly = 0;
};

}  // namespace

ui::FormDefinition isoItemForm(std::uint32_t dictionary, const std::filesystem::path& settingsFile)
{
    ui::FormDefinition def;
    def.member = isoItemMember();
    auto last = std::make_shared<LastAdded>();
    def.member.insert = [last](DataContext& ctx, void*) {
        auto items = ctx.access<GDATA07B>();
        const int rc = items->tryInsert();
        if (rc == 0) *last = {items.rec().DDTGNUMB, items.rec().DDUDNUMB, items.rec().DDFTNUMB, items.rec().DDIRO};
        return rc;
    };
    def.prime = [dictionary, last](DataContext&, void* record) {
        auto& r = *static_cast<GDITM::Record*>(record);
        r.DICTNUMB = dictionary;
        r.DDTGNUMB = last->group;
        r.DDUDNUMB = last->unit;
        r.DDFTNUMB = last->type;
        r.DDIRO = last->readOnly;
    };
    def.insertCaption = QStringLiteral("Add a DD Item/Element record");
    def.changeCaption = QStringLiteral("Edit the DD Item/Element record");
    def.batchInsert = true;

    const auto kept = [](FieldId id, const char* label, const char* tip) {
        ui::FormField f = field(id, label, tip);
        f.history = true;
        return f;
    };
    // The numbers go in through their fields: a value the field cannot hold is refused.
    const auto number = [&kept](FieldId id, const char* label, const char* tip) {
        ui::FormField f = kept(id, label, tip);
        f.check = [id](DataContext&, const QString& text) -> std::optional<std::string> {
            const RecordPtr scratch = makeRecord(GDATA07B::decl());
            if (ui::setFieldText(GDATA07B::decl(), scratch.get(), id, text)) return std::nullopt;
            return std::string("The value is out of the range this field can hold");
        };
        return f;
    };
    const auto linked = [&](FieldId id, ItemLink link, const char* label, const char* tip) {
        ui::FormField f = field(id, label, tip);
        f.lookup = linkLookup(link, dictionary, settingsFile);
        return f;
    };
    ui::FormField readOnly = kept(GDITM::DDIRO, "DD Item Read Only .:", "DD Item Read Only Flag {TRUE = Read Only}");
    readOnly.checkBox = true;
    // The dictionary above the item's own fields: its code and description.
    def.fields = dictionaryCodeAndDescription(GDITM::DICTNUMB, "Sender's Dictionary Table Code",
                                              dictionaryIn(GDATA07B::decl(), GDITM::DICTNUMB));
    def.fields.insert(def.fields.end(), {
        kept(GDITM::DDINUMB, "DD Item Number .:", "Data Dictionary Item Number"),
        kept(GDITM::DDIDESC, "DD Item Description .:", "DD Item Description"),
        linked(GDITM::DDTGNUMB, ItemLink::TableGroup, "DD Item Table Group .:", "DD Table Group Description"),
        number(GDITM::DDILEN, "DD Item Length .:", "DD Item Length"),
        number(GDITM::DDIRES, "DD Item Resolution .:", "DD Item Resolution"),
        number(GDITM::DDIMIN, "DD Item Minimum Value .:", "DD Item Minimum Value"),
        number(GDITM::DDIMAX, "DD Item Maximum Value .:", "DD Item Maximum Value"),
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

Response runItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                     const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written)
{
    // Without a dictionary the form does not open.
    if (dictionary == 0 && request != Request::Delete) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    ctx.GLOBALREQUEST = request;
    return ui::runUpdateForm(ctx, isoItemForm(dictionary, settingsFile), rowid, nullptr, settingsFile, parent, written);
}

}  // namespace vlk::codes
