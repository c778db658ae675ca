// The scheduled veterinary visit dates: the browse, newest first, and the
// form that plans a visit.
#include <QLineEdit>

#include "dictionary/generated/GUSER11A.h"
#include "masterdata/scheduleddates.h"
#include "masterdata/ui/operatorwindows.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"

namespace vlk::masterdata {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::FormField;
using ui::LocatorKind;

namespace {

// Used by the form's constructor and by the browse's def.form, so that both describe the same
// form.
ui::FormDefinition vetVisitForm()
{
    ui::FormDefinition def;
    def.member = scheduledDateMember();
    // The browse's own button names for the rights, set after the member is assigned so that they
    // are not overwritten by it.
    def.member.rights.entries = {"InsertVETBtn", "EditVETBtn", "DeleteVETBtn", ""};
    def.insertCaption = QStringLiteral("Add a new VET Visit Date");
    def.changeCaption = QStringLiteral("Edit the VET Visit Date");
    def.batchInsert = true;
    FormField date = ui::historyField(GUVET::SCHVETDATE, QStringLiteral("Scheduled VET Date .:"),
                                      QStringLiteral("Scheduled VET Visit Date"));
    // The same picture as the browse's date columns, so a date is typed as it is listed.
    // ACTVETDATE appears in the browse but is no field of this form.
    date.picture = "@d06B";
    def.fields = {date};
    return def;
}

}  // namespace

UpdVetVisitDates::UpdVetVisitDates(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                                   const std::filesystem::path& settingsFile, QWidget* parent)
    : UpdateForm(ctx, vetVisitForm(), request, rowid, access, settingsFile, parent), ctx_(ctx)
{
}

QLineEdit* UpdVetVisitDates::dateEdit() const
{
    return editor(GUVET::SCHVETDATE);
}

// Only an insert has its date tested against today; a change or delete goes straight to the base.
// Every refusal returns before UpdateForm::accept, so the record is not written and the form stays
// open.
void UpdVetVisitDates::accept()
{
    if (request() == Request::Insert) {
        // The date as the picture reads it; text it cannot read is the kit's to refuse.
        if (!acceptAll()) return;
        // Read after acceptAll has succeeded: until then the typed date need not have reached the
        // record, and the test would judge an older value.
        auto& record = ctx_.access<GUSER11A>().rec();
        // An empty result lets the date pass; otherwise the result is itself the text to show.
        if (const auto refusal = scheduledDateRefusal(request(), record.SCHVETDATE, Date::today())) {
            ctx_.errors().port().message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            // Puts the user back on the date after the message, ready to type another.
            dateEdit()->setFocus();
            return;
        }
    }
    UpdateForm::accept();
}

ui::BrowseMember BrwScheduledDates(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GUSER11A_decl;
    def.procedure = "BrwScheduledDates";
    def.caption = QStringLiteral("Browse Scheduled and/or Planned Dates...");
    def.listTip = QStringLiteral("Browsing Scheduled Veterinary Surgeon Visit Dates");
    def.widthDlu = 200;
    def.heightDlu = 200;
    // Two date columns under one heading, filled by position from the queue: scheduled first, then
    // actual.
    def.format = "[60L(2)|FM~Scheduled~C(0)@d06B@60L(2)|FM~Actual~L(10)@d06B@]|FM~VET Visit Dates~L(25)";
    def.queue = {GUVET::SCHVETDATE, GUVET::ACTVETDATE};
    // The only order, on the key that lists the newest date first.
    def.orders = {BrowseOrder{QStringLiteral("VET Visit Dates"), GUVET::SCHVETDATEDK, LocatorKind::Step}};
    def.insertTip = QStringLiteral("Add a new Scheduled Veterinary Surgeon Visit Date");
    def.editTip = QStringLiteral("Edit the Highlighted Scheduled Veterinary Surgeon Visit Date");
    def.deleteTip = QStringLiteral("Delete the Highlighted Scheduled Veterinary Surgeon Visit Date");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form = vetVisitForm();
    // Opens UpdVetVisitDates for this browse, so that the test in its accept is applied.
    ui::runOwnForm<UpdVetVisitDates>(def, access);
    return def;
}

// The registered name equals the browse's def.procedure; keep them alike.
void registerScheduledDateProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwScheduledDates"),
                       [](AccessControl* access, const std::filesystem::path&) { return BrwScheduledDates(access); });
}

}  // namespace vlk::masterdata
