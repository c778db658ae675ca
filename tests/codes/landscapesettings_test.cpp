// The landscape settings' one record: added with its defaults when the table
// has none, never a second one, and written over only as it was read.
#include "codes/landscapesettings.h"

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA05A.h"
#include "runtime/tablemanager.h"

using namespace vlk;
using namespace vlk::codes;
using namespace vlk::dict;

namespace {

using LandscapeSettings = test::FlockTest;

TEST_F(LandscapeSettings, AnEmptyTableGetsTheDefaultsOnceAndTheRecordIsRead)
{
    auto settings = ctx().access<GDATA05A>();
    ASSERT_EQ(settings->removeAll(), 0);
    const auto rowid = openLandscapeSettings(ctx());
    ASSERT_TRUE(rowid);
    EXPECT_EQ(settings->recordCount(), 1);
    const auto& r = settings.rec();
    EXPECT_EQ(settings->currentRowid(), *rowid);
    EXPECT_EQ(r.PRTWIDTH, 120);
    EXPECT_EQ(r.UDRWIDTH, 705);
    EXPECT_EQ(r.UDRHEIGHT, 400);
    EXPECT_EQ(r.UDRYPOS, 65);
    EXPECT_EQ(r.UDRFYPOS, 465);
    EXPECT_EQ(r.PNUMBXPOS, 650);
    EXPECT_EQ(r.FTRSTRXPOS, 300);

    // What the user stored is what the next opening reads; no second record.
    RecordPtr asRead = makeRecord(GDATA05A::decl());
    GDATA05A::decl().copyRecord(asRead.get(), settings->record());
    settings.rec().PRTWIDTH = 0;
    ASSERT_EQ(writeLandscapeSettings(ctx(), asRead.get()), 0);
    settings->clear();
    EXPECT_EQ(openLandscapeSettings(ctx()), rowid);
    EXPECT_EQ(settings.rec().PRTWIDTH, 0);
    EXPECT_EQ(settings->recordCount(), 1);
}

TEST_F(LandscapeSettings, AChangeSavedMeanwhileIsNotOverwritten)
{
    ASSERT_TRUE(openLandscapeSettings(ctx()));
    auto settings = ctx().access<GDATA05A>();
    RecordPtr asRead = makeRecord(GDATA05A::decl());
    GDATA05A::decl().copyRecord(asRead.get(), settings->record());

    // Another user's form writes first.
    DataContext other(db(), errors_);
    ASSERT_TRUE(openLandscapeSettings(other));
    RecordPtr otherRead = makeRecord(GDATA05A::decl());
    GDATA05A::decl().copyRecord(otherRead.get(), other.manager(GDATA05A::decl()).record());
    other.access<GDATA05A>().rec().UDRWIDTH = 800;
    ASSERT_EQ(writeLandscapeSettings(other, otherRead.get()), 0);

    settings.rec().UDRHEIGHT = 300;
    EXPECT_EQ(writeLandscapeSettings(ctx(), asRead.get()), ErrorCode::ChangedByOther);
    settings->clear();
    ASSERT_TRUE(openLandscapeSettings(ctx()));
    EXPECT_EQ(settings.rec().UDRWIDTH, 800);
    EXPECT_EQ(settings.rec().UDRHEIGHT, 400);
}

}  // namespace
