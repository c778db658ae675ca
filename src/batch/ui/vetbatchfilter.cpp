// FilterVeterinary: the veterinary batch's filter window, its Compile the
// Qt-free compile beside it.
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "batch/records/vetbatchfilter.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::batch {

bool FilterVeterinary(DataContext& ctx, VetChoice& choice, QWidget* parent)
{
    choice = {};
    BatchFilterSpec spec;
    spec.procedure = VetFilterProcedure;
    spec.caption = VetFilterCaption;
    spec.gender = true;
    spec.attention = true;
    spec.compile = [&ctx, &choice](VetFilter& f, const BatchFilterSpec::OnWorker& onWorker) -> std::optional<int> {
        VetCompile out;
        if (!onWorker([&f, &out](DataContext& worker, const std::function<void(int)>& progress) {
                out = compileVeterinary(worker, f, Date::today(), progress);
            }))
            return 0;
        if (!out.refusal) {
            choice = out.choice;
            return std::nullopt;
        }
        ctx.errors().port().message(*out.refusal, "Warning", Icon::Exclamation, Button::Ok);
        if (out.focus == VetFilterField::MinLactation) return VetMinLactation;
        if (out.focus != VetFilterField::MedicalCategory) return 0;
        // A choice of activities or items that cannot stand is chosen again.
        if (*out.refusal != NoMedicalCategoryText) f.category = 0;
        return VetCategory;
    };
    return runBatchFilter(ctx, std::move(spec), parent);
}

}  // namespace vlk::batch
