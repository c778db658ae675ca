#include "udr/columnform.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/definitions.h"
#include "udr/designcategory.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The column's field into its buffer; false when it has left the catalogue.
bool readField(DataContext& ctx, std::uint32_t number)
{
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f.rec().FLDNUMB = number;
    if (f->fetch(GDFLD::FLDNUMBERK) == 0) return true;
    f->clear();
    return false;
}

// A picture given that no value prints through: the column's figures and
// dates would print as the bare numbers they are stored as.
bool unreadable(std::string_view picture)
{
    return !trimmed(picture).empty() && !Picture::parse(trimmed(picture));
}

std::optional<RecordRefusal> checkColumn(DataContext& ctx, void* record)
{
    const auto& c = *static_cast<const GUSRD::Record*>(record);
    const std::string total(clip(c.SUMAVGFLD));
    if (unreadable(c.PICTURE))
        return RecordRefusal{GUSRD::PICTURE, unknownPictureText("Print Picture", clip(c.PICTURE))};
    // A column of no width prints neither its headings nor its values,
    // while the export still writes it.
    if (c.PRTWIDTH == 0) return RecordRefusal{GUSRD::PRTWIDTH, std::string(NoPrintWidth)};
    if ((total == "S" || total == "A") && unreadable(c.SAPICTURE))
        return RecordRefusal{GUSRD::SAPICTURE, unknownPictureText("Sum or Average Picture", clip(c.SAPICTURE))};
    if (!readField(ctx, c.FLDNUMB)) return RecordRefusal{GUSRD::HEADLINE1, std::string(ColumnFieldGone)};
    const std::string type = columnType(ctx, c.FLDNUMB);
    if ((total == "S" || total == "A") && type != "N") return RecordRefusal{GUSRD::SUMAVGFLD, std::string(OnlyNumbersTotalled)};
    auto table = ctx.access<GDATA00C>();
    table->clear();
    table.rec().TABNUMB = ctx.access<GDATA00D>().rec().TABNUMB;
    if (table->fetch(GDTAB::TABNUMBK) != 0) return std::nullopt;
    if (const auto fault = definitionFault(makeColumn(c, ctx.access<GDATA00D>().rec(), table.rec(), c.SEQNUMB)))
        return RecordRefusal{GUSRD::HEADLINE1, fault->error};
    return std::nullopt;
}

}  // namespace

std::string unknownPictureText(std::string_view prompt, std::string_view picture)
{
    return std::string(prompt) + " " + std::string(picture) +
           " is not a picture the reports can print through:\rgive one such as @s20, @n-10.2, @d6 or @t1.";
}

FormMember columnMember()
{
    FormMember m;
    m.table = &GUSER07B_decl;
    m.procedure = std::string(ColumnFormProcedure);
    m.rights = layoutRights();
    // A column is reached through the layout browse's Access alone.
    m.rights.entries = KitEntries{"", "", "", ""};
    m.recordCheck = checkColumn;
    return m;
}

std::string columnType(DataContext& ctx, std::uint32_t field)
{
    return readField(ctx, field) ? std::string(clip(ctx.access<GDATA00D>().rec().FLDTYPE)) : std::string();
}

std::string columnFieldDescription(DataContext& ctx, std::uint32_t field)
{
    return readField(ctx, field) ? std::string(clip(ctx.access<GDATA00D>().rec().DESCRIPTION)) : std::string();
}

SortSlice sortSlice(DataContext& ctx, std::string_view type, std::uint16_t width)
{
    if (type == "D") return {"@d012", 8};
    if (type == "L") return {"@n1", 1};
    if (type == "N") return {"@n017.4", 17};
    if (type == "S") return {"@s" + std::to_string(width), width};
    if (type == "T") return {"@t05", 6};
    common::GLOBALERRORHANDLER(ctx, ColumnFormProcedure, 4, 1, -999, "GDATA00D", "Invalid Field Type", type);
    return {};
}

void totalChanged(GUSRD::Record& column)
{
    const std::string total(clip(column.SUMAVGFLD));
    if ((total == "S" || total == "A") && clip(column.SAPICTURE).empty()) column.SAPICTURE = column.PICTURE;
    if (total == "N") column.SAPICTURE.clear();
}

bool sortChanged(DataContext& ctx, GUSRD::Record& column)
{
    const std::string type = columnType(ctx, column.FLDNUMB);
    const bool refused = column.SORTFIELD != 0 && type.empty();
    if (refused) {
        column.SORTFIELD = 0;
        ctx.errors().port().message(ColumnFieldGone, "Warning", Icon::Exclamation, Button::Ok);
    }
    if (column.SORTFIELD == 0) {
        column.SORTPICTURE.clear();
        column.SORTWIDTH = 0;
        return !refused;
    }
    const SortSlice slice = sortSlice(ctx, type, column.PRTWIDTH);
    column.SORTPICTURE = slice.picture;
    column.SORTWIDTH = slice.width;
    return true;
}

}  // namespace vlk::udr
