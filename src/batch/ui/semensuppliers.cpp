// BrwSemenSuppliers: every sire's supplier figures by agent, and their form
// (UpdSemenSuppliers), which runs on for the same agent after each insert
// and takes the average price again whenever the cost is left.
#include "batch/groups/semensuppliers.h"

#include "batch/ui/semenstockwindows.h"
#include "common/ui/servicelookups.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER03A.h"
#include "reproduction/ui/formparts.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// Builds the browse of semen supplier records and the form that edits them, as definition objects
// for the browse and form classes to run. BrwSemenSuppliers puts the list together and takes its
// form from supplierForm, which gets its number fields from figure and its agent and sire fields
// from semenAgentField and semenSireField. The form's hooks reach the record being edited through
// supplier and write to it directly. No state is kept here between calls.
ADSSA::Record& supplier(ui::FormAccess& form)
{
    // The record comes back untyped and the cast is unchecked, so this may only be called for a
    // form whose record is an ADSSA::Record.
    return *static_cast<ADSSA::Record*>(form.record());
}

ui::FormField figure(FieldId id, const char* label, const char* picture, const char* entry)
{
    ui::FormField f = ui::historyField(id, QString::fromUtf8(label), QString());
    f.picture = picture;
    f.rightsEntry = entry;
    return f;
}

ui::FormDefinition supplierForm()
{
    ui::FormDefinition def;
    def.member = semenSupplierMember();
    def.insertCaption = QStringLiteral("Add a new Semen Supplier record");
    def.changeCaption = QStringLiteral("Edit the Semen Supplier record");
    def.batchInsert = true;
    // Only the agent goes over to the next new record; the sire and the figures have to be given
    // each time.
    def.carried = {ADSSA::AGTNUMB};
    def.formRights = semenSupplierFormRights();
    // A new record starts with the default availability. If none is found, SEMAVAIL is left as it
    // was; the hook returns nothing, so it cannot refuse the insert.
    def.prime = [](ui::FormAccess& form) {
        if (const auto available = semenAvailability(form.context(), DefaultSemenAvailability))
            supplier(form).SEMAVAIL = available->number;
    };
    ui::FormField availability = reproduction::systemCodeField(
        ADSSA::SEMAVAIL, "Semen Availability .:", "The semen availability", SemenAvailabilityCategory, "");
    // A blank code is looked up as "000", not refused.
    availability.lookup->code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return semenAvailabilityCode(typed);
    };
    ui::FormField cost = figure(ADSSA::TOTSEMCOST, "Total Semen Cost .:", "@n-12.2", "SemCost");
    // Left, with or without the right to change it: the average from both totals.
    cost.leave = [](ui::UpdateForm& form) {
        ADSSA::Record& s = supplier(form);
        // The average is written only when averageSemenPrice gives one; otherwise the old figure
        // stays. The hook hangs on the cost alone, so a changed purchase total reaches the average
        // when the cost is next left. It returns true either way.
        if (const auto average = averageSemenPrice(s.TOTSEMCOST, s.TOTSEMPURCH)) {
            s.AVGSEMPRICE = *average;
            // The average was changed in the record, not in its field, so the form has to be drawn
            // again to show it.
            form.refresh();
        }
        return true;
    };
    ui::FormField average{ADSSA::AVGSEMPRICE, QStringLiteral("Average Semen Price .:"), QString()};
    average.picture = "@n-12.2";
    average.displayOnly = true;
    // The purchased total stands before the cost, so a user going through the fields in turn has
    // entered it by the time the cost is left and the average is worked out.
    def.fields = {semenAgentField(ADSSA::AGTNUMB),
                  semenSireField(ADCSS02A::decl(), ADSSA::ANIMNUMB),
                  availability,
                  figure(ADSSA::TOTSEMPURCH, "Total Semen Purchased .:", "@n-9", "SemPurch"),
                  figure(ADSSA::TOTSEMOUTSTD, "Tot Semen Outstanding .:", "@n-9", "SemenOut"),
                  cost,
                  average,
                  figure(ADSSA::CURSEMPRICE, "Current Semen Price .:", "@n-12.2", "SemPrice")};
    // Must follow the assignment to def.fields, which would otherwise throw the audit fields away.
    semenAuditFields(def.fields, ADSSA::USERNAME, ADSSA::USERDATE, ADSSA::USERTIME);
    def.notes = {{ADSSA::TOTSEMPURCH,
                  QStringLiteral("The following fields will be automatically updated when a new Semen Purchase "
                                 "Transaction is created. However, the editing or deletion of a Semen Purchase "
                                 "Transaction will not update these fields and must be manually corrected !")}};
    return def;
}

}  // namespace

ui::FormField semenAgentField(FieldId field)
{
    // The agent by its code, the company's name beside it.
    ui::LookupDefinition agents = common::SelSemenSupplierAgent();
    // The user types the agent's code but the record holds his number, hence two keys: SEMAGENTK
    // finds the agent from the code and AGTNUMBK finds him again from the stored number.
    agents.codeKey = GUSAG::SEMAGENTK;
    agents.description = GUSAG::COMPNAME;
    agents.number = GUSAG::AGTNUMB;
    agents.numberKey = GUSAG::AGTNUMBK;
    ui::FormField agent =
        ui::codeField(field, QStringLiteral("Semen Agent .:"), QStringLiteral("The semen agent"), ui::lookupThrough(agents));
    // The field takes the agent's number, not the typed code; the browse joins its agents on that
    // number.
    agent.lookup->storesNumber = true;
    return agent;
}

ui::BrowseMember BrwSemenSuppliers(AccessControl*, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &ADCSS02A::decl();
    def.procedure = std::string(SemenSuppliersBrowseProcedure);
    def.caption = QStringLiteral("Browse Semen Supplier Information");
    def.listTip = def.caption;
    def.widthDlu = 480;
    def.heightDlu = 260;
    // Eight columns, in the order of the first eight queue entries below. Move or add a column in
    // both places, or values stand under the wrong headings.
    def.format = "60L(2)|M~Iden No~C(0)@s14@40L(2)|M~Supplier~C(0)@s6@"
                 "[50R(2)|M~Purchased~C(0)@n-9@50R(2)|M~Outstanding~C(0)@n-9@60R(2)|M~Cost~C(0)@n-12.2@]|M~Total Semen~"
                 "[50R(2)|M~Average~C(0)@n-12.2@50R(2)|M~Current~C(0)@n-12.2@]|M~Semen Price~"
                 "25C(2)|M~Avail~C(0)@s3@";
    // ListField's first argument in the queue is a position in this list: 0 the sire, 1 the agent,
    // 2 the availability code. A join put in ahead of these shifts the numbers.
    def.joins = {ListJoin{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADSSA::ANIMNUMB},
                 ListJoin{&GUSER03A::decl(), GUSAG::AGTNUMBK, ADSSA::AGTNUMB},
                 ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADSSA::SEMAVAIL}};
    // The last three entries have no column in the format; they are the record's own numbers, from
    // which the joins are made.
    def.queue = {ListField(0, ADAMD::IDENNUMB), ListField(1, GUSAG::SEMAGENT), ADSSA::TOTSEMPURCH,
                 ADSSA::TOTSEMOUTSTD,           ADSSA::TOTSEMCOST,             ADSSA::AVGSEMPRICE,
                 ADSSA::CURSEMPRICE,            ListField(2, GDSCDA::SYSCODE), ADSSA::ANIMNUMB,
                 ADSSA::AGTNUMB,                ADSSA::SEMAVAIL};
    // The sires by identity, each one's agents after it: a sire's internal
    // number and the order his records were added in say nothing to the user.
    BrowseOrder order{QString(), ADSSA::AGTANIMNUMBK, ui::LocatorKind::None};
    // Column 0 is the sire's identity from the first join, so the sort relies on that entry
    // staying first in the queue.
    order.thenByColumn = 0;
    order.columnFirst = true;
    def.orders = {order};
    def.insertTip = QStringLiteral("Add a new Semen Supplier record");
    def.editTip = QStringLiteral("Edit the Highlighted Semen Supplier record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Semen Supplier record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form = supplierForm();
    return def;
}

}  // namespace vlk::batch
