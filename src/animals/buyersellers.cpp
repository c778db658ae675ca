/*
 * Opens, checks, saves and deletes the buyer and seller rows of an animal's transaction, with one
 * form for both. The party selects the table, the record and the procedure name through small
 * helpers, so both sides go through the same steps. A form comes from openParty, takes typed codes
 * through the accept functions and lookup choices through the choose functions, passes
 * partyOkChecks and is written by saveParty. Beside each record the form keeps a copy as read,
 * against which a change is saved. deleteParty needs no form, only the rowid.
 */
#include "animals/buyersellers.h"

#include <vector>

#include "common/animal/animalstepping.h"
#include "animals/masterrecord.h"
#include "animals/historybrowse.h"
#include "animals/masterrecordcodes.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

void warn(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

// This and the helpers below must pick the same side: the table manager gets the record as an
// untyped pointer and cannot tell a buyer's record from a seller's.
const TableDecl& tableOf(Party party)
{
    return party == Party::Buyer ? ADHIS01C_decl : ADHIS01D_decl;
}
std::string_view procedureOf(Party party)
{
    return party == Party::Buyer ? BuyerProcedure : SellerProcedure;
}
// Points into the form itself, so it is valid only while that form exists.
void* rowOf(PartyForm& form)
{
    return form.party == Party::Buyer ? static_cast<void*>(&form.buyer) : static_cast<void*>(&form.seller);
}
void* asReadOf(PartyForm& form)
{
    return form.party == Party::Buyer ? static_cast<void*>(&form.buyerAsRead) : static_cast<void*>(&form.sellerAsRead);
}

// Codes under which a transaction may have several buyers. Under any other code a second buyer
// cannot be added, and the buyer is the primary owner.
bool coOwners(std::string_view transferCode)
{
    return codeIn(transferCode, {"002", "003"});
}

// Sets the code, its description and its number together, so the three always agree. For a buyer
// it also settles the primary owner box.
void setTransfer(PartyForm& form, const CodeFound& found)
{
    form.TRFCODE = found.code;
    form.TRFDESC = found.description;
    const auto number = static_cast<std::uint16_t>(found.number);
    if (form.party == Party::Buyer) {
        form.buyer.TRFCODE = number;
        // Number 0 leaves the primary owner and its lock as they were.
        if (number == 0) return;
        // A code outside 002 and 003 locks the box and sets the owner to 1; 002 or 003 unlocks it
        // and leaves the value as it stands.
        form.primaryLocked = !coOwners(found.code);
        if (form.primaryLocked) form.buyer.PRMOWNER = 1;
    } else {
        form.seller.TRFCODE = number;
    }
}

void clearTransfer(PartyForm& form)
{
    form.TRFCODE.clear();
    form.TRFDESC.clear();
    (form.party == Party::Buyer ? form.buyer.TRFCODE : form.seller.TRFCODE) = 0;
}

void setPartyNumber(PartyForm& form, std::uint32_t number)
{
    (form.party == Party::Buyer ? form.buyer.BUYNUMB : form.seller.SELNUMB) = number;
}
std::uint32_t partyNumber(const PartyForm& form)
{
    return form.party == Party::Buyer ? form.buyer.BUYNUMB : form.seller.SELNUMB;
}

struct PartyFound {
    std::uint32_t number = 0;
    std::string code, name;
};

// Gives nullopt for number 0 without a read, and for any failed fetch; callers cannot tell a
// missing party from a read error.
std::optional<PartyFound> partyByNumber(DataContext& ctx, Party party, std::uint32_t number)
{
    if (number == 0) return std::nullopt;
    if (party == Party::Buyer) {
        auto b = ctx.access<GUABUY99>();
        b->clear();
        b.rec().BUYNUMB = number;
        if (b->fetch(GUBUYZ::BUYNUMBK) != 0) return std::nullopt;
        return PartyFound{number, std::string(clip(b.rec().BUYERCODE)), std::string(clip(b.rec().BUYERNAME))};
    }
    auto s = ctx.access<GUASEL99>();
    s->clear();
    s.rec().SELNUMB = number;
    if (s->fetch(GUSELZ::SELNUMBK) != 0) return std::nullopt;
    return PartyFound{number, std::string(clip(s.rec().SELLERCODE)), std::string(clip(s.rec().SELLERNAME))};
}

// Returns the code as it is stored, not as it was typed. A blank code is not tested here, so the
// caller must deal with it first.
std::optional<PartyFound> partyByCode(DataContext& ctx, Party party, std::string_view code)
{
    if (party == Party::Buyer) {
        auto b = ctx.access<GUABUY99>();
        b->clear();
        b.rec().BUYERCODE = std::string(code);
        if (b->fetch(GUBUYZ::BUYERCODEK) != 0) return std::nullopt;
        return PartyFound{b.rec().BUYNUMB, std::string(clip(b.rec().BUYERCODE)), std::string(clip(b.rec().BUYERNAME))};
    }
    auto s = ctx.access<GUASEL99>();
    s->clear();
    s.rec().SELLERCODE = std::string(code);
    if (s->fetch(GUSELZ::SELLERCODEK) != 0) return std::nullopt;
    return PartyFound{s.rec().SELNUMB, std::string(clip(s.rec().SELLERCODE)), std::string(clip(s.rec().SELLERNAME))};
}

// The transaction's buyer rows but the one being edited.
std::vector<ADBUY::Record> otherBuyers(DataContext& ctx, const PartyForm& form)
{
    std::vector<ADBUY::Record> out;
    TableManager& t = ctx.manager(ADHIS01C_decl);
    // Looks up the rowids by transaction number, then reads each row. A form not yet inserted has
    // rowid 0, while one being changed has its own row left out.
    const auto rows = t.rowidsWhere(ADBUY::HISNUMBK.index, {SqlValue(std::int64_t{form.HISNUMB})});
    if (!rows) return out;
    ADBUY::Record r;
    for (std::int64_t rowid : *rows)
        if (rowid != form.rowid && t.readStored(rowid, &r) == 0) out.push_back(r);
    return out;
}

}  // namespace

// Gives nullopt when the form may not open: for number 0 without a message, for a transaction or
// animal that cannot be read, for a transaction of the wrong kind, and for a stored row that
// cannot be read.
std::optional<PartyForm> openParty(DataContext& ctx, Party party, Request request, std::uint32_t number,
                                   std::int64_t rowid, std::uint32_t animal, UserPort& port)
{
    if (number == 0) return std::nullopt;
    PartyForm form;
    form.party = party;
    form.request = request;
    form.HISNUMB = number;
    // The rowid passed in is ignored for an insert, as there is no row yet.
    form.rowid = request == Request::Insert ? 0 : rowid;

    const auto history = readTransaction(ctx, number, port);
    if (!history) return std::nullopt;
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, history->CANCODE);
    if (!code.found()) {
        warn(port, "Unable to read Cancellation System Code record:\r" + common::readErrorText(ctx, code.rc));
        return std::nullopt;
    }
    const bool buyers = party == Party::Buyer;
    // The cancellation code decides which party fits: with 020 a seller form goes on, while a
    // buyer form is refused with the text that this is not a sale.
    if (buyers ? !codeIn(code.code, {"002", "012", "013", "015"}) : !codeIn(code.code, {"020", "888"})) {
        warn(port, buyers ? NotASaleText : NotAPurchaseText);
        return std::nullopt;
    }
    const auto a = common::readShownAnimal(ctx, animal, port);
    if (!a) return std::nullopt;

    const std::string who = buyers ? "Buyer" : "Seller";
    if (request == Request::Insert) {
        form.caption = "Add a " + who + " Record for: ";
    } else if (request == Request::Change) {
        form.caption = "Edit " + who + " Record for: ";
    }
    // Only an insert or a change has set a caption by now; any other request gets the plain text
    // without the animal.
    form.caption = form.caption.empty() ? std::string("View Record") : common::animalCaption(form.caption, *a);

    if (request == Request::Insert) {
        // Both records take the transaction number, though only the chosen party's is ever
        // written.
        form.buyer.HISNUMB = number;
        form.seller.HISNUMB = number;
        return form;
    }
    // Fills only the chosen party's record; the other keeps its initial values.
    if (const int rc = ctx.manager(tableOf(party)).readStored(rowid, rowOf(form)); rc != 0) {
        warn(port, "Unable to read " + who + " record:\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    // Copied before the steps below can touch the record, since a later save compares the stored
    // row with these copies.
    form.buyerAsRead = form.buyer;
    form.sellerAsRead = form.seller;
    if (const auto transfer = codeByNumber(ctx, CodeTable::System, form.transferCode())) {
        // Only the texts and the lock are wanted from setTransfer here. Without this, a row stored
        // with 0 under a single-owner code would turn to 1 merely by being opened.
        const std::uint8_t primary = form.buyer.PRMOWNER;
        setTransfer(form, *transfer);
        form.buyer.PRMOWNER = primary;   // the box's state, not its value
    }
    // A party that is no longer found leaves the code and name blank, but its number stays in the
    // record.
    if (const auto p = partyByNumber(ctx, party, partyNumber(form))) {
        form.partyCode = p->code;
        form.partyName = p->name;
    }
    return form;
}

// Takes a code typed by the user. If it is not found, the form keeps its former transfer and the
// caller is told to open the lookup.
PartyOutcome acceptTransferCode(DataContext& ctx, PartyForm& form, std::string_view typed)
{
    // A blank entry stands for code 000, which must itself be found like any other.
    const std::string code = clip(typed).empty() ? std::string("000") : threeDigits(clip(typed));
    const auto found = codeByText(ctx, CodeTable::System, "TRFC", "000", code);
    if (!found) return {FieldResult::OpenLookup, PartyControl::TransferCode};
    setTransfer(form, *found);
    return {};
}

// Takes the lookup's answer. Unlike a mistyped code, no choice, or a number that cannot be read,
// clears the transfer and refuses the field.
PartyOutcome chooseTransferCode(DataContext& ctx, PartyForm& form, std::optional<std::uint16_t> number)
{
    const auto found = number ? codeByNumber(ctx, CodeTable::System, *number) : std::nullopt;
    if (!found) {
        clearTransfer(form);
        return {FieldResult::Refused, PartyControl::TransferCode};
    }
    setTransfer(form, *found);
    return {};
}

// A blank entry clears the party and is accepted, so the user can leave the field; partyOkChecks
// refuses the missing party later.
PartyOutcome acceptPartyCode(DataContext& ctx, PartyForm& form, std::string_view typed)
{
    if (clip(typed).empty()) {
        setPartyNumber(form, 0);
        form.partyCode.clear();
        form.partyName.clear();
        return {};
    }
    const auto found = partyByCode(ctx, form.party, clip(typed));
    // The former party stays in the form while the lookup is open.
    if (!found) return {FieldResult::OpenLookup, PartyControl::PartyCode};
    setPartyNumber(form, found->number);
    form.partyCode = found->code;
    form.partyName = found->name;
    return {};
}

// No choice or an unknown number clears number, code and name together, so no name is left
// standing beside number 0.
PartyOutcome choosePartyCode(DataContext& ctx, PartyForm& form, std::optional<std::uint32_t> number)
{
    const auto found = number ? partyByNumber(ctx, form.party, *number) : std::nullopt;
    if (!found) {
        setPartyNumber(form, 0);
        form.partyCode.clear();
        form.partyName.clear();
        return {FieldResult::Refused, PartyControl::PartyCode};
    }
    setPartyNumber(form, found->number);
    form.partyCode = found->code;
    form.partyName = found->name;
    return {};
}

// Stops at the first failure and names the control to return to. Both parties need a transfer code
// and a party number; the remaining checks concern buyers alone.
PartyOutcome partyOkChecks(DataContext& ctx, PartyForm& form, UserPort& port)
{
    if (form.transferCode() == 0) return {FieldResult::Refused, PartyControl::TransferCode};
    if (partyNumber(form) == 0) return {FieldResult::Refused, PartyControl::PartyCode};
    if (form.party == Party::Seller) return {};

    const std::vector<ADBUY::Record> others = otherBuyers(ctx, form);
    // Co-owners must share one transfer code: if another row holds 002, a form with 003 is
    // refused. The first differing row settles it.
    if (coOwners(form.TRFCODE)) {
        for (const ADBUY::Record& r : others) {
            if (r.TRFCODE == form.buyer.TRFCODE) continue;
            warn(port, SameTransferCodeText);
            return {FieldResult::Refused, PartyControl::TransferCode};
        }
    } else if (form.inserting() && !others.empty()) {
        // The test is made only when adding, so a buyer already stored can still be edited.
        warn(port, SingleBuyerText);
        return {FieldResult::Refused, PartyControl::TransferCode};
    }
    // Only the primary owner carries the price. For another owner a price of 250.00 is set to 0.00
    // and the user told, but the form still passes.
    if (form.buyer.PRMOWNER == 0 && form.buyer.PRICE > Decimal::fromUnits(0, 2)) {
        form.buyer.PRICE = Decimal::fromUnits(0, 2);
        port.message(PrimaryPriceText, "Information", Icon::Exclamation, Button::Ok);
    }
    return {};
}

// Returns 0 once the row is written, otherwise the code of the step that failed, with the write
// rolled back. It repeats none of partyOkChecks, so that must be called first.
int saveParty(DataContext& ctx, PartyForm& form, std::string_view login, UserPort& port)
{
    // Works on the form it is given by writeAsTyped, and stamps user, date and time there just
    // before the write.
    const auto write = [&](PartyForm& work) {
        const std::string user(clip(login));
        if (work.party == Party::Buyer) {
            work.buyer.USERNAME = user;
            work.buyer.USERDATE = Date::today();
            work.buyer.USERTIME = Time::now();
        } else {
            work.seller.USERNAME = user;
            work.seller.USERDATE = Date::today();
            work.seller.USERTIME = Time::now();
        }
        const TableDecl& table = tableOf(work.party);
        TableManager& t = ctx.manager(table);
        int rc = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, procedureOf(work.party), 1, table.label);
            if (work.inserting()) {
                // The buffer is cleared first, so nothing of a row handled earlier gets into the
                // new one. The record is validated before the insert, and the new rowid is taken
                // straight after it.
                t.clear();
                t.copyRecordFrom(rowOf(work));
                rc = t.validateRecord(true);
                if (rc == 0) rc = t.insert();
                if (rc == 0) work.rowid = t.currentRowid();
            } else {
                // The stored row must be fetched first, so that the update has a current row; if
                // it is gone, the code is returned and nothing is written. The copy as read then
                // lets the update notice a change made since the form was opened.
                rc = t.fetchRowid(work.rowid);
                if (rc == 0) {
                    t.copyRecordFrom(rowOf(work));
                    rc = t.validateRecord(true);
                    if (rc == 0) rc = t.updateIfUnchanged(asReadOf(work));
                }
            }
            if (rc != 0) {
                scope.rollback();
            } else {
                common::commitOrHalt(scope, ctx, procedureOf(work.party), 1, table.label);
            }
        }
        if (rc == 0) {
            // The row as written becomes the copy as read, so a second save from the same form is
            // not taken for a clash with the first.
            work.buyerAsRead = work.buyer;
            work.sellerAsRead = work.seller;
        }
        return rc;
    };
    // The last function carries the copies as read from the working copy back to the form.
    const int rc = writeAsTyped(form, write, [](PartyForm& kept, const PartyForm& copy) {
        kept.buyerAsRead = copy.buyerAsRead;
        kept.sellerAsRead = copy.sellerAsRead;
    });
    if (rc != 0) return rc;
    // Checked after the write and only warned about, because co-owners are entered one at a time
    // and the count may be wrong in between. This row and one other both marked give 2 and a
    // warning; so does 0. The row stays saved and the result is still 0.
    if (form.party == Party::Buyer && coOwners(form.TRFCODE)) {
        int primary = form.buyer.PRMOWNER != 0 ? 1 : 0;
        for (const ADBUY::Record& r : otherBuyers(ctx, form)) primary += r.PRMOWNER != 0 ? 1 : 0;
        if (primary != 1) warn(port, OnePrimaryOwnerText);
    }
    return 0;
}

// The right is tested before the question is put, and the row is touched only after both.
Response deleteParty(DataContext& ctx, AccessControl& access, Party party, std::int64_t rowid, UserPort& port)
{
    if (!requireEntry(access, port, historyBrowseRights(),
                      party == Party::Buyer ? BuyerDeleteEntry : SellerDeleteEntry))
        return Response::Cancelled;
    // No is the default button, and any answer but Yes cancels.
    if (port.message(ShortDeleteQuestion, ErrorManager::title(Msg::ConfirmDelete), Icon::Question,
                     Button::Yes | Button::No, Button::No) != Button::Yes)
        return Response::Cancelled;
    const TableDecl& table = tableOf(party);
    TableManager& t = ctx.manager(table);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedureOf(party), 2, table.label);
    // A row another user deleted meanwhile is gone already.
    if (t.fetchRowid(rowid) != 0) return Response::Cancelled;
    // By now the row was found, so a failure here is a real error and goes to the error handler
    // instead of counting as cancelled.
    if (const int rc = t.remove(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedureOf(party), 3, 1, rc, table.label, ErrorManager::lastError().text,
                                   party == Party::Buyer ? "Unable to Delete Buyer Record"
                                                         : "Unable to Delete Seller Record");
    common::commitOrHalt(scope, ctx, procedureOf(party), 2, table.label);
    // Reported only after the commit, so the caller can take the row as gone.
    return Response::Completed;
}

}  // namespace vlk::animals
