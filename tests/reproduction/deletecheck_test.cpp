// The check before a heat, mating or diagnosis is deleted, on a real data
// set: which references refuse which kind.
#include "reproduction/deletecheck.h"

#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GUSER02A.h"
#include "reproductionfixture.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

// These are opening words, not whole messages: verdicts() keeps the full text and startsWith
// compares just this much of it.
constexpr std::string_view kLaterHeat = "There is Reproduction records that follow";
constexpr std::string_view kLambing = "There is already a Lambing record that";
constexpr std::string_view kEmbryo = "This Embryo Transfer is associated with";
// The two fertility texts differ by one word near their end, "Mating" or "Heat", so they are
// spelled out that far; a shorter prefix could not tell which reference was found.
constexpr std::string_view kMatingFertility = "There is a Animal Health Activity with Fertility\rStatistics associated "
                                              "with this Mating record...";
constexpr std::string_view kHeatFertility = "There is a Animal Health Activity with Fertility\rStatistics associated "
                                            "with this Heat record...";
constexpr std::string_view kOvary = "There is a Animal Health Activity with Ovary";
constexpr std::string_view kOtherLactation = "Reproduction records not applicable to";

// SetUp stores one cycle row of the ewe with a heat, a mating and a diagnosis, plus two activities
// that records can refer to. A test then adds a reference and calls verdicts(), which asks the
// check about each of the three kinds.
class DeleteCheckTest : public ReproductionTest {
protected:
    // Three different days, so an activity placed on one of them can match no other part of the
    // row.
    const Date heat = Date::fromYmd(2024, 3, 9);
    const Date mating = Date::fromYmd(2024, 3, 10);
    const Date diagnosis = Date::fromYmd(2024, 5, 1);

    void SetUp() override
    {
        ReproductionTest::SetUp();
        auto& r = addRow(1, heat, Time::fromHms(20, 0));
        r.MATDATE = mating;
        r.PDDATE = diagnosis;
        store(1);
        auto a = ctx().access<dict::GUSER02A>();
        // Activity 1 is the fertility one and 2 the ovary one; addActivity names them by these
        // numbers, and 99 is left without a row.
        for (const auto& [number, category] : {std::pair{1u, "FER"}, std::pair{2u, "OVA"}}) {
            a->clear();
            a.rec().AHNUMBER = number;
            a.rec().AHACODE = codeNumber("AHAC", category);
            a.rec().ACTCODE = category;
            ASSERT_EQ(a->insert(), 0);
        }
    }
    // The number is the new record's own and must differ from those on file; activity is the
    // AHNUMBER it refers to. A failed ASSERT leaves just this helper, so the calling test carries
    // on with the failure noted.
    void addActivity(std::uint32_t number, std::uint32_t activity, Date on)
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = number;
        m.rec().ANIMNUMB = kEwe;
        m.rec().LACTNUMB = 2;
        m.rec().AILDATE = on;
        m.rec().AHNUMBER = activity;
        ASSERT_EQ(m->insert(), 0);
    }
    // OESNUMB 1 ties the lambing to the cycle row stored by SetUp.
    void addLamb()
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        auto& r = l.rec();
        r.BNOTNUMB = 1;
        r.OESNUMB = 1;
        r.ANIMNUMB = kEwe;
        r.CALFDATE = Date::fromYmd(2024, 8, 3);
        r.LACTNUMB = 2;
        r.HRDNUMB = 1;
        r.PROGHRDNUMB = 1;
        r.PROGIDEN = "LAMB-1";
        r.BRDCODE = "DOP";
        r.STRUCTIDNO = "F";
        r.BNOTTYPE = "N";
        r.BNOTFLAG = "U";
        ASSERT_EQ(l->insert(), 0);
    }
    // The message each kind meets, empty when it may be deleted.
    std::array<std::string, 3> verdicts(std::uint32_t row = 1)
    {
        // The result is dereferenced unchecked, so the row must have been stored first.
        const auto r = *reproduction::cycleRow(ctx(), row);
        std::array<std::string, 3> seen;
        // This order is also the order of the returned array and of Case::refusals.
        const DeleteKind kinds[] = {DeleteKind::Heat, DeleteKind::Mating, DeleteKind::Diagnosis};
        for (int i = 0; i < 3; ++i) {
            // Cleared for each kind, so that the message read below, or the absence of one,
            // belongs to this call.
            port_.clear();
            const auto result =
                ChkMatingRefInt(ctx(), kinds[i], r.OESDATE, r.MATDATE, r.PDDATE, r.ANIMNUMB, r.OESNUMB, r.LACTNUMB);
            // 3 is a refusal and 0 leave to delete; another result fails the EXPECT in the else
            // branch.
            if (result == 3) {
                EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Deletion Error...");
                seen[i] = port_.lastMessage().text;
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(port_.messages().empty());
            }
        }
        return seen;
    }
    // Searching backwards from position 0 can match at the very start and nowhere else. An empty
    // start matches every text.
    static bool startsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }
};

TEST_F(DeleteCheckTest, TheNewestHeatWithoutReferencesMayLoseEveryPart)
{
    EXPECT_EQ(verdicts(), (std::array<std::string, 3>{}));
}

TEST_F(DeleteCheckTest, AnEarlierLactationOrALaterHeatRefusesEveryKind)
{
    // An hour after row 1's 20:00, so the date alone does not decide which heat is the newest.
    addRow(2, heat, Time::fromHms(21, 0));  // the same day, later
    store(2);
    for (const std::string& seen : verdicts()) EXPECT_TRUE(startsWith(seen, kLaterHeat)) << seen;
    EXPECT_EQ(verdicts(2), (std::array<std::string, 3>{}));

    // Row 2 passed just above; moving the ewe on to lactation 3 is enough to refuse it.
    animal(kEwe, [](dict::ADAMD::Record& a) { a.LACTNUMB = 3; });
    for (const std::string& seen : verdicts(2)) EXPECT_TRUE(startsWith(seen, kOtherLactation)) << seen;
}

TEST_F(DeleteCheckTest, EachReferenceRefusesItsKinds)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        // An empty entry means that kind may be deleted.
        std::array<std::string_view, 3> refusals;  // heat, mating, diagnosis
    };
    // A reference to a later part also holds the earlier ones: fertility on the mating date
    // refuses heat and mating, while on the heat date it refuses the heat alone.
    const Case cases[] = {
        {"a fertility activity on the heat date", [this] { addActivity(1, 1, heat); }, {kHeatFertility, "", ""}},
        {"a fertility activity on the mating date", [this] { addActivity(2, 1, mating); },
         {kMatingFertility, kMatingFertility, ""}},
        {"an ovary activity on the diagnosis date", [this] { addActivity(3, 2, diagnosis); }, {kOvary, kOvary, kOvary}},
        {"an activity no longer on file", [this] { addActivity(4, 99, diagnosis); }, {"", "", ""}},
        {"the embryo of a flushing",
         [this] {
             // The embryo is tied to the cycle row by number, 5 on both sides.
             ASSERT_EQ(db().exec(onStore(ctx(), "UPDATE ADREP02A SET EMBNUMB = 5")), 0);
             auto e = ctx().access<dict::ADREP04B>();
             e->clear();
             e.rec().EMBNUMB = 5;
             e.rec().FLUSHNUMB = 1;
             ASSERT_EQ(e->insert(), 0);
         },
         {kEmbryo, kEmbryo, ""}},
        {"a lambing", [this] { addLamb(); }, {kLambing, kLambing, kLambing}},
    };
    for (const Case& c : cases) {
        // Removes what the previous case arranged; a lambing left behind, for one, would refuse
        // all three kinds in the next.
        ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADMED01A; DELETE FROM ADREP04B; DELETE FROM ADREP01A; "
                                           "UPDATE ADREP02A SET EMBNUMB = 0")),
                  0);
        c.arrange();
        const auto seen = verdicts();
        // An expected empty verdict is tested with empty(), since startsWith would accept any
        // message for an empty prefix.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(c.refusals[i].empty() ? seen[i].empty() : startsWith(seen[i], c.refusals[i]))
                << c.what << " kind " << i << ": " << seen[i];
    }
}

}  // namespace
}  // namespace vlk::test
