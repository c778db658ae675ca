#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/globals.h"
#include "masterdata/healthactivities.h"
#include "masterdata/ui/dispensarywindows.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/procedureregistry.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

struct Criterion {
    FieldId field;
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
    {GUAHA::MAXMONTHEXC, "@n3"},  {GUAHA::AHACODE, ""},        {GUAHA::TREATGROUP, ""},
};

// The twelve limits from the minimum lactation length to the maximum month (excluding).
const FieldId kLimits[] = {GUAHA::MINLACTLEN,   GUAHA::MAXLACTLEN,   GUAHA::MINCICDAYS,  GUAHA::MAXCICDAYS,
                           GUAHA::MINLACTNUMB,  GUAHA::MAXLACTNUMB,  GUAHA::MINCONDSCORE, GUAHA::MAXCONDSCORE,
                           GUAHA::MINMONTHINC,  GUAHA::MAXMONTHINC,  GUAHA::MINMONTHEXC, GUAHA::MAXMONTHEXC};

// What the form keeps beside the kit's controls: the two codes typed as
// codes (the record holds their internal numbers), and the locks.
struct ActivityState {
    QLineEdit* category = nullptr;
    QLabel* categoryDescription = nullptr;
    QLineEdit* group = nullptr;
    QLabel* groupDescription = nullptr;
    CriteriaLocks locks;
    QString repeatUnits, ageUnit, categoryCode;
};

GUAHA::Record fromForm(const RuledForm& form)
{
    GUAHA::Record r;
    for (const Criterion& c : kCriteria) {
        const auto picture = Picture::parse(c.picture);
        ui::setFieldText(GUSER02A::decl(), &r, c.field, form.text(c.field), picture ? &*picture : nullptr);
    }
    return r;
}

void toForm(RuledForm& form, const GUAHA::Record& r)
{
    for (const Criterion& c : kCriteria) {
        const auto picture = Picture::parse(c.picture);
        form.setText(c.field, ui::fieldText(GUSER02A::decl(), &r, c.field, picture ? &*picture : nullptr));
    }
}

void applyLocks(RuledForm& form, const CriteriaLocks& l)
{
    form.lock(GUAHA::REPUNITS, l.repeatUnits);
    form.lock(GUAHA::REPCATEG, l.repeatCategory);
    form.lock(GUAHA::AGEUNIT, l.ageUnit);
    form.lock(GUAHA::REPINTER, l.repeatNumbers);
    form.lock(GUAHA::NOREPEATS, l.repeatNumbers);
    form.lock(GUAHA::MINHEIFAGE, l.ages);
    form.lock(GUAHA::MAXHEIFAGE, l.ages);
    for (FieldId f : kLimits) form.lock(f, l.limits);
    const std::string units = form.text(GUAHA::REPUNITS).toStdString();
    const std::string ageUnit = form.text(GUAHA::AGEUNIT).toStdString();
    if (QLineEdit* e = form.editor(GUAHA::REPINTER)) e->setToolTip(QString::fromStdString(repeatIntervalText(units)));
    if (QLineEdit* e = form.editor(GUAHA::MINHEIFAGE)) e->setToolTip(QString::fromStdString(minimumAgeTip(ageUnit)));
    if (QLineEdit* e = form.editor(GUAHA::MAXHEIFAGE)) e->setToolTip(QString::fromStdString(maximumAgeTip(ageUnit)));
}

// The system code of `category` (breed 000) typed as `code`: its number and
// description; none when it is not there (the lookup then opens).
std::optional<std::pair<std::uint16_t, QString>> findCode(DataContext& ctx, const char* category,
                                                          const std::string& code)
{
    auto codes = ctx.access<GDSCDE99>();
    codes->clear();
    codes.rec().CATEGORY = category;
    codes.rec().BRDCODE = "000";
    codes.rec().SYSCODE = code;
    if (codes->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) != 0) return std::nullopt;
    return std::make_pair(codes.rec().SCNUMBER, QString::fromStdString(std::string(clip(codes.rec().SCDESCRIP))));
}

// The code and description of the system code numbered `number`; blank when
// it has gone.
std::pair<QString, QString> codeOf(DataContext& ctx, std::uint16_t number)
{
    auto codes = ctx.access<GDSCDE99>();
    codes->clear();
    codes.rec().SCNUMBER = number;
    if (number == 0 || codes->fetch(GDSCDZ::SCNUMBERK) != 0) return {};
    return {QString::fromStdString(std::string(clip(codes.rec().SYSCODE))),
            QString::fromStdString(std::string(clip(codes.rec().SCDESCRIP)))};
}

// The system-code lookup over `category` (breed 000): the chosen code with
// its number and description, or none when the user cancelled.
std::optional<std::pair<std::string, std::pair<std::uint16_t, QString>>> chooseCode(RuledForm& form,
                                                                                     const char* category)
{
    DataContext& ctx = form.context();
    GBL.CATEGORY = category;
    GBL.BRDCODE = "000";
    if (!common::SelSystemCode(ctx, &form)) return std::nullopt;
    const auto& chosen = ctx.access<GDATA02A>().rec();
    return std::make_pair(std::string(clip(chosen.SYSCODE)),
                          std::make_pair(chosen.SCNUMBER, QString::fromStdString(std::string(clip(chosen.SCDESCRIP)))));
}

// Leaving a code: found, or chosen in the lookup, it puts its number in the
// record's field; a cancelled lookup leaves 0 and a blank description.
void leaveCode(RuledForm& form, const char* category, QLineEdit* edit, QLabel* description, FieldId field,
               bool groupCode)
{
    DataContext& ctx = form.context();
    std::string code = std::string(clip(edit->text().toStdString()));
    if (groupCode) code = code.empty() ? "000" : ui::threeDigitCode(code);
    else if (code.empty()) return;
    auto found = findCode(ctx, category, code);
    if (!found) {
        if (auto chosen = chooseCode(form, category)) {
            code = chosen->first;
            found = chosen->second;
        }
    }
    edit->setText(QString::fromStdString(code));
    form.setText(field, found ? QString::number(found->first) : QStringLiteral("0"));
    description->setText(found ? found->second : QString());
    if (!found) edit->setFocus();
}

// F4 on one of the form's own code entries.
class F4Key : public QObject {
public:
    F4Key(QLineEdit* edit, std::function<void()> run) : QObject(edit), run_(std::move(run))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F4) return false;
        run_();
        return true;
    }

private:
    std::function<void()> run_;
};

// F4 in a code opens its lookup at once; a chosen code fills the number, the
// code and the description, a cancelled one leaves them.
void lookUpOnF4(RuledForm& form, const char* category, QLineEdit* edit, QLabel* description, FieldId field,
                std::function<void()> then)
{
    new F4Key(edit, [&form, category, edit, description, field, then = std::move(then)] {
        if (edit->isReadOnly()) return;
        form.procedure().guard([&] {
            const auto chosen = chooseCode(form, category);
            if (!chosen) return;
            edit->setText(QString::fromStdString(chosen->first));
            form.setText(field, QString::number(chosen->second.first));
            description->setText(chosen->second.second);
            if (then) then();
        });
    });
}

QLineEdit* codeRow(RuledForm& form, QFormLayout* layout, int at, const QString& label, QLabel*& description)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(&form);
    edit->setMaxLength(3);
    description = new QLabel(&form);
    row->addWidget(edit);
    row->addWidget(description, 1);
    layout->insertRow(at, label, row);
    return edit;
}

void hideField(RuledForm& form, FieldId field)
{
    QLineEdit* edit = form.editor(field);
    auto* layout = qobject_cast<QFormLayout*>(edit->parentWidget()->layout());
    if (layout && layout->labelForField(edit)) layout->labelForField(edit)->hide();
    edit->hide();
}

void opened(RuledForm& form, const std::shared_ptr<ActivityState>& state)
{
    DataContext& ctx = form.context();
    hideField(form, GUAHA::AHACODE);
    hideField(form, GUAHA::TREATGROUP);
    auto* layout = qobject_cast<QFormLayout*>(form.editor(GUAHA::ACTCODE)->parentWidget()->layout());
    state->category = codeRow(form, layout, 0, QStringLiteral("Animal Health Category .:"),
                              state->categoryDescription);
    state->group = codeRow(form, layout, 4, QStringLiteral("Treatment Group .:"), state->groupDescription);
    GUAHA::Record r = fromForm(form);
    const auto [category, categoryText] = codeOf(ctx, r.AHACODE);
    const auto [group, groupText] = codeOf(ctx, r.TREATGROUP);
    state->category->setText(category);
    state->categoryDescription->setText(categoryText);
    state->group->setText(group);
    state->groupDescription->setText(groupText);
    if (form.request() == Request::View) {
        state->category->setReadOnly(true);
        state->group->setReadOnly(true);
        return;
    }
    if (form.request() == Request::Insert) {
        state->locks = primeActivity(r);
        toForm(form, r);
    } else {
        state->locks = openedLocks(r, category.toStdString());
    }
    state->repeatUnits = form.text(GUAHA::REPUNITS);
    state->ageUnit = form.text(GUAHA::AGEUNIT);
    state->categoryCode = category;
    applyLocks(form, state->locks);
    QObject::connect(state->category, &QLineEdit::editingFinished, &form, [&form, state] {
        leaveCode(form, "AHAC", state->category, state->categoryDescription, GUAHA::AHACODE, false);
        form.rulesChanged();
    });
    QObject::connect(state->group, &QLineEdit::editingFinished, &form, [&form, state] {
        leaveCode(form, "TRGC", state->group, state->groupDescription, GUAHA::TREATGROUP, true);
    });
    lookUpOnF4(form, "AHAC", state->category, state->categoryDescription, GUAHA::AHACODE,
               [&form] { form.rulesChanged(); });
    lookUpOnF4(form, "TRGC", state->group, state->groupDescription, GUAHA::TREATGROUP, {});
}

// Whichever of the category, the repeat units and the age unit changed runs its rule.
void changed(RuledForm& form, const std::shared_ptr<ActivityState>& state)
{
    if (!state->category) return;
    GUAHA::Record r = fromForm(form);
    const QString category = state->category->text().trimmed();
    if (category != state->categoryCode) {
        state->categoryCode = category;
        categoryLeft(r, category.toStdString(), state->locks);
    }
    if (form.text(GUAHA::REPUNITS) != state->repeatUnits) repeatUnitsLeft(r, state->locks);
    if (form.text(GUAHA::AGEUNIT) != state->ageUnit) ageUnitLeft(r, state->locks);
    toForm(form, r);
    state->repeatUnits = form.text(GUAHA::REPUNITS);
    state->ageUnit = form.text(GUAHA::AGEUNIT);
    applyLocks(form, state->locks);
}

bool okRules(RuledForm& form, const std::shared_ptr<ActivityState>& state)
{
    // The codes as they stand now: a batch insert's next record starts without numbers.
    leaveCode(form, "AHAC", state->category, state->categoryDescription, GUAHA::AHACODE, false);
    leaveCode(form, "TRGC", state->group, state->groupDescription, GUAHA::TREATGROUP, true);
    GUAHA::Record r = fromForm(form);
    const auto refusal = checkActivity(r, state->category->text().toStdString(),
                                       ui::threeDigitCode(state->group->text().trimmed().toStdString()));
    toForm(form, r);
    if (!refusal) return true;
    if (refusal->field.index == GUAHA::TREATGROUP.index) {
        form.refuse(GUAHA::ACTCODE, refusal->message);
        state->group->setFocus();
        return false;
    }
    return form.refuse(refusal->field, refusal->message);
}

ui::FormField numberField(FieldId id, const char* label, std::string picture = "@n6")
{
    ui::FormField f{id, QString::fromUtf8(label), QString()};
    f.picture = std::move(picture);
    f.history = true;
    return f;
}

ui::FormDefinition activityForm()
{
    ui::FormDefinition def;
    def.member = healthActivityMember();
    def.insertCaption = QStringLiteral("Add a new Animal Health Activity");
    def.changeCaption = QStringLiteral("Edit the Animal Health Activity");
    def.batchInsert = true;
    def.prime = [](DataContext&, void* record) { primeActivity(*static_cast<GUAHA::Record*>(record)); };
    ui::FormField category{GUAHA::AHACODE, QString(), QString()};
    ui::FormField group{GUAHA::TREATGROUP, QString(), QString()};
    ui::FormField code = numberField(GUAHA::ACTCODE, "Activity Code .:", {});
    ui::FormField description = numberField(GUAHA::ACTDESC, "Activity Description .:", {});
    ui::FormField species = numberField(GUAHA::SPECIES, "Related Species .:", {});
    species.choices = {{"0", " All the Species (0)"}, {"1", " Cattle Breeds (1)"}, {"2", " Dairy Breeds (2)"},
                       {"3", " Beef Breeds (3)"},     {"4", " Sheep/Goat Breeds (4)"}, {"5", " Horse Breeds (5)"}};
    ui::FormField repeats = numberField(GUAHA::REPUNITS, "Repeat Activity .:", {});
    repeats.choices = {{"N", " None"}, {"S", " Single"}, {"D", " Daily"},
                       {"W", " Weekly"}, {"M", " Monthly"}, {"Y", " Yearly"}};
    ui::FormField repeatCategory = numberField(GUAHA::REPCATEG, "Repeat Category .:", {});
    repeatCategory.choices = {{"N", " Not Applicable (N)"}, {"L", " Lifetime Based (L)"}, {"R", " Lactation Based (R)"}};
    ui::FormField ageUnit = numberField(GUAHA::AGEUNIT, "Minimum and Maximum Age Units .:", {});
    ageUnit.choices = {{"N", " Not Applicable"}, {"D", " Days"}, {"W", " Weeks"}, {"M", " Months"}};
    def.fields = {
        category,
        code,
        description,
        group,
        species,
        repeats,
        numberField(GUAHA::REPINTER, "Repeat Interval .:"),
        numberField(GUAHA::NOREPEATS, "Number of Repeats .:"),
        repeatCategory,
        ageUnit,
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
    def.memos = {{GUAHA::Remarks, QStringLiteral("Remarks .:"), QStringLiteral("Any remarks related to the activity"),
                  {}, true}};
    return def;
}

}  // namespace

ui::BrowseMember healthActivitiesBrowse(AccessControl* access, const std::filesystem::path& settingsFile)
{
    ui::BrowseMember def;
    def.table = &GUSER02A::decl();
    def.procedure = "BrwAnimalHealthActivities";
    def.caption = QStringLiteral("Browse Animal Health Activity Records");
    def.listTip = def.caption;
    def.widthDlu = 520;
    def.heightDlu = 260;
    def.format =
        "[33L(9)|FM~Category~C(0)@s3@37L(2)|FM~Code~C(0)@s6@120L(2)|M~Description~C(0)S(200)@s68@]|FM~Animal Health "
        "Activity~[80L(2)|M~Group~C(0)S(100)@s68@]|M~Treatment~S(100)[10C|M~S~S(100)@n1@]|M~R~S(100)[15C|M~Unt~@s1@"
        "14C|M~Cat~@s1@25R(2)|M~Inter~C(0)@n6@30R(2)|M~No Rep~C(0)@n6@]|M~Repeat Parameters~[14L(4)|M~Unt~C(0)@s1@25R("
        "2)|M~Min~C(0)@n6@25R(2)|M~Max~C(0)@n6@]|M~Age Limitations~[25R(2)|M~Min~C(0)@n6@25R(2)|M~Max~C(0)@n6@]|M~"
        "Lact Length~[25R(2)|M~Min~C(0)@n6@25R(2)|M~Max~C(0)@n6@]|M~Days In Lamb~[24R(2)|M~Min~C(0)@n3@24R(2)|M~Max~C("
        "0)@n3@]|M~Lactation No.~[24R(2)|M~Min~C(0)@n3.1@24R(2)|M~Max~C(0)@n3.1@]|M~Cond Score~[17R(2)|M~Min~C(0)@n3@"
        "17R(2)|M~Max~L(0)@n3@]|M~Including~[17R(2)|M~Min~C(0)@n3@15L(4)|M~Max~L(2)@n3@]|M~Excluding~L(3)";
    def.joins = {ui::ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, GUAHA::AHACODE},
                 ui::ListJoin{&GDSCDE02::decl(), GDSCDB::SCNUMBERK, GUAHA::TREATGROUP}};
    def.queue = {ui::ListField(0, GDSCDA::SYSCODE), GUAHA::ACTCODE, GUAHA::ACTDESC, ui::ListField(1, GDSCDB::SCDESCRIP),
                 GUAHA::SPECIES, GUAHA::REPUNITS, GUAHA::REPCATEG, GUAHA::REPINTER, GUAHA::NOREPEATS, GUAHA::AGEUNIT,
                 GUAHA::MINHEIFAGE, GUAHA::MAXHEIFAGE, GUAHA::MINLACTLEN, GUAHA::MAXLACTLEN, GUAHA::MINCICDAYS,
                 GUAHA::MAXCICDAYS, GUAHA::MINLACTNUMB, GUAHA::MAXLACTNUMB, GUAHA::MINCONDSCORE, GUAHA::MAXCONDSCORE,
                 GUAHA::MINMONTHINC, GUAHA::MAXMONTHINC, GUAHA::MINMONTHEXC, GUAHA::MAXMONTHEXC};
    // The category's code orders the first tab; the records keep only its number.
    ui::BrowseOrder byCategory{QStringLiteral("Category"), KeyId{-1}, ui::LocatorKind::None};
    byCategory.thenByColumn = 0;
    def.orders = {byCategory, ui::BrowseOrder{QStringLiteral("Activity Code"), GUAHA::ACTCODEK},
                  ui::BrowseOrder{QStringLiteral("Activity Description"), GUAHA::ACTDESCK}};
    def.insertTip = QStringLiteral("Add a new Animal Health Activity record");
    def.editTip = QStringLiteral("Edit the Highlighted Animal Health Activity record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Animal Health Activity record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form = activityForm();
    def.memos = def.form.memos;
    def.form.member.rights = {"BrwAnimalHealthActivities", paddedControlList({"Access", "InsertBtn", "EditBtn",
                                                                                "DeleteBtn"})};
    def.runForm = [access, settingsFile](DataContext& ctx, Request request, std::int64_t rowid,
                                         std::int64_t* written, QWidget* parent) {
        auto state = std::make_shared<ActivityState>();
        ctx.GLOBALREQUEST = request;
        return runRuledForm(
            ctx, activityForm(), rowid, access, settingsFile, parent, written,
            [state](RuledForm& form) { opened(form, state); }, [state](RuledForm& form) { changed(form, state); },
            [state](RuledForm& form) { return okRules(form, state); });
    };
    return def;
}

void registerHealthActivityProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwAnimalHealthActivities"), healthActivitiesBrowse);
}

}  // namespace vlk::masterdata
