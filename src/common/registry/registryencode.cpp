/*
 * Turns the internal number of a system code into the registry's code for it. Most procedures
 * fetch the external code through GetExtSystemCodeData and pass it with a list of rows to
 * translate, which gives a blank-padded registry code or a fallback. Cancellation, transfer,
 * identification method and horn code come back blank for a breed the registry does not list under
 * the given species. The registration request and the parentage procedure also read flock or breed
 * records, and end the procedure when one is missing.
 */
#include "common/registry/registryencode.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/registrybreeds.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// One registry code and the system codes that lead to it. A Row owns nothing: its list points at
// an array that lives as long as the call expression it is written in, so rows belong in the
// argument list of translate and must not be stored for later.
struct Row {
    std::initializer_list<std::string_view> codes;
    std::string_view registry;
};

// The registry code of the first row listing `code`; `fallback` otherwise.
std::string translate(std::string_view code, std::initializer_list<Row> rows, std::string_view fallback,
                      std::size_t width)
{
    // Rows are tried in order and the first match wins. The comparison is exact, so the code must
    // arrive without padding.
    for (const Row& row : rows)
        for (std::string_view c : row.codes)
            if (code == c) return padded(row.registry, width);
    // An empty fallback therefore comes back as `width` blanks, not as an empty text.
    return padded(fallback, width);
}

}  // namespace

std::string EncodeRegisAuthorityCANC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t cancellation, std::uint32_t /*reference*/)
{
    // Read before the breed is tested, so that a broken code number ends the procedure for
    // unlisted breeds too; the three procedures below keep the same order.
    const std::string code = GetExtSystemCodeData(ctx, cancellation);
    if (!isRegistryListed(breed, species)) return padded("", 2);
    return translate(code,
                     {{{"001", "002", "014"}, "03"}, {{"011"}, "01"}, {{"012", "015"}, "05"}, {{"013"}, "02"}}, "??",
                     2);
}

std::string EncodeRegisAuthorityTRFC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t transfer)
{
    const std::string code = GetExtSystemCodeData(ctx, transfer);
    if (!isRegistryListed(breed, species)) return padded("", 3);
    return translate(code, {{{"001"}, "1"}, {{"002", "003"}, "2"}, {{"012"}, "3"}}, "???", 3);
}

std::string EncodeRegisAuthorityIDMC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t method)
{
    const std::string code = GetExtSystemCodeData(ctx, method);
    if (!isRegistryListed(breed, species)) return padded("", 1);
    // Here an unlisted method is not marked but gets "3", the same as system code "003". Note the
    // jump in the last row: "010" gives "8".
    return translate(code,
                     {{{"001"}, "1"}, {{"002"}, "2"}, {{"003"}, "3"}, {{"004"}, "4"}, {{"005"}, "5"}, {{"006"}, "6"},
                      {{"007"}, "7"}, {{"010"}, "8"}},
                     "3", 1);
}

std::string EncodeRegisAuthorityHORC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t hornPoll)
{
    const std::string code = GetExtSystemCodeData(ctx, hornPoll);
    if (!isRegistryListed(breed, species)) return padded("", 2);
    // Code "006" goes out as "HP", although both "PH" and "HP" are decoded to it, so an animal
    // that came in as "PH" is reported as "HP". A code outside the rows goes out as "H" and one
    // blank.
    return translate(code,
                     {{{"001"}, "H"}, {{"002"}, "P"}, {{"003"}, "SC"}, {{"004"}, "DH"}, {{"005"}, "PP"},
                      {{"006"}, "HP"}},
                     "H", 2);
}

std::string EncodeRegisAuthorityCOLC(DataContext& ctx, std::string_view /*breed*/, std::string_view species,
                                     std::uint16_t colour)
{
    GetExtSystemCodeData(ctx, colour);   // a broken code number ends the procedure whatever the species
    const std::string_view s = clip(species);
    // Sheep and goats get "01" whatever their colour or breed, other species two blanks.
    return padded(s == kSpeciesSheep || s == kSpeciesGoats ? "01" : "", 2);
}

std::string EncodeRegisAuthorityGENC(DataContext& ctx, std::uint16_t gender)
{
    // Two system codes share each letter: "003" counts as "F" and "004" as "M". Other codes give
    // one blank.
    return translate(GetExtSystemCodeData(ctx, gender), {{{"001", "003"}, "F"}, {{"002", "004"}, "M"}}, "", 1);
}

std::string EncodeRegisAuthorityDYSC(DataContext& ctx, std::uint16_t dystocia)
{
    // Groups the system codes into five degrees, and the digits do not follow the order of the
    // codes: "015" gives "3", "016" gives "5" and "040" gives "4". A code outside the rows, such
    // as "018", gives a blank.
    return translate(GetExtSystemCodeData(ctx, dystocia),
                     {{{"010", "012", "020", "022"}, "1"},
                      {{"011", "013", "021", "023"}, "2"},
                      {{"014", "015", "024", "025"}, "3"},
                      {{"040"}, "4"},
                      {{"016", "017", "026", "027"}, "5"}},
                     "", 1);
}

std::string EncodeRegisAuthorityBRSC(DataContext& ctx, std::uint16_t lambStatus)
{
    // The codes fall into blocks by their first two digits, except that "011" and "012" have a
    // registry code each. A gap such as "007" gives a blank.
    return translate(GetExtSystemCodeData(ctx, lambStatus),
                     {{{"001", "002", "003", "004", "005", "006"}, "1"},
                      {{"011"}, "2"},
                      {{"012"}, "3"},
                      {{"021", "022", "023", "024", "025", "026"}, "4"},
                      {{"031", "032", "033", "034", "035", "036"}, "5"}},
                     "", 1);
}

std::string EncodeRegisAuthorityIMPC(DataContext& ctx, std::uint16_t impregnation)
{
    // The groups are not contiguous: "004" alone gives "3", while "005" goes with "001" and "002"
    // to "1".
    return translate(GetExtSystemCodeData(ctx, impregnation),
                     {{{"001", "002", "005"}, "1"}, {{"003", "006", "007", "008"}, "2"}, {{"004"}, "3"}}, "", 1);
}

std::string EncodeRegisAuthoritySIBC(std::uint16_t lambsBorn)
{
    // The cap at 3 keeps the sum within one digit character: 0 gives "0", 2 gives "2" and 5 gives
    // "3". The type is spelled out for std::min because the count and the literal 3 have different
    // types.
    return std::string(1, static_cast<char>('0' + std::min<std::uint16_t>(lambsBorn, 3)));
}

std::string EncodeRegisAuthorityREQC(DataContext& ctx, std::uint16_t requiredStatus, std::uint16_t flock,
                                     std::string_view breed, std::string_view genderLetter)
{
    // Settles the answer without the flock record where it can: "001" gives "N", any code but
    // "002" gives "Y", and "002" for a female gives "N". The flock and breed record is thus
    // required just for the remaining "002" lambs.
    const std::string code = GetExtSystemCodeData(ctx, requiredStatus);
    if (code == "001") return "N";
    if (code != "002") return "Y";
    if (clip(genderLetter) == "F") return "N";
    // Whether a commercial ram lamb goes to the registry is the flock's choice per breed.
    auto p = ctx.access<HDHBRB99>();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = assignString(breed, 3);
    fetchOrHalt(p.manager(), HDHBBZ::FLKNUMBBRDCODEK, "EncodeRegisAuthorityREQC", 1,
                "Unable to read Flock/Breed Parameter Record for Flock: " + std::to_string(flock)
                    + "; Breed: " + std::string(clip(breed)));
    // The flock's setting goes out as stored, cut or padded to one character, not converted to "Y"
    // or "N".
    return padded(p.rec().GRDBULLNFR, 1);
}

std::string EncodeRegisAuthorityPDRC(DataContext& ctx, std::uint16_t damStatus, std::string_view damRegistration,
                                     std::string_view damBreed, std::string_view sireRegistration,
                                     std::string* speciesLetter, std::string* parentLetter,
                                     std::string* damStatusLetter)
{
    // Blanked before the first read, so no output keeps an earlier lamb's letter if a read ends
    // the procedure.
    for (std::string* out : {speciesLetter, parentLetter, damStatusLetter})
        if (out) *out = " ";
    const std::string status = GetExtSystemCodeData(ctx, damStatus);
    const std::string dam = assignString(damBreed, 3);

    // Lambs of a dam that is not registered go to the registry as commercial sheep.
    std::string breed = "SCM";
    // Holds for a dam without registered status: "B" when both registration numbers are filled in,
    // "F" when either is blank.
    std::string parent = clip(damRegistration).empty() || clip(sireRegistration).empty() ? "F" : "B";
    std::string damLetter = "C";
    // These two statuses override all three defaults. With status "003" and a blank sire number
    // the lamb goes out under "SCM" with "F" and "C"; with status "001" it goes out under the
    // dam's breed with "B" and "R", even if a number is blank.
    if (status == "001" || status == "007") {
        breed = dam;
        parent = "B";
        damLetter = "R";
    }
    if (parentLetter) *parentLetter = parent;
    if (damStatusLetter) *damStatusLetter = damLetter;

    auto b = ctx.access<ZGDATA01A>();
    b.rec().BRDCODE = breed;
    fetchOrHalt(b.manager(), GDBRDZ::BRDCODEK, "EncodeRegisAuthorityPDRC", 1,
                "Unable to Read Flock's Breed Code record (" + breed + ")");
    // Copied out now, because the same alias is cleared and reused for the dam's breed.
    const std::string result = padded(b.rec().ICARBRDCODE, 3);

    // The second read is needed because the species letter follows the dam's own breed, which
    // differs from the breed read above when "SCM" was put in its place. Step 2 tells this failure
    // from the first.
    b->clear();
    b.rec().BRDCODE = dam;
    fetchOrHalt(b.manager(), GDBRDZ::BRDCODEK, "EncodeRegisAuthorityPDRC", 2,
                "Unable to Read Dam's Breed Code record (" + dam + ")");
    // Two characters of the species code decide the letter: "021" gives "02" and so "S", "031"
    // gives "03" and so "G". Anything else leaves a blank.
    const std::string_view family = std::string_view(b.rec().SPECIECODE).substr(0, 2);
    if (speciesLetter) *speciesLetter = family == "02" ? "S" : family == "03" ? "G" : " ";
    return result;
}

}  // namespace vlk::common
