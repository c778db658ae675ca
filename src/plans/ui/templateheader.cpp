// The template header's form (UpdProjectPlanTemplateHeader): a new
// template opens as a 9-month cycle without follow-up rams, a plan type
// chosen sets the order days and resting period until OK is first pressed,
// and a stored template keeps its type and follow-up option. Its insert
// seeds the default activities (plans/templateheader.h).
#include "plans/templateheader.h"

#include "dictionary/generated/GUSER21A.h"
#include "plans/ui/elementfields.h"
#include "plans/ui/planwindows.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// Set once OK has been pressed: from then on a plan type chosen changes nothing.
struct HeaderState {
    bool okPressed = false;
};

}  // namespace

ui::FormDefinition UpdProjectPlanTemplateHeader()
{
    ui::FormDefinition def;
    def.member = templateHeaderMember();
    def.insertCaption = QStringLiteral("Add a new Project Plan Template Record");
    def.changeCaption = QStringLiteral("Edit the Project Plan Template Record");
    def.historyKey = ui::HistoryKey::LetterH;
    ui::FormField type{GUPPP::PLANTYPE, QStringLiteral("Project Plan Type/Period"), QString()};
    type.options = {{QStringLiteral("1"), QStringLiteral(" 8½-Month (1)")},
                    {QStringLiteral("2"), QStringLiteral(" 9-Month (2)")},
                    {QStringLiteral("3"), QStringLiteral(" 10-Month (3)")},
                    {QStringLiteral("4"), QStringLiteral(" 11-Month (4)")},
                    {QStringLiteral("5"), QStringLiteral(" 12-Month (5)")}};
    type.history = true;
    type.leave = [](ui::UpdateForm& form) {
        auto& state = form.state<HeaderState>();
        if (form.completing()) state.okPressed = true;
        if (state.okPressed) return true;
        form.apply([](DataContext&, void* record) { acceptPlanType(*static_cast<GUPPP::Record*>(record)); });
        return true;
    };
    ui::FormField followUp{GUPPP::FUP_RAMS, QStringLiteral("Follow-Up Rams Option"), QString()};
    followUp.options = {{QStringLiteral("1"), QStringLiteral(" Without (Excluding) Follow-Up Rams")},
                        {QStringLiteral("2"), QStringLiteral(" With (Including) Follow-Up Rams")}};
    followUp.history = true;
    def.fields = {type,
                  followUp,
                  entry(GUPPP::PROJCODE, "Project Plan Code .:", "@s8"),
                  entry(GUPPP::PROJNAME, "Project Plan Name .:", "@s68"),
                  entry(GUPPP::ANTLAMPERC, "Anticipating Lambing Percentage .:", "@n6.2"),
                  entry(GUPPP::NUTORDDAYS, "Nutrition - Pre-Requirement Order Days .:", "@n3"),
                  entry(GUPPP::HTHORDDAYS, "Health - Pre-Requirement Order Days .:", "@n3"),
                  entry(GUPPP::MATEPERIOD, "Mating/Breeding Period .:", "@n6"),
                  entry(GUPPP::RESTPERIOD, "Resting Period (Days Until Start of next Cycle) .:", "@n6")};
    def.prime = [](ui::FormAccess& form) { primeTemplateHeader(*static_cast<GUPPP::Record*>(form.record())); };
    // A stored template keeps its type and follow-up option: only its own radios stay open.
    def.looks = [](ui::UpdateForm& form, const ui::FormField& f) {
        ui::FieldLook look;
        if (form.request() != Request::Change) return look;
        const auto& r = *static_cast<const GUPPP::Record*>(form.record());
        if (f.field.index != GUPPP::PLANTYPE.index && f.field.index != GUPPP::FUP_RAMS.index) return look;
        const QString own = QString::number(f.field.index == GUPPP::PLANTYPE.index ? r.PLANTYPE : r.FUP_RAMS);
        for (const auto& [value, text] : f.options)
            if (value != own) look.lockedOptions.push_back(value);
        return look;
    };
    return def;
}

}  // namespace vlk::plans
