// The health records a cancelled form added are removed with everything
// under them, and only those, in one write scope.
#include "reproduction/addedhealthrecords.h"

#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/GUSER02A.h"
#include "reproductionfixture.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

// Checks that removing added ailments takes their dependent records along, leaves other ailments
// alone and undoes everything when one delete is refused. Setup stores three ailments, each with
// one record in every dependent table, so equal counts in the four tables mean that whole ailments
// stayed or went.
class AddedHealthTest : public ReproductionTest {
protected:
    void SetUp() override
    {
        ReproductionTest::SetUp();
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = 1;
        a.rec().AHACODE = codeNumber("AHAC", "FER");
        ASSERT_EQ(a->insert(), 0);
        for (std::uint32_t ailment : {1u, 2u, 3u}) addAilment(ailment);
    }
    // An ailment with a treatment and an ovary examination with a substance.
    void addAilment(std::uint32_t number)
    {
        // The ailment goes in first, then the treatment and the examination that carry its number,
        // and last the ADMED01E row that points to the examination. One number serves as the key
        // in all four tables.
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = number;
        m.rec().ANIMNUMB = kEwe;
        m.rec().AHNUMBER = 1;
        m.rec().FUPTYPE = "N";
        ASSERT_EQ(m->insert(), 0);
        auto t = ctx().access<dict::ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = number;
        t.rec().AILNUMB = number;
        t.rec().TREATLOC = codeNumber("GENC", "001");
        ASSERT_EQ(t->insert(), 0);
        auto o = ctx().access<dict::ADMED01D>();
        o->clear();
        o.rec().OVANUMB = number;
        o.rec().AILNUMB = number;
        o.rec().EXAMTYPE = "R";
        ASSERT_EQ(o->insert(), 0);
        auto f = ctx().access<dict::ADMED01E>();
        f->clear();
        f.rec().FOLNUMB = number;
        f.rec().OVANUMB = number;
        f.rec().LOCATION = "L";
        f.rec().SUBTYPE = "F";
        ASSERT_EQ(f->insert(), 0);
    }
    std::array<std::int64_t, 4> counts()
    {
        return {rowsOf<dict::ADMED01A>(), rowsOf<dict::ADMED01B>(), rowsOf<dict::ADMED01D>(),
                rowsOf<dict::ADMED01E>()};
    }
};

TEST_F(AddedHealthTest, TheAddedAilmentsGoWithEverythingUnderThem)
{
    // Only ailment 3 refuses its delete, so ailment 1 could go on its own. The counts must still
    // be 3 everywhere, which shows that nothing of a halted removal is kept.
    RefusedWrite keep(db(), "DELETE", "ADMED01A", "OLD.AILNUMB = 3");
    ASSERT_TRUE(keep.made());
    EXPECT_THROW(reproduction::removeAddedHealthRecords(ctx(), {1, 3}, "UpdOestrusRecord"), ProcedureHalted);
    EXPECT_EQ(counts(), (std::array<std::int64_t, 4>{3, 3, 3, 3}));

    keep.lift();
    // Ailment 9 was never stored and must not halt the removal. With 1 and 3 gone, one row per
    // table remains, that of ailment 2.
    reproduction::removeAddedHealthRecords(ctx(), {1, 3, 9}, "UpdOestrusRecord");
    EXPECT_EQ(counts(), (std::array<std::int64_t, 4>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace vlk::test
