/*
 * Builds the form fields shared by the windows for plan and template elements, and reads the texts
 * shown beside them. The code and activity readers share two template helpers that differ only by
 * alias and key, and give empty text for number 0 or a row that is not found. The item field also
 * carries a default dosage into the form's record, both on choosing and on leaving the field. The
 * last function reroutes a browse's delete to a procedure while other requests still open the
 * update form.
 */
#include "plans/ui/elementfields.h"

#include "common/ui/codelookups.h"
#include "common/ui/feedinglookups.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "plans/elementdefaults.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/qtstring.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

QString text(std::string_view s)
{
    return ui::fromUtf8(clip(s));
}

// On success the row stays in the alias's buffer, where the callers pick it up through their own
// access to the same alias. Number 0 is refused without a read.
template <class Alias, class Key>
bool readHeader(DataContext& ctx, std::uint32_t number, Key key)
{
    if (number == 0) return false;
    auto h = ctx.access<Alias>();
    h->clear();
    h.rec().PROJNUMB = number;
    return h->fetch(key) == 0;
}

// The description is optional and is cleared first, so a failed read cannot leave the text of an
// earlier activity standing. The number returned comes from the row read, rounded to two decimals.
template <class Alias, class Key>
QString activityOf(DataContext& ctx, std::uint32_t number, const Decimal& activity, QString* description, Key key)
{
    if (description) description->clear();
    if (number == 0) return {};
    auto a = ctx.access<Alias>();
    a->clear();
    a.rec().PROJNUMB = number;
    a.rec().ACTNUMB = activity;
    if (a->fetch(key) != 0) return {};
    if (description) *description = text(a.rec().ACTDESC);
    return QString::fromStdString(a.rec().ACTNUMB.rounded(2).toString());
}

}  // namespace

ui::FormField entry(FieldId field, const char* label, const char* picture, const char* tip)
{
    ui::FormField f{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.picture = picture;
    f.history = true;
    return f;
}

// Both functions are called with the form, so the texts follow its present record; the describe
// hook's own text argument is ignored.
ui::FormField shownField(FieldId field, const char* label, std::function<QString(ui::UpdateForm&)> shown,
                         std::function<QString(ui::UpdateForm&)> description)
{
    ui::FormField f{field, QString::fromUtf8(label), QString()};
    f.displayOnly = true;
    f.shows = std::move(shown);
    f.describe = [description = std::move(description)](ui::UpdateForm& form, const QString&) {
        return std::optional<QString>(description(form));
    };
    return f;
}

ui::FormField targetField(FieldId field, const char* caption)
{
    ui::FormField f{field, QString::fromUtf8(caption), QString()};
    // The doubled ampersand shows as a single one, since Qt takes a lone one as a shortcut mark.
    f.options = {{QStringLiteral("0"), QStringLiteral("(0) - Not Applicable")},
                 {QStringLiteral("1"), QStringLiteral("(1) - Ewes")},
                 {QStringLiteral("2"), QStringLiteral("(2) - Rams")},
                 {QStringLiteral("3"), QStringLiteral("(3) - Lambs")},
                 {QStringLiteral("4"), QStringLiteral("(4) - Ewes && Rams")},
                 {QStringLiteral("5"), QStringLiteral("(5) - Ewes && Lambs")}};
    f.history = true;
    return f;
}

ui::FormField materialField(FieldId material)
{
    ui::FormField f = ui::codeField(material, QStringLiteral("Feeding Material .:"),
                                    QStringLiteral("The feeding material (F4 to choose one)"),
                                    ui::lookupThrough(common::SelFeedingMaterial()));
    f.lookup->storesNumber = true;
    f.lookup->required = true;
    return f;
}

ui::FormField itemField(FieldId item, const TableDecl* table, FieldId dosage)
{
    ui::FormField f = ui::codeField(item, QStringLiteral("Dispensary Item .:"),
                                    QStringLiteral("The dispensary item (F4 to choose one)"),
                                    ui::lookupThrough(common::SelDispensaryItem()));
    f.lookup->storesNumber = true;
    f.lookup->required = true;
    // Without a table the field is a plain lookup with no dosage attached. Otherwise the table
    // pointer is kept by the handlers below and must outlive the form.
    if (!table) return f;
    // The item's default dosage: always when chosen with F4, else only into an empty dosage.
    const auto take = [item, table, dosage](ui::UpdateForm& form, bool byKey) {
        form.apply([&](DataContext& ctx, void* record) {
            // Item and dosage are read from the record as text. An item that is not a number
            // counts as 0, and a dosage that does not parse starts as zero.
            const auto number = static_cast<std::uint32_t>(ui::fieldText(*table, record, item).toULong());
            Decimal d = Decimal::parse(ui::fieldText(*table, record, dosage).toStdString())
                            .value_or(Decimal::fromUnits(0, 1));
            takeItemDosage(ctx, number, d, byKey);
            ui::setFieldText(*table, record, dosage, QString::fromStdString(d.toString()));
        });
    };
    // Choosing with F4 replaces even a dosage already typed; a choice made any other way is left
    // to the leave handler.
    f.lookup->chosen = [take](ui::UpdateForm& form, const void*, bool byKey) {
        if (byKey) take(form, true);
    };
    // Skipped while the form is completing, so that saving does not alter the dosage. A typed
    // dosage of 2.5 survives leaving the field. The result is true in either case, so the user is
    // not held in it.
    f.leave = [take](ui::UpdateForm& form) {
        if (!form.completing()) take(form, false);
        return true;
    };
    return f;
}

QString templateCode(DataContext& ctx, std::uint32_t number, QString* name)
{
    if (name) name->clear();
    if (!readHeader<ZGUSER21A>(ctx, number, GUPPPZ::PROJNUMBK)) return {};
    // Reads the buffer readHeader has just filled, so no other read of this alias may come in
    // between.
    const auto& r = ctx.access<ZGUSER21A>().rec();
    if (name) *name = text(r.PROJNAME);
    return text(r.PROJCODE);
}

QString planCode(DataContext& ctx, std::uint32_t number, QString* name)
{
    if (name) name->clear();
    if (!readHeader<ZGUSER20A>(ctx, number, GUPPHZ::PROJNUMBK)) return {};
    const auto& r = ctx.access<ZGUSER20A>().rec();
    if (name) *name = text(r.PROJNAME);
    return text(r.PROJCODE);
}

QString templateActivity(DataContext& ctx, std::uint32_t number, const Decimal& activity, QString* description)
{
    return activityOf<ZGUSER21B>(ctx, number, activity, description, GUPADZ::PROJACTNUMBK);
}

QString planActivity(DataContext& ctx, std::uint32_t number, const Decimal& activity, QString* description)
{
    return activityOf<ZGUSER20B>(ctx, number, activity, description, GUPPDZ::PROJACTNUMBK);
}

// The form definition is copied out of the member at this call, so it must be complete beforehand;
// later changes to member.form do not reach the update form.
void deletesThrough(ui::BrowseMember& member, AccessControl* access,
                    std::function<std::uint32_t(DataContext&, std::int64_t rowid)> numberOf,
                    std::function<std::uint8_t(DataContext&, std::uint32_t number)> remove)
{
    member.runForm = [form = member.form, access, numberOf = std::move(numberOf), remove = std::move(remove)](
                         DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                         QWidget* parent) {
        if (request != Request::Delete)
            return ui::runUpdateForm(ctx, form, rowid, access, ui::windowSettingsOf(parent), parent, written);
        // The pending request is used up before the delete runs, so that a procedure called from
        // it does not find a Delete still waiting.
        ctx.GLOBALREQUEST = Request::None;
        const std::uint8_t result = remove(ctx, numberOf(ctx, rowid));
        // Only 0 counts as deleted. A template delete that returns 3, such as after the user's No,
        // is therefore reported to the browse as cancelled.
        ctx.GLOBALRESPONSE = result == 0 ? Response::Completed : Response::Cancelled;
        return ctx.GLOBALRESPONSE;
    };
}

}  // namespace vlk::plans
