// BrwSireRecommendations: the animal frame's member for a ewe's sire
// recommendations, newest first, kept through the recommendation form.
#include <QString>

#include "common/animal/animalframe.h"
#include "common/animalparent.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADREP03A.h"
#include "reproduction/reproductioncycle.h"
#include "reproduction/sirerecommendationbrowse.h"
#include "reproduction/ui/reproductionlists.h"
#include "reproduction/ui/reproductionwindows.h"
#include "ui/procedureregistry.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using common::AnimalFrame;

namespace {

constexpr std::string_view kProcedure = SireRecommendationBrowseProcedure;

}  // namespace

// Describes the member to the animal frame. The form's closure keeps a reference to `host`, which
// must therefore outlive the definition.
common::AnimalFrameDefinition BrwSireRecommendations(ui::ProcedureHost& host)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(kProcedure);
    def.caption = QStringLiteral("Update Sire Recommendation Information for: xxxx-ccyy-nnnn");
    def.rights = sireRecommendationBrowseRights();
    def.femaleOnly = true;
    def.viewsLeftOut = {"ViewSireRecommendations"};
    // Judges the ewe shown at the moment of the insert. A refusal is told here, so the caller only
    // needs the answer.
    def.mayInsert = [](AnimalFrame& frame, std::size_t) {
        if (common::inFlockForInsert(frame.context(), frame.shown().number, kProcedure, 2)) return true;
        tellWarning(frame.context().errors().port(), "Only Animal's in the Flock can be bred");
        return false;
    };

    common::AnimalFrameList list;
    // This assignment replaces the whole member, so the settings below must come after it.
    list.member = recommendationList(true);
    list.member.levelTest = true;
    list.member.form.member.table = &ADREP03A::decl();
    // The parent relation is derived from the table, which must be set by now.
    list.member.form.member.parent = common::animalParent(*list.member.form.member.table);
    list.member.form.member.procedure = def.procedure;
    list.member.form.member.rights = def.rights;
    list.member.insertTip = QStringLiteral("Insert a new Sire Recommendation record");
    list.member.editTip = QStringLiteral("Edit the Highlighted Recommendation record");
    list.member.deleteTip = QStringLiteral("Delete the Highlighted Recommendation record");
    // The form is the frame's: it recommends sires for the ewe the frame shows.
    list.member.runForm = [&host](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                                  QWidget* parent) {
        // The parent has to be the animal frame itself, as the ewe, the settings file and the
        // window all come from it. With no parent or another kind of window the cast gives null
        // and the answer is Cancelled.
        auto* frame = dynamic_cast<AnimalFrame*>(parent);
        if (!frame) return Response::Cancelled;
        const FormPlace place{host.accessControl(), frame->procedure().settingsFile(), frame};
        return UpdSireRecommendations(ctx, request, frame->shown().number, rowid, place, written);
    };
    // The field that ties a recommendation to the animal shown; the list is ranged on it.
    list.animal = ADRES::ANIMNUMB;
    def.lists.push_back(std::move(list));
    return def;
}

}  // namespace vlk::reproduction
