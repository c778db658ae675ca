// The sire recommendations' rules and writes on a real data set.
#include "reproduction/sirerecommendation.h"

#include "reproductionfixture.h"
#include "runtime/errormanager.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;
using Kind = RecommendationFocus::Kind;

class RecommendationTest : public ReproductionTest {
protected:
    static constexpr std::uint32_t kRam2 = 21;
    void SetUp() override
    {
        ReproductionTest::SetUp();
        addRam(kRam2, "RAM-21", Date::fromYmd(2019, 6, 1));
    }
    RecommendationForm inserting()
    {
        auto form = openRecommendation(ctx(), Request::Insert, kEwe, nullptr, port_);
        EXPECT_TRUE(form);
        RecommendationForm f = form ? *form : RecommendationForm{};
        f.rec.RECODATE = Date::fromYmd(2024, 2, 1);
        f.rec.SIRENUMB1 = kRam;
        f.rec.RECOCODE1 = codeNumber("SIRC", "001");
        return f;
    }
    std::int64_t stored() { return rowsOf<dict::ADREP03A>(); }
};

TEST_F(RecommendationTest, AFourthChoiceBehindEmptyOnesIsStoredWithTheFirstInBetween)
{
    RecommendationForm form = inserting();
    EXPECT_EQ(form.rec.RECOTYPE, "N");
    form.rec.SIRENUMB4 = kRam2;
    form.rec.RECOCODE4 = codeNumber("SIRC", "002");
    form.rec.RECOCODE3 = codeNumber("SIRC", "003");  // a code without a sire goes
    ASSERT_TRUE(recommendationOkChecks(ctx(), form, port_).passed) << lastText();
    ASSERT_EQ(saveRecommendation(ctx(), form, "owner"), 0);
    const auto saved = latestRecommendation(ctx(), kEwe, "N");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ANIMNUMB, kEwe);
    EXPECT_EQ(saved->SIRENUMB2, kRam);
    EXPECT_EQ(saved->SIRENUMB3, kRam);
    EXPECT_EQ(saved->RECOCODE3, codeNumber("SIRC", "001"));
    EXPECT_EQ(saved->SIRENUMB4, kRam2);
    EXPECT_EQ(clip(saved->USERNAME), "owner");

    // A second one of the type on the date is refused and the form stays open.
    RecommendationForm again = inserting();
    ASSERT_TRUE(recommendationOkChecks(ctx(), again, port_).passed);
    EXPECT_NE(saveRecommendation(ctx(), again, "owner"), 0);
    EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
    EXPECT_FALSE(again.validated);
    EXPECT_EQ(stored(), 1);
    expectNothingShownInTransaction();
}

// Another user's recommendation of the type on the date, stored meanwhile:
// the form is refused as typed, its gaps not yet filled nor its stamp taken;
// once that one is gone OK stores it as typed.
TEST_F(RecommendationTest, ARefusedWriteLeavesTheRecommendationAsTypedForOkAgain)
{
    RecommendationForm form = inserting();
    form.rec.SIRENUMB4 = kRam2;
    form.rec.RECOCODE4 = codeNumber("SIRC", "002");
    expectRefusedThenStored<RecommendationForm>(
        form, {.ok = [&](RecommendationForm& f) { return recommendationOkChecks(ctx(), f, port_).passed; },
               .meanwhile =
                   [&] {
                       RecommendationForm theirs = inserting();
                       ASSERT_TRUE(recommendationOkChecks(ctx(), theirs, port_).passed);
                       ASSERT_EQ(saveRecommendation(ctx(), theirs, "clerk"), 0);
                   },
               .save = [&](RecommendationForm& f) { return saveRecommendation(ctx(), f, "owner"); },
               .refusal = ErrorCode::DuplicateKey,
               .asTyped =
                   [&](const RecommendationForm& typed, const RecommendationForm& now) {
                       expectAsTyped(dict::ADREP03A_decl, typed, now, ErrorCode::DuplicateKey);
                       EXPECT_EQ(now.rec.SIRENUMB2, 0u);
                       EXPECT_EQ(clip(now.rec.USERNAME), "");
                   },
               .clearCause = [&] { ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADREP03A")), 0); }});
    const auto saved = latestRecommendation(ctx(), kEwe, "N");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->SIRENUMB4, kRam2);
    EXPECT_EQ(saved->SIRENUMB2, kRam);
    EXPECT_EQ(clip(saved->USERNAME), "owner");
    EXPECT_EQ(stored(), 1);
    expectNothingShownInTransaction();
}

// What is missing is named as the focus goes to it.
TEST_F(RecommendationTest, OkPutsTheFocusOnWhatIsMissing)
{
    struct Case {
        const char* what;
        std::function<void(RecommendationForm&)> change;
        RecommendationFocus focus;
        const char* told;
    };
    const Case cases[] = {
        {"no date", [](RecommendationForm& f) { f.rec.RECODATE = Date(); }, {Kind::Date, 0},
         "A value is required for: Recommendation Date"},
        {"no first sire", [](RecommendationForm& f) { f.rec.SIRENUMB1 = 0; }, {Kind::Sire, 1},
         "A value is required for: 1st Choice Sire Identity No"},
        {"no first code", [](RecommendationForm& f) { f.rec.RECOCODE1 = 0; }, {Kind::Code, 1},
         "A value is required for: Recommendation Code of the 1st Choice Sire"},
        {"a fourth sire without a code", [](RecommendationForm& f) { f.rec.SIRENUMB4 = kRam2; }, {Kind::Code, 4},
         "A value is required for: Recommendation Code of the 4th Choice Sire"},
        {"a ewe", [](RecommendationForm& f) { f.rec.SIRENUMB1 = kMaiden; }, {Kind::Sire, 1},
         "The Selected Sire is not a Male Animal"},
    };
    for (const Case& c : cases) {
        RecommendationForm form = inserting();
        c.change(form);
        const std::size_t before = port_.messages().size();
        const RecommendationOutcome outcome = recommendationOkChecks(ctx(), form, port_);
        EXPECT_FALSE(outcome.passed) << c.what;
        EXPECT_EQ(outcome.focus, c.focus) << c.what;
        ASSERT_EQ(port_.messages().size(), before + 1) << c.what;
        EXPECT_EQ(lastText(), c.told) << c.what;
    }
    EXPECT_EQ(stored(), 0);
}

TEST_F(RecommendationTest, TheDateIsRefusedOnlyBeforeBirthOrLambingOrAfterToday)
{
    const std::pair<Date, const char*> cases[] = {
        {Date::today(), ""},
        {Date::today().addDays(1), "The Recommendation Date cannot be a date in the Future"},
        {lambed_, ""},
        {lambed_.addDays(-1), "The Recommendation Date cannot be before the Last Lamb Date of the Animal"},
        {Date::fromYmd(2020, 3, 31), "The Recommendation Date cannot be before the Birth Date of the Animal"},
    };
    for (const auto& [date, message] : cases) {
        RecommendationForm form = inserting();
        form.rec.RECODATE = date;
        port_.clear();
        EXPECT_EQ(acceptRecommendationDate(form, port_), std::string(message).empty()) << messageDate(date);
        EXPECT_EQ(lastText(), message) << messageDate(date);
    }
}

TEST_F(RecommendationTest, AnInactiveSireIsAskedAboutOnceAtOk)
{
    animal(kRam, [](dict::ADAMD::Record& r) { r.ACTSTATUS = 0; });
    RecommendationForm form = inserting();
    form.rec.SIRENUMB2 = kRam;  // the same ram twice
    form.rec.RECOCODE2 = codeNumber("SIRC", "002");
    port_.answer(Button::No);
    EXPECT_EQ(recommendationOkChecks(ctx(), form, port_).focus, (RecommendationFocus{Kind::Sire, 1}));
    EXPECT_EQ(lastText(), "RAM-20 is not an Active Breeding Animal\r\rAccept him as a recommended Sire");
    port_.answer(Button::Yes);
    const std::size_t shown = port_.messages().size();
    ASSERT_TRUE(recommendationOkChecks(ctx(), form, port_).passed);
    EXPECT_EQ(port_.messages().size(), shown + 1);

    // A ewe named as a sire when the field is left empties the choice.
    RecommendationForm fresh = inserting();
    fresh.rec.SIRENUMB3 = kMaiden;
    EXPECT_FALSE(acceptRecommendedSire(ctx(), fresh, 3, port_));
    EXPECT_EQ(fresh.rec.SIRENUMB3, 0u);
}

TEST_F(RecommendationTest, AChangeAndADelete)
{
    RecommendationForm form = inserting();
    ASSERT_TRUE(recommendationOkChecks(ctx(), form, port_).passed);
    ASSERT_EQ(saveRecommendation(ctx(), form, "owner"), 0);
    const dict::ADRES::Record saved = *latestRecommendation(ctx(), kEwe, "N");

    auto change = openRecommendation(ctx(), Request::Change, kEwe, &saved, port_);
    ASSERT_TRUE(change);
    auto other = openRecommendation(ctx(), Request::Change, kEwe, &saved, port_);
    other->rec.HPRRANKING = 7;
    ASSERT_TRUE(recommendationOkChecks(ctx(), *other, port_).passed);
    ASSERT_EQ(saveRecommendation(ctx(), *other, "clerk"), 0);
    change->rec.HPRRANKING = 3;
    ASSERT_TRUE(recommendationOkChecks(ctx(), *change, port_).passed);
    EXPECT_EQ(saveRecommendation(ctx(), *change, "owner"), ErrorCode::ChangedByOther);
    EXPECT_EQ(latestRecommendation(ctx(), kEwe, "N")->HPRRANKING, 7);

    port_.answer(Button::No);
    EXPECT_FALSE(deleteRecommendation(ctx(), users(), saved, port_));
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteRecommendation(ctx(), users(), saved, port_));
    EXPECT_EQ(stored(), 0);
    expectNothingShownInTransaction();
}

}  // namespace
}  // namespace vlk::test
