// UpdSubstanceStatistics: one substance found on an ovary on the kit's update
// form, its rules the area's SubstanceForm (health/substance.h); an insert
// stays open for the next substance of the examination.
#include "health/substance.h"

#include "dictionary/generated/ADMED01E.h"
#include "health/healthrecords.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// Shared by all the fields substanceField builds, so the whole form sits on one tab.
const QString kSubstanceTab = QStringLiteral("Tab 1");

// The options list decides the kind of entry. LOCATION passes two pairs, so it becomes a choice
// and no picture is set here; SUBNUMB passes none, so it becomes a number entry with picture
// "@n6".
FormField substanceField(FieldId field, const char* label, const char* tip,
                         std::vector<std::pair<QString, QString>> options = {})
{
    FormField f{field, q(label), q(tip)};
    f.tab = kSubstanceTab;
    f.history = true;
    f.options = std::move(options);
    f.optionsAcross = true;
    // Tests the field's own list, because the options parameter has just been moved from and its
    // contents can no longer be relied on.
    if (f.options.empty()) f.picture = "@n6";
    return f;
}

// Ties the form to the area's rules: substanceOkCheck is wrapped because it takes no data context,
// while saveSubstance fits as it is. The last callback ignores its flag and puts the focus on the
// cyst count in either case.
void writeSubstance(ui::FormDefinition& def)
{
    writeChecked<SubstanceForm>(
        def, [](DataContext&, SubstanceForm& s, UserPort& port) { return substanceOkCheck(s, port); }, saveSubstance, ShowStored{},
        [](UpdateForm& form, bool) { form.focusField(ADFOL::CYSTNUMB); });
}

ui::FormDefinition substanceForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED01E::decl();
    def.member.procedure = std::string(SubstanceProcedure);
    def.batchInsert = true;
    FormField cysts = substanceField(ADFOL::CYSTNUMB, "Number Cysts .:", "");
    // A view must not alter the state, so the count is passed to acceptCystCount only for other
    // requests. The hook returns true in both cases.
    cysts.leave = [](UpdateForm& f) {
        if (f.request() != Request::View) withState<SubstanceForm>(f, [](DataContext&, SubstanceForm& s) { acceptCystCount(s); });
        return true;
    };
    FormField expressed = substanceField(ADFOL::CYSTEXPRES, "Cyst Expressed .:", "Cyst Expressed Flag");
    // This field has no options, so substanceField gave it the number picture, which has to go
    // before it becomes a check box.
    expressed.picture.clear();
    expressed.checkBox = true;
    // The list copies cysts and expressed, so their hooks and flags must be set above; a later
    // change to either variable would not reach the form.
    def.fields = {
        substanceField(ADFOL::LOCATION, "Location", "Ovary location",
                       {{QStringLiteral("R"), QStringLiteral(" Right Ovary")},
                        {QStringLiteral("L"), QStringLiteral(" Left Ovary")}}),
        substanceField(ADFOL::SUBTYPE, "Substance Type", "",
                       {{QStringLiteral("F"), QStringLiteral(" Follicle")},
                        {QStringLiteral("C"), QStringLiteral(" Corpus Luteam")},
                        {QStringLiteral("A"), QStringLiteral(" Corpus Albicans")}}),
        substanceField(ADFOL::SUBSIZE, "Follicle or Corpus Luteam size", "",
                       {{QStringLiteral("S"), QStringLiteral(" Small")},
                        {QStringLiteral("M"), QStringLiteral(" Medium")},
                        {QStringLiteral("L"), QStringLiteral("Large")}}),
        substanceField(ADFOL::SUBNUMB, "No Follicle(s)/Corpus Luteam(s) .:", ""),
        cysts,
        substanceField(ADFOL::CYSTTYPE, "Type Cysts", "Cyst type",
                       {{QStringLiteral("F"), QStringLiteral(" Follicular")},
                        {QStringLiteral("L"), QStringLiteral(" Luteal")},
                        {QStringLiteral("N"), QStringLiteral(" Not Applicable")}}),
        expressed};
    // Locks just the expressed box, and only while the state's expressedEnabled is false; other
    // fields keep the default look.
    def.looks = [](UpdateForm& f, const FormField& field) {
        FieldLook look;
        look.locked = field.field.index == ADFOL::CYSTEXPRES.index && !f.state<SubstanceForm>().expressedEnabled;
        return look;
    };
    writeSubstance(def);
    def.caption = [](UpdateForm& f) { return q(substanceCaption(f.state<SubstanceForm>())); };
    return def;
}

}  // namespace

// The two callbacks, one for a delete and one for opening the record, both find the substance by
// the stored FOLNUMB. They capture the arguments by reference, so they are valid only until this
// call returns, and the delete dereferences access, which must not be null by then.
Response UpdSubstanceStatistics(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t exam,
                                std::int64_t rowid,
                                QWidget* parent, std::int64_t* written)
{
    return runRecordForm<ADMED01E>(
        ctx, access, rowid, parent, written, substanceForm(),
        [&](const ADFOL::Record& stored) { return deleteSubstance(ctx, *access, list, stored.FOLNUMB); },
        [&](Request request, const ADFOL::Record& stored) { return openSubstance(ctx, request, exam, stored.FOLNUMB); });
}

}  // namespace vlk::health
