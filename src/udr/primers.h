// The records a report reaches beside the ones its walk stands on, read
// ("primed") into buffers of their own before a column or condition reads
// their fields:
//
// - a look-up: the record of one of the report look-ups (a code, an
//   operator, a group, an animal...; dictionary/reportlookups.h) whose key
//   the column's or condition's own field holds;
// - a related-animal statistic: one record of the animal's history chosen by
//   a rule of its own: the newest, the n-th newest, the newest of the
//   lactation or of a recommendation type, a grandparent's master record.
//
// Every read goes through the table engine's prepared statements with its
// values bound. A primer that finds nothing clears the buffer it reads into
// (and, for the grandparents, every buffer on the way), so a record missing
// for one row never shows another row's values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/reportlookups.h"
#include "runtime/recordio.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

// Reads the look-up's record whose key equals `key` (the own field's value:
// a number, or a text of digits) into the look-up's buffer; false, the
// buffer cleared, when no record has it.
bool primeLookUp(DataContext& ctx, const dict::ReportLookUp& lookUp, const FieldValue& key);

// The related-animal statistics, by the names the catalogue gives them
// (GDFLD:CFFNAME of the related-animal table).
enum class Statistic : std::uint8_t {
    ConditionScore,
    EmbryoRecommendation,
    FaecalConsistency,
    FaecalDigestibility,
    Famacha,
    Heat,
    Height,
    Historical,
    JawSoftSwelling,
    Lambing,
    Mating,
    Medical,
    NormalRecommendation,
    NoseDischarge,
    Diagnosis,
    RumenFill,
    Semen,
    TailSoiling,
    Weight,
    MaternalGrandDam,
    MaternalGrandSire,
    PaternalGrandDam,
    PaternalGrandSire,
    LinearClassification,
    ClassificationTrait,
};

// The statistic called `name` (trailing blanks aside, letter case counting).
std::optional<Statistic> statisticNamed(std::string_view name);
std::string_view statisticName(Statistic statistic);
// The table or alias whose buffer the statistic primes.
const TableDecl& statisticTable(Statistic statistic);

// Primes the statistic's record for the animal: `lactation` is the animal's
// current one (the heat, mating and diagnosis statistics), `parameter` the
// position behind the newest record (0 the newest) or the trait number of a
// classification. False, its buffer cleared, when there is none.
bool primeStatistic(DataContext& ctx, Statistic statistic, std::uint32_t animal, std::uint16_t lactation,
                    std::uint32_t parameter);

// The primers by the shapes the statistics share.
// The record `position` places behind the animal's newest along `key` (its
// animal then its date, newest first) of `table`.
bool primeAtPosition(DataContext& ctx, const TableDecl& table, KeyId key, std::uint32_t animal,
                     std::uint32_t position);
// The newest heat ("H"), mating ("M") or diagnosis ("P") of the lactation.
bool PRIMEADOEST99(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::string_view kind);
// The newest sire recommendation of `type` ("N" normal, "F" embryo flushing).
bool PRIMEADRSIRE99(DataContext& ctx, std::uint32_t animal, std::string_view type);
// A grandparent's master record into ZADATA01AZ: side "M" the genetic dam's
// parents, any other the sire's; who "D" the dam, any other the sire.
bool PRIMEADMAST99(DataContext& ctx, std::uint32_t animal, std::string_view side, std::string_view who);
// The value of trait `trait` in the animal's newest classification.
bool PRIMEADGEN01BZ(DataContext& ctx, std::uint32_t animal, std::uint32_t trait);

}  // namespace vlk::udr
