/*
 * Holds the tables that drive the flock/breed defaults form and the lookups that go with them. The
 * form walks the tables through the span getters, while the lookups read system codes, operator
 * responsibilities and the society's dictionary through the data context. Failed reads of required
 * rows are reported under FlockBreedDefaultsProcedure with a step number: 2 to 4 for the
 * dictionary and health categories, 5 to 14 for the operators, 15 for the final write. A new step
 * needs a number of its own, or two failures would look alike.
 */
#include "settings/flockbreeddefaults.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/flockbreedparameters.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The optional values after the category are, in order, ofBreed, threeDigits and blankCode. COLOUR
// is therefore looked up under the row's breed, COUNTRY keeps its letters, and UTERUSSTATUS has to
// spell out the first two to reach its blank code.
constexpr DefaultCode kCodes[] = {
    {HDHBT::HEIFREQREG, "REQC"},         {HDHBT::BULLREQREG, "REQC"},
    {HDHBT::BRTSTATUS, "BRSC"},          {HDHBT::COLOUR, "COLC", true},
    {HDHBT::COUNTRY, "CTYC", false, false}, {HDHBT::DYSTOKIA, "DYSC"},
    {HDHBT::CALFIDM, "IDMC", true},      {HDHBT::MATIDM, "IDMC", true},
    {HDHBT::HORNPOLL, "HORC"},           {HDHBT::EYEPIGMENT, "EYEC", true},
    {HDHBT::HEATOBS, "OESC"},            {HDHBT::IMPREGNATION, "IMPC"},
    {HDHBT::UTERUSSTATUS, "UTSC", false, true, "000"}, {HDHBT::SIRERECOMM, "SIRC"},
};

constexpr FieldId kProductionGroups[] = {HDHBT::KPGNUMB, HDHBT::HPGNUMB,  HDHBT::CPGNUMB, HDHBT::DPGNUMB,
                                         HDHBT::SPGNUMB, HDHBT::HSPGNUMB, HDHBT::PHPGNUMB};
constexpr FieldId kFeedingGroups[] = {HDHBT::KFGNUMB,  HDHBT::HFGNUMB, HDHBT::CFGNUMB, HDHBT::DFGNUMB,
                                      HDHBT::PHFGNUMB, HDHBT::SFGNUMB, HDHBT::HSFGNUMB};

// Embryo flushing and embryo transfer share responsibility "005".
constexpr DefaultOperator kOperators[] = {
    {HDHBT::HEATHOPRNUMB, "002", 5, "Unable the read Heat/Oestrus Spotter System Code record",
     "This Operator does not have the Heat/Oestrus Spotter Responsibility"},
    {HDHBT::MATHOPRNUMB, "004", 6, "Unable the read Artificial Inseminator System Code record",
     "This Operator does not have the Artificial Inseminator Responsibility"},
    {HDHBT::FLSHHOPRNUMB, "005", 7, "Unable the read Embryo Flushing System Code record",
     "This Operator does not have the Embryo Flushing Responsibility"},
    {HDHBT::EMBHOPRNUMB, "005", 8, "Unable the read Embryo Transfer System Code record",
     "This Operator does not have the Embryo Transfer Responsibility"},
    {HDHBT::PDHOPRNUMB, "006", 9, "Unable the read Pregnancy Determination System Code record",
     "This Operator does not have the Pregnancy Determination Responsibility"},
    {HDHBT::MEDHOPRNUMB, "007", 10, "Unable the read Medical Treatment System Code record",
     "This Operator does not have the Medical Treatment Responsibility"},
    {HDHBT::GRWHOPRNUMB, "012", 11, "Unable the read Mass Measurement System Code record",
     "This Operator does not have the Mass Measurement Responsibility"},
    {HDHBT::HGTHOPRNUMB, "013", 12, "Unable the read Height Measurement System Code record",
     "This Operator does not have the Height Measurement Responsibility"},
    {HDHBT::CONHOPRNUMB, "014", 13, "Unable the read Condition Score Measurement System Code record",
     "This Operator does not have the Condition Score Measurement Responsibility"},
    {HDHBT::TCHOPRNUMB, "015", 14, "Unable the read Teat Canal Evaluation System Code record",
     "This Operator does not have the Teat Canal Evaluation Responsibility"},
};

// The category text must be one that HealthCategories::of can tell apart: it answers the OVA
// number for everything except "PPE", so a third category here needs a change there too.
constexpr DefaultActivity kActivities[] = {{HDHBT::PDEAHACT, "OVA"}, {HDHBT::PPEAHACT, "PPE"}};

// Turns a category code into its system-code number; `step` tells the two callers' failures apart
// in the error report.
std::uint16_t healthCategory(DataContext& ctx, std::string_view code, std::uint16_t step)
{
    const auto read = common::FindSystemCode(ctx, "AHAC", "000", code);
    if (!read.found())
        common::haltOnFailedRead(ctx, read, FlockBreedDefaultsProcedure, step,
                                 "Unable to read System Attention Code '" + std::string(code) + "' record");
    return read.number;
}

}  // namespace

// The spans returned by this and the other getters view constant arrays that live as long as the
// program, so callers may keep them.
std::span<const DefaultCode> defaultCodes()
{
    return kCodes;
}

std::string defaultCodeBreed(const DefaultCode& code, const HDHBT::Record& row)
{
    // For a row of breed "MER", a code marked ofBreed is looked up under "MER" and the others
    // under "000".
    return code.ofBreed ? std::string(clip(row.BRDCODE)) : std::string("000");
}

std::span<const FieldId> defaultProductionGroups()
{
    return kProductionGroups;
}

std::span<const FieldId> defaultFeedingGroups()
{
    return kFeedingGroups;
}

std::span<const DefaultOperator> defaultOperators()
{
    return kOperators;
}

// Takes two reads: the responsibility's code gives its internal number, then the pair of operator
// and number is sought in GUSER06B. A field that is not in kOperators passes without a warning.
std::optional<std::string> operatorResponsibilityWarning(DataContext& ctx, FieldId field, std::uint16_t flockOperator)
{
    // An empty operator field holds 0 and must not be looked up.
    if (flockOperator == 0) return std::nullopt;
    for (const DefaultOperator& o : kOperators) {
        if (o.field.index != field.index) continue;
        const auto code = common::FindSystemCode(ctx, "RSPC", "000", o.responsibility);
        if (!code.found()) common::haltOnFailedRead(ctx, code, FlockBreedDefaultsProcedure, o.step, o.missingCode);
        auto held = ctx.access<GUSER06B>();
        // The record is cleared so that only the two key parts set below steer the fetch.
        held->clear();
        held.rec().HOPRNUMB = flockOperator;
        held.rec().RESPCODE = code.number;
        if (held->fetch(GUHOR::HOPRNUMBRESPCODEK) == 0) return std::nullopt;
        return std::string(o.warning);
    }
    return std::nullopt;
}

std::span<const DefaultActivity> defaultActivities()
{
    return kActivities;
}

HealthCategories readHealthCategories(DataContext& ctx)
{
    HealthCategories c;
    // PPE is read first, so when both categories are missing it is step 3 that gets reported.
    c.ppe = healthCategory(ctx, "PPE", 3);
    c.ova = healthCategory(ctx, "OVA", 4);
    return c;
}

std::optional<SocietyDictionary> societyDictionary(DataContext& ctx, std::uint32_t number)
{
    // 0 means no dictionary was chosen. It has to return before the fetch, which would otherwise
    // end the procedure over an optional field.
    if (number == 0) return std::nullopt;
    auto d = ctx.access<GDSEND99>();
    d->clear();
    d.rec().SENDNUMB = number;
    common::fetchOrHalt(d.manager(), GDSENZ::SENDNUMBK, FlockBreedDefaultsProcedure, 2,
                        "Unable to Read Society/Intergis ISO Dictionary record");
    // Name and version are copied into strings, so the result outlives the table access.
    return SocietyDictionary{number, std::string(clip(d.rec().SENDNAME)), std::string(clip(d.rec().SENDVER))};
}

int writeFlockBreedDefaults(DataContext& ctx, void* asRead)
{
    // `asRead` must be the row as it was read, because the write takes it as the base for storing
    // the changes.
    return writeFlockBreedParameters(ctx, asRead, FlockBreedDefaultsProcedure, 15);
}

}  // namespace vlk::settings
