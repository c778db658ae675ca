// The forms of a plan's activities and what hangs under them: the activity
// (UpdProjectPlanDetail), its nutrition, health and general elements
// (UpdNutritionActivityElements, UpdHealthActivityElements,
// UpdGeneralActivityElemets) and the feed and dispensary stock rows of a
// stock-control activity (UpdNutritionStockControlElements,
// UpdVaccinationStockControlElements). A new record is not done (2); none of
// them works the flags or the stock out again.
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "plans/ui/elementfields.h"
#include "plans/ui/planwindows.h"
#include "runtime/formmember.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// Each form starts from the common definition made here, adds its fields and memo, and names a
// function that primes a new record. The five row forms share two templates: one shows the parent
// plan and activity above the fields, the other copies their numbers into a new row, so that the
// row hangs under the activity it was added from. The record type given to both must be the one of
// the table given here, because the form hands its record over untyped. The activity form stands
// apart, with a checked number, a choice of type and its flags shown but not typed.
ui::FormDefinition form(const TableDecl& table, const char* procedure, const char* insert, const char* change)
{
    ui::FormDefinition def;
    def.member.table = &table;
    def.member.procedure = procedure;
    def.insertCaption = QString::fromUtf8(insert);
    def.changeCaption = QString::fromUtf8(change);
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    return def;
}

// The plan and activity the row hangs under, shown above its fields.
template <class Record>
std::vector<ui::FormField> parentFields(FieldId projnumb, FieldId actnumb)
{
    // Fetches the form's record anew at each call instead of keeping a reference, so the texts
    // follow the record the form holds at that moment.
    const auto rec = [](ui::UpdateForm& f) -> const Record& { return *static_cast<const Record*>(f.record()); };
    return {shownField(
                projnumb, "Project Plan .:", [rec](ui::UpdateForm& f) { return planCode(f.context(), rec(f).PROJNUMB); },
                [rec](ui::UpdateForm& f) {
                    QString name;
                    // The returned code is not needed here; the call is made for the name it
                    // writes through the pointer. The field beside it does the reverse and leaves
                    // the name out.
                    planCode(f.context(), rec(f).PROJNUMB, &name);
                    return name;
                }),
            shownField(
                actnumb, "Activity Number .:",
                [rec](ui::UpdateForm& f) { return planActivity(f.context(), rec(f).PROJNUMB, rec(f).ACTNUMB, nullptr); },
                [rec](ui::UpdateForm& f) {
                    QString description;
                    planActivity(f.context(), rec(f).PROJNUMB, rec(f).ACTNUMB, &description);
                    return description;
                })};
}

// A row's plan and activity are those of the activity highlighted in the browse; it is not done yet.
template <class Record>
void primeRow(ui::FormAccess& f)
{
    auto& r = *static_cast<Record*>(f.record());
    // This is the record buffer the context holds for the activity table, and it is not read again
    // here. It must still hold the highlighted activity when the form primes a new row, or the row
    // would be filed under a different one.
    const GUPPD::Record& activity = f.context().access<GUSER20B>().rec();
    r.PROJNUMB = activity.PROJNUMB;
    r.ACTNUMB = activity.ACTNUMB;
    r.ACTCOMP = 2;
    // Decided at compile time: record types with a GENDER start on "0", the Not Applicable choice
    // of the target field, and those without one skip the line. One template can thus serve both
    // the elements and the stock rows.
    if constexpr (requires { r.GENDER; }) r.GENDER = "0";
}

// Shows a flag as its digit and keeps it from being typed. The marks are set from the browse's
// buttons, so an edit here would bypass them.
ui::FormField flag(FieldId field, const char* label)
{
    ui::FormField f{field, QString::fromUtf8(label), QString()};
    f.displayOnly = true;
    f.picture = "@n1";
    return f;
}

// The plan browse has its own constant with this text in its unnamed namespace, so a change of
// wording has to be made in both.
const char* kRemarksTip = "Any remarks partaining to the activity";

}  // namespace

// Used for the browse's activity list, which checks the plan's activity types each time this form
// has closed.
ui::FormDefinition UpdProjectPlanDetail()
{
    ui::FormDefinition def = form(GUSER20B::decl(), "UpdProjectPlanDetail", "Add a new Over-All Activity Record",
                                  "Edit the Over-All Activity Record");
    ui::FormField number = entry(GUPPD::ACTNUMB, "Activity Number .:", "@n6.2", "Project Plan Activity Number");
    // The rows under an activity carry its number, so it can be typed for a new activity but not
    // altered on a stored one.
    number.protectedOnChange = true;
    // Returns a message to refuse the text, or nullopt to accept it. Text that is not a number and
    // a zero such as 0.00 both get the required-field message; 12.50 passes.
    number.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        const auto n = Decimal::parse(text.toStdString());
        if (!n || n->isZero()) return requiredText("Activity Number");
        return std::nullopt;
    };
    ui::FormField type{GUPPD::ACTTYPE, QStringLiteral("Activity Type"), QString()};
    // The first string of each pair is the value stored in ACTTYPE and the second its caption, so
    // Lambing is stored as 3. Reordering the captions without their values would change the
    // meaning of stored activities.
    type.options = {{QStringLiteral("0"), QStringLiteral("General")},
                    {QStringLiteral("1"), QStringLiteral("Mating")},
                    {QStringLiteral("2"), QStringLiteral("PD Examination")},
                    {QStringLiteral("3"), QStringLiteral("Lambing")},
                    {QStringLiteral("4"), QStringLiteral("Weaning")}};
    type.optionsAcross = true;
    def.fields = {number,
                  entry(GUPPD::ACTDESC, "Activity Description .:", "@s68", "Project Plan Activity Description"),
                  type,
                  entry(GUPPD::ACTDATE, "Activity Due Date .:", "@d06B"),
                  flag(GUPPD::ACTCOMP, "Over-all Activity Completed .:"),
                  flag(GUPPD::NUTACTCOMP, "Nutrition Activities Completed .:"),
                  flag(GUPPD::HTHACTCOMP, "Health Activities Completed .:"),
                  flag(GUPPD::GENACTCOMP, "General Activities Completed .:"),
                  flag(GUPPD::MATORDCOMP, "Feeding Material Ordered Completed .:"),
                  flag(GUPPD::DISORDCOMP, "Dispensary Item Ordered Completed .:")};
    def.memos = {{GUPPD::Remark, QStringLiteral("Activity Remark .:"), QStringLiteral("Remarks of the activity"),
                  QString(), true}};
    // The flag is display only on this form, so this is the one place in the form that gives it a
    // value.
    def.prime = [](ui::FormAccess& f) {
        auto& r = *static_cast<GUPPD::Record*>(f.record());
        r.ACTCOMP = 2;
    };
    return def;
}

// The parent fields come first, and the form's own are appended after them in the order they
// appear.
ui::FormDefinition UpdNutritionActivityElements()
{
    ui::FormDefinition def = form(GUSER20C::decl(), "UpdNutritionActivityElements",
                                  "Add a New Feeding/Nutrition Element", "Edit the Feeding/Nutrition Element");
    def.fields = parentFields<GUPPN::Record>(GUPPN::PROJNUMB, GUPPN::ACTNUMB);
    // The user types the material's code, but MATNUMB receives its number, the same number the
    // nutrition list joins on.
    def.fields.push_back(materialField(GUPPN::MATNUMB));
    def.fields.push_back(entry(GUPPN::GRANIMDAY, "Gram/Anim/Day .:", "@n6", "Gram per Animal per Day"));
    def.fields.push_back(entry(GUPPN::DURATION, "Feeding Duration .:", "@n6", "Number of days on Nutrition Material"));
    def.fields.push_back(targetField(GUPPN::GENDER, "Nutrition for Gender"));
    def.memos = {ui::remarksMemo(GUPPN::Remarks, QString::fromUtf8(kRemarksTip), true)};
    def.prime = primeRow<GUPPN::Record>;
    return def;
}

// The item stands before the dosage because choosing an item fills the dosage in.
ui::FormDefinition UpdHealthActivityElements()
{
    ui::FormDefinition def = form(GUSER20D::decl(), "UpdHealthActivityElements",
                                  "Add a New Vaccination/Dosing Element", "Edit the Vaccination/Dosing Element");
    def.fields = parentFields<GUPPV::Record>(GUPPV::PROJNUMB, GUPPV::ACTNUMB);
    // Passing the table and the DOSAGE field is what makes the item bring its default dosage.
    def.fields.push_back(itemField(GUPPV::DPENNUMB, &GUSER20D::decl(), GUPPV::DOSAGE));
    // Despite its label this is an ordinary entry, so the dosage brought in by the item can be
    // overtyped for this element.
    def.fields.push_back(entry(GUPPV::DOSAGE, "Default Dosage .:", "@n9.1", "Default Dosage of the dispensary item"));
    def.fields.push_back(targetField(GUPPV::GENDER, "Vaccinations/Dosing for Gender"));
    def.memos = {ui::remarksMemo(GUPPV::Remarks, QString::fromUtf8(kRemarksTip), true)};
    def.prime = primeRow<GUPPV::Record>;
    return def;
}

// The instruction is free text stored in the row; no code is looked up, so this form depends on no
// other table beyond its parents.
ui::FormDefinition UpdGeneralActivityElemets()
{
    ui::FormDefinition def = form(GUSER20E::decl(), "UpdGeneralActivityElemets", "Add a New General Activity Element",
                                  "Edit the General Activity Elements");
    def.fields = parentFields<GUPPG::Record>(GUPPG::PROJNUMB, GUPPG::ACTNUMB);
    def.fields.push_back(entry(GUPPG::ACTDESC, "Instruction .:", "@s68", "Activity Description"));
    def.fields.push_back(targetField(GUPPG::GENDER, "Activty for Gender"));
    def.memos = {ui::remarksMemo(GUPPG::Remarks, QString::fromUtf8(kRemarksTip), true)};
    def.prime = primeRow<GUPPG::Record>;
    return def;
}

// Has no target field, and the priming therefore sets no gender. The quantity is in kilograms with
// three decimals.
ui::FormDefinition UpdNutritionStockControlElements()
{
    ui::FormDefinition def = form(GUSER20F::decl(), "UpdNutritionStockControlElements",
                                  "Add a new Nutrition Stock Control Record", "Edit the Nutrition Stock Control Record");
    def.fields = parentFields<GUNSC::Record>(GUNSC::PROJNUMB, GUNSC::ACTNUMB);
    def.fields.push_back(materialField(GUNSC::MATNUMB));
    def.fields.push_back(entry(GUNSC::STOCKREQ, "Stock Required {Kg} .:", "@n14.3"));
    def.memos = {ui::remarksMemo(GUNSC::Remarks, QString::fromUtf8(kRemarksTip), true)};
    def.prime = primeRow<GUNSC::Record>;
    return def;
}

ui::FormDefinition UpdVaccinationStockControlElements()
{
    ui::FormDefinition def = form(GUSER20G::decl(), "UpdVaccinationStockControlElements",
                                  "Add a new Health Stock Control Record", "Edit the Health Stock Control Record");
    def.fields = parentFields<GUDSC::Record>(GUDSC::PROJNUMB, GUDSC::ACTNUMB);
    // Called without a table and dosage field, so the defaults apply and only the item's number is
    // stored. The quantity below is in units, to one decimal.
    def.fields.push_back(itemField(GUDSC::DPENNUMB));
    def.fields.push_back(entry(GUDSC::STOCKREQ, "Stock Required {Units} .:", "@n12.1"));
    def.memos = {ui::remarksMemo(GUDSC::Remarks, QString::fromUtf8(kRemarksTip), true)};
    def.prime = primeRow<GUDSC::Record>;
    return def;
}

}  // namespace vlk::plans
