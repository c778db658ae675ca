// A female's derived state on the list: her pregnancy and lactation
// letters with their day counts, her age and her udder halves.
#include "inflock/femalestatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inflockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// Each test builds ewes through the helpers below and compares the derived state as short text, so
// that a failure shows every letter and count at once.
class FemaleStatusTest : public InFlockTest {
protected:
    // "P dil=50 dbl=97 s=2": the pregnancy letter and the counts that are set.
    std::string statusOf(std::uint32_t ewe)
    {
        // The row is read back from the table, and the heats are those of the ewe's current
        // lactation.
        const dict::ADAMD::Record a = stored(ewe);
        const FemaleStatus s = femaleStatus(a, heatsOf(ewe, a.LACTNUMB), code(), today);
        // The lactation letter stands before the pregnancy letter: "DP" is D for lactation and P
        // for pregnancy.
        std::string text = s.lactation + s.pregnancy;
        auto add = [&](const char* name, long value) {
            // A count of 0 is left out, but a negative one is shown, as in "dbw=-3". An expected
            // text therefore also states that each count it does not name is 0.
            if (value != 0) text += std::string(" ") + name + "=" + std::to_string(value);
        };
        add("lact", s.daysLactating);
        add("dbw", s.daysToWean);
        add("dil", s.daysInLamb);
        add("dbl", s.daysToLamb);
        add("s", s.matings);
        return text;
    }
    // A service with its heat on the same day. Diagnosis 1 is pregnant, 0 is empty, and the
    // default 2 leaves the diagnosis fields alone.
    void served(std::uint32_t ewe, int daysAgoServed, std::uint8_t diagnosis = 2, std::uint8_t recheck = 0,
                std::uint16_t services = 1)
    {
        addCycle(ewe, 1, daysAgo(daysAgoServed), "001", [&](dict::ADOES::Record& r) {
            mated(daysAgo(daysAgoServed), codeNumber("IMPC", "003"))(r);
            r.NOSERVICES = services;
            if (diagnosis == 2) return;   // none yet
            // The diagnosis falls 30 days after the service: served 45 days ago, diagnosed 15 days
            // ago. A diagnosed service must be more than 30 days old, or this date is no longer in
            // the past.
            r.PDDATE = daysAgo(daysAgoServed - 30);
            r.PDRESULT = diagnosis;
            r.RECHECK = recheck;
        });
    }
    void ewe(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change = {})
    {
        // The second date, 150 days ago, is the one the lactating cases count from: "lact=150".
        addEwe(number, "EWE-" + std::to_string(number), daysAgo(1200), daysAgo(150), change);
    }
};

TEST_F(FemaleStatusTest, PregnancyLettersAndTheirDays)
{
    struct Case {
        const char* what;
        std::function<void(std::uint32_t)> make;
        std::string status;
    };
    // Each case makes its own ewe under the number it is given, so no case sees the heats of
    // another.
    const std::vector<Case> cases{
        {"pregnant without a confirming service", [&](std::uint32_t e) { ewe(e, [](auto& r) { r.PREGSTATUS = 1; }); },
         "DP"},
        {"pregnant by a confirmed service", [&](std::uint32_t e) {
             ewe(e, [&](auto& r) {
                 r.PREGSTATUS = 1;
                 r.EXPCALFDATE = today.addDays(97);
             });
             // Served 50 days ago gives dil=50, the date expected in 97 days gives dbl=97, and the
             // two services give s=2.
             served(e, 50, 1, 0, 2);
         }, "DP dil=50 dbl=97 s=2"},
        {"empty with a re-check due", [&](std::uint32_t e) {
             ewe(e);
             // With a re-check due the days still run from the service; without one, as in the
             // next case, the letter is O and the days are gone.
             served(e, 45, 0, 1);
         }, "DR dil=45 s=1"},
        {"empty without a re-check", [&](std::uint32_t e) {
             ewe(e);
             served(e, 45, 0, 0);
         }, "DO s=1"},
        {"empty, then a teaser's heat", [&](std::uint32_t e) {
             ewe(e);
             served(e, 45, 0, 0);
             // The heat of 6 days ago came after the diagnosis of 15 days ago, so the days now
             // count from the heat, while the service still counts as one.
             addCycle(e, 1, daysAgo(6), "002");
         }, "DC dil=6 s=1"},
        {"served, a post-PD heat since", [&](std::uint32_t e) {
             ewe(e);
             served(e, 45);
             // A heat of code 003 leaves the service standing, with its 45 days; the same heat
             // observed as 001 ends it, as a case below shows.
             addCycle(e, 1, daysAgo(6), "003");
         }, "DM dil=45 s=1"},
        {"served, a post-PD heat found empty since", [&](std::uint32_t e) {
             ewe(e);
             served(e, 45);
             addCycle(e, 1, daysAgo(6), "003", [&](auto& r) {
                 r.PDDATE = daysAgo(1);
                 r.PDRESULT = 0;
             });
         }, "DO s=1"},
        {"served, an observed heat since", [&](std::uint32_t e) {
             ewe(e);
             served(e, 45);
             addCycle(e, 1, daysAgo(6), "001");
         }, "DO s=1"},
        {"served today without a time, so without a heat of its own, after an older heat",
         [&](std::uint32_t e) {
             ewe(e);
             addCycle(e, 1, daysAgo(40), "001");
             // This cycle has a mating date but no heat date, so ordering by heat date alone would
             // put it before the heat of 40 days ago. The days since mating are 0 and drop out of
             // the text.
             addCycle(e, 1, Date(), "001", [&](auto& r) {
                 mated(today, codeNumber("IMPC", "001"))(r);
                 // The times are cleared after mated() has worked on the record, so that nothing
                 // it may set there remains.
                 r.OESTIME = Time();
                 r.MATTIME = Time();
             });
         }, "DM s=1"},
        {"heats, never served", [&](std::uint32_t e) {
             ewe(e);
             addCycle(e, 1, daysAgo(30), "001");
             // The later of the two heats counts: 12 days, not 30.
             addCycle(e, 1, daysAgo(12), "001");
         }, "DC dil=12"},
        {"a theave without heats", [&](std::uint32_t e) { addEwe(e, "T", daysAgo(300)); }, "TO"},
        {"lactating and empty", [&](std::uint32_t e) {
             ewe(e, [&](auto& r) {
                 r.LACTSTATUS = 1;
                 // The projected date is set but gives no dbw, as the ewe is not pregnant. The
                 // next case is, and a date 3 days past shows as -3.
                 r.PROJDRYDATE = today.addDays(20);
             });
         }, "LO lact=150"},
        {"lactating and pregnant", [&](std::uint32_t e) {
             ewe(e, [&](auto& r) {
                 r.LACTSTATUS = 1;
                 r.PREGSTATUS = 1;
                 r.PROJDRYDATE = daysAgo(3);
             });
         }, "LP lact=150 dbw=-3"},
    };
    std::uint32_t e = 0;
    for (const Case& c : cases) {
        c.make(++e);
        EXPECT_EQ(statusOf(e), c.status) << c.what;
    }
}

TEST_F(FemaleStatusTest, AgesByLactationAndByTwoYears)
{
    EXPECT_EQ(femaleAge(Date::fromYmd(2021, 2, 1), 2, today), "3:04");
    // 335 days at about 30.4 days a month make 11.0 months.
    EXPECT_EQ(femaleAge(daysAgo(335), 0, today), "11.0m");
    EXPECT_EQ(femaleAge(Date(), 0, today), "");
    // The change from months to years and months falls between 731 and 732 days.
    EXPECT_EQ(maleAge(daysAgo(731), today), "24.0m");
    EXPECT_EQ(maleAge(daysAgo(732), today), "2:00");
}

TEST_F(FemaleStatusTest, TheLatestMastitisExaminationMarksALiveHalf)
{
    ewe(1, [](auto& r) {
        r.RFQSTATUS = "D";
        r.LFQSTATUS = "A";
    });
    // The two letters are the right and the left half. The examination of 10 days ago must win
    // over the one of 40 days ago, and the GEN ailment between them does not count.
    addAilment(1, 1, daysAgo(40), "MAS", "M", "H");
    addAilment(1, 1, daysAgo(20), "GEN");
    addAilment(1, 1, daysAgo(10), "MAS", "M", "M");
    // This is the latest of all, but of lactation 0. Were it used, the left half would stay "A"
    // instead of becoming "M".
    addAilment(1, 0, daysAgo(5), "MAS", "H", "H");   // another lactation
    ewe(2, [](auto& r) { r.LFQSTATUS = "A"; });
    addAilment(2, 1, daysAgo(10), "MAS", "H", "H");
    // Entered after the newer one on purpose: if the order of entry decided, ewe 2 would show "M".
    addAilment(2, 1, daysAgo(30), "MAS", "M", "M");   // an older ailment

    auto halves = [&](std::uint32_t e) {
        inflock::HistoryReader reader(ctx(), {false, true}, "Test", 1);
        inflock::AnimalHistory h;
        reader.read(e, 1, h);
        const UdderHalves u = udderHalves(codes(), stored(e), h.ailments);
        return u.right + "/" + u.left;
    };
    EXPECT_EQ(halves(1), "D/M");   // a dead half stays dead
    // A healthy examination leaves the ewe's own letters: none on the right, "A" on the left.
    EXPECT_EQ(halves(2), "/A");
}

}  // namespace
}  // namespace vlk::test
