// The health records' procedures as the frame starts them.
#include "health/ui/healthwindows.h"

#include "common/animal/animalstepping.h"
#include "common/ui/healthforms.h"
#include "dictionary/globals.h"
#include "ui/procedureregistry.h"

namespace vlk::health {

// The views passed in are copied into strings the definition owns, so it can outlive the caller's
// text. Only the height varies by browse; tab, width and stepping are common to them all.
common::AnimalFrameDefinition healthFrame(std::string_view procedure, QString caption, RightsList rights,
                                          std::string_view ownView, int heightDlu)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(procedure);
    def.caption = std::move(caption);
    def.rights = std::move(rights);
    def.viewsLeftOut = {std::string(ownView)};
    // Captures nothing and reads both flags on each call, so stepping follows the lists open at
    // that moment, not those open when the definition was built.
    def.stepping = [](DataContext& ctx) {
        return common::everyAnimalStepping(ctx, dict::GBL.INFLOCK != 0, dict::GBL.MALES != 0);
    };
    def.panelTab = QStringLiteral("Tab 1");
    def.widthDlu = 520;
    def.heightDlu = heightDlu;
    return def;
}

std::uint32_t shownAnimal(QWidget* parent)
{
    // Only the parent itself is tested, not its ancestors. A null parent or another kind of widget
    // makes the cast null, and the global animal number is used.
    auto* frame = dynamic_cast<common::AnimalFrame*>(parent);
    return frame ? frame->shown().number : dict::GBL.ANIMNUMB;
}

RightsList listRights(RightsList rights, const char* insert, const char* edit, const char* remove)
{
    // Replaces the whole set of entries in the order insert, edit, delete, with the fourth left
    // empty. `rights` is a copy, so the browse's own entries stay as they were.
    rights.entries = {insert, edit, remove, ""};
    return rights;
}

namespace {

// The forms other areas' forms run for the animal they show.
void registerSharedForms()
{
    using common::HealthFormCall;
    // Must run before the form, which takes its request from GLOBALREQUEST and clears it. The
    // registered lambdas hold it by copy because they outlive this function.
    const auto asked = [](DataContext& ctx, const HealthFormCall& call) { ctx.GLOBALREQUEST = call.request; };
    common::registerHealthForm(common::NewAilmentForm, [asked](DataContext& ctx, const HealthFormCall& call,
                                                                std::int64_t* written) {
        asked(ctx, call);
        return UpdAnimalHealthStatisticsAdvanced(ctx, call.access, call.animal, call.date,
                                                 std::string_view(call.category), call.parent, written);
    });
    common::registerHealthForm(common::AilmentForm, [asked](DataContext& ctx, const HealthFormCall& call,
                                                             std::int64_t* written) {
        asked(ctx, call);
        return UpdAnimalHealthStatisticsStandard(ctx, call.access, call.rights, call.animal, call.rowid, call.parent,
                                                 written);
    });
    // No date is handed on, so a new treatment opened this way starts without a preset one.
    common::registerHealthForm(common::TreatmentForm, [asked](DataContext& ctx, const HealthFormCall& call,
                                                               std::int64_t* written) {
        asked(ctx, call);
        return UpdTreatmentStatistics(ctx, call.access, call.rights, call.animal, call.ailment, std::nullopt,
                                      call.rowid, call.parent, written);
    });
    // The kind is fixed here, so this entry never opens the post-partum examination.
    common::registerHealthForm(common::OvaryForm, [asked](DataContext& ctx, const HealthFormCall& call,
                                                           std::int64_t* written) {
        asked(ctx, call);
        return UpdUterusExam(ctx, call.access, call.rights, ExamKind::Ovary, call.animal, call.ailment, call.rowid,
                             call.parent, written);
    });
}

}  // namespace

void registerHealthProcedures(ui::ProcedureRegistry& registry)
{
    registerMedicalProcedures(registry);
    registerHoofCareProcedures(registry);
    // Takes no registry: these forms are registered through common::registerHealthForm.
    registerSharedForms();
}

}  // namespace vlk::health
