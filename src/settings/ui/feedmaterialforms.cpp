/*
 * Builds the common part of a feeding material's record forms and runs such a form.
 * runMaterialForm copies the request from the context, reads the material unless the request is a
 * delete, and passes both to the caller's `make`, which can start from materialForm and append
 * fields built with pictured, recordDate and partnerCode. ui::runUpdateForm then carries out the
 * request. standsUnless turns a warning into the true or false that a field's leave handler
 * returns.
 */
#include "settings/ui/feedmaterialforms.h"

#include "runtime/errormanager.h"
#include "runtime/recordio.h"
#include "runtime/userport.h"
#include "ui/qtstring.h"

namespace vlk::settings {

ui::FormDefinition materialForm(FormMember member, const char* insertCaption, const char* changeCaption,
                                FieldId materialField, const FeedMaterial& material)
{
    ui::FormDefinition def;
    def.member = std::move(member);
    def.insertCaption = QString::fromUtf8(insertCaption);
    def.changeCaption = QString::fromUtf8(changeCaption);
    def.historyKey = ui::HistoryKey::LetterH;
    // The table pointer and the number are captured by value, because the handler may run after
    // `material` is gone. The record is untyped here, so the number is written through the table's
    // declaration by field index.
    def.prime = [table = def.member.table, materialField, number = material.number](ui::FormAccess& form) {
        setElementFromSql(*table, form.record(), materialField.index, 0, SqlValue(std::int64_t{number}));
    };
    ui::FormField code{materialField, QStringLiteral("Feeding Material Code .:"), QString()};
    code.picture = "@s8";
    code.shows = [text = ui::fromUtf8(material.code)](ui::UpdateForm&) { return text; };
    ui::FormField description{materialField, QString(), QString()};
    description.picture = "@s68";
    description.sameRow = true;
    description.shows = [text = ui::fromUtf8(material.description)](ui::UpdateForm&) { return text; };
    def.fields = {code, description};
    return def;
}

ui::FormField pictured(FieldId field, const char* label, const char* picture)
{
    ui::FormField f = ui::historyField(field, QString::fromUtf8(label), QString());
    f.picture = picture;
    return f;
}

ui::FormField recordDate(FieldId field, const char* label)
{
    ui::FormField f = pictured(field, label, "@d06B");
    f.protectedOnChange = true;
    return f;
}

ui::FormField partnerCode(FieldId field, const char* label, ui::LookupDefinition lookup)
{
    ui::FormField f = ui::codeField(field, QString::fromUtf8(label), QString(), ui::lookupThrough(std::move(lookup)));
    f.lookup->storesNumber = true;
    f.lookup->keepWhenEmpty = true;
    return f;
}

Response runMaterialForm(DataContext& ctx, std::string_view procedure, std::uint32_t material,
                         ui::FormDefinition (*make)(const FeedMaterial&, Request), std::int64_t rowid,
                         AccessControl* access, const std::filesystem::path& settings, QWidget* parent,
                         std::int64_t* written)
{
    const Request request = ctx.GLOBALREQUEST;
    if (material == 0) {
        // Nothing was opened, so the request is cleared and the global response set to the same
        // Cancelled that is returned; a caller may read either.
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    // A delete asks and deletes before any window; the others show the material first.
    FeedMaterial shown{material, {}, {}, {}};
    // On a delete `shown` keeps just the number and empty texts, and `make` is still called with
    // it, so a `make` must not depend on the other values then.
    if (request != Request::Delete) shown = *openFeedMaterial(ctx, procedure, material);
    return ui::runUpdateForm(ctx, make(shown, request), rowid, access, settings, parent, written);
}

bool standsUnless(ui::UpdateForm& form, FieldId field, const std::optional<std::string>& warning)
{
    if (!warning) return true;
    form.context().errors().port().message(*warning, "Warning", Icon::Exclamation, Button::Ok);
    form.focusField(field);
    return false;
}

}  // namespace vlk::settings
