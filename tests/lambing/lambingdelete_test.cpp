// Deleting a lambing: refused while its lamb has a master record or when it
// is not on file, asked, then what it recorded for the dam and the lambing
// itself deleted in one write scope.
#include "lambing/lambingdelete.h"

#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01C.h"
#include "lambingfixture.h"
#include "lambing/lambingcompletion.h"
#include "runtime/procedurehalted.h"
#include "support/answeredthen.h"
#include "support/otherstation.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::lambing;

class LambingDeleteTest : public LambingTest {
protected:
    // A stored lambing of the ewe with a group change, a weighing and a
    // notification of its own, beside another group change of that day.
    void addLambing(std::uint32_t number, std::uint32_t lamb = 0)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        auto& r = l.rec();
        r.BNOTNUMB = number;
        r.ANIMNUMB = kEwe;
        r.CALFDATE = lambDay();
        r.PROGNUMB = lamb;
        r.STRUCTIDNO = "F";
        r.BNOTTYPE = "N";
        r.BNOTFLAG = "U";
        r.DAMPGNUMB = 5;
        r.DAMPGDATE = lambDay();
        r.DAMMASS = Decimal::fromUnits(600, 1);
        r.DAMWMEASDATE = lambDay();
        ASSERT_EQ(l->insert(), 0);
        auto n = ctx().access<dict::ADREP01C>();
        n->clear();
        n.rec().BNOTNUMB = number;
        n.rec().BNOTTYPE = "N";
        ASSERT_EQ(n->insert(), 0);
        auto g = ctx().access<dict::ADATA01E>();
        for (const std::uint32_t group : {5u, 6u}) {
            g->clear();
            g.rec() = {kEwe, 3, group, lambDay(), Time::fromHms(group, 0)};
            ASSERT_EQ(g->insert(), 0);
        }
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = kEwe;
        w.rec().MEASDATE = lambDay();
        w.rec().WEIGHT = Decimal::fromUnits(600, 1);
        ASSERT_EQ(w->insert(), 0);
        auto row = ctx().access<dict::ADREP01B>();
        row->clear();
        row.rec().MULTINUMB = number;
        row.rec().BNOTNUMB = number;
        row.rec().STRUCTIDNO = "F";
        row.rec().STRUCTNAME = "F";
        ASSERT_EQ(row->insert(), 0);
    }
};

TEST_F(LambingDeleteTest, ALambingWithAMasterRecordStays)
{
    addLambing(1, 777);
    EXPECT_EQ(ChkLambingRefInt(ctx(), 1, port_), 3);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error...");
    EXPECT_EQ(lastText(), "A Master Animal record was created for this Lambing...\r\rIt cannot be deleted while this "
                          "reference exists !");
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    EXPECT_FALSE(deleteLambing(ctx(), users(), 1, port_));
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
}

TEST_F(LambingDeleteTest, ALambingNotOnFileIsNotDeleted)
{
    EXPECT_EQ(ChkLambingRefInt(ctx(), 42, port_), 3);
    EXPECT_EQ(lastText().rfind("Unable to read Lambing record:\r", 0), 0u);
}

TEST_F(LambingDeleteTest, TheLambingGoesWithWhatItRecordedForTheDam)
{
    addLambing(1);
    port_.answer(Button::No);
    EXPECT_FALSE(deleteLambing(ctx(), users(), 1, port_));
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
    EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete...");

    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteLambing(ctx(), users(), 1, port_));
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 0);
    EXPECT_EQ(rowsOf<dict::ADREP01C>(), 0);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 0);
    // Only the lambing's own group change went.
    auto g = ctx().access<dict::ADATA01E>();
    g->clear();
    g->setOrder(dict::ADPGH::ANIMNUMBPGDATETIMEDK);
    ASSERT_EQ(g->next(), 0);
    EXPECT_EQ(g.rec().PRODNUMB, 6u);
    EXPECT_NE(g->next(), 0);
    expectNothingShownInTransaction();
}

// Each lambing of a twin birth carries the dam's group change and weighing of
// the birth: deleting one leaves them to the other, the last takes them.
TEST_F(LambingDeleteTest, ALambingOfAMultipleBirthLeavesTheDamsRecordsToItsTwin)
{
    addLambing(1);
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        l.rec().BNOTNUMB = 2;
        ASSERT_EQ(l->insert(), 0);
    }
    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteLambing(ctx(), users(), 2, port_));
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 2);
    EXPECT_EQ(rowsOf<dict::ADREP01C>(), 1);

    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteLambing(ctx(), users(), 1, port_));
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 1);
    EXPECT_EQ(rowsOf<dict::ADREP01C>(), 0);
}

// The clean-up and the lambing's delete are one scope: a failure in between
// keeps them all.
TEST_F(LambingDeleteTest, AFailedCleanUpDeletesNothing)
{
    addLambing(1);
    RefusedWrite refused(db(), "DELETE", "ADGRW01A");
    ASSERT_TRUE(refused.made());
    port_.answer(Button::Yes);
    EXPECT_THROW(deleteLambing(ctx(), users(), 1, port_), ProcedureHalted);
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
    EXPECT_EQ(rowsOf<dict::ADREP01C>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 2);
    expectNothingShownInTransaction();
}

// A lambing whose lamb got no master record still counted it for the dam and
// the sire: its delete takes the count back, to what it was before.
TEST_F(LambingDeleteTest, TheDeleteTakesBackTheProgenyTheLambingCounted)
{
    addMating(kMating, matingDay(), kRam);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.NUMBPROG = 3; });
    animal(kRam, [](dict::ADAMD::Record& r) { r.NUMBPROG = 7; });
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "", "001", 1, "003");
    ASSERT_TRUE(lambingOkChecks(ctx(), form, port_).passed) << lastText();
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0) << lastText();
    ASSERT_EQ(stored(kEwe).NUMBPROG, 4);
    ASSERT_EQ(stored(kRam).NUMBPROG, 8);
    ASSERT_EQ(lambing(form.rec.BNOTNUMB)->PROGNUMB, 0u);

    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteLambing(ctx(), users(), form.rec.BNOTNUMB, port_));
    EXPECT_EQ(stored(kEwe).NUMBPROG, 3);
    EXPECT_EQ(stored(kRam).NUMBPROG, 7);
    expectNothingShownInTransaction();
}

// Each lambing of an embryo transfer's twins stands for one lamb: the dam's
// progeny, the sire's progeny and embryo progeny and the donor's embryo
// progeny lose one each; a count at 0 stays there.
TEST_F(LambingDeleteTest, ATransferredTwinsDeleteTakesBackOneLambFromEachParent)
{
    addLambing(1);
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        l.rec().PROGBORN = 2;
        l.rec().SIRENUMB = kMerinoRam;
        l.rec().GDAMNUMB = kDonor;
        l.rec().IMPREGNATION = codeNumber("IMPC", "004");
        ASSERT_EQ(l->update(), 0);
    }
    animal(kEwe, [](dict::ADAMD::Record& r) { r.NUMBPROG = 2; });
    animal(kMerinoRam, [](dict::ADAMD::Record& r) { r.NUMBPROG = 2, r.NUMBEMBPROG = 2; });
    animal(kDonor, [](dict::ADAMD::Record& r) { r.NUMBPROG = 0, r.NUMBEMBPROG = 2; });
    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteLambing(ctx(), users(), 1, port_));
    EXPECT_EQ(stored(kEwe).NUMBPROG, 1);
    EXPECT_EQ(stored(kEwe).NUMBEMBPROG, 0);
    EXPECT_EQ(stored(kMerinoRam).NUMBPROG, 1);
    EXPECT_EQ(stored(kMerinoRam).NUMBEMBPROG, 1);
    EXPECT_EQ(stored(kDonor).NUMBPROG, 0);
    EXPECT_EQ(stored(kDonor).NUMBEMBPROG, 1);
}

// Another station changes or deletes the lambing while the question stands:
// the delete answers for the lambing asked about, so it stays as stored (or
// gone), nothing else of the dam goes, and it is told once the scope ended.
class LambingDeleteMeanwhileTest : public LambingDeleteTest {
protected:
    void deleteWhileTheOtherStation(const std::function<void(vlk::Table<dict::ADREP01A>&)>& theirs)
    {
        addLambing(1);
        OtherStation other(db().paths());
        ASSERT_TRUE(other) << other.error();
        AnsweredThen asking;
        asking.answer(Button::Yes);
        asking.then = [&] {
            auto l = other.ctx().access<dict::ADREP01A>();
            l->clear();
            l.rec().BNOTNUMB = 1;
            ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
            theirs(l);
        };
        EXPECT_FALSE(deleteLambing(ctx(), users(), 1, asking));
        EXPECT_FALSE(asking.then);
        EXPECT_EQ(rowsOf<dict::ADREP01C>(), 1);
        EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 1);
        EXPECT_EQ(rowsOf<dict::ADATA01E>(), 2);
        ASSERT_FALSE(port_.messages().empty());
        expectNothingShownInTransaction();
    }
};

TEST_F(LambingDeleteMeanwhileTest, ChangedItStaysAsStoredToldAsChanged)
{
    deleteWhileTheOtherStation([](auto& l) {
        l.rec().PROGBORN = 2;
        ASSERT_EQ(l->update(), 0);
    });
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
    EXPECT_EQ(lambing(1)->PROGBORN, 2);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
}

TEST_F(LambingDeleteMeanwhileTest, DeletedItIsToldAsDeletedRatherThanEndingTheWindow)
{
    deleteWhileTheOtherStation([](auto& l) { ASSERT_EQ(l->remove(), 0); });
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    EXPECT_NE(lastText().find(RecordDeletedText), std::string::npos) << lastText();
}

}  // namespace
}  // namespace vlk::test
