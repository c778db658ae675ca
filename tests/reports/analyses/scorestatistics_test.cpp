// The score statistics: every imported row printed, each column's
// statistics over the scores it took, the change only where both scores are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/referencelistfixture.h"
#include "reports/reportfixture.h"
#include "reports/analyses/scorestatistics.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Fills WRKTAB02 with a few scored animals, runs one of the score statistics prints and reads the
// texts back from the previewed page. The fixture's two helpers clear the record and set the
// fields of one kind of score, so whatever a test leaves out stays empty. The context carries the
// rows to the print and the host keeps the page, so rows go in first and the preview is looked at
// last. This fixed day is handed to the print, so the results do not hang on the clock.
const Date kScoreStatisticsToday = Date::fromYmd(2026, 12, 19);

class ScoreStatistics : public ReportTest {
protected:
    void addCondition(const char* iden, std::uint16_t days, const char* previous, const char* latest,
                      const char* change)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.IDENNUMB = iden;
        r.AGEDAYS = days;
        r.PRVCONDSCORE = *Decimal::parse(previous);
        r.CONDSCORE = *Decimal::parse(latest);
        r.CONDSCOREVAR = *Decimal::parse(change);
        ASSERT_EQ(w->insert(), 0);
    }
    void addFamacha(const char* iden, std::uint8_t previous, std::uint8_t latest, std::int16_t change)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().IDENNUMB = iden;
        w.rec().PRVFAMACHA = previous;
        w.rec().FAMACHA = latest;
        w.rec().FAMACHAVAR = change;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(ScoreStatistics, BodyConditionColumnsOverTheScoresEachTook)
{
    // The rows go in out of identity order, so C1 printing first shows that the print sorts them.
    addCondition("C3", 351, "3.0", "3.5", "0.5");
    addCondition("C1", 350, "2.5", "3.0", "0.5");
    addCondition("C2", 0, "3.0", "0", "0");     // no latest: previous only, no change
    addCondition("C4", 400, "0", "2.0", "0");   // no previous: latest only, no change
    ASSERT_EQ(PrintBodyConditionStatistics(ctx(), host_, kScoreStatisticsToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintBodyConditionStatistics");
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Body Condition Score Statistics"), nullptr);
    // In identity order.
    const Rows all = bodyRows(page, 30, 270);
    EXPECT_EQ(all[0].substr(0, 2), "C1");
    EXPECT_EQ(all[3].substr(0, 2), "C4");
    const Rows rows = all;
    // Previous 2.5, 3.0, 3.0 average 2.8; latest 2.0 to 3.5; the two changes 0.5.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Minimums .: | 11m | 2.5 | 2.0 | 0.5"), rows.end());
    // The age of 0 on C2 is left out: 350, 351 and 400 days average 367, printed as 1:00, and the
    // lowest is 11m.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Maximums .: | 1:01 | 3.0 | 3.5 | 0.5"), rows.end());
    // The mean change of 0.5 rounds to a whole 1 and prints as 1.0, while the score columns keep a
    // decimal: 8.5 / 3 = 2.83 is 2.8 in both.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Averages .: | 1:00 | 2.8 | 2.8 | 1.0"), rows.end());
    EXPECT_EQ(valueAfter(page, "Number of Animals .:"), "4");
}

// A row's figures stand apart as printed: a previous score is never run into
// the latest score's date beside it ("3.620/12/2026").
TEST_F(ScoreStatistics, ARowsFiguresStandApart)
{
    addCondition("E100001", 900, "3.6", "2.5", "1.1");
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        // The table holds one row, so the first in physical order is the one to be given the two
        // dates, which the helper does not set.
        w->setPhysicalOrder();
        ASSERT_EQ(w->next(), 0);
        w.rec().PRVBCSEDATE = Date::fromYmd(2024, 5, 5);
        w.rec().BCSEVDATE = Date::fromYmd(2026, 12, 20);
        ASSERT_EQ(w->update(), 0);
    }
    ASSERT_EQ(PrintBodyConditionStatistics(ctx(), host_, kScoreStatisticsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    const TextItem* identity = findText(page, "E100001");
    ASSERT_NE(identity, nullptr);
    std::vector<std::pair<double, double>> inks;   // left and right of each text's ink on the row
    for (const TextItem* t : textsOf(page)) {
        if (std::abs(t->y - identity->y) > 0.01 || t->text.empty()) continue;
        const double w = host_.measure().width(t->text, t->font);
        // x and width give the text's box, and the ink lies in it by alignment: 12 mm of ink in a
        // 20 mm box at x 100 starts at 108 when set right, 104 when centred and 100 when set left.
        const double left = t->align == HAlign::Right    ? t->x + t->width - w
                            : t->align == HAlign::Centre ? t->x + (t->width - w) / 2
                                                         : t->x;
        inks.emplace_back(left, left + w);
    }
    // Without this floor a row of one or two texts would pass the gap check below with little
    // compared.
    ASSERT_GE(inks.size(), 6u);
    std::sort(inks.begin(), inks.end());
    for (std::size_t i = 1; i < inks.size(); ++i)
        EXPECT_GE(inks[i].first - inks[i - 1].second, 1.0) << "the texts " << i - 1 << " and " << i << " touch";
}

TEST_F(ScoreStatistics, FamachaChangesAverageToAWholeScore)
{
    addFamacha("F1", 2, 3, 1);
    addFamacha("F2", 1, 3, 2);
    addFamacha("F3", 2, 4, 2);
    ASSERT_EQ(PrintFamachaStatistics(ctx(), host_, kScoreStatisticsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Famacha (Eye Anaemia) Score Statistics"), nullptr);
    // 5 / 3 = 1.67 is 2, printed with its place; no ages leave the age texts blank.
    const Rows rows = bodyRows(page, 30, 270);
    // Three animals come first, so row 3 holds the minimums and row 5 the averages: 5 / 3 prints
    // as 1.7 and 10 / 3 as 3.3.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[3], "Minimums .: | 1 | 3 | 1");
    EXPECT_EQ(rows[5], "Averages .: | 1.7 | 3.3 | 2.0");
}

TEST_F(ScoreStatistics, NoLatestScoresLeaveTheirColumnBlank)
{
    addCondition("C1", 30, "0", "0", "0");
    ASSERT_EQ(PrintSoilingStatistics(ctx(), host_, kScoreStatisticsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Tail Soiling (DAG) Score Statistics"), nullptr);
    EXPECT_EQ(valueAfter(page, "Minimums .:"), "1m");
    // The whole row is compared, so nothing may stand after the age; 30 days print as 1m.
    EXPECT_EQ(bodyRows(page, 30, 270).at(1), "Minimums .: | 1m");
    EXPECT_EQ(valueAfter(page, "Number of Animals .:"), "1");
}

TEST_F(ScoreStatistics, AFailedReadEndsTheReport)
{
    addCondition("C1", 30, "2.5", "3.0", "0.5");
    const TableDecl& work = dict::WRKTAB02::decl();
    // The table is dropped under the name it has for this context's work instance, after a row
    // went in, so the halt comes from the failed read and not from an empty list.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    EXPECT_THROW(PrintBodyConditionStatistics(ctx(), host_, kScoreStatisticsToday), ProcedureHalted);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
