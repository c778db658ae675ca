/*
 * Gathers the parts of an attention list row that lie in other tables. Each lookup takes its own
 * access from the context, clears the record, sets the key fields and then fetches one record or
 * walks a range. The small code and identity lookups serve the larger ones: the choice of the next
 * sire joins the count of matings, the limits of the flock and breed and the latest
 * recommendation, then turns a number into an identity. The lambing and condition score functions
 * write into the caller's row and leave a field as it was when their read finds nothing.
 */
#include "attention/printrowdetails.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "common/codes/codes.h"
#include "common/datetimeutils.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "reports/attention/attentionrules.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::attention {

using namespace dict;

// The description is cleared before any return, so a field of a reused row cannot keep the text of
// an earlier code.
std::string GetSystemCodeText(DataContext& ctx, std::uint16_t number, std::string& description)
{
    description.clear();
    if (number == 0) return {};
    const auto read = common::FindSystemCodeNumber(ctx, number);
    if (!read.found()) return {};
    description = read.description;
    return read.code;
}

std::string GetOperatorCode(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    auto op = ctx.access<GUSER06A>();
    op->clear();
    op.rec().HOPRNUMB = number;
    // A fetch gives 0 when the key was found; every other result ends as a blank.
    return op->fetch(GUHOP::HOPRNUMBK) == 0 ? op.rec().HOPRIDEN : std::string();
}

// Sire numbers go through here too, where an unused place holds 0 and so costs no read.
std::string GetAnimalIdentity(DataContext& ctx, std::uint32_t number)
{
    if (number == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = number;
    return a->fetch(ADAMD::ANIMNUMBK) == 0 ? a.rec().IDENNUMB : std::string();
}

LactationMatings GetLactationMatings(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation)
{
    LactationMatings m;
    auto h = ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().LACTNUMB = lactation;
    h->setRange(ADOES::ANIMLACTNUMBMATDATEK, 2);
    while (h->next() == 0 && h.rec().ANIMNUMB == animal && h.rec().LACTNUMB == lactation) {
        // A heat without a mating date is neither counted nor kept, and each mating overwrites the
        // one before. Heats with no mating, a mating on 3 March and one on 24 March give a count
        // of 2 and the fields of 24 March.
        if (h.rec().MATDATE.isNull()) continue;
        ++m.count;
        m.heat = h.rec().OESDATE;
        m.mating = h.rec().MATDATE;
        m.sire = h.rec().SIRENUMB;
        m.impregnation = h.rec().IMPREGNATION;
    }
    return m;
}

namespace {

// The key runs upward by date within the type and animal, so the last record read is the latest.
// With no record the result stays empty, which callers must test before they use the sires.
std::optional<ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t animal)
{
    auto r = ctx.access<ADREP03A>();
    r->clear();
    r.rec().RECOTYPE = "N";
    r.rec().ANIMNUMB = animal;
    r->setRange(ADRES::RECOTYPEANIMNUMBRECODATEK, 2);
    std::optional<ADRES::Record> latest;
    while (r->next() == 0) latest = r.rec();
    return latest;
}

}  // namespace

std::array<std::string, 4> GetRecommendedSires(DataContext& ctx, std::uint32_t animal)
{
    std::array<std::string, 4> sires;
    const auto r = latestRecommendation(ctx, animal);
    if (!r) return sires;
    const std::uint32_t numbers[] = {r->SIRENUMB1, r->SIRENUMB2, r->SIRENUMB3, r->SIRENUMB4};
    for (std::size_t i = 0; i < 4; ++i) sires[i] = GetAnimalIdentity(ctx, numbers[i]);
    return sires;
}

// The three limits add up to bands over the services already given. With limits 2, 1 and 1,
// services 0 and 1 take the first sire, 2 the second, 3 the third, and 4 or more the fourth.
// Without a record for the flock and breed the result is blank, even when the animal has a
// recommendation.
std::string GetNextServiceSire(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::uint16_t flock,
                               std::string_view breed)
{
    auto p = ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = std::string(breed);
    if (p->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return {};
    const unsigned a1 = p.rec().AIS1STBULL;
    const unsigned a2 = p.rec().AIS2NDBULL;
    const unsigned a3 = p.rec().AIS3RDBULL;
    const unsigned services = GetLactationMatings(ctx, animal, lactation).count;
    const auto r = latestRecommendation(ctx, animal);
    if (!r) return {};
    // An empty place falls back to the nearest earlier sire that is filled, which is why each list
    // runs from the band's own sire down to the first. With all of them 0 the identity comes out
    // blank.
    const auto firstOf = [](std::initializer_list<std::uint32_t> sires) {
        for (std::uint32_t s : sires)
            if (s != 0) return s;
        return std::uint32_t{0};
    };
    std::uint32_t sire = 0;
    if (services < a1) sire = r->SIRENUMB1;
    else if (services < a1 + a2) sire = firstOf({r->SIRENUMB2, r->SIRENUMB1});
    else if (services < a1 + a2 + a3) sire = firstOf({r->SIRENUMB3, r->SIRENUMB2, r->SIRENUMB1});
    else sire = firstOf({r->SIRENUMB4, r->SIRENUMB3, r->SIRENUMB2, r->SIRENUMB1});
    return GetAnimalIdentity(ctx, sire);
}

// The letters start from the animal's own record and the mastitis records may then raise them to
// "M". The counts are gathered apart from the letters, so a half can show a count without the
// letter "M".
void GetQuarterMastitisStatus(DataContext& ctx, const ADAMD::Record& a, std::uint16_t lactation, WRK1::Record& row)
{
    const auto letter = [](const std::string& stored) {
        return std::string(1, reports::udderHalfLetter(stored.empty() ? ' ' : stored[0]));
    };
    row.RFQSTATUS = clip(letter(a.RFQSTATUS));
    row.LFQSTATUS = clip(letter(a.LFQSTATUS));
    unsigned right = 0;
    unsigned left = 0;
    bool firstSeen = false;
    auto ailments = ctx.access<ADMED01A>();
    ailments->clear();
    ailments.rec().ANIMNUMB = a.ANIMNUMB;
    ailments.rec().LACTNUMB = lactation;
    ailments->setRange(ADMED::ANIMLACTNUMBAILDATEDK, 2);
    while (ailments->next() == 0) {
        const auto& ail = ailments.rec();
        auto activity = ctx.access<GUSER02A>();
        activity->clear();
        activity.rec().AHNUMBER = ail.AHNUMBER;
        if (activity->fetch(GUAHA::AHNUMBERK) != 0) continue;
        auto category = ctx.access<GDSCDE99>();
        category->clear();
        category.rec().SCNUMBER = activity.rec().AHACODE;
        // Only ailments whose health activity belongs to category "MAS" count; one whose activity
        // or category cannot be read is passed over.
        if (category->fetch(GDSCD::SCNUMBERK) != 0 || clip(category.rec().SYSCODE) != "MAS") continue;
        bool rightSeen = false;
        bool leftSeen = false;
        auto mastitis = ctx.access<ADMED01C>();
        mastitis->clear();
        mastitis.rec().AILNUMB = ail.AILNUMB;
        mastitis->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        while (mastitis->next() == 0) {
            const bool r = clip(mastitis.rec().RFQSTATUS) == "M";
            const bool l = clip(mastitis.rec().LFQSTATUS) == "M";
            // This flag spans all the ailments, so just one mastitis record, the first met, can
            // set the letters. When it says "M" for neither half, the animal's own letters stand
            // whatever older records say. An ailment without mastitis records does not use the
            // flag up.
            if (!firstSeen) {
                firstSeen = true;
                if (r) row.RFQSTATUS = "M";
                if (l) row.LFQSTATUS = "M";
            }
            rightSeen = rightSeen || r;
            leftSeen = leftSeen || l;
        }
        // An ailment adds at most 1 to each half however many of its records say "M": three
        // records with the right half at "M" in two of them add 1 to the right.
        right += rightSeen ? 1 : 0;
        left += leftSeen ? 1 : 0;
    }
    // Clipping can leave a letter empty, so a blank stands in rather than reading the first
    // character of an empty string.
    const auto half = [](const std::string& l) { return l.empty() ? ' ' : l[0]; };
    row.RWFIELD01 = reports::udderHalfText(half(row.RFQSTATUS), right);
    row.RWFIELD03 = reports::udderHalfText(half(row.LFQSTATUS), left);
}

std::string GetUserCodeText(DataContext& ctx, std::uint16_t number, std::string* description)
{
    if (description) description->clear();
    if (number == 0) return {};
    auto u = ctx.access<GUSER01A>();
    u->clear();
    u.rec().UCNUMBER = number;
    if (u->fetch(GUUCD::UCNUMBERK) != 0) return {};
    if (description) *description = u.rec().UCDESCRIP;
    return u.rec().USERCODE;
}

std::string dispensaryItemText(DataContext& ctx, std::uint32_t item)
{
    if (item == 0) return {};
    auto d = ctx.access<GUSER02B>();
    d->clear();
    d.rec().DPENNUMB = item;
    return d->fetch(GUDID::DPENNUMBK) == 0 ? d.rec().DPENDESC : std::string();
}

std::string feedingGroupCode(DataContext& ctx, std::uint32_t group)
{
    if (group == 0) return {};
    auto g = ctx.access<HDATA07A>();
    g->clear();
    g.rec().GROUPNUMB = group;
    return g->fetch(HDFGT::GROUPNUMBK) == 0 ? g.rec().GROUPCODE : std::string();
}

// An animal without a lactation gets her age alone and the lactation fields stay untouched.
// Otherwise the days are set just for a lactation status other than 0, while the dystocia is
// looked up for either status.
void fillLambingDetails(DataContext& ctx, Date due, const ADAMD::Record& a, WRK1::Record& row)
{
    if (a.LACTNUMB == 0) {
        row.AGEATLAMB = ageInMonths(a.BRTDATE, due);
        return;
    }
    if (a.LACTSTATUS != 0) row.DAYSLACTAT = common::dayDifference(a.LASTCALFDATE, due);
    lastLambingDystocia(ctx, a, row);
}

// Progeny born at one lambing share the animal and date, so the first in key order supplies the
// code for them all. Without a record neither the code nor its description is changed.
void lastLambingDystocia(DataContext& ctx, const ADAMD::Record& a, WRK1::Record& row)
{
    auto lambing = ctx.access<ADREP01A>();
    lambing->clear();
    lambing.rec().ANIMNUMB = a.ANIMNUMB;
    lambing.rec().CALFDATE = a.LASTCALFDATE;
    lambing->setRange(ADREP::ANIMNUMBCALFDATEPROGIDENK, 2);
    if (lambing->next() == 0) row.SYSCODE01 = GetSystemCodeText(ctx, lambing.rec().DYSTOKIA, row.SCDESC01);
}

void GetConditionScoreSince(DataContext& ctx, std::uint32_t animal, Date since, WRK1::Record& row)
{
    auto scores = ctx.access<ADGRW03A>();
    scores->clear();
    scores.rec().ANIMNUMB = animal;
    scores->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
    // Only the first score is tested, and the key gives the newest first; when that one is older
    // than the limit, no other could pass.
    if (scores->next() == 0 && scores.rec().EVALDATE >= since) row.CONDSCORE = scores.rec().CONDSCORE;
}

std::uint16_t ageInMonths(Date born, Date day)
{
    if (born.isNull()) return 0;
    const double months = static_cast<double>(day.count() - born.count()) / 30.4375;
    return months <= 0 ? 0 : static_cast<std::uint16_t>(std::floor(months + 0.5));
}

}  // namespace vlk::attention
