// The lambing batch's dam check, its row rules and its logs on a real data
// set: the dams of the lambing fixture typed into the batch's work table.
#include "batch/lambingbatchfixture.h"

#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/HDATA06A.h"
#include "lambing/lambingfields.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

TEST_F(LambingBatchTest, AnAcceptedDamFillsHerRowFromHerServiceAndTheDefaults)
{
    // Three different numbers, so a default that lands in the wrong column shows up: 5 is expected
    // in PROGPGNUMB, 6 in DAMFGNUMB and 7 in DAMWISA.
    defaults_.progenyProduction = 5;
    defaults_.damFeeding = 6;
    defaults_.damWhereIs = 7;
    const dict::WRK9::Record row = checked(kEwe);
    EXPECT_EQ(row.INTNUMB, kEwe);
    EXPECT_EQ(row.LACTNUMB, 3);
    EXPECT_EQ(row.LAMBDATE, lambDay());
    EXPECT_EQ(row.EXPLAMBDATE, lambDay());
    EXPECT_EQ(row.LASTLAMBDATE, Date::fromYmd(2024, 3, 20));
    // The interval runs in days from her previous lambing to this one: 20 March 2024 to 1 March
    // 2025 is 346 days.
    EXPECT_EQ(row.DAMICP, lambDay() - Date::fromYmd(2024, 3, 20));
    EXPECT_EQ(row.GESTATION, 147);
    EXPECT_EQ(row.MATDATE, matingDay());
    EXPECT_EQ(row.OESNUMB, kMating);
    EXPECT_EQ(clip(row.IMPCODE), "001");
    EXPECT_EQ(row.SIRENUMB, kRam);
    EXPECT_EQ(clip(row.SIREIDEN), "RAM-20");
    EXPECT_EQ(clip(row.SIREBRDCODE), "DOP");
    EXPECT_EQ(clip(row.DAMBRDCODE), "DOP");
    EXPECT_EQ(clip(row.PROGBRDCODE), "DOP");
    EXPECT_EQ(row.PROGFLKNUMB, 1);
    EXPECT_EQ(row.PROGPGNUMB, 5u);
    EXPECT_EQ(row.DAMFGNUMB, 6u);
    EXPECT_EQ(row.DAMWISA, 7);
    EXPECT_EQ(clip(row.BRSCODE), "001");
    EXPECT_EQ(clip(row.DYSCODE), "010");
    EXPECT_EQ(row.COLNUMB, codeNumber("COLC", "000", "DOP"));
    EXPECT_EQ(clip(row.BNOTTYPE), "N");
    // Gender and required registration have no default. The dam check leaves their numbers at 0,
    // which the row rules later report as missing until the user has typed the codes.
    EXPECT_EQ(row.GENNUMB, 0);
    EXPECT_EQ(row.REQNUMB, 0);
}

TEST_F(LambingBatchTest, AMaidenEweIsAgedInMonthsAndOpensHerFirstLactation)
{
    // The last argument is the lactation she stands in: 0 for a maiden, so the row opens lactation
    // 1. With no earlier lambing there is no interval to count either, and DAMICP stays 0.
    addDam(30, "MAIDEN-30", "DOP", kRam, 0);
    animal(30, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2024, 1, 1); });
    dict::WRK9::Record row;
    // The last argument, left out by the other calls, is the day her age is taken on. 411 days at
    // about 30.44 days a month give 13.5. The lamb day lies 425 days after her birth and would
    // give about 14.0, so the expected text also shows which date was used.
    ASSERT_FALSE(CheckLambingDam(ctx(), stored(30), defaults_, row, Date::fromYmd(2024, 1, 1).addDays(411)));
    EXPECT_EQ(clip(row.DAMAGE), "13.5m");
    EXPECT_EQ(row.DAMICP, 0);
    EXPECT_EQ(row.LACTNUMB, 1);
}

TEST_F(LambingBatchTest, TheDamCheckRefusesWhatTheBatchCannotTake)
{
    using Change = std::function<void(LambingBatchTest&, std::uint32_t)>;
    // Wraps a plain edit of the animal record as a Change, so that the table can mix such edits
    // with cases that add a service or alter the defaults.
    const auto dam = [](std::function<void(dict::ADAMD::Record&)> f) -> Change {
        // The edit is captured by value because the returned function outlives this parameter; a
        // reference would dangle by the time the loop calls it.
        return [f](LambingBatchTest& t, std::uint32_t n) { t.animal(n, f); };
    };
    struct Case {
        const char* name;
        Change change;
        std::string text;
    };
    // Looked up before the table and kept in a local, since the "dead" case holds it by reference
    // and reads it when the loop runs.
    const std::uint16_t died = codeNumber("CANC", "011");
    // Each case spoils one thing on a dam who would otherwise pass, so the text that comes back
    // identifies the rule that refused her. The texts are compared whole, with their carriage
    // returns and leading blanks.
    const std::vector<Case> cases = {
        {"dead", dam([&](dict::ADAMD::Record& r) { r.INHRDSTATUS = died; }), "This is not a Active Animal"},
        {"barren", dam([](dict::ADAMD::Record& r) { r.FERTSTATUS = 0; }),
         "           The Animal's Fertility Status Flag is Off!\rIn other words, she was marked Barren and/or Due for "
         "Culling.\r\rUse the Manual Lambing Function to Record Barren Animal Lambings."},
        {"lactating", dam([](dict::ADAMD::Record& r) { r.LACTSTATUS = 1; }), "The Animal is still Lactating"},
        {"not pregnant", dam([](dict::ADAMD::Record& r) { r.PREGSTATUS = 0; }), "The Animal is not Confirmed Pregnant"},
        {"15 days from expected", dam([](dict::ADAMD::Record& r) { r.EXPCALFDATE = lambDay().addDays(15); }),
         "The Entered Lamb Date (01/03/2025) and\r    the Expected Lamb Date (16/03/2025)\r\tis more than 14 days "
         "apart !!!"},
        {"no diagnosed service in her lactation", dam([](dict::ADAMD::Record& r) { r.LACTNUMB = 5; }),
         "Unable to obtain a Usable Mating record"},
        // The newest diagnosis decides, though an older one was a natural service.
        {"a flushing is the newest",
         [](LambingBatchTest& t, std::uint32_t n) {
             // Dated five days after the mating day, this service becomes her newest. The number
             // is built from the dam's own, 571 for dam 57, so that cases do not collide.
             t.addMating(n * 10 + 1, matingDay().addDays(5), kRam, "006", 0, 0, n, 2);
         },
         "Only a Natural Service (001) or AI (003) Mating is Allowed"},
        {"no sire",
         [](LambingBatchTest& t, std::uint32_t n) {
             // Code 003 is an allowed kind of service, so the refusal has to come from the sire
             // number 0 and not from the rule tested just before.
             t.addMating(n * 10 + 1, matingDay().addDays(5), 0, "003", 0, 0, n, 2);
         },
         "An Associated Service Sire is not Available"},
        {"no flock/breed row for the lamb", [this](LambingBatchTest&, std::uint32_t) { defaults_.flock = 3; },
         "There is not a Flock (3)/Breed (DOP) Parameter Record for Progeny"},
        {"no lamb date", [this](LambingBatchTest&, std::uint32_t) { defaults_.lambDate = Date(); },
         "The Lamb Date is Compulsory"},
    };
    std::uint32_t n = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dam for each case, the first being 51, keeps the damage done by one case out of
        // the next.
        ++n;
        addDam(n, "DAM-" + std::to_string(n), "DOP", kRam, 2);
        // The last two cases change these shared defaults, so both are put back before the change
        // of the current case is applied. Setting them after the change would undo it.
        defaults_.flock = 1;
        defaults_.lambDate = lambDay();
        c.change(*this, n);
        dict::WRK9::Record row;
        const auto refusal = CheckLambingDam(ctx(), stored(n), defaults_, row);
        // A fatal check, because the next line reads through the refusal and may not do so when it
        // is empty.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, c.text);
        // A refused dam leaves the caller's row unfilled; the dam number 0 is how other code tells
        // that a row has no dam yet.
        EXPECT_EQ(row.INTNUMB, 0u);
    }
}

TEST_F(LambingBatchTest, ADamDueFourteenDaysFromTheLambDateOrWithoutADueDatePasses)
{
    // The limit itself passes on both sides: 14 days early or late is accepted, while 15 days is
    // refused in the test above. A null due date has nothing to compare with and is let through.
    for (const Date due : {lambDay().addDays(14), lambDay().addDays(-14), Date()}) {
        animal(kEwe, [&](dict::ADAMD::Record& r) { r.EXPCALFDATE = due; });
        dict::WRK9::Record row;
        EXPECT_FALSE(CheckLambingDam(ctx(), stored(kEwe), defaults_, row)) << due.isNull();
    }
}

TEST_F(LambingBatchTest, TheLambsBreedFollowsTheParentsBreedsAndSpecies)
{
    struct Case {
        const char* dam;
        const char* sire;
        const char* breed;
        const char* refusal;
    };
    // Two different breeds of one species give that species' cross-breed (DOP x MER gives SXS),
    // and a parent who is already that cross-breed gives it too (DOP x SXS, BAG x GXG). DOP x BAG
    // crosses species and is refused, as is a pair from which no breed can be derived.
    for (const Case c : {Case{"DOP", "DOP", "DOP", ""}, Case{"DOP", "MER", "SXS", ""}, Case{"DOP", "SXS", "SXS", ""},
                         Case{"BAG", "GXG", "GXG", ""}, Case{"DOP", "BAG", "", "Same Specie"},
                         Case{"UNK", "000", "", "A Breed Code for the Progeny Could not be Established?"}}) {
        SCOPED_TRACE(std::string(c.dam) + " x " + c.sire);
        const ProgenyBreed b = progenyBreed(ctx(), c.dam, c.sire);
        EXPECT_EQ(b.breed, c.breed);
        // An empty refusal in the table means the pair must be accepted; otherwise it is a
        // fragment to be found somewhere in the longer text.
        EXPECT_EQ(b.refusal.has_value(), *c.refusal != '\0');
        if (b.refusal) {
            EXPECT_NE(b.refusal->text.find(c.refusal), std::string::npos) << b.refusal->text;
        }
    }
}

TEST_F(LambingBatchTest, ANewRowTakesThePriorityPastTheHighest)
{
    EXPECT_EQ(NextLambingPriority(ctx()), 1);
    auto w = ctx().access<dict::WRKTAB09>();
    // The highest value is neither the last one inserted nor equal to the row count, so the
    // expected 8 can come from 7 + 1 but not from 2 + 1 or from counting three rows.
    for (const std::uint16_t p : {3, 7, 2}) {
        w->clear();
        w.rec().SELPRIORITY = p;
        ASSERT_EQ(w->insert(), 0);
    }
    EXPECT_EQ(NextLambingPriority(ctx()), 8);
}

// The tests below start from a row that passes all the rules, spoil it in one respect and compare
// the whole list of errors, so an extra message fails as surely as a missing one.
class LambingRowRules : public LambingBatchTest {
protected:
    std::vector<std::string> errorsOf(const dict::WRK9::Record& row)
    {
        // Dam and sire are read again at each call, so a test may change the stored animals
        // between two calls and see the effect. The parameters stay those of flock 1 and DOP
        // whatever the row says.
        const auto dam = stored(kEwe);
        const auto params = lambing::flockBreedParams(ctx(), 1, "DOP");
        return validateLambingRow(ctx(), row, dam, *params, stored(kRam));
    }
    // Adds to an accepted dam's row what the user still has to type: gender, required registration
    // and the lamb's identity.
    dict::WRK9::Record complete()
    {
        dict::WRK9::Record row = checked(kEwe);
        row.GENCODE = "001";
        // Code and number are set as a pair because the rules look at both: a number of 0 counts
        // as missing even when the code is filled.
        row.GENNUMB = codeNumber("GENC", "001");
        row.REQCODE = "002";
        row.REQNUMB = codeNumber("REQC", "002");
        row.PROGIDEN = "LAMB-1";
        return row;
    }
};

TEST_F(LambingRowRules, ACompleteRowHasNoFault)
{
    EXPECT_TRUE(errorsOf(complete()).empty());
}

TEST_F(LambingRowRules, EveryMissingCodeIsToldAndAMissingStatusAlsoItsGestationClass)
{
    dict::WRK9::Record row = complete();
    row.GENNUMB = 0;
    row.COLNUMB = 0;
    row.BRSNUMB = 0;
    row.BRSCODE = "";
    // Code 003 stands for a discarded lamb, so the live status demanded of a registered lamb adds
    // no line of its own to the expected list.
    row.REQCODE = "003";
    row.REQNUMB = 0;
    // The order counts as well as the texts. The last line follows from the missing status: 147
    // days lies within 140 to 155, and an empty status does not belong to that class.
    EXPECT_EQ(errorsOf(row), (std::vector<std::string>{
                                 "The Required Registration Status is Compulsory", "The Gender Code is Compulsory",
                                 "The Lamb Status is Compulsory", "The Colour Code is Compulsory",
                                 std::string(gestationClass(147, 140, 155).text)}));
}

TEST_F(LambingRowRules, TheGestationClassesTakeTheirBoundsAsNormal)
{
    struct Case {
        std::uint16_t days;
        const char* status;
        bool refused;
    };
    // With bounds of 140 and 155, both end values still count as normal and take 001 or 004. 139
    // days is short and takes 002 but not 001, 156 is long and takes 003 but not 001, and 002 at
    // 147 days is refused for the opposite reason.
    for (const Case c : {Case{140, "001", false}, Case{155, "004", false}, Case{139, "001", true},
                         Case{139, "002", false}, Case{156, "003", false}, Case{156, "001", true},
                         Case{147, "002", true}}) {
        SCOPED_TRACE(std::to_string(c.days) + " " + c.status);
        dict::WRK9::Record row = complete();
        row.GESTATION = c.days;
        row.BRSCODE = c.status;
        row.BRSNUMB = codeNumber("BRSC", c.status);
        EXPECT_EQ(errorsOf(row).size(), c.refused ? 1u : 0u);
    }
}

TEST_F(LambingRowRules, TheSireMustHaveBeenInTheFlockForANaturalService)
{
    animal(kRam, [&](dict::ADAMD::Record& r) {
        r.INHRDSTATUS = codeNumber("CANC", "011");
        // Gone one day before the mating, so he cannot have served her himself.
        r.OUTDATE = matingDay().addDays(-1);
    });
    dict::WRK9::Record row = complete();
    EXPECT_EQ(errorsOf(row), (std::vector<std::string>{"The Sire was not Alive and in the Flock on the Mating Date"}));
    // Under artificial insemination the same absent ram is accepted, because he need not be in the
    // flock on that day.
    row.IMPCODE = "003";
    EXPECT_TRUE(errorsOf(row).empty());
    row.IMPCODE = "001";
    // Leaving on the mating day itself still counts as present, so the comparison includes that
    // day.
    animal(kRam, [&](dict::ADAMD::Record& r) { r.OUTDATE = matingDay(); });
    EXPECT_TRUE(errorsOf(row).empty());
}

TEST_F(LambingRowRules, TheDamsGroupsMayNotMoveBackInTime)
{
    auto g = ctx().access<dict::HDATA06A>();
    g->clear();
    g.rec().GROUPNUMB = 9;
    g.rec().GROUPCODE = "PG9";
    ASSERT_EQ(g->insert(), 0);
    auto h = ctx().access<dict::ADATA01E>();
    h->clear();
    // Her last change into group 9 is dated 3 March 2025, two days after the lamb date that the
    // row would use for a new change.
    h.rec() = {kEwe, 2, 9, lambDay().addDays(2), Time::fromHms(9, 0)};
    ASSERT_EQ(h->insert(), 0);
    dict::WRK9::Record row = complete();
    // The later history does no harm as long as the row names no production group for the dam; the
    // date rule applies once DAMPGNUMB is filled.
    EXPECT_TRUE(errorsOf(row).empty());
    row.DAMPGNUMB = 9;
    EXPECT_EQ(errorsOf(row), (std::vector<std::string>{
                                 "The Last Production Group Change was on 03/03/2025\rThe New Group Change Date (Lamb "
                                 "Date) must be On or After the Last Date."}));
}

TEST_F(LambingRowRules, ARegisteredLambNeedsAFreeIdentityAndALiveStatus)
{
    addSheep(40, 1, "DOP", "TAKEN-40", "001");
    struct Case {
        const char* identity;
        const char* status;
        std::vector<std::string> errors;
    };
    const std::string live =
        "The Lamb Status- and Required Registration Codes are not compatable. Use one of the live\r\nLamb Status "
        "codes when a Master Animal record must be created for the progeny being recorded.";
    // The first two cases keep a live status and fail on the identity, one blank and one held by
    // animal 40. The third has a free identity and fails on status 021 alone.
    for (const Case& c :
         {Case{"", "001", {"The Identity Number of the Progeny is Compulsory"}},
          Case{"TAKEN-40", "001", {"There is already an Animal with this Identity Number (Flock: 1 - TAKEN-40)"}},
          Case{"LAMB-1", "021", {live}}}) {
        SCOPED_TRACE(c.identity);
        dict::WRK9::Record row = complete();
        row.PROGIDEN = c.identity;
        // The status number stays that of the complete row, so the rule for a missing status does
        // not add a message.
        row.BRSCODE = c.status;
        EXPECT_EQ(errorsOf(row), c.errors);
    }
}

TEST_F(LambingBatchTest, TheLogsKeepOneRowPerDamWithHerMessagesInLines)
{
    dict::WRK9::Record row = checked(kEwe);
    row.IDENNUMB = "EWE-10";
    // The trailing blanks are there to be dropped: the log joins the lines as "first", a line
    // break and "second".
    addLambingMessage(ctx(), row, LambingLog::Errors, "first  ");
    addLambingMessage(ctx(), row, LambingLog::Errors, "second");
    addLambingMessage(ctx(), row, LambingLog::Warnings, "careful");
    EXPECT_EQ(errorLog(kEwe), "first\r\nsecond");
    EXPECT_EQ(warningLog(kEwe), "careful");
    // The row's own text collects errors and warnings together in the order they were added, while
    // the log keeps the two kinds apart.
    EXPECT_EQ(clip(row.Rejections), "first\r\nsecond\r\ncareful");
    auto log = ctx().access<dict::WRKTAB01>();
    // Three messages for one dam still make one log row, so a later message must extend the row it
    // finds instead of inserting another.
    EXPECT_EQ(log->recordCount(), 1);
}

}  // namespace
}  // namespace vlk::test
