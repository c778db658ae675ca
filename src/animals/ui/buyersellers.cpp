// UpdBuyerInformation and UpdSellerInformation: a buyer or the seller of a
// history transaction on the kit's update form, the rules the area's
// (animals/buyersellers.h): a row changed or deleted is the one the list
// showed, by its row id, and nothing is written before OK.
#include "animals/buyersellers.h"

#include <memory>

#include "animals/ui/historyforms.h"
#include "animals/ui/masterrecordlookups.h"
#include "common/ui/lookupcall.h"
#include "common/ui/servicelookups.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/checkedwrite.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::FormField;
using ui::UpdateForm;

namespace {

// The two codes live in PartyState rather than in a field of the record, so the form reads and
// sets them through the HeldValue callbacks in partyFields.
constexpr FieldId kTransfer = ui::heldField(0);
constexpr FieldId kParty = ui::heldField(1);

// One state is shared by the callbacks of the form through a shared_ptr. The typed texts stay
// apart from the accepted codes in form, so that leaving a field can tell whether anything new was
// typed.
struct PartyState {
    PartyForm form;
    QString typedTransfer, typedParty;
    std::uint32_t animal = 0;   // the animal the browse shows
};
using State = std::shared_ptr<PartyState>;

// Decides which of the form's two records is in use; the buffer copies below leave the other one
// alone.
bool buying(const PartyState& s)
{
    return s.form.party == Party::Buyer;
}

// What the buffer holds is the form's row, and back.
void takeBuffer(UpdateForm& f, PartyState& s)
{
    // The cast holds because partyForm picks the form's table by the same test: ADHIS01C for a
    // buyer, ADHIS01D for a seller.
    if (buying(s))
        s.form.buyer = *static_cast<ADBUY::Record*>(f.record());
    else
        s.form.seller = *static_cast<ADSEL::Record*>(f.record());
}
// Copies the whole record, so whatever was typed into the buffer since the last takeBuffer is lost
// unless it is taken first.
void putBuffer(void* record, const PartyState& s)
{
    if (buying(s))
        *static_cast<ADBUY::Record*>(record) = s.form.buyer;
    else
        *static_cast<ADSEL::Record*>(record) = s.form.seller;
}

// Runs one rule of the area between two copies: what is typed in the buffer, such as the price,
// goes into the form first, and what the rule changed goes back after. Without the first copy the
// second would overwrite the typing with older values.
template <class Rule>
PartyOutcome withParty(UpdateForm& f, PartyState& s, Rule&& rule)
{
    PartyOutcome out;
    f.apply([&](DataContext& ctx, void* record) {
        takeBuffer(f, s);
        out = rule(ctx, s.form);
        putBuffer(record, s);
    });
    return out;
}

// Turns an outcome into the answer a field's leave gives: true lets the focus go on. Anything but
// Accepted counts as a refusal, an OpenLookup too, so a lookup has to be run before this. The
// focus goes to the party code if the outcome names it and otherwise to the transfer code.
bool settle(UpdateForm& f, const PartyOutcome& out)
{
    if (out.result == FieldResult::Accepted) return true;
    f.focusField(out.focus == PartyControl::PartyCode ? kParty : kTransfer);
    return false;
}

// The selection window is closed again before withParty takes the buffer. Leaving it without a
// choice still calls the rule, with nullopt, so the rule and not this function decides what a
// cancelled choice means.
PartyOutcome chooseTransfer(UpdateForm& f, PartyState& s)
{
    MasterLookupWindows lookups(f.context(), &f);
    const auto chosen = lookups.choose(Lookup::SelSystemCode, LookupFilter{"TRFC", "000"});
    return withParty(f, s, [&](DataContext& ctx, PartyForm& form) {
        return chooseTransferCode(ctx, form,
                                  chosen ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(chosen->number))
                                         : std::nullopt);
    });
}

// Works as chooseTransfer does, but the list depends on the party: buyers give BUYNUMB, sellers
// SELNUMB. The number stays empty when nothing was chosen, and the rule is called all the same.
PartyOutcome chooseParty(UpdateForm& f, PartyState& s)
{
    const ui::LookupCall call = common::lookupCall(f.context(), &f);
    std::optional<std::uint32_t> number;
    if (buying(s)) {
        if (const auto r = ui::choose<GUSER04A>(call, common::SelBuyer(), &f)) number = r->BUYNUMB;
    } else if (const auto r = ui::choose<GUSER05A>(call, common::SelSeller(), &f)) {
        number = r->SELNUMB;
    }
    return withParty(f, s, [&](DataContext& ctx, PartyForm& form) { return choosePartyCode(ctx, form, number); });
}

// Builds the fields for the party the state has now; labels, table fields and the primary box are
// fixed from then on. The callbacks hold their own copy of the shared pointer, so the state lives
// as long as the fields do.
std::vector<FormField> partyFields(const State& state)
{
    const bool buyer = buying(*state);
    FormField transfer{kTransfer, QStringLiteral("Transfer Code .:"), QString()};
    transfer.tab = QStringLiteral("Tab 1");
    // Shows the accepted code but stores typing only as typed text; the accepted code changes when
    // the leave rule or a lookup takes it.
    transfer.held = ui::HeldValue{[state](UpdateForm&) { return ui::fromUtf8(state->form.TRFCODE); },
                                  [state](UpdateForm&, const QString& text) { state->typedTransfer = text.trimmed(); },
                                  3};
    // Ignores the text it is given: the description belongs to the accepted code and not to one
    // still being typed.
    transfer.describe = [state](UpdateForm&, const QString&) -> std::optional<QString> {
        return ui::fromUtf8(state->form.TRFDESC);
    };
    transfer.leave = [state](UpdateForm& f) {
        PartyState& s = *state;
        // While OK completes the form, a code equal to the accepted one is not put to the rule
        // again. With ABC accepted and still typed the field passes at once; with ABD typed the
        // rule runs. Outside OK the rule runs even for an unchanged code.
        if (f.completing() && s.typedTransfer == ui::fromUtf8(s.form.TRFCODE)) return true;
        PartyOutcome out = withParty(f, s, [&](DataContext& ctx, PartyForm& form) {
            return acceptTransferCode(ctx, form, s.typedTransfer.toStdString());
        });
        // The lookup's outcome replaces the rule's, so settle judges what was chosen and not the
        // code that was missing.
        if (out.result == FieldResult::OpenLookup) out = chooseTransfer(f, s);
        return settle(f, out);
    };
    // The answer of settle is dropped here, since no field is being left; what counts is that a
    // refusal sets the focus.
    transfer.lookupKey = [state](UpdateForm& f) { settle(f, chooseTransfer(f, *state)); };

    FormField party{kParty, buyer ? QStringLiteral("Buyer Code .:") : QStringLiteral("Seller Code .:"), QString()};
    party.tab = QStringLiteral("Tab 1");
    party.held = ui::HeldValue{[state](UpdateForm&) { return ui::fromUtf8(state->form.partyCode); },
                               [state](UpdateForm&, const QString& text) { state->typedParty = text.trimmed(); }, 6};
    party.describe = [state](UpdateForm&, const QString&) -> std::optional<QString> {
        return ui::fromUtf8(state->form.partyName);
    };
    party.leave = [state](UpdateForm& f) {
        PartyState& s = *state;
        // A blank code that was never accepted also matches here, blank against blank, and passes;
        // partyOkChecks then has to judge it.
        if (f.completing() && s.typedParty == ui::fromUtf8(s.form.partyCode)) return true;
        PartyOutcome out = withParty(f, s, [&](DataContext& ctx, PartyForm& form) {
            return acceptPartyCode(ctx, form, s.typedParty.toStdString());
        });
        if (out.result == FieldResult::OpenLookup) out = chooseParty(f, s);
        return settle(f, out);
    };
    party.lookupKey = [state](UpdateForm& f) { settle(f, chooseParty(f, *state)); };

    FormField price = ui::historyField(buyer ? ADBUY::PRICE : ADSEL::PRICE, QStringLiteral("Price .:"), QString());
    price.tab = QStringLiteral("Tab 1");
    price.picture = "@n-13.2";
    std::vector<FormField> fields{transfer, party, price};
    // The primary mark is offered for buyers alone; a seller's form ends its entry fields with the
    // price.
    if (buyer) {
        FormField primary = ui::historyField(ADBUY::PRMOWNER, QStringLiteral("Primary Buyer .:"), QString());
        primary.tab = QStringLiteral("Tab 1");
        primary.checkBox = true;
        fields.push_back(primary);
    }
    // Appends to the list by reference, so the order of the three calls below is the order of the
    // fields, after those that can be entered.
    const auto audit = [&](FieldId field, const char* label, const char* picture, bool sameRow) {
        FormField f = ui::historyField(field, QString::fromUtf8(label), QString());
        f.belowSheet = true;
        f.displayOnly = true;
        f.picture = picture;
        f.sameRow = sameRow;
        fields.push_back(f);
    };
    audit(buyer ? ADBUY::USERNAME : ADSEL::USERNAME, "Last Modified by: Name .:", "", false);
    audit(buyer ? ADBUY::USERDATE : ADSEL::USERDATE, "on Date .:", "@d06B", true);
    audit(buyer ? ADBUY::USERTIME : ADSEL::USERTIME, "at Time:", "@t01B", true);
    return fields;
}

ui::FormDefinition partyForm(const State& state)
{
    const bool buyer = buying(*state);
    ui::FormDefinition def;
    // The table has to agree with buying(), because takeBuffer and putBuffer cast the form's
    // untyped record by that test.
    def.member.table = buyer ? &ADHIS01C::decl() : &ADHIS01D::decl();
    def.member.procedure = std::string(buyer ? BuyerProcedure : SellerProcedure);
    def.fields = partyFields(state);
    def.memos = {ui::remarksMemo(buyer ? ADBUY::Remarks : ADSEL::Remarks, QString(), true, QStringLiteral("Tab 1"))};
    def.caption = [state](UpdateForm&) { return ui::fromUtf8(state->form.caption); };
    // Both prime and read fill the buffer from the state: openParty has already prepared the
    // record, and the window shows that one with whatever the area's rules put in it.
    def.prime = [state](ui::FormAccess& f) { putBuffer(f.record(), *state); };
    def.read = [state](UpdateForm& f) { putBuffer(f.record(), *state); };
    // Another user's save refused OK: the row as stored now.
    def.reopen = [state](UpdateForm& f) {
        PartyState& s = *state;
        if (auto again = openParty(f.context(), s.form.party, Request::Change, s.form.HISNUMB, s.form.rowid, s.animal,
                                   f.context().errors().port())) {
            // The typed texts have to follow the new form. If they kept the old codes they would
            // differ from the accepted ones, and the next OK would put the old text to the rules
            // again.
            s.form = std::move(*again);
            s.typedTransfer = ui::fromUtf8(s.form.TRFCODE);
            s.typedParty = ui::fromUtf8(s.form.partyCode);
        } else {
            // The row could not be opened again: the buffer's content becomes the form's record
            // and the as-read copies are made level with it, so the two no longer differ.
            takeBuffer(f, s);
            s.form.buyerAsRead = s.form.buyer;
            s.form.sellerAsRead = s.form.seller;
        }
        putBuffer(f.record(), s);
    };
    def.looks = [state](UpdateForm&, const FormField& field) {
        ui::FieldLook look;
        const int id = field.field.index;
        if (id == kTransfer.index || id == kParty.index) look.required = true;
        // A field index is compared without its table, so the test for a buyer comes first; a
        // seller field with the same index must not be taken for the primary box.
        if (buying(*state) && id == ADBUY::PRMOWNER.index) look.locked = state->form.primaryLocked;
        return look;
    };
    // OK's checks, run by the kit before the save and again inside its scope.
    ui::CheckedWrite<PartyOutcome> w;
    // Runs ahead of the check so that price, primary mark and remarks are judged as typed, not as
    // they were when the form opened.
    w.take = [state](UpdateForm& f) { takeBuffer(f, *state); };
    w.check = [state](UpdateForm& f) {
        PartyState& s = *state;
        DataContext& ctx = f.context();
        const PartyOutcome checked = partyOkChecks(ctx, s.form, ctx.errors().port());
        // Done whatever the outcome, so that values the checks set in the form reach the buffer
        // and later the next take.
        putBuffer(f.record(), s);
        return checked;
    };
    w.passed = [](const PartyOutcome& checked) { return checked.result == FieldResult::Accepted; };
    w.refused = [](UpdateForm& f, const PartyOutcome& checked) {
        // The screen is brought up to date first and the focus set after it, on the field the
        // outcome names.
        f.refresh();
        settle(f, checked);
    };
    w.save = [state](UpdateForm& f) {
        // A refused write leaves the form as typed (another user's save: reopen shows it).
        DataContext& ctx = f.context();
        return saveParty(ctx, state->form, std::string(clip(GBL.CURRENTLOGIN)), ctx.errors().port());
    };
    ui::setCheckedWrite(def, std::move(w));
    return def;
}

}  // namespace

// Delete asks for no form and is the one request that uses access here, so access must not be null
// for it. The others open the party through openParty and run the form modally; the result is the
// form's response, or Cancelled when there is nothing to open.
Response UpdPartyInformation(DataContext& ctx, AccessControl* access, Party party, Request request,
                             std::uint32_t number, std::int64_t rowid, std::uint32_t animal,
                             const std::filesystem::path& settings, QWidget* parent)
{
    if (request == Request::Delete) return deleteParty(ctx, *access, party, rowid, ctx.errors().port());
    auto form = openParty(ctx, party, request, number, rowid, animal, ctx.errors().port());
    if (!form) return Response::Cancelled;
    // The state has to be filled before partyForm is called, which reads the party from it to
    // choose table, procedure and fields. Typed texts start equal to the accepted codes, so an
    // untouched form passes its fields at OK.
    auto state = std::make_shared<PartyState>();
    state->form = std::move(*form);
    state->typedTransfer = ui::fromUtf8(state->form.TRFCODE);
    state->typedParty = ui::fromUtf8(state->form.partyCode);
    state->animal = animal;
    UpdateForm window(ctx, partyForm(state), request, rowid, nullptr, settings, parent);
    window.runModal();
    // The window is a local object, so the halt and the response are taken from it before it goes.
    window.procedure().passHaltOn();
    return window.response();
}

}  // namespace vlk::animals
