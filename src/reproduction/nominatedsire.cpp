// The nominated service sire of a heat: his checks when the user names him,
// his semen stock, and the section of the heat remarks that names him.
#include "common/animal/animalchecks.h"
#include "common/animal/inbreeding.h"
#include "common/textutils.h"
#include "dictionary/generated/HDATA01B.h"
#include "reproduction/heatrecord.h"
#include "reproduction/semenstock.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

constexpr std::size_t kRemarksSize = 1024;

// The sire's own flock and breed's puberty age; 0 when they are not on file.
std::uint16_t malePuberty(DataContext& ctx, const ADAMD::Record& sire)
{
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = sire.HRDNUMB;
    p.rec().BRDCODE = sire.BRDCODE;
    return p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0 ? p.rec().PUBERTYMALE : 0;
}

}  // namespace

bool allowsNominatedSire(std::string_view observation)
{
    return codeIn(observation, {"001", "002", "006", "007", "009"});
}

void acceptObservationCode(DataContext& ctx, HeatForm& form)
{
    if (form.rec.OESCODE == 0 || allowsNominatedSire(codeOf(ctx, form.rec.OESCODE))) return;
    form.rec.NSSIRENUMB = 0;
    form.rec.NRECOCODE = 0;
}

void proposeNominatedSire(DataContext& ctx, HeatForm& form)
{
    ADOES::Record& r = form.rec;
    if (!form.inserting() || r.NSSIRENUMB != 0) return;
    const std::string code = codeOf(ctx, r.OESCODE);
    const std::string_view type = codeIn(code, {"001", "002", "006", "009"}) ? "N" : code == "007" ? "F" : "";
    if (type.empty()) return;
    const auto recommendation = latestRecommendation(ctx, form.ewe.animal.ANIMNUMB, type);
    if (!recommendation) return;
    const RecommendedSire proposed = recommendedSire(*recommendation, form.matings, form.ewe.params);
    r.NSSIRENUMB = proposed.sire;
    r.NRECOCODE = proposed.code;
}

bool acceptNominatedSire(DataContext& ctx, HeatForm& form, UserPort& port)
{
    ADOES::Record& r = form.rec;
    if (r.NSSIRENUMB == 0 || form.validated) return true;
    const auto sire = readAnimal(ctx, r.NSSIRENUMB);
    if (!sire || !isMale(ctx, *sire)) {
        tellWarning(port, "The Selected Sire is not a Male Animal");
        r.NSSIRENUMB = 0;
        return false;
    }
    const ADAMD::Record& ewe = form.ewe.animal;
    if (const auto bits = common::CheckInbreedingLevel(ctx, ewe.ANIMNUMB, sire->ANIMNUMB); bits != 0) {
        const std::string text = "Potential In-Breeding Problem with: " + std::string(clip(sire->IDENNUMB)) + "\r\r" +
                                 std::string(clip(common::BUILDINBREEDINGMESSAGE(static_cast<std::uint32_t>(bits),
                                                                                 clip(ewe.IDENNUMB)))) +
                                 "\r\rAccept him as the Nominated Mating Sire";
        if (!askWarning(port, text, Icon::Exclamation)) return false;
    }
    if (youngerThanMonths(sire->BRTDATE, r.OESDATE, malePuberty(ctx, *sire))) {
        tellWarning(port, "This Sire has not reached puberty on the Heat Date");
        return false;
    }
    if (sire->ACTSTATUS == 0 &&
        !askWarning(port, "The Sire is not an Active Breeding Animal\r\rAccept him as the Nominated Mating Sire"))
        return false;
    if (sire->FERTSTATUS == 0 &&
        !askWarning(port, "  The Sire is marked Sterile\r\rAccept him as the Nominated Mating Sire"))
        return false;
    std::string message;
    if (common::CheckSpecieCode(ctx, sire->BRDCODE, ewe.BRDCODE, message) == 0) {
        tellWarning(port, message);
        return false;
    }
    if (allowsNominatedSire(codeOf(ctx, r.OESCODE))) {
        const SireStock stock = loadSireStock(ctx, sire->ANIMNUMB);
        if (stock.rows == 0)
            tellWarning(port,
                        "There is not a Semen Stock record for the Nominated Sire.\r\r        Remember to add Semen "
                        "Stock Information for the\r        Sire before the mating information is data captured.");
        else if (stock.stock.units() <= 0)
            tellWarning(port,
                        "There is not Semen Stock for the Nominated Sire.\r\r      Remember to load Semen Stock for "
                        "the Sire\r      before the mating information is data captured.");
    }
    return true;
}

SireRemarks nominatedSireRemarks(std::string_view remarks, const ADAMD::Record* sire)
{
    const std::string without = common::STRIPMEMOTEXT(1, remarks, NominatedSireTag);
    if (!sire) return {without, std::nullopt};
    const std::string_view identity = clip(sire->IDENNUMB);
    if (!identity.empty() && clip(remarks).find(identity) != std::string_view::npos)
        return {std::string(remarks), std::nullopt};
    std::string with = without;
    if (!with.empty() && with.back() != '\n') with += "\r\n";
    with += std::string(NominatedSireTag) + "\r\n" + std::string(identity) + " - " + std::string(clip(sire->NAME)) +
            " \\\"\r\n";
    if (with.size() <= kRemarksSize) return {with, std::nullopt};
    return {without, "There is not enough place in the Remarks field\rto add the Nominated Service Sire "
                     "Information.\r\rLength of Original Remarks = " +
                         std::to_string(without.size()) + "\rLength with Nominated Sire = " +
                         std::to_string(with.size()) + "\rMaximum Length allowed is 1024 Characters"};
}

}  // namespace vlk::reproduction
