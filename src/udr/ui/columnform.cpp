// UpdUserReportsDetail: one column of a layout fine-tuned on the kit's update
// form: its headings, picture and width, the total with its picture (open
// only for a sum or average), and the sort flag with the slice its type
// gives; OK refuses what the report could not print.
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "runtime/fixedstring.h"
#include "udr/columnform.h"
#include "udr/ui/udrwindows.h"
#include "ui/qtstring.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The form hands out its record untyped; the cast holds only for a form whose member works on
// GUSRD records, as the one built by columnForm does.
GUSRD::Record& columnOf(ui::UpdateForm& form) { return *static_cast<GUSRD::Record*>(form.record()); }

// Makes a field whose text is worked out by a function from the form instead of being the column's
// own value, such as a description in place of a number. It can't be typed into.
ui::FormField shown(FieldId field, const char* label, std::function<QString(ui::UpdateForm&)> text,
                    const char* picture = "")
{
    ui::FormField f{field, QString::fromUtf8(label), QString()};
    f.displayOnly = true;
    f.shows = std::move(text);
    f.picture = picture;
    return f;
}

ui::FormField entry(FieldId field, const char* label, const char* tip)
{
    return ui::FormField{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
}

std::vector<ui::FormField> layoutAndField()
{
    const auto layout = [](ui::UpdateForm& form) {
        // Reads the layout's header by the column's layout number through its own access, so the
        // form's record is not touched. A header that is not found shows as empty text.
        auto h = form.context().access<GUSRDH99>();
        h->clear();
        h.rec().REPNUMB = columnOf(form).REPNUMB;
        if (h->fetch(GUSRHZ::REPNUMBK) != 0) return QString();
        return ui::fromUtf8(std::string(clip(h.rec().REPIDEN)) + "   " + std::string(clip(h.rec().REPDESC)));
    };
    const auto description = [](ui::UpdateForm& form) {
        return ui::fromUtf8(columnFieldDescription(form.context(), columnOf(form).FLDNUMB));
    };
    ui::FormField sequence = entry(GUSRD::SEQNUMB, "Seq Number .:", "The position of the column in the report");
    // Made by entry, so it shows the stored number itself, but locked like the described fields
    // beside it.
    sequence.displayOnly = true;
    return {shown(GUSRD::REPNUMB, "Report Identity .:", layout, "@s96"), sequence,
            shown(GUSRD::FLDNUMB, "Field Description .:", description, "@s80")};
}

ui::FormField totalOption()
{
    ui::FormField f = entry(GUSRD::SUMAVGFLD, "Sum or Average Field .:",
                            "Whether the column is summed or averaged under the report");
    // The letters are the stored codes; the total picture's enabling condition in columnForm tests
    // for A and S and has to agree with them.
    f.options = {{QStringLiteral("N"), QStringLiteral("Not Applicable")},
                 {QStringLiteral("A"), QStringLiteral("Average")},
                 {QStringLiteral("S"), QStringLiteral("Sum")}};
    f.optionsAcross = true;
    f.leave = [](ui::UpdateForm& form) {
        // Skipped while OK completes the form, so that totalChanged works only when the user
        // leaves the field and does not run again over what was typed after it.
        if (!form.completing())
            form.apply([](DataContext&, void* record) { totalChanged(*static_cast<GUSRD::Record*>(record)); });
        return true;
    };
    return f;
}

ui::FormField sortFlag()
{
    ui::FormField f = entry(GUSRD::SORTFIELD, "Sort Field .:", "Whether the column takes part in the sort key");
    f.checkBox = true;
    // Also as OK accepts it, so a sorted text takes the print width as typed then.
    f.leave = [](ui::UpdateForm& form) {
        // The callback given to apply returns nothing, so sortChanged's answer is carried out
        // through this variable and becomes the answer of the leave itself. Unlike the total's
        // leave, this one can answer false.
        bool sorts = true;
        form.apply([&sorts](DataContext& ctx, void* record) {
            sorts = sortChanged(ctx, *static_cast<GUSRD::Record*>(record));
        });
        return sorts;
    };
    return f;
}

}  // namespace

// Puts the form together from the helpers above. The fields that follow from others, such as the
// descriptions and the sort slice, are shown only; the headings, print picture, print width, total
// and sort flag are open to the user.
ui::FormDefinition columnForm()
{
    ui::FormDefinition def;
    def.member = columnMember();
    def.insertCaption = QStringLiteral("Edit the User Defined Report Detail Rec");
    // Both captions are the same, so the window's title does not tell an insert from a change.
    def.changeCaption = def.insertCaption;
    def.fields = layoutAndField();
    def.fields.push_back(entry(GUSRD::HEADLINE1, "Head Line 1 .:", "The first heading line of the column"));
    def.fields.push_back(entry(GUSRD::HEADLINE2, "Head Line 2 .:", "The second heading line of the column"));
    def.fields.push_back(entry(GUSRD::PICTURE, "Print Picture .:", "The picture the column's values print through"));
    def.fields.push_back(entry(GUSRD::PRTWIDTH, "Print Width .:", "The width of the column in characters"));
    def.fields.push_back(totalOption());
    ui::FormField totalPicture = entry(GUSRD::SAPICTURE, "Sum or Average Picture .:",
                                       "The picture the column's sum or average prints through");
    // With N, not applicable, the picture is closed, as there is no total to print through it.
    totalPicture.enabledWhile = ui::EnabledWhile{GUSRD::SUMAVGFLD, {QStringLiteral("A"), QStringLiteral("S")}};
    def.fields.push_back(totalPicture);
    def.fields.push_back(sortFlag());
    ui::FormField sortPicture = entry(GUSRD::SORTPICTURE, "Sort Picture .:", "The picture of the column's sort slice");
    // Not typed: the slice's picture and width follow from the sort flag, whose leave runs
    // sortChanged on the record.
    sortPicture.displayOnly = true;
    ui::FormField sortWidth = entry(GUSRD::SORTWIDTH, "Sort Width .:", "The width of the column's sort slice");
    sortWidth.displayOnly = true;
    def.fields.push_back(sortPicture);
    def.fields.push_back(sortWidth);
    // What the form only shows stands on aqua, out of the Tab order.
    def.looks = [](ui::UpdateForm&, const ui::FormField& f) {
        ui::FieldLook look;
        // The look follows displayOnly alone, so a field made display-only above is locked here
        // without being named again.
        look.locked = f.displayOnly;
        return look;
    };
    return def;
}

}  // namespace vlk::udr
