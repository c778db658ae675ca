// The ewe families through the form kit's writes: numbered from the highest
// whatever the flock, a name once per flock, the counter's range, and the
// delete refused while an animal names the family.
#include <gtest/gtest.h>

#include "batch/groups/ewefamilies.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01C.h"
#include "support/animalrows.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

class EweFamiliesTest : public FlockTest {
protected:
    // 0 and the family's number, or the kit's code.
    std::pair<int, std::uint32_t> add(std::uint16_t flock, const std::string& name, std::uint16_t seq = 0)
    {
        auto f = ctx().access<ADATA01C>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().FAMILY = name;
        f.rec().SEQNO = seq;
        const int rc = insertRecord(ctx(), member_, rights_);
        return {rc, f.rec().CFAMNUMB};
    }
    Response remove(std::uint32_t family)
    {
        auto f = ctx().access<ADATA01C>();
        f->clear();
        f.rec().CFAMNUMB = family;
        EXPECT_EQ(f->fetch(ADFAM::CFAMNUMBK), 0);
        port_.answer(Button::Yes);
        return deleteRecord(ctx(), member_, rights_, f->currentRowid());
    }
    FormMember member_ = eweFamilyMember();
    WindowRights rights_{nullptr, member_.rights};
};

TEST_F(EweFamiliesTest, NumbersFromTheHighestAndKeepsANameOncePerFlock)
{
    EXPECT_EQ(add(1, "MARIA"), std::make_pair(0, 1u));
    EXPECT_EQ(add(2, "MARIA"), std::make_pair(0, 2u));   // another flock: its own name, the next number
    port_.clear();
    EXPECT_NE(add(1, "MARIA").first, 0);
    EXPECT_NE(port_.lastMessage().text.find("FlkNumb + Family"), std::string::npos) << port_.lastMessage().text;
    EXPECT_EQ(ctx().access<ADATA01C>()->recordCount(), 2);
}

TEST_F(EweFamiliesTest, TheCounterStaysWithinItsRange)
{
    EXPECT_EQ(add(1, "ROSE", 9999).first, 0);
    port_.clear();
    EXPECT_NE(add(1, "LILY", 10000).first, 0);
    EXPECT_NE(port_.lastMessage().text.find("0 .. 9999"), std::string::npos) << port_.lastMessage().text;
}

TEST_F(EweFamiliesTest, AFamilyAnAnimalNamesIsNotDeleted)
{
    const std::uint32_t family = add(1, "MARIA").second;
    addAnimal(10, "E10", "001");
    changeAnimal(ctx(), 10, [&](ADAMD::Record& a) { a.FAMILY = family; });
    EXPECT_EQ(remove(family), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error");
    changeAnimal(ctx(), 10, [](ADAMD::Record& a) { a.FAMILY = 0; });
    port_.clear();
    EXPECT_EQ(remove(family), Response::Completed);
    ASSERT_EQ(port_.messages().size(), 1u);   // the one question, under the table manager's caption
    EXPECT_EQ(port_.messages()[0].text, ShortDeleteQuestion);
    EXPECT_EQ(port_.messages()[0].caption, "Confirm Delete");
    EXPECT_EQ(ctx().access<ADATA01C>()->recordCount(), 0);
}

TEST(EweFamilyName, IsKeptInCapitals)
{
    EXPECT_EQ(eweFamilyName("  maria van Wyk "), "MARIA VAN WYK");
}

}  // namespace
}  // namespace vlk::test
