/*
 * Fills a new flock/breed row from constant tables and adds the first growth standards of its
 * species. Each table entry pairs a dictionary field with a system code or a text value, and one
 * small setter writes them all by field index. The breed and status steps change just the row
 * passed in, and some of their fields overlap, so the later call decides those. Seeding writes to
 * the database and needs the number of the stored row.
 */
#include "settings/newflockbreed.h"

#include <string>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "settings/flockbreedgeneral.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// A system code by category and code, of all breeds or of the row's breed.
struct CodeDefault {
    FieldId field;
    std::string_view category;
    std::string_view code;
    // True looks the code up under the row's own BRDCODE, false under breed "000".
    bool ofBreed = false;
};

struct ValueDefault {
    FieldId field;
    std::string_view value;
};

// These are applied before the species is tested, so a species without defaults of its own gets
// them too.
constexpr CodeDefault kEverySpecies[] = {
    {HDHBT::BRTSTATUS, "BRSC", "001"},   {HDHBT::COUNTRY, "CTYC", "ZA"},      {HDHBT::DYSTOKIA, "DYSC", "010"},
    {HDHBT::HEATOBS, "OESC", "001"},     {HDHBT::IMPREGNATION, "IMPC", "003"}, {HDHBT::UTERUSSTATUS, "UTSC", "000"},
    {HDHBT::SIRERECOMM, "SIRC", "001"},  {HDHBT::HORNPOLL, "HORC", "002"},
};

// MATIDM is not listed because its code depends on the species; ApplyBreedDefaults adds it after
// this table.
constexpr CodeDefault kSpeciesCodes[] = {
    {HDHBT::COLOUR, "COLC", "000", true},
    {HDHBT::CALFIDM, "IDMC", "003", true},
    {HDHBT::EYEPIGMENT, "EYEC", "999", true},
};

// Values are kept as text so that whole numbers, decimals and letters fit one table; setFieldValue
// receives each with its field's index.
constexpr ValueDefault kSpeciesValues[] = {
    {HDHBT::LACTLEN_1ST, "65"},     {HDHBT::LACTLEN_MAT, "60"},       {HDHBT::MINGESTATION, "138"},
    {HDHBT::AVGGESTATION, "146"},   {HDHBT::MAXGESTATION, "149"},     {HDHBT::RESGESTATION, "50"},
    {HDHBT::ABOGESTATION, "100"},   {HDHBT::PUBERTYFEM, "6"},         {HDHBT::PUBERTYMALE, "5"},
    {HDHBT::MINBREDAGE, "8"},       {HDHBT::MINBREDWGHT, "29.0"},     {HDHBT::DAYSPD1, "42"},
    {HDHBT::MINDAYSPD2, "60"},      {HDHBT::MAXDAYSPD2, "90"},        {HDHBT::PPLENGTH, "30"},
    {HDHBT::PPDAYS, "10"},          {HDHBT::DNOOESDAM, "40"},         {HDHBT::DNOOESHEIF, "240"},
    {HDHBT::DNOTBREDDAM, "50"},     {HDHBT::DNOTBREDHEIF, "270"},     {HDHBT::DDNOTINCALF, "80"},
    {HDHBT::DHNOTINCALF, "300"},    {HDHBT::MINCYCLE, "13"},          {HDHBT::AVGCYCLE, "17"},
    {HDHBT::MAXCYCLE, "19"},        {HDHBT::MINVWP, "34"},            {HDHBT::MAXLAMBVAR, "11"},
    {HDHBT::MAXWEANVAR, "7"},       {HDHBT::MATWGHTMALES, "80.0"},    {HDHBT::MATWGHTFEMALES, "65.0"},
    {HDHBT::MATHGHTMALES, "85.0"},  {HDHBT::MATHGHTFEMALES, "80.0"},  {HDHBT::AVGBMASSMALES, "3.0"},
    {HDHBT::AVGBMASSFEMALES, "3.0"}, {HDHBT::MAXMASSVAR, "10.0"},     {HDHBT::AIS1STBULL, "3"},
    {HDHBT::AIS2NDBULL, "3"},       {HDHBT::AIS3RDBULL, "3"},         {HDHBT::SSREORDER, "10"},
    {HDHBT::SSLREORDER, "15"},      {HDHBT::MAXFLUSH, "17"},          {HDHBT::MAXEMBAGE, "10"},
    {HDHBT::MORTPERC, "10.00"},     {HDHBT::CULLPERC, "10.00"},       {HDHBT::SALEPERC, "0.00"},
    {HDHBT::PBPERCENTAGE, "87.5"},  {HDHBT::UTERUSEXAM, "R"},
    // Identity HHHH-yyyy-nnnn; the flock sequence number is left as it is.
    {HDHBT::IDNOHDM, "1"},          {HDHBT::LGTHHDM, "4"},            {HDHBT::IDNOYEAR, "2"},
    {HDHBT::LGTHYEAR, "4"},         {HDHBT::IDNOSEQNO, "3"},          {HDHBT::LGTHSEQNO, "4"},
    {HDHBT::IDNOSEPER, "2"},
    // Name: prefix or suffix, family, family number and sire code; the own
    // identity code and its stripping are left as they are.
    {HDHBT::NAMEPRESUF, "1"},       {HDHBT::LGTHPRESUF, "25"},        {HDHBT::NAMEFAMILY, "2"},
    {HDHBT::LGTHFAMILY, "25"},      {HDHBT::NAMESEQNO, "3"},          {HDHBT::LGTHSEQNUMB, "4"},
    {HDHBT::NAMEBULL, "4"},         {HDHBT::LGTHBULL, "4"},           {HDHBT::NAMESEPER, "1"},
};

// Registered and surrogate flocks; grade flocks (and any other status).
constexpr CodeDefault kRegisteredCodes[] = {{HDHBT::HEIFREQREG, "REQC", "001"}};
// The breed-dependent entries here serve a second time, for status "R" of the four species, at the
// end of ApplyStatusDefaults. An entry added with ofBreed set therefore reaches those registered
// flocks as well.
constexpr CodeDefault kGradeCodes[] = {
    {HDHBT::HEIFREQREG, "REQC", "002"},
    {HDHBT::COLOUR, "COLC", "000", true},
    {HDHBT::CALFIDM, "IDMC", "003", true},
    {HDHBT::MATIDM, "IDMC", "010", true},
};
constexpr CodeDefault kEveryStatus[] = {{HDHBT::BULLREQREG, "REQC", "003"}};

constexpr FieldId kSocietyFields[] = {HDHBT::SOCNAME, HDHBT::SOCTELNUMB, HDHBT::SOCFAXNUMB, HDHBT::SOCEMAIL,
                                      HDHBT::SOCSERVER};
constexpr std::string_view kUnknown = "Unknown";

bool oneOf(std::string_view species, std::initializer_list<std::string_view> codes)
{
    const std::string_view s = clip(species);
    for (const std::string_view c : codes)
        if (s == c) return true;
    return false;
}

// Going through the dictionary index lets one table name fields of different types; element 0 is
// the one written.
void set(HDHBT::Record& row, FieldId field, FieldValue value)
{
    setFieldValue(HDATA01B_decl, &row, field.index, 0, value);
}

// BRDCODE must be in the row before a breed-dependent default is applied, since the lookup uses
// it. The field receives the number of the code found, not its text.
void applyCode(DataContext& ctx, HDHBT::Record& row, const CodeDefault& d)
{
    const std::string breed = d.ofBreed ? std::string(clip(row.BRDCODE)) : std::string("000");
    const auto found = common::FindSystemCode(ctx, d.category, breed, d.code);
    if (found.found()) set(row, d.field, std::int64_t{found.number});
}

// Entries are applied in table order, so if a field were listed twice the last code found would
// stay.
template <std::size_t N>
void applyCodes(DataContext& ctx, HDHBT::Record& row, const CodeDefault (&codes)[N])
{
    for (const CodeDefault& d : codes) applyCode(ctx, row, d);
}

}  // namespace

bool speciesHasDefaults(std::string_view species)
{
    return oneOf(species, {"021", "029", "031", "039"});
}

// A narrower set than speciesHasDefaults: "029" and "039" get default codes and values but no
// growth rows.
bool speciesSeedsGrowth(std::string_view species)
{
    return oneOf(species, {"021", "031"});
}

// The row's earlier values are overwritten without a test, so calling this again after the user
// has edited the fields replaces those edits wherever a default applies.
void ApplyBreedDefaults(DataContext& ctx, HDHBT::Record& row, std::string_view species)
{
    row.STRUCTIDEN = "F";
    row.STRUCTNAME = "F";
    applyCodes(ctx, row, kEverySpecies);
    if (!speciesHasDefaults(species)) return;
    applyCodes(ctx, row, kSpeciesCodes);
    // Species "021" and "031" take code "001", "029" and "039" take "999". A status accepted later
    // can replace it with "010" from the grade table.
    applyCode(ctx, row, {HDHBT::MATIDM, "IDMC", oneOf(species, {"021", "031"}) ? "001" : "999", true});
    for (const ValueDefault& v : kSpeciesValues) set(row, v.field, std::string(v.value));
}

void ApplyStatusDefaults(DataContext& ctx, HDHBT::Record& row, std::string_view species)
{
    // A status other than "R" or "S", an empty one included, goes the grade way.
    const std::string_view status = clip(row.REGSTATUS);
    const bool registers = status == "R" || status == "S";
    row.BNOTTYPE = registers ? "P" : "N";
    if (registers)
        applyCodes(ctx, row, kRegisteredCodes);
    else
        applyCodes(ctx, row, kGradeCodes);
    applyCodes(ctx, row, kEveryStatus);
    if (!speciesHasDefaults(species)) return;
    // This runs at each call, so society details already entered in the row are replaced as well.
    for (const FieldId field : kSocietyFields) set(row, field, std::string(kUnknown));
    row.SocPosAddr = std::string(kUnknown);
    // "R" alone takes the grade table's breed codes here; "S" keeps what the breed step set. For
    // species "021" with status "R", MATIDM goes from "001" to "010" while HEIFREQREG stays at the
    // registered "001", as that grade entry is not breed-dependent.
    if (status == "R")
        for (const CodeDefault& d : kGradeCodes)
            if (d.ofBreed) applyCode(ctx, row, d);
}

void SeedGrowthStandards(DataContext& ctx, std::uint32_t flockBreed, std::string_view species)
{
    const std::string_view procedure = FlockBreedGeneralProcedure;
    // Both genders are looked up before the species is tested, so the lookups run even when no row
    // is to be added.
    const std::uint16_t genders[] = {common::GetIntSystemCodeData(ctx, "GENC", "000", "001"),
                                     common::GetIntSystemCodeData(ctx, "GENC", "000", "002")};
    // The scope is opened and committed for a species without seeds too; it then holds no inserts.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 2, "HDATA01F");
    if (speciesSeedsGrowth(species)) {
        // The error steps name the species and the gender that failed.
        const std::uint16_t firstStep = clip(species) == "021" ? 3 : 5;
        auto rows = ctx.access<HDATA01F>();
        // g selects the gender and also moves the error step: species "021" reports step 3 for the
        // first gender and 4 for the second, "031" reports 5 and 6.
        for (std::size_t g = 0; g < 2; ++g) {
            for (const std::uint8_t age : SeededGrowthAges) {
                // Clearing before each insert keeps the limits empty and carries nothing over from
                // the previous row; 19 ages for two genders make 38 rows.
                rows->clear();
                rows.rec().BRDNUMB = flockBreed;
                rows.rec().GENDER = genders[g];
                rows.rec().AGE = age;
                if (const int rc = rows->tryInsert(); rc != 0)
                    common::GLOBALERRORHANDLER(ctx, procedure, static_cast<std::uint16_t>(firstStep + g), 1, rc,
                                               "HDATA01F", ErrorManager::lastError().text,
                                               "Unable to Add Growth Curve record");
            }
        }
    }
    common::commitOrHalt(scope, ctx, procedure, 2, "HDATA01F");
}

}  // namespace vlk::settings
