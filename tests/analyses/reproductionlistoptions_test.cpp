// The reproduction list: the service shown of either option, the heats since
// the last service, the recommended sire of an open ewe, the row of a maiden,
// the remarks, and the comma-separated file of the rows.
#include "analyses/reproductionlistexport.h"
#include "analyses/reproductionlistoptions.h"

#include <fstream>
#include <sstream>

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class ReproductionListTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        setMatingParameters();
        for (std::uint32_t s = 1; s <= 5; ++s) addAnimal(90 + s, "SIRE-LONG-" + std::to_string(s), "002");
    }
    std::uint32_t ewe(std::uint32_t n, const std::string& iden, std::uint16_t lactation)
    {
        addAnimal(n, iden, "001", Date::fromYmd(2020, 1, 1));
        changeAnimal(n, [&](ADAMD::Record& a) {
            a.LACTNUMB = lactation;
            a.FERTSTATUS = 1;
            a.LACTSTATUS = lactation ? 1 : 0;
            a.LASTCALFDATE = lactation ? lambed : Date();
        });
        return n;
    }
    // Five services twenty days apart from 10 February, sires 91 to 95.
    void fiveServices(std::uint32_t n)
    {
        for (int i = 0; i < 5; ++i) {
            const Date d = Date::fromYmd(2024, 2, 10).addDays(20 * i);
            addCycle(n, 2, d, Time::fromHms(6, 0), "001", [&, i](ADOES::Record& r) {
                r.MATDATE = d;
                r.MATTIME = Time::fromHms(18, 30);
                r.IMPREGNATION = codeNumber("IMPC", "001");
                r.SIRENUMB = 91 + i;
                if (i == 4) r.MatRemarks = "Served \"twice\",\r\nby hand";
            });
        }
    }
    void recommend(std::uint32_t n, Date on, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4)
    {
        auto r = ctx().access<ADREP03A>();
        r->clear();
        r.rec().ANIMNUMB = n;
        r.rec().SIRENUMB1 = s1;
        r.rec().SIRENUMB2 = s2;
        r.rec().SIRENUMB3 = s3;
        r.rec().SIRENUMB4 = s4;
        r.rec().RECODATE = on;
        r.rec().RECOTYPE = "N";
        ASSERT_EQ(r->insert(), 0);
    }
    const Date lambed = Date::fromYmd(2024, 1, 10);
    const Date today = Date::fromYmd(2024, 6, 1);
};

// Five services: option 1 shows the first, the second and the fifth, option
// 2 the third, fourth and fifth, each date with its own sire cut to eight;
// the heats shown are those after the last service, the latest first.
TEST_F(ReproductionListTest, TheSlotsHoldTheServicesTheOptionAsks)
{
    ewe(1, "EWE-1", 2);
    fiveServices(1);
    addCycle(1, 2, Date::fromYmd(2024, 5, 15), Time::fromHms(7, 0), "001");
    addCycle(1, 2, Date::fromYmd(2024, 5, 25), Time::fromHms(7, 0), "001");
    addCycle(1, 2, Date::fromYmd(2024, 5, 28), Time::fromHms(7, 0), "001");
    const auto dates = [](const ServiceHistory& h) {
        std::vector<std::string> v;
        for (const ServiceSlot& s : h.shown) v.push_back(formatPicture(s.date, "@d06") + " " + s.sire);
        return v;
    };
    ServiceHistory h = GetServiceHistory(ctx(), 1, 2, 1);
    EXPECT_EQ(h.services, 5);
    EXPECT_EQ(dates(h),
              (std::vector<std::string>{"10/02/2024 SIRE-LONG-1", "01/03/2024 SIRE-LONG-2", "30/04/2024 SIRE-LONG-5"}));
    EXPECT_EQ(h.shown[2].time, Time::fromHms(18, 30));
    EXPECT_EQ(h.heat1, Date::fromYmd(2024, 5, 28));
    EXPECT_EQ(h.heat2, Date::fromYmd(2024, 5, 25));
    h = GetServiceHistory(ctx(), 1, 2, 2);
    EXPECT_EQ(h.services, 5);
    EXPECT_EQ(dates(h),
              (std::vector<std::string>{"21/03/2024 SIRE-LONG-3", "10/04/2024 SIRE-LONG-4", "30/04/2024 SIRE-LONG-5"}));
    h = GetServiceHistory(ctx(), 1, 2, 3);
    EXPECT_EQ(h.services, 0);

    // A later service without a sire shows no sire beside its date.
    addCycle(1, 2, Date::fromYmd(2024, 5, 30), Time::fromHms(7, 0), "001", [](ADOES::Record& r) {
        r.MATDATE = r.OESDATE;
        r.IMPREGNATION = 1;
    });
    h = GetServiceHistory(ctx(), 1, 2, 1);
    EXPECT_EQ(h.shown[2].date, Date::fromYmd(2024, 5, 30));
    EXPECT_EQ(h.shown[2].sire, "");
    EXPECT_TRUE(h.heat1.isNull());
}

// The recommendation made since she lambed, by her services: thresholds 2,
// 2, 2 give the first sire for 0 or 1, the second for 2 or 3, the third for
// 4 or 5, the fourth from 6; an empty second falls back to the first; an
// older recommendation gives none, as does a pregnant ewe in the list.
TEST_F(ReproductionListTest, TheRecommendedSireOfAnOpenEwe)
{
    ewe(1, "EWE-1", 2);
    recommend(1, lambed.addDays(5), 91, 92, 93, 94);
    const HDHBT::Record p = matingParameters();
    const char* expected[] = {"SIRE-LONG-1", "SIRE-LONG-1", "SIRE-LONG-2", "SIRE-LONG-2",
                              "SIRE-LONG-3", "SIRE-LONG-3", "SIRE-LONG-4", "SIRE-LONG-4"};
    for (std::uint16_t n = 0; n < 8; ++n) EXPECT_EQ(GetListRecommendedSire(ctx(), 1, n, lambed, p), expected[n]) << n;
    ewe(2, "EWE-2", 2);
    recommend(2, lambed.addDays(5), 91, 0, 93, 94);
    EXPECT_EQ(GetListRecommendedSire(ctx(), 2, 2, lambed, p), "SIRE-LONG-1");
    ewe(3, "EWE-3", 2);
    recommend(3, lambed.addDays(-1), 91, 92, 93, 94);
    EXPECT_EQ(GetListRecommendedSire(ctx(), 3, 0, lambed, p), "");
    ewe(4, "GONE-SIRE", 2);
    recommend(4, lambed.addDays(5), 99, 0, 0, 0);
    bool missing = false;
    EXPECT_EQ(GetListRecommendedSire(ctx(), 4, 0, lambed, p, &missing), "");
    EXPECT_TRUE(missing);

    changeAnimal(1, [](ADAMD::Record& a) { a.PREGSTATUS = 1; });
    const CompileOutcome done = CompileReproductionList(ctx(), {}, today, progress);
    EXPECT_EQ(done.rows, 4u);
    EXPECT_FALSE(done.misses.empty());   // the recommended sire not on file
    for (const WRK1::Record& r : work1()) {
        if (clip(r.IDENNUMB) == "EWE-1") {
            EXPECT_EQ(r.BULLIDEN, "");
        }
        if (clip(r.IDENNUMB) == "EWE-2") {
            EXPECT_EQ(r.BULLIDEN, "SIRE-LONG-1");
        }
    }
}

// A maiden shows her age in months and her earliest breeding date; a
// lactating ewe her lambing date, days lactating and the end of her waiting
// period; rams are not listed; a ewe whose flock and breed have no
// parameters is listed with those fields blank and told once.
TEST_F(ReproductionListTest, TheRowsOfMaidensAndLactatingEwes)
{
    ewe(1, "MAIDEN", 0);
    changeAnimal(1, [&](ADAMD::Record& a) {
        a.BRTDATE = today.addDays(-434);
        a.Remarks = "Her own remarks";
    });
    ewe(2, "LACTATING", 2);
    ewe(3, "ELSEWHERE", 2);
    changeAnimal(3, [](ADAMD::Record& a) { a.BRDCODE = "MER"; });
    const CompileOutcome done = CompileReproductionList(ctx(), {}, today, progress);
    ASSERT_EQ(done.rows, 3u);
    ASSERT_EQ(done.warnings.size(), 1u);
    EXPECT_EQ(done.warnings[0].rfind("Unable to Read Flock/Breed Parameters Record for: ELSEWHERE\r", 0), 0u);
    const auto rows = work1();
    EXPECT_EQ(clip(rows[0].IDENNUMB), "ELSEWHERE");
    EXPECT_TRUE(rows[0].VWPENDDATE.isNull());
    const WRK1::Record& lactating = rows[1];
    EXPECT_EQ(lactating.DATEAGE, "10/01/24");
    EXPECT_EQ(lactating.LACTSTATUS, "L");
    EXPECT_EQ(lactating.DAYSLACTAT, today - lambed);
    EXPECT_EQ(lactating.VWPENDDATE, lambed.addDays(30));
    const WRK1::Record& maiden = rows[2];
    EXPECT_EQ(maiden.DATEAGE, "14.26m");   // 434 days: 14.26 months
    EXPECT_EQ(maiden.LACTSTATUS, "H");
    EXPECT_EQ(maiden.VWPENDDATE, today.addDays(-434 + 244));
    EXPECT_EQ(maiden.Remarks, "Her own remarks");
}

std::string fileTextReproductionList(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file of the day: a heading line and a line per ewe, 200 quoted values
// each, an inner quote doubled and a line break a blank.
TEST_F(ReproductionListTest, TheFileHoldsTheHeadingsAndARowPerEwe)
{
    ewe(1, "EWE-1", 2);
    fiveServices(1);
    CompileReproductionList(ctx(), {}, today, progress);
    TempDir dir("reproductionlist");
    const auto file = reproductionListFile(dir.path(), today);
    EXPECT_EQ(file.filename().string(), "Reproduction List - 2024-06-01.CSV");
    std::string error;
    EXPECT_EQ(ExportReproductionList(ctx(), file, progress, &error), std::optional<std::uint32_t>(1u)) << error;
    const auto line = [](const std::string& thirty) {
        std::string l = thirty;
        for (int i = 30; i < 200; ++i) l += ",\"\"";
        return l + "\r\n";
    };
    const std::string golden =
        line("\"Flock No\",\"Animal Iden\",\"Sire Iden\",\"Lact No\",\"Lamb Date/Age\",\"VWP End Date\",\"Prod "
             "Group\",\"Feed Group\",\"Heat Date-1\",\"Heat Date-2\",\"Mating Date-1\",\"Mating Time-1\",\"Serv. "
             "Sire-1\",\"Mating Date-2\",\"Mating Time-2\",\"Serv. Sire-2\",\"Mating Date-3\",\"Mating "
             "Time-3\",\"Serv. Sire-3\",\"No Services\",\"Preg. Status\",\"Lact. Status\",\"Exp Lamb Date\",\"Proj "
             "Wean Date\",\"Days Lactating\",\"Days in Lamb\",\"Weight\",\"Cond Score\",\"Recom. Sire\",\"Remarks\"") +
        line("\"1\",\"EWE-1\",\"\",\"2\",\"10/01/24\",\"09/02/24\",\"\",\"\",\"\",\"\",\"10/02/24\",\"18:30\","
             "\"SIRE-LONG-1\",\"01/03/24\",\"18:30\",\"SIRE-LONG-2\",\"30/04/24\",\"18:30\",\"SIRE-LONG-5\",\"5\",\"M\","
             "\"L\","
             "\"\",\"\",\"143\",\"32\",\"\",\"\",\"\",\"Served \"\"twice\"\", by hand\"");
    EXPECT_EQ(fileTextReproductionList(file), golden);

    // Asked again the same day: the old file stays unless the user agrees.
    {
        auto paths = ctx().access<SDATA02A>();
        paths->setPhysicalOrder();
        ASSERT_EQ(paths->next(), 0);
        paths.rec().GENDIREXP = dir.path().string();
        ASSERT_EQ(paths->update(), 0);
    }
    ScriptedUserPort port;
    port.answer(Button::No);
    bool close = true;
    EXPECT_FALSE(reproductionExportTarget(ctx(), port, dir.path(), today, close));
    EXPECT_FALSE(close);
    EXPECT_EQ(fileTextReproductionList(file), golden);
}

}  // namespace
}  // namespace vlk::test
