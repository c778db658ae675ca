/*
 * Builds the browse of the animal health activities and its form, whose criteria are locked,
 * filled and checked according to the category, the repeat units and the age unit. The form's
 * rules work on a scratch record: fromForm reads the controls into it, a rule from
 * healthactivities.h changes it, toForm writes it back and applyLocks sets the controls' locks. An
 * ActivityState held by the form carries the locks and the last seen values from one run to the
 * next. It is filled when the form opens, and until then the rule for changed fields does nothing.
 * At OK the codes are accepted first, because the check needs the numbers they stand for.
 */
#include <QLineEdit>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/globals.h"
#include "masterdata/healthactivities.h"
#include "masterdata/ui/dispensarywindows.h"
#include "masterdata/ui/operatorwindows.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/procedureregistry.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

struct Criterion {
    FieldId field;
    // Used in both directions, to read the control's text and to write it, so it has to agree with
    // the picture the form field is given in limitFields and activityFields.
    const char* picture;
};

// The fields the criteria rules read and write, with their pictures.
const Criterion kCriteria[] = {
    {GUAHA::REPUNITS, ""},        {GUAHA::REPCATEG, ""},       {GUAHA::REPINTER, "@n6"},
    {GUAHA::NOREPEATS, "@n6"},    {GUAHA::AGEUNIT, ""},        {GUAHA::MINHEIFAGE, "@n6"},
    {GUAHA::MAXHEIFAGE, "@n6"},   {GUAHA::MINLACTLEN, "@n6"},  {GUAHA::MAXLACTLEN, "@n6"},
    {GUAHA::MINCICDAYS, "@n6"},   {GUAHA::MAXCICDAYS, "@n6"},  {GUAHA::MINLACTNUMB, "@n6"},
    {GUAHA::MAXLACTNUMB, "@n6"},  {GUAHA::MINCONDSCORE, "@n3.1"}, {GUAHA::MAXCONDSCORE, "@n3.1"},
    {GUAHA::MINMONTHINC, "@n3"},  {GUAHA::MAXMONTHINC, "@n3"}, {GUAHA::MINMONTHEXC, "@n3"},
    {GUAHA::MAXMONTHEXC, "@n3"},
};

// The twelve limits from the minimum lactation length to the maximum month (excluding).
const FieldId kLimits[] = {GUAHA::MINLACTLEN,   GUAHA::MAXLACTLEN,   GUAHA::MINCICDAYS,  GUAHA::MAXCICDAYS,
                           GUAHA::MINLACTNUMB,  GUAHA::MAXLACTNUMB,  GUAHA::MINCONDSCORE, GUAHA::MAXCONDSCORE,
                           GUAHA::MINMONTHINC,  GUAHA::MAXMONTHINC,  GUAHA::MINMONTHEXC, GUAHA::MAXMONTHEXC};

// What the form keeps beside the kit's controls: the locks and the values
// the rules last ran on.
struct ActivityState {
    // Stays false in a form opened for viewing, which keeps changed() from touching its controls.
    bool opened = false;
    // Kept between runs because the rules for a left field are handed the present locks along with
    // the record.
    CriteriaLocks locks;
    QString repeatUnits, ageUnit, categoryCode;
};

// The criteria as the form shows them, with the codes' numbers the record holds.
GUAHA::Record fromForm(const RuledForm& form)
{
    // Starts as a fresh record and receives just the two code numbers and the fields in kCriteria.
    // The activity code, the description and the species are not copied, so this is a working copy
    // for the rules and not a record to save.
    GUAHA::Record r;
    // The controls of these two fields show codes while the record keeps numbers, so the numbers
    // are copied from the record instead of being read from the text.
    const auto& held = *static_cast<const GUAHA::Record*>(form.record());
    r.AHACODE = held.AHACODE;
    r.TREATGROUP = held.TREATGROUP;
    for (const Criterion& c : kCriteria) {
        // When the picture does not parse, a null pointer is passed in its place.
        const auto picture = Picture::parse(c.picture);
        ui::setFieldText(GUSER02A::decl(), &r, c.field, form.text(c.field), picture ? &*picture : nullptr);
    }
    return r;
}

// The reverse of fromForm for the fields in kCriteria. The category and the group are left out,
// since `r` holds their numbers and their controls show codes.
void toForm(RuledForm& form, const GUAHA::Record& r)
{
    for (const Criterion& c : kCriteria) {
        const auto picture = Picture::parse(c.picture);
        form.setText(c.field, ui::fieldText(GUSER02A::decl(), &r, c.field, picture ? &*picture : nullptr));
    }
}

// Sets the locks in both directions, so a control locked by an earlier run opens again when its
// flag is false. It reads the units from the controls for the tips, so it has to run after toForm;
// otherwise the tips would speak of the previous unit.
void applyLocks(RuledForm& form, const CriteriaLocks& l)
{
    form.lock(GUAHA::REPUNITS, l.repeatUnits);
    form.lock(GUAHA::REPCATEG, l.repeatCategory);
    form.lock(GUAHA::AGEUNIT, l.ageUnit);
    form.lock(GUAHA::REPINTER, l.repeatNumbers);
    form.lock(GUAHA::NOREPEATS, l.repeatNumbers);
    form.lock(GUAHA::MINHEIFAGE, l.ages);
    form.lock(GUAHA::MAXHEIFAGE, l.ages);
    // One flag governs all twelve limits, from the lactation length to the excluded months.
    for (FieldId f : kLimits) form.lock(f, l.limits);
    const std::string units = form.text(GUAHA::REPUNITS).toStdString();
    const std::string ageUnit = form.text(GUAHA::AGEUNIT).toStdString();
    if (QLineEdit* e = form.editor(GUAHA::REPINTER)) e->setToolTip(QString::fromStdString(repeatIntervalText(units)));
    if (QLineEdit* e = form.editor(GUAHA::MINHEIFAGE)) e->setToolTip(QString::fromStdString(minimumAgeTip(ageUnit)));
    if (QLineEdit* e = form.editor(GUAHA::MAXHEIFAGE)) e->setToolTip(QString::fromStdString(maximumAgeTip(ageUnit)));
}

// Sets the starting point for changed(). A new record is primed and written to the controls; for
// an existing one just the locks are worked out, and the controls keep what the record gave them.
void opened(RuledForm& form)
{
    if (form.request() == Request::View) return;
    ActivityState* state = &form.state<ActivityState>();
    GUAHA::Record r = fromForm(form);
    const QString category = form.text(GUAHA::AHACODE).trimmed();
    if (form.request() == Request::Insert) {
        state->locks = primeActivity(r);
        toForm(form, r);
    } else {
        state->locks = openedLocks(r, category.toStdString());
    }
    // Read back from the controls after priming, so the primed units count as already seen and do
    // not set off their rules on the first field left.
    state->repeatUnits = form.text(GUAHA::REPUNITS);
    state->ageUnit = form.text(GUAHA::AGEUNIT);
    state->categoryCode = category;
    state->opened = true;
    applyLocks(form, state->locks);
}

// Whichever of the category, the repeat units and the age unit changed runs its rule.
void changed(RuledForm& form)
{
    ActivityState* state = &form.state<ActivityState>();
    if (!state->opened) return;
    // One record passes through up to three rules in turn, so a later rule sees what an earlier
    // one changed, and the controls are written once at the end.
    GUAHA::Record r = fromForm(form);
    const QString category = form.text(GUAHA::AHACODE).trimmed();
    // Leaving the category runs its rule even when it stands as it was.
    if (category != state->categoryCode || form.wasLeft(GUAHA::AHACODE)) {
        state->categoryCode = category;
        categoryLeft(r, category.toStdString(), state->locks);
    }
    // Compares the controls, which toForm has not rewritten yet, so a unit that the category's
    // rule altered in `r` does not run its own rule here. When the user goes from N to W in the
    // repeat units and leaves the rest alone, repeatUnitsLeft runs and ageUnitLeft does not.
    if (form.text(GUAHA::REPUNITS) != state->repeatUnits) repeatUnitsLeft(r, state->locks);
    if (form.text(GUAHA::AGEUNIT) != state->ageUnit) ageUnitLeft(r, state->locks);
    toForm(form, r);
    // Taken after toForm, so that values the rules filled in are remembered as seen and not
    // mistaken for the user's change next time.
    state->repeatUnits = form.text(GUAHA::REPUNITS);
    state->ageUnit = form.text(GUAHA::AGEUNIT);
    applyLocks(form, state->locks);
}

bool okRules(RuledForm& form)
{
    // The codes as they stand now: a batch insert's next record starts without numbers.
    if (!form.acceptAll()) return false;
    // Has to follow acceptAll, because fromForm copies the category and group numbers out of the
    // form's record.
    GUAHA::Record r = fromForm(form);
    const auto refusal = checkActivity(r, form.text(GUAHA::AHACODE).trimmed().toStdString(),
                                       form.text(GUAHA::TREATGROUP).trimmed().toStdString());
    // Written back before the refusal is looked at, so the controls show the record as the check
    // left it whether OK goes on or stops.
    toForm(form, r);
    if (!refusal) return true;
    return form.refuse(refusal->field, refusal->message);
}

// The common base of the form's fields, text fields and option groups included; those pass an
// empty picture. The tip comes from the field's id.
ui::FormField numberField(FieldId id, const char* label, std::string picture = "@n6")
{
    ui::FormField f = ui::historyField(id, QString::fromUtf8(label), QString::fromStdString(limitTip(id)));
    f.picture = std::move(picture);
    // A value the table refuses is told as the field is left, and stops OK there.
    if (checkedWhenLeft(id))
        f.check = [id](ui::FormAccess& form, const QString&) -> std::optional<std::string> {
            if (activityFieldPasses(form.context(), id)) return std::nullopt;
            return std::string();
        };
    return f;
}

// An option group, its buttons side by side.
ui::FormField optionField(FieldId id, const char* label, std::vector<std::pair<QString, QString>> options)
{
    // In each pair the first text is the code of the choice and the second its caption, as in "W"
    // and " Weekly". The codes are what the rules compare, so a caption can change freely but a
    // code cannot.
    ui::FormField f = numberField(id, label, {});
    f.options = std::move(options);
    f.optionsAcross = true;
    return f;
}

// The category and the group are entered as codes; the record keeps their
// numbers. A blank category keeps the one the record holds; a blank group is
// group "000".
ui::FormField categoryField()
{
    ui::FormField category{GUAHA::AHACODE, QStringLiteral("Animal Health Category .:"), QString()};
    // The lookup has to be assigned before its flags are set through the arrow.
    category.lookup = systemCodeNumberLookup("AHAC");
    category.lookup->keepWhenEmpty = true;
    category.lookup->keepOnCancel = true;
    return category;
}

ui::FormField groupField()
{
    ui::FormField group{GUAHA::TREATGROUP, QStringLiteral("Treatment Group .:"), QString()};
    group.lookup = systemCodeNumberLookup("TRGC");
    group.lookup->keepOnCancel = true;
    // Runs on the typed text before the lookup. Blanks alone are clipped to nothing and give
    // "000", which is why this field does not set keepWhenEmpty as the category does.
    group.lookup->code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        const std::string_view code = clip(typed);
        return code.empty() ? std::string("000") : ui::threeDigitCode(code);
    };
    return group;
}

// Whom and when the activity is for: ages, lactations, days in lamb,
// condition scores and months, each a minimum and a maximum.
std::vector<ui::FormField> limitFields()
{
    // The pictures repeat those in kCriteria: "@n3.1" for the scores, "@n3" for the months and the
    // default "@n6" for the rest. Change them in both places, or the rules read a control's text
    // with another picture than it was shown with.
    return {
        numberField(GUAHA::MINHEIFAGE, "Minimum Age .:"),
        numberField(GUAHA::MAXHEIFAGE, "Maximum Age .:"),
        numberField(GUAHA::MINLACTLEN, "Minimum Lactation Length .:"),
        numberField(GUAHA::MAXLACTLEN, "Maximum Lactation Length .:"),
        numberField(GUAHA::MINCICDAYS, "Minimum Days in Lamb .:"),
        numberField(GUAHA::MAXCICDAYS, "Maximum Days in Lamb .:"),
        numberField(GUAHA::MINLACTNUMB, "Minimum Lactation Number .:"),
        numberField(GUAHA::MAXLACTNUMB, "Maximum Lactation Number .:"),
        numberField(GUAHA::MINCONDSCORE, "Minimum Condition Score .:", "@n3.1"),
        numberField(GUAHA::MAXCONDSCORE, "Maximum Condition Score .:", "@n3.1"),
        numberField(GUAHA::MINMONTHINC, "Minimum Month (Including) .:", "@n3"),
        numberField(GUAHA::MAXMONTHINC, "Maximum Month (Including).:", "@n3"),
        numberField(GUAHA::MINMONTHEXC, "Minimum Month (Excluding) .:", "@n3"),
        numberField(GUAHA::MAXMONTHEXC, "Maximum Month (Excluding) .:", "@n3"),
    };
}

std::vector<ui::FormField> activityFields()
{
    std::vector<ui::FormField> fields{
        categoryField(),
        numberField(GUAHA::ACTCODE, "Activity Code .:", {}),
        numberField(GUAHA::ACTDESC, "Activity Description .:", {}),
        groupField(),
        optionField(GUAHA::SPECIES, " Related Species ",
                    {{"0", " All the Species (0)"}, {"1", " Cattle Breeds (1)"},
                     {"2", " Dairy Breeds (2)"},    {"3", " Beef Breeds (3)"},
                     {"4", " Sheep/Goat Breeds (4)"}, {"5", " Horse Breeds (5)"}}),
        optionField(GUAHA::REPUNITS, "Repeat Activity .:",
                    {{"N", " None"}, {"S", " Single"}, {"D", " Daily"},
                     {"W", " Weekly"}, {"M", " Monthly"}, {"Y", " Yearly"}}),
        numberField(GUAHA::REPINTER, "Repeat Interval .:"),
        numberField(GUAHA::NOREPEATS, "Number of Repeats .:"),
        optionField(GUAHA::REPCATEG, "Repeat Category .:",
                    {{"N", " Not Applicable (N)"}, {"L", " Lifetime Based (L)"}, {"R", " Lactation Based (R)"}}),
        optionField(GUAHA::AGEUNIT, "Minimum and Maximum Age Units .:",
                    {{"N", " Not Applicable"}, {"D", " Days"}, {"W", " Weeks"}, {"M", " Months"}}),
    };
    // limitFields returns a temporary that lives until the loop ends, so its fields can be moved
    // out instead of copied.
    for (ui::FormField& f : limitFields()) fields.push_back(std::move(f));
    return fields;
}

ui::FormDefinition activityForm()
{
    ui::FormDefinition def;
    def.member = healthActivityMember();
    def.insertCaption = QStringLiteral("Add a new Animal Health Activity");
    def.changeCaption = QStringLiteral("Edit the Animal Health Activity");
    def.batchInsert = true;
    // Primes the form's own record. The locks that primeActivity returns are dropped here;
    // opened() calls it again on the scratch record and keeps them.
    def.prime = [](ui::FormAccess& form) { primeActivity(*static_cast<GUAHA::Record*>(form.record())); };
    def.fields = activityFields();
    def.memos = {ui::remarksMemo(GUAHA::Remarks, QStringLiteral("Any remarks related to the activity"), true)};
    return def;
}

}  // namespace

// Puts together the list, its joins and tabs, and the form, and then has runOwnForm open a
// RuledForm with this file's three rules.
ui::BrowseMember healthActivitiesBrowse(AccessControl* access, const std::filesystem::path& /*settingsFile*/)
{
    ui::BrowseMember def;
    def.table = &GUSER02A::decl();
    def.procedure = "BrwAnimalHealthActivities";
    def.caption = QStringLiteral("Browse Animal Health Activity Records");
    def.listTip = def.caption;
    def.widthDlu = 520;
    def.heightDlu = 260;
    // Twenty-four columns, filled from `queue` by position. A column added, moved or removed here
    // needs the same step there, or the values after it appear under the wrong headings.
    def.format =
        "[33L(9)|FM~Category~C(0)@s3@37L(2)|FM~Code~C(0)@s6@120L(2)|M~Description~C(0)S(200)@s68@]|FM~Animal Health "
        "Activity~[80L(2)|M~Group~C(0)S(100)@s68@]|M~Treatment~S(100)[10C|M~S~S(100)@n1@]|M~R~S(100)[15C|M~Unt~@s1@"
        "14C|M~Cat~@s1@25R(2)|M~Inter~C(0)@n6@30R(2)|M~No Rep~C(0)@n6@]|M~Repeat Parameters~[14L(4)|M~Unt~C(0)@s1@25R("
        "2)|M~Min~C(0)@n6@25R(2)|M~Max~C(0)@n6@]|M~Age Limitations~[25R(2)|M~Min~C(0)@n6@25R(2)|M~Max~C(0)@n6@]|M~"
        "Lact Length~[25R(2)|M~Min~C(0)@n6@25R(2)|M~Max~C(0)@n6@]|M~Days In Lamb~[24R(2)|M~Min~C(0)@n3@24R(2)|M~Max~C("
        "0)@n3@]|M~Lactation No.~[24R(2)|M~Min~C(0)@n3.1@24R(2)|M~Max~C(0)@n3.1@]|M~Cond Score~[17R(2)|M~Min~C(0)@n3@"
        "17R(2)|M~Max~L(0)@n3@]|M~Including~[17R(2)|M~Min~C(0)@n3@15L(4)|M~Max~L(2)@n3@]|M~Excluding~L(3)";
    // The position in this list is the number that ListField uses below: 0 finds the category by
    // AHACODE, 1 the group by TREATGROUP. Swapping the two joins would make those entries point at
    // the wrong table.
    def.joins = {ui::ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, GUAHA::AHACODE},
                 ui::ListJoin{&GDSCDE02::decl(), GDSCDB::SCNUMBERK, GUAHA::TREATGROUP}};
    def.queue = {ui::ListField(0, GDSCDA::SYSCODE), GUAHA::ACTCODE, GUAHA::ACTDESC, ui::ListField(1, GDSCDB::SCDESCRIP),
                 GUAHA::SPECIES, GUAHA::REPUNITS, GUAHA::REPCATEG, GUAHA::REPINTER, GUAHA::NOREPEATS, GUAHA::AGEUNIT,
                 GUAHA::MINHEIFAGE, GUAHA::MAXHEIFAGE, GUAHA::MINLACTLEN, GUAHA::MAXLACTLEN, GUAHA::MINCICDAYS,
                 GUAHA::MAXCICDAYS, GUAHA::MINLACTNUMB, GUAHA::MAXLACTNUMB, GUAHA::MINCONDSCORE, GUAHA::MAXCONDSCORE,
                 GUAHA::MINMONTHINC, GUAHA::MAXMONTHINC, GUAHA::MINMONTHEXC, GUAHA::MAXMONTHEXC};
    // The records keep only the category's number; its code orders the first
    // tab, the activity code within it.
    ui::BrowseOrder byCategory{QStringLiteral("Category"), GUAHA::ACTCODEK, ui::LocatorKind::None};
    // Column 0 of the queue is the joined category code, and columnFirst puts it ahead of the key.
    // Activity 20 of category 001 thus comes before activity 10 of category 002.
    byCategory.thenByColumn = 0;
    byCategory.columnFirst = true;
    def.orders = {byCategory, ui::BrowseOrder{QStringLiteral("Activity Code"), GUAHA::ACTCODEK},
                  ui::BrowseOrder{QStringLiteral("Activity Description"), GUAHA::ACTDESCK}};
    def.insertTip = QStringLiteral("Add a new Animal Health Activity record");
    def.editTip = QStringLiteral("Edit the Highlighted Animal Health Activity record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Animal Health Activity record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form = activityForm();
    // Copied from the form, so it has to come after the form is assigned.
    def.memos = def.form.memos;
    // Also has to follow the assignment of the form, which would overwrite the member and its
    // rights.
    def.form.member.rights = standardRights("BrwAnimalHealthActivities");
    // The criteria locks follow what was typed before, so the form keeps a class of its own.
    ui::runOwnForm(def, access,
                   [access](DataContext& ctx, Request request, std::int64_t rowid,
                            const std::filesystem::path& settings, QWidget* parent) -> std::unique_ptr<ui::UpdateForm> {
                       // Each opening gets a newly built definition. `opened` and `changed` have
                       // the same type, so the compiler would not notice them swapped. The
                       // captured access pointer has to stay valid for as long as the form can be
                       // opened.
                       return std::make_unique<RuledForm>(ctx, activityForm(), request, rowid, access, settings,
                                                          parent, opened, changed, okRules);
                   });
    return def;
}

void registerHealthActivityProcedures(ui::ProcedureRegistry& registry)
{
    // Hands over the function itself, not a finished browse. The name is the same text as the
    // browse's `procedure` and the one its rights are asked for, so the three change together.
    ui::registerBrowse(registry, QStringLiteral("BrwAnimalHealthActivities"), healthActivitiesBrowse);
}

}  // namespace vlk::masterdata
