/*
 * Checks a batch that takes animals out of the flock: rows in a work table are posted under one
 * captured cancellation, and the outcome is read back from the history, the animals, the printed
 * report and the feedlot's CSV file. A test usually lists animals, builds a capture, runs the pass
 * and then compares fresh copies of the records. The steps share state through the tables behind
 * ctx(), so their order counts: a row must be listed before it can be posted, and posted before
 * the report or the feedlot file takes it. A refusal is written on the animal's row and the pass
 * goes on to the others, while an exception thrown in the pass undoes it as a whole.
 */
#include "batch/records/historical.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "batch/records/feedlotexport.h"
#include "batch/records/historicalfilter.h"
#include "batch/frame/reprobatch.h"
#include "batch/walkprobes.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "common/selection/worktables.h"
#include "reportengine/headlesshost.h"
#include "reports/registers/historicaltransactions.h"
#include "reproduction/reproductionfixture.h"
#include "support/deletedmeanwhile.h"
#include "runtime/workerprogress.h"
#include "runtime/bulkinsert.h"
#include "runtime/writescope.h"

namespace vlk::batch {
namespace {

using namespace vlk::dict;

// Adds one buyer and a set of table helpers to the reproduction fixture. The helpers clear a
// record before they fill it, so a value left by an earlier step cannot slip into a key or an
// insert.
class HistoricalTest : public test::ReproductionTest {
protected:
    // Read once as the fixture is built, so the offsets a test takes from it all start from the
    // same day.
    const Date today_ = Date::today();

    void SetUp() override
    {
        // The base set-up has to run first, since the lines below already work through ctx().
        ReproductionTest::SetUp();
        auto b = ctx().access<GUSER04A>();
        b->clear();
        // acceptBuyer() turns the code FEED into this number, and the sale test looks for the same
        // 7 in the buyer record written with the history.
        b.rec().BUYNUMB = 7;
        b.rec().BUYERCODE = "FEED";
        b.rec().BUYERNAME = "Karoo Feedlot";
        ASSERT_EQ(b->insert(), 0);
        // The sale test expects this E again as the CNOTTYPE of the history record that posting
        // writes.
        params([](HDHBT::Record& p) { p.BNOTTYPE = "E"; });
    }
    // Gives a capture dated today with its code accepted, but with the fields that code opens
    // still blank. The check is an EXPECT because a gtest ASSERT cannot stand in a function that
    // returns a value.
    HistoricalCapture capture(const char* code)
    {
        HistoricalCapture c;
        c.date = today_;
        EXPECT_FALSE(acceptCancellationCode(ctx(), c, code).refusal);
        return c;
    }
    // Puts the animal's row in the work table already marked, so a test can post straight after
    // it. A failed ASSERT leaves this helper only; the test itself runs on.
    void list(std::uint32_t animal)
    {
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w.rec() = historicalRow(ctx(), stored(animal), today_, true, HistoricalProcedure, 27);
        ASSERT_EQ(w->insert(), 0);
    }
    // Returns a copy of the row as it stands now. Call it again after a pass, since an earlier
    // copy does not follow later changes.
    WRK2::Record row(std::uint32_t animal)
    {
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().INTNUMB = animal;
        EXPECT_EQ(w->fetch(WRK2Z::INTNUMBK), 0);
        return w.rec();
    }
    std::vector<ADHIS::Record> history(std::uint32_t animal)
    {
        std::vector<ADHIS::Record> rows;
        auto h = ctx().access<ADHIST99>();
        h->clear();
        h.rec().ANIMNUMB = animal;
        // ANIMNUMB is the one key field filled before the range is set, so the animal's records
        // come back whatever their dates. An animal without history gives an empty vector.
        h->setRange(ADHISZ::ANIMNUMBTRNDATEK, 1);
        while (h->next() == 0) rows.push_back(h.rec());
        return rows;
    }
    // Inserts a record directly instead of posting it, which lets a test choose its date freely.
    // The caller picks the number and must not use one twice.
    void addHistory(std::uint32_t number, std::uint32_t animal, Date on)
    {
        auto h = ctx().access<ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = number;
        h.rec().ANIMNUMB = animal;
        h.rec().TRNDATE = on;
        // A capture refuses code 001, so a record that carries it has to be inserted here rather
        // than posted.
        h.rec().CANCODE = codeNumber("CANC", "001");
        ASSERT_EQ(h->insert(), 0);
    }
};

TEST_F(HistoricalTest, TheCancellationCodeOpensTheFieldsItUses)
{
    // The short entry 11 is accepted and kept as 011, filled with zeros to three places.
    HistoricalCapture c = capture("11");
    EXPECT_EQ(c.cancellation.code, "011");
    EXPECT_TRUE(fieldsOf(c).mortality);
    EXPECT_FALSE(fieldsOf(c).transfer);
    EXPECT_FALSE(acceptMortalityCategory(ctx(), c, "UNK").refusal);
    // The category UNK is complete in itself. The Post test further down uses GEN, which does ask
    // for a reason.
    EXPECT_FALSE(mortalityReasonRequired(c));

    // Set by hand, because code 011 keeps the transfer field closed. The change to 013 then has
    // two closed fields to clear: this one and the mortality category accepted above.
    c.transfer.code = "001";
    EXPECT_FALSE(acceptCancellationCode(ctx(), c, "013").refusal);
    EXPECT_TRUE(fieldsOf(c).culling);
    EXPECT_TRUE(c.mortalityCategory.code.empty());   // closed and cleared
    EXPECT_TRUE(c.transfer.code.empty());

    EXPECT_TRUE(acceptCancellationCode(ctx(), c, "001").refusal->starts_with("Use one of the Following Cancellation Codes:"));
    // The refused 001 does not leave the earlier 013 in force: the number falls back to 0, so
    // nothing can be posted under the old code by mistake.
    EXPECT_EQ(c.cancellation.number, 0U);
    // A code that is not known asks for the lookup, whereas 001 above is known but refused with a
    // message.
    EXPECT_TRUE(acceptCancellationCode(ctx(), c, "886").lookup);

    c = capture("012");
    EXPECT_TRUE(acceptTransferCode(ctx(), c, "002").refusal->starts_with("Only Tranfer Code \"001"));
    EXPECT_TRUE(acceptTransferCode(ctx(), c, "").refusal.has_value());   // looked up as "000"
    // The entry 1 passes where 002 was refused, because it is read as 001, the transfer code that
    // 012 allows.
    EXPECT_FALSE(acceptTransferCode(ctx(), c, "1").refusal);
    EXPECT_FALSE(acceptBuyer(ctx(), c, "FEED").lookup);
    EXPECT_EQ(c.buyer.number, 7U);
    // One day ahead is the nearest date that must fail. The day to compare with is passed in, so
    // the check does not depend on the clock.
    c.date = today_.addDays(1);
    EXPECT_EQ(acceptCancellationDate(c, today_), "The Cancellation Date cannot be a Date in the Future");
}

TEST_F(HistoricalTest, PostIsRefusedUntilACodeAndDateAreGiven)
{
    HistoricalCapture c;
    // Asserted before the arrow is used below, since reading through an empty optional is
    // undefined.
    ASSERT_TRUE(historicalPostRefusal(c));
    EXPECT_EQ(historicalPostRefusal(c)->text, std::string(NoCancellationText));
    c = capture("014");
    EXPECT_EQ(historicalPostRefusal(c), std::nullopt);
    // A default Date is the blank one. The text is the same as for a missing code, so the field is
    // what tells the window where to put the user.
    c.date = Date();
    ASSERT_TRUE(historicalPostRefusal(c));
    EXPECT_EQ(historicalPostRefusal(c)->text, std::string(NoCancellationText));
    EXPECT_EQ(historicalPostRefusal(c)->field, CaptureField::Date);
}

// A field the code asks for, left blank or its lookup cancelled, holds no
// number: Post names it instead of writing 0 for it.
TEST_F(HistoricalTest, PostIsRefusedWhileAFieldTheCodeAsksForIsBlank)
{
    // One line of the table: the code, what the user then fills in, and the field Post must name.
    // An empty refused means that Post lets the capture through.
    struct Case {
        const char* code;
        std::function<void(HistoricalCapture&)> fill;
        std::optional<CaptureField> refused;
    };
    const auto category = [this](HistoricalCapture& c) { acceptMortalityCategory(ctx(), c, "UNK"); };
    const auto transfer = [this](HistoricalCapture& c) { acceptTransferCode(ctx(), c, "001"); };
    // The lines add one answer at a time. Code 015 with a transfer is still stopped at its buyer,
    // and passes once FEED is accepted too, so a capture with several blanks is led through them
    // in turn.
    const Case cases[] = {
        {"011", {}, CaptureField::MortalityCategory},
        {"011", category, std::nullopt},   // "UNK" asks for no reason
        {"012", {}, CaptureField::Transfer},
        {"015", transfer, CaptureField::Buyer},
        {"015", [&](HistoricalCapture& c) { transfer(c); acceptBuyer(ctx(), c, "FEED"); }, std::nullopt},
        {"013", {}, CaptureField::Culling},
        {"013", [this](HistoricalCapture& c) { acceptCullingReason(ctx(), c, "001"); }, std::nullopt},
    };
    for (const Case& k : cases) {
        // A fresh capture per line keeps an answer given in one case from filling a field in the
        // next.
        HistoricalCapture c = capture(k.code);
        // Lines without a fill step hold an empty std::function, and calling one of those would
        // throw.
        if (k.fill) k.fill(c);
        const auto refusal = historicalPostRefusal(c);
        // The refusal is reduced to its field, wrapped in an optional so that both arms have one
        // type and a passing capture compares equal to nullopt.
        EXPECT_EQ(refusal ? std::optional(refusal->field) : std::nullopt, k.refused) << k.code;
    }
    HistoricalCapture died = capture("011");
    // Written straight into the capture, without acceptMortalityCategory(). GEN needs a reason, so
    // Post moves on from the filled category to the blank reason.
    died.mortalityCategory = {1, "GEN", "Generalized Conditions"};
    ASSERT_TRUE(historicalPostRefusal(died));
    EXPECT_EQ(historicalPostRefusal(died)->field, CaptureField::MortalityReason);
    EXPECT_EQ(historicalPostRefusal(died)->text, "Please enter the Mortality Reason before Posting");
}

TEST_F(HistoricalTest, HistoryDatesBeforeTheLatestOrTheBirthAreRefused)
{
    // Three borders for one batch date. The ewe's latest history is 10 days old, the ram was born
    // 5 days ago and the maiden's latest is today, so a date 11 days back falls before all three.
    addHistory(1, kEwe, today_.addDays(-10));
    addHistory(2, kMaiden, today_);
    animal(kRam, [this](ADAMD::Record& r) { r.BRTDATE = today_.addDays(-5); });
    list(kEwe);
    list(kRam);
    list(kMaiden);
    HistoricalCapture c = capture("014");
    c.date = today_.addDays(-11);
    const PassOutcome refused = postHistorical(ctx(), users(), c, "OWNER");
    EXPECT_EQ(refused.refused, 3U);
    EXPECT_EQ(clip(row(kEwe).Rejections),
              "The Historical Transaction Cannot be before previously recorded History records");
    EXPECT_EQ(clip(row(kRam).Rejections), "The Historical Transaction Cannot be before the Animal's Lamb Date");
    // A refused row loses its mark here, so correcting the date is not enough for a second try:
    // the rows have to be marked again first.
    EXPECT_EQ(row(kEwe).SELECTED, 0);

    markAllRows(ctx(), true, HistoricalProcedure);
    c.date = today_;   // the same day as the maiden's latest is allowed
    EXPECT_EQ(postHistorical(ctx(), users(), c, "OWNER").posted, 3U);
    // The record added at the start and the one just posted, both dated today.
    EXPECT_EQ(history(kMaiden).size(), 2U);
    EXPECT_EQ(stored(kMaiden).INHRDSTATUS, codeNumber("CANC", "014"));

    // Selected again once posted: unmarked, nothing written again.
    markAllRows(ctx(), true, HistoricalProcedure);
    // The rows are marked but already posted, so this pass must skip them. Without that check the
    // maiden would get a third history record.
    postHistorical(ctx(), users(), c, "OWNER");
    EXPECT_EQ(history(kMaiden).size(), 2U);
    EXPECT_EQ(row(kMaiden).SELECTED, 0);
    EXPECT_EQ(row(kMaiden).POSTED, kPosted);
}

// A step that throws part way (the user's cancel of the pass on a worker)
// leaves nothing of it: no history, every animal still in the flock, every
// row still marked and unposted; a whole pass takes its step once a row.
TEST_F(HistoricalTest, AStepThatThrowsLeavesNothingOfThePass)
{
    list(kEwe);
    list(kRam);
    // Taken before the pass, so the loop below can show that the status went back to exactly this
    // value.
    const std::uint16_t inFlock = stored(kEwe).INHRDSTATUS;
    int steps = 0;
    EXPECT_THROW(postHistoricalPass(ctx(), capture("014"), "OWNER",
                                    [&steps] {
                                        // The first step returns and the second throws, so the
                                        // pass is already under way when it is broken off.
                                        if (++steps == 2) throw WorkCancelled{};
                                    }),
                 WorkCancelled);
    EXPECT_EQ(steps, 2);
    // Both animals are checked, because the row dealt with before the throw must be undone as well
    // as the one it stopped at.
    for (const std::uint32_t animal : {kEwe, kRam}) {
        EXPECT_TRUE(history(animal).empty());
        EXPECT_EQ(stored(animal).INHRDSTATUS, inFlock);
        EXPECT_EQ(row(animal).POSTED, 0);
        EXPECT_EQ(row(animal).SELECTED, 1);
    }

    steps = 0;
    // The rows were left marked and unposted, so the same list can be posted again without being
    // built anew.
    EXPECT_EQ(postHistoricalPass(ctx(), capture("014"), "OWNER", [&steps] { ++steps; }).posted, 2U);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(history(kEwe).size(), 1U);
}

TEST_F(HistoricalTest, AnAnimalDeletedMeanwhileIsRefusedAndTheOthersPosted)
{
    list(kEwe);
    list(kRam);
    // The animal goes after its row was listed, so the pass meets a marked row with no animal
    // behind it.
    test::deleteAnimalMeanwhile(ctx(), kRam);
    const PassOutcome out = postHistorical(ctx(), users(), capture("014"), "OWNER");
    EXPECT_EQ(out.posted, 1U);
    EXPECT_EQ(out.refused, 1U);
    EXPECT_EQ(stored(kEwe).INHRDSTATUS, codeNumber("CANC", "014"));
    EXPECT_EQ(row(kRam).POSTED, kRefused);
    EXPECT_EQ(row(kRam).Rejections, std::string(RecordDeletedText));
    // The report takes the ewe's posted row and leaves the ram's refused one out.
    EXPECT_EQ(fillHistoricalReport(ctx()), 1U);
}

// The report's rows are a worker's: each posted row read is told, then 0;
// a cancel thrown part way leaves no report row.
TEST_F(HistoricalTest, TheReportsRowsCancelledPartWayLeaveNone)
{
    // A type of its own, so the expectation below can be met by nothing but the throw in this
    // callback.
    struct Cancelled {};
    list(kEwe);
    list(kRam);
    ASSERT_EQ(postHistorical(ctx(), users(), capture("014"), "OWNER").posted, 2U);
    EXPECT_THROW(fillHistoricalReport(ctx(),
                                      [](int read) {
                                          if (read == 2) throw Cancelled{};
                                      }),
                 Cancelled);
    // The count is 0 and not 1: the row read before the cancel must not stay behind as half a
    // report.
    EXPECT_EQ(ctx().access<WRKTAB01>()->recordCount(), 0);
    std::vector<int> told;
    EXPECT_EQ(fillHistoricalReport(ctx(), [&](int read) { told.push_back(read); }), 2U);
    // With two posted rows the callback hears 1 and 2 as they are read, then a closing 0 that is
    // not a row.
    EXPECT_EQ(told, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(ctx().access<WRKTAB01>()->recordCount(), 2);
}

TEST_F(HistoricalTest, ASaleKeepsThePregnancyACullEndsItAndBothDryTheEweOff)
{
    // Both ewes start out pregnant, in milk and with a lambing number, so that whatever a posting
    // leaves or clears can be seen.
    for (const std::uint32_t ewe : {kEwe, kMaiden})
        animal(ewe, [](ADAMD::Record& r) {
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = Date::today().addDays(60);
            r.LACTSTATUS = 1;
            r.PRODNUMB = 3;
        });
    list(kEwe);
    HistoricalCapture sale = capture("012");
    acceptTransferCode(ctx(), sale, "001");
    acceptBuyer(ctx(), sale, "FEED");
    EXPECT_EQ(postHistorical(ctx(), users(), sale, "OWNER").posted, 1U);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(stored(kEwe).LACTSTATUS, 0);
    EXPECT_EQ(stored(kEwe).PRODNUMB, 0U);
    EXPECT_EQ(stored(kEwe).OUTDATE, today_);
    // With at(), a missing record throws and fails the test, where an index past the end would be
    // undefined.
    const ADHIS::Record sold = history(kEwe).at(0);
    EXPECT_EQ(clip(sold.CNOTTYPE), "E");
    EXPECT_EQ(clip(sold.CNOTFLAG), "U");
    auto buyer = ctx().access<ADHISBUY>();
    buyer->clear();
    // The buyer is kept in a record of its own, found through the number of the history record it
    // belongs to.
    buyer.rec().HISNUMB = sold.HISNUMB;
    ASSERT_EQ(buyer->fetch(ADBUYZ::HISNUMBK), 0);
    EXPECT_EQ(buyer.rec().BUYNUMB, 7U);
    EXPECT_EQ(buyer.rec().PRMOWNER, 1);
    EXPECT_EQ(row(kEwe).BUYERCODE, "FEED");

    // Takes the sold ewe's posted row away. Otherwise the report below would count her as well and
    // give 2 instead of 1.
    common::EMPTYWORKTABLE02(ctx(), "HistoricalTest");
    list(kMaiden);
    HistoricalCapture cull = capture("013");
    acceptCullingReason(ctx(), cull, "005");
    postHistorical(ctx(), users(), cull, "OWNER");
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 0);
    // A cull clears the expected date together with the status, so no lambing stays announced for
    // an animal that has left. The sale above kept PREGSTATUS at 1.
    EXPECT_TRUE(stored(kMaiden).EXPCALFDATE.isNull());

    EXPECT_EQ(fillHistoricalReport(ctx()), 1U);
    auto report = ctx().access<WRKTAB01>();
    report->clear();
    report.rec().INTNUMB = kMaiden;
    ASSERT_EQ(report->fetch(WRK1::INTNUMBK), 0);
    // The sort text is the cancellation code, the culling reason and the identity, so the report
    // groups by code, then by reason, then by animal.
    EXPECT_EQ(clip(report.rec().STRSORT), "013-005-EWE-11");
    EXPECT_EQ(clip(report.rec().SYSCODE05), "005");
    reports::HeadlessReportHost host;
    reports::PrintHistoricalTransactions(ctx(), host, today_);
    ASSERT_TRUE(host.previewed());
    // The bar after each text keeps neighbouring items apart, so EWE-11 cannot be found by chance
    // across two of them. Items that are not text are passed over.
    std::string printed;
    for (const auto& page : host.previewed()->pages)
        for (const auto& item : page.items)
            if (const auto* text = std::get_if<reports::TextItem>(&item)) printed += text->text + "|";
    EXPECT_NE(printed.find("EWE-11"), std::string::npos) << printed;
}

TEST_F(HistoricalTest, AnAnimalWhoseNotificationWasNeverAcceptedLeavesNoNotification)
{
    // With this registration status, the posting must give N and A below instead of the E and U
    // that the sold ewe received.
    animal(kMaiden, [this](ADAMD::Record& r) { r.REGSTATUS = codeNumber("REGC", "002"); });
    auto birth = ctx().access<ADREP01A>();
    birth->clear();
    // The maiden stands here as the progeny and the ewe as the dam, so posting has to find the
    // record through PROGNUMB.
    birth.rec().BNOTNUMB = 900;
    birth.rec().ANIMNUMB = kEwe;
    birth.rec().PROGNUMB = kMaiden;
    birth.rec().BNOTFLAG = "U";
    ASSERT_EQ(birth->insert(), 0);
    list(kMaiden);
    postHistorical(ctx(), users(), capture("011"), "OWNER");
    const ADHIS::Record h = history(kMaiden).at(0);
    EXPECT_EQ(clip(h.CNOTTYPE), "N");
    EXPECT_EQ(clip(h.CNOTFLAG), "A");
    // The record still holds what was inserted. It is cleared and fetched again so the last check
    // sees what posting stored.
    birth->clear();
    birth.rec().PROGNUMB = kMaiden;
    ASSERT_EQ(birth->fetch(ADREP::PROGNUMBK), 0);
    EXPECT_EQ(birth.rec().REQREGSTS, codeNumber("REQC", "003"));
}

TEST_F(HistoricalTest, ATypedInAnimalAndTheFilterGiveTheAnimalRow)
{
    ASSERT_EQ(addHistoricalAnimal(ctx(), 1, "EWE-10"), std::nullopt);
    // A row typed in arrives marked, while the maiden's row from the filter below arrives unmarked
    // and waits for the user's choice.
    EXPECT_EQ(row(kEwe).SELECTED, 1);
    EXPECT_EQ(row(kEwe).BRDCODE, "DOP");
    EXPECT_EQ(addHistoricalAnimal(ctx(), 1, "EWE-10"), "There is already a Work File Record for this Animal");
    VetFilter f;
    f.lactation = true;   // females only, both ends 0: those that never lambed
    ASSERT_EQ(compileHistorical(ctx(), f, today_), 1U);
    EXPECT_EQ(row(kMaiden).SELECTED, 0);
    // A lowest value above the highest is refused with nullopt. That differs from the 0 further
    // down, which is a valid filter that matches no animal.
    f.minLactation = 2;
    f.maxLactation = 1;
    EXPECT_EQ(compileHistorical(ctx(), f, today_), std::nullopt);
    VetFilter gender;
    gender.gender = true;   // no code chosen: only animals without a gender
    EXPECT_EQ(compileHistorical(ctx(), gender, today_), 0U);
}

TEST_F(HistoricalTest, TheFeedlotFileAnnouncesItsAnimalsInItsCodes)
{
    // The last arguments 003, 004, 001 and 002 come out as 04, 03, 01 and 02 in the file, so the
    // middle two codes change places. The comma in the first identity is there to force quotes
    // around it.
    addSheep(40, 1, "DOP", "LAMB,40", "003");
    addSheep(41, 1, "DOP", "LAMB-41", "004");
    addSheep(42, 1, "DOP", "LAMB-42", "001");
    addSheep(43, 1, "DOP", "LAMB-43", "002");
    auto mass = ctx().access<ADGRW01A>();
    // Two weighings of lamb 40: 25.0 forty days ago and 31.2 twenty days ago. The file must carry
    // the later one, and the lambs without a weighing leave that column empty.
    for (const auto& [day, kg] : {std::pair{-40, 250}, std::pair{-20, 312}}) {
        mass->clear();
        mass.rec().ANIMNUMB = 40;
        mass.rec().MEASDATE = today_.addDays(day);
        mass.rec().WEIGHT = Decimal::fromUnits(kg, 1);
        mass.rec().WGHTYPE = 3;
        ASSERT_EQ(mass->insert(), 0);
    }
    for (const std::uint32_t n : {40U, 41U, 42U, 43U}) list(n);
    postHistorical(ctx(), users(), capture("015"), "OWNER");
    // Changed after posting, so the blank breed column shows that the export goes by the breed at
    // the time of writing, not by the one listed.
    animal(42, [](ADAMD::Record& r) { r.BRDCODE = "XYZ"; });   // a breed without a feedlot code

    const Time at = Time::fromHms(14, 5, 9);
    const std::filesystem::path file = feedlotFileName(dir_.path(), "../FE/ED", today_, at);
    // The slashes in the feedlot's name must end up inside the file name. Taken as folders, they
    // would lead the file away from the folder given.
    EXPECT_EQ(file.parent_path(), dir_.path());
    EXPECT_TRUE(file.filename().string().starts_with("PB-__FE_ED _ "));
    // The time is written with hyphens, since a colon is not allowed in a Windows file name.
    EXPECT_TRUE(file.filename().string().ends_with(" _ 14-05-09.CSV"));
    const std::string identity = feedlotBatchIdentity(today_, at);
    EXPECT_EQ(identity.size(), 10U);
    // The 4 passed in is the number announced in the header, and the 4 returned is the number of
    // records written.
    EXPECT_EQ(ExportSold_to_FeedlotInformation(ctx(), file, identity, today_, 4, "OWNER"), 4);

    // Binary mode keeps the line ends as they are in the file, which the split below relies on.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> lines;
    // Cuts only at a full carriage return and line feed. Text after the last one would not be
    // counted, so five lines also prove that the final record is ended properly.
    for (std::size_t from = 0, at2; (at2 = text.find("\r\n", from)) != std::string::npos; from = at2 + 2)
        lines.push_back(text.substr(from, at2 - from));
    ASSERT_EQ(lines.size(), 5U);   // the header and one record per animal announced
    // With OWNER as the ninth column, this many commas bring the header to FeedlotColumns - 1 in
    // all, the same number that is counted in a record below.
    const std::string empties(FeedlotColumns - 9, ',');
    // The header is told from the records by its capital N, as they carry a small n.
    EXPECT_TRUE(lines[0].starts_with(identity + ",N,"));
    EXPECT_TRUE(lines[0].ends_with(",4,4,0,0,OWNER" + empties));
    EXPECT_TRUE(lines[1].starts_with(identity + ",n,\"LAMB,40\",,31.2,04,DR,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(identity + ",n,LAMB-41,,,03,DR,")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with(identity + ",n,LAMB-42,,,01,,")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with(identity + ",n,LAMB-43,,,02,DR,")) << lines[4];
    // Counted on LAMB-43 because the quoted identity of LAMB,40 has a comma of its own that would
    // make the count one too high.
    EXPECT_EQ(std::count(lines[4].begin(), lines[4].end(), ','), FeedlotColumns - 1);
    EXPECT_EQ(row(40).EXPORTED, 1);
}

// A sale of more animals than 16 bits count: the header announces them all
// and every one is written and told (65,537 were announced and told as 1).
// The lambs and their posted rows are added in one write.
TEST_F(HistoricalTest, TheFeedlotFileCountsASaleOfMoreThan65535Animals)
{
    constexpr std::uint32_t kLambs = 65537;
    constexpr std::uint32_t kFirst = 100001;
    addSheep(kFirst, 1, "DOP", "LAMB-100001", "003");
    // The lamb added through the fixture serves as the pattern: the loop changes just the number
    // and the identity for the others.
    const ADAMD::Record lamb = stored(kFirst);
    {
        WriteScope scope(ctx());
        ASSERT_TRUE(scope.started());
        auto a = ctx().access<ADATA01A>();
        auto w = ctx().access<WRKTAB02>();
        BulkInsert animals(a.manager()), rows(w.manager());
        a->clear();
        a.rec() = lamb;
        w->clear();
        // The rows are written as posted from the start, since the export is under test here and
        // not the pass.
        w.rec().POSTED = kPosted;
        for (std::uint32_t n = kFirst; n < kFirst + kLambs; ++n) {
            a.rec().ANIMNUMB = w.rec().INTNUMB = n;
            a.rec().IDENNUMB = w.rec().IDENNUMB = "LAMB-" + std::to_string(n);
            // The first lamb is in the table already and would be a duplicate; her work row is
            // not, so that one is added for the first number too.
            if (n > kFirst) {
                ASSERT_EQ(animals.add(), 0);
            }
            ASSERT_EQ(rows.add(), 0);
        }
        // Both inserts are finished before the commit, so that whatever they still hold belongs to
        // the same write.
        ASSERT_EQ(animals.finish(), 0);
        ASSERT_EQ(rows.finish(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const std::filesystem::path file = feedlotFileName(dir_.path(), "FEED", today_, Time::fromHms(9, 0, 0));
    const std::string identity = feedlotBatchIdentity(today_, Time::fromHms(9, 0, 0));
    EXPECT_EQ(ExportSold_to_FeedlotInformation(ctx(), file, identity, today_, kLambs, "OWNER"), kLambs);

    std::ifstream in(file, std::ios::binary);
    std::string header;
    // Reading the header here leaves just the records for the loop below, so its count can be
    // compared directly with kLambs.
    ASSERT_TRUE(std::getline(in, header));
    EXPECT_NE(header.find(",65537,65537,0,0,OWNER"), std::string::npos) << header.substr(0, 60);
    std::size_t records = 0;
    for (std::string line; std::getline(in, line);) ++records;
    EXPECT_EQ(records, kLambs);
}

// The counts under the window's list follow every row typed in and every
// mark: they read the marked rows' status in one statement, not each marked
// row's record in turn, which held a list of 100,000 for seconds at a time.
TEST_F(HistoricalTest, TheMarkedRowsAreCountedInOneReadWhateverTheirNumber)
{
    constexpr std::uint32_t kRows = 500;
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        ASSERT_TRUE(scope.started());
        auto w = ctx().access<WRKTAB02>();
        BulkInsert rows(w.manager());
        for (std::uint32_t n = 1; n <= kRows; ++n) {
            w->clear();
            w.rec().INTNUMB = w.rec().ANIMNUMB = n;
            w.rec().IDENNUMB = "EWE-" + std::to_string(n);
            // Even numbers are marked and multiples of five are in milk, so the two meet at
            // multiples of ten: 50 of the 500.
            w.rec().SELECTED = n % 2 == 0 ? 1 : 0;      // 250 marked
            w.rec().LACTSTATUS = n % 5 == 0 ? 1 : 0;    // 100 lactating, 50 of them marked
            ASSERT_EQ(rows.add(), 0);
        }
        ASSERT_EQ(rows.finish(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    // Called before the read counter exists, so its own reads are not added to those of
    // countMarkedRows().
    const std::uint32_t selected = countSelected(ctx(), HistoricalProcedure);
    const test::TableReads reads(ctx(), WRKTAB02::decl());
    const MarkedRows marked = countMarkedRows(ctx());
    EXPECT_EQ(marked.selected, 250u);
    EXPECT_EQ(marked.selected, selected);
    EXPECT_EQ(marked.lactating, 50u);
    // Where reads cannot be counted the totals above are still checked. Where they can, 250 marked
    // rows must cost one read, not 250.
    if (reads.counting()) {
        EXPECT_EQ(reads.count(), 1);
    }
}

}  // namespace
}  // namespace vlk::batch
