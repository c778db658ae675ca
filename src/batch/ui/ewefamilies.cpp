// BrwEweFamilyInformation: the families of every flock by flock and name,
// and their form (UpdEweFamilyInformation), which proposes the flock of the
// family saved last for the next one and names the flock beside its number.
#include "batch/groups/ewefamilies.h"

#include <QLineEdit>

#include "batch/ui/upkeepwindows.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The cast is unchecked, so this may be called only on a form whose record is an ADFAM::Record.
// Its callers here are hooks of this form's own fields.
ADFAM::Record& family(ui::UpdateForm& form)
{
    return *static_cast<ADFAM::Record*>(form.record());
}

// F4, or a flock that does not exist: the flock lookup; cancelled, the name
// is cleared and the focus stays on the flock number.
bool chooseFlock(ui::UpdateForm& form)
{
    const auto chosen = ui::choose<HDATA01A>(ui::callFrom(form.context(), &form), common::SelFlock(), &form);
    if (!chosen) {
        form.setDescription(ADFAM::HRDNUMB, {});
        form.focusField(ADFAM::HRDNUMB);
        return false;
    }
    // The number goes into the record and the editor separately, so the two agree however the
    // lookup was reached. The name beside it comes from the row chosen, without a second read.
    family(form).HRDNUMB = chosen->HRDNUMB;
    form.editor(ADFAM::HRDNUMB)->setText(QString::number(chosen->HRDNUMB));
    form.setDescription(ADFAM::HRDNUMB, ui::fromUtf8(clip(chosen->HERDNAME)));
    return true;
}

ui::FormField flockField()
{
    ui::FormField f{ADFAM::HRDNUMB, QStringLiteral("Flock Number .:"), QStringLiteral("The flock of the family")};
    // Whole, without a separator: 1234, never "1,234".
    f.picture = "@n_6";
    f.history = true;
    f.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        // toUInt gives 0 for blank, non-numeric and negative text as well as for a typed 0, so
        // this one test refuses them all: "12" passes, "abc" and "0" do not. The refusal carries
        // no text.
        if (text.trimmed().toUInt() == 0) return std::string();
        return std::nullopt;
    };
    f.describe = [](ui::UpdateForm& form, const QString& number) -> std::optional<QString> {
        const auto name = eweFamilyFlockName(form.context(), static_cast<std::uint16_t>(number.trimmed().toUInt()));
        if (!name) return std::nullopt;
        return ui::fromUtf8(*name);
    };
    // The lookup opens only when the number held in the record has no flock name. A cancelled
    // lookup makes the result false, a chosen flock makes it true.
    f.leave = [](ui::UpdateForm& form) {
        return eweFamilyFlockName(form.context(), family(form).HRDNUMB) || chooseFlock(form);
    };
    // The result is dropped because chooseFlock has already placed the focus when the user
    // cancels.
    f.lookupKey = [](ui::UpdateForm& form) { chooseFlock(form); };
    return f;
}

ui::FormField nameField()
{
    ui::FormField f = ui::historyField(ADFAM::FAMILY, QStringLiteral("Family Name .:"), QStringLiteral("The name of the ewe family"));
    f.capitals = true;
    f.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        if (text.trimmed().isEmpty()) return std::string();
        return std::nullopt;
    };
    // Kept in capitals, as the user sees once the field is left.
    f.leave = [](ui::UpdateForm& form) {
        ADFAM::Record& r = family(form);
        // The record is rewritten first and the editor filled from it, so the text shown is the
        // text that will be stored.
        r.FAMILY = eweFamilyName(r.FAMILY);
        form.editor(ADFAM::FAMILY)->setText(ui::fromUtf8(clip(r.FAMILY)));
        return true;
    };
    return f;
}

ui::FormDefinition eweFamilyForm()
{
    ui::FormDefinition def;
    def.member = eweFamilyMember();
    def.insertCaption = QStringLiteral("Add a new Ewe Family Record");
    def.changeCaption = QStringLiteral("Edit the Ewe Family Record");
    def.batchInsert = true;
    // Only the flock is carried to the next record; the family name and the sequence number are
    // not in this list.
    def.carried = {ADFAM::HRDNUMB};
    ui::FormField seq = ui::historyField(ADFAM::SEQNO, QStringLiteral("Family Seq No .:"),
                                         QStringLiteral("Ewe Family Sequency Number Counter"));
    seq.picture = "@n6";
    seq.tableCheck = true;
    def.fields = {flockField(), nameField(), seq};
    return def;
}

}  // namespace

ui::BrowseMember BrwEweFamilyInformation(AccessControl*, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &ADATA01C::decl();
    def.procedure = std::string(EweFamilyBrowseProcedure);
    def.caption = QStringLiteral("Browse Ewe Family Information");
    def.listTip = def.caption;
    def.widthDlu = 260;
    def.heightDlu = 220;
    // The format describes three columns but the queue below holds four fields. CFAMNUMB is read
    // with each row and not shown, so it stays after the shown fields, and a new column has to be
    // added at the same position in both.
    def.format = "30R(2)|M~Flock~C(0)@n_6@110L(2)|M~Family~@s25@30R(2)|M~Seq No~C(0)@n6@";
    def.queue = {ADFAM::HRDNUMB, ADFAM::FAMILY, ADFAM::SEQNO, ADFAM::CFAMNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Flock + Family"), ADFAM::FLKNUMBFAMILYK}};
    def.insertTip = QStringLiteral("Add a new Ewe Family Record");
    def.editTip = QStringLiteral("Edit the Highlighted Ewe Family Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Ewe Family Record");
    def.levelTest = true;
    def.form = eweFamilyForm();
    return def;
}

}  // namespace vlk::batch
