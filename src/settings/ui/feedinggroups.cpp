// The feeding groups (BrwFeedingGroups) and their form (UpdFeedingGroups):
// as the production groups, without the lactation-number range, the project
// plan and the where-is-animal group.
#include "settings/feedinggroups.h"

#include "dictionary/generated/HDATA07A.h"
#include "settings/ui/grouplimits.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// Builds the form row by row on a single tab. The limit rows take a minimum and a maximum field
// each, in that order, so swapping the two would swap their meaning on screen.
ui::FormDefinition feedingGroupForm()
{
    ui::FormDefinition def;
    def.member = feedingGroupMember();
    def.insertCaption = QStringLiteral("Add a new Feeding Group");
    def.changeCaption = QStringLiteral("Edit the Feeding Group");
    def.batchInsert = true;
    // Reaches the record through the form and casts it to HDFGT, so feedingGroupMember() has to
    // describe that same table.
    def.prime = [](ui::FormAccess& form) { primeFeedingGroup(*static_cast<HDFGT::Record*>(form.record())); };
    const QString tab = QStringLiteral("Tab 1");
    addFields(def,
              {ui::historyField(HDFGT::GROUPCODE, QStringLiteral("Group Code .:"), QString()),
               ui::historyField(HDFGT::GROUPDESC, QStringLiteral("Group Description .:"), QString())},
              tab);
    // The pictures of the limits are repeated in the list's format: @n7.1 for age, @n6 for
    // lactation length, @n5.1 for mass and @n3 for height. Change a picture in both places, or the
    // form and the list will show the same value differently.
    addFields(def, limitRow(HDFGT::MINAGE, HDFGT::MAXAGE, "Animal's Age .:", "@n7.1"), tab);
    addFields(def, {ageUnitField(HDFGT::AGEUNIT)}, tab);
    addFields(def, limitRow(HDFGT::MINLACT, HDFGT::MAXLACT, "Lactation Length .:", "@n6"), tab);
    addFields(def, limitRow(HDFGT::MINMASS, HDFGT::MAXMASS, "Animal's Mass .:", "@n5.1"), tab);
    addFields(def, limitRow(HDFGT::MINHEIGHT, HDFGT::MAXHEIGHT, "Animal's Height .:", "@n3"), tab);
    addFields(def, conditionScoreRow(HDFGT::MINCONDSCORE, HDFGT::MAXCONDSCORE, "Animal's Condition Score .:"), tab);
    // Ties the age unit to the two age limits; it is called once all three fields stand in the
    // definition.
    lockAgeUnit(def, HDFGT::AGEUNIT, HDFGT::MINAGE, HDFGT::MAXAGE);
    return def;
}

}  // namespace

// Neither argument is needed here; the parameters match those of the other browses, such as
// BrwFeedingMaterial.
ui::BrowseMember BrwFeedingGroups(AccessControl*, const std::filesystem::path&)
{
    // groupBrowse supplies the starting definition from the table, the procedure name and the code
    // and description keys. What is assigned below is laid over its result and replaces whatever
    // it had set in those members.
    ui::BrowseMember def = groupBrowse(HDATA07A::decl(), "BrwFeedingGroups", HDFGT::GROUPCODEK, HDFGT::GROUPDESCK);
    def.caption = QStringLiteral("Browse Feeding Group Records");
    def.listTip = QStringLiteral("View the Feeding Groups");
    def.widthDlu = 460;
    def.heightDlu = 260;
    // A bracketed run of columns shares the heading that follows it, so Min and Max repeat under
    // Age, Lact Length, Mass, Height and Cond Score.
    def.format = "[40L(2)|M~Code~C(0)@s8@120L(2)|M~Description~C(0)S(160)@s68@]|M~Feeding Group~"
                 "[10C|M~U~@s1@30R(2)|M~Min~C(0)@n7.1@30R(2)|M~Max~C(0)@n7.1@]|M~Age~"
                 "[26R(2)|M~Min~C(0)@n6@26R(2)|M~Max~C(0)@n6@]|M~Lact Length~"
                 "[26R(2)|M~Min~C(0)@n5.1@26R(2)|M~Max~C(0)@n5.1@]|M~Mass (Kg)~"
                 "[26R(2)|M~Min~C(0)@n3@26R(2)|M~Max~C(0)@n3@]|M~Height (cm)~"
                 "[22R(2)|M~Min~C(0)@n3.1@22R(2)|M~Max~C(0)@n3.1@]|M~Cond Score~";
    // The fields follow the format's columns one for one: thirteen columns from the code to the
    // maximum condition score, with the age unit third, under U. GROUPNUMB comes fourteenth and
    // has no column, so it must stay last.
    def.queue = {HDFGT::GROUPCODE, HDFGT::GROUPDESC, HDFGT::AGEUNIT,   HDFGT::MINAGE,       HDFGT::MAXAGE,
                 HDFGT::MINLACT,   HDFGT::MAXLACT,   HDFGT::MINMASS,   HDFGT::MAXMASS,      HDFGT::MINHEIGHT,
                 HDFGT::MAXHEIGHT, HDFGT::MINCONDSCORE, HDFGT::MAXCONDSCORE, HDFGT::GROUPNUMB};
    def.insertTip = QStringLiteral("Add a new Feeding Group");
    def.editTip = QStringLiteral("Edit the Feeding Group");
    def.deleteTip = QStringLiteral("Delete the Feeding Group");
    def.form = feedingGroupForm();
    return def;
}

}  // namespace vlk::settings
