// The nominated service sire of a heat: his checks when the user names him,
// his semen stock, and the section of the heat remarks that names him.
#include "common/textutils.h"
#include "reproduction/heatrecord.h"
#include "reproduction/matingchecks.h"
#include "reproduction/semenstock.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

// The refusal text in nominatedSireRemarks spells out the same 1024, so the two have to change
// together.
constexpr std::size_t kRemarksSize = 1024;

}  // namespace

// These are the same codes for which proposeNominatedSire looks up a recommendation; a code added
// to one list only would accept a sire without proposing one, or propose one that
// acceptObservationCode then clears.
bool allowsNominatedSire(std::string_view observation)
{
    return codeIn(observation, {"001", "002", "006", "007", "009"});
}

// An unset code leaves the sire alone. Sire and recommendation code are cleared as a pair, so no
// code stays behind for a sire who is gone.
void acceptObservationCode(DataContext& ctx, HeatForm& form)
{
    if (form.rec.OESCODE == 0 || allowsNominatedSire(codeOf(ctx, form.rec.OESCODE))) return;
    form.rec.NSSIRENUMB = 0;
    form.rec.NRECOCODE = 0;
}

// Fills an empty sire on a new heat only, so a sire the user typed is not overwritten. Code "007"
// reads the "F" recommendation, the other four the "N" one.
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

// A male who is refused keeps his number in the field; only an animal that is not male is cleared.
// Missing stock warns but does not refuse.
bool acceptNominatedSire(DataContext& ctx, HeatForm& form, UserPort& port)
{
    ADOES::Record& r = form.rec;
    if (r.NSSIRENUMB == 0 || form.validated) return true;
    const SireVerdict verdict = acceptNamedSire(
        ctx, form.ewe.animal, r.NSSIRENUMB, r.OESDATE, {"Accept him as the Nominated Mating Sire", "Heat Date"}, port);
    if (verdict == SireVerdict::NotMale) r.NSSIRENUMB = 0;
    if (verdict != SireVerdict::Accepted) return false;
    if (allowsNominatedSire(codeOf(ctx, r.OESCODE))) {
        const SireStock stock = loadSireStock(ctx, r.NSSIRENUMB);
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
    // The old section goes first, so a changed sire replaces the earlier one instead of standing
    // beside him.
    const std::string without = common::STRIPMEMOTEXT(1, remarks, NominatedSireTag);
    if (!sire) return {without, std::nullopt};
    const std::string_view identity = clip(sire->IDENNUMB);
    // The search runs over the remarks as passed in, old section included; a sire already named
    // there gets them back unchanged.
    if (!identity.empty() && clip(remarks).find(identity) != std::string_view::npos)
        return {std::string(remarks), std::nullopt};
    std::string with = without;
    if (!with.empty() && with.back() != '\n') with += "\r\n";
    with += std::string(NominatedSireTag) + "\r\n" + std::string(identity) + " - " + std::string(clip(sire->NAME)) +
            " \\\"\r\n";
    // Remarks that would grow too long come back without any sire section, together with the
    // message to show.
    if (with.size() <= kRemarksSize) return {with, std::nullopt};
    return {without, "There is not enough place in the Remarks field\rto add the Nominated Service Sire "
                     "Information.\r\rLength of Original Remarks = " +
                         std::to_string(without.size()) + "\rLength with Nominated Sire = " +
                         std::to_string(with.size()) + "\rMaximum Length allowed is 1024 Characters"};
}

}  // namespace vlk::reproduction
