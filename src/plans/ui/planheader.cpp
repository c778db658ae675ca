// The plan header's form (UpdProjectPlanHeader): a new plan is made from a
// template chosen with the button, which brings its type, follow-up option,
// percentage, order days and periods (the type and option cannot be
// changed), for a breeding group typed by its code; its insert copies the
// template into the plan (plans/planheader.h).
#include "plans/planheader.h"

#include <memory>

#include "common/ui/flocklookups.h"
#include "common/ui/planlookups.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER21A.h"
#include "plans/ui/elementfields.h"
#include "plans/ui/planwindows.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// The form's parts are tied together by one PlanHeaderState, which remembers the template chosen
// for a new plan. The button clears that state, lets the user choose, and writes the choice to
// both the state and the record; the two held fields then show its code and name. On each look at
// a field, the state and the kind of request decide what is hidden or locked. Priming a new record
// empties the state, and the form's member is given the same state for storing the plan.
const FieldId kTemplate = ui::heldField(0);
const FieldId kTemplateName = ui::heldField(1);

const GUPPH::Record& plan(ui::UpdateForm& form)
{
    return *static_cast<const GUPPH::Record*>(form.record());
}

// The code of the template chosen with the button; a new choice brings the
// template's values.
ui::FormField templateField(const std::shared_ptr<PlanHeaderState>& state)
{
    ui::FormField chosen{kTemplate, QStringLiteral("Project Plan Template Code .:"), QString()};
    chosen.displayOnly = true;
    // The text comes from the shared state, not from a column of the plan. Writing back does
    // nothing, as only the button may change the choice.
    chosen.held = ui::HeldValue{[state](ui::UpdateForm&) { return ui::fromUtf8(state->templateCode); },
                                [](ui::UpdateForm&, const QString&) {}, 8};
    chosen.button = ui::FieldButton{
        QStringLiteral("Select Project Plan Template Record"),
        QStringLiteral("Choose the template the new plan is made from"), [state](ui::UpdateForm& form) {
            // The earlier choice is dropped before the list opens, so leaving the list without
            // picking leaves the form with no template, not with the old one.
            form.apply([&](DataContext&, void* record) { forgetTemplate(*state, *static_cast<GUPPH::Record*>(record)); });
            const RecordPtr picked =
                ui::chooseRecord(ui::callFrom(form.context(), &form), common::SelProjectPlanTemplate(), &form);
            // Null when nothing was picked. Otherwise the state and the record are filled in one
            // step, so that the shown code and the copied values belong to the same template.
            if (picked)
                form.apply([&](DataContext&, void* record) {
                    takeTemplate(*state, *static_cast<GUPPH::Record*>(record),
                                 *static_cast<const GUPPP::Record*>(picked.get()));
                });
            // The focus moves on to the plan code whether or not a template was picked.
            form.focusField(GUPPH::PROJCODE);
        }};

    return chosen;
}

// The name of the template chosen.
ui::FormField templateNameField(const std::shared_ptr<PlanHeaderState>& state)
{
    ui::FormField name{kTemplateName, QStringLiteral("Project Plan Template Name .:"), QString()};
    name.displayOnly = true;
    // Shown in the same way as the code, from the state and with no writing back.
    name.held = ui::HeldValue{[state](ui::UpdateForm&) { return ui::fromUtf8(state->templateName); },
                              [](ui::UpdateForm&, const QString&) {}, 45};
    return name;
}

// The type and follow-up option are the template's (or the stored plan's):
// only their own radios are open, and none before a template is chosen; the
// template's button is for a new plan, the completed flag for a stored one.
ui::FieldLook headerLook(const PlanHeaderState& state, ui::UpdateForm& form, const ui::FormField& f)
{
    ui::FieldLook look;
    const bool inserting = form.request() == Request::Insert;
    if (f.field.index == kTemplate.index || f.field.index == kTemplateName.index) look.hidden = !inserting;
    if (f.field.index == GUPPH::PROJCOMP.index) look.hidden = inserting;
    if (f.field.index == GUPPH::STRDATE.index) look.required = true;
    // All other fields are finished here; what follows concerns only the two sets of radios.
    if (f.field.index != GUPPH::PLANTYPE.index && f.field.index != GUPPH::FUP_RAMS.index) return look;
    // A stored plan already has its type and option, while a new one has them only once a template
    // number is in the state.
    const bool chosenOne = !inserting || state.templateNumber != 0;
    // Made into text because the options hold their values as text.
    const QString own =
        QString::number(f.field.index == GUPPH::PLANTYPE.index ? plan(form).PLANTYPE : plan(form).FUP_RAMS);
    // Locks each option but the record's own. A plan of type 3 keeps "3" open and locks 1, 2, 4
    // and 5; a new plan with no template has all five locked.
    for (const auto& [value, text] : f.options)
        if (!chosenOne || value != own) look.lockedOptions.push_back(value);
    return look;
}

}  // namespace

ui::FormDefinition UpdProjectPlanHeader(AccessControl*)
{
    // One state is made per definition and shared by pointer, so it lives as long as the functions
    // below that hold it.
    auto state = std::make_shared<PlanHeaderState>();
    ui::FormDefinition def;
    // The member receives the state as well as the held template field, which links the insert to
    // the choice made on the form.
    def.member = planHeaderMember(state, kTemplate);
    def.insertCaption = QStringLiteral("Add a New Project Plan Header Record");
    def.changeCaption = QStringLiteral("Edit the Project Plan Header Record");
    def.historyKey = ui::HistoryKey::LetterH;

    ui::FormField type{GUPPH::PLANTYPE, QStringLiteral("Project Plan Type/Period"), QString()};
    type.options = {{QStringLiteral("1"), QStringLiteral("8½-Month (1)")},
                    {QStringLiteral("2"), QStringLiteral("9-Month (2)")},
                    {QStringLiteral("3"), QStringLiteral("10-Month (3)")},
                    {QStringLiteral("4"), QStringLiteral("11-Month (4)")},
                    {QStringLiteral("5"), QStringLiteral("12-Month (5)")}};
    ui::FormField followUp{GUPPH::FUP_RAMS, QStringLiteral("Follow-Up Rams Option"), QString()};
    followUp.options = {{QStringLiteral("1"), QStringLiteral("Without (Excluding) Follow-Up Rams")},
                        {QStringLiteral("2"), QStringLiteral("With (Including) Follow-Up Rams")}};

    ui::FormField group = ui::codeField(GUPPH::BGRPNUMB, QStringLiteral("Breeding Group Code .:"),
                                        QStringLiteral("The breeding group of the plan (F4 to choose one)"),
                                        ui::lookupThrough(common::SelBreedingGroup()));
    // The group's code is typed, but BGRPNUMB keeps its number, which the plan browse joins on.
    // The next line makes a group compulsory.
    group.lookup->storesNumber = true;
    group.lookup->required = true;
    ui::FormField start = entry(GUPPH::STRDATE, "Project Start Date .:", "@d06B", "The day 0 of the plan's cycle");
    // Hidden while inserting by headerLook, so it can be ticked only on a stored plan.
    ui::FormField completed{GUPPH::PROJCOMP, QStringLiteral("Project Completed Flag .:"), QString()};
    completed.checkBox = true;

    // The template comes first because choosing it fills in many of the fields below it.
    def.fields = {templateField(state),
                  templateNameField(state),
                  type,
                  followUp,
                  entry(GUPPH::PROJCODE, "Project Plan Code .:", "@s8"),
                  entry(GUPPH::PROJNAME, "Project Plan Name .:", "@s45"),
                  entry(GUPPH::ANTLAMPERC, "Anticipating Lambing Percentage .:", "@n6.2"),
                  entry(GUPPH::NUTORDDAYS, "Nutrition - Pre-Requirement Order Days .:", "@n3"),
                  entry(GUPPH::HTHORDDAYS, "Health - Pre-Requirement Order Days .:", "@n3"),
                  entry(GUPPH::MATEPERIOD, "Mating Period .:", "@n6", "Mating Period - {Days}"),
                  entry(GUPPH::RESTPERIOD, "Resting Period .:", "@n6", "Resting Period - Ewes to Next Cycle {Days}"),
                  group,
                  start,
                  completed};
    // Empties the state in place, so every holder of the pointer sees it cleared. Without this a
    // second new plan would open with the template of the one before.
    def.prime = [state](ui::FormAccess&) { *state = PlanHeaderState{}; };
    def.looks = [state](ui::UpdateForm& form, const ui::FormField& f) { return headerLook(*state, form, f); };
    return def;
}

}  // namespace vlk::plans
