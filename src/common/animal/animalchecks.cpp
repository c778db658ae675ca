/*
 * Decides whether an animal fits a treatment group, whether two breeds may be crossed, and whether
 * a lamb's section agrees with its biological dam's. The checks clear the caller's message first,
 * then read records and return a number, with the reason for a refusal in message. The first two
 * leave an unreadable record to fetchOrHalt, while the section check reports it in message and
 * returns 0. The rules themselves stand apart from the reading, in a constant table and small
 * helpers that touch no data.
 */
#include "common/animal/animalchecks.h"

#include <array>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

bool isFemale(std::string_view gender) { return gender == "001" || gender == "003"; }
bool isMale(std::string_view gender) { return gender == "002" || gender == "004"; }

enum class Need : std::uint8_t { Any, Yes, No };

// What a female treatment group asks beyond the gender; "Yes" for the
// lactation number means above 0, "No" means 0.
struct GroupRule {
    std::string_view code;
    Need lambed;
    Need lactating;
    Need pregnant;
};

// The array size is fixed at 15, so a new group needs the count raised as well. A code without a
// row puts no demand on a female beyond her gender.
constexpr std::array<GroupRule, 15> kGroupRules{{
    {"010", Need::No, Need::Any, Need::Any},   {"011", Need::No, Need::Any, Need::No},
    {"012", Need::No, Need::Any, Need::Yes},   {"020", Need::Yes, Need::Yes, Need::Any},
    {"021", Need::Yes, Need::Yes, Need::No},   {"022", Need::Yes, Need::Yes, Need::Yes},
    {"030", Need::Yes, Need::No, Need::Any},   {"031", Need::Yes, Need::No, Need::No},
    {"032", Need::Yes, Need::No, Need::Yes},   {"040", Need::Yes, Need::Any, Need::Any},
    {"041", Need::Yes, Need::Any, Need::No},   {"042", Need::Yes, Need::Any, Need::Yes},
    {"050", Need::Any, Need::Any, Need::Any},  {"051", Need::Any, Need::Any, Need::No},
    {"052", Need::Any, Need::Any, Need::Yes},
}};

// Any matches neither half, so it never fails.
bool fails(Need need, bool value) { return (need == Need::Yes && !value) || (need == Need::No && value); }

// Species may be crossed within one group. 0 means the species is in no group, and callers must
// not take two zeros for a match.
int speciesGroup(std::string_view species)
{
    static constexpr std::array<std::string_view, 8> kGroup1{"001", "002", "003", "004", "011", "012", "013", "014"};
    for (auto s : kGroup1)
        if (species == s) return 1;
    if (species == "021" || species == "029") return 2;
    if (species == "031" || species == "039") return 3;
    if (species == "051" || species == "059") return 4;
    return 0;
}

}  // namespace

std::int16_t CheckTreatmentGroup(DataContext& ctx, std::uint32_t animal, std::string_view treatmentGroup,
                                 std::string& message)
{
    message.clear();
    const std::string group = assignString(treatmentGroup, 3);
    // Answered before the animal is read, so these two codes pass even for an animal number that
    // is not on file.
    if (group == "000" || group == "999") return 1;

    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, "CheckTreatmentGroup", 1, "Unable to Read Master Animal Record");
    const auto& r = a.rec();
    const std::string gender = GetExtSystemCodeData(ctx, r.GENDER);

    std::int16_t result = 1;
    // The one group for males, handled apart from the table. A gender that is neither male nor
    // female fails on both branches, with -1 here and -2 below.
    if (group == "091") {
        if (!isMale(gender)) result = -1;
    } else if (!isFemale(gender)) {
        result = -2;
    } else {
        for (const auto& rule : kGroupRules) {
            if (rule.code != group) continue;
            // The first demand that fails decides the message: lambing, then lactation, then
            // pregnancy. A dry, open ewe that has lambed, tested for "022", fails on lactation and
            // gets -7, though pregnancy would fail too.
            if (fails(rule.lambed, r.LACTNUMB > 0)) result = rule.lambed == Need::No ? -3 : -4;
            else if (fails(rule.lactating, r.LACTSTATUS != 0)) result = rule.lactating == Need::Yes ? -7 : -8;
            else if (fails(rule.pregnant, r.PREGSTATUS != 0)) result = rule.pregnant == Need::No ? -5 : -6;
            break;
        }
    }

    switch (result) {
    case -1: message = "Only for Male Animals"; break;
    case -2: message = "Only for Female Animals"; break;
    case -3: message = "Only for Theaves"; break;
    case -4: message = "Only for Ewes"; break;
    case -5: message = "Only for Open Animals"; break;
    case -6: message = "Only for Pregnant Animals"; break;
    case -7: message = "Only for Lactating Ewes"; break;
    case -8: message = "Only for Dry Ewes"; break;
    default: break;
    }
    return result;
}

std::uint8_t CheckSpecieCode(DataContext& ctx, std::string_view breed1, std::string_view breed2,
                             std::string& message)
{
    message.clear();
    const std::string b1 = assignString(breed1, 3);
    const std::string b2 = assignString(breed2, 3);
    // A breed not yet filled in is no conflict, and stopping here keeps a blank code from reaching
    // fetchOrHalt.
    if (trimmed(b1).empty() || trimmed(b2).empty()) return 1;

    auto breed = ctx.access<ZGDATA01A>();
    // Both calls share one alias buffer, so the species is returned as a copy; a view of the first
    // would change with the second read.
    auto speciesOf = [&](const std::string& code) {
        breed->clear();
        breed.rec().BRDCODE = code;
        fetchOrHalt(breed.manager(), GDBRDZ::BRDCODEK, "CheckSpecieCode", 1,
                    "Unable to Read Breed Code Record (" + std::string(clip(code)) + ")");
        return std::string(clip(breed.rec().SPECIECODE));
    };
    const std::string species1 = speciesOf(b1);
    const std::string species2 = speciesOf(b2);
    const int group = speciesGroup(species1);
    if (group != 0 && group == speciesGroup(species2)) return 1;

    auto code = ctx.access<GDSCDE99>();
    auto description = [&](const std::string& species) {
        code->clear();
        code.rec().CATEGORY = "SPEC";
        code.rec().BRDCODE = "000";
        code.rec().SYSCODE = species;
        fetchOrHalt(code.manager(), GDSCDZ::CATEGORYBREEDSYSCODEK, "CheckSpecieCode", 1,
                    "Unable to Read Specie System Code Record (" + species + ")");
        return std::string(clip(code.rec().SCDESCRIP));
    };
    // Read in a statement of its own, which fixes the order: operands of + may be evaluated either
    // way round, and a missing record should be reported for the first species first.
    const std::string first = description(species1);
    message = first + " cannot be\r\ncrossed with " + description(species2);
    return 0;
}

namespace {

enum class RuleSet { None, Foundation, Studbook };

RuleSet ruleSetFor(std::string_view breed, std::string_view species)
{
    // Breed and species must both match; the same breed code under another species has no section
    // rules.
    if ((breed == "SMG" || breed == "BAG" || breed == "TOG") && species == "031") return RuleSet::Foundation;
    if (breed == "BDE" && species == "031") return RuleSet::Studbook;
    if (breed == "SMS" && species == "021") return RuleSet::Studbook;
    return RuleSet::None;
}

std::string_view sectionText(std::string_view section, RuleSet rules)
{
    if (section == "COM") return "Commercial Animal";
    // F0 is named under the Foundation rules alone, and C further down under the Studbook rules
    // alone. Elsewhere they give an empty text, as an unknown section does.
    if (section == "F0" && rules == RuleSet::Foundation) return "Foundation (F0)";
    if (section == "A") return "Appendix - A";
    if (section == "B") return "Appendix - B";
    if (section == "C" && rules == RuleSet::Studbook) return "Appendix - C";
    if (section == "SP") return "Studbook Proper";
    if (section == "80") return "Not for Registration";
    return {};
}

// The warning for a lamb whose section is not the one its dam's section
// leads to; empty when they agree or the dam's section sets no rule.
std::string_view sectionWarning(std::string_view damSection, std::string_view section, RuleSet rules)
{
    const bool foundation = rules == RuleSet::Foundation;
    // The dam's section is a system code and the lamb's is its short text, so the two are never
    // compared directly. Under Foundation rules a dam of "001" (Appendix - A) calls for a lamb in
    // B; a lamb in A gets the warning.
    if (damSection == "000" && foundation && section != "A")
        return "Warning:- Biological Dam's Section = Foundation (F0), Progeny's = ";
    if (damSection == "001" && foundation && section != "B")
        return "Warning:- Biological Dam's Section = Appendix - A, Progeny's = ";
    if (damSection == "011" && foundation && section != "SP")
        return "Warning:- Biological Dam's Section = Appendix - B, Progeny's = ";
    // From here the rules hold for both sets; under Studbook rules dams of "000", "001" and "011"
    // lead to no warning.
    if (damSection == "051" && section != "SP")
        return "Warning:- Biological Dam's Section = Studbook Proper, Progeny's = ";
    if (damSection == "091" && section != "COM" && !(foundation && section == "F0"))
        return "Warning:- Biological Dam's Section = Commercial Animal, Progeny's = ";
    // No section agrees with this one, so the lamb's section is not looked at.
    if (damSection == "999") return "Warning:- Biological Dam's Section = Not Applicable, Progeny's = ";
    return {};
}

}  // namespace

std::uint8_t CheckProgenySection(DataContext& ctx, std::uint32_t biologicalDam, std::string_view identity,
                                 std::string_view breed, std::string_view section, std::string& message)
{
    message.clear();
    // Without a biological dam there is nothing to compare.
    if (biologicalDam == 0) return 1;

    // The first record that cannot be read is the one reported: what follows
    // it would only be read from a cleared buffer.
    auto dam = ctx.access<ZADATA01AA>();
    dam->clear();
    dam.rec().ANIMNUMB = biologicalDam;
    if (dam->fetch(ADAMDA::ANIMNUMBK) != 0) {
        message = "Unable to Read Biological Dam's Master Animal record";
        return 0;
    }

    auto code = ctx.access<GDSCDE99>();
    code->clear();
    // The dam's record holds the section as a system code number, so the code is fetched by that
    // number; its SYSCODE is what the rules compare.
    code.rec().SCNUMBER = dam.rec().HBSECTION;
    if (code->fetch(GDSCDZ::SCNUMBERK) != 0) {
        message = "Unable to Read Section of Biological Dam: " + std::string(clip(dam.rec().IDENNUMB));
        return 0;
    }
    const std::string damSection(clip(code.rec().SYSCODE));

    auto progenyBreed = ctx.access<ZGDATA01A>();
    progenyBreed->clear();
    progenyBreed.rec().BRDCODE = assignString(breed, 3);
    if (progenyBreed->fetch(GDBRDZ::BRDCODEK) != 0) {
        message = "Unable to Breed Code (" + std::string(clip(breed)) + ") Record of Progeny Dam: "
                  + std::string(clip(identity));
        return 0;
    }

    const RuleSet rules = ruleSetFor(clip(progenyBreed.rec().BRDCODE), clip(progenyBreed.rec().SPECIECODE));
    // Tested after the three reads, so an unreadable dam or section gives 0 even for a breed that
    // has no section rules.
    if (rules == RuleSet::None) return 1;
    const std::string_view progenySection = clip(section);
    const std::string_view warning = sectionWarning(damSection, progenySection, rules);
    if (warning.empty()) return 1;
    // The warning ends in a blank, which clip takes off when the section has no text. The outer
    // string copies the result while the joined temporary still exists.
    message = std::string(clip(std::string(warning) + std::string(sectionText(progenySection, rules))));
    return 0;
}

}  // namespace vlk::common
