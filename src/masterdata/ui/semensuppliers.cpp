// The semen suppliers and agents: a browse by agent, company or contact
// person, with the form and the memos of the highlighted supplier.
#include "masterdata/semensuppliers.h"

#include "dictionary/generated/GUSER03A.h"
#include "masterdata/ui/masterlistwindows.h"

namespace vlk::masterdata {

using namespace vlk::dict;

ui::BrowseMember semenSupplierList(AccessControl*)
{
    ui::BrowseMember def;
    def.table = &GUSER03A::decl();
    def.procedure = "BrwSemenSupplierAgent";
    def.caption = QStringLiteral("Browse Semen Supplier/Agent Records");
    def.listTip = def.caption;
    def.widthDlu = 460;
    def.heightDlu = 260;
    // Seven columns, matched by position with the first seven fields of the queue. Company and
    // contact person hold up to 45 characters in columns narrower than that, so these two carry a
    // scroll range, S(100) and S(120).
    def.format = "[35L(2)|M~Agent~C(0)@s6@]|M~Semen~120L(2)|M~Company Name~C(0)S(100)@s45@"
                 "100L(2)|M~Contact Person~C(0)S(120)@s45@80L(2)|M~Tel Number~C(0)@s20@"
                 "80L(2)|M~Cell Number~C(0)@s20@80L(2)|M~Fax Number~C(0)@s20@272L(2)|M~E-Mail Address~@s68@";
    // AGTNUMB is the eighth field and has no column. Put the field of a new column before it, at
    // the column's own place, or the values shift under the wrong headings.
    def.queue = {GUSAG::SEMAGENT,   GUSAG::COMPNAME,  GUSAG::CONTACTPER, GUSAG::TELNUMBER,
                 GUSAG::CELLNUMBER, GUSAG::FAXNUMBER, GUSAG::EMAIL,      GUSAG::AGTNUMB};
    // Three tabs, each on a key of its own. No report is set up for this browse, so no printing
    // depends on their sequence.
    def.orders = {ui::BrowseOrder{QStringLiteral("Semen Agent"), GUSAG::SEMAGENTK},
                  ui::BrowseOrder{QStringLiteral("Company Name"), GUSAG::COMPNAMEK},
                  ui::BrowseOrder{QStringLiteral("Contact Person"), GUSAG::CONTACTPERK}};
    def.insertTip = QStringLiteral("Add a new Semen Supplier/Agent record");
    def.editTip = QStringLiteral("Edit the Highlighted Semen Supplier/Agent record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Semen Supplier/Agent record");
    def.levelTest = true;

    // A reference, not a copy: what is set through it lands in def.form, which is returned with
    // def.
    ui::FormDefinition& form = def.form;
    form.member = semenSupplierMember();
    form.insertCaption = QStringLiteral("Add a new Semen Supplier/Agent");
    form.changeCaption = QStringLiteral("Edit the Semen Supplier/Agent");
    form.batchInsert = true;
    // Only the supplier's own fields are listed here. The assignment replaces the whole list, so
    // it has to stay before the call of addressBlock.
    form.fields = {
        ui::historyField(GUSAG::SEMAGENT, "Semen Agent .:", "Semen agent identification code"),
        ui::historyField(GUSAG::COMPNAME, "Company Name .:", "Name of the semen company"),
        ui::historyField(GUSAG::CONTACTPER, "Contact Person .:", "Name of contact person at the semen company"),
    };
    // Takes def as a whole and not just the form. The six fields are given in a fixed sequence:
    // telephone, cell, fax, e-mail, postal address, remarks.
    ui::addressBlock(def, {GUSAG::TELNUMBER, GUSAG::CELLNUMBER, GUSAG::FAXNUMBER, GUSAG::EMAIL, GUSAG::PosAddr, GUSAG::Remarks},
                     "Any remarks related to the semen agent/company", true);
    return def;
}

}  // namespace vlk::masterdata
