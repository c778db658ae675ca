/*
 * Translates registry codes in two stages. Pure rule functions first choose a three-character
 * system code from the registry's code and, where it matters, the breed and its species;
 * codeNumber then looks that code up and gives its internal number. A rule marks a code it does
 * not recognise, and the public procedure turns the mark into a message while the fallback code is
 * still looked up. The identification method depends on the status code, so the status has to be
 * decoded before it.
 */
#include "common/registry/registrydecode.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/codes/codes.h"
#include "common/registry/registrybreeds.h"
#include "dictionary/generated/GDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kAllBreeds = "000";

// Null means the caller did not ask for this output; the two helpers below treat it the same way.
void clearCode(std::string* out)
{
    if (out) *out = std::string(3, ' ');
}

void clearText(std::string* out)
{
    if (out) out->clear();
}

void setText(std::string* out, const std::string& text)
{
    if (out) *out = text;
}

// The species of the breed; none when the breed table does not hold it.
std::optional<std::string> breedSpecies(DataContext& ctx, const std::string& breed)
{
    auto b = ctx.access<ZGDATA01A>();
    b.rec().BRDCODE = breed;
    // A plain fetch rather than a halting one: a breed not on file still decodes, and its callers
    // then keep the code "999".
    if (b->fetch(GDBRDZ::BRDCODEK) != 0) {
        b->clear();
        return std::nullopt;
    }
    // Clipped so that the rules can compare it directly with the three-character species
    // constants.
    return std::string(clip(b.rec().SPECIECODE));
}

// The number of a code the rules produced; a miss ends the procedure.
std::uint16_t codeNumber(DataContext& ctx, std::string_view category, std::string_view breed, const std::string& code,
                         std::string_view procedure, const std::string& failure, std::string* codeOut = nullptr)
{
    // An empty code, which the rules give for a breed the registry does not keep, is looked up
    // like any other and gets no special treatment here.
    const SystemCodeRead read = FindSystemCode(ctx, category, breed, code);
    if (!read.found()) {
        haltOnFailedRead(ctx, read, procedure, 1, failure);
        return 0;
    }
    // Written after a successful lookup, so on a miss the output keeps the blanks its caller set.
    if (codeOut) *codeOut = padded(read.code, 3);
    return read.number;
}

// What a rule decided. The flag is separate because a fallback code can also be a regular result:
// "999" stands for section "80" as well as for an unrecognised section.
struct Decoded {
    std::string code;
    bool unknown = false;   // the registry's code was not recognised
};

// Tests species, then breed, then section, so a section is reported as unknown just for breeds the
// registry keeps. Section "A" gives "001" for breed "SMG", but "999" with the unknown mark for
// goat breed "IVG" and for any registry sheep breed.
Decoded sectionRule(std::string_view species, std::string_view breed, std::string_view section)
{
    const auto unknown = Decoded{"999", true};
    if (species == kSpeciesSheep) {
        if (!isRegistrySheepBreed(breed)) return {"", false};
        // Breed "SCM" has no "SP" section: the test fails, and the section ends as unknown.
        if (section == "SP" && !equalKeyText(breed, "SCM")) return {"051"};
        if (section == "COM") return {"091"};
        if (section == "80") return {"999"};
        return unknown;
    }
    if (species == kSpeciesGoats) {
        if (!isRegistryGoatBreed(breed)) return {"", false};
        // Only these goat breeds keep a foundation and appendix sections.
        if (isOneOf(breed, {"BAG", "SMG", "TOG"})) {
            if (section == "F0") return {"000"};
            if (section == "A") return {"001"};
            if (section == "B") return {"011"};
        }
        if (section == "SP") return {"051"};
        if (section == "COM") return {"091"};
        if (section == "80") return {"999"};
        return unknown;
    }
    // Other species have no section rules, so they get "999" without a message.
    return {"999"};
}

// Registry "01" and "05" share system code "001". An unrecognised status gets "010", the same code
// as registry "10"; the mark alone tells the two apart.
Decoded statusRule(std::string_view status)
{
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"01", "001"}, {"03", "003"}, {"04", "004"}, {"05", "001"}, {"06", "006"}, {"07", "007"}, {"10", "010"}};
    for (const auto& [registry, system] : table)
        if (status == registry) return {std::string(system)};
    return {"010", true};
}

// The caller passes the code trimmed. A blank one is a known value and gives "004", like "DH";
// "PH" and "HP" are one code, "006". Comparison is exact, so lower case is not recognised.
Decoded hornPollRule(std::string_view code)
{
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"", "004"},   {"H", "001"},  {"P", "002"},  {"SC", "003"},
        {"DH", "004"}, {"PP", "005"}, {"PH", "006"}, {"HP", "006"}};
    for (const auto& [registry, system] : table)
        if (code == registry) return {std::string(system)};
    return {"999", true};
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The registry writes colours as numbers, with or without a leading zero.
std::string normalisedColour(std::string_view colour)
{
    // Brings numeric colours to two digits so that colourRule can compare them as text: "5", "05"
    // and "005" all become "05".
    const std::string_view t = trimmed(colour);
    if (t.empty()) return {};
    if (isDigits(t)) {
        // A colour of zeros alone has no other digit to find; the min then gives an empty text,
        // which is filled up to "00".
        std::string_view digits = t.substr(std::min(t.find_first_not_of('0'), t.size()));
        std::string number(digits);
        if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
        // A number above 99 keeps its first two digits, so "123" becomes "12".
        return number.substr(0, 2);
    }
    return std::string(colour.substr(0, 2));
}

// Expects the colour from normalisedColour. Colour matters for two goat breeds, each with one
// colour of its own: "05" gives "001" for "BAG" but "000" for "SMG", where "08" gives "001". Other
// registry breeds get "000" whatever the colour, even a blank one.
std::string colourRule(std::string_view species, std::string_view breed, std::string_view colour)
{
    if (species == kSpeciesSheep) return isRegistrySheepBreed(breed) ? "000" : "";
    if (species == kSpeciesGoats) {
        if (!isRegistryGoatBreed(breed)) return "";
        if (equalKeyText(breed, "BAG")) return colour == "05" ? "001" : "000";
        if (equalKeyText(breed, "SMG")) return colour == "08" ? "001" : "000";
        return "000";
    }
    return "999";
}

}  // namespace

std::uint16_t DecodeRegisAuthoritySECC(DataContext& ctx, std::string_view section, std::string_view breed,
                                       std::string_view /*registrationStatus*/, std::string* sectionCode,
                                       std::string* message)
{
    clearCode(sectionCode);
    clearText(message);
    const std::string brd = assignString(breed, 3);
    const std::string_view registry = clip(section);
    std::string code = "999";
    // A breed missing from the breed table keeps "999" and sets no message, because the section
    // itself was not judged.
    if (const auto species = breedSpecies(ctx, brd)) {
        const Decoded d = sectionRule(*species, brd, registry);
        code = d.code;
        // The message quotes the registry's section, not the fallback code, so the import log
        // shows what arrived.
        if (d.unknown) setText(message, "Animal with an Unknown Section:" + std::string(registry));
    }
    // Sections are filed per breed, so "999" must exist under this very breed or the procedure
    // ends here.
    return codeNumber(ctx, "SECC", brd, code, "DecodeRegisAuthoritySECC",
                      "Unable to Obtain Section " + code + " System Code for Breed: " + brd, sectionCode);
}

std::uint16_t DecodeRegisAuthorityREGC(DataContext& ctx, std::string_view status, std::string* statusCode,
                                       std::string* message)
{
    clearCode(statusCode);
    clearText(message);
    const std::string_view registry = clip(status);
    // The code chosen here also comes back in `statusCode`, which the identification method needs
    // next.
    const Decoded d = statusRule(registry);
    if (d.unknown) setText(message, "Animal with an Unknown Registration Status: " + std::string(registry));
    return codeNumber(ctx, "REGC", kAllBreeds, d.code, "DecodeRegisAuthorityREGC",
                      "Unable to Obtain Registration Status " + d.code + " System Code", statusCode);
}

std::uint16_t DecodeRegisAuthorityIDMC(DataContext& ctx, std::string_view breed, std::string_view statusCode)
{
    const std::string brd = assignString(breed, 3);
    std::string code = "999";
    const auto species = breedSpecies(ctx, brd);
    if (species && (*species == kSpeciesSheep || *species == kSpeciesGoats)) {
        const std::string_view status = clip(statusCode);
        // Since an unrecognised registry status was decoded to "010", it leads to "999" here as
        // well: status "88" gives "010" and then "999", while "01" gives "001" and then "001".
        code = status == "004" || status == "010" ? "999" : "001";
    }
    return codeNumber(ctx, "IDMC", brd, code, "DecodeRegisAuthorityIDMC",
                      "Unable to Obtain Identification Method: " + code + " System Code for Breed: " + brd);
}

std::uint16_t DecodeRegisAuthorityCOLC(DataContext& ctx, std::string_view breed, std::string_view colour)
{
    const std::string brd = assignString(breed, 3);
    std::string code = "999";
    // The species is read first because the colour rules differ by species and breed; without a
    // breed record the colour is not looked at and "999" stays.
    if (const auto species = breedSpecies(ctx, brd)) code = colourRule(*species, brd, normalisedColour(colour));
    return codeNumber(ctx, "COLC", brd, code, "DecodeRegisAuthorityCOLC",
                      "Unable to Obtain Colour: " + code + " System Code for Breed: " + brd);
}

std::uint16_t DecodeRegisAuthorityHORC(DataContext& ctx, std::string_view code, std::string* message)
{
    clearText(message);
    // Leading blanks are dropped for the rule, so " P" is read as "P"; the message below drops
    // trailing blanks alone.
    const Decoded d = hornPollRule(trimmed(code));
    if (d.unknown) setText(message, "Animal with an Unknown Horn/Poll Code:" + std::string(clip(code)));
    return codeNumber(ctx, "HORC", kAllBreeds, d.code, "DecodeRegisAuthorityHORC",
                      "Unable to Obtain Horn/Poll " + d.code + " System Code");
}

std::uint16_t DecodeRegisAuthorityCTYC(DataContext& ctx, std::string_view code, std::string* message)
{
    clearText(message);
    // The registry leaves the country blank for animals of this country.
    const std::string country = clip(code).empty() ? std::string("ZA") : std::string(code.substr(0, 3));
    // Looked up directly instead of through codeNumber, which would end the procedure on a country
    // the table lacks.
    const SystemCodeRead read = FindSystemCode(ctx, "CTYC", kAllBreeds, country);
    if (!read.found()) {
        setText(message, "Animal with an Unknown Country Code: " + std::string(clip(code)));
        return 0;
    }
    return read.number;
}

}  // namespace vlk::common
