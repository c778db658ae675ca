// The semen stock statistics: which sires' headers each filter lists.
#include "analyses/semenstockoptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/WRKTAB04.h"
#include "runtime/fixedstring.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class SemenStockTest : public BreedingTest {
protected:
    void header(std::uint32_t sire, std::int64_t hundredths)
    {
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h.rec().SEMSTOCK = Decimal::fromUnits(hundredths, 2);
        ASSERT_EQ(h->insert(), 0);
    }
    std::vector<std::string> listed(SemenStockFilter filter)
    {
        compileSemenStockStatistics(ctx(), filter, progress);
        std::vector<std::string> v;
        for (const WRK4::Record& r : rowsOf<WRKTAB04>(WRK4::IDENNUMBK)) v.emplace_back(clip(r.IDENNUMB));
        return v;
    }
};

// Stock 0.50 is listed under filter 2 and 0 is not; filter 1 adds the
// active sires without stock; filter 0 lists every header, a negative stock
// too; a sire without a header is never listed, one not on file is told.
TEST_F(SemenStockTest, EachFilterListsItsSires)
{
    addFlock(1, "Seven Hills");
    header(addAnimal(1, "HALF-STRAW"), 50);
    header(addAnimal(2, "EMPTY"), 0);
    header(addAnimal(3, "ACTIVE-EMPTY"), 0);
    changeAnimal(3, [](ADAMD::Record& a) { a.ACTSTATUS = 1; });
    header(addAnimal(4, "OWING"), -100);
    addAnimal(5, "NO-HEADER");
    header(99, 300);   // no master record
    EXPECT_EQ(listed(SemenStockFilter::Stock), (std::vector<std::string>{"HALF-STRAW"}));
    EXPECT_EQ(listed(SemenStockFilter::ActiveOrStock), (std::vector<std::string>{"ACTIVE-EMPTY", "HALF-STRAW"}));
    EXPECT_EQ(listed(SemenStockFilter::All), (std::vector<std::string>{"ACTIVE-EMPTY", "EMPTY", "HALF-STRAW", "OWING"}));
    const CompileOutcome done = compileSemenStockStatistics(ctx(), SemenStockFilter::All, progress);
    ASSERT_EQ(done.warnings.size(), 1u);
    EXPECT_EQ(done.warnings[0].rfind("Unable to Read Master Animal record (99)", 0), 0u);
}

}  // namespace
}  // namespace vlk::test
