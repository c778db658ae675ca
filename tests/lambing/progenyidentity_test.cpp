// The progeny identity engine on a real data set: every structure joined
// from the flock's marks and counters, years of two and four digits,
// sequence overflow, the tattoo, the structured name, the notification
// choices, and the sequence bases of twins and triplets.
#include "lambing/progenyidentity.h"

#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01C.h"
#include "lambingfixture.h"
#include "lambing/multilambform.h"

namespace vlk::test {
namespace {

using namespace vlk::lambing;

// Every test lays out flock/breed row 1, marks and counters first and calls engine() after,
// because engine() takes its settings from the row as it stands at that call.
class ProgenyIdentityTest : public LambingTest {
protected:
    // The engine of a lambing form set up from flock/breed row 1.
    ProgenyIdentity engine(ProgenyForm form = ProgenyForm::Lambing)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        // EXPECT and not ASSERT: the fatal gtest macros return without a value, so they do not
        // compile in a helper that returns the engine.
        EXPECT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        ProgenyIdentity p;
        p.form = form;
        p.settings = progenySettingsOf(b.rec());
        ResetProgenyIdentityParts(p);
        return p;
    }
    // Stands in for the form's record. target() hands out pointers to the lamb's own strings and
    // the engine writes its results through them, so the lamb must outlive each call that takes
    // its target.
    struct Lamb {
        std::string structure = "S", identity, tattoo, name;
        IdentityTarget target() { return {&structure, &identity, &tattoo, &name}; }
    };
    // The tattoo tests pass "001" for both codes; the other structured fills mostly keep the
    // defaults. The braces fill the facts by position, so the order of the values matters.
    LambFacts facts(const std::string& req = "002", const std::string& official = "003") const
    {
        return {lambDay(), 1, req, official, "RAM-20", kRam, kEwe};
    }
};

TEST_F(ProgenyIdentityTest, NumbersInDigitsAndTheirLimits)
{
    const struct {
        // The edges matter here: 9999 just fills four digits, while 10000 needs five and turns
        // every place into a hash rather than losing a digit.
        std::uint32_t number;
        std::uint8_t length;
        const char* text;
    } cases[] = {{5, 4, "0005"}, {9999, 4, "9999"}, {10000, 4, "####"}, {42, 6, "000042"}, {7, 1, "7"}, {10, 1, "#"}};
    for (const auto& c : cases) EXPECT_EQ(inDigits(c.number, c.length), c.text) << c.number;
    EXPECT_EQ(digitsLimit(1), 9u);
    EXPECT_EQ(digitsLimit(6), 999999u);
}

// Structured identities as the flock/breed lays them out, filled when the
// structure is chosen on a new lambing.
TEST_F(ProgenyIdentityTest, EveryStructureJoinsFromMarksAndCounters)
{
    // Positions and lengths run in the order mark, year, year sequence, flock sequence. A position
    // counts from 1 and 0 leaves the element out: {1, 0, 0, 2} with lengths {4, 0, 0, 6} gives the
    // mark, then the flock sequence in six digits, so a counter of 41 becomes BV000042. An empty
    // first part still leaves its separator, as in -25-0001.
    const struct {
        const char* what;
        std::array<std::uint8_t, 4> positions, lengths;
        const char* separator;
        Date markEnds;
        std::uint32_t yearCounter, flockCounter;
        const char* identity;
        std::array<const char*, 3> parts;
    } cases[] = {
        {"mark, year, sequence", {1, 2, 3, 0}, {4, 2, 4, 0}, "2", Date(), 7, 0, "BV-25-0008", {"BV", "25", "0008"}},
        {"four-digit year", {1, 2, 3, 0}, {4, 4, 4, 0}, "2", Date(), 7, 0, "BV-2025-0008", {"BV", "2025", "0008"}},
        {"flock sequence, no separator", {1, 0, 0, 2}, {4, 0, 0, 6}, "5", Date(), 0, 41, "BV000042", {"BV", "000042", ""}},
        {"a sequence alone, no counter yet", {0, 0, 1, 0}, {0, 0, 3, 0}, "2", Date(), 0, 0, "001", {"001", "", ""}},
        {"nothing at position 1", {0, 2, 3, 0}, {0, 2, 4, 0}, "2", Date(), 0, 0, "-25-0001", {"", "25", "0001"}},
        {"a blank separator", {1, 2, 3, 0}, {4, 2, 4, 0}, "1", Date(), 7, 0, "BV 25 0008", {"BV", "25", "0008"}},
        {"a mark ended before the lamb date", {1, 2, 3, 0}, {4, 2, 4, 0}, "2", lambDay().addDays(-1), 7, 0, "-25-0008",
         {"", "25", "0008"}},
    };
    std::uint32_t markRow = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto marks = ctx().access<dict::HDATA01D>();
        ASSERT_EQ(marks->removeAll(), 0);
        // Each case needs its own counters: a year counter of 7 left from an earlier case would
        // turn the expected 001 of the sequence that stands alone into 008.
        ctx().access<dict::HDATA01E>()->removeAll();
        addMark(++markRow, 1, "BV", Date::fromYmd(2020, 1, 1), c.markEnds);
        // A zero in the table means that no counter row exists at all, and the sequence then
        // starts at 1.
        if (c.yearCounter) addCounter(1, 2025, c.yearCounter);
        // The flock's running sequence is kept under 9999 in the place of the year, apart from the
        // counter of the lamb's own year.
        if (c.flockCounter) addCounter(1, 9999, c.flockCounter);
        structure(1, c.positions, c.lengths, c.separator);
        ProgenyIdentity p = engine();
        Lamb lamb;
        FillProgenyIdentityParts(ctx(), port_, p, facts(), lamb.target(), true);
        EXPECT_EQ(lamb.identity, c.identity);
        EXPECT_EQ(p.parts[0], c.parts[0]);
        EXPECT_EQ(p.parts[1], c.parts[1]);
        EXPECT_EQ(p.parts[2], c.parts[2]);
        EXPECT_TRUE(p.identityLocked);
    }
    // Checked once for all cases: a missing counter, an ended mark or an empty first part gives no
    // message.
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ProgenyIdentityTest, ASequenceTooWideIsWarnedAndWrittenAsHashes)
{
    structure(1, {1, 2, 3, 0}, {4, 2, 4, 0});
    addMark(1, 1, "BV", Date::fromYmd(2020, 1, 1));
    // The next number is 9999 + 1 = 10000, one digit more than the four the structure allows.
    addCounter(1, 2025, 9999);
    ProgenyIdentity p = engine();
    Lamb lamb;
    FillProgenyIdentityParts(ctx(), port_, p, facts(), lamb.target(), true);
    EXPECT_EQ(p.parts[2], "####");
    // Fatal on purpose, since the checks below read the last message and need one to be there.
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(lastText(),
              "The numeric value (10000) of the Sequence number requires more digits\r"
              "that were allocated for the construction of a Structured Identity Number...\r\r"
              "This may cause the generation of duplicated Identity Numbers...");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
}

// A lamb identified by tattoo: the mark, the two-digit year, the sequence.
TEST_F(ProgenyIdentityTest, TheTattooJoinsMarkYearAndSequence)
{
    addMark(1, 1, "BV", Date::fromYmd(2020, 1, 1));
    addCounter(1, 2025, 7);
    // The tattoo takes the year in two digits even where the identity shows four. Its sequence has
    // the width of the structure's sequence part (3 gives 008) and four digits where there is no
    // such part or the format is free. Filling does not advance the counter, so each case gets 8
    // from the same 7.
    const struct {
        const char* what;
        std::array<std::uint8_t, 4> positions, lengths;
        const char* structured;
        const char* tattoo;
    } cases[] = {
        {"structured, two-digit year", {1, 2, 3, 0}, {4, 2, 4, 0}, "S", "BV250008"},
        {"structured, four-digit year", {1, 2, 3, 0}, {4, 4, 3, 0}, "S", "BV25008"},
        {"structured without a sequence part", {1, 2, 0, 0}, {4, 2, 0, 0}, "S", "BV250008"},
        {"free format", {0, 0, 0, 0}, {0, 0, 0, 0}, "F", "BV250008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        structure(1, c.positions, c.lengths);
        ProgenyIdentity p = engine();
        Lamb lamb;
        lamb.structure = c.structured;
        FillProgenyIdentityParts(ctx(), port_, p, facts("001", "001"), lamb.target(), true);
        EXPECT_EQ(lamb.tattoo, c.tattoo);
    }
}

TEST_F(ProgenyIdentityTest, TheTattooStaysWhileAPartIsEmpty)
{
    // No mark valid on the lamb date: the first part stays empty.
    ProgenyIdentity p = engine();
    Lamb lamb;
    lamb.structure = "F";
    lamb.tattoo = "KEPT";
    BuildProgenyTattoo(ctx(), port_, p, facts("001", "001"), lamb.target());
    EXPECT_EQ(lamb.tattoo, "KEPT");
    // The year and the sequence are worked out even though the joined tattoo is left alone; with
    // no counter on file the sequence is 1.
    EXPECT_EQ(p.tattoo[1], "25");
    EXPECT_EQ(p.tattoo[2], "0001");
}

TEST_F(ProgenyIdentityTest, ATypedPartIsRepicturedJoinedAndRetattooed)
{
    structure(1, {1, 2, 3, 0}, {4, 2, 3, 0});
    addMark(1, 1, "BV", Date::fromYmd(2020, 1, 1));
    ProgenyIdentity p = engine();
    Lamb lamb;
    FillProgenyIdentityParts(ctx(), port_, p, facts("001", "001"), lamb.target(), true);
    p.parts[0] = "bv";
    // The last argument counts parts from 1 while the array counts from 0: parts[0] is part 1
    // here, and parts[2] below is part 3.
    FormatProgenyIdentityPart(ctx(), port_, p, facts("001", "001"), lamb.target(), 1);
    p.parts[2] = "7";
    FormatProgenyIdentityPart(ctx(), port_, p, facts("001", "001"), lamb.target(), 3);
    EXPECT_EQ(p.parts[2], "007");
    EXPECT_EQ(lamb.identity, "BV-25-007");
    // The typed 7 also replaces the number behind the part, which was 1 after the fill, so later
    // steps go on from what the user typed.
    EXPECT_EQ(p.yearSequence, 7u);
    EXPECT_EQ(lamb.tattoo, "BV25007");
}

// What OK keeps of a structured identity: its mark, year and sequence, the
// twin's on the multiple-lamb form as the first lamb's on the lambing form.
TEST_F(ProgenyIdentityTest, EveryLambKeepsTheMarkYearAndSequenceOfItsIdentity)
{
    structure(1, {1, 2, 3, 0}, {4, 2, 3, 0});
    addMark(1, 1, "BV", Date::fromYmd(2020, 1, 1));
    for (const ProgenyForm form : {ProgenyForm::Lambing, ProgenyForm::MultiLamb}) {
        ProgenyIdentity p = engine(form);
        Lamb lamb;
        FillProgenyIdentityParts(ctx(), port_, p, facts("001", "001"), lamb.target(), true);
        std::string identity = lamb.identity, mark, year, sequence, flockSequence;
        StoreProgenyIdentityParts(p, "001", false, true, {&identity, &mark, &year, &sequence, &flockSequence});
        EXPECT_EQ(clip(mark), "BV") << static_cast<int>(form);
        EXPECT_EQ(clip(year), p.parts[1]) << static_cast<int>(form);
        // The comparison above would also hold if both years were empty, so the stored one must be
        // shown to have a value.
        EXPECT_FALSE(clip(year).empty()) << static_cast<int>(form);
        EXPECT_EQ(clip(sequence), p.parts[2]) << static_cast<int>(form);
    }
}

TEST_F(ProgenyIdentityTest, FreeFormatClearsTheIdentityAndTheTattoo)
{
    structure(1, {1, 2, 3, 0}, {4, 2, 4, 0});
    ProgenyIdentity p = engine();
    Lamb lamb;
    FillProgenyIdentityParts(ctx(), port_, p, facts(), lamb.target(), true);
    // Without an identity to begin with, the check that free format clears it would prove nothing.
    ASSERT_FALSE(lamb.identity.empty());
    lamb.structure = "F";
    lamb.tattoo = "OLD";
    FillProgenyIdentityParts(ctx(), port_, p, facts(), lamb.target(), true);
    EXPECT_TRUE(lamb.identity.empty());
    EXPECT_TRUE(lamb.tattoo.empty());
    // The locks change sides: the separate part fields close and the identity itself opens for
    // typing, the reverse of a structured fill.
    for (const PartField& f : p.fields) EXPECT_TRUE(f.locked);
    EXPECT_FALSE(p.identityLocked);
}

TEST_F(ProgenyIdentityTest, TheNameJoinsItsElementsByPosition)
{
    auto family = ctx().access<dict::ADATA01C>();
    family->clear();
    // The last value is the family's sequence so far: 8 here, so the next lamb's name carries 09.
    family.rec() = {5, 1, "Stella", 8};
    ASSERT_EQ(family->insert(), 0);
    auto prefix = ctx().access<dict::HDATA01C>();
    prefix->clear();
    prefix.rec() = {1, 1, "P", "Bergvlei", Date::fromYmd(2020, 1, 1), Date()};
    ASSERT_EQ(prefix->insert(), 0);
    // Rewrites the ewe's family and the name layout before it builds the engine, so each call
    // stands on its own; a family number of 0 means a dam without a family.
    const auto nameOf = [&](std::uint8_t strip, const std::string& identity, std::uint32_t familyNumber) {
        animal(kEwe, [&](dict::ADAMD::Record& r) { r.FAMILY = familyNumber; });
        params(1, [&](dict::HDHBT::Record& r) {
            r.NAMEPRESUF = 1, r.NAMEFAMILY = 2, r.NAMESEQNO = 3, r.NAMEBULL = 4, r.NAMEIDNO = 5;
            // The sequence's length of 2 pads 9 to 09; the other lengths are just wide enough for
            // the texts used, so nothing is cut.
            r.LGTHPRESUF = 8, r.LGTHFAMILY = 6, r.LGTHSEQNUMB = 2, r.LGTHBULL = 6, r.LGTHIDNO = 6;
            r.STRIPIDNO = strip;
        });
        ProgenyIdentity p = engine();
        Lamb lamb;
        lamb.identity = identity;
        BuildProgenyName(ctx(), p, facts(), lamb.target());
        return std::pair{lamb.name, p.familySequence};
    };
    EXPECT_EQ(nameOf(1, "000123", 5), (std::pair<std::string, std::uint16_t>{"Bergvlei Stella 09 RAM-20 123", 9}));
    // Stripping takes leading zeros off an identity made of digits alone: 000123 became 123 above,
    // while AB0123 stays whole.
    EXPECT_EQ(nameOf(1, "AB0123", 5).first, "Bergvlei Stella 09 RAM-20 AB0123");
    // A dam without an ewe family: its two elements are left out.
    EXPECT_EQ(nameOf(0, "000123", 0).first, "Bergvlei RAM-20 000123");
}

TEST_F(ProgenyIdentityTest, TheNotificationChoicesFollowTheState)
{
    // For "T" the second code matters: "003" opens the last two choices as well, "001" does not.
    // An unknown flag gives no choices at all, which is not the same as four false ones.
    const struct {
        const char* flag;
        const char* req;
        std::optional<NotificationChoices> choices;
    } cases[] = {
        {"U", "001", NotificationChoices{true, false, false, false}},
        {"T", "003", NotificationChoices{false, true, true, true}},
        {"T", "001", NotificationChoices{false, true, false, false}},
        {"A", "001", NotificationChoices{false, false, true, false}},
        {"R", "001", NotificationChoices{false, false, false, true}},
        {"X", "001", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ShowNotificationStatus(c.flag, c.req), c.choices) << c.flag << c.req;
}

// Twins and triplets of the main lamb's flock continue from the main lamb's
// year sequence, then from the rows already captured for the lambing.
TEST_F(ProgenyIdentityTest, TwinAndTripletBasesFollowTheMainLambThenTheRows)
{
    structure(1, {1, 2, 3, 0}, {4, 2, 4, 0});
    addMark(1, 1, "BV", Date::fromYmd(2020, 1, 1));
    // Set apart from the main lamb's 41 so that the two sources can be told from each other: a
    // twin based on the counter would get 0031, not 0042.
    addCounter(1, 2025, 30);
    LambHandOver main;
    main.lambing = 500;
    main.dam = kEwe;
    main.breed = "DOP";
    main.identity = "BV-25-0041";
    main.lambDate = lambDay();
    main.lambFlock = 1;
    main.damFlock = 1;
    main.progenyBorn = 3;
    main.yearSequence = 41;
    main.sire = kRam;
    main.geneticDam = kEwe;
    ScriptedWindows windows;
    // Goes through the form in the user's order: the flock is accepted before the structure,
    // because the flock decides which sequence the identity continues.
    const auto nextSibling = [&](std::uint16_t flock = 1) {
        auto form = openMultiLamb(ctx(), Request::Insert, main, 0, "L", port_);
        EXPECT_TRUE(form.has_value());
        form->rec.PROGHRDNUMB = flock;
        EXPECT_TRUE(acceptMultiFlock(ctx(), windows, *form, port_).passed);
        form->LOC.REQ = {"002", {}};
        form->LOC.MIDM = {"003", {}};
        EXPECT_TRUE(acceptMultiStructure(ctx(), *form, port_).passed);
        return std::move(*form);
    };
    MultiLambForm second = nextSibling();
    EXPECT_EQ(clip(second.rec.PROGIDEN), "BV-25-0042");
    // Choosing the structure again gives the same number again.
    EXPECT_TRUE(acceptMultiStructure(ctx(), second, port_).passed);
    EXPECT_EQ(clip(second.rec.PROGIDEN), "BV-25-0042");

    // The second lamb's row saved: the third continues from it.
    second.rec.PROGSEQNUMB = "0042";
    auto row = ctx().access<dict::ADREP01B>();
    row->clear();
    row.rec() = second.rec;
    // Set after the whole record is copied, as the copy would overwrite it. The same number goes
    // into ownRows below, which ties the row to this lambing.
    row.rec().MULTINUMB = 1;
    ASSERT_EQ(row->insert(), 0);
    main.ownRows = {1};
    MultiLambForm third = nextSibling();
    EXPECT_EQ(clip(third.rec.PROGIDEN), "BV-25-0043");

    // In another flock the counter of that flock's year gives the base.
    structure(4, {1, 2, 3, 0}, {4, 2, 4, 0});
    addCounter(2, 2025, 12);
    MultiLambForm other = nextSibling(2);
    // The counter of 12 gives 0013 and the main lamb's 41 plays no part. The only mark on file was
    // added for flock 1, so the first part is empty.
    EXPECT_EQ(clip(other.rec.PROGIDEN), "-25-0013");
}

}  // namespace
}  // namespace vlk::test
