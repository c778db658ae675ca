// The master record form's state: what a change loads, what a new record of
// a batch starts with, its rights and the delete it cannot do yet.
#include "animals/masterrecord.h"

#include "animalfixture.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordsave.h"
#include "runtime/accesscontrol.h"

namespace vlk::test {
namespace {

using namespace vlk::animals;

class MasterRecordTest : public AnimalTest {};

// The second record of a batch starts with the first one's flock and breed
// and the breed's defaults (its identity structure and country), fertile,
// every other code blank and a free-format identity.
TEST_F(MasterRecordTest, ABatchPrimesEachNewRecord)
{
    MasterRecord form;
    form.request = Request::Insert;
    primeMasterRecord(ctx(), form, 2);
    EXPECT_EQ(form.rec.HRDNUMB, 2);
    EXPECT_EQ(form.LOC.FLKNAME, "Rietfontein");
    EXPECT_TRUE(clip(form.rec.BRDCODE).empty());
    EXPECT_EQ(form.rec.FERTSTATUS, 1);
    for (Control c : {Control::PgDate, Control::FgDate, Control::RegNumb, Control::TatNumb, Control::NaabNumb,
                      Control::PregStatus, Control::LactStatus, Control::ActStatus, Control::LactNumb})
        EXPECT_TRUE(form.state(c).locked) << static_cast<int>(c);

    MasterRecord first = newAnimal("E-1", "001");
    first.LOC.SIRENUMB = 0;
    ASSERT_TRUE(runOkChecks(ctx(), first, port_).passed);
    ASSERT_EQ(saveMasterRecord(ctx(), first, "owner"), 0);
    primeMasterRecord(ctx(), first, 1);
    EXPECT_EQ(first.rec.HRDNUMB, 1);
    EXPECT_EQ(clip(first.rec.BRDCODE), "DOP");
    EXPECT_EQ(first.LOC.BRDNUMB, 1u);
    EXPECT_EQ(clip(first.rec.STRUCTIDNO), "F");
    EXPECT_EQ(first.rec.COUNTRY, codeNumber("CTYC", "ZA"));
    EXPECT_EQ(first.LOC.COUNTRY.code, "ZA");
    EXPECT_EQ(first.rec.ANIMNUMB, 0u);
    EXPECT_TRUE(first.LOC.GENDER.code.empty());
    EXPECT_EQ(first.rec.GENDER, 0);
    EXPECT_FALSE(first.LOC.VALIDATED);
    EXPECT_TRUE(clip(first.rec.IDENNUMB).empty());
    EXPECT_TRUE(first.state(Control::IdentityPart1).locked);
}

// A batch opened with no flock handed over: its first animal is typed into
// flock 2, so every later record starts there, with the breed and the
// parameters and defaults of flock 2's row, and in the flock of each animal
// saved since.
TEST_F(MasterRecordTest, ABatchCarriesTheFlockOfTheAnimalSavedLast)
{
    structure(3, {1, 2, 3, 0}, {2, 2, 4, 0});
    auto row = ctx().access<dict::HDATA01B>();
    row->clear();
    row.rec().BRDNUMB = 3;
    ASSERT_EQ(row->fetch(dict::HDHBT::BRDNUMBK), 0);
    row.rec().MATIDM = codeNumber("IDMC", "001", "DOP");
    ASSERT_EQ(row->update(), 0);
    MasterRecord form;
    form.request = Request::Insert;
    primeMasterRecord(ctx(), form, 0);
    ASSERT_EQ(form.rec.HRDNUMB, 0);
    // What the user types: a complete ewe, in flock 2.
    const MasterRecord typed = newAnimal("E-2", "001");
    form.rec = typed.rec;
    form.LOC = typed.LOC;
    form.rec.HRDNUMB = 2;
    ASSERT_TRUE(readFlockBreedParameters(ctx(), form, 2, "DOP"));
    ASSERT_TRUE(runOkChecks(ctx(), form, port_).passed);
    ASSERT_EQ(saveMasterRecord(ctx(), form, "owner"), 0);

    primeMasterRecord(ctx(), form, 0);
    EXPECT_EQ(form.rec.HRDNUMB, 2);
    EXPECT_EQ(form.LOC.FLKNAME, "Rietfontein");
    EXPECT_EQ(clip(form.rec.BRDCODE), "DOP");
    EXPECT_EQ(form.LOC.BRDNUMB, 3u);
    EXPECT_EQ(form.LOC.FLKREGSTATUS, "G");
    EXPECT_EQ(form.LOC.MINBREDAGE, 8);
    EXPECT_EQ(clip(form.rec.STRUCTIDNO), "S");
    EXPECT_EQ(form.LOC.COUNTRY.code, "ZA");
    // The row's tattoo method asks for the tattoo number, as when it is typed.
    EXPECT_EQ(form.LOC.IDNMETHOD.code, "001");
    EXPECT_FALSE(form.state(Control::TatNumb).locked);
    EXPECT_TRUE(form.state(Control::TatNumb).required);
    EXPECT_EQ(form.rec.FERTSTATUS, 1);
    EXPECT_TRUE(form.LOC.GENDER.code.empty());
    EXPECT_TRUE(clip(form.rec.IDENNUMB).empty());

    // The next animal is moved to flock 1: the one after it starts there.
    const MasterRecord second = newAnimal("E-3", "001");
    form.rec = second.rec;
    form.LOC = second.LOC;
    ASSERT_TRUE(runOkChecks(ctx(), form, port_).passed);
    ASSERT_EQ(saveMasterRecord(ctx(), form, "owner"), 0);
    primeMasterRecord(ctx(), form, 0);
    EXPECT_EQ(form.rec.HRDNUMB, 1);
    EXPECT_EQ(form.LOC.BRDNUMB, 1u);
    EXPECT_EQ(clip(form.rec.STRUCTIDNO), "F");
}

TEST_F(MasterRecordTest, AChangeLoadsTheAnimalWithItsParentsAndCodes)
{
    addStored(1, "RAM-1", "002");
    addStored(2, "EWE-2", "001");
    addStored(3, "L-3", "002", "DOP", Date::fromYmd(2021, 9, 1));
    addPedigree(3, 1, 2);
    MasterRecord form = changing(3);
    EXPECT_EQ(form.LOC.ANIMNUMB, 3u);
    EXPECT_EQ(form.LOC.SIRENUMB, 1u);
    EXPECT_EQ(form.LOC.ORIGSIRENUMB, 1u);
    EXPECT_EQ(form.LOC.GDAMIDENNUMB, "EWE-2");
    EXPECT_EQ(form.LOC.ORIGIDENNUMB, "L-3");
    EXPECT_EQ(form.LOC.ORIGGENDER, "002");
    EXPECT_EQ(form.LOC.ORIGREGSTATUS, "003");
    EXPECT_EQ(form.LOC.SECCODE.code, "051");
    EXPECT_EQ(form.LOC.ACTIVESTATUS.description, "Alive, in the flock");
    EXPECT_EQ(form.LOC.BRDNUMB, 1u);
    EXPECT_EQ(form.LOC.MINBREDAGE, 8);
    // A ram: no pregnancy or lactation, udders not applicable only.
    EXPECT_TRUE(form.state(Control::PregStatus).locked);
    EXPECT_TRUE(form.state(Control::LactNumb).locked);
    EXPECT_TRUE(form.udderNotApplicableOnly);
    EXPECT_FALSE(form.state(Control::NaabNumb).locked);
    EXPECT_FALSE(form.state(Control::FertStatus).locked);
    EXPECT_TRUE(form.state(Control::RegNumb).required);
    EXPECT_TRUE(form.state(Control::TatNumb).locked);
}

// An animal that left the flock shows its out date open and required; one
// in the flock has it cleared and locked. A code no longer on file loads
// blank, without a word.
TEST_F(MasterRecordTest, TheActiveStatusDecidesTheOutDate)
{
    addStored(4, "E-4", "001");
    updateStored(4, [&](dict::ADAMD::Record& r) {
        r.INHRDSTATUS = codeNumber("CANC", "011");
        r.OUTDATE = Date::fromYmd(2024, 4, 1);
        r.TEMPERAMENT = 9999;
    });
    MasterRecord died = changing(4);
    EXPECT_FALSE(died.state(Control::OutDate).locked);
    EXPECT_TRUE(died.state(Control::OutDate).required);
    EXPECT_EQ(died.rec.OUTDATE, Date::fromYmd(2024, 4, 1));
    EXPECT_TRUE(died.LOC.TEMPERAMENT.code.empty());
    EXPECT_TRUE(port_.messages().empty());

    updateStored(4, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "000"); });
    MasterRecord alive = changing(4);
    EXPECT_TRUE(alive.state(Control::OutDate).locked);
    EXPECT_TRUE(alive.rec.OUTDATE.isNull());
}

// "Access|Active Status": the second entry makes the active status editable.
TEST_F(MasterRecordTest, TheRightsList)
{
    const RightsList rights = masterRecordRights();
    EXPECT_EQ(rights.window, "UpdMasterRecords");
    EXPECT_EQ(rights.position(AccessEntry), 0u);
    EXPECT_EQ(rights.position(ActiveStatusEntry), 1u);
    EXPECT_TRUE(rights.controlList.starts_with("Access|Active Status|"));

    MasterRecord form = inserting();
    applyRights(form, WindowRights(nullptr, rights));
    EXPECT_FALSE(form.state(Control::ActiveStatus).locked);
}

}  // namespace
}  // namespace vlk::test
