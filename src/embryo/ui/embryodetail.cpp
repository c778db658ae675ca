// UpdEmbryoFlushingDetail: the embryos of one flushing on the kit's update
// form. Every rule is the area's (embryo/embryodetail.h): the form keeps an
// EmbryoForm as its state, hands it each field the user leaves, asks it how
// each control stands, and lets it check and save at OK. An insert is a
// batch: after each embryo the form stands ready for the next with the codes
// and place of the one saved, until the flushing holds its usable embryos or
// the user cancels.
#include "embryo/embryodetail.h"

#include <memory>

#include "embryo/flushingheader.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::bufferOf;
using reproduction::q;
using reproduction::stateOf;
using reproduction::withForm;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

EmbryoForm& embryoOf(ui::FormAccess& f)
{
    return stateOf<EmbryoForm>(f).form;
}

// Rules come as plain function pointers, so the lambdas passed here can capture nothing. True when
// the rule refuses nothing, and also while OK completes, when ruledBy does not run it.
bool ruled(UpdateForm& f, EmbryoFocus (*rule)(DataContext&, EmbryoForm&, UserPort&))
{
    return ruledBy(f, rule, focusEmbryo);
}

// The method decides the transfer's fields: a fresh transfer goes on to its
// date, anything else on to the price.
bool methodLeft(UpdateForm& f)
{
    // ruled would return true here as well, but the code after it would then move the focus in the
    // middle of OK.
    if (f.completing()) return true;
    // Read before the rule runs, since acceptMethod gets the form by reference and may change it.
    const bool settled = embryoOf(f).okChecked || embryoOf(f).locked;
    if (!ruled(f, acceptMethod)) return false;
    if (settled) return true;
    // The looks are worked out anew after the rule, so that the jump follows the method just
    // accepted.
    f.focusField(embryoLooks(f.context(), embryoOf(f)).freshTransfer ? ADFLD::TRPDATE : ADFLD::PRICE);
    return true;
}

// checkTransferTime and checkTransferOperator are given values rather than the form and cannot
// tell that the embryo is locked, so their hooks test that first and answer None. The date and dam
// rules get the whole form.
TransferHooks detailTransferHooks()
{
    TransferHooks hooks;
    hooks.date = [](UpdateForm& f) {
        return ruled(f, [](DataContext& ctx, EmbryoForm& form, UserPort& port) {
            return acceptDetailTransferDate(ctx, form, port);
        });
    };
    hooks.time = [](UpdateForm& f) {
        return ruled(f, [](DataContext&, EmbryoForm& form, UserPort& port) {
            return form.locked ? EmbryoFocus::None : checkTransferTime(form.rec.TRPDATE, form.rec.TRPTIME, port);
        });
    };
    hooks.dam = [](UpdateForm& f) { return ruled(f, acceptSurrogate); };
    hooks.flockOperator = [](UpdateForm& f) {
        return ruled(f, [](DataContext& ctx, EmbryoForm& form, UserPort& port) {
            return form.locked ? EmbryoFocus::None : checkTransferOperator(ctx, form.rec.THOPRNUMB, port);
        });
    };
    hooks.entered = [](UpdateForm& f) {
        withForm<EmbryoForm>(f, [](DataContext& ctx, EmbryoForm& form) { enterTransferDate(ctx, form); });
    };
    return hooks;
}

// One `id` runs through the whole list: the flushing panel takes 10 to 18 (the date, then two for
// each of four animals) and the counts 19 and 20. This keeps the shown values apart from one
// another and from SurrogateHeld, which is 0.
std::vector<FormField> embryoFields()
{
    int id = FirstShownHeld;
    std::vector<FormField> fields;
    addFlushingPanel(fields, id, [](UpdateForm& f) -> const ADFLH::Record& { return embryoOf(f).header; });
    for (FormField& f : storageFields()) fields.push_back(std::move(f));
    fields.push_back(embryoCodeField(ADFLD::EMBQUALITY, "Embryo Quality Type .:", "The embryo's quality type", "EQTC", true));
    fields.push_back(embryoCodeField(ADFLD::EMBQGRADE, "Embryo Quality Grade .:", "The embryo's quality grade", "EQGC", false));
    FormField status = embryoCodeField(ADFLD::EMBSTATUS, "Embryo Status .:", "The embryo's status", "EMSC", true);
    status.leave = [](UpdateForm& f) { return ruled(f, acceptStatus); };
    fields.push_back(std::move(status));
    FormField method = embryoCodeField(ADFLD::EMBPRESMETH, "Preserving Method .:", "How the embryo is kept", "EPMC", true);
    method.leave = methodLeft;
    fields.push_back(std::move(method));
    FormField breed = embryoBreedField();
    breed.leave = [](UpdateForm& f) { return ruled(f, acceptBreed); };
    fields.push_back(std::move(breed));
    TransferHooks hooks = detailTransferHooks();
    addTransferFields<EmbryoForm>(fields, hooks);
    for (FormField& f : fields)
        if (f.field.index == ADFLD::THOPRNUMB.index)
            f.enter = [](UpdateForm& form) {
                withForm<EmbryoForm>(form, [](DataContext& ctx, EmbryoForm& e) {
                    // Only an empty operator on an open embryo is filled; a number typed or stored
                    // before stays as it is.
                    if (e.rec.THOPRNUMB == 0 && !e.locked) e.rec.THOPRNUMB = proposedTransferOperator(ctx, e.header.BDAMNUMB);
                });
            };
    FormField price = reproduction::recordField(ADFLD::PRICE, "Price .:", "The price of the embryo", "@n-10.2", GeneralTab);
    price.history = true;
    fields.push_back(std::move(price));
    addEmbryoCounts(fields, id, "Transfered Embryos .:", [](UpdateForm& f) { return embryoOf(f).counts; });
    return fields;
}

// How each control stands as the embryo holds now.
FieldLook embryoLook(UpdateForm& f, const FormField& field)
{
    // The tests below run from the general to the particular and later ones overwrite what earlier
    // ones set, so their order matters.
    FieldLook look;
    const EmbryoForm& form = embryoOf(f);
    const EmbryoLooks now = embryoLooks(f.context(), form);
    const int i = field.field.index;
    const bool lockable = i != ADFLD::EMBBRDCODE.index && field.field.index >= 0 && !field.belowSheet;
    if (form.locked && (lockable || transferField(field))) look.locked = true;
    // Assigned outright: the breed follows breedLocked alone, even when the rest of the embryo is
    // locked.
    if (i == ADFLD::EMBBRDCODE.index) look.locked = form.breedLocked;
    if (i == ADFLD::EMBQGRADE.index) look.required = now.gradeRequired && !form.locked;
    if (transferField(field) && !form.locked) {
        look.locked = !now.freshTransfer;
        look.required = now.freshTransfer;
    }
    // The date is not a transferField, as it serves a sale too: with soldDate set and no fresh
    // transfer it is open, required and prompted as the sold date, while the time, the surrogate
    // and the operator stay locked.
    if (i == ADFLD::TRPDATE.index) {
        const bool open = !form.locked && (now.freshTransfer || now.soldDate);
        look.locked = !open;
        look.required = open;
        reproduction::setPrompt(f, ADFLD::TRPDATE,
                                now.soldDate ? QStringLiteral("Sold Date .:") : QStringLiteral("Transfer Date .:"));
    }
    shownOnAqua(field, look);
    return look;
}

void writeEmbryo(ui::FormDefinition& def, AccessControl* access)
{
    checkedWrite<EmbryoForm>(
        def, [](DataContext& ctx, EmbryoForm& form, UserPort& port) { return embryoOkChecks(ctx, form, port); },
        focusEmbryo,
        [access](DataContext& ctx, EmbryoForm& form, UserPort& port) { return saveEmbryo(ctx, form, access, port); });
    // checkedWrite must have run first: the write found in def is moved into this wrapper, which
    // then takes its place.
    def.write = [save = std::move(def.write)](UpdateForm& f) {
        const int rc = save(f);
        // The form keeps what was written as its history; the next embryo stands primed in the state.
        const EmbryoForm& form = embryoOf(f);
        // After a refused save or a change the buffer keeps its own record. `carried` may be
        // empty, so it is tested before it is read.
        if (rc == 0 && form.inserting() && form.carried) bufferOf<EmbryoForm>(f) = *form.carried;
        return rc;
    };
}

// The prime and read hooks share ownership of `opened` and only copy from it, so it outlives this
// call unchanged. `access` is held as a plain pointer and must live as long as the form.
reproduction::ReproductionForm embryoForm(std::shared_ptr<const EmbryoForm> opened, AccessControl* access)
{
    reproduction::ReproductionForm made;
    ui::FormDefinition& def = made.def;
    def.member.table = &ADREP04B::decl();
    def.member.procedure = std::string(DetailProcedure);
    def.insertCaption = QStringLiteral("Add a new Embryo Record");
    def.changeCaption = QStringLiteral("Edit the Embryo Record");
    def.fields = embryoFields();
    def.memos = {ui::remarksMemo(ADFLD::Remarks, QStringLiteral("Transfer comment"), true, q(RemarksTab))};
    def.batchInsert = true;
    // The first embryo is the one opened; each later one the state primed as the last was saved.
    def.prime = [opened](ui::FormAccess& f) {
        // A flushing number of 0 marks a state not filled yet, since no form is opened for
        // flushing 0. Without the test each later embryo would start from the first one again.
        if (embryoOf(f).header.FLUSHNUMB == 0) embryoOf(f) = *opened;
        bufferOf<EmbryoForm>(f) = embryoOf(f).rec;
    };
    // State and buffer are filled together, because the write takes the buffer back into the
    // state's record: a buffer left empty would wipe out the record read.
    def.read = [opened](UpdateForm& f) {
        embryoOf(f) = *opened;
        bufferOf<EmbryoForm>(f) = opened->rec;
    };
    // Opens the embryo again by the flushing in the state and the form's own request and row, not
    // from the copy in `opened`.
    reproduction::reopenWith<EmbryoForm>(def, [](UpdateForm& f) {
        return openEmbryoForm(f.context(), embryoOf(f).header.FLUSHNUMB, f.request(), f.rowid(),
                              f.context().errors().port());
    });
    // With NOUSEEMB at 5 the batch goes on after the fourth embryo and ends after the fifth; a
    // flushing that already holds more ends it too.
    def.batchFull = [](UpdateForm& f) { return embryoOf(f).counts.recorded >= embryoOf(f).header.NOUSEEMB; };
    def.looks = embryoLook;
    writeEmbryo(def, access);
    // Leaving an insert or a delete compares the fresh transfers with the header's count.
    made.closed = [](UpdateForm& f, Response) {
        // A delete opens no form, so its comparison is made in UpdEmbryoFlushingDetail; a change
        // is not compared. The response is ignored, so a cancelled insert is compared as well.
        if (f.request() != Request::Insert) return;
        if (const auto mismatch = freshTransferMismatch(f.context(), embryoOf(f).header.FLUSHNUMB))
            reproduction::tellWarning(f.context().errors().port(), *mismatch);
    };
    return made;
}

}  // namespace

Response UpdEmbryoFlushingDetail(DataContext& ctx, std::uint32_t flushing, Request request, std::int64_t rowid,
                                 const FormPlace& place, std::int64_t* written)
{
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    UserPort& port = ctx.errors().port();
    if (flushing == 0) return Response::Cancelled;
    const auto compareFresh = [&] {
        if (const auto mismatch = freshTransferMismatch(ctx, flushing)) reproduction::tellWarning(port, *mismatch);
    };
    if (request == Request::Delete) {
        const bool deleted = deleteEmbryo(ctx, rowid, place.access, port);
        compareFresh();
        ctx.GLOBALRESPONSE = deleted ? Response::Completed : Response::Cancelled;
        return ctx.GLOBALRESPONSE;
    }
    const std::optional<EmbryoForm> opened = openEmbryoForm(ctx, flushing, request, rowid, port);
    if (!opened) {
        // Without a form the closed hook never runs, so an insert that cannot open is compared
        // here.
        if (request == Request::Insert) compareFresh();
        return Response::Cancelled;
    }
    return reproduction::runForm(ctx, embryoForm(std::make_shared<const EmbryoForm>(*opened), place.access), request,
                                 rowid, place, written);
}

}  // namespace vlk::embryo
