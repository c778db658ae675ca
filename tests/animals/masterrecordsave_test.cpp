// Saving master records on a real data set: inserts and changes round trip
// with their pedigree, composition, counters, lambing record and group
// history, in one write scope that stores all or nothing.
#include "animals/masterrecordsave.h"

#include <array>
#include <functional>
#include <memory>
#include <set>

#include "animalfixture.h"
#include "animals/identitynumbers.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordfields.h"
#include "common/animal/identitystructure.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"
#include "support/samerecord.h"
#include "support/secondstation.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::animals;

class SaveTest : public AnimalTest {
protected:
    // Validated and saved; the checks must pass.
    int okAndSave(MasterRecord& form)
    {
        const OkOutcome outcome = runOkChecks(ctx(), form, port_);
        EXPECT_TRUE(outcome.passed) << (port_.messages().empty() ? "" : port_.lastMessage().text);
        if (!outcome.passed) return -1;
        return saveMasterRecord(ctx(), form, "owner");
    }
    dict::ADREP::Record lambing(std::uint32_t number)
    {
        auto l = ctx().access<dict::ADCALF99>();
        l->clear();
        l.rec().BNOTNUMB = number;
        EXPECT_EQ(l->fetch(dict::ADREPZ::BNOTNUMBK), 0);
        return l.rec();
    }
    std::size_t warningsSince(std::size_t shown) { return port_.messages().size() - shown; }
    // Every message shown so far came after its transaction ended.
    void expectNothingShownInTransaction()
    {
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }
};

TEST_F(SaveTest, AFreeFormatEweRoundTrips)
{
    addGroup(true, 5, "PG5");
    addGroup(false, 6, "FG6");
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.NAME = "Bella";
    form.rec.PRODNUMB = 5;
    form.rec.PGDATE = Date::fromYmd(2024, 1, 15);
    form.rec.FEEDNUMB = 6;
    form.rec.FGDATE = Date::fromYmd(2024, 1, 16);
    ASSERT_EQ(okAndSave(form), 0);

    // The first animal of an empty table is number 1.
    EXPECT_EQ(form.rec.ANIMNUMB, 1u);
    EXPECT_EQ(form.LOC.ANIMNUMB, 1u);
    EXPECT_EQ(form.LOC.PARMBRDCODE, "DOP");
    const auto saved = stored(1);
    EXPECT_EQ(clip(saved.IDENNUMB), "E-1");
    EXPECT_EQ(clip(saved.NAME), "Bella");
    EXPECT_EQ(clip(saved.USERNAME), "owner");
    EXPECT_EQ(saved.USERDATE, Date::today());
    EXPECT_EQ(pedigree(1), (std::array<std::uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(composition(1), (std::vector<std::pair<std::string, std::string>>{{"DOP", "100.0000"}}));
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01F>(), 1);
    EXPECT_EQ(rowsOf<dict::HDATA01E>(), 0);

    // Opened again for a change: what was saved, with its codes' texts.
    MasterRecord change = changing(1);
    EXPECT_EQ(change.LOC.GENDER.code, "001");
    EXPECT_EQ(change.LOC.GENDER.description, "Female");
    EXPECT_EQ(change.LOC.PRODGRP.code, "PG5");
    EXPECT_EQ(change.LOC.FLKNAME, "Bergvlei");
    EXPECT_EQ(change.LOC.BREEDNAME, "Dorper");
    EXPECT_TRUE(change.LOC.FEMALE);
    EXPECT_FALSE(change.state(Control::PgDate).locked);
    EXPECT_TRUE(change.state(Control::NaabNumb).locked);

    // A rename: the pedigree is put unchanged, nothing else follows.
    change.rec.NAME = "Bella II";
    const std::size_t shown = port_.messages().size();
    ASSERT_EQ(okAndSave(change), 0);
    EXPECT_EQ(clip(stored(1).NAME), "Bella II");
    EXPECT_EQ(warningsSince(shown), 0u);
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 1);
}

TEST_F(SaveTest, AStructuredRamRoundTrips)
{
    structure(1, {1, 2, 3, 0}, {2, 2, 4, 0});
    addMark(1, 1, "AB", Date::fromYmd(2005, 1, 1));
    addCounter(1, 2009, 11);
    MasterRecord form = newAnimal("", "002", Date::fromYmd(2009, 3, 14));
    form.rec.STRUCTIDNO = "S";
    ASSERT_TRUE(leaveField(ctx(), form, Control::Structure, port_, lookups_).accepted);
    ASSERT_EQ(okAndSave(form), 0);
    const auto saved = stored(form.rec.ANIMNUMB);
    EXPECT_EQ(clip(saved.IDENNUMB), "AB-09-0012");
    EXPECT_EQ(clip(saved.HDM), "AB");
    EXPECT_EQ(clip(saved.YEAR), "09");
    EXPECT_EQ(clip(saved.SEQNUMB), "0012");
    EXPECT_EQ(counter(1, 2009), 12u);

    MasterRecord change = changing(saved.ANIMNUMB);
    EXPECT_EQ(change.LAR, (common::IdentityFields{"AB", "09", "0012"}));
    EXPECT_TRUE(change.state(Control::Identity).locked);
    EXPECT_TRUE(change.udderNotApplicableOnly);
    EXPECT_FALSE(change.state(Control::ActStatus).locked);
}

// A lamb of a Dorper ram and a half-Merino ewe, registered as a cross:
// half of each parent's shares.
TEST_F(SaveTest, ACrossTakesHalfOfEachParentsComposition)
{
    addStored(1, "RAM-1", "002", "DOP", Date::fromYmd(2017, 3, 1));
    addStored(2, "EWE-2", "001", "MER", Date::fromYmd(2018, 3, 1));
    addComposition(1, "DOP", 1000000);
    addComposition(2, "MER", 500000);
    addComposition(2, "DOP", 500000);
    MasterRecord lamb = newAnimal("L-1", "001", Date::fromYmd(2021, 9, 1), "SXS");
    lamb.LOC.SIRENUMB = 1;
    lamb.LOC.GDAMNUMB = 2;
    ASSERT_EQ(okAndSave(lamb), 0);
    EXPECT_EQ(composition(lamb.rec.ANIMNUMB),
              (std::vector<std::pair<std::string, std::string>>{{"DOP", "75.0000"}, {"MER", "25.0000"}}));
    EXPECT_EQ(pedigree(lamb.rec.ANIMNUMB), (std::array<std::uint32_t, 3>{1, 2, 0}));

    // One parent known: the animal's own breed, unless it is a cross-breed,
    // which takes the parent's half.
    MasterRecord sired = newAnimal("L-2", "001");
    sired.LOC.SIRENUMB = 1;
    ASSERT_EQ(okAndSave(sired), 0);
    EXPECT_EQ(composition(sired.rec.ANIMNUMB), (std::vector<std::pair<std::string, std::string>>{{"DOP", "100.0000"}}));
    MasterRecord crossSired = newAnimal("L-3", "001", Date::fromYmd(2021, 9, 1), "SXS");
    crossSired.LOC.SIRENUMB = 1;
    ASSERT_EQ(okAndSave(crossSired), 0);
    EXPECT_EQ(composition(crossSired.rec.ANIMNUMB),
              (std::vector<std::pair<std::string, std::string>>{{"DOP", "50.0000"}}));
    // No parent: no share at all for a cross-breed.
    MasterRecord unknown = newAnimal("L-4", "001", Date::fromYmd(2021, 9, 1), "SXS");
    ASSERT_EQ(okAndSave(unknown), 0);
    EXPECT_TRUE(composition(unknown.rec.ANIMNUMB).empty());
}

TEST_F(SaveTest, ChangedParentsRewriteThePedigreeAndComposition)
{
    addStored(1, "RAM-1", "002", "DOP", Date::fromYmd(2017, 3, 1));
    addStored(2, "EWE-2", "001", "MER", Date::fromYmd(2018, 3, 1));
    addStored(3, "EWE-3", "001", "MER", Date::fromYmd(2018, 3, 1));
    addStored(4, "RAM-4", "002", "DOP", Date::fromYmd(2017, 3, 1));
    addComposition(1, "DOP", 1000000);
    addComposition(2, "MER", 1000000);
    addComposition(4, "DOP", 500000);
    addComposition(4, "MER", 500000);
    MasterRecord lamb = newAnimal("L-1", "001", Date::fromYmd(2021, 9, 1), "SXS");
    lamb.LOC.SIRENUMB = 1;
    lamb.LOC.GDAMNUMB = 2;
    ASSERT_EQ(okAndSave(lamb), 0);
    const std::uint32_t number = lamb.rec.ANIMNUMB;
    const std::vector<std::pair<std::string, std::string>> halves{{"DOP", "50.0000"}, {"MER", "50.0000"}};
    EXPECT_EQ(composition(number), halves);

    // The surrogate alone: only the pedigree.
    MasterRecord surrogate = changing(number);
    surrogate.LOC.SDAMNUMB = 3;
    std::size_t shown = port_.messages().size();
    ASSERT_EQ(okAndSave(surrogate), 0);
    EXPECT_EQ(pedigree(number), (std::array<std::uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(composition(number), halves);
    EXPECT_EQ(warningsSince(shown), 0u);

    // Another sire: the composition is built again, then the warning.
    MasterRecord sire = changing(number);
    sire.LOC.SIRENUMB = 4;
    shown = port_.messages().size();
    ASSERT_EQ(okAndSave(sire), 0);
    EXPECT_EQ(pedigree(number), (std::array<std::uint32_t, 3>{4, 2, 3}));
    EXPECT_EQ(composition(number),
              (std::vector<std::pair<std::string, std::string>>{{"DOP", "25.0000"}, {"MER", "75.0000"}}));
    ASSERT_EQ(warningsSince(shown), 1u);
    EXPECT_EQ(port_.lastMessage().text, "Changing the parents of an animal would invariably\reffect the breed "
                                        "composition of the animal as well as that of\rits progeny, especially if "
                                        "cross breeding practices are employed.\r\rExecute the \"Utilities\" Pull-Down "
                                        "menu function \"Re-Calculate Breed\rComposition Percentages\" to update the "
                                        "breed composition information.");
    expectNothingShownInTransaction();
}

// The sire and biological dam a saved pedigree names count the animal among
// their progeny, as their progeny lists show it: a parent taken off loses it,
// one set anew gains it, and a change that keeps the parents counts nothing.
TEST_F(SaveTest, TheParentsCountTheProgenyTheirPedigreesName)
{
    addStored(1, "RAM-1", "002");
    addStored(2, "EWE-2", "001");
    addStored(3, "EWE-3", "001");
    changeAnimal(ctx(), 2, [](dict::ADAMD::Record& r) { r.NUMBPROG = 2; });
    const auto progeny = [&] {
        return std::array<std::uint16_t, 3>{stored(1).NUMBPROG, stored(2).NUMBPROG, stored(3).NUMBPROG};
    };
    MasterRecord lamb = newAnimal("L-1", "001");
    lamb.LOC.SIRENUMB = 1;
    lamb.LOC.GDAMNUMB = 2;
    ASSERT_EQ(okAndSave(lamb), 0);
    EXPECT_EQ(progeny(), (std::array<std::uint16_t, 3>{1, 3, 0}));

    MasterRecord surrogate = changing(lamb.rec.ANIMNUMB);
    surrogate.LOC.SDAMNUMB = 3;
    surrogate.rec.NAME = "Lulu";
    ASSERT_EQ(okAndSave(surrogate), 0);
    EXPECT_EQ(progeny(), (std::array<std::uint16_t, 3>{1, 3, 0}));

    MasterRecord dam = changing(lamb.rec.ANIMNUMB);
    dam.LOC.SDAMNUMB = 0;
    dam.LOC.GDAMNUMB = 3;
    dam.LOC.SIRENUMB = 0;
    ASSERT_EQ(okAndSave(dam), 0);
    EXPECT_EQ(progeny(), (std::array<std::uint16_t, 3>{0, 2, 1}));
}

// The animal's own lambing record follows its identity, name, birth date,
// sex and breed; a code the new breed lacks is kept with a warning.
TEST_F(SaveTest, TheAnimalsLambingRecordFollowsAChange)
{
    addStored(2, "EWE-2", "001", "DOP", Date::fromYmd(2018, 3, 1));
    addStored(5, "L-5", "002", "DOP", Date::fromYmd(2021, 9, 1));
    addLamb(1, 2, Date::fromYmd(2021, 9, 1), 1, "L-5", 5);
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = 5000;
        c.rec().CATEGORY = "COLC";
        c.rec().BRDCODE = "DOP";
        c.rec().SYSCODE = "123";
        c.rec().SCDESCRIP = "Dorper only";
        ASSERT_EQ(c->insert(), 0);
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        l.rec().COLOUR = 5000;
        l.rec().CALFIDM = codeNumber("IDMC", "003", "DOP");
        l.rec().GENDER = codeNumber("GENC", "002");
        ASSERT_EQ(l->update(), 0);
    }
    MasterRecord form = changing(5);
    form.rec.NAME = "Renamed";
    form.rec.IDENNUMB = "L-5B";
    form.rec.BRDCODE = "MER";
    setCode(form, Control::Section, "051");  // the section carried over by the breed's field reaction
    form.rec.HBSECTION = codeNumber("SECC", "051", "MER");
    const std::size_t shown = port_.messages().size();
    ASSERT_EQ(okAndSave(form), 0);
    const auto l = lambing(1);
    EXPECT_EQ(clip(l.PROGNAME), "Renamed");
    EXPECT_EQ(clip(l.PROGIDEN), "L-5B");
    EXPECT_EQ(clip(l.BRDCODE), "MER");
    EXPECT_EQ(l.CALFIDM, codeNumber("IDMC", "003", "MER"));
    EXPECT_EQ(l.COLOUR, 5000);
    ASSERT_EQ(warningsSince(shown), 1u);
    EXPECT_EQ(port_.lastMessage().text,
              "Unable to Obtain a Legal Lamb Colour Code for the new Breed!\r\rThe Original Colour Code is: 123... "
              "Please Correct the Lambing Record Manually");
    expectNothingShownInTransaction();

    // A ram becoming a wether is no change of sex; registered at last, the
    // lamb's notification is accepted.
    MasterRecord wether = changing(5);
    setCode(wether, Control::Gender, "004");
    ASSERT_EQ(okAndSave(wether), 0);
    EXPECT_EQ(lambing(1).GENDER, codeNumber("GENC", "002"));
    updateStored(5, [&](dict::ADAMD::Record& r) { r.REGSTATUS = codeNumber("REGC", "002"); });
    MasterRecord registered = changing(5);
    setCode(registered, Control::RegStatus, "001");
    ASSERT_EQ(okAndSave(registered), 0);
    EXPECT_EQ(lambing(1).BNOTFLAG, "A");
}

// A structured identity renumbered: the lambing record takes every part of
// it, the flock sequence part too, from which the lamb's tattoo is built.
TEST_F(SaveTest, TheLambingRecordTakesEveryPartOfARenumberedIdentity)
{
    structure(1, {0, 0, 0, 1}, {0, 0, 0, 6});
    addStored(2, "EWE-2", "001", "DOP", Date::fromYmd(2018, 3, 1));
    addStored(5, "000041", "002", "DOP", Date::fromYmd(2021, 9, 1));
    updateStored(5, [](dict::ADAMD::Record& r) {
        r.STRUCTIDNO = "S";
        r.SEQNOHRD = "000041";
    });
    addLamb(1, 2, Date::fromYmd(2021, 9, 1), 1, "000041", 5);
    MasterRecord form = changing(5);
    ASSERT_EQ(form.LAR[0], "000041");
    form.LAR[0] = "000042";
    ASSERT_TRUE(leaveField(ctx(), form, Control::IdentityPart1, port_, lookups_).accepted);
    ASSERT_EQ(clip(form.rec.IDENNUMB), "000042");
    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_EQ(clip(stored(5).SEQNOHRD), "000042");
    const auto l = lambing(1);
    EXPECT_EQ(clip(l.PROGIDEN), "000042");
    EXPECT_EQ(clip(l.PROGSEQNOHRD), "000042");
}

// A move between groups is written to the history; a move out of a group is not.
TEST_F(SaveTest, GroupMovesAreRecorded)
{
    addGroup(true, 5, "PG5");
    addGroup(true, 7, "PG7");
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.PRODNUMB = 5;
    form.rec.PGDATE = Date::fromYmd(2024, 1, 15);
    ASSERT_EQ(okAndSave(form), 0);
    MasterRecord moved = changing(form.rec.ANIMNUMB);
    moved.rec.PRODNUMB = 7;
    moved.rec.PGDATE = Date::fromYmd(2024, 2, 1);
    ASSERT_EQ(okAndSave(moved), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 2);
    {
        auto h = ctx().access<dict::ADATA01EZ>();
        h->clear();
        h.rec().ANIMNUMB = form.rec.ANIMNUMB;
        h->setRange(dict::ADPGHZ::ANIMNUMBPGDATETIMEDK, 1);
        ASSERT_EQ(h->next(), 0);
        EXPECT_EQ(h.rec().PRODNUMB, 7u);
        EXPECT_EQ(h.rec().PGDATE, Date::fromYmd(2024, 2, 1));
        EXPECT_FALSE(h.rec().PGTIME.isNull());
    }
    MasterRecord out = changing(form.rec.ANIMNUMB);
    out.rec.PRODNUMB = 0;
    out.rec.PGDATE = Date();
    ASSERT_EQ(okAndSave(out), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 2);
}

// What another user saved meanwhile is never overwritten: message 42, the
// stored values handed back, and nothing else written.
TEST_F(SaveTest, AChangeOfARecordChangedMeanwhileIsRefused)
{
    addStored(1, "RAM-1", "002");
    addStored(3, "EWE-3", "001");
    MasterRecord form = changing(3);
    updateStored(3, [](dict::ADAMD::Record& r) { r.NAME = "Changed elsewhere"; });
    form.rec.NAME = "Mine";
    form.LOC.SIRENUMB = 1;
    EXPECT_EQ(okAndSave(form), ErrorCode::ChangedByOther);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
    EXPECT_EQ(clip(form.asRead.NAME), "Changed elsewhere");
    EXPECT_EQ(clip(stored(3).NAME), "Changed elsewhere");
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 0);
    EXPECT_FALSE(form.LOC.VALIDATED);
    expectNothingShownInTransaction();
}

// OK refused inside its write scope leaves the record as typed, its number
// and stamp not taken: a change another user saved meanwhile, then a new
// animal whose identity another user gave meanwhile; OK again, once told or
// once the other animal is gone, stores what was typed.
TEST_F(SaveTest, ARefusedWriteLeavesTheRecordAsTypedForOkAgain)
{
    addStored(1, "RAM-1", "002");
    addStored(3, "EWE-3", "001");
    const auto asTyped = [&](int refusal) {
        return [&, refusal](const MasterRecord& typed, const MasterRecord& now) {
            EXPECT_EQ(differingFields(dict::ADATA01A_decl, typed.rec, now.rec), std::vector<std::string>{});
            if (refusal != ErrorCode::ChangedByOther) {
                EXPECT_EQ(differingFields(dict::ADATA01A_decl, typed.asRead, now.asRead), std::vector<std::string>{});
            }
            EXPECT_EQ(now.LOC.ANIMNUMB, typed.LOC.ANIMNUMB);
            EXPECT_EQ(now.LOC.SIRENUMB, typed.LOC.SIRENUMB);
            EXPECT_EQ(now.LAR, typed.LAR);
            EXPECT_FALSE(now.LOC.VALIDATED);
        };
    };
    const auto ok = [&](MasterRecord& f) { return runOkChecks(ctx(), f, port_).passed; };
    const auto save = [&](MasterRecord& f) { return saveMasterRecord(ctx(), f, "owner"); };

    MasterRecord change = changing(3);
    change.rec.NAME = "Mine";
    change.LOC.SIRENUMB = 1;
    expectRefusedThenStored<MasterRecord>(
        change, {.ok = ok,
                 .meanwhile = [&] { updateStored(3, [](dict::ADAMD::Record& r) { r.NAME = "Changed elsewhere"; }); },
                 .save = save,
                 .refusal = ErrorCode::ChangedByOther,
                 .asTyped = asTyped(ErrorCode::ChangedByOther),
                 .clearCause = {}});
    EXPECT_EQ(clip(stored(3).NAME), "Mine");
    EXPECT_EQ(clip(stored(3).USERNAME), "owner");
    EXPECT_EQ(pedigree(3), (std::array<std::uint32_t, 3>{1, 0, 0}));

    MasterRecord fresh = newAnimal("E-7", "001");
    expectRefusedThenStored<MasterRecord>(
        fresh, {.ok = ok,
                .meanwhile = [&] { addStored(50, "E-7", "001"); },
                .save = save,
                .refusal = ErrorCode::DuplicateKey,
                .asTyped = asTyped(ErrorCode::DuplicateKey),
                .clearCause = [&] { ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADATA01A WHERE ANIMNUMB = 50")), 0); }});
    ASSERT_NE(fresh.rec.ANIMNUMB, 0u);
    EXPECT_EQ(fresh.LOC.ANIMNUMB, fresh.rec.ANIMNUMB);
    EXPECT_EQ(clip(stored(fresh.rec.ANIMNUMB).IDENNUMB), "E-7");
    expectNothingShownInTransaction();
}

// The last write of the save fails: the number, the master record, the
// counter, the pedigree, the composition and the first history row go with it.
TEST_F(SaveTest, AFailedLastWriteLeavesEverythingAsItWas)
{
    addGroup(true, 5, "PG5");
    addGroup(false, 6, "FG6");
    structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
    addCounter(1, 2021, 3);
    auto refused = std::make_unique<RefusedWrite>(db(), "INSERT", "ADATA01F");
    ASSERT_TRUE(refused->made());
    MasterRecord form = newAnimal("", "001");
    form.rec.STRUCTIDNO = "S";
    ASSERT_TRUE(leaveField(ctx(), form, Control::Structure, port_, lookups_).accepted);
    form.rec.PRODNUMB = 5;
    form.rec.PGDATE = Date::fromYmd(2024, 1, 15);
    form.rec.FEEDNUMB = 6;
    form.rec.FGDATE = Date::fromYmd(2024, 1, 16);
    ASSERT_TRUE(runOkChecks(ctx(), form, port_).passed);
    EXPECT_THROW(saveMasterRecord(ctx(), form, "owner"), ProcedureHalted);
    EXPECT_EQ(rowsOf<dict::ADATA01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01D>(), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 0);
    EXPECT_EQ(counter(1, 2021), 3u);

    // The same for a change: the new name does not stay behind.
    refused.reset();
    addStored(7, "E-7", "001");
    refused = std::make_unique<RefusedWrite>(db(), "INSERT", "ADATA01F");
    ASSERT_TRUE(refused->made());
    MasterRecord change = changing(7);
    change.rec.NAME = "Lost";
    change.rec.FEEDNUMB = 6;
    change.rec.FGDATE = Date::fromYmd(2024, 1, 16);
    ASSERT_TRUE(runOkChecks(ctx(), change, port_).passed);
    EXPECT_THROW(saveMasterRecord(ctx(), change, "owner"), ProcedureHalted);
    EXPECT_EQ(clip(stored(7).NAME), "");
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 0);
    expectNothingShownInTransaction();
}

// A master record the table refuses (an identity another user saved after
// the checks) is told, and nothing is stored; the next OK numbers afresh.
TEST_F(SaveTest, ARefusedMasterRecordStoresNothing)
{
    MasterRecord form = newAnimal("E-1", "001");
    ASSERT_TRUE(runOkChecks(ctx(), form, port_).passed);
    addStored(9, "E-1", "001");
    EXPECT_NE(saveMasterRecord(ctx(), form, "owner"), 0);
    EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
    EXPECT_EQ(form.rec.ANIMNUMB, 0u);
    EXPECT_FALSE(form.LOC.VALIDATED);
    EXPECT_EQ(rowsOf<dict::ADATA01A>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01D>(), 0);
    expectNothingShownInTransaction();
}

// A sequence number proposed to two users: the one who saves second gets
// the next number, and is told.
TEST_F(SaveTest, AProposedSequenceTakenMeanwhileIsTakenAfresh)
{
    structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
    MasterRecord first = newAnimal("", "001");
    MasterRecord second = newAnimal("", "001");
    for (MasterRecord* f : {&first, &second}) {
        f->rec.STRUCTIDNO = "S";
        ASSERT_TRUE(leaveField(ctx(), *f, Control::Structure, port_, lookups_).accepted);
        ASSERT_TRUE(runOkChecks(ctx(), *f, port_).passed);
    }
    EXPECT_EQ(clip(second.rec.IDENNUMB), "21-0001");
    ASSERT_EQ(saveMasterRecord(ctx(), first, "owner"), 0);
    ASSERT_EQ(saveMasterRecord(ctx(), second, "owner"), 0);
    EXPECT_EQ(clip(stored(second.rec.ANIMNUMB).IDENNUMB), "21-0002");
    EXPECT_EQ(port_.lastMessage().text, common::sequenceRetakenText("21-0002"));
    EXPECT_EQ(counter(1, 2021), 2u);
    expectNothingShownInTransaction();
}

// One process and another insert structured animals of flock 1 at the same
// time. Each checks a batch of forms first, all proposed the same first
// number, and both start saving only when both have checked theirs: every
// animal is stored, with a number and an identity of its own.
TEST_F(SaveTest, TwoProcessesInsertingAtOnceGetNumbersAndIdentitiesOfTheirOwn)
{
    structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
    constexpr int kEach = 25;
    Meeting meeting;
    ASSERT_TRUE(meeting.made());
    // Checks its forms, meets the other process, then saves.
    const auto insertAll = [](DataContext& context, UserPort& port, const std::string& prefix,
                              const std::function<bool()>& meet) {
        int failed = 0;
        std::vector<MasterRecord> forms;
        for (int i = 0; i < kEach; ++i) {
            MasterRecord form = newAnimalIn(context, "", "001");
            form.rec.NAME = prefix + std::to_string(i);
            form.rec.STRUCTIDNO = "S";
            failed += ProposeIdentityParts(context, form).has_value();
            failed += !runOkChecks(context, form, port).passed;
            forms.push_back(std::move(form));
        }
        failed += !meet();
        for (MasterRecord& form : forms) failed += saveMasterRecord(context, form, prefix) != 0;
        return failed;
    };
    SecondStation<> second(db().paths(), [&](DataContext& context, UserPort& port) {
        return insertAll(context, port, "second", [&] { return meeting.meetThere(); }) == 0 ? 0 : 1;
    });
    ASSERT_TRUE(second.started());
    const int failed = insertAll(ctx(), port_, "first", [&] { return meeting.meetHere(); });
    EXPECT_EQ(second.wait(), 0) << "an insert of the other process failed";
    EXPECT_EQ(failed, 0);

    std::set<std::uint32_t> numbers;
    std::set<std::string> identities;
    auto a = ctx().access<dict::ZADATA01AZ>();
    a->clear();
    a->setOrder(dict::ADAMDZ::ANIMNUMBK);
    while (a->next() == 0) {
        numbers.insert(a.rec().ANIMNUMB);
        identities.insert(std::string(clip(a.rec().IDENNUMB)));
    }
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(identities.size(), 2u * kEach);
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 2 * kEach);
    EXPECT_EQ(counter(1, 2021), 2u * kEach);
}

}  // namespace
}  // namespace vlk::test
