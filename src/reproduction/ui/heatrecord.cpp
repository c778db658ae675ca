// UpdOestrusRecord: a ewe's heat on the kit's update form. Every rule is the
// area's (reproduction/heatrecord.h): the form keeps a HeatForm as its state,
// hands it the fields the user leaves, asks it how each control stands, and
// lets it check and save at OK. Above the heat stand the ewe's latest
// weighings and condition scores, on a tab of their own her current sire
// recommendations with each sire's stock and price, and on another her
// health activities of the heat day with their treatments.
#include "reproduction/heatrecord.h"

#include <memory>

#include "common/animalparent.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/globals.h"
#include "reproduction/matingchecks.h"
#include "reproduction/semenstock.h"
#include "reproduction/sirerecommendation.h"
#include "reproduction/ui/formparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

// These captions also identify the tabs: the Treatments tab finds its place by comparing them with
// the texts shown, so both uses must go on sharing the constants.
constexpr const char* kGeneral = "&General";
constexpr const char* kRecommendations = "Re&commendations";
constexpr const char* kRemarks = "&Remarks";
constexpr const char* kTreatments = "&Treatments";

// Numbers of the controls that are not plain record fields. The nominated sire's control has 0 and
// the display values count up from 10, which keeps the two groups apart.
enum Held { NominatedSire = 0, FirstShown = 10 };

using State = WindowState<HeatForm>;

// The returned reference is to the window's own HeatForm, so callers see what the leave handlers
// have changed so far.
HeatForm& heatOf(ui::FormAccess& f)
{
    return stateOf<HeatForm>(f).form;
}

// The ewe's two newest weighings and condition scores.
struct Measured {
    Date date;
    Decimal value = Decimal::fromUnits(0, 1);
    std::int16_t adg = 0;
};
// Read once before the form is built and then shared, unchanged, by the display controls. In both
// arrays of measurements index 0 is the latest and 1 the one before.
struct EwePanel {
    Measured mass[2];
    Measured score[2];
    // The newest recommendation of each type ("N", "F").
    std::optional<ADRES::Record> recommendation[2];
};

EwePanel readPanel(DataContext& ctx, std::uint32_t ewe)
{
    EwePanel panel;
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    // The ewe's number goes into the record after clear, which would wipe it, and before setRange,
    // which is given just the key and a count and so depends on the record for the value.
    w.rec().ANIMNUMB = ewe;
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    // With a single weighing the first pass fills mass[0], and the second finds no row and leaves
    // mass[1] at its defaults.
    for (Measured& m : panel.mass)
        if (w->next() == 0) m = {w.rec().MEASDATE, w.rec().WEIGHT, w.rec().ADG};
    auto c = ctx.access<ADCDSC99>();
    c->clear();
    c.rec().ANIMNUMB = ewe;
    c->setRange(ADACSZ::ANIMNUMBEVALDATEDK, 1);
    // Condition scores have no daily gain, hence the fixed 0 in the third place.
    for (Measured& m : panel.score)
        if (c->next() == 0) m = {c.rec().EVALDATE, c.rec().CONDSCORE, 0};
    // Index 0 holds type "N" and index 1 type "F". recommendationFields pairs its two captions
    // with these same indexes, so the order must agree.
    panel.recommendation[0] = latestRecommendation(ctx, ewe, "N");
    panel.recommendation[1] = latestRecommendation(ctx, ewe, "F");
    return panel;
}

// The flask and canister of the sire's first stock row that holds straws.
std::pair<QString, QString> stockedCanister(DataContext& ctx, std::uint32_t sire)
{
    auto rows = ctx.access<ADSDTL99>();
    rows->clear();
    rows.rec().ANIMNUMB = sire;
    rows->setRange(ADSSDZ::ANIMNUMBFLASKCANISTERK, 1);
    // Rows without straws are passed over: with stocks of 0, 0 and 5 the third row's flask and
    // canister are returned. If no row holds any, both texts are empty.
    while (rows->next() == 0)
        if (rows.rec().SEMSTOCK.units() > 0) return {q(clip(rows.rec().FLASK)), q(clip(rows.rec().CANISTER))};
    return {};
}

// Turns the field a rule refused into the control to go back to. None does nothing, which lets the
// leave handlers call this without testing first. The nominated sire is reached through its held
// control, not through a record field.
void focusOn(UpdateForm& f, HeatField field)
{
    switch (field) {
        case HeatField::None: return;
        case HeatField::HeatDate: f.focusField(ADOES::OESDATE); return;
        case HeatField::HeatTime: f.focusField(ADOES::OESTIME); return;
        case HeatField::Code: f.focusField(ADOES::OESCODE); return;
        case HeatField::Observer: f.focusField(ADOES::OESHOPRNUMB); return;
        case HeatField::NominatedSire: f.focusField(ui::heldField(NominatedSire)); return;
    }
}

// No observation code yet (0) allows a nomination; otherwise the code's text decides. heatLook
// locks the sire and its recommendation code by the same test that guards the proposed default.
bool nominationAllowed(UpdateForm& f)
{
    const std::uint16_t code = bufferOf<HeatForm>(f).OESCODE;
    return code == 0 || allowsNominatedSire(codeOf(f.context(), code));
}

// `id` is a reference because the numbering runs on: heatFields continues where this function
// stops, and recommendationFields after that, so no two display controls share a number.
std::vector<FormField> panelFields(const std::shared_ptr<const EwePanel>& panel, int& id)
{
    std::vector<FormField> fields;
    addEwePanel(fields, id, [](UpdateForm& f) -> const ADAMD::Record& { return heatOf(f).ewe.animal; }, kGeneral);
    const auto group = [&](FormField f) {
        f.group = QStringLiteral("Ewe");
        fields.push_back(std::move(f));
    };
    // addEwePanel pushed its controls without passing through `group`, so they are put into the
    // frame here; the ones below get it as they are added.
    for (FormField& f : fields) f.group = QStringLiteral("Ewe");
    group(shownValue(id++, "Category .:", [](UpdateForm& f) { return q(clip(heatOf(f).ewe.animal.CATEGORY)); },
                     kGeneral, false, "@s6"));
    group(shownValue(id++, "Rating .:", [](UpdateForm& f) { return q(clip(heatOf(f).ewe.animal.CLSRATING)); },
                     kGeneral, true, "@s6"));
    const char* which[2] = {"Latest:- Mass .:", "Prev.:- Mass .:"};
    for (int i = 0; i < 2; ++i) {
        // The closures outlive this function, so they hold the shared panel and a copy of `i`.
        // Capturing the loop variable by reference would leave them with a dangling one.
        group(shownValue(id++, which[i], [panel, i](UpdateForm&) { return pictured("@n5.1B", panel->mass[i].value); },
                         kGeneral, false, "@s6"));
        group(shownValue(id++, "on Date .:", [panel, i](UpdateForm&) { return pictured("@d06B", panel->mass[i].date); },
                         kGeneral, true, "@s10"));
        group(shownValue(id++, "ADG .:",
                         [panel, i](UpdateForm&) { return pictured("@n-7B", std::int64_t{panel->mass[i].adg}); },
                         kGeneral, true, "@s6"));
        group(shownValue(id++, "Condition Score .:",
                         [panel, i](UpdateForm&) { return pictured("@n3.1B", panel->score[i].value); }, kGeneral,
                         false, "@s4"));
        group(shownValue(id++, "on Date .:", [panel, i](UpdateForm&) { return pictured("@d06B", panel->score[i].date); },
                         kGeneral, true, "@s10"));
    }
    return fields;
}

// The ewe's newest recommendation of each type, its four sires with their
// rating, stock and price.
std::vector<FormField> recommendationFields(const std::shared_ptr<const EwePanel>& panel, int& id)
{
    // Each type takes one date and four sires of four controls, 1 + 4 * 4 = 17, so the tab has 34
    // controls and moves `id` on by as many.
    std::vector<FormField> fields;
    const char* captions[2] = {"AI or Natural Service Recommendation", "Embryo Flushing Sire Recommendation"};
    for (int type = 0; type < 2; ++type) {
        const auto add = [&](FormField f) {
            f.group = q(captions[type]);
            fields.push_back(std::move(f));
        };
        add(shownValue(id++, "Recommendation Date .:",
                       [panel, type](UpdateForm&) {
                           const auto& r = panel->recommendation[type];
                           return r ? pictured("@d06B", r->RECODATE) : QString();
                       },
                       kRecommendations, false, "@s10"));
        for (int choice = 1; choice <= 4; ++choice) {
            // Gives the sire of one choice, or 0 without a recommendation of this type. Choices
            // count from 1 and the array from 0, so choice 3 reads sires[2], which is SIRENUMB3.
            const auto sireOf = [panel, type, choice](UpdateForm&) -> std::uint32_t {
                const auto& r = panel->recommendation[type];
                if (!r) return 0;
                const std::uint32_t sires[] = {r->SIRENUMB1, r->SIRENUMB2, r->SIRENUMB3, r->SIRENUMB4};
                return sires[choice - 1];
            };
            const std::string label = "Sire No. " + std::to_string(choice) + " .:";
            FormField sire = shownValue(
                id++, "", [sireOf](UpdateForm& f) { return identityOf(f.context(), sireOf(f)); }, kRecommendations,
                false, "@s14");
            // The label is put together at run time, so the control is made with an empty one and
            // gets its text afterwards.
            sire.label = q(label);
            add(std::move(sire));
            add(shownValue(id++, "Rating .:",
                           [sireOf](UpdateForm& f) {
                               const auto a = readAnimal(f.context(), sireOf(f));
                               return a ? q(clip(a->CLSRATING)) : QString();
                           },
                           kRecommendations, true, "@s6"));
            add(shownValue(id++, "Stock .:",
                           [sireOf](UpdateForm& f) {
                               // An unfilled choice has sire 0 and shows an empty text, without a
                               // look at the stock.
                               const std::uint32_t sire = sireOf(f);
                               return sire ? pictured("@n-10.2B", loadSireStock(f.context(), sire).stock) : QString();
                           },
                           kRecommendations, true, "@s10"));
            add(shownValue(id++, "Price .:",
                           [sireOf](UpdateForm& f) {
                               const std::uint32_t sire = sireOf(f);
                               return sire ? pictured("@n-11.2B", currentSemenPrice(f.context(), sire)) : QString();
                           },
                           kRecommendations, true, "@s11"));
        }
    }
    return fields;
}

std::vector<FormField> heatFields(const std::shared_ptr<const EwePanel>& panel)
{
    // The start of the numbering for the display values; every shownValue below takes the next
    // number, so their order here decides their numbers.
    int id = FirstShown;
    std::vector<FormField> fields = panelFields(panel, id);

    // heatLook recognises this control by its label text to shade it. Change the label in both
    // places, or the shading is lost without any error.
    fields.push_back(shownValue(id++, "Matings .:", [](UpdateForm& f) { return QString::number(heatOf(f).matings); },
                                kGeneral, false, "@s6"));
    fields.push_back(shownRecord(ADOES::LACTNUMB, "Lactation Number .:", "@n6", kGeneral));
    fields.back().sameRow = true;

    FormField date = recordField(ADOES::OESDATE, "Heat/Oestrus Date .:", "", "@d06B", kGeneral);
    date.history = true;
    // A new heat's empty date is today's, taken up at once.
    date.enter = [](UpdateForm& f) {
        // The default is meant for a new heat alone; a stored heat with an empty date, or a date
        // the user has already given, is left as it is.
        if (f.request() != Request::Insert || !bufferOf<HeatForm>(f).OESDATE.isNull()) return;
        withForm<HeatForm>(f, [](DataContext& ctx, HeatForm& form) {
            // The date is put into the record first because acceptHeatDate is handed the whole
            // form and works on what stands there.
            form.rec.OESDATE = Date::today();
            acceptHeatDate(ctx, form, ctx.errors().port());
        });
    };
    date.leave = [](UpdateForm& f) {
        // While the form is completing, the handler stays out of the way: OK runs its own checks,
        // which heatForm hands to checkAndSave.
        if (f.completing()) return true;
        HeatField refused = HeatField::None;
        withForm<HeatForm>(f, [&](DataContext& ctx, HeatForm& form) {
            refused = acceptHeatDate(ctx, form, ctx.errors().port());
        });
        // Focus is moved after withForm has ended. The field refused need not be this one, so the
        // rule's answer picks the control; returning false tells the form that the value was not
        // taken.
        focusOn(f, refused);
        return refused == HeatField::None;
    };
    fields.push_back(std::move(date));
    fields.push_back(shownRecord(ADOES::OESDIM, "Days Lactating or Age .:", "@s6", kGeneral));
    fields.back().sameRow = true;
    FormField time = recordField(ADOES::OESTIME, "Heat/Oestrus Time .:", "", "@t01B", kGeneral);
    time.history = true;
    time.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        HeatField refused = HeatField::None;
        withForm<HeatForm>(f, [&](DataContext& ctx, HeatForm& form) {
            refused = acceptHeatTime(form, ctx.errors().port());
        });
        focusOn(f, refused);
        return refused == HeatField::None;
    };
    fields.push_back(std::move(time));
    fields.push_back(shownRecord(ADOES::OESINTER, "Days since Previous Heat .:", "@n6B", kGeneral));
    fields.back().sameRow = true;

    FormField code = systemCodeField(ADOES::OESCODE, "Observation Code .:", "", "OESC", kGeneral);
    code.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        HeatField refused = HeatField::None;
        withForm<HeatForm>(f, [&](DataContext& ctx, HeatForm& form) {
            // The code is checked first and taken up only when nothing was refused, so a refused
            // code does not go through acceptObservationCode.
            refused = checkObservationCode(ctx, form, ctx.errors().port());
            if (refused == HeatField::None) acceptObservationCode(ctx, form);
        });
        focusOn(f, refused);
        return refused == HeatField::None;
    };
    fields.push_back(std::move(code));

    FormField observer = operatorField(ADOES::OESHOPRNUMB, "Observation Iden .:", "", kGeneral);
    observer.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        // This rule reads the record's operator and changes nothing, so it goes without withForm.
        // It returns the text to show when it refuses and nothing when the operator will do.
        const auto refusal = responsibilityRefusal(f.context(), bufferOf<HeatForm>(f).OESHOPRNUMB, "002",
                                                   "This Operator does not have the Oestrus Spotter Responsibility");
        if (!refusal) return true;
        tellWarning(f.context().errors().port(), *refusal);
        f.focusField(ADOES::OESHOPRNUMB);
        return false;
    };
    fields.push_back(std::move(observer));

    // The control is the held one numbered 0, with NSSIRENUMB as the record field behind it. That
    // is why a refusal sends the focus to heldField(NominatedSire), as focusOn does.
    FormField sire = animalField<HeatForm>(NominatedSire, ADREP02A::decl(), ADOES::NSSIRENUMB,
                                           "Nominated Sire Identity .:", "", 'M', kGeneral, [](UpdateForm& f) {
                                               bool accepted = true;
                                               withForm<HeatForm>(f, [&](DataContext& ctx, HeatForm& form) {
                                                   accepted = acceptNominatedSire(ctx, form, ctx.errors().port());
                                               });
                                               if (!accepted) f.focusField(ui::heldField(NominatedSire));
                                               return accepted;
                                           });
    // A new heat without a nominated sire proposes the recommended one.
    sire.enter = [](UpdateForm& f) {
        // A sire already in the record is never replaced by the proposal, so coming back to the
        // field keeps the user's choice.
        if (f.request() != Request::Insert || bufferOf<HeatForm>(f).NSSIRENUMB != 0) return;
        withForm<HeatForm>(f, [](DataContext& ctx, HeatForm& form) { proposeNominatedSire(ctx, form); });
    };
    fields.push_back(std::move(sire));
    // Despite its name this gives the nominated sire's number, 0 when there is none. The four
    // controls below read it from the record each time they are asked, so they follow a change of
    // sire.
    const auto stockOf = [](UpdateForm& f) { return bufferOf<HeatForm>(f).NSSIRENUMB; };
    fields.push_back(shownValue(
        id++, "Flask Identity .:",
        [stockOf](UpdateForm& f) { return stockOf(f) ? stockedCanister(f.context(), stockOf(f)).first : QString(); },
        kGeneral, false, "@s10"));
    // Flask and canister come from separate calls of stockedCanister, one taking the first half of
    // the pair and one the second. Both apply the same search, so they describe the same stock row
    // as long as the stock does not change in between.
    fields.push_back(shownValue(
        id++, "Canister .:",
        [stockOf](UpdateForm& f) { return stockOf(f) ? stockedCanister(f.context(), stockOf(f)).second : QString(); },
        kGeneral, true, "@s3"));
    fields.push_back(shownValue(
        id++, "Total Stock .:",
        [stockOf](UpdateForm& f) {
            return stockOf(f) ? pictured("@n-10.2B", loadSireStock(f.context(), stockOf(f)).stock) : QString();
        },
        kGeneral, false, "@s10"));
    fields.push_back(shownValue(
        id++, "Price .:",
        [stockOf](UpdateForm& f) {
            return stockOf(f) ? pictured("@n-11.2B", currentSemenPrice(f.context(), stockOf(f))) : QString();
        },
        kGeneral, true, "@s11"));

    FormField recommendation = systemCodeField(ADOES::NRECOCODE, "Sire Recommendation .:", "", "SIRC", kGeneral);
    // A new heat's empty code is the flock's default.
    recommendation.enter = [](UpdateForm& f) {
        if (f.request() != Request::Insert || bufferOf<HeatForm>(f).NRECOCODE != 0 || !nominationAllowed(f)) return;
        withForm<HeatForm>(f, [](DataContext& ctx, HeatForm& form) {
            // The default is written only when its number leads to a code with a text; a flock
            // without a usable default leaves the field at 0.
            const std::uint16_t flockDefault = form.ewe.params.SIRERECOMM;
            if (!codeOf(ctx, flockDefault).empty()) form.rec.NRECOCODE = flockDefault;
        });
    };
    fields.push_back(std::move(recommendation));

    // Added after the other display values because it goes on counting with the same `id`.
    for (FormField f : recommendationFields(panel, id)) fields.push_back(std::move(f));

    addStamps(fields, ADOES::OESUSERNAME, ADOES::OESUSERDATE, ADOES::OESUSERTIME, kRemarks, "at Time .:");
    return fields;
}

// Decides how one control stands: locked, shaded or plain. The control is told by its field index,
// or for the matings by its label, and the first branch that fits is the only one applied.
FieldLook heatLook(UpdateForm& f, const FormField& field)
{
    FieldLook look;
    const HeatForm& form = heatOf(f);
    const ADOES::Record& r = bufferOf<HeatForm>(f);
    const int index = field.field.index;
    const HDHBT::Record& p = form.ewe.params;
    // The lock rests on the heat as it was read, not on what the user has typed since, and a new
    // heat is never locked. A stored heat of lactation 3, for example, is locked once the ewe
    // stands in lactation 4.
    if (index == ADOES::OESDATE.index || index == ADOES::OESTIME.index) {
        // A heat that was mated, or belongs to an earlier lactation, keeps its date.
        look.locked = !form.inserting() && (!form.asRead.MATDATE.isNull() || r.LACTNUMB != form.ewe.animal.LACTNUMB);
    } else if (index == ui::heldField(NominatedSire).index || index == ADOES::NRECOCODE.index) {
        look.locked = !nominationAllowed(f);
    } else if (index == ADOES::OESDIM.index) {
        shade(look, daysInMilkShade(r.OESDIM, p));
    } else if (index == ADOES::OESINTER.index) {
        // An interval of 0 stays unshaded, so that it is not judged as an extremely short one.
        if (r.OESINTER != 0) shade(look, intervalShade(r.OESINTER, p));
    } else if (field.label == QStringLiteral("Matings .:")) {
        shade(look, matingsShade(form.matings, p));
    }
    return look;
}

// The six button names must be spelled as in heatHealth's entries, which pick the same controls
// out of this list. The form and both health lists start from these rights.
RightsList heatRights()
{
    return formRights(std::string(HeatProcedure), {"Access", "InsertAHABtn", "EditAHABtn", "DeleteAHABtn",
                                                   "InsertTrtBtn", "EditTrtBtn", "DeleteTrtBtn"});
}

// The ewe's health activities of the heat day and their treatments.
HealthTab heatHealth()
{
    // `detail` is not set, so the second list shows treatments, and both headings keep their
    // defaults.
    HealthTab tab;
    tab.tab = q(kTreatments);
    tab.before = q(kRemarks);
    tab.rights = heatRights();
    tab.entries = {"InsertAHABtn", "EditAHABtn", "DeleteAHABtn", "InsertTrtBtn", "EditTrtBtn", "DeleteTrtBtn"};
    tab.category = "FER";
    // The day comes from the record being edited, so the ailments are those of the date now in the
    // form, which need not be the date stored.
    tab.day = [](UpdateForm& f) { return bufferOf<HeatForm>(f).OESDATE; };
    tab.ewe = [](UpdateForm& f) { return heatOf(f).ewe.animal.ANIMNUMB; };
    // Only a new heat takes its ailments back. A stored heat that is edited and then cancelled
    // keeps those added meanwhile.
    tab.takesBack = [](UpdateForm& f) { return heatOf(f).inserting(); };
    tab.procedure = std::string(HeatProcedure);
    return tab;
}

ReproductionForm heatForm(std::shared_ptr<const HeatForm> opened, std::shared_ptr<const EwePanel> panel,
                          AccessControl* access)
{
    ReproductionForm made;
    ui::FormDefinition& def = made.def;
    def.member.table = &ADREP02A::decl();
    // The parent is worked out from the table, so the table has to be set on the line before.
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(HeatProcedure);
    def.member.rights = heatRights();
    def.fields = heatFields(panel);
    def.memos = {ui::MemoField{ADOES::OesRemarks, QString(), QStringLiteral("Any remarks with regard to the Oestrus"),
                               q(kRemarks), true}};
    keepOpened(def, std::move(opened));
    def.looks = heatLook;
    def.lockedView = true;
    // Brings together what OK needs: the checks, focusOn to show where one failed, the saving, and
    // the questions put to the user. Their answers are kept in the form, where saveHeat can find
    // them.
    checkAndSave<HeatForm>(def, heatOkChecks, focusOn, saveHeat, [](DataContext& ctx, HeatForm& form, UserPort& port) {
        form.answers = heatQuestions(ctx, form, port);
    });
    def.caption = [](UpdateForm& f) {
        const std::string_view prefix = f.request() == Request::Insert   ? "Add a Heat Record for: "
                                        : f.request() == Request::Change ? "Edit Heat Record for: "
                                                                         : "View Heat Record for: ";
        return eweCaption(prefix, heatOf(f).ewe.animal);
    };
    // The heat form has no lists of its own, so the ailments become list 0 and the treatments list
    // 1. The whole ReproductionForm is passed, as the tab adds hooks beside the definition.
    addHealthTab(made, heatHealth(), access);
    return made;
}

}  // namespace

// Runs a heat for inserting, changing, viewing or deleting by giving runCycleForm the heat's own
// rights, delete and open functions and a builder for the window.
Response UpdOestrusRecord(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                          const FormPlace& place, std::int64_t* written)
{
    // The builder holds `ctx` and `place` by reference, so it must not be kept beyond this call.
    // The ewe's panel is read when the builder runs, once for each window, and is not refreshed
    // while that window is open.
    return runCycleForm<HeatForm>(ctx, request, ewe, row, place, written, heatRights(), deleteHeat, openHeat,
                                  [&ctx, ewe, &place](std::shared_ptr<const HeatForm> opened) {
                                      return heatForm(std::move(opened),
                                                      std::make_shared<const EwePanel>(readPanel(ctx, ewe)),
                                                      place.access);
                                  });
}

}  // namespace vlk::reproduction
