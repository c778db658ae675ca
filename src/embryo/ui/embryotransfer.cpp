// UpdEmbryoTransferDetail: a frozen embryo goes into a surrogate dam, on the
// kit's update form over the area's rules (embryo/embryotransfer.h). The
// embryo and its flushing are shown as the embryo form shows them; only the
// transfer's date and time, the surrogate, the operator, the two statuses
// and the remarks are typed.
#include "embryo/embryotransfer.h"

#include <memory>

#include "dictionary/generated/ADREP04B.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "runtime/tablemanager.h"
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

// A reference into the form's state, not a copy: what read assigns through it is what the rules
// and the save work on.
TransferForm& transferOf(ui::FormAccess& f)
{
    return stateOf<TransferForm>(f).form;
}

// As on the embryo form, the rule must be a plain function or a lambda without captures, and while
// OK completes it is not run and the answer is true.
bool ruled(UpdateForm& f, EmbryoFocus (*rule)(DataContext&, TransferForm&, UserPort&))
{
    return ruledBy(f, rule, focusEmbryo);
}

// `entered` stays empty, so nothing happens as the date gains the focus. Unlike the embryo form's
// hooks, none of these tests for a locked embryo before its check.
TransferHooks transferHooks()
{
    TransferHooks hooks;
    hooks.operatorLabel = "Herd Operator Iden .:";
    hooks.date = [](UpdateForm& f) {
        // The flushing date comes from the header held in the state, so the date can be checked
        // without another read.
        return ruled(f, [](DataContext&, TransferForm& form, UserPort& port) {
            return checkTransferDate(form.rec.TRPDATE, form.header.FLUSHDATE, false, port);
        });
    };
    hooks.time = [](UpdateForm& f) {
        return ruled(f, [](DataContext&, TransferForm& form, UserPort& port) {
            return checkTransferTime(form.rec.TRPDATE, form.rec.TRPTIME, port);
        });
    };
    hooks.dam = [](UpdateForm& f) { return ruled(f, acceptTransferSurrogate); };
    hooks.flockOperator = [](UpdateForm& f) {
        return ruled(f, [](DataContext& ctx, TransferForm& form, UserPort& port) {
            return checkTransferOperator(ctx, form.rec.THOPRNUMB, port);
        });
    };
    return hooks;
}

// The order of the calls fixes the numbers of the shown values: the panel takes 10 to 18 and the
// counts 19 and 20, all from the one `id`. The codes and the breed get no leave rules of their
// own, as transferLook locks them.
std::vector<FormField> transferFields()
{
    int id = FirstShownHeld;
    std::vector<FormField> fields;
    addFlushingPanel(fields, id, [](UpdateForm& f) -> const ADFLH::Record& { return transferOf(f).header; });
    for (FormField& f : storageFields()) fields.push_back(std::move(f));
    fields.push_back(embryoCodeField(ADFLD::EMBQUALITY, "Embryo Quality Type .:", "", "EQTC", true));
    fields.push_back(embryoCodeField(ADFLD::EMBQGRADE, "Embryo Quality Grade .:", "", "EQGC", false));
    fields.push_back(embryoCodeField(ADFLD::EMBSTATUS, "Embryo Status .:", "", "EMSC", true));
    fields.push_back(embryoCodeField(ADFLD::EMBPRESMETH, "Preserving Method .:", "", "EPMC", true));
    fields.push_back(embryoBreedField());
    addTransferFields<TransferForm>(fields, transferHooks());
    // The shared transfer fields come without an enter hook for the operator, so the field is
    // found by its index and given one.
    for (FormField& f : fields)
        if (f.field.index == ADFLD::THOPRNUMB.index)
            f.enter = [](UpdateForm& form) {
                withForm<TransferForm>(form, [](DataContext& ctx, TransferForm& t) {
                    // Proposed from the flushing's biological dam, and only while the operator is
                    // 0, so coming back to the field does not replace a number already there.
                    if (t.rec.THOPRNUMB == 0) t.rec.THOPRNUMB = proposedTransferOperator(ctx, t.header.BDAMNUMB);
                });
            };
    fields.push_back(reproduction::recordField(ADFLD::PRICE, "Price .:", "", "@n-10.2", GeneralTab));
    addEmbryoCounts(fields, id, "Transfered Embryos .:", [](UpdateForm& f) { return transferOf(f).counts; });
    return fields;
}

// Only the transfer is typed here.
FieldLook transferLook(UpdateForm&, const FormField& field)
{
    FieldLook look;
    const int i = field.field.index;
    // A list of what is open, so a field added later stays locked until it is named here. The sync
    // period is locked although transferField counts it among the transfer's fields.
    const bool typed = i == ADFLD::TRPDATE.index || i == ADFLD::TRPTIME.index || i == ADFLD::THOPRNUMB.index ||
                       i == ADFLD::CLSTATUS.index || i == ADFLD::TRPSTATUS.index ||
                       i == ui::heldField(SurrogateHeld).index;
    look.locked = !typed;
    // Only the date and the surrogate are marked as required; what else a transfer needs is for
    // transferOkChecks to judge at OK.
    look.required = i == ADFLD::TRPDATE.index || i == ui::heldField(SurrogateHeld).index;
    shownOnAqua(field, look);
    return look;
}

// `stockRow` is captured by value and reaches saveTransfer only, not the checks. The write needs
// no wrapper as on the embryo form, since no next embryo is primed here.
void writeTransfer(ui::FormDefinition& def, bool stockRow)
{
    checkedWrite<TransferForm>(
        def, [](DataContext& ctx, TransferForm& form, UserPort& port) { return transferOkChecks(ctx, form, port); },
        focusEmbryo,
        [stockRow](DataContext& ctx, TransferForm& form, UserPort& port) { return saveTransfer(ctx, form, port, stockRow); });
}

ui::FormDefinition transferForm(std::shared_ptr<const TransferForm> opened, bool stockRow)
{
    ui::FormDefinition def;
    def.member.table = &ADREP04B::decl();
    def.member.procedure = std::string(TransferProcedure);
    def.fields = transferFields();
    def.memos = {ui::remarksMemo(ADFLD::Remarks, QStringLiteral("Transfer comment"), true, q(RemarksTab))};
    def.caption = [](UpdateForm&) { return QStringLiteral("Update Embryo Transfer Information..."); };
    // Both copies must be set: the write takes the buffer into the state's record, so a buffer not
    // filled here would replace the embryo's record with an empty one.
    def.read = [opened](UpdateForm& f) {
        transferOf(f) = *opened;
        bufferOf<TransferForm>(f) = opened->rec;
    };
    // Built again from the record the buffer holds, where the embryo form reads by flushing and
    // row.
    reproduction::reopenWith<TransferForm>(def, [](UpdateForm& f) {
        return std::optional<TransferForm>(transferFormOn(f.context(), bufferOf<TransferForm>(f)));
    });
    def.looks = transferLook;
    writeTransfer(def, stockRow);
    return def;
}

// The form is run on a row, but callers know the embryo by its number, so the number is looked up
// here. 0 means no such embryo was found.
std::int64_t embryoRow(DataContext& ctx, std::uint32_t embryo)
{
    auto e = ctx.access<ADREP04B>();
    e->clear();
    e.rec().EMBNUMB = embryo;
    return e->fetch(ADFLD::EMBNUMBK) == 0 ? e->currentRowid() : 0;
}

}  // namespace

Response UpdEmbryoTransferDetail(DataContext& ctx, std::uint32_t embryo, std::string_view caller,
                                 const FormPlace& place)
{
    // Set first, so that a transfer that cannot be opened leaves Cancelled behind.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    const std::optional<TransferForm> opened = openTransferForm(ctx, embryo, ctx.errors().port());
    // The row is looked up only once the form could be opened; a missing row ends the call just as
    // a refusal does.
    const std::int64_t row = opened ? embryoRow(ctx, embryo) : 0;
    if (!opened || row == 0) return Response::Cancelled;
    // The request is a change in every case, as the embryo is already on file, and no written row
    // is asked for. The caller's name serves only to set `stockRow`.
    return reproduction::runForm(ctx, transferForm(std::make_shared<const TransferForm>(*opened),
                                                   caller == StockBrowseProcedure),
                                 Request::Change, row, place, nullptr);
}

}  // namespace vlk::embryo
