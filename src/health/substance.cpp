/*
 * Opens, checks, stores and deletes one ovary substance, with SubstanceForm carrying the state
 * between calls. Opening a stored row fills both rec, which is edited, and asRead, which saving
 * passes to writeRecord beside the new values. Saving does not run the cyst check itself, so
 * substanceOkCheck has to come first. After an insert the form is primed again under the same
 * exam; after an edit the written row becomes the new asRead.
 */
#include "health/substance.h"

#include "common/errorhandler.h"
#include "health/healthrecords.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

void prime(SubstanceForm& form)
{
    form.rec = {};
    form.rec.OVANUMB = form.exam;
    form.rec.LOCATION = "R";
    form.rec.SUBTYPE = "F";
    form.rec.SUBSIZE = "S";
    form.rec.CYSTTYPE = "N";
    form.expressedEnabled = false;
}

}  // namespace

std::optional<SubstanceForm> openSubstance(DataContext& ctx, Request request, std::uint32_t exam,
                                           std::uint32_t number)
{
    if (exam == 0) return std::nullopt;
    SubstanceForm form;
    form.request = request;
    form.exam = exam;
    if (request == Request::Insert) {
        prime(form);
        return form;
    }
    auto stored = ctx.access<ADMFOL99>();
    stored->clear();
    stored.rec().FOLNUMB = number;
    // The row must belong to `exam`: saving sets OVANUMB from form.exam, so a row of another
    // examination would be moved to this one.
    if (number == 0 || stored->fetch(ADFOLZ::FOLNUMBK) != 0 || stored.rec().OVANUMB != exam) return std::nullopt;
    form.rec = form.asRead = stored.rec();
    // Runs after asRead is copied, so its resets count as edits; a view keeps the stored values.
    if (!form.viewing()) acceptCystCount(form);
    return form;
}

std::string substanceCaption(const SubstanceForm& form)
{
    if (form.viewing()) return "View Record";
    return form.inserting() ? "Add a new Substance record" : "Edit the Substance record";
}

void acceptCystCount(SubstanceForm& form)
{
    form.expressedEnabled = form.rec.CYSTNUMB != 0;
    if (form.expressedEnabled) return;
    form.rec.CYSTEXPRES = 0;
    form.rec.CYSTTYPE = "N";
}

bool substanceOkCheck(const SubstanceForm& form, UserPort& port)
{
    if (form.viewing()) return true;
    const bool noType = clip(form.rec.CYSTTYPE) == "N";
    // Both must hold or neither: 0 cysts with "N" passes, 2 cysts with "N" or 0 cysts with another
    // type is told.
    if (noType == (form.rec.CYSTNUMB == 0)) return true;
    tellWarning(port, CystsNotReconcilable);
    return false;
}

int saveSubstance(DataContext& ctx, SubstanceForm& form)
{
    if (form.viewing()) return 0;
    // Works on a copy, so a failed write leaves the form's entries as they were.
    ADFOL::Record r = form.rec;
    r.OVANUMB = form.exam;
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, SubstanceProcedure, 1, "ADMED01E");
        if (form.inserting())
            r.FOLNUMB = takeNumber<ADMFOL99>(ctx, ADFOLZ::FOLNUMBK, &ADFOL::Record::FOLNUMB, SubstanceProcedure, 2,
                                             "Unable to Read Last Ovary Record");
        rc = writeRecord(ctx, ADMED01E::decl(), &r, &form.asRead, form.inserting());
        if (rc == 0) common::commitOrHalt(scope, ctx, SubstanceProcedure, 1, "ADMED01E");
    }
    if (rc != 0) return rc;
    if (form.inserting())
        prime(form);
    else
        form.rec = form.asRead = r;
    return 0;
}

Response deleteSubstance(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number)
{
    return deleteStoredBy<ADMED01E>(ctx, access, list, ADFOL::FOLNUMBK, SubstanceProcedure,
                                    [number](ADFOL::Record& r) { r.FOLNUMB = number; });
}

}  // namespace vlk::health
