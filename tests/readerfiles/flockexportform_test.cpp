#include "readerfiles/flockexportform.h"

#include "readerfiles/readerfixture.h"

namespace vlk::test {
namespace {

using namespace readerfiles;

// The reproduction flock: flock 1 "Bergvlei" with its one breed, DOP.
class FlockExportForms : public StickReaderTest {};

TEST_F(FlockExportForms, TheOnlyFlockAndItsBreedAreProposed)
{
    FlockExportForm form = openFlockExportForm(ctx());
    EXPECT_TRUE(form.filters[ByFlock]);
    EXPECT_EQ(form.flock, 1);
    EXPECT_EQ(form.flockName, "Bergvlei");
    EXPECT_TRUE(form.filters[ByBreed]);
    EXPECT_EQ(form.breed, "DOP");

    // The breed stays on when the flock goes: the export then filters by breed alone.
    tickFlockExportFilter(ctx(), form, ByFlock, false);
    EXPECT_EQ(form.flock, 0);
    const ReaderFlockFilter f = flockExportFilter(form);
    EXPECT_FALSE(f.flock);
    EXPECT_EQ(f.breed, std::optional<std::string>("DOP"));
    // A breed ticked again without a flock is refused.
    tickFlockExportFilter(ctx(), form, ByBreed, false);
    EXPECT_FALSE(tickFlockExportFilter(ctx(), form, ByBreed, true));
    EXPECT_FALSE(form.filters[ByBreed]);
}

TEST_F(FlockExportForms, EntriesTakeTheirCodesOrAskForTheLookup)
{
    FlockExportForm form = openFlockExportForm(ctx());
    EXPECT_EQ(acceptExportBreed(ctx(), form, "DOP").kind, EntryOutcome::Taken);
    EXPECT_EQ(acceptExportBreed(ctx(), form, "SAM").kind, EntryOutcome::Lookup);   // not a breed of flock 1
    // A number of no flock is not taken under the name of the flock shown before.
    EXPECT_EQ(acceptExportFlock(ctx(), form, 4464).kind, EntryOutcome::Lookup);
    EXPECT_EQ(form.flock, 1);
    EXPECT_EQ(form.flockName, "Bergvlei");
    EXPECT_EQ(acceptExportFlock(ctx(), form, 1).kind, EntryOutcome::Taken);
    EXPECT_EQ(acceptExportFlock(ctx(), form, 0).kind, EntryOutcome::Taken);
    EXPECT_EQ(form.flock, 0);
    EXPECT_EQ(form.flockName, "Include Animals regardless of Flock Number");
    const EntryOutcome unused = acceptExportBreed(ctx(), form, "AFO");   // a breed no flock keeps
    EXPECT_EQ(unused.kind, EntryOutcome::Refused);
    EXPECT_EQ(unused.warning, "Breed Code: AFO is not represented in any Flock");
    tickFlockExportFilter(ctx(), form, ByGender, true);
    EXPECT_EQ(acceptExportGender(ctx(), form, "1").kind, EntryOutcome::Taken);
    EXPECT_EQ(form.genderCode, "001");
    EXPECT_EQ(form.gender, codeNumber("GENC", "001"));
    EXPECT_EQ(acceptExportGender(ctx(), form, "999").kind, EntryOutcome::Lookup);
    EXPECT_EQ(acceptExportEquipment(ctx(), form, "NO SUCH READER").kind, EntryOutcome::Lookup);
}

}  // namespace
}  // namespace vlk::test
