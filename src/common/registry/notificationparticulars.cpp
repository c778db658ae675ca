/*
 * Resolves keys that a notification or a feedlot row carries (animal, flock, breed, code number)
 * into the texts and codes printed on it. Most functions load a key into a table alias, fetch the
 * record and shape one or two of its fields; the two feedlot functions translate through constant
 * tables. Required records go through fetchOrHalt or haltOnFailedRead, while a missing lamb
 * notification or prefix period gives 0 or an empty text. The functions keep no state between
 * calls and do not depend on one another's order.
 */
#include "common/registry/notificationparticulars.h"

#include <algorithm>
#include <utility>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01C.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// An empty text is not a number, and a sign, blank or decimal point disqualifies it too, so
// callers trim first.
bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the master record of `animal` into ZADATA01AZ; a miss ends the procedure.
Table<ZADATA01AZ> masterRecord(DataContext& ctx, std::uint32_t animal, std::string_view procedure,
                               std::uint16_t step, const std::string& message)
{
    // The alias itself is returned, still on the record found, so the caller takes the fields it
    // needs without a second read.
    auto a = ctx.access<ZADATA01AZ>();
    a.rec().ANIMNUMB = animal;
    fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, procedure, step, message);
    return a;
}

// A registration number as the registry's ten-digit field. One that does not
// fit is marked as the pictures mark an overflow, never cut into another
// animal's number.
std::string tenDigits(std::string_view registration)
{
    const std::string_view t = trimmed(registration);
    // Blank and non-numeric registrations both become ten zeros, the same result as a registration
    // of zero.
    if (!isDigits(t)) return std::string(10, '0');
    // For a text of zeros alone find_first_not_of gives npos; the min turns that into the length,
    // so substr yields an empty text instead of throwing, and the padding below makes it ten
    // zeros.
    const std::string_view significant = t.substr(std::min(t.find_first_not_of('0'), t.size()));
    // The length is judged after leading zeros are dropped: "00001234567890" fits as "1234567890",
    // while eleven significant digits give ten "#".
    if (significant.size() > 10) return std::string(10, '#');
    return std::string(10 - significant.size(), '0') + std::string(significant);
}

}  // namespace

std::string GetProgenyBreedCode(DataContext& ctx, std::string_view fallback, std::string_view breed,
                                std::string* species)
{
    // Blanked before the read, so a missing breed record cannot leave the species of an earlier
    // call in the caller's variable.
    if (species) *species = std::string(3, ' ');
    // The breed wins over the fallback unless it is blank. The clipped text also goes into the
    // error message.
    const std::string read = std::string(clip(breed).empty() ? clip(fallback) : clip(breed));
    auto b = ctx.access<ZGDATA01A>();
    b.rec().BRDCODE = assignString(read, 3);
    fetchOrHalt(b.manager(), GDBRDZ::BRDCODEK, "GetProgenyBreedCode", 1,
                "Unable to Read Breed Code (" + read + ") record");
    if (species) *species = padded(b.rec().SPECIECODE, 3);
    return padded(b.rec().ICARBRDCODE, 3);
}

std::uint16_t GetSiblingGender(DataContext& ctx, Date lambingDate, std::uint32_t dam, std::uint32_t notification)
{
    // One alias serves both reads: first the lamb's own notification by number, then the births of
    // the dam on the lambing date.
    auto l = ctx.access<ADCALF99>();
    l.rec().BNOTNUMB = notification;
    if (l->fetch(ADREPZ::BNOTNUMBK) != 0) {
        l->clear();
        return 0;
    }
    // Copied out because the alias is cleared and moved to other records below.
    const std::uint16_t own = l.rec().GENDER;

    l->clear();
    l.rec().ANIMNUMB = dam;
    l.rec().CALFDATE = lambingDate;
    // The dam and date loaded above are the two key fields that bound the range, so the loop stays
    // within one litter.
    l->setRange(ADREPZ::ANIMNUMBCALFDATEK, 2);
    while (l->next() == 0) {
        // The lamb's own notification can lie in the same range and must not count as its
        // litter-mate.
        if (l.rec().BNOTNUMB == notification) continue;
        // The first differing gender ends the search. With own gender 7 and litter-mates 7 and 9
        // the result is 9; with litter-mates of 7 alone the loop runs out and 7 is returned.
        if (l.rec().GENDER != own) return l.rec().GENDER;
    }
    return own;
}

std::string GetFlockPrefixSuffix(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                 std::string_view identity, Date date)
{
    auto m = ctx.access<HDHBRB99>();
    m.rec().HRDNUMB = flock;
    m.rec().BRDCODE = assignString(breed, 3);
    fetchOrHalt(m.manager(), HDHBBZ::FLKNUMBBRDCODEK, "GetFlockPrefixSuffix", 1,
                "Unable to read Flock/Breed record for: " + std::string(clip(identity)));
    // The prefix periods are filed under this membership number, not under flock and breed, hence
    // the two-step read.
    const std::uint32_t membership = m.rec().BRDNUMB;

    // The latest period of the membership that starts on or before the date.
    auto p = ctx.access<HDHBRC99>();
    p->clear();
    p.rec().BRDNUMB = membership;
    p.rec().ACTDATE = date;
    p->setPosition(HDHBCZ::BRDNUMBACTDATEK);
    // Stepping back from the position of membership and date reaches the nearest earlier period,
    // which can belong to another membership or have ended already.
    if (p->previous() != 0) {
        p->clear();
        return {};
    }
    const auto& r = p.rec();
    // The period must be of this membership and still run on the date. A null end date means it is
    // open, and the end date itself still counts: a period ending 31 March is valid on 31 March
    // but not on 1 April.
    const bool valid = r.BRDNUMB == membership && r.ACTDATE <= date && (r.ENDDATE.isNull() || r.ENDDATE >= date);
    if (!valid) return {};
    // Leading blanks are part of a prefix as stored (they place it on the form).
    return std::string(clip(utf8Prefix(r.PRESUFFIX, 18)));
}

std::string GetAnimalCredentials(DataContext& ctx, std::uint32_t animal, std::string* name, std::string* identity)
{
    // Cleared before the test for animal 0, so an unknown parent also leaves both outputs empty.
    if (name) name->clear();
    if (identity) identity->clear();
    if (animal == 0) return {};
    auto a = masterRecord(ctx, animal, "GetAnimalCredentials", 23, "Unable to Read Parent's Master Animal record");
    if (name) {
        // Trimming the joined text again removes the separating blank when the name or its
        // extension is blank.
        const std::string joined = std::string(trimmed(a.rec().NAME)) + " " + std::string(trimmed(a.rec().NAMEEXT));
        *name = std::string(trimmed(joined));
    }
    if (identity) *identity = std::string(trimmed(a.rec().IDENNUMB));
    return tenDigits(a.rec().REGNUMB);
}

std::string GETANIMALDNABLOODTYPING(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = masterRecord(ctx, animal, "GETANIMALDNABLOODTYPING", 24, "Unable to Read Progeny's Master Animal record");
    // Trimmed before the cut, so leading blanks do not use up any of the ten characters.
    return std::string(trimmed(a.rec().BLDNUMB).substr(0, 10));
}

std::string GetVozeLactTerReason(DataContext& ctx, std::uint16_t reason, std::uint16_t count)
{
    // 0 is a lactation without a recorded reason, not a broken link.
    if (reason == 0) return "99";
    const SystemCodeRead read = FindSystemCodeNumber(ctx, reason);
    if (!read.found()) {
        // Should this call return, the reason is reported as "99", like a lactation without one.
        haltOnFailedRead(ctx, read, "GetVozeLactTerReason", 1, "Unable to Obtain Termination Reason");
        return "99";
    }
    const std::string& code = read.code;
    if (code == "907") return "05";
    if (code == "902") return "08";
    if (code == "060" || code == "908") return "60";
    // These three codes depend on the count: 239 gives "02", 240 to 270 give "11", and 271 gives
    // "01".
    if (code == "817" || code == "818" || code == "819") return count < 240 ? "02" : count <= 270 ? "11" : "01";
    // The length and digit checks keep std::stoi from throwing on a code with letters.
    if (code.size() == 3 && isDigits(code)) {
        const int n = std::stoi(code);
        // For these numbers the registry's code is the system code without its first digit: "007"
        // gives "07" and "048" gives "48", while "025" falls through to "99".
        const bool same = (n >= 1 && n <= 24) || (n >= 32 && n <= 34) || (n >= 36 && n <= 38) || (n >= 40 && n <= 46)
                          || n == 48 || n == 49;
        if (same) return code.substr(1);
    }
    return "99";
}

std::string GetFLotGender(DataContext& ctx, std::uint16_t gender)
{
    if (gender == 0) return {};
    const std::string code = GetExtSystemCodeData(ctx, gender);
    // The last two rows cross over ("003" to "04", "004" to "03"), so dropping the leading zero
    // cannot replace the table.
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"001", "01"}, {"002", "02"}, {"003", "04"}, {"004", "03"}};
    for (const auto& [system, feedlot] : table)
        if (code == system) return std::string(feedlot);
    return "  ";
}

std::string GetFLotBreed(std::string_view breed)
{
    const std::string_view b = clip(breed);
    if (b.empty()) return {};
    // Old and new codes of a breed need a row each, since stored records may hold either: "CRD"
    // and "COR" both give "CD".
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"AFS", "AS"}, {"BAG", "BA"}, {"BEZ", "BE"}, {"BHP", "BP"}, {"BOL", "BO"}, {"DAM", "DA"}, {"DOP", "DR"},
        {"DOS", "DS"}, {"IDF", "ID"}, {"KRK", "KA"}, {"LCL", "LL"}, {"LET", "LT"}, {"MER", "ME"}, {"NGS", "NG"},
        {"PER", "PR"}, {"ROM", "RO"}, {"SDS", "SD"}, {"SMG", "SN"}, {"SUF", "SU"}, {"SXS", "XX"}, {"TOG", "TG"},
        {"VDO", "VA"},
        // Old breed codes, then the codes the version upgrade put in their
        // place in stored records: the new codes keep the old ones' feedlot codes.
        {"AFN", "AF"}, {"BLE", "BL"}, {"CRD", "CD"}, {"DOH", "DM"}, {"DOR", "DO"}, {"HMS", "HS"}, {"KAR", "KR"},
        {"MEL", "ML"}, {"PDI", "PD"}, {"SVM", "VM"}, {"VRO", "VR"},
        {"AFO", "AF"}, {"BLS", "BL"}, {"COR", "CD"}, {"PRX", "DM"}, {"DOM", "DO"}, {"HSS", "HS"}, {"KRG", "KR"},
        {"MLS", "ML"}, {"PED", "PD"}, {"SAM", "VM"}, {"VRS", "VR"}};
    for (const auto& [code, feedlot] : table)
        if (equalKeyText(b, code)) return std::string(feedlot);
    return "  ";
}

}  // namespace vlk::common
