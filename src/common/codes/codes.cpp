/*
 * Turns stored numbers into codes, names and descriptions, and codes back into numbers: a lookup
 * fills the key fields of a record, fetches along one key and reads the answer from that same
 * record. The lookups differ in what a miss means. Most go through fetchOrHalt, so the lines after
 * it can rely on a found record; some return blanks; and the two Find functions pack the fetch
 * result into a SystemCodeRead for the caller to judge. Optional outputs are cleared before the
 * first return, so they cannot keep text from an earlier call. The category titles come from a
 * constant table and need no read.
 */
#include "common/codes/codes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// A null pointer means the caller did not ask for this output.
void clearOut(std::string* out)
{
    if (out) out->clear();
}

void setOut(std::string* out, std::string_view value)
{
    // The trimmed text is copied into the caller's own string, so it no longer depends on the
    // record buffer it came from.
    if (out) *out = std::string(trimmed(value));
}

// The shape the group, item and material lookups share: code and description
// of the record with `number`, the procedure ended on a miss.
template <class Tag, class Rec>
std::string codeAndDescription(DataContext& ctx, std::uint32_t number, std::string* description, KeyId key,
                               std::uint32_t Rec::*numberField, std::string Rec::*codeField,
                               std::string Rec::*descriptionField, std::string_view procedure,
                               std::string_view message)
{
    // This comes before the zero test so that number 0 also leaves the description blank.
    clearOut(description);
    if (number == 0) return {};
    auto t = ctx.access<Tag>();
    // The member pointers tell this shared body which fields to use, and Rec is deduced from them,
    // so fields of a record other than the one Tag opens do not compile. The key has no such tie:
    // it must be the key over the number field.
    t.rec().*numberField = number;
    fetchOrHalt(t.manager(), key, procedure, 1, message);
    setOut(description, t.rec().*descriptionField);
    return t.rec().*codeField;
}

// The callers run the fetch while passing the arguments, so the record is already filled, or the
// read already failed, when this body starts.
SystemCodeRead systemCodeRead(Table<GDSCDE99>& c, int rc)
{
    SystemCodeRead r;
    r.rc = rc;
    if (rc == 0) {
        r.number = c.rec().SCNUMBER;
        r.code = c.rec().SYSCODE;
        r.category = c.rec().CATEGORY;
        r.breed = c.rec().BRDCODE;
        r.description = c.rec().SCDESCRIP;
    } else {
        // After a failed fetch the record would still hold the key values put in for the search.
        // The result keeps only the fetch code, with number 0 and empty texts.
        c->clear();
    }
    return r;
}

// The views point at string literals, which last as long as the program, so titles can be handed
// out without copying. The count must match the entries: one set too high adds empty pairs that a
// blank category would match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 37> kCategoryTitles{{
    {"AHAC", "Animal Health Activity Category Codes"},
    {"ATTC", "System Attention Codes"},
    {"BRNC", "Lamb Notification Codes"},
    {"BRSC", "Lamb Status Codes"},
    {"CANC", "Cancellation Codes"},
    {"COLC", "Colour Codes"},
    {"CTYC", "ISO Country Codes"},
    {"CULC", "Culling Reason Codes"},
    {"DYSC", "Dystokia Codes"},
    {"EMSC", "Embryo Status Codes"},
    {"EPMC", "Embryo Preserving Method Codes"},
    {"EQGC", "Embryo Quality Grade Codes"},
    {"EQTC", "Embryo Quality Type Codes"},
    {"EYEC", "Eye Pigmentation Codes"},
    {"GENC", "Gender Codes"},
    {"SECC", "Section Codes"},
    {"HCDC", "Hoof Care Diagnosis Codes"},
    {"HORC", "Horn/Poll Codes"},
    {"IDMC", "Identification Method Codes"},
    {"IMPC", "Impregnation Codes"},
    {"LANC", "Language Codes"},
    {"MOCC", "Mortality Category Codes"},
    {"MORC", "Mortality Reason Codes"},
    {"OESC", "Heat Observation Codes"},
    {"REGC", "Registration Status Codes"},
    {"REQC", "Required Registration Status Codes"},
    {"RSPC", "Responsibility Codes"},
    {"SEMC", "Semen Availability Codes"},
    {"SIRC", "Sire Recommendation Codes"},
    {"SPEC", "Specie Codes"},
    {"TEMC", "Temperament Codes"},
    {"TRFC", "Transfer Codes"},
    {"TRGC", "Treatment Group Codes"},
    {"UCDC", "User Code Definition Category Codes"},
    {"UDRC", "User Defined Report Category Codes"},
    {"UQTC", "Udder Half Codes"},
    {"UTSC", "Uterus Status Codes (Reproduction)"},
}};

}  // namespace

std::string GetExtSystemCodeData(DataContext& ctx, std::uint16_t number, std::string* description, std::string* breed)
{
    clearOut(description);
    clearOut(breed);
    // Without this test, number 0 would be looked up and, if not on file, would end the procedure.
    if (number == 0) return {};
    auto c = ctx.access<GDSCDE99>();
    c.rec().SCNUMBER = number;
    fetchOrHalt(c.manager(), GDSCDZ::SCNUMBERK, "GetExtSystemCodeData", 1,
                "Unable to Read System Code Record (" + std::to_string(number) + ")");
    setOut(description, c.rec().SCDESCRIP);
    setOut(breed, c.rec().BRDCODE);
    return c.rec().SYSCODE;
}

// The reverse of GetExtSystemCodeData. Nothing is answered up front here: a blank category or code
// is searched like any other key and ends the procedure if no record has it.
std::uint16_t GetIntSystemCodeData(DataContext& ctx, std::string_view category, std::string_view breed,
                                   std::string_view code, std::string* description)
{
    clearOut(description);
    auto c = ctx.access<GDSCDE99>();
    c.rec().CATEGORY = assignString(category, 4);
    c.rec().BRDCODE = assignString(breed, 3);
    c.rec().SYSCODE = assignString(code, 3);
    // The message is put together before the read and from the cut key fields, so it names the key
    // that was really searched.
    fetchOrHalt(c.manager(), GDSCDZ::CATEGORYBREEDSYSCODEK, "GetIntSystemCodeData", 1,
                "Unable to Read System Code Record (" + c.rec().CATEGORY + " - " + c.rec().BRDCODE + " - "
                    + c.rec().SYSCODE + ")");
    setOut(description, c.rec().SCDESCRIP);
    return c.rec().SCNUMBER;
}

std::string GetExtUserCodeData(DataContext& ctx, std::uint16_t number, std::string* description, std::string* category)
{
    clearOut(description);
    clearOut(category);
    if (number == 0) return {};
    auto u = ctx.access<GUSCDE99>();
    u.rec().UCNUMBER = number;
    fetchOrHalt(u.manager(), GUUCDZ::UCNUMBERK, "GetExtUserCodeData", 1,
                "Unable to Read User Code Record (" + std::to_string(number) + ")");
    setOut(description, u.rec().UCDESCRIP);
    setOut(category, u.rec().CATEGORY);
    return u.rec().USERCODE;
}

std::string userCodeOrBlank(DataContext& ctx, std::uint16_t number, std::string* description)
{
    clearOut(description);
    if (number == 0) return {};
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().UCNUMBER = number;
    // Any non-zero fetch result counts as "not on file", a failed read included. The description
    // was cleared above, so both texts are blank.
    if (u->fetch(GUUCDZ::UCNUMBERK) != 0) return {};
    if (description) *description = std::string(clip(u.rec().UCDESCRIP));
    return std::string(clip(u.rec().USERCODE));
}

// This and the similar group, item and material lookups only choose the table alias, the key, the
// three fields and the texts for the error handler; codeAndDescription does the work.
std::string GetExtProductionGroup(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<HDGRTP99>(ctx, number, description, HDPGTZ::GROUPNUMBK, &HDPGT::Record::GROUPNUMB,
                                        &HDPGT::Record::GROUPCODE, &HDPGT::Record::GROUPDESC,
                                        "GetExtProductionGroup", "Unable to Read Production Group Record");
}

std::string GetExtFeedingGroup(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<HDGRTF99>(ctx, number, description, HDFGTZ::GROUPNUMBK, &HDFGT::Record::GROUPNUMB,
                                        &HDFGT::Record::GROUPCODE, &HDFGT::Record::GROUPDESC, "GetExtFeedingGroup",
                                        "Unable to Read Feeding Group Record");
}

std::string GetExtDispensaryItem(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<GUDITD99>(ctx, number, description, GUDIDZ::DPENNUMBK, &GUDID::Record::DPENNUMB,
                                        &GUDID::Record::DPENCODE, &GUDID::Record::DPENDESC, "GetExtDispensaryItem",
                                        "Unable to Read Dispensary Item Record");
}

std::string GetExtFeedingMaterial(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<GUSER16AZ>(ctx, number, description, GUFMIZ::MATNUMBK, &GUFMI::Record::MATNUMB,
                                         &GUFMI::Record::MATCODE, &GUFMI::Record::MATDESC, "GetExtFeedingMaterial",
                                         "Unable to Read Feeding Material Record");
}

std::string GetExtBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<XHDATA04A>(ctx, number, description, HDBGTX::GROUPNUMBK, &HDBGT::Record::GROUPNUMB,
                                         &HDBGT::Record::GROUPCODE, &HDBGT::Record::GROUPDESC, "GetExtBreedingGroup",
                                         "Unable to Read Breeding Group Record");
}

// A sub-group is found by its own SUBGRPNUM, not by the GROUPNUMB of a breeding group.
std::string GetExtSubBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<XHDATA04B>(ctx, number, description, HDSBGX::SUBGRPNUMK, &HDSBG::Record::SUBGRPNUM,
                                         &HDSBG::Record::SUBGRPCDE, &HDSBG::Record::SUBGRPDESC,
                                         "GetExtSubBreedingGroup", "Unable to Read Sub-Breeding Group Record");
}

// Kept apart from codeAndDescription because there is only a name to return, which is trimmed, and
// the message carries the number.
std::string GetEweFamilyName(DataContext& ctx, std::uint32_t number)
{
    if (number == 0) return {};
    auto f = ctx.access<ADCFAM99>();
    f.rec().CFAMNUMB = number;
    fetchOrHalt(f.manager(), ADFAMZ::CFAMNUMBK, "GetEweFamilyName", 1,
                "Unable to Read Ewe Family Record: (" + std::to_string(number) + ")");
    return std::string(trimmed(f.rec().FAMILY));
}

// Takes two reads: flock and breed lead to the parameter record, whose COUNTRY number leads to the
// system code.
std::string GetDefaultCountry(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    // Flock 0 is no flock, as code 0 is no code.
    if (flock == 0) return {};
    auto p = ctx.access<HDHBRB99>();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = assignString(breed, 3);
    // The step passed here is 2 and the one for the country read below is 1, so the steps tell the
    // two failures apart but do not follow the order of the reads.
    fetchOrHalt(p.manager(), HDHBBZ::FLKNUMBBRDCODEK, "GetDefaultCountry", 2,
                "Unable to Read Animals Flock/Breed Parameter Record");
    const std::uint16_t country = p.rec().COUNTRY;
    // A parameter record without a country is a normal case and must leave before the second read,
    // which ends the procedure on a miss.
    if (country == 0) return {};
    auto c = ctx.access<GDSCDE99>();
    c.rec().SCNUMBER = country;
    fetchOrHalt(c.manager(), GDSCDZ::SCNUMBERK, "GetDefaultCountry", 1,
                "Unable to Read Default Country System Code Record");
    return c.rec().SYSCODE;
}

std::string GetExtFlockName(DataContext& ctx, std::uint16_t flock, std::string* prefix)
{
    clearOut(prefix);
    if (flock == 0) return {};
    auto h = ctx.access<HDATA01AZ>();
    h.rec().HRDNUMB = flock;
    // Any non-zero fetch result gives a blank name, not just a missing flock. The prefix is blank
    // by then too, and the clear removes the flock number that was set as the key.
    if (h->fetch(HDHBSZ::FLKNUMBK) != 0) {
        h->clear();
        return {};
    }
    setOut(prefix, h.rec().HRDPREFIX);
    return std::string(trimmed(h.rec().HERDNAME));
}

// A blank breed is not singled out; it is searched like any other and gives a blank name when no
// record has it.
std::string GETEXTBREEDNAME(DataContext& ctx, std::string_view breed)
{
    auto b = ctx.access<ZGDATA01A>();
    b.rec().BRDCODE = assignString(breed, 3);
    if (b->fetch(GDBRDZ::BRDCODEK) != 0) {
        b->clear();
        return {};
    }
    return b.rec().BREEDNAME;
}

SystemCodeRead FindSystemCode(DataContext& ctx, std::string_view category, std::string_view breed,
                              std::string_view code)
{
    auto c = ctx.access<GDSCDE99>();
    c.rec().CATEGORY = assignString(category, 4);
    c.rec().BRDCODE = assignString(breed, 3);
    c.rec().SYSCODE = assignString(code, 3);
    // The fetch code and the record travel together: systemCodeRead copies the fields out, so the
    // result stays valid after this access to the table ends.
    return systemCodeRead(c, c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK));
}

// Number 0 is read like any other number here, whereas GetExtSystemCodeData answers it with
// blanks. A caller for whom 0 means "no code" has to test for it first.
SystemCodeRead FindSystemCodeNumber(DataContext& ctx, std::uint16_t number)
{
    auto c = ctx.access<GDSCDE99>();
    c.rec().SCNUMBER = number;
    return systemCodeRead(c, c->fetch(GDSCDZ::SCNUMBERK));
}

void haltOnFailedRead(DataContext& ctx, const SystemCodeRead& read, std::string_view procedure, std::uint16_t step,
                      std::string_view message)
{
    // This calls the overload that takes a table manager, not itself. What went wrong is passed on
    // as the saved read.rc, since the access opened here has made no read of its own.
    haltOnFailedRead(ctx.access<GDSCDE99>().manager(), procedure, step, read.rc, message);
}

std::string codeAsLookedUp(std::string_view typed)
{
    std::string_view trimmed = clip(typed);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    const std::string text(trimmed);
    // The empty test is needed because all_of is true for an empty text, which would then be
    // padded to "000" and pass for a code. Text with any other character is not padded: "a1"
    // becomes "A1".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return upperAscii(text);
    // "5" gets two zeros and "12" one; three or more figures stay as typed, so "0012" is not
    // shortened.
    return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
}

GenderClass genderClass(std::string_view code)
{
    // Only trailing blanks are forgiven. An unpadded "1" is Neither, so typed text has to go
    // through codeAsLookedUp first; an empty code, as for an unrecorded gender, is Neither too.
    code = clip(code);
    if (code == "001" || code == "003") return GenderClass::Female;
    if (code == "002" || code == "004") return GenderClass::Male;
    return GenderClass::Neither;
}

std::string GETSYSTEMCODECATDESCRIPTION(std::string_view category)
{
    const std::string_view wanted = clip(category);
    for (const auto& [code, title] : kCategoryTitles)
        if (code == wanted) return std::string(title);
    // Callers get this text in place of an error, so an unknown category can be noticed only by
    // comparing with it.
    return "Unrecognisable Catagory";
}

std::span<const std::pair<std::string_view, std::string_view>> systemCodeCategoryTitles()
{
    // The span looks straight into the constant table, so it stays valid for the whole run and
    // lists the categories in table order.
    return kCategoryTitles;
}

}  // namespace vlk::common
