/*
 * Gathers the growth figures in two steps: take adds a row to the accumulators, and set writes the
 * results under the names statistic() builds, which the layouts declare too.
 */
#include "reports/summaries/growthstatistics.h"

namespace vlk::reports {

std::string statistic(const char* array, int element)
{
    return std::string(array) + "_" + std::to_string(element);
}

// Callers append their own parts after these four, so the order here must stay that of the flags.
std::vector<std::string> growthFilterParts(const GrowthAnalysisFilter& f)
{
    return {" Flock Number (" + std::to_string(f.flock) + ")", bracketedPart(" Breed Code", f.breed),
            " Lact Number (" + std::to_string(f.lowestLactation) + "-" + std::to_string(f.highestLactation) + ")",
            bracketedPart(" Gender", f.gender)};
}

void setStatistics(ReportVariables& v, const char* array, const GroupStatistics& s, const Decimal& average)
{
    v.set(statistic(array, 1), s.minimum());
    v.set(statistic(array, 2), s.maximum());
    v.set(statistic(array, 3), average);
}

// Zero counts as no value: birth masses 4.0, 0 and 5.0 average 4.5, not 3.0.
void MassStatistics::take(const dict::WRK2::Record& r)
{
    if (r.AGEDAYS != 0) age.take(r.AGEDAYS);
    if (r.BRTMASS > Decimal{}) birth.take(r.BRTMASS);
    if (r.PREVMASS > Decimal{}) previous.take(r.PREVMASS);
    if (r.LASTMASS > Decimal{}) latest.take(r.LASTMASS);
    if (!r.MASSVAR.isZero()) variation.take(r.MASSVAR);
    if (r.ADG != 0) {
        adg.take(r.ADG);
        adgGain.take(r.DMGAINPRV, r.DMGDAYSPRV);
    }
    if (r.ADA != 0) {
        ada.take(r.ADA);
        adaGain.take(r.DMGAINBRT, r.DMGDAYSBRT);
    }
}

void MassStatistics::set(ReportVariables& v) const
{
    auto ages = [&](int e, const Decimal& days) {
        // With no ages taken the text is blank instead of wording a number of days.
        v.set(statistic("LAR:AGE_MMA", e), age.count() == 0 ? std::string() : ageText(days.units()));
    };
    ages(1, age.minimum());
    ages(2, age.maximum());
    ages(3, age.average());
    setStatistics(v, "LAR:BM_MMA", birth, birth.average());
    setStatistics(v, "LAR:PM_MMA", previous, previous.average());
    setStatistics(v, "LAR:LM_MMA", latest, latest.average());
    setStatistics(v, "LAR:MG_MMA", variation, variation.average());
    // Minimum and maximum come from the rows' ADG, but the average from the gains and days summed
    // in adgGain.
    setStatistics(v, "LAR:ADG_MMA", adg, adgGain.average());
    setStatistics(v, "LAR:ADA_MMA", ada, adaGain.average());
}

}  // namespace vlk::reports
