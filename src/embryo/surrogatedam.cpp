/*
 * Checks a surrogate dam and the transfer into her, and writes the resulting mating onto her heat
 * record. Entry checks find her newest heat and hand its number back through applySurrogateCheck;
 * the OK checks then test her against the limits of her flock and breed. The save passes that heat
 * number to completeSurrogateHeat, which reads the record again before filling it. Checks answer
 * with the field to focus, None meaning passed, and mostly tell the user why through the port. The
 * remaining functions propose a breed or operator and check the transfer's own fields.
 */
#include "embryo/surrogatedam.h"

#include <cmath>

#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "reproduction/matingchecks.h"
#include "reproduction/reproductioncycle.h"
#include "reproduction/semenstock.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::askWarning;
using reproduction::codeNumberOf;
using reproduction::codeOf;
using reproduction::messageDate;
using reproduction::tellWarning;

namespace {

// Blank when the breed is blank or not on file; `name` is then left as the caller had it.
std::string icarOf(DataContext& ctx, std::string_view breed, std::string* name = nullptr)
{
    if (clip(breed).empty()) return {};
    auto b = ctx.access<ZGDATA01A>();
    b->clear();
    b.rec().BRDCODE = std::string(breed);
    if (b->fetch(GDBRDZ::BRDCODEK) != 0) return {};
    if (name) *name = std::string(clip(b.rec().BREEDNAME));
    return std::string(clip(b.rec().ICARBRDCODE));
}

std::string breedOfAnimal(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    const auto a = reproduction::readAnimal(ctx, animal);
    return a ? std::string(clip(a->BRDCODE)) : std::string();
}

}  // namespace

// The values fill TransferCodes by position, so their order must follow its fields: the EMSC "002"
// number is transferred, "001" is frozen.
TransferCodes readTransferCodes(DataContext& ctx)
{
    return {codeNumberOf(ctx, "IMPC", "004"), codeNumberOf(ctx, "UTSC", "000"), codeNumberOf(ctx, "EMSC", "002"),
            codeNumberOf(ctx, "EMSC", "001")};
}

// With several possible sires none can be named: sires 12, 0, 0 give 12, while 12, 15, 0 give 0.
std::uint32_t matingSire(const ADFLH::Record& header)
{
    return header.SIRENUMB2 == 0 && header.SIRENUMB3 == 0 ? header.SIRENUMB1 : 0;
}

BreedProposal proposedBreed(DataContext& ctx, const ADFLH::Record& header)
{
    BreedProposal p;
    // The name is the donor's and stays so even when the code becomes "UNK" below.
    p.code = icarOf(ctx, breedOfAnimal(ctx, header.BDAMNUMB), &p.name);
    for (const std::uint32_t sire : {header.SIRENUMB1, header.SIRENUMB2, header.SIRENUMB3}) {
        const std::string breed = breedOfAnimal(ctx, sire);
        // An absent sire, or one without a breed, says nothing about the mix and is skipped.
        if (breed.empty()) continue;
        // ICAR codes are compared, not breed codes, so two breeds sharing one ICAR code count as
        // the same. A sire's breed that is not on file yields a blank code and so makes a known
        // donor's breed "UNK".
        if (icarOf(ctx, breed) != p.code) p.code = "UNK";
    }
    return p;
}

std::string icarBreedName(DataContext& ctx, std::string_view icar)
{
    if (clip(icar).empty()) return {};
    auto b = ctx.access<ZGDATA01A>();
    b->clear();
    b.rec().ICARBRDCODE = std::string(icar);
    return b->fetch(GDBRDZ::ICARBRDCODEK) == 0 ? std::string(clip(b.rec().BREEDNAME)) : std::string();
}

// Used both on entry and at the save, so the user reads the same refusal either way.
std::string matedHeatText(Date heat)
{
    return "There is already an Associated Mating record\rfor the last recorded Heat on " + messageDate(heat);
}

// The checks run from the animal to her heat to the dates, and the first failure decides the
// focus. Only the failures about the animal herself ask for the dam to be cleared; after a heat or
// date failure she stays entered.
SurrogateCheck checkSurrogateDam(DataContext& ctx, std::uint32_t dam, Date transfer, Time time, bool requireMoment,
                                 UserPort& port)
{
    SurrogateCheck out;
    if (requireMoment && transfer.isNull()) return {EmbryoFocus::TransferDate};
    if (requireMoment && time.isNull()) return {EmbryoFocus::TransferTime};
    if (dam == 0) return out;
    const auto animal = reproduction::readAnimal(ctx, dam);
    if (!animal) return {EmbryoFocus::SurrogateDam, true};
    if (codeOf(ctx, animal->GENDER) != "001") {
        tellWarning(port, "The Selected Surrogate Dam is not a Female Animal");
        return {EmbryoFocus::SurrogateDam, true};
    }
    if (const std::string status = codeOf(ctx, animal->INHRDSTATUS); status != "001" && status != "000") {
        tellWarning(port, "The Selected Surrogate Dam is not an Active Animal");
        return {EmbryoFocus::SurrogateDam, true};
    }
    // Limited to her present lactation number, so a heat from an earlier lactation is not
    // accepted.
    const auto heat = reproduction::newestHeat(ctx, dam, animal->LACTNUMB);
    if (!heat) {
        tellWarning(port, "Unable to obtain a Heat record for the Surrogate Dam");
        return {EmbryoFocus::SurrogateDam};
    }
    if (codeOf(ctx, heat->OESCODE) != "008") {
        tellWarning(port, "The latest Heat record for the Surrogate Dam is not a\r"
                          "\"008 - Mating Synchronisation Program (Embryo Transfer)\" record");
        return {EmbryoFocus::SurrogateDam};
    }
    if (!heat->MATDATE.isNull()) {
        tellWarning(port, matedHeatText(heat->OESDATE));
        return {EmbryoFocus::SurrogateDam};
    }
    // Compares dates only: a transfer on the day of the heat is refused whatever the times. It
    // also catches a null transfer date, which gets this far when requireMoment is false, before
    // the period is calculated.
    if (transfer.isNull() || heat->OESDATE >= transfer) {
        tellWarning(port, "The Tranplant Date cannot be on or before\rthe Latest Heat on " + messageDate(heat->OESDATE));
        return {EmbryoFocus::TransferDate};
    }
    const std::uint32_t hours = common::CALCPERIOD(heat->OESDATE, heat->OESTIME, transfer, time);
    // Exactly 240 hours still passes; 241 is refused.
    if (hours > 240) {
        tellWarning(port, "The period from the Latest Heat on " + messageDate(heat->OESDATE) + "\r" +
                              "and the Transfer on " + messageDate(transfer) + " is " + std::to_string(hours) +
                              " Hours\r" + "            which is more than 10 days...\r\r" +
                              "Check for the correct Surrogate Dam or Transfer Date?");
        return {EmbryoFocus::TransferDate};
    }
    out.heat = heat->OESNUMB;
    // Adding 12 rounds to the nearest whole day: 179 hours give 191 / 24 = 7, 180 give 192 / 24 =
    // 8. The limit above caps the result at 10, so it fits the byte.
    out.syncPeriod = static_cast<std::uint8_t>((hours + 12) / 24);
    return out;
}

EmbryoFocus applySurrogateCheck(DataContext& ctx, ADFLD::Record& embryo, std::uint32_t& heat, bool requireMoment,
                                UserPort& port)
{
    // Reset first, so a heat accepted for an earlier dam cannot remain after she is changed,
    // removed or refused.
    heat = 0;
    if (embryo.SDAMNUMB == 0) return EmbryoFocus::None;
    const SurrogateCheck c = checkSurrogateDam(ctx, embryo.SDAMNUMB, embryo.TRPDATE, embryo.TRPTIME, requireMoment, port);
    if (c.clearDam) embryo.SDAMNUMB = 0;
    heat = c.heat;
    // After a refusal the embryo keeps the period it had.
    if (c.focus == EmbryoFocus::None) embryo.SYNCPERIOD = c.syncPeriod;
    return c.focus;
}

// Some limits refuse outright, others only ask, and answering No sends the focus back. Expects a
// transfer date that has been entered, since it goes straight into the date comparisons.
EmbryoFocus surrogateOkChecks(DataContext& ctx, std::uint32_t dam, std::uint32_t donor, Date transfer,
                              UserPort& port)
{
    const auto animal = reproduction::readAnimal(ctx, dam);
    if (!animal) return EmbryoFocus::SurrogateDam;
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    // Both flock and breed have to be set before the fetch, because the limits are kept per flock
    // and breed.
    params.rec().HRDNUMB = animal->HRDNUMB;
    params.rec().BRDCODE = animal->BRDCODE;
    if (params->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) {
        tellWarning(port, "Unable to Read Flock/Breed Paramater record for Surrogate Dam");
        return EmbryoFocus::SurrogateDam;
    }
    const HDHBT::Record& p = params.rec();
    // A recorded lambing makes the waiting period the test; without one she is judged on age and
    // mass instead.
    if (!animal->LASTCALFDATE.isNull()) {
        if (transfer < animal->LASTCALFDATE) {
            tellWarning(port, "The animal cannot be Mated before her last Lamb Date");
            return EmbryoFocus::TransferDate;
        }
        // Transfers before the lambing are already refused, so the difference is zero or more.
        // With a MINVWP of 45, a transfer 40 days after lambing asks and one after 45 days does
        // not.
        if (transfer - animal->LASTCALFDATE < static_cast<std::int32_t>(p.MINVWP) &&
            !askWarning(port, "The Transfer is before the voluntary\r       waiting period is over\r"
                              "Accept the entered Transfer Information"))
            return EmbryoFocus::TransferDate;
    } else {
        // Puberty comes before the bred age, so a dam too young to be accepted is refused without
        // a question first.
        if (reproduction::youngerThanMonths(animal->BRTDATE, transfer, p.PUBERTYFEM)) {
            tellWarning(port, "This animal has not reached puberty on the Transfer Date");
            return EmbryoFocus::TransferDate;
        }
        if (reproduction::youngerThanMonths(animal->BRTDATE, transfer, p.MINBREDAGE) &&
            !askWarning(port, "The Theave has not reached the Minimum Bred Age\r   Accept the entered Transfer Information"))
            return EmbryoFocus::TransferDate;
        const auto mass = reproduction::massOn(ctx, dam, transfer);
        // Without a mass for the transfer day there is nothing to compare, and the question is not
        // asked.
        if (mass && *mass < p.MINBREDWGHT &&
            !askWarning(port,
                        "The Theave has not reached the Minimum Bred Mass\r     Accept the entered Transfer Information"))
            return EmbryoFocus::TransferDate;
    }
    // Asked for either branch above, and last, so it comes up only once the limits are met or
    // accepted.
    if (dam == donor &&
        !askWarning(port, "The recipient and donor is the same animal\rAccept the entered Transfer Information"))
        return EmbryoFocus::SurrogateDam;
    return EmbryoFocus::None;
}

std::optional<std::string> completeSurrogateHeat(DataContext& ctx, std::uint32_t heat, const ADFLD::Record& embryo,
                                                 const ADFLH::Record& header, const TransferCodes& codes,
                                                 std::string_view remarks, std::string_view procedure,
                                                 std::uint16_t step)
{
    auto row = ctx.access<ADREP02A>();
    row->clear();
    row.rec().OESNUMB = heat;
    // A heat that is gone is an ordinary refusal returned to the caller; any other read error goes
    // to the halt handler. The read reports under `step` and the update under step + 1, so the
    // caller should keep both numbers free.
    if (const int rc = row->fetch(ADOES::OESNUMBK); rc == ErrorCode::NoRecord)
        return std::string("Unable to obtain a Heat record for the Surrogate Dam");
    else if (rc != 0)
        common::haltOnFailedRead(row.manager(), procedure, step, rc, "Unable to Read Associated Heat record");
    ADOES::Record& r = row.rec();
    // Time has passed since the dam was checked, so the record must still belong to her and still
    // be without a mating. Both tests come before the first assignment, which is why a refusal
    // writes nothing.
    if (r.ANIMNUMB != embryo.SDAMNUMB) return std::string("Unable to obtain a Heat record for the Surrogate Dam");
    if (!r.MATDATE.isNull()) return matedHeatText(r.OESDATE);
    r.MATDATE = embryo.TRPDATE;
    r.MATTIME = embryo.TRPTIME;
    r.IMPREGNATION = codes.embryoTransfer;
    r.UTERUSSTATUS = codes.cleanUterus;
    // 0 when the flushing used more than one sire.
    r.SIRENUMB = matingSire(header);
    // The genetic dam is the flushing's donor, not the surrogate that owns this heat.
    r.GDAMNUMB = header.BDAMNUMB;
    r.MATHOPRNUMB = embryo.THOPRNUMB;
    r.EMBNUMB = embryo.EMBNUMB;
    r.EMBRYOAGE = header.EMBRYOAGE;
    r.MatRemarks = std::string(clip(remarks));
    r.MATUSERNAME = GBL.CURRENTLOGIN;
    r.MATUSERDATE = Date::today();
    r.MATUSERTIME = Time::now();
    common::haltOnFailure(ctx, row->tryUpdate(), procedure, step + 1, ADREP02A_decl.label,
                          "Unable to Update Mating record");
    // The sire's semen stock counts the transfer as its recount would.
    reproduction::countEmbryoTransfer(ctx, r.SIRENUMB, procedure);
    return std::nullopt;
}

// The tests run from the general to the strict. For a flushing on 10 May, a transfer on 11 May
// passes unless it is fresh, and one on 9 May is refused either way.
EmbryoFocus checkTransferDate(Date transfer, Date flushing, bool fresh, UserPort& port, Date today)
{
    if (transfer.isNull()) return EmbryoFocus::None;
    if (transfer > today) {
        tellWarning(port, "The Transfer Date cannot be a date in the Future");
        return EmbryoFocus::TransferDate;
    }
    if (transfer < flushing) {
        tellWarning(port, "The Transfer Date cannot be before the Flushing Date");
        return EmbryoFocus::TransferDate;
    }
    if (fresh && transfer != flushing) {
        tellWarning(port, "The Transfer Date must be the same as the\rFlushing Date for Freshly Transfered Embryo's");
        return EmbryoFocus::TransferDate;
    }
    return EmbryoFocus::None;
}

EmbryoFocus checkTransferTime(Date transfer, Time time, UserPort& port, Date today, Time now)
{
    // Only a transfer today can have a time still to come. At 14:30, a time of 14:30 passes and
    // 14:31 is refused; on an earlier date every time passes.
    if (time.isNull() || transfer != today || time <= now) return EmbryoFocus::None;
    tellWarning(port, "The Transfer Time cannot be a time in the Future");
    return EmbryoFocus::TransferTime;
}

EmbryoFocus checkTransferOperator(DataContext& ctx, std::uint16_t flockOperator, UserPort& port)
{
    // No operator entered counts as passed. A result of 0 from the responsibility check is what
    // refuses.
    if (flockOperator == 0 || common::CheckFOprResponsibility(ctx, flockOperator, "005") != 0) return EmbryoFocus::None;
    tellWarning(port, "This Operator does not have the Embryo Transfer/Flushing Responsibility");
    return EmbryoFocus::Operator;
}

// A proposal only, so each failure quietly gives 0: donor not found, no record for her flock and
// breed, or no default operator in it.
std::uint16_t proposedTransferOperator(DataContext& ctx, std::uint32_t donor)
{
    const auto a = reproduction::readAnimal(ctx, donor);
    if (!a) return 0;
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = a->HRDNUMB;
    p.rec().BRDCODE = a->BRDCODE;
    if (p->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0 || p.rec().EMBHOPRNUMB == 0) return 0;
    // The default may name an operator who is no longer on file, so it is looked up before being
    // proposed.
    return reproduction::operatorOnFile(ctx, p.rec().EMBHOPRNUMB) ? p.rec().EMBHOPRNUMB : 0;
}

}  // namespace vlk::embryo
