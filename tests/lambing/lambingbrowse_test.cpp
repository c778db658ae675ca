// The lambing browse and view: which animal they show, the female-only and
// alive-only rules, the caption, and the list of a ewe's lambings.
#include "lambing/lambingbrowse.h"

#include "dictionary/generated/ADATA01C.h"
#include "lambingfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::lambing;

class LambingBrowseTest : public LambingTest {};

TEST_F(LambingBrowseTest, OnlyAFemaleIsShownAndOnlyALiveOneLambs)
{
    // Number 0 is refused silently. This has to run before the ram's call, which leaves a message
    // in the same port.
    EXPECT_FALSE(lambingBrowseAnimal(ctx(), 0, port_));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(lambingBrowseAnimal(ctx(), kRam, port_));
    EXPECT_EQ(lastText(), "Only Female animals can Lamb");
    const auto ewe = lambingBrowseAnimal(ctx(), kEwe, port_);
    ASSERT_TRUE(ewe);
    EXPECT_TRUE(lambingInsertAllowed(ctx(), *ewe, port_));
    for (const char* status : {"020", "011"}) {
        animal(kEwe, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", status); });
        // The ewe is read again for each status, because the record in ewe was taken before the
        // status changed.
        EXPECT_FALSE(lambingInsertAllowed(ctx(), stored(kEwe), port_)) << status;
        EXPECT_EQ(lastText(), "Only Animal's that is Alive can Lamb");
    }
    // The view takes an animal of any gender.
    EXPECT_TRUE(lambingViewAnimal(ctx(), kRam, port_));
    EXPECT_FALSE(lambingViewAnimal(ctx(), 999, port_));
    // rfind from position 0 makes this a starts-with check, so whatever follows the carriage
    // return is left open.
    EXPECT_EQ(lastText().rfind("Unable to read Animal record:\r", 0), 0u);
}

TEST_F(LambingBrowseTest, TheCaptionNamesTheAnimalAndItsFamily)
{
    auto family = ctx().access<dict::ADATA01C>();
    family->clear();
    // The first value, 5, is the family number that the ewe's FAMILY refers to below.
    family.rec() = {5, 1, "Stella", 0};
    ASSERT_EQ(family->insert(), 0);
    animal(kEwe, [](dict::ADAMD::Record& r) {
        r.NAME = "Bella";
        r.FAMILY = 5;
    });
    EXPECT_EQ(animalCaption(ctx(), "Update Lambings for: ", stored(kEwe)), "Update Lambings for: EWE-10 - Bella - Stella");
    // With no name or family to show, the caption ends at the identity, with no trailing dashes.
    EXPECT_EQ(animalCaption(ctx(), "View Lambing Statistics for: ", stored(kRam)), "View Lambing Statistics for: RAM-20");
}

TEST_F(LambingBrowseTest, TheListShowsTheNewestLambingFirst)
{
    // A failed ASSERT in here leaves just the lambda, and the test itself runs on.
    const auto add = [&](std::uint32_t number, Date lambed, const std::string& iden, std::uint32_t sire) {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().ANIMNUMB = kEwe;
        l.rec().CALFDATE = lambed;
        l.rec().PROGIDEN = iden;
        l.rec().SIRENUMB = sire;
        l.rec().GENDER = codeNumber("GENC", "001");
        l.rec().STRUCTIDNO = "F";
        l.rec().BNOTTYPE = "N";
        l.rec().BNOTFLAG = "U";
        ASSERT_EQ(l->insert(), 0);
    };
    // Rows go in oldest first, so insertion order can't pass for the expected one. Lambings 2 and
    // 3 share a date, and the higher number then leads: B, A, OLD.
    add(1, Date::fromYmd(2023, 3, 1), "OLD", kRam);
    add(2, lambDay(), "A", 0);
    add(3, lambDay(), "B", kRam);
    const auto rows = lambingRows(ctx(), kEwe);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(clip(rows[0].lambing.PROGIDEN), "B");
    EXPECT_EQ(clip(rows[1].lambing.PROGIDEN), "A");
    EXPECT_EQ(clip(rows[2].lambing.PROGIDEN), "OLD");
    EXPECT_EQ(rows[0].sire, "RAM-20");
    // Lambing 2 was stored with sire number 0, which gives an empty text.
    EXPECT_EQ(rows[1].sire, "");
    EXPECT_EQ(rows[0].gender, "001");
    // The ram sired lambings 1 and 3, yet gets no rows: the list goes by the dam in ANIMNUMB.
    EXPECT_TRUE(lambingRows(ctx(), kRam).empty());
}

}  // namespace
}  // namespace vlk::test
