/*
 * Turns stored numbers and codes into texts, and one set of codes back into its number. The
 * lookups share one course: clear the optional outputs, answer "no code" without reading, put the
 * key into the alias's buffer, fetch, and copy the wanted fields out. The six group, item and
 * material lookups run through one template, the others spell the course out. A failed read goes
 * to readFailed, which halts the procedure, except in the flock name and breed name lookups, which
 * answer blank.
 */
#include "common/lookups.h"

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
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Outputs are optional, so a null pointer means that the caller does not want the text.
void clearOut(std::string* out)
{
    if (out) out->clear();
}

// Trims what it stores, whereas the codes that the lookups return are handed over as the record
// holds them.
void setOut(std::string* out, std::string_view value)
{
    if (out) *out = std::string(trimmed(value));
}

// A read that a lookup cannot do without failed: the error handler logs it,
// tells the user and ends the procedure (halt 1). Named after the main table,
// as the error log names tables.
void readFailed(DataContext& ctx, TableManager& table, std::string_view procedure, std::uint16_t step, int code,
                const std::string& message)
{
    // Emptied before the handler throws, so that the failed key does not stay behind in the
    // buffer. A message that quotes record fields must therefore be built before this function is
    // called.
    table.clear();
    const TableDecl& decl = table.decl().aliasOf ? *table.decl().aliasOf : table.decl();
    const std::string error = code == ErrorCode::NoRecord ? std::string("Record Not Found") : ctx.db().errorText();
    // The code is non-zero and halt is 1, so this throws and control does not go back to the
    // lookup.
    GLOBALERRORHANDLER(ctx, procedure, step, 1, code, decl.label, error, message);
}

// The shape the group, item and material lookups share: code and description
// of the record with `number`, the procedure ended on a miss.
template <class Tag, class Rec>
std::string codeAndDescription(DataContext& ctx, std::uint32_t number, std::string* description, KeyId key,
                               std::uint32_t Rec::*numberField, std::string Rec::*codeField,
                               std::string Rec::*descriptionField, std::string_view procedure,
                               std::string_view message)
{
    // Cleared ahead of the test for 0, so a caller that reuses one string for several records does
    // not keep the previous description when this number is 0.
    clearOut(description);
    if (number == 0) return {};
    auto t = ctx.access<Tag>();
    // The member pointers say which field takes the number and which ones give the texts, so one
    // body serves tables whose fields are named differently.
    t.rec().*numberField = number;
    if (const int rc = t->fetch(key); rc != 0) {
        readFailed(ctx, t.manager(), procedure, 1, rc, std::string(message));
        return {};
    }
    setOut(description, t.rec().*descriptionField);
    return t.rec().*codeField;
}

}  // namespace

// The breed output is the breed code stored with the system code, not the name of the breed.
std::string GetExtSystemCodeData(DataContext& ctx, std::uint16_t number, std::string* description, std::string* breed)
{
    clearOut(description);
    clearOut(breed);
    if (number == 0) return {};
    auto c = ctx.access<GDSCDE99>();
    c.rec().SCNUMBER = number;
    if (const int rc = c->fetch(GDSCDZ::SCNUMBERK); rc != 0) {
        readFailed(ctx, c.manager(), "GetExtSystemCodeData", 1, rc,
                   "Unable to Read System Code Record (" + std::to_string(number) + ")");
        return {};
    }
    setOut(description, c.rec().SCDESCRIP);
    setOut(breed, c.rec().BRDCODE);
    return c.rec().SYSCODE;
}

// Has no shortcut for blank input: blank texts are looked up like others, and a combination that
// is not on file halts the procedure. The 0 that means "no code" elsewhere is thus not an answer
// for an unknown code.
std::uint16_t GetIntSystemCodeData(DataContext& ctx, std::string_view category, std::string_view breed,
                                   std::string_view code, std::string* description)
{
    clearOut(description);
    auto c = ctx.access<GDSCDE99>();
    // All three parts of the key are cut to 4, 3 and 3 characters before the read, so a longer
    // text is matched by its beginning.
    c.rec().CATEGORY = assignString(category, 4);
    c.rec().BRDCODE = assignString(breed, 3);
    c.rec().SYSCODE = assignString(code, 3);
    if (const int rc = c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK); rc != 0) {
        // Built from the buffer while it still holds the key, because readFailed clears it. The
        // user sees the values as they were searched for, after cutting.
        const std::string message = "Unable to Read System Code Record (" + c.rec().CATEGORY + " - " + c.rec().BRDCODE
                                    + " - " + c.rec().SYSCODE + ")";
        readFailed(ctx, c.manager(), "GetIntSystemCodeData", 1, rc, message);
        return 0;
    }
    setOut(description, c.rec().SCDESCRIP);
    return c.rec().SCNUMBER;
}

// The counterpart of GetExtSystemCodeData for user codes, with the category as second output in
// place of the breed.
std::string GetExtUserCodeData(DataContext& ctx, std::uint16_t number, std::string* description, std::string* category)
{
    clearOut(description);
    clearOut(category);
    if (number == 0) return {};
    auto u = ctx.access<GUSCDE99>();
    u.rec().UCNUMBER = number;
    if (const int rc = u->fetch(GUUCDZ::UCNUMBERK); rc != 0) {
        readFailed(ctx, u.manager(), "GetExtUserCodeData", 1, rc,
                   "Unable to Read User Code Record (" + std::to_string(number) + ")");
        return {};
    }
    setOut(description, u.rec().UCDESCRIP);
    setOut(category, u.rec().CATEGORY);
    return u.rec().USERCODE;
}

// The key is the alias's own, while the field pointers name the main table's record, whose fields
// the alias's buffer has too. A similar lookup needs this same pairing of alias tag, alias key and
// main record.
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

// Like the others built on the template, it reports its failure at step 1, so the procedure name
// is what tells these lookups apart in the error log.
std::string GetExtBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<XHDATA04A>(ctx, number, description, HDBGTX::GROUPNUMBK, &HDBGT::Record::GROUPNUMB,
                                         &HDBGT::Record::GROUPCODE, &HDBGT::Record::GROUPDESC, "GetExtBreedingGroup",
                                         "Unable to Read Breeding Group Record");
}

std::string GetExtSubBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description)
{
    return codeAndDescription<XHDATA04B>(ctx, number, description, HDSBGX::SUBGRPNUMK, &HDSBG::Record::SUBGRPNUM,
                                         &HDSBG::Record::SUBGRPCDE, &HDSBG::Record::SUBGRPDESC,
                                         "GetExtSubBreedingGroup", "Unable to Read Sub-Breeding Group Record");
}

// The number is quoted in the failure message, which lets the user find the record whose link is
// broken.
std::string GetEweFamilyName(DataContext& ctx, std::uint32_t number)
{
    if (number == 0) return {};
    auto f = ctx.access<ADCFAM99>();
    f.rec().CFAMNUMB = number;
    if (const int rc = f->fetch(ADFAMZ::CFAMNUMBK); rc != 0) {
        readFailed(ctx, f.manager(), "GetEweFamilyName", 1, rc,
                   "Unable to Read Ewe Family Record: (" + std::to_string(number) + ")");
        return {};
    }
    return std::string(trimmed(f.rec().FAMILY));
}

// Two linked reads: flock and breed find the parameter row, and its COUNTRY number finds the
// system code. If the row of flock 5 holds COUNTRY 12, the result is the SYSCODE of system code
// 12. In the error log, step 2 is the parameter row and step 1 the system code, the reverse of the
// reading order.
std::string GetDefaultCountry(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    // Flock 0 is no flock, as code 0 is no code.
    if (flock == 0) return {};
    auto p = ctx.access<HDHBRB99>();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = assignString(breed, 3);
    if (const int rc = p->fetch(HDHBBZ::FLKNUMBBRDCODEK); rc != 0) {
        readFailed(ctx, p.manager(), "GetDefaultCountry", 2, rc,
                   "Unable to Read Animals Flock/Breed Parameter Record");
        return {};
    }
    const std::uint16_t country = p.rec().COUNTRY;
    // A row without a country is valid and gives a blank; only a missing row or a number without
    // its system code halts.
    if (country == 0) return {};
    auto c = ctx.access<GDSCDE99>();
    c.rec().SCNUMBER = country;
    if (const int rc = c->fetch(GDSCDZ::SCNUMBERK); rc != 0) {
        readFailed(ctx, c.manager(), "GetDefaultCountry", 1, rc, "Unable to Read Default Country System Code Record");
        return {};
    }
    return c.rec().SYSCODE;
}

std::string GetExtFlockName(DataContext& ctx, std::uint16_t flock, std::string* prefix)
{
    clearOut(prefix);
    if (flock == 0) return {};
    auto h = ctx.access<HDATA01AZ>();
    h.rec().HRDNUMB = flock;
    // Any non-zero code gives the blank, not just a miss. The prefix was cleared at the start, so
    // both texts are blank together.
    if (h->fetch(HDHBSZ::FLKNUMBK) != 0) {
        h->clear();
        return {};
    }
    setOut(prefix, h.rec().HRDPREFIX);
    return std::string(trimmed(h.rec().HERDNAME));
}

// A blank breed is not singled out: it is looked up too, and gives a blank name when no such
// record exists.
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

}  // namespace vlk::common
