// The template element forms: the over-all activity of a template
// (UpdOverallActivityTemplateElements) and its nutrition, health and general
// elements (UpdNutritionTemplateElements, UpdHealthTemplateElements,
// UpdGeneralActivityTemplateElements). Each stays open after an insert for
// the next record under the same parent, its target back at "0".
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
#include "plans/ui/elementfields.h"
#include "plans/ui/planwindows.h"
#include "runtime/formmember.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// Only the address of the table declaration is kept, so it has to outlive the form; the callers
// pass a table class's own decl().
FormMember member(const TableDecl& table, const char* procedure)
{
    FormMember m;
    m.table = &table;
    m.procedure = procedure;
    return m;
}

// The template and activity the element hangs under, shown above its fields.
template <class Record>
std::vector<ui::FormField> parentFields(FieldId projnumb, FieldId actnumb)
{
    // The form hands out its record untyped, and nothing checks this cast: Record must be the
    // record type of the form's table. The record is fetched anew at each call, so the shown texts
    // go by the numbers it holds then.
    const auto rec = [](ui::UpdateForm& form) -> const Record& { return *static_cast<const Record*>(form.record()); };
    return {shownField(
                projnumb, "Project Plan .:",
                [rec](ui::UpdateForm& form) { return templateCode(form.context(), rec(form).PROJNUMB); },
                [rec](ui::UpdateForm& form) {
                    // templateCode returns the code and fills the name through its last argument.
                    // This second text wants only the name, so the returned code is dropped.
                    QString name;
                    templateCode(form.context(), rec(form).PROJNUMB, &name);
                    return name;
                }),
            shownField(
                actnumb, "Activity Number .:",
                [rec](ui::UpdateForm& form) {
                    // Here just the returned text is wanted, so null is passed for the
                    // description; the next function asks for it instead.
                    return templateActivity(form.context(), rec(form).PROJNUMB, rec(form).ACTNUMB, nullptr);
                },
                [rec](ui::UpdateForm& form) {
                    QString description;
                    templateActivity(form.context(), rec(form).PROJNUMB, rec(form).ACTNUMB, &description);
                    return description;
                })};
}

// An element's template and activity are those of the activity highlighted in the browse.
template <class Record>
void primeElement(ui::FormAccess& form)
{
    // Both parent numbers come from one activity record, so they belong together. The browse's
    // element lists select on the same pair, which is why a new element appears under the activity
    // it was added to. As above, Record must match the form's table.
    auto& r = *static_cast<Record*>(form.record());
    const GUPAD::Record& activity = form.context().access<GUSER21B>().rec();
    r.PROJNUMB = activity.PROJNUMB;
    r.ACTNUMB = activity.ACTNUMB;
    r.GENDER = "0";
}

// Holds what the four forms have in common. Fields, memos and prime are left empty, and each form
// must set its own; without a prime a new record would have no parent numbers.
ui::FormDefinition elementForm(const TableDecl& table, const char* procedure, const char* insert,
                               const char* change)
{
    ui::FormDefinition def;
    def.member = member(table, procedure);
    def.insertCaption = QString::fromUtf8(insert);
    def.changeCaption = QString::fromUtf8(change);
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    return def;
}

}  // namespace

ui::FormDefinition UpdOverallActivityTemplateElements()
{
    // This form hangs under a template only, so it builds its single parent field and its prime
    // itself instead of using parentFields and primeElement, which also need an activity.
    ui::FormDefinition def = elementForm(GUSER21B::decl(), "UpdOverallActivityTemplateElements",
                                         "Add a new Over-all Activity Element", "Edit the Over-all Activity Element");
    ui::FormField number = entry(GUPAD::ACTNUMB, "Activity Number .:", "@n6.2");
    // Text that does not parse as a number and a zero are both answered with the required message,
    // so 0.00 is refused while 1.50 passes. Returning nullopt means the entry is accepted.
    number.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        const auto n = Decimal::parse(text.toStdString());
        if (!n || n->isZero()) return requiredText("Activity Number");
        return std::nullopt;
    };
    ui::FormField type{GUPAD::ACTTYPE, QStringLiteral("Activity Type"), QString()};
    // These values are the ones activityTypeIcons maps for the browse: 3 is Lambing here and the
    // letter L there, while 0 has no icon. A type added here needs an entry there to show in the
    // list.
    type.options = {{QStringLiteral("0"), QStringLiteral(" General")},
                    {QStringLiteral("1"), QStringLiteral(" Mating")},
                    {QStringLiteral("2"), QStringLiteral(" PD Examination")},
                    {QStringLiteral("3"), QStringLiteral(" Lambing")},
                    {QStringLiteral("4"), QStringLiteral(" Weaning")}};
    type.history = true;
    def.fields = {shownField(
                      GUPAD::PROJNUMB, "Production Plan .:",
                      [](ui::UpdateForm& form) {
                          return templateCode(form.context(), static_cast<const GUPAD::Record*>(form.record())->PROJNUMB);
                      },
                      [](ui::UpdateForm& form) {
                          QString name;
                          templateCode(form.context(), static_cast<const GUPAD::Record*>(form.record())->PROJNUMB,
                                       &name);
                          return name;
                      }),
                  number,
                  entry(GUPAD::ACTDESC, "Description .:", "@s68"),
                  entry(GUPAD::ACTDAYS, "Activity Days .:", "@n-7"),
                  type};
    def.memos = {ui::remarksMemo(GUPAD::Remarks, QStringLiteral("Remarks of the activity"), true)};
    // The GUSER21A buffer must hold the parent template when an insert starts, because its number
    // is copied from there. The activity number is not primed; the user enters it and the check
    // above requires it.
    def.prime = [](ui::FormAccess& form) {
        static_cast<GUPAD::Record*>(form.record())->PROJNUMB = form.context().access<GUSER21A>().rec().PROJNUMB;
    };
    return def;
}

ui::FormDefinition UpdNutritionTemplateElements()
{
    ui::FormDefinition def = elementForm(GUSER21C::decl(), "UpdNutritionTemplateElements",
                                         "Add a New Feeding/Nutrition Element", "Edit the Feeding/Nutrition Element");
    // The parent fields come first and the rest are appended, so the order of these calls is the
    // order of the fields in the form. The record type given here must be the one also given to
    // primeElement below.
    def.fields = parentFields<GUPNR::Record>(GUPNR::PROJNUMB, GUPNR::ACTNUMB);
    def.fields.push_back(materialField(GUPNR::MATNUMB));
    def.fields.push_back(entry(GUPNR::GRANIMDAY, "Gram/Anim/Day .:", "@n6", "Gram per Animal per Day"));
    def.fields.push_back(entry(GUPNR::DURATION, "Feeding Duration .:", "@n6", "Number of days on Nutrition Material"));
    def.fields.push_back(targetField(GUPNR::GENDER, "Nutrition for Gender"));
    def.memos = {ui::remarksMemo(GUPNR::Remarks, QStringLiteral("Any remarks partaining to the activity"), true)};
    def.prime = primeElement<GUPNR::Record>;
    return def;
}

ui::FormDefinition UpdHealthTemplateElements()
{
    ui::FormDefinition def = elementForm(GUSER21D::decl(), "UpdHealthTemplateElements",
                                         "Add a New Vaccination/Dosing Element", "Edit the Vaccination/Dosing Element");
    def.fields = parentFields<GUPHR::Record>(GUPHR::PROJNUMB, GUPHR::ACTNUMB);
    // The item field is also given the table and DOSAGE, the same field the next entry edits, so a
    // change of the dosage field has to be made in both lines.
    def.fields.push_back(itemField(GUPHR::DPENNUMB, &GUSER21D::decl(), GUPHR::DOSAGE));
    def.fields.push_back(entry(GUPHR::DOSAGE, "Default Dosage .:", "@n9.1", "Default Dosage of the dispensary item"));
    def.fields.push_back(targetField(GUPHR::GENDER, "Vaccinations/Dosing for Gender"));
    def.memos = {ui::remarksMemo(GUPHR::Remarks, QStringLiteral("Any remarks partaining to the activity"), true)};
    def.prime = primeElement<GUPHR::Record>;
    return def;
}

ui::FormDefinition UpdGeneralActivityTemplateElements()
{
    ui::FormDefinition def = elementForm(GUSER21E::decl(), "UpdGeneralActivityTemplateElements",
                                         "Add a New General Activity Element", "Edit the General Activity Elements");
    def.fields = parentFields<GUPGA::Record>(GUPGA::PROJNUMB, GUPGA::ACTNUMB);
    // The element carries its own instruction text, so this form has no lookup field; the General
    // tab lists this same ACTDESC.
    def.fields.push_back(entry(GUPGA::ACTDESC, "Instruction .:", "@s68", "Activity Description"));
    def.fields.push_back(targetField(GUPGA::GENDER, "Activty for Gender"));
    def.memos = {ui::remarksMemo(GUPGA::Remarks, QStringLiteral("Any remarks partaining to the activity"), true)};
    def.prime = primeElement<GUPGA::Record>;
    return def;
}

}  // namespace vlk::plans
