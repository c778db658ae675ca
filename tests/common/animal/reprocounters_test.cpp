/*
 * Tests the counters of the reproduction records: services of a ewe within a lactation, and the
 * positive conceptions and lamb genders kept in a flushing's header. The helpers store events,
 * flushings, embryos and lambs, which are linked by embryo and flushing number; a counter is then
 * run and the header read back. The two header counters go from one event or embryo to its
 * flushing and recount all of that flushing, so a repeated call must give the same figures. The
 * last test holds a lock from a second connection to see the gender count fail without a change.
 */
#include "common/animal/reprocounters.h"

#include <array>

#include "common/animal/ewestatus.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "common/flockfixture.h"
#include "runtime/database.h"
#include "support/newdataset.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::CNTEMBRYOGENDERS;
using common::CNTPOSITIVECONCEPTIONS;
using common::GETNUMBERSERVICES;

Date D(int month, int day)
{
    return Date::fromYmd(2024, month, day);
}

class ReproCountersTest : public FlockTest {
protected:
    // Stores one heat or service and returns its number, which is what CNTPOSITIVECONCEPTIONS
    // takes. A null mated date makes it a heat only, and the mating time then stays blank too. The
    // insert is checked with EXPECT because ASSERT needs a function returning void.
    std::uint32_t event(std::uint32_t ewe, std::uint16_t lactation, Date heat, Date mated,
                        const char* impregnation = "001", std::uint32_t embryo = 0, Date diagnosed = {},
                        std::uint8_t positive = 0, Time time = Time::fromHms(9, 0))
    {
        auto r = ctx().access<ADREP02A>();
        r->clear();
        r.rec().OESNUMB = ++lastEvent_;
        r.rec().ANIMNUMB = ewe;
        r.rec().LACTNUMB = lactation;
        r.rec().OESDATE = heat;
        r.rec().OESTIME = time;
        r.rec().OESCODE = codeNumber("OESC", "001");
        r.rec().MATDATE = mated;
        if (!mated.isNull()) r.rec().MATTIME = time;
        r.rec().IMPREGNATION = codeNumber("IMPC", impregnation);
        r.rec().EMBNUMB = embryo;
        r.rec().PDDATE = diagnosed;
        r.rec().PDRESULT = positive;
        EXPECT_EQ(r->insert(), 0);
        return lastEvent_;
    }
    // The counters start at 9, a figure that no count in these tests arrives at, so a header field
    // still holding 9 was not written.
    void flushing(std::uint32_t number, std::uint8_t conceptions = 9, std::uint8_t males = 9, std::uint8_t females = 9)
    {
        auto h = ctx().access<ADREP04A>();
        h->clear();
        h.rec().FLUSHNUMB = number;
        h.rec().NOPOSCON = conceptions;
        h.rec().NOMALES = males;
        h.rec().NOFEMALES = females;
        ASSERT_EQ(h->insert(), 0);
    }
    void embryo(std::uint32_t flushingNumber, std::uint32_t number, std::uint32_t surrogate)
    {
        auto e = ctx().access<ADREP04B>();
        e->clear();
        e.rec().FLUSHNUMB = flushingNumber;
        e.rec().EMBNUMB = number;
        e.rec().SDAMNUMB = surrogate;
        ASSERT_EQ(e->insert(), 0);
    }
    // All lambs get the same ANIMNUMB, so a count can tell them apart by EMBNUMB but not by ewe. A
    // null gender is stored as 0.
    void lamb(std::uint32_t embryoNumber, const char* gender)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = ++lastLamb_;
        l.rec().ANIMNUMB = 1;
        l.rec().PROGIDEN = "L" + std::to_string(lastLamb_);
        l.rec().EMBNUMB = embryoNumber;
        l.rec().GENDER = gender ? codeNumber("GENC", gender) : 0;
        ASSERT_EQ(l->insert(), 0);
    }
    // Reads through ADREP04AZ so that the ADREP04A buffer keeps what the counter left in it; the
    // lamb test looks at that buffer after calling this. The order is conceptions, males, females.
    std::array<int, 3> header(std::uint32_t number)
    {
        auto h = ctx().access<ADREP04AZ>();
        h->clear();
        h.rec().FLUSHNUMB = number;
        EXPECT_EQ(h->fetch(ADFLHZ::FLUSHNUMBK), 0);
        return {h.rec().NOPOSCON, h.rec().NOMALES, h.rec().NOFEMALES};
    }

    // Flushing 500: embryo 1001 went to ewe 1 (pregnant), 1002 to ewe 2 (empty),
    // 1003 to ewe 3 (not yet diagnosed); 1004 is still stored. Flushing 600 has
    // a pregnancy of its own.
    void embryoFlock()
    {
        flushing(500);
        flushing(600);
        embryo(500, 1001, 1);
        embryo(500, 1002, 2);
        embryo(500, 1003, 3);
        embryo(500, 1004, 0);
        embryo(600, 1005, 4);
        transfer_ = event(1, 1, D(3, 1), D(3, 1), "004", 1001, D(4, 15), 1);
        event(2, 1, D(3, 1), D(3, 1), "004", 1002, D(4, 15), 0);
        event(3, 1, D(3, 1), D(3, 1), "004", 1003);
        // Embryo 1004 has surrogate 0, so this positive diagnosis for ewe 5 has no transfer on the
        // embryo's side to agree with.
        event(5, 1, D(3, 1), D(3, 1), "004", 1004, D(4, 15), 1);   // an entry error: must not count
        event(4, 1, D(3, 1), D(3, 1), "004", 1005, D(4, 15), 1);
    }

    std::uint32_t lastEvent_ = 0;
    std::uint32_t lastLamb_ = 0;
    // Number of ewe 1's transfer event; 0 until embryoFlock() has run.
    std::uint32_t transfer_ = 0;
};

TEST_F(ReproCountersTest, ServicesAreCountedUpToTheDateWithinTheLactation)
{
    event(1, 2, D(3, 1), D(3, 1));
    event(1, 2, D(3, 10), D(3, 10), "007");   // synchronisation of a donor: not a service
    event(1, 2, D(3, 20), D(3, 20), "001", 0, {}, 0, Time::fromHms(7, 0));
    event(1, 2, D(3, 21), D(3, 20), "003", 0, {}, 0, Time::fromHms(18, 0));
    event(1, 2, D(4, 1), {});                  // a heat only
    event(1, 2, D(5, 1), D(5, 1));
    event(1, 1, D(1, 1), D(1, 1));             // the lactation before
    event(2, 2, D(3, 2), D(3, 2));             // another ewe
    const struct {
        Date date;
        int services;
    } cases[] = {{D(2, 28), 0}, {D(3, 1), 1}, {D(3, 19), 1}, {D(3, 20), 3}, {D(4, 30), 3}, {D(5, 1), 4}, {Date(), 0}};
    // The same counts with the codes a pass keeps, read on through all cases.
    common::EventCodes codes(ctx());
    // The mating date decides, not the heat date: the event with heat on 21 March was mated on the
    // 20th, so 20 March gives 3, the service of 1 March and two on the day itself. The date asked
    // for is included, as 1 May shows by going from 3 to 4, and a null date counts nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(GETNUMBERSERVICES(ctx(), 1, 2, c.date), c.services) << c.date.count();
        EXPECT_EQ(GETNUMBERSERVICES(ctx(), 1, 2, c.date, &codes), c.services) << c.date.count();
    }
}

TEST_F(ReproCountersTest, PositiveConceptionsAreRecountedForTheWholeFlushing)
{
    embryoFlock();
    CNTPOSITIVECONCEPTIONS(ctx(), transfer_);
    // Of the embryos of flushing 500, 1001 counts; 1002 was diagnosed empty, 1003 has no diagnosis
    // and 1004 no surrogate. The gender counters keep their 9.
    EXPECT_EQ(header(500), (std::array<int, 3>{1, 9, 9}));
    EXPECT_EQ(header(600), (std::array<int, 3>{9, 9, 9}));
    CNTPOSITIVECONCEPTIONS(ctx(), transfer_);   // recounted, never added to
    EXPECT_EQ(header(500), (std::array<int, 3>{1, 9, 9}));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(ReproCountersTest, ServicesWithoutAnEmbryoOrARecordChangeNothing)
{
    embryoFlock();
    CNTPOSITIVECONCEPTIONS(ctx(), event(6, 1, D(3, 1), D(3, 1)));   // natural service
    EXPECT_TRUE(port_.messages().empty());
    CNTPOSITIVECONCEPTIONS(ctx(), 4242);
    const auto m = port_.lastMessage();
    EXPECT_EQ(m.caption, "Warning");
    EXPECT_EQ(m.text, "Unable to read Reproduction record:\rRecord Not Found");
    EXPECT_EQ(m.buttons, Button::Ok);
    // An embryo that is not on file is passed over silently, unlike the missing event above: the
    // number of messages stays at 1.
    CNTEMBRYOGENDERS(ctx(), 4242);
    EXPECT_EQ(header(500), (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(port_.messages().size(), 1u);
}

TEST_F(ReproCountersTest, LambsOfTransferredEmbryosAreCountedByGender)
{
    embryoFlock();
    lamb(1001, "002");   // twins
    lamb(1001, "001");
    lamb(1002, "004");
    lamb(1003, "003");
    lamb(1003, nullptr);  // gender not recorded
    lamb(1003, "005");
    lamb(1004, "002");   // never transferred
    lamb(1005, "001");   // another flushing
    // Any embryo leads to its whole flushing, so 1003 also brings in the lambs of 1001 and 1002.
    // Of these six lambs 002 and 004 make 2 males, 001 and 003 make 2 females, and 005 and the
    // unrecorded gender add to neither. The second call shows that the result replaces the old
    // figures.
    CNTEMBRYOGENDERS(ctx(), 1003);
    CNTEMBRYOGENDERS(ctx(), 1003);
    EXPECT_EQ(header(500), (std::array<int, 3>{9, 2, 2}));
    EXPECT_EQ(header(600), (std::array<int, 3>{9, 9, 9}));
    // The caller's own header buffer now holds the updated record.
    auto h = ctx().access<ADREP04A>();
    EXPECT_EQ(h.rec().FLUSHNUMB, 500u);
    EXPECT_EQ(h.rec().NOMALES, 2);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ReproCountersTest, AFlockHeldByAnotherUserEndsTheGenderCountUnchanged)
{
    embryoFlock();
    lamb(1001, "002");
    auto other = openDataSetAgain({db().paths().data, {}, {}, false});
    ASSERT_TRUE(other);
    // On SQLite another program, nothing of this thread's; a server's lock of
    // the data set is the program's own, and held by another connection of
    // this thread it refuses the count's write at once instead of waiting.
    ASSERT_EQ(db().onServer() ? other->begin() : other->exec("BEGIN IMMEDIATE"), 0);
    // Without a waiting time SQLite reports the held lock at once, so the test does not sit out a
    // timeout.
    db().setBusyTimeout(0);
    EXPECT_THROW(CNTEMBRYOGENDERS(ctx(), 1001), common::ProcedureHalted);
    // The failure is told once this thread's transactions have ended.
    if (db().onServer()) other->rollback();
    else other->exec("ROLLBACK");
    other.reset();
    EXPECT_NE(port_.lastMessage().text.find("Table: ADREP04A\r"), std::string::npos) << port_.lastMessage().text;
    EXPECT_NE(port_.lastMessage().text.find("Message: Unable to Logout Relevant Table(s)"), std::string::npos);
    EXPECT_EQ(header(500), (std::array<int, 3>{9, 9, 9}));
}

}  // namespace
}  // namespace vlk::test
