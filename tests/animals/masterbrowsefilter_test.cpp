// The master browse's filter: kept per login, in force as equalities with
// bound values on the animal list, and off again when every condition is.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "animals/animalfixture.h"
#include "animals/masterbrowsefilter.h"
#include "dictionary/generated/SDATA01A.h"
#include "runtime/database.h"
#include "runtime/keysetcursor.h"

namespace vlk::test {
namespace {

class MasterFilterTest : public AnimalTest {
protected:
    void SetUp() override
    {
        AnimalTest::SetUp();
        addStored(1, "E-1", "001");
        addStored(2, "R-2", "002");
        addStored(3, "E-3", "001");
        updateStored(3, [](dict::ADAMD::Record& r) { r.FAMILY = 7; });
    }
    // The animals the list holds under the filter.
    std::vector<std::uint32_t> listed(const animals::MasterBrowseFilter& state)
    {
        KeysetCursor cursor(db(), db().tableSql(dict::ADATA01A_decl));
        cursor.setConditions(animals::masterFilterConditions(state));
        std::vector<std::uint32_t> out;
        for (std::int64_t rowid : cursor.allRowids()) {
            dict::ADAMD::Record r;
            EXPECT_EQ(ctx().manager(dict::ADATA01A_decl).readStored(rowid, &r), 0);
            out.push_back(r.ANIMNUMB);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(MasterFilterTest, KeptPerLoginAndInForceAsBoundEqualities)
{
    animals::MasterBrowseFilter state = animals::loadMasterBrowseFilter(ctx(), "anna");
    EXPECT_FALSE(state.filtered());
    EXPECT_EQ(state.buttonText(), "Set Filter");
    EXPECT_EQ(listed(state), (std::vector<std::uint32_t>{1, 2, 3}));

    // Confirming no condition stores the login's row all the same.
    animals::confirmMasterBrowseFilter(ctx(), state, "anna", {});
    EXPECT_EQ(ctx().manager(dict::SDATA01A_decl).recordCount(), 1);

    // Ewes without a family: a number 0 is a condition like any other.
    common::AnimalFilter edited;
    edited.SELFILCAT[4] = 1;
    edited.SYSFILNUM[4] = codeNumber("GENC", "001");
    edited.SELFILCAT[22] = 1;
    edited.SYSFILNUM[22] = 0;
    animals::confirmMasterBrowseFilter(ctx(), state, "anna", edited);
    EXPECT_EQ(state.buttonText(), "Filtered");
    EXPECT_EQ(listed(state), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(animals::loadMasterBrowseFilter(ctx(), "ANNA").filter, edited);
    EXPECT_FALSE(animals::loadMasterBrowseFilter(ctx(), "bob").filtered());

    // A breed is a value bound to its condition, whatever it holds.
    common::AnimalFilter breed;
    breed.SELFILCAT[1] = 1;
    breed.BRDFILVAL[1] = "' OR 1=1 --";
    animals::confirmMasterBrowseFilter(ctx(), state, "anna", breed);
    EXPECT_TRUE(listed(state).empty());

    // Every condition off: the whole list again.
    animals::confirmMasterBrowseFilter(ctx(), state, "anna", {});
    EXPECT_FALSE(state.filtered());
    EXPECT_EQ(listed(state), (std::vector<std::uint32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace vlk::test
