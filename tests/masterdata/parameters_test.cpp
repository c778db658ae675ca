// The system and communication parameters without their windows: the record
// added or repaired at opening, what Defaults keeps, and the port rule.
#include "masterdata/parameters.h"
#include "masterdata/communication.h"

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

using namespace vlk;
using namespace vlk::masterdata;
using namespace vlk::dict;

namespace {

// The tests work in two ways: some open a parameter table through ctx() and read back what was
// stored, others call a rule on a record built in memory. Messages the code raises are collected
// in port_, so a test can prove that something was reported or that nothing was. Table handles
// share the context's current record, so the tests set a record's fields before calling a check
// and read them after an opening without fetching again.
class Parameters : public test::FlockTest {
protected:
    // The test's own directory stands for the program folder, so the expected backup folder is its
    // "backups" child.
    std::filesystem::path programFolder() { return dir_.path(); }
};

TEST_F(Parameters, AnEmptyTableGetsTheProgramsValuesAndAMissingTagDefaultComesBack)
{
    auto p = ctx().access<GDATA03A>();
    // Emptied first, so that the opening has to add the record instead of finding one.
    ASSERT_EQ(p->removeAll(), 0);
    // The rowid is kept to show later that a second opening repairs this same record.
    const std::int64_t rowid = openSystemParameters(ctx(), programFolder());
    EXPECT_EQ(p->recordCount(), 1);
    // A copy: the changes made through p further down leave r as the opening set it.
    const GDSPT::Record r = p.rec();
    EXPECT_EQ(r.LINESPPP, 48);
    EXPECT_EQ(r.LINESPPL, 36);
    EXPECT_EQ(r.HRDCMPFLAG, 1);
    EXPECT_EQ(r.FMCINTVAL, 6);
    EXPECT_EQ(r.BUPINTVAL, 6);
    EXPECT_EQ(r.RFIDTAGDATE, Date::fromYmd(2009, 12, 31));
    EXPECT_EQ(clip(r.RFIDHEAD), "urn:epc:tag:sgtin-96:0");
    EXPECT_EQ(clip(r.BUPFOLDER), (programFolder() / "backups").string());
    // The twelve month letters are joined in calendar order so that one comparison covers them:
    // December, January and February give M, March to May A, June to August W, September to
    // November S.
    std::string seasons;
    for (const std::string* m : {&r.JANUARY, &r.FEBRUARY, &r.MARCH, &r.APRIL, &r.MAY, &r.JUNE, &r.JULY, &r.AUGUST,
                                 &r.SEPTEMBER, &r.OCTOBER, &r.NOVEMBER, &r.DECEMBER})
        seasons += *m;
    EXPECT_EQ(seasons, "MMAAAWWWSSSM");
    EXPECT_EQ(r.HRDNUMB, 0);
    EXPECT_EQ(clip(r.BRDCODE), "");

    // A standard date lost while the header stands: both come back, written.
    p.rec().RFIDTAGDATE = Date();
    p.rec().RFIDHEAD = "urn:other";
    ASSERT_EQ(p->update(), 0);
    EXPECT_EQ(openSystemParameters(ctx(), programFolder()), rowid);
    // The buffer is emptied and the record fetched again, so the values checked are the stored
    // ones and not what the opening left in memory.
    p->clear();
    ASSERT_EQ(p->fetchRowid(rowid), 0);
    EXPECT_EQ(p.rec().RFIDTAGDATE, Date::fromYmd(2009, 12, 31));
    EXPECT_EQ(clip(p.rec().RFIDHEAD), "urn:epc:tag:sgtin-96:0");
    EXPECT_EQ(p->recordCount(), 1);
    // Neither adding the record nor repairing it tells the user anything.
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(Parameters, DefaultsKeepTheFlagsTheSequenceAndAFolderThatIsSet)
{
    // Each field starts with a value unlike its default, so a field that is kept can be told from
    // one that is reset: BUPFEXT stays 7, while HRDNUMB goes from 3 to 0 and JULY from S to W.
    GDSPT::Record r;
    r.CLRNSRFLAG = 1;
    r.CLRESRFLAG = 1;
    r.BUPFEXT = 7;
    r.BUPFOLDER = "/srv/flock backups";
    r.HRDNUMB = 3;
    r.BRDCODE = "DOR";
    r.PROBDATE = Date::fromYmd(2024, 1, 2);
    r.BUPDATE = Date::fromYmd(2024, 1, 3);
    r.FMCDATE = Date::fromYmd(2024, 1, 4);
    r.ELTTAGTYPE = "H";
    r.HRDCMPFLAG = 20;
    r.JULY = "S";
    systemParameterDefaults(r, programFolder());
    EXPECT_EQ(r.CLRNSRFLAG, 1);
    EXPECT_EQ(r.CLRESRFLAG, 1);
    EXPECT_EQ(r.BUPFEXT, 7);
    EXPECT_EQ(r.BUPFOLDER, "/srv/flock backups");
    EXPECT_EQ(r.HRDNUMB, 0);
    EXPECT_EQ(clip(r.BRDCODE), "");
    EXPECT_TRUE(r.PROBDATE.isNull() && r.BUPDATE.isNull() && r.FMCDATE.isNull());
    EXPECT_EQ(r.ELTTAGTYPE, "N");
    EXPECT_EQ(r.HRDCMPFLAG, 1);
    EXPECT_EQ(r.JULY, "W");

    // A folder of blanks only counts as not set and is replaced, unlike the real path above.
    r.BUPFOLDER = "   ";
    systemParameterDefaults(r, programFolder());
    EXPECT_EQ(r.BUPFOLDER, (programFolder() / "backups").string());
}

TEST_F(Parameters, TheTablesOwnChecksGuardTheIntervals)
{
    auto p = ctx().access<GDATA03A>();
    openSystemParameters(ctx(), programFolder());
    // The cases sit on both sides of the upper limits: 28 passes and 29 fails for HRDCMPFLAG, 366
    // passes and 367 fails for BUPINTVAL.
    const struct {
        FieldId field;
        int value;
        bool passes;
    } cases[] = {
        {GDSPT::HRDCMPFLAG, 28, true}, {GDSPT::HRDCMPFLAG, 29, false}, {GDSPT::BUPINTVAL, 366, true},
        {GDSPT::BUPINTVAL, 367, false}, {GDSPT::FMCINTVAL, 367, false},
    };
    for (const auto& c : cases) {
        port_.clear();
        // The record is shared by all cases, so the three fields go back to passing values first;
        // otherwise a refused 29 would still be there when the next field is checked.
        p.rec().HRDCMPFLAG = 1;
        p.rec().BUPINTVAL = p.rec().FMCINTVAL = 6;
        if (c.field.index == GDSPT::HRDCMPFLAG.index) p.rec().HRDCMPFLAG = static_cast<std::uint8_t>(c.value);
        if (c.field.index == GDSPT::BUPINTVAL.index) p.rec().BUPINTVAL = static_cast<std::uint16_t>(c.value);
        if (c.field.index == GDSPT::FMCINTVAL.index) p.rec().FMCINTVAL = static_cast<std::uint16_t>(c.value);
        EXPECT_EQ(fieldPasses(ctx(), GDATA03A::decl(), c.field), c.passes) << c.value;
        // The port was cleared for this case, so a refused value must raise exactly one message
        // and a passing one none.
        EXPECT_EQ(port_.messages().size(), c.passes ? 0u : 1u) << c.value;
    }
}

TEST_F(Parameters, APrimaryBreedNeedsAPrimaryFlock)
{
    GDSPT::Record r;
    // With neither breed nor flock there is nothing to refuse; only a breed with flock number 0
    // is.
    EXPECT_FALSE(breedWithoutFlock(r));
    r.BRDCODE = "DOR";
    EXPECT_TRUE(breedWithoutFlock(r));
    r.HRDNUMB = 1;
    EXPECT_FALSE(breedWithoutFlock(r));
    EXPECT_FALSE(flockName(ctx(), 999));
}

TEST_F(Parameters, TwoDevicesOnOnePortAreRefusedInTheOrderTheFormTellsThem)
{
    // Port 0 means no device, so 0, 0, 1 is no clash although two ports are equal. With 4, 4, 4
    // every pair clashes and the High and Low Frequency pair is the one told. The -1 beside a null
    // message is never compared.
    const struct {
        std::uint16_t hf, lf, scale;
        const char* message;   // nullptr: no clash
        int field;
    } cases[] = {
        {0, 0, 0, nullptr, -1},
        {2, 3, 1, nullptr, -1},
        {0, 0, 1, nullptr, -1},
        {1, 3, 1, "The High Frequency Tag Reader and Scale Port Numbers Cannot be the Same!", GDCPA::HTAGPORT.index},
        {4, 4, 4, "The High Frequency and Low Frequency Tag Reader Port Numbers Cannot be the Same!",
         GDCPA::HTAGPORT.index},
        {0, 5, 5, "The Low Frequency Tag Reader and Scale Port Numbers Cannot be the Same!", GDCPA::LTAGPORT.index},
    };
    for (const auto& c : cases) {
        GDCPA::Record r;
        r.HTAGPORT = c.hf;
        r.LTAGPORT = c.lf;
        r.SCLPORT = c.scale;
        const auto clash = portClash(r);
        if (!c.message) {
            EXPECT_FALSE(clash) << c.hf << c.lf << c.scale;
            continue;
        }
        // The assertion stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(clash) << c.hf << c.lf << c.scale;
        EXPECT_EQ(clash->message, c.message);
        EXPECT_EQ(clash->field.index, c.field);
    }
}

TEST_F(Parameters, CommunicationDefaultsKeepTheMinimumMass)
{
    auto c = ctx().access<GDATA03B>();
    ASSERT_EQ(c->removeAll(), 0);
    openCommunicationParameters(ctx());
    EXPECT_EQ(c->recordCount(), 1);
    EXPECT_EQ(c.rec().HTAGPORT, 2);
    EXPECT_EQ(c.rec().HTAGBAUD, 115200u);
    EXPECT_EQ(c.rec().LTAGPORT, 3);
    EXPECT_EQ(c.rec().LRDRTYPE, "T");
    EXPECT_EQ(c.rec().LTAGPART, ";");
    EXPECT_EQ(c.rec().SCLPORT, 1);
    EXPECT_EQ(c.rec().SCLTYPE, "L");
    EXPECT_EQ(c.rec().SCLREADS, 45);

    // A copy, so the defaults are tried on a record in memory and the stored one is left alone.
    GDCPA::Record r = c.rec();
    // MINMASS is the one field changed here that must survive; the other three return to the
    // values the new record had.
    r.MINMASS = Decimal::parse("12.5").value();
    r.HTAGPORT = 7;
    r.SCLREADS = 12;
    r.LRDRTYPE = "A";
    communicationDefaults(r);
    EXPECT_EQ(r.HTAGPORT, 2);
    EXPECT_EQ(r.SCLREADS, 45);
    EXPECT_EQ(r.LRDRTYPE, "T");
    EXPECT_EQ(r.MINMASS.toString(), "12.5");
}

}  // namespace
