// The animal information import's master pass: each staged row made into an
// animal of the chosen flock with an empty pedigree (and, for one that has
// left the flock, the history transaction of its leaving, already accepted by
// the registry), or matched to the animal that holds its registration number.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/registrybreeds.h"
#include "common/registry/registrydecode.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB12.h"
#include "exchange/animalinformation.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

namespace {

// Name handed to the halting calls of the pass; the number beside it in such a call tells which
// step failed.
constexpr std::string_view kProcedure = kAnimalInformation;
// Tables the pass writes, named when a write block starts or commits. HDATA01A, HDATA01B and
// GDATA01A are only read here, so they are not in the list.
constexpr std::string_view kTables = "ADATA01A,ADATA01B,ADHIS01A,WRKTAB12,WRKTAB01";

// A copy of one staged row with the rowid that finds it again. The copy keeps the values steady
// while writeBack changes the stored row through another buffer.
struct Staged {
    WRKC::Record row;
    std::int64_t rowid = 0;
};

// Blank text gives false, so a missing registration number or blank FDM letters never pass as
// numeric.
bool digitsOnly(std::string_view t)
{
    t = trimmed(t);
    return !t.empty() && numericText(t);
}

// Takes the staged rows in walk order and settles each before the next is read: handle refuses it,
// matches it or passes it to create. Later rows therefore meet the animals made from earlier ones,
// which the duplicate checks and the next free animal number rely on.
class MasterPass {
public:
    MasterPass(DataContext& ctx, std::uint16_t flock, Date today, AnimalImportOutcome& outcome,
               WorkerProgress* progress)
        : ctx_(ctx), flock_(flock), today_(today), outcome_(outcome), progress_(progress), walk_(ctx.db(), ctx.errors()),
          look_(ctx.db(), ctx.errors())
    {
        // Buffers of their own over the caller's staged rows: one walks them,
        // one finds the rows a row names, while the passes write back.
        walk_.shareWorkTablesWith(ctx);
        look_.shareWorkTablesWith(ctx);
    }

    void run()
    {
        {
            // Read only to prove that the flock exists; the record itself is not used. A flock
            // number without a record halts the pass before any write block is opened.
            auto f = ctx_.access<HDATA01A>();
            f->clear();
            f.rec().HRDNUMB = flock_;
            common::fetchOrHalt(f.manager(), HDHBS::FLKNUMBK, kProcedure, 15, "Unable to Read Flock Record");
        }
        auto scope = begin(16);
        std::uint32_t counter = 0;
        // The staged rows a row at a time, so the pass takes little memory
        // however long the file; a write back changes only the row's animal,
        // not its place in the walk.
        auto w = walk_.access<WRKTAB12>();
        w->clear();
        // This order decides which of several rows for the same animal is met first, and so which
        // one can create it. firstStaged compares by the same generation and birth date and must
        // be changed together with this key.
        w->setOrder(WRKC::GENBRTDATEK);
        if (progress_) progress_->cycleAt(256);
        while (w->next() == 0) {
            // Commits before the row at hand is handled, so a block holds 255 rows: rows 1 to 255,
            // then row 256 starts the next with the counter at 1, and row 511 brings the following
            // commit.
            if (++counter == 256) {
                common::commitOrHalt(*scope, ctx_, kProcedure, 17, kTables);
                counter = 1;
                // The finished block is committed before its successor is opened, so the two are
                // never both pending.
                scope = begin(17);
            }
            // The counter starts again with each block, so the bar runs round in cycles instead of
            // showing a share of the whole file.
            if (progress_) progress_->moveTo(static_cast<int>(counter));
            handle(Staged{w.rec(), w->currentRowid()});
        }
        // Commits the last, usually partly filled, block; with no staged rows it closes an empty
        // one.
        common::commitOrHalt(*scope, ctx_, kProcedure, 17, kTables);
    }

private:
    std::unique_ptr<WriteScope> begin(std::uint16_t step)
    {
        auto scope = std::make_unique<WriteScope>(ctx_);
        common::haltUnlessStarted(*scope, ctx_, kProcedure, step, kTables);
        return scope;
    }


    // A logged line does not by itself mean that the row was dropped: identity and handle also log
    // a clash when they go on to try another number.
    void log(const WRKC::Record& r, std::string message)
    {
        outcome_.errors.push_back({leftClipped(r.ANIMIDEN), std::move(message)});
    }

    // Turns a three-digit system code into the number that the animal record stores. A code that
    // cannot be read is a fault of the set-up, not of the row, so it goes to the halt and not to
    // the import log.
    std::uint16_t codeNumber(std::string_view category, const std::string& code, std::uint16_t step,
                             const std::string& message)
    {
        const common::SystemCodeRead c = common::FindSystemCode(ctx_, category, "000", code);
        if (!c.found()) common::haltOnFailedRead(ctx_, c, kProcedure, step, message);
        return c.number;
    }

    // The animal of the data set with `value` in the field of `key`, or none.
    std::optional<ADAMDZ::Record> holder(KeyId key, const std::function<void(ADAMDZ::Record&)>& set)
    {
        auto a = ctx_.access<ZADATA01AZ>();
        a->clear();
        set(a.rec());
        // Not finding a record is an ordinary answer here and gives nullopt. Another read error
        // halts, since taking it for "no such animal" could create a duplicate.
        const int rc = a->fetch(key);
        if (rc == 0) return a.rec();
        if (rc != ErrorCode::NoRecord)
            common::haltOnFailedRead(a.manager(), kProcedure, 9, rc, "Unable to read ZADATA01AZ Table");
        return std::nullopt;
    }
    std::optional<ADAMDZ::Record> byRegistration(const std::string& number)
    {
        return holder(ADAMDZ::REGNUMBK, [&](ADAMDZ::Record& r) { r.REGNUMB = number; });
    }
    std::optional<ADAMDZ::Record> byTattoo(const std::string& tattoo)
    {
        return holder(ADAMDZ::TATNUMBK, [&](ADAMDZ::Record& r) { r.TATNUMB = tattoo; });
    }
    // Identity numbers are looked up within the chosen flock only, while registration and tattoo
    // numbers are looked up without a flock. The same identity in another flock is no clash.
    std::optional<ADAMDZ::Record> byIdentity(const std::string& identity)
    {
        return holder(ADAMDZ::FLKIDENNUMBK, [&](ADAMDZ::Record& r) {
            r.HRDNUMB = flock_;
            r.IDENNUMB = identity;
        });
    }

    // Highest value in use of a numeric key: positions at the largest 32-bit number and steps back
    // one record. With 57 as the highest number it returns 57 and the caller uses 58; an empty
    // table returns 0, so numbering starts at 1.
    template <class Alias, class Key>
    std::uint32_t highest(Key key, std::uint32_t Alias::Record::*field, std::uint16_t step, const char* label,
                          const char* message)
    {
        auto t = ctx_.access<Alias>();
        t->clear();
        t.rec().*field = 0xFFFFFFFFu;
        t->setPosition(key);
        const int rc = t->previous();
        if (rc == 0) return t.rec().*field;
        if (rc != ErrorCode::NoRecord)
            common::GLOBALERRORHANDLER(ctx_, kProcedure, step, 1, rc, label, ErrorManager::lastError().text, message);
        return 0;
    }

    // Records which animal the row became, both in its ANIMNUMB and as an entry in WRKTAB01.
    // Called for matched and created animals alike; a refused row gets neither.
    void writeBack(const Staged& s, std::uint32_t animal, std::uint16_t updateStep, std::uint16_t addStep)
    {
        {
            auto w = ctx_.access<WRKTAB12>();
            // The row is read again by rowid into a buffer of ctx_, so the walk's own buffer and
            // position stay untouched.
            int rc = w->fetchRowid(s.rowid);
            if (rc == 0) {
                w.rec().ANIMNUMB = animal;
                rc = w->tryUpdate();
            }
            if (rc != 0)
                common::GLOBALERRORHANDLER(ctx_, kProcedure, updateStep, 1, rc, "WRKTAB12",
                                           ErrorManager::lastError().text, "Unable to Update Work Table Record");
        }
        auto l = ctx_.access<WRKTAB01>();
        l->clear();
        l.rec().INTNUMB = animal;
        if (const int rc = l->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx_, kProcedure, addStep, 1, rc, "WRKTAB01", ErrorManager::lastError().text,
                                       "Unable to Add Work Table Record");
    }

    // Whether one of the staged rows of the animal's offspring (by `parent`
    // field) was bred or is owned by the member.
    bool memberProgeny(const std::string& number, bool sire, const std::string& member)
    {
        // Without this check a blank number would match the rows that name no parent.
        if (number.empty()) return false;
        auto o = look_.access<WRKTAB12>();
        o->clear();
        (sire ? o.rec().SIREREGNUMB : o.rec().BDAMREGNUMB) = number;
        o->setRange(sire ? WRKC::SIREREGNUMBK : WRKC::BDAMREGNUMBK, 1);
        while (o->next() == 0) {
            const std::string_view parent = clip(sire ? o.rec().SIREREGNUMB : o.rec().BDAMREGNUMB);
            // Rows in the range are compared with the number once more, so only an exact parent
            // match counts.
            if (parent != number) continue;
            if (leftClipped(o.rec().BREEDER) == member || leftClipped(o.rec().OWNER) == member) return true;
        }
        return false;
    }

    // The staged row of registry number `number` that the walk meets first
    // (by generation, birth date and then as staged); nullopt for none.
    std::optional<WRKC::Record> firstStaged(const std::string& number)
    {
        auto o = look_.access<WRKTAB12>();
        o->clear();
        o.rec().ANIMIDEN = number;
        o->setRange(WRKC::ANIMIDENK, 1);
        std::optional<WRKC::Record> first;
        while (o->next() == 0) {
            // Compared left-clipped, as handle does with the number it passes in.
            if (leftClipped(o.rec().ANIMIDEN) != number) continue;
            // The lowest generation wins, compared as text, then the earliest birth date. Both
            // tests are strict, so on a full tie the row read first is kept.
            const WRKC::Record& r = o.rec();
            if (!first || std::string_view(r.GENERASIE) < std::string_view(first->GENERASIE)
                || (std::string_view(r.GENERASIE) == std::string_view(first->GENERASIE) && r.BRTDATE < first->BRTDATE))
                first = r;
        }
        return first;
    }

    // Chooses the REGC code. Generation 1 goes by the animal's status, or by its ANIMIDNUMB if the
    // status is blank: a trailing '*' gives "004", other text "001", and nothing at all "004".
    // Ancestors go by their staged offspring: a sire of the member's progeny gets "006", a dam of
    // it "007" if her SERVCODE is 3, and the rest "010".
    std::string registrationStatus(const WRKC::Record& r, const std::string& number, const std::string& member)
    {
        const std::string generation = leftClipped(r.GENERASIE);
        const bool ram = leftClipped(r.GENDER) == "M";
        if (generation == "1") {
            const std::string status = upperAscii(leftClipped(r.ANIMSTATUS));
            std::string code;
            if (!status.empty())
                code = status == "REG" || status == "CAN" || status == "RRG" ? "001"
                       : status == "CLB" || status == "RCB"                  ? "003"
                                                                            : "004";
            else if (const std::string id = leftClipped(r.ANIMIDNUMB); !id.empty())
                code = id.back() == '*' ? "004" : "001";
            else
                code = "004";
            // A ram keeps "001" only if the member both bred and owns it; otherwise it becomes
            // "006". Breeder and owner are taken from the first staged row of the number, which
            // need not be the row at hand, as an earlier one may have been refused.
            if (ram && code == "001") {
                const std::optional<WRKC::Record> staged = firstStaged(number);
                const WRKC::Record& first = staged ? *staged : r;
                if (!(leftClipped(first.BREEDER) == member && leftClipped(first.OWNER) == member)) code = "006";
            }
            return code;
        }
        // Every other generation is an ancestor the file names for its offspring.
        if (!ram) return memberProgeny(number, false, member) ? (leftClipped(r.SERVCODE) == "3" ? "007" : "010") : "010";
        return memberProgeny(number, true, member) ? "006" : "010";
    }

    // The tattoo and identity number, or nullopt when the row is passed over.
    struct Identity {
        std::string identity;
        std::string tattoo;
    };
    // Works out the numbers in up to three tries. Codes "003" and "004", and breeds that are
    // neither registry sheep nor goats, get no tattoo, so no tattoo clash can drop them. For the
    // others each candidate must be free in the data set, and the farm's own number, if given,
    // still takes precedence as the identity.
    std::optional<Identity> identity(const WRKC::Record& r, const std::string& breed, const std::string& status,
                                     const std::string& number)
    {
        const std::string farm = leftClipped(r.FARMID);
        if (status == "003" || status == "004") {
            const std::string name = leftClipped(r.NAME);
            return Identity{!farm.empty() ? farm : !name.empty() ? name : number, {}};
        }
        if (!common::isRegistrySheepBreed(breed) && !common::isRegistryGoatBreed(breed))
            return Identity{!farm.empty() ? farm : number, {}};
        const std::string fdm = leftClipped(r.FDM);
        const std::string year = leftClipped(r.YEARCODE);
        // A tattoo can be built only when letters, year code and sequence number are all present;
        // a sequence of 0 counts as missing.
        const bool parts = !fdm.empty() && !year.empty() && r.SEQNUMB != 0;
        const bool numericLetters = digitsOnly(fdm);
        char sequence[8];
        // Pads the sequence to at least four digits: letters AB, year code 21 and sequence 7 build
        // "AB210007".
        std::snprintf(sequence, sizeof sequence, "%04u", static_cast<unsigned>(r.SEQNUMB));
        const std::string built = fdm + year + sequence;
        const auto settled = [&](const std::string& tattoo) { return Identity{!farm.empty() ? farm : tattoo, tattoo}; };
        // Has a side effect: every clash is logged with the registration number of the animal
        // holding the tattoo, even if a later candidate is then accepted.
        const auto taken = [&](const std::string& tattoo) {
            const auto holder = byTattoo(tattoo);
            if (holder)
                log(r, "Dup Tattoo - Registration No. : " + leftClipped(holder->REGNUMB) + "; Tattoo No.: " + tattoo);
            return holder.has_value();
        };
        // The built tattoo is used only if its letters are not all digits; otherwise the
        // registration number stands in for it.
        const std::string first = parts && !numericLetters ? built : number;
        if (!taken(first)) return settled(first);
        // Without the parts the registration number was already the candidate, so nothing is left
        // to try and the row is passed over.
        if (!parts) return std::nullopt;
        // The gender tells apart two animals with the same built tattoo: "AB210007" becomes
        // "AB210007 (M)", exactly 12 characters. A longer tattoo loses the end of this suffix in
        // the cut.
        const std::string second =
            numericLetters ? number : (built + " (" + leftClipped(r.GENDER) + ")").substr(0, 12);
        if (!taken(second)) return settled(second);
        // The registration number is the last resort for a built tattoo that is taken both with
        // and without the gender.
        if (numericLetters || taken(number)) return std::nullopt;
        return settled(number);
    }

    // The CANC code and the date of leaving. The date stays empty for "000" and "999", and create
    // writes no history for those two.
    struct InHerd {
        std::string code;
        Date out;
    };
    InHerd inHerd(const WRKC::Record& r, const std::string& status, const std::string& member) const
    {
        // Tested before the dates, so animals with these codes are "999" even when the file gives
        // a date of death or sale.
        if (status == "006" || status == "007" || status == "010") return {"999", {}};
        const Date cancelled = r.CANCELDATE, died = r.DIEDDATE, sold = r.SOLDDATE;
        // A reason without a valid date is ignored: the animal counts as "000".
        if (!cancelled.isValid() && !died.isValid() && !sold.isValid()) return {"000", {}};
        // A given reason decides the code, whichever date is filled in. Reason 5 with only a date
        // of death, for instance, gives "012" on that date. The cancel date is preferred, then
        // death, then sale.
        if (const std::string reason = leftClipped(r.CANREASON); !reason.empty()) {
            const std::string code = reason == "1" || reason == "3" ? "011" : reason == "5" ? "012" : "013";
            return {code, cancelled.isValid() ? cancelled : died.isValid() ? died : sold.isValid() ? sold : today_};
        }
        // Without a reason, death outranks sale and sale outranks cancellation.
        if (died.isValid()) return {"011", died};
        // A sale counts as leaving only if the owner is now someone else. With the member still as
        // owner the animal stays "000", even if a cancel date is present too.
        if (sold.isValid()) return leftClipped(r.OWNER) != member ? InHerd{"012", sold} : InHerd{"000", {}};
        return {"013", cancelled};
    }

    // Puts the prefix before the name unless the name already begins with it: prefix "abc" with
    // "Dolly" or with "Abc Dolly" gives "ABC DOLLY" both times. The result is cut to 50
    // characters.
    static std::string animalName(const WRKC::Record& r)
    {
        const std::string prefix = upperAscii(leftClipped(r.PREFIX));
        const std::string name = upperAscii(leftClipped(r.NAME));
        const std::string whole =
            prefix.empty() || name.rfind(prefix, 0) == 0 ? name : prefix + " " + name;
        return whole.substr(0, 50);
    }

    // A decode message is only a remark for the log; the animal is still created with the number
    // the decoder returned.
    void decoded(const WRKC::Record& r, const std::string& message)
    {
        if (!message.empty()) log(r, message);
    }

    // Runs the checks in a fixed order and leaves at the first that fails, before anything is
    // written for the row. The section, breed, flock parameter and gender checks come before the
    // registration look-up, so a row failing one of them is refused even when its animal is
    // already held.
    void handle(const Staged& s)
    {
        const WRKC::Record& r = s.row;
        const std::string status = upperAscii(leftClipped(r.ANIMSTATUS));
        const std::string section = upperAscii(leftClipped(r.M_SECTION));
        if ((status == "REG" || status == "CAN" || status == "RRG") && section == "80") {
            log(r, "Registered Animal with an invalid Section: " + section);
            return;
        }
        // These rows are passed over, and only a status of REG or RRG makes that worth a log line;
        // a cancelled animal, for instance, is skipped silently.
        if (section == "NFR") {
            if (status == "REG" || status == "RRG") log(r, "Registered Animal with an invalid Section: " + section);
            return;
        }
        const std::string icar = leftClipped(r.BREEDCODE);
        if (icar.empty()) {
            log(r, "Animal is without a Breed Code");
            return;
        }
        std::string breed;
        {
            auto b = ctx_.access<GDATA01A>();
            b->clear();
            b.rec().ICARBRDCODE = icar;
            if (b->fetch(GDBRD::ICARBRDCODEK) != 0) {
                log(r, "Animal with an invalid Breed Code: " + icar);
                return;
            }
            // From here on the data set's own breed code is used; the code from the file serves
            // only to find it.
            breed = leftClipped(b.rec().BRDCODE);
        }
        std::string member;
        {
            auto m = ctx_.access<HDATA01B>();
            m->clear();
            m.rec().HRDNUMB = flock_;
            m.rec().BRDCODE = breed;
            if (m->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) {
                log(r, "There is not a Flock/Breed Parameter record for Breed Code: " + breed);
                return;
            }
            // The member number belongs to the pair of flock and breed, so it is read for each
            // row. It is put into canonical form because it is compared as text with the breeder
            // and owner: "00123" must equal "123".
            member = NormaliseRegistryNumber(leftClipped(m.rec().MEMNUMB));
        }
        const std::string gender = leftClipped(r.GENDER);
        if (gender != "F" && gender != "M") {
            log(r, "Animal with an invalid Gender Code: " + gender);
            return;
        }
        const std::string number = leftClipped(r.ANIMIDEN);
        if (number.empty() || !digitsOnly(number)) {
            log(r, "Invalid Registration Number: " + number);
            return;
        }
        // Also catches a second row of an animal that this pass created earlier, since create
        // stores this same number. Such a row counts as a duplicate and gets the same animal
        // number; nothing in the held animal is changed.
        if (const auto known = byRegistration(number)) {
            ++outcome_.duplicates;
            writeBack(s, known->ANIMNUMB, 4, 5);
            return;
        }
        std::string regCode = registrationStatus(r, number, member);
        const auto id = identity(r, breed, regCode, number);
        // identity has already logged the tattoo clashes that led to this.
        if (!id) return;
        // Cut before the duplicate check, so that the check sees the value that will be stored.
        // Two long names with the same first 14 characters therefore clash.
        std::string iden = id->identity.substr(0, 14);
        if (iden.empty()) {
            log(r, "The Identity Number for an Animal is Compulsory");
            return;
        }
        if (byIdentity(iden)) {
            log(r, "Dup ID. Animal (" + iden + ") - (" + regCode + ")");
            // With these four codes the registration number may replace the clashing identity;
            // with "006" or "007" the row ends here.
            if (regCode != "001" && regCode != "003" && regCode != "004" && regCode != "010") return;
            if (byIdentity(number)) {
                log(r, "Dup ID. Animal (" + number + ") - (" + regCode + ")");
                return;
            }
            // Only the identity changes; the tattoo found earlier is kept.
            iden = number;
        }
        const InHerd herd = inHerd(r, regCode, member);
        create(s, breed, gender, regCode, iden, id->tattoo, herd);
    }

    // Writes the animal, its pedigree record, a history record where one is due, and the link back
    // to the staged row, in that order. A failed insert halts instead of skipping the row, since
    // it would leave the set of records incomplete.
    void create(const Staged& s, const std::string& breed, const std::string& gender, std::string regCode,
                const std::string& iden, const std::string& tattoo, const InHerd& herd)
    {
        const WRKC::Record& r = s.row;
        const std::string genderCode = gender == "F" ? "001" : "002";
        const std::uint16_t genderNumber =
            codeNumber("GENC", genderCode, 6, "Unable to Read Gender: " + genderCode + " System Code record");
        std::uint16_t regNumber =
            codeNumber("REGC", regCode, 7, "Unable to Read RegStatus: " + regCode + " System Code record");
        const std::uint16_t herdNumber =
            codeNumber("CANC", herd.code, 8, "Unable to read InHrdStatus " + herd.code + " record");
        std::string message;
        std::string sectionCode;
        const std::uint16_t hbSection = common::DecodeRegisAuthoritySECC(
            ctx_, upperAscii(leftClipped(r.M_SECTION)), breed, regCode, &sectionCode, &message);
        decoded(r, message);
        // Section "091" overrides the registration status chosen from the row. Both the number and
        // the code are replaced, and this must come before the identification method is decoded,
        // which depends on the code. The section and the in-herd status keep the values worked out
        // with the earlier code.
        if (clip(sectionCode) == "091") {
            std::string code;
            regNumber = common::DecodeRegisAuthorityREGC(ctx_, "04", &code, &message);
            decoded(r, message);
            regCode = leftClipped(code);
        }
        const std::uint16_t idMethod = common::DecodeRegisAuthorityIDMC(ctx_, breed, regCode);
        const std::uint16_t colour = common::DecodeRegisAuthorityCOLC(ctx_, breed, leftClipped(r.COLOUR));
        const std::uint16_t country = common::DecodeRegisAuthorityCTYC(ctx_, leftClipped(r.COUNTRY), &message);
        decoded(r, message);
        const std::uint16_t hornPoll = common::DecodeRegisAuthorityHORC(ctx_, leftClipped(r.HORNPOLL), &message);
        decoded(r, message);

        // Asked anew for each animal, so the number follows the one inserted just before.
        const std::uint32_t animal =
            highest<ZADATA01AZ>(ADAMDZ::ANIMNUMBK, &ADAMDZ::Record::ANIMNUMB, 9, "ZADATA01AZ",
                                "Unable to read ZADATA01AZ Table") + 1;
        {
            auto a = ctx_.access<ADATA01A>();
            a->clear();
            ADAMD::Record& m = a.rec();
            m.ANIMNUMB = animal;
            m.HRDNUMB = flock_;
            m.STRUCTIDNO = "F";
            m.IDENNUMB = iden;
            m.REGNUMB = leftClipped(r.ANIMIDEN);
            m.TATNUMB = tattoo;
            m.BLDNUMB = leftClipped(r.BLDDNANUMB);
            m.NAME = animalName(r);
            m.BRTDATE = r.BRTDATE;
            m.BRDCODE = breed;
            m.GENDER = genderNumber;
            m.REGSTATUS = regNumber;
            m.INHRDSTATUS = herdNumber;
            m.OUTDATE = herd.out;
            m.IDNMETHOD = idMethod;
            m.HBSECTION = hbSection;
            m.COLOUR = colour;
            m.COUNTRY = country;
            m.HORNPOLL = hornPoll;
            m.FERTSTATUS = 1;
            m.RFQSTATUS = "N";
            m.LFQSTATUS = "N";
            if (const int rc = a->tryInsert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx_, kProcedure, 18, 1, rc, "ADATA01A", ErrorManager::lastError().text,
                                           "Unable to Add Master Animal Record");
        }
        {
            // Only the animal number is set; sire and dam are left to linkImportedPedigrees, which
            // runs once all the rows have their animals.
            auto p = ctx_.access<ADATA01B>();
            p->clear();
            p.rec().ANIMNUMB = animal;
            if (const int rc = p->tryInsert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx_, kProcedure, 19, 1, rc, "ADATA01B", ErrorManager::lastError().text,
                                           "Unable to Add Pedigree Record");
        }
        // Of the codes inHerd returns, "011", "012" and "013" get a history record. It carries the
        // same code number and date as the animal's INHRDSTATUS and OUTDATE, so the two agree.
        if (herd.code == "011" || herd.code == "012" || herd.code == "013" || herd.code == "015") {
            const std::uint32_t history =
                highest<ADHIST99>(ADHISZ::HISNUMBK, &ADHISZ::Record::HISNUMB, 10, "ADHIST99",
                                  "Unable to read ADHIST99 Table") + 1;
            auto h = ctx_.access<ADHIS01A>();
            h->clear();
            h.rec().HISNUMB = history;
            h.rec().ANIMNUMB = animal;
            h.rec().CANCODE = herdNumber;
            h.rec().TRNDATE = herd.out;
            h.rec().CNOTTYPE = "P";
            h.rec().CNOTFLAG = "A";
            if (const int rc = h->tryInsert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx_, kProcedure, 20, 1, rc, "ADHIS01A", ErrorManager::lastError().text,
                                           "Unable to Add History Record");
        }
        writeBack(s, animal, 21, 22);
        // Counted last, after all the inserts and the write back have succeeded.
        ++outcome_.added;
    }

    DataContext& ctx_;
    std::uint16_t flock_;
    Date today_;
    // Belongs to the caller and is filled row by row, so it holds only part of the counts if the
    // pass is ended midway.
    AnimalImportOutcome& outcome_;
    // May be null, when the import runs without a progress bar; test it before each use.
    WorkerProgress* progress_;
    DataContext walk_;
    DataContext look_;
};

}  // namespace

// Expects the rows to be staged already in the WRKTAB12 of ctx. With none staged it still reads
// the flock, and halts if there is no such record, but adds nothing.
void importMasterRecords(DataContext& ctx, std::uint16_t flock, Date today, AnimalImportOutcome& outcome,
                         WorkerProgress* progress)
{
    MasterPass(ctx, flock, today, outcome, progress).run();
}

}  // namespace vlk::exchange
