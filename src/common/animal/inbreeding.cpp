/*
 * Finds a ram's relations to a ewe by walking the pedigree outward from her and comparing animal
 * numbers, then turns the resulting bits into text. CheckInbreedingLevel first climbs to her
 * parents, grandparents and great-grandsires through Search, then goes down again through her
 * progeny, her siblings, her parents' siblings and the sons of each group. Sibling lists filled on
 * the way are the input of the later cousin steps, so the order of the steps matters.
 * BUILDINBREEDINGMESSAGE reads the same bits by position, so its table and the bit constants must
 * stay in step.
 */
#include "common/animal/inbreeding.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "CheckInbreedingLevel";

// Both parents are kept from the pedigree row, so a sibling can be told full from half without a
// second read.
struct Relative {
    std::uint32_t animal = 0;
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
};
using Relatives = std::vector<Relative>;

// 0 stands for a parent that is not recorded.
struct Parents {
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
};

// Which parent field links the progeny of an animal to it.
enum class As { Sire, Dam };

// Holds one access per table for a whole check. parentsOf and progeny share pedigree_, so each
// clears it first and hands out copied numbers, not references into its record.
class Search {
public:
    Search(DataContext& ctx, std::uint32_t mate)
        : mate_(mate), pedigree_(ctx.access<ZADATA01BZ>()), master_(ctx.access<ZADATA01AC>()),
          codes_(ctx.access<GDSCDE99>())
    {
    }

    // A missing pedigree record means the parents are not known; only a read
    // that fails for another reason ends the procedure.
    Parents parentsOf(std::uint32_t animal, std::uint16_t step, std::string_view message)
    {
        pedigree_->clear();
        pedigree_.rec().ANIMNUMB = animal;
        const int rc = pedigree_->fetch(ADPEDZ::ANIMNUMBK);
        if (rc == ErrorCode::NoRecord) return {};
        if (rc != 0) haltOnFailedRead(pedigree_.manager(), kProcedure, step, rc, message);
        return {pedigree_.rec().SIRENUMB, pedigree_.rec().GDAMNUMB};
    }

    // Files the progeny of `parent` other than `except` by gender; returns
    // whether the candidate is among the males.
    bool progeny(std::uint32_t parent, As as, std::uint32_t except, Relatives* males, Relatives* females)
    {
        // The range is read to its end before any gender is looked up, so the walk over pedigree_
        // is not mixed with other reads.
        Relatives found;
        pedigree_->clear();
        if (as == As::Sire) {
            pedigree_.rec().SIRENUMB = parent;
            pedigree_->setRange(ADPEDZ::SIRENUMBK, 1);
        } else {
            pedigree_.rec().GDAMNUMB = parent;
            pedigree_->setRange(ADPEDZ::GDAMNUMBK, 1);
        }
        int rc;
        while ((rc = pedigree_->next()) == 0) {
            const auto& r = pedigree_.rec();
            // `except` takes out the animal the search came from; callers pass 0 where nobody is
            // to be left out.
            if (r.ANIMNUMB != except) found.push_back({r.ANIMNUMB, r.SIRENUMB, r.GDAMNUMB});
        }
        // NoRecord is the normal end of the range, also for a parent without progeny. Any other
        // code would leave the list incomplete, so it halts.
        if (rc != ErrorCode::NoRecord)
            haltOnFailedRead(pedigree_.manager(), kProcedure, 94, rc, "Unable to Read Pedigree Records");

        bool hit = false;
        // Only a male can be a hit. A null list drops that gender, and an animal of class Neither
        // enters no list, so its own progeny are not followed either.
        for (const Relative& r : found) {
            switch (genderOf(r.animal)) {
            case GenderClass::Male:
                if (males) males->push_back(r);
                hit = hit || r.animal == mate_;
                break;
            case GenderClass::Female:
                if (females) females->push_back(r);
                break;
            case GenderClass::Neither: break;
            }
        }
        return hit;
    }

    // The male progeny of every member of both lists; whether the candidate
    // is one of them.
    bool progenyOfAll(const Relatives& males, const Relatives& females, Relatives* out)
    {
        bool hit = false;
        // The call stands before || so that it runs for each member even after a hit; the other
        // way round, later progeny would be missing from `out`.
        for (const Relative& r : males) hit = progeny(r.animal, As::Sire, 0, out, nullptr) || hit;
        for (const Relative& r : females) hit = progeny(r.animal, As::Dam, 0, out, nullptr) || hit;
        return hit;
    }

private:
    GenderClass genderOf(std::uint32_t animal)
    {
        // The master record is read for each animal, but the code record only once per gender
        // number, because its class is kept in genders_.
        master_->clear();
        master_.rec().ANIMNUMB = animal;
        fetchOrHalt(master_.manager(), ADAMDC::ANIMNUMBK, kProcedure, 43, "Unable to Read Master Animal Record");
        const std::uint16_t number = master_.rec().GENDER;
        if (const auto known = genders_.find(number); known != genders_.end()) return known->second;

        codes_->clear();
        codes_.rec().SCNUMBER = number;
        fetchOrHalt(codes_.manager(), GDSCDZ::SCNUMBERK, kProcedure, 44, "Unable to Read Gender System Code Record");
        return genders_[number] = genderClass(codes_.rec().SYSCODE);
    }

    std::uint32_t mate_;
    Table<ZADATA01BZ> pedigree_;
    Table<ZADATA01AC> master_;
    Table<GDSCDE99> codes_;
    std::unordered_map<std::uint16_t, GenderClass> genders_;
};

}  // namespace

std::int32_t CheckInbreedingLevel(DataContext& ctx, std::uint32_t animal, std::uint32_t candidateMate)
{
    namespace I = Inbreeding;
    const std::uint32_t M = candidateMate;
    std::uint32_t bits = 0;
    Search search(ctx, M);

    const Parents a = search.parentsOf(animal, 45, "Unable to Read Pedigree Record for the Animal");
    const std::uint32_t S = a.sire;
    const std::uint32_t D = a.dam;
    Parents s, d, ps, pd, ms, md;
    // The guards keep 0 from being looked up. An unknown sire leaves s, ps and pd at zeros, so his
    // whole branch drops out of the comparisons.
    if (S) s = search.parentsOf(S, 46, "Unable to Read Pedigree Record for the Sire");
    if (D) d = search.parentsOf(D, 47, "Unable to Read Pedigree Record for the Dam");
    const std::uint32_t PS = s.sire, PD = s.dam, MS = d.sire, MD = d.dam;
    if (PS) ps = search.parentsOf(PS, 48, "Unable to Read Pedigree Record for the Paternal Sire");
    if (PD) pd = search.parentsOf(PD, 49, "Unable to Read Pedigree Record for the Paternal Dam");
    if (MS) ms = search.parentsOf(MS, 50, "Unable to Read Pedigree Record for the Maternal Sire");
    if (MD) md = search.parentsOf(MD, 51, "Unable to Read Pedigree Record for the Maternal Dam");

    // An unrecorded ancestor (0) is nobody, so it never matches.
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 7> ancestors{{
        {S, I::Sire}, {PS, I::PaternalSire}, {ps.sire, I::PaternalSiresSire}, {pd.sire, I::PaternalDamsSire},
        {MS, I::MaternalSire}, {ms.sire, I::MaternalSiresSire}, {md.sire, I::MaternalDamsSire}}};
    // The number alone decides here, without a gender check. A ram may fill several places: as
    // both paternal and maternal sire he sets 2 and 16, giving 18.
    for (const auto& [number, bit] : ancestors)
        if (number != 0 && number == M) bits |= bit;

    // The animal's own progeny: she is taken as their dam.
    Relatives sons, daughters, grandsons;
    if (search.progeny(animal, As::Dam, 0, &sons, &daughters)) bits |= I::Son;
    // Needs the two lists the line above filled: sons are followed as sires, daughters as dams.
    if (search.progenyOfAll(sons, daughters, &grandsons)) bits |= I::Grandson;

    Relatives damSiblM, damSiblF, sireSiblM, sireSiblF;
    if (D) {
        // The ewe herself is left out; otherwise she would count as her own sister and her sons
        // would set SecondCousinDam.
        search.progeny(D, As::Dam, animal, &damSiblM, &damSiblF);
        for (const Relative& r : damSiblM)
            if (r.animal == M) bits |= r.sire == S ? I::Brother : I::HalfBrotherDam;
    }
    if (S) {
        search.progeny(S, As::Sire, animal, &sireSiblM, &sireSiblF);
        for (const Relative& r : sireSiblM)
            if (r.animal == M) bits |= r.dam == D ? I::Brother : I::HalfBrotherSire;
    }

    // One grandparent's line: whose progeny to read, by which parent field, whom to leave out, and
    // the bits for a hit among the progeny and among their sons.
    struct Line {
        std::uint32_t ancestor;
        As as;
        std::uint32_t except;
        std::uint32_t uncle;
        std::uint32_t cousin;
        Relatives males, females;
    };
    // The ewe's own parent is the exception in each line, so a sire is not his own brother and her
    // half-siblings do not appear as cousins.
    std::array<Line, 4> lines{{{PS, As::Sire, S, I::UnclePaternalSire, I::CousinPaternalSire, {}, {}},
                               {PD, As::Dam, S, I::UnclePaternalDam, I::CousinPaternalDam, {}, {}},
                               {MS, As::Sire, D, I::UncleMaternalSire, I::CousinMaternalSire, {}, {}},
                               {MD, As::Dam, D, I::UncleMaternalDam, I::CousinMaternalDam, {}, {}}}};
    // A recorded grandparent is required, as 0 would select animals whose parent is unknown. The
    // sire's full brother is found under both paternal grandparents and sets 4096 and 8192,
    // together 12288.
    for (Line& l : lines)
        if (l.ancestor && search.progeny(l.ancestor, l.as, l.except, &l.males, &l.females)) bits |= l.uncle;
    for (Line& l : lines) {
        Relatives cousins;
        if (l.ancestor && search.progenyOfAll(l.males, l.females, &cousins)) bits |= l.cousin;
    }

    Relatives sireCousins, damCousins;
    // Set for sons of the ewe's own siblings. A full sibling is in both the sire's and the dam's
    // lists, so his or her son sets both bits.
    if (S && search.progenyOfAll(sireSiblM, sireSiblF, &sireCousins)) bits |= I::SecondCousinSire;
    if (D && search.progenyOfAll(damSiblM, damSiblF, &damCousins)) bits |= I::SecondCousinDam;

    return static_cast<std::int32_t>(bits);
}

std::string BUILDINBREEDINGMESSAGE(std::uint32_t bits, std::string_view identity)
{
    // Entry i belongs to bit 1u << i, so a new relation needs its line at the same position as its
    // bit.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kLines{{
        {"Sire of ", ""},
        {"Paternal Sire of ", ""},
        {"Paternal Sires-Sire of ", ""},
        {"Paternal Dams-Sire of ", ""},
        {"Maternal Sire of ", ""},
        {"Maternal Sires-Sire of ", ""},
        {"Maternal Dams-Sire of ", ""},
        {"Son of ", ""},
        {"Grandson of ", ""},
        {"Brother of ", ""},
        {"Half-Brother of ", " (Dam)"},
        {"Half-Brother of ", " (Sire)"},
        {"Uncle of ", " (Paternal Sire)"},
        {"Uncle of ", " (Paternal Dam)"},
        {"Uncle of ", " (Maternal Sire)"},
        {"Uncle of ", " (Maternal Dam)"},
        {"1st Cousin of ", " (Paternal Sire)"},
        {"1st Cousin of ", " (Paternal Dam)"},
        {"1st Cousin of ", " (Maternal Sire)"},
        {"1st Cousin of ", " (Maternal Dam)"},
        {"2nd Cousin of ", " (Sire)"},
        {"2nd Cousin of ", " (Dam)"},
    }};
    const std::string_view id = clip(identity);
    std::string text;
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        // Bits 129 (1 and 128) pick entries 0 and 7: "Sire of X,\rSon of X" for identity X. Bits
        // past the table are ignored.
        if (!(bits & (1u << i))) continue;
        if (!text.empty()) text += ",\r";
        text.append(kLines[i].first).append(id).append(kLines[i].second);
    }
    return assignString(text, 1024);
}

}  // namespace vlk::common
