/*
 * Fills WRKTAB02 with the lamb, cancellation and transfer notifications of one flock and breed,
 * and refuses rows whose particulars fall short of the form. compileNotifications empties the
 * table for the chosen register, then runs a lamb routine and a history routine, which share one
 * NotificationCounts for totals and misses. Both go through state "U" and then "R", filter the
 * source records, fill a row as pending and then run the checks, since a refusal overwrites the
 * selection and the posting state. The registered and commercial registers use the same two
 * routines, told apart by a flag that changes filters, tests and step numbers.
 */
#include "analyses/notificationcompile.h"

#include <cctype>
#include <map>
#include <tuple>

#include "batch/frame/batchframework.h"
#include "common/animal/identitystructure.h"
#include "common/codes/codes.h"
#include "common/registry/registryencode.h"
#include "common/selection/worktables.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

AnimalRegistration ReadAnimalRegistration(DataContext& ctx, std::uint32_t animal, Misses* misses)
{
    AnimalRegistration found;
    // Leaving before the read keeps an unrecorded parent (0) out of the misses, so a miss noted
    // below means a number that is set but has no master record.
    if (animal == 0) return found;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMD::ANIMNUMBK) != 0) {
        if (misses) misses->note("Master Animal record of a Parent");
        return found;
    }
    found.identity = std::string(clip(a.rec().IDENNUMB));
    found.registration = std::string(clip(a.rec().REGNUMB));
    // A status of 0 is not looked up, and a number without a code leaves the text blank too;
    // neither is noted as a miss.
    if (a.rec().REGSTATUS != 0) {
        const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, a.rec().REGSTATUS);
        if (code.found()) found.status = std::string(clip(code.code));
    }
    return found;
}

ParentRegistrations ReadParentRegistrations(DataContext& ctx, std::uint32_t animal, Misses& misses)
{
    auto pedigree = ctx.access<ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    if (pedigree->fetch(ADPED::ANIMNUMBK) != 0) {
        misses.note("Pedigree record");
        return {};
    }
    // Both numbers are taken from the pedigree before the parents are read. The braces evaluate
    // left to right, so a missing sire is noted ahead of a missing dam.
    const std::uint32_t sire = pedigree.rec().SIRENUMB;
    const std::uint32_t dam = pedigree.rec().GDAMNUMB;
    return {ReadAnimalRegistration(ctx, sire, &misses), ReadAnimalRegistration(ctx, dam, &misses)};
}


// Reads along the CNOTFLAG key, so the work grows with the transactions of this state in the whole
// file, not with those of the flock. Flock and breed are tested on the master record as it stands
// now: a transaction follows its animal to the flock the master record names.
void walkFlockHistory(DataContext& ctx, std::string_view state, std::uint16_t flock, std::string_view breed,
                      CompileRows& rows, Misses& misses,
                      const std::function<void(const ADHIS::Record&, const ADAMD::Record&)>& each)
{
    auto history = ctx.access<ADHIS01A>();
    auto animals = ctx.access<ADATA01A>();
    history->clear();
    history.rec().CNOTFLAG = std::string(state);
    history->setRange(ADHIS::CNOTFLAGK, 1);
    while (history->next() == 0) {
        // Called ahead of the filters, so the rows read include those of other flocks and those
        // without a master record.
        rows.read();
        // A copy, as is the master record below: `each` may read other tables, and the records it
        // was handed must stay the same while it runs.
        const ADHIS::Record h = history.rec();
        animals->clear();
        animals.rec().ANIMNUMB = h.ANIMNUMB;
        if (animals->fetch(ADAMD::ANIMNUMBK) != 0) {
            misses.note("Master Animal record of a History Transaction");
            continue;
        }
        const ADAMD::Record a = animals.rec();
        if (a.HRDNUMB == flock && equalKeyText(a.BRDCODE, breed)) each(h, a);
    }
}

void historyRow(const ADHIS::Record& h, const ADAMD::Record& a, const ParentRegistrations& parents, bool transfer,
                WRK2::Record& w)
{
    w.INTNUMB = h.HISNUMB;
    w.PRODGROUP = transfer ? "TNT" : "CNT";
    w.PGDESC = transfer ? "Transfer Notification Transactions" : "Cancellation Notification Transactions";
    // The prefix keeps transfers and cancellations apart in the sort text and the identity orders
    // the rows within them: a transfer of "0412" gives "TNT-0412".
    w.STRSORT = std::string(transfer ? "TNT-" : "CNT-") + std::string(clip(trimmed(a.IDENNUMB)));
    w.IDENNUMB = a.IDENNUMB;
    w.NAME = a.NAME;
    w.BRTDATE = a.BRTDATE;
    // History rows carry the transaction's date in LAMBDATE, beside the birth date in BRTDATE;
    // lambRow sets BRTDATE alone.
    w.LAMBDATE = h.TRNDATE;
    w.REGNUMB = a.REGNUMB;
    w.TATNUMB = a.TATNUMB;
    w.SIREIDENNUMB = parents.sire.identity;
    w.BDAMIDENNUMB = parents.dam.identity;
    w.BNOTTYPE = h.CNOTTYPE;
    w.BNOTFLAG = h.CNOTFLAG;
    // These two are the fields reject overwrites, so the caller must run its checks after this
    // call. The other order would turn a refused row back into a pending one.
    w.SELECTED = clip(h.CNOTTYPE) == "P" ? 1 : 0;
    w.POSTED = batch::kPending;
}

bool CheckFlockDesignationMark(DataContext& ctx, std::uint16_t flock, std::string_view breed, Date date)
{
    auto membership = ctx.access<HDHBRB99>();
    membership->clear();
    membership.rec().HRDNUMB = flock;
    membership.rec().BRDCODE = assignString(clip(breed), 3);
    // The marks are looked up by the membership's BRDNUMB, so without a membership there is
    // nothing to ask for. An empty mark text counts as no mark on that date.
    if (membership->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) return false;
    return !common::FlockDesignationMarkOn(ctx, membership.rec().BRDNUMB, date).empty();
}

// Takes "-12.5", "7." and ".5", and refuses "", "+", "." and "1.2.3". At least one digit must be
// seen, which is what rules out a lone sign or point.
bool readsAsNumber(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        // isdigit is undefined for negative values other than EOF, so a character above 127 has to
        // pass through unsigned char first.
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (std::isdigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

namespace {

// ReadAnimalRegistration through the compile's lookup of the master records.
AnimalRegistration registrationOf(AnimalLookup& animals, CodeNames& codes, std::uint32_t number, Misses& misses)
{
    AnimalRegistration found;
    if (number == 0) return found;
    const AnimalFacts* a = animals.find(number);
    if (!a) {
        misses.note("Master Animal record of a Parent");
        return found;
    }
    found.identity = a->identity;
    found.registration = a->registration;
    found.status = codes.code(a->registrationStatus);
    return found;
}

// CheckFlockDesignationMark read once for each flock, breed and date.
class DesignationMarks {
public:
    explicit DesignationMarks(DataContext& ctx) : ctx_(ctx) {}
    bool on(std::uint16_t flock, std::string_view breed, Date date)
    {
        // The breed is clipped so that a padded code and a bare one share an entry. The date
        // belongs in the key because a mark may be in force on one day and not on another.
        const auto key = std::make_tuple(flock, std::string(clip(breed)), date.count());
        const auto at = known_.find(key);
        if (at != known_.end()) return at->second;
        // A false answer is kept as well, so the lambs of a flock without a mark that were born on
        // the same day cost one lookup together.
        return known_[key] = CheckFlockDesignationMark(ctx_, flock, breed, date);
    }

private:
    DataContext& ctx_;
    std::map<std::tuple<std::uint16_t, std::string, std::int32_t>, bool> known_;
};

// Stricter than readsAsNumber: blanks, a sign or a point make it fail, so callers trim first where
// blanks may surround the number.
bool allDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// How a rejection joins the text before it.
enum class Join { Line, Semicolon };

// Adds a reason to those the row already has, so a row that fails several checks lists them in the
// order they ran: "A" and then "B" gives two lines, or "A; B" with Semicolon. It also takes the
// row out of the selection, which the count before printing relies on.
void reject(WRK2::Record& row, const std::string& text, Join join = Join::Line)
{
    const std::string before(clip(row.Rejections));
    if (before.empty())
        row.Rejections = text;
    else
        row.Rejections = before + (join == Join::Line ? "\r\n" : "; ") + text;
    // The joined text is cut to 1000 characters, so the last reasons may be shortened or lost; the
    // row is refused all the same.
    if (row.Rejections.size() > 1000) row.Rejections.resize(1000);
    row.SELECTED = 0;
    row.POSTED = batch::kRefused;
}

// The registration number of the animal the row names as `identity`: one is
// needed; a South African one must be all digits; `validate` checks its
// check digit as well.
void testRegistration(WRK2::Record& row, std::string_view identity, std::string_view number, bool southAfrican,
                      bool validate, Join join)
{
    const std::string iden(clip(identity));
    const std::string_view n = clip(trimmed(number));
    // An all-digit number is judged by `validate` alone, whatever the country. A number such as
    // "AB12" does not get that far: it is refused when `southAfrican` is set and accepted when it
    // is not.
    if (n.empty()) {
        reject(row, "There is not a Registration Number for: " + iden, join);
    } else if (allDigits(n)) {
        if (validate && common::VALIDATEREGISTRATIONNUMBER(n) != 1)
            reject(row, "The Registration Number for: " + iden + " is not a SA Registration Number", join);
    } else if (southAfrican) {
        reject(row, "The Registration Number for: " + iden + " is not Numeric", join);
    }
}

bool oneOf(std::string_view code, std::initializer_list<std::string_view> codes)
{
    for (const std::string_view c : codes)
        if (code == c) return true;
    return false;
}

}  // namespace

bool notifiesHistory(std::string_view code, bool commercial)
{
    // For a commercial animal "002" drops out but "012" stays in, and compileHistory then lists it
    // as a cancellation, because it looks for transfers in the registered register alone.
    return oneOf(code, {"001", "011", "012", "013", "014", "015"}) || (!commercial && code == "002");
}

bool notifiesTransfer(std::string_view code) { return code == "002" || code == "012"; }

namespace {

// The checks every recorded lamb's row meets: its name, its flock's mark on
// its birth date, and a tattoo or an identity ending in four figures (the
// lambing's own identity and no tattoo for a lamb without a master record).
void recordedLambChecks(DesignationMarks& marks, const ADREP::Record& l, const AnimalFacts* lamb, Join nameJoin,
                        WRK2::Record& row)
{
    // The three checks add up and do not stop at the first failure, so one compile shows what is
    // still lacking. `nameJoin` applies to this text; the other two start a new line in both
    // registers.
    if (clip(l.PROGNAME).empty()) reject(row, "An Animal Name is Compulsory for Progeny that are to be Recorded", nameJoin);
    if (!marks.on(l.PROGHRDNUMB, l.BRDCODE, l.CALFDATE))
        reject(row,
               "A Flock Designation Mark (FDM) is Compulsory for Progeny that are to be Recorded\r\nSee Flock/Breed "
               "Parameters for the Progeny's Flock ("
                   + std::to_string(l.PROGHRDNUMB) + ") and Breed (" + std::string(clip(l.BRDCODE)) + ")");
    // Copied into strings because the conditional may yield a temporary, which is gone at the end
    // of the statement; a view of it would dangle.
    const std::string tattoo(clip(lamb ? lamb->tattoo : std::string()));
    const std::string identity(clip(lamb ? lamb->identity : l.PROGIDEN));
    // An identity shorter than four characters is tested whole. "ZA-0417" gives "0417" and passes,
    // "77" passes, "041B" fails, and a blank identity fails because allDigits refuses an empty
    // text. With a tattoo the ending does not matter.
    const std::string last4 = identity.size() >= 4 ? identity.substr(identity.size() - 4) : identity;
    if (tattoo.empty() && !allDigits(last4))
        reject(row, "There is not a Tattoo Number and the Last 4 Characters of the Progeny Identity is not Numeric.\r\n"
                    "Assign a Tattoo Number to the Progeny if an Alpha or Alphanumeric Number is used as the Progeny "
                    "Identity.");
}

void lambRow(const ADREP::Record& l, const AnimalRegistration& sire, const AnimalRegistration& dam,
             const std::string& required, WRK2::Record& w)
{
    w.INTNUMB = l.BNOTNUMB;
    w.PRODGROUP = "LNT";
    w.PGDESC = "Lamb Notification Transactions";
    // Sorts by dam and then by lamb: dam "D12" and lamb "0417" give "LNT-D12-0417".
    w.STRSORT = "LNT-" + dam.identity + "-" + std::string(clip(trimmed(l.PROGIDEN)));
    w.IDENNUMB = l.PROGIDEN;
    w.NAME = l.PROGNAME;
    w.BRTDATE = l.CALFDATE;
    w.SIREIDENNUMB = sire.identity;
    w.BDAMIDENNUMB = dam.identity;
    // In a lamb row SYSCODE02 is the registration status required for the lamb; in a transfer row
    // primaryBuyer puts the society's transfer code there.
    w.SYSCODE02 = required;
    w.BNOTTYPE = l.BNOTTYPE;
    w.BNOTFLAG = l.BNOTFLAG;
    w.SELECTED = clip(l.BNOTTYPE) == "P" ? 1 : 0;
    w.POSTED = batch::kPending;
}

// Whether the register lists a lambing of this state by the dam's and the
// lamb's registration statuses; `lamb` the lamb's facts when it is recorded.
bool lambListed(bool commercial, bool unresolved, const std::string& damStatus, const std::string& required,
                const ADREP::Record& l, const AnimalFacts* lamb, CodeNames& codes)
{
    if (commercial) {
        if (required != "002" || l.PROGNUMB == 0) return false;
        // The lamb must be on file, have no registration number yet and have the in-flock code
        // "000". The null test comes first because a lamb number may have no master record.
        return lamb && clip(lamb->registration).empty() && codes.code(lamb->inFlock) == "000";
    }
    // A dam of status "003" or "007" is listed while the notification is "U" and no longer once it
    // is "R". One of "004" is listed in both states, but only for a lamb required as "001".
    if (!(unresolved ? oneOf(damStatus, {"001", "003", "004", "007"}) : oneOf(damStatus, {"001", "004"})))
        return false;
    return damStatus != "004" || required == "001";
}

// The registrations the form needs of the sire, the surrogate of an embryo
// and the dam, each refused into the row's texts.
void testLambRegistrations(AnimalLookup& animals, CodeNames& codes, NotificationCounts& counts, bool commercial,
                           bool unresolved, const ADREP::Record& l, const AnimalFacts* lamb, const std::string& required,
                           const AnimalRegistration& sire, const AnimalRegistration& dam, Join nameJoin, WRK2::Record& w)
{
    const bool southAfrican = clip(trimmed(codes.code(l.COUNTRY))) == "ZA";
    // With impregnation "004" the lambing's ANIMNUMB is the surrogate, while GDAMNUMB remains the
    // biological dam. The sire is then tested whatever its status, the surrogate only when its
    // status is "001".
    if (codes.code(l.IMPREGNATION) == "004") {
        const AnimalRegistration surrogate = registrationOf(animals, codes, l.ANIMNUMB, counts.misses);
        w.SDAMIDENNUMB = surrogate.identity;
        if (!commercial && lamb && required == "001" && clip(lamb->blood).empty())
            reject(w, "There is not a Blood Typing or DNA Number for: " + std::string(clip(lamb->identity)));
        testRegistration(w, w.SIREIDENNUMB, sire.registration, southAfrican, false, nameJoin);
        if (surrogate.status == "001")
            testRegistration(w, w.SDAMIDENNUMB, surrogate.registration, southAfrican, !commercial, nameJoin);
    } else if ((!commercial && required == "001") || sire.status == "001" || sire.status == "006") {
        // Here the sire's own status can decide: for a lamb required as "002", a sire of "001" or
        // "006" is tested and one of "004" is not. As for an embryo, the check digit of the sire's
        // number is left out.
        testRegistration(w, w.SIREIDENNUMB, sire.registration, southAfrican, false, nameJoin);
    }
    // The conditional splits on the whole `commercial && !unresolved`: a rejected commercial
    // lambing tests a dam of "001" alone, while the other three combinations take "007" as well.
    const bool damTested = commercial && !unresolved ? dam.status == "001" : oneOf(dam.status, {"001", "007"});
    if (damTested) testRegistration(w, w.BDAMIDENNUMB, dam.registration, southAfrican, !commercial, nameJoin);
}

// The lambings of both states, registered (or commercial) as the Parts of
// the two registers tell them apart.
void compileNotificationLambs(DataContext& ctx, bool commercial, const NotificationPair& pair,
                              NotificationCounts& counts, WorkerProgress& progress)
{
    const std::string_view procedure = commercial ? kCommercialNotifications : kRegisteredNotifications;
    CodeNames codes(ctx, &counts.misses);
    CompileRows rows(ctx, procedure, commercial ? 13 : 15, "WRKTAB02", progress);
    AnimalLookup animals(ctx, procedure, commercial ? 14 : 16);
    DesignationMarks marks(ctx);
    auto lambings = ctx.access<ADREP01A>();
    auto row = ctx.access<WRKTAB02>();
    const bool crossbred = equalKeyText(pair.breed, "SXS") || equalKeyText(pair.breed, "GXG");
    const Join nameJoin = commercial ? Join::Semicolon : Join::Line;
    for (const char* state : {"U", "R"}) {
        const bool unresolved = *state == 'U';
        const std::uint16_t addStep = commercial ? (unresolved ? 16 : 19) : (unresolved ? 18 : 21);
        LookupBlock<ADREP::Record> block(animals, [&](const ADREP::Record& l) {
            const AnimalFacts* damOnFile = animals.find(l.GDAMNUMB);
            if (!damOnFile) {
                counts.misses.note("Master Animal record of a Genetic Dam");
                return;
            }
            if (damOnFile->flock != pair.flock) return;
            const std::string& required = codes.code(l.REQREGSTS);
            const bool recorded = required == "001" || required == "002";
            // A null `lamb` has three causes: no recording required, no lamb number, or a number
            // not on file. For a lamb to be recorded, recordedLambChecks then falls back on the
            // lambing's own identity.
            const AnimalFacts* lamb = l.PROGNUMB != 0 && recorded ? animals.find(l.PROGNUMB) : nullptr;
            if (!lambListed(commercial, unresolved, codes.code(damOnFile->registrationStatus), required, l, lamb, codes))
                return;
            const AnimalRegistration sire = registrationOf(animals, codes, l.SIRENUMB, counts.misses);
            const AnimalRegistration dam = registrationOf(animals, codes, l.GDAMNUMB, counts.misses);
            WRK2::Record& w = rows.next(row, addStep);
            // Goes before the tests, which read the parents' identities from the row and may
            // refuse it; run later, it would reset SELECTED and POSTED and undo a refusal.
            lambRow(l, sire, dam, required, w);
            testLambRegistrations(animals, codes, counts, commercial, unresolved, l, lamb, required, sire, dam,
                                  nameJoin, w);
            if (recorded) recordedLambChecks(marks, l, lamb, nameJoin, w);
            ++counts.lambs;
        });
        lambings->clear();
        lambings.rec().BNOTFLAG = state;
        lambings->setRange(ADREP::BNOTFLAGK, 1);
        while (lambings->next() == 0) {
            rows.read();
            const ADREP::Record& l = lambings.rec();
            // For the pairs "SXS" and "GXG" the commercial register takes unresolved lambings
            // whatever the dam's breed; in the "R" pass the breed has to match again. The flock is
            // tested later, in the callback, as it comes from the dam's master record.
            if (!equalKeyText(l.DAMBRDCODE, pair.breed) && !(commercial && unresolved && crossbred)) continue;
            // Names the animals the callback may look up: dam, sire, lamb and surrogate. A further
            // one looked up there should be named here too.
            block.add(l, {l.GDAMNUMB, l.SIRENUMB, l.PROGNUMB, l.ANIMNUMB});
        }
        // Has to stay inside the loop: the callback holds this pass's `unresolved` and `addStep`
        // by reference, so lambings still waiting must be worked off before those go out of scope.
        block.finish();
    }
    rows.commit();
}


// The transfer's primary buyer: the society's transfer code and the buyer's
// particulars, or the rejection of a transfer without one.
void primaryBuyer(DataContext& ctx, const NotificationPair& pair, const ADHIS::Record& h, WRK2::Record& w)
{
    auto buyers = ctx.access<ADHIS01C>();
    buyers->clear();
    buyers.rec().HISNUMB = h.HISNUMB;
    buyers.rec().PRMOWNER = 1;
    if (buyers->fetch(ADBUY::HISNUMBPRMOWNERK) != 0) {
        reject(w, "There is not Particulars regarding a Primary Buyer for: " + std::string(clip(w.IDENNUMB)));
        return;
    }
    w.SYSCODE02 = common::EncodeRegisAuthorityTRFC(ctx, pair.breed, pair.species, buyers.rec().TRFCODE);
    auto buyer = ctx.access<GUSER04A>();
    buyer->clear();
    buyer.rec().BUYNUMB = buyers.rec().BUYNUMB;
    // A buyer number not on file does not refuse the row: the transfer code is already set, and
    // the name, telephone numbers and address stay blank.
    if (buyer->fetch(GUBUY::BUYNUMBK) != 0) return;
    w.BUYERNAME = buyer.rec().BUYERNAME;
    w.TELNUMBER = buyer.rec().TELNUMBER;
    w.CELLNUMBER = buyer.rec().CELLNUMBER;
    w.PosAddr = buyer.rec().PosAddr;
}

void compileHistory(DataContext& ctx, bool commercial, const NotificationPair& pair, NotificationCounts& counts,
                    WorkerProgress& progress)
{
    const std::string_view procedure = commercial ? kCommercialNotifications : kRegisteredNotifications;
    CodeNames codes(ctx, &counts.misses);
    CompileRows rows(ctx, procedure, commercial ? 20 : 22, "WRKTAB02", progress);
    auto row = ctx.access<WRKTAB02>();
    for (const char* state : {"U", "R"}) {
        const bool unresolved = *state == 'U';
        const std::uint16_t addStep = commercial ? (unresolved ? 23 : 26) : (unresolved ? 25 : 28);
        walkFlockHistory(ctx, state, pair.flock, pair.breed, rows, counts.misses,
                         [&](const ADHIS::Record& h, const ADAMD::Record& a) {
            // Registered animals are those of status "001", commercial ones those of "004". A
            // commercial animal without a registration number is passed over, whereas a registered
            // one is listed and refused below.
            if (codes.code(a.REGSTATUS) != (commercial ? "004" : "001")) return;
            if (commercial && clip(a.REGNUMB).empty()) return;
            const std::string code = codes.code(h.CANCODE);
            if (!notifiesHistory(code, commercial)) return;
            const bool transfer = !commercial && notifiesTransfer(code);
            const ParentRegistrations parents = ReadParentRegistrations(ctx, a.ANIMNUMB, counts.misses);
            // Fields that historyRow does not set, such as the buyer's particulars and Rejections,
            // would otherwise carry over from the row before.
            row->clear();
            WRK2::Record& w = row.rec();
            historyRow(h, a, parents, transfer, w);
            w.SYSCODE01 = common::EncodeRegisAuthorityCANC(ctx, pair.breed, pair.species, h.CANCODE);
            if (transfer) primaryBuyer(ctx, pair, h, w);
            const std::string iden(clip(a.IDENNUMB));
            if (commercial) {
                // The looser test of the two: "12.5" passes here and would be refused in the
                // registered branch, which takes digits alone.
                if (!readsAsNumber(a.REGNUMB))
                    reject(w, "The Registration Number for: " + iden + " is not Numeric", Join::Semicolon);
            } else if (clip(a.REGNUMB).empty()) {
                reject(w, "There is not a Registration Number for: " + iden);
            } else if (!allDigits(clip(trimmed(a.REGNUMB)))) {
                reject(w, "The Registration Number for: " + iden + " is not Numeric");
            }
            rows.add(row.manager(), addStep);
            // The conditional yields the counter itself and not a copy, so the increment lands in
            // `counts`.
            ++(transfer ? counts.transfers : counts.cancellations);
        });
    }
    rows.commit();
}

}  // namespace

void CompileLambNotifications(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                              WorkerProgress& progress)
{
    compileNotificationLambs(ctx, false, pair, counts, progress);
}

void CompileHistoryNotifications(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                                 WorkerProgress& progress)
{
    compileHistory(ctx, false, pair, counts, progress);
}

void CompileCommercialLambNotifications(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                                        WorkerProgress& progress)
{
    compileNotificationLambs(ctx, true, pair, counts, progress);
}

void CompileCommercialCancellations(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                                    WorkerProgress& progress)
{
    compileHistory(ctx, true, pair, counts, progress);
}

NotificationCounts compileNotifications(DataContext& ctx, bool commercial, const NotificationPair& pair,
                                        WorkerProgress& progress)
{
    NotificationCounts counts;
    // Done once, ahead of both routines: they add to the same table, so emptying it between them
    // would lose the lambs.
    common::EMPTYWORKTABLE02(ctx, commercial ? kCommercialNotifications : kRegisteredNotifications);
    if (commercial) {
        CompileCommercialLambNotifications(ctx, pair, counts, progress);
        CompileCommercialCancellations(ctx, pair, counts, progress);
    } else {
        CompileLambNotifications(ctx, pair, counts, progress);
        CompileHistoryNotifications(ctx, pair, counts, progress);
    }
    return counts;
}

}  // namespace vlk::analyses
