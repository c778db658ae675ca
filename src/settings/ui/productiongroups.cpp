// The production groups (BrwProductionGroups) and their form
// (UpdProductionGroups): the groups by code or description with their
// project plan and where-is-animal group, and a form whose project plan is
// typed by name and whose age unit stays locked while both age limits are 0.
#include "settings/productiongroups.h"

#include "common/ui/codelookups.h"
#include "common/ui/planlookups.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/HDATA06A.h"
#include "runtime/fixedstring.h"
#include "settings/ui/grouplimits.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// What the form keeps beside its record: the project plan's name as typed or found.
struct PlanName {
    std::string text;
};

constexpr FieldId kPlanName = ui::heldField(0);

HDPGT::Record& groupOf(ui::FormAccess& form)
{
    return *static_cast<HDPGT::Record*>(form.record());
}

// The plan the selection window chose, or none (the link cleared).
bool choosePlan(ui::UpdateForm& form, bool cancelClears)
{
    const auto chosen = ui::choose<GUSER20A>(ui::callFrom(form.context(), &form), common::SelProjectPlan(), &form);
    if (!chosen && !cancelClears) return false;
    form.apply([&](DataContext&, void* record) {
        auto& group = *static_cast<HDPGT::Record*>(record);
        if (chosen) {
            form.state<PlanName>().text = std::string(clip(chosen->PROJNAME));
            takeProjectPlan(group, chosen->PROJNUMB);
        } else {
            group.PROJNUMB = 0;
        }
    });
    return chosen.has_value();
}

ui::FormField planNameField()
{
    ui::FormField f{kPlanName, QStringLiteral("Project Plan Name .:"), QString()};
    f.held = ui::HeldValue{[](ui::UpdateForm& form) { return ui::fromUtf8(form.state<PlanName>().text); },
                           [](ui::UpdateForm& form, const QString& text) {
                               form.state<PlanName>().text = text.trimmed().toStdString();
                           },
                           45};
    f.leave = [](ui::UpdateForm& form) {
        bool found = false;
        form.apply([&](DataContext& ctx, void* record) {
            found = acceptProjectPlanName(ctx, *static_cast<HDPGT::Record*>(record), form.state<PlanName>().text);
        });
        if (found || choosePlan(form, true)) return true;
        form.focusField(kPlanName);
        return false;
    };
    f.lookupKey = [](ui::UpdateForm& form) { choosePlan(form, false); };
    return f;
}

ui::FormDefinition productionGroupForm()
{
    ui::FormDefinition def;
    def.member = productionGroupMember();
    def.insertCaption = QStringLiteral("Add a new Production Group");
    def.changeCaption = QStringLiteral("Edit the Production Group");
    def.batchInsert = true;
    def.prime = [](ui::FormAccess& form) {
        primeProductionGroup(groupOf(form));
        form.state<PlanName>().text.clear();
    };
    def.read = [](ui::UpdateForm& form) {
        form.state<PlanName>().text = productionGroupShown(form.context(), groupOf(form)).projectName;
    };
    ui::FormField date = ui::historyField(HDPGT::PROJDATE, QStringLiteral("Project Plan Start Date .:"), QString());
    date.picture = "@d06B";
    ui::LookupContext whereIs;
    whereIs.category = std::string(WhereIsCategory);
    ui::FormField wisa = ui::codeField(HDPGT::PGWISA, QStringLiteral("Where is Animal Group  .:"), QString(),
                                       ui::lookupThrough(common::SelUserCode(), whereIs));
    wisa.lookup->storesNumber = true;
    wisa.threeDigits = true;
    def.fields = {ui::historyField(HDPGT::GROUPCODE, QStringLiteral("Production Group Code .:"), QString()),
                  ui::historyField(HDPGT::GROUPDESC, QStringLiteral("Group Description .:"), QString()),
                  planNameField(),
                  date,
                  wisa};
    addFields(def, limitRow(HDPGT::MINAGE, HDPGT::MAXAGE, "Animal's Age .:", "@n7.1"));
    addFields(def, {ageUnitField(HDPGT::AGEUNIT)});
    addFields(def, limitRow(HDPGT::MINLACTNO, HDPGT::MAXLACTNO, "Lactation Number .:", "@n3"));
    addFields(def, limitRow(HDPGT::MINLACT, HDPGT::MAXLACT, "Lactation Length .:", "@n5"));
    addFields(def, limitRow(HDPGT::MINMASS, HDPGT::MAXMASS, "Animals's Mass .:", "@n5.1"));
    addFields(def, limitRow(HDPGT::MINHEIGHT, HDPGT::MAXHEIGHT, "Animals's Height .:", "@n5"));
    addFields(def, conditionScoreRow(HDPGT::MINCONDSCORE, HDPGT::MAXCONDSCORE, "Animals's Condition Score .:"));
    lockAgeUnit(def, HDPGT::AGEUNIT, HDPGT::MINAGE, HDPGT::MAXAGE);
    return def;
}

}  // namespace

ui::BrowseMember BrwProductionGroups(AccessControl*, const std::filesystem::path&)
{
    ui::BrowseMember def = groupBrowse(HDATA06A::decl(), "BrwProductionGroups", HDPGT::GROUPCODEK, HDPGT::GROUPDESCK);
    def.caption = QStringLiteral("Browse Production Group Records");
    def.listTip = QStringLiteral("View the Production Groups");
    def.widthDlu = 560;
    def.heightDlu = 260;
    def.format = "[40L(2)|M~Code~C(0)@s8@120L(2)|M~Description~C(0)S(160)@s68@]|M~Production Group~"
                 "[100L(2)|M~Name~C(0)S(120)@s45@45R(2)|M~Proj Date~C(0)@d06B@]|M~Project Plan~"
                 "[22C|M~Grp~@s3@]|M~WisA~"
                 "[10C|M~U~@s1@30R(2)|M~Min~C(0)@n7.1@30R(2)|M~Max~C(0)@n7.1@]|M~Age~"
                 "[22R(2)|M~Min~C(0)@n3@22R(2)|M~Max~C(0)@n3@]|M~Lact No~"
                 "[26R(2)|M~Min~C(0)@n5@26R(2)|M~Max~C(0)@n5@]|M~Lact Length~"
                 "[26R(2)|M~Min~C(0)@n5.1@26R(2)|M~Max~C(0)@n5.1@]|M~Mass (Kg)~"
                 "[26R(2)|M~Min~C(0)@n5@26R(2)|M~Max~C(0)@n5@]|M~Height (cm)~"
                 "[22R(2)|M~Min~C(0)@n3.1@22R(2)|M~Max~C(0)@n3.1@]|M~BCS~";
    def.joins = {ui::ListJoin{&GUSER20A::decl(), GUPPH::PROJNUMBK, HDPGT::PROJNUMB},
                 ui::ListJoin{&GUSCDE01::decl(), GUUCDA::UCNUMBERK, HDPGT::PGWISA}};
    def.queue = {HDPGT::GROUPCODE,    HDPGT::GROUPDESC,  ui::ListField(0, GUPPH::PROJNAME), HDPGT::PROJDATE,
                 ui::ListField(1, GUUCDA::USERCODE),      HDPGT::AGEUNIT,    HDPGT::MINAGE,    HDPGT::MAXAGE,
                 HDPGT::MINLACTNO,    HDPGT::MAXLACTNO,  HDPGT::MINLACT,   HDPGT::MAXLACT,   HDPGT::MINMASS,
                 HDPGT::MAXMASS,      HDPGT::MINHEIGHT,  HDPGT::MAXHEIGHT, HDPGT::MINCONDSCORE,
                 HDPGT::MAXCONDSCORE, HDPGT::GROUPNUMB};
    def.insertTip = QStringLiteral("Add a new Production Group");
    def.editTip = QStringLiteral("Edit the Production Group");
    def.deleteTip = QStringLiteral("Delete the Production Group");
    def.form = productionGroupForm();
    return def;
}

}  // namespace vlk::settings
