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

using S = SubstanceForm;
const QString kTab = QStringLiteral("Tab 1");

FormField substanceField(FieldId field, const char* label, const char* tip,
                         std::vector<std::pair<QString, QString>> options = {})
{
    FormField f{field, q(label), q(tip)};
    f.tab = kTab;
    f.history = true;
    f.options = std::move(options);
    if (f.options.empty()) f.picture = "@n6";
    return f;
}

int writeSubstance(UpdateForm& f)
{
    bool passed = false;
    int rc = 0;
    withState<S>(f, [&](DataContext& ctx, S& s) {
        passed = substanceOkCheck(s, ctx.errors().port());
        if (!passed) return;
        rc = saveSubstance(ctx, s);
        if (rc == ErrorCode::ChangedByOther) s.rec = s.asRead;
    });
    if (!passed) {
        f.focusField(ADFOL::CYSTNUMB);
        return 1;
    }
    return rc;
}

ui::FormDefinition substanceForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED01E::decl();
    def.member.procedure = std::string(SubstanceProcedure);
    def.batchInsert = true;
    FormField cysts = substanceField(ADFOL::CYSTNUMB, "Number Cysts .:", "");
    cysts.leave = [](UpdateForm& f) {
        if (f.request() != Request::View) withState<S>(f, [](DataContext&, S& s) { acceptCystCount(s); });
        return true;
    };
    FormField expressed = substanceField(ADFOL::CYSTEXPRES, "Cyst Expressed .:", "Cyst Expressed Flag");
    expressed.picture.clear();
    expressed.checkBox = true;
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
    def.looks = [](UpdateForm& f, const FormField& field) {
        FieldLook look;
        look.locked = field.field.index == ADFOL::CYSTEXPRES.index && !f.state<S>().expressedEnabled;
        return look;
    };
    def.write = writeSubstance;
    def.caption = [](UpdateForm& f) { return q(substanceCaption(f.state<S>())); };
    return def;
}

}  // namespace

Response UpdSubstanceStatistics(DataContext& ctx, AccessControl* access, std::uint32_t exam, std::int64_t rowid,
                                QWidget* parent, std::int64_t* written)
{
    const Request request = takeRequest(ctx);
    std::uint32_t number = 0;
    if (request != Request::Insert) {
        auto t = ctx.access<ADMED01E>();
        if (rowid == 0 || t->fetchRowid(rowid) != 0) return answered(ctx, Response::Cancelled);
        number = t.rec().FOLNUMB;
    }
    if (request == Request::Delete) return answered(ctx, deleteSubstance(ctx, number));
    auto opened = openSubstance(ctx, request, exam, number);
    if (!opened) return answered(ctx, Response::Cancelled);
    auto form = stateForm(ctx, substanceForm(), request, rowid, std::move(*opened), access, parent);
    return runStateForm(ctx, *form, written);
}

}  // namespace vlk::health
