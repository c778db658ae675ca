// The OK checks of the parents, the breed composition, the identity parts,
// the unique numbers and the guards of a change (checks 23 to 32).
#include <functional>

#include "animalfixture.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordsave.h"
#include "common/animal/animalchecks.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS02A.h"

namespace vlk::test {
namespace {

using namespace vlk::animals;

// The birth date of the lamb that most parent cases use. A parent born on this very day is still
// accepted, and one born on 2 September 2021 is refused.
const Date kBorn = Date::fromYmd(2021, 9, 1);

// Runs the whole set of OK checks on a form and compares the outcome, the field to go to and the
// last message. The tests name animals 1 to 5 by number, so a change to the stored set alters what
// many cases mean.
class ParentChecksTest : public AnimalTest {
protected:
    void SetUp() override
    {
        AnimalTest::SetUp();
        // Sex code 002 makes a ram and 001 a ewe. Animals 1 and 2 share one breed, 3 and 4 share
        // another so that crosses can be formed, and 5 is the goat that the species check must
        // turn away. None has composition rows until a test adds them.
        addStored(1, "RAM-1", "002", "DOP", Date::fromYmd(2017, 3, 1));
        addStored(2, "EWE-2", "001", "DOP", Date::fromYmd(2018, 3, 1));
        addStored(3, "EWE-3", "001", "MER", Date::fromYmd(2018, 3, 1));
        addStored(4, "RAM-4", "002", "MER", Date::fromYmd(2017, 3, 1));
        addStored(5, "GOAT-5", "002", "BAG", Date::fromYmd(2017, 3, 1));
    }

    // Judges a refusal by the last message only, so questions asked on the way are allowed. The
    // form stays usable: several tests mend one field and pass the same form in again.
    void expectRefused(MasterRecord& form, const std::string& message, Control focus)
    {
        const std::size_t shown = port_.messages().size();
        const OkOutcome outcome = runOkChecks(ctx(), form, port_);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.focus, focus);
        // The port keeps the messages of earlier runs, so without this count an old text could be
        // taken for the new refusal. A failure here leaves only this helper, and the calling test
        // goes on.
        ASSERT_GT(port_.messages().size(), shown) << "nothing was said";
        EXPECT_EQ(port_.lastMessage().text, message);
        // An answer still queued means that the question it was meant for was never asked.
        EXPECT_EQ(port_.unusedAnswers(), 0u);
    }
    void expectPassed(MasterRecord& form)
    {
        const std::size_t shown = port_.messages().size();
        const OkOutcome outcome = runOkChecks(ctx(), form, port_);
        // The text of the last message is added to a failure only if this run showed one;
        // otherwise it would come from an earlier run, or there might be none at all.
        EXPECT_TRUE(outcome.passed) << (port_.messages().size() > shown ? port_.lastMessage().text : "");
        EXPECT_TRUE(form.LOC.VALIDATED);
        EXPECT_EQ(port_.unusedAnswers(), 0u);
    }
    // A lamb of DOP ewe 2 by DOP ram 1.
    MasterRecord lamb(const std::string& breed = "DOP")
    {
        // The parents are set in LOC, beside the master record fields in rec. Zero in any of these
        // numbers means that no such parent is given.
        MasterRecord form = newAnimal("L-1", "001", kBorn, breed);
        form.LOC.SIRENUMB = 1;
        form.LOC.GDAMNUMB = 2;
        return form;
    }

public:
    // The ewe lambed: her record shows the lactation of her lambing.
    void lambed(std::uint32_t ewe, std::uint16_t lactation, Date on)
    {
        // Goes with addLamb: its callers first add a lamb of the same ewe on the same date, then
        // call this so that her own record agrees with the lambing.
        updateStored(ewe, [&](dict::ADAMD::Record& r) {
            r.LACTNUMB = lactation;
            r.LASTCALFDATE = on;
            r.RFQSTATUS = r.LFQSTATUS = "A";
        });
    }
    // Writes to the store, so the date stays until it is set again. It has to be public because
    // the case lambdas call it through a reference to the base fixture, where protected access
    // from a test's derived class is not allowed.
    void setBirth(std::uint32_t animal, Date born)
    {
        updateStored(animal, [&](dict::ADAMD::Record& r) { r.BRTDATE = born; });
    }
};

// One row of a table-driven test: arrange alters the form, the stored animals or both, then the
// checks run. Rows that pass leave focus at None, and it is not looked at for them.
struct ParentCase {
    const char* name;
    std::function<void(ParentChecksTest&, MasterRecord&)> arrange;
    std::string message;  // empty: passes
    Control focus = Control::None;
};

// The number that starts most case names is that of the check concerned. Each case starts from a
// lamb that passes and puts one thing wrong, so the refusal can be traced to that change.
TEST_F(ParentChecksTest, ParentsSpeciesAndDonors)
{
    std::string goatWithSheep;
    // The expected species text is taken from the function itself, so the goat cases do not depend
    // on its wording.
    common::CheckSpecieCode(ctx(), "BAG", "DOP", goatWithSheep);
    // An empty message marks a case that must pass. If this text came back empty, the goat cases
    // would silently turn into cases that expect success.
    ASSERT_FALSE(goatWithSheep.empty());
    const ParentCase cases[] = {
        {"both parents", [](auto&, auto&) {}, ""},
        {"23 sire born on the same day", [](auto& t, auto&) { t.setBirth(1, kBorn); }, ""},
        {"23 sire born the day after", [](auto& t, auto&) { t.setBirth(1, kBorn.addDays(1)); },
         "An Animal cannot be born before it's Sire", Control::BirthDate},
        {"23 a ewe as sire", [](auto&, auto& f) { f.LOC.SIRENUMB = 3; }, "The Selected Sire is not a Male Animal",
         Control::SireIden},
        {"24 dam born the day after", [](auto& t, auto&) { t.setBirth(2, kBorn.addDays(1)); },
         "An Animal cannot be born before it's Biological Dam", Control::BirthDate},
        {"24 a ram as dam", [](auto&, auto& f) { f.LOC.GDAMNUMB = 4; },
         "The Selected Biological Dam is not a Female Animal", Control::GdamIden},
        {"25 a goat sire of a sheep",
         [](auto&, auto& f) {
             // Without a dam, the goat can only clash with the lamb itself. The next case keeps
             // the sheep dam, and the refusal still goes to the sire's field.
             f.LOC.SIRENUMB = 5;
             f.LOC.GDAMNUMB = 0;
         },
         goatWithSheep, Control::SireIden},
        {"25 a goat sire and a sheep dam", [](auto&, auto& f) { f.LOC.SIRENUMB = 5; }, goatWithSheep,
         Control::SireIden},
        {"26 a surrogate without a biological dam",
         [](auto&, auto& f) {
             // Taking the biological dam away while naming a surrogate is refused at the
             // surrogate's field, not at the empty one.
             f.LOC.GDAMNUMB = 0;
             f.LOC.SDAMNUMB = 3;
         },
         "The Biological Dam is Compulsory when there is a Surrogate Dam", Control::SdamIden},
        {"26 a surrogate born after the animal",
         [](auto& t, auto& f) {
             // Ewe 3 is of another breed than the lamb and its parents. That she is accepted as
             // surrogate in a later case shows that her breed is not held against the progeny.
             f.LOC.SDAMNUMB = 3;
             t.setBirth(3, kBorn.addDays(1));
         },
         "An Animal cannot be born before it's Surrogate Dam", Control::BirthDate},
        {"26 a ram as surrogate", [](auto&, auto& f) { f.LOC.SDAMNUMB = 4; },
         "The Selected Surrogate Dam is not a Female Animal", Control::SdamIden},
        {"26 a surrogate dam", [](auto&, auto& f) { f.LOC.SDAMNUMB = 3; }, ""},
        {"27 a female semen donor", [](auto& t, auto& f) { t.setCode(f, Control::RegStatus, "006"); },
         "Only Male Animals can be Semen Donors", Control::Gender},
        {"27 a wether semen donor",
         [](auto& t, auto& f) {
             t.setCode(f, Control::RegStatus, "006");
             t.setCode(f, Control::Gender, "004");
             // The flag is set by hand together with the sex code, so that the two agree and the
             // donor rule alone decides.
             f.LOC.FEMALE = false;
         },
         "Only Male Animals can be Semen Donors", Control::Gender},
        {"27 a ram semen donor",
         [](auto& t, auto& f) {
             t.setCode(f, Control::RegStatus, "006");
             t.setCode(f, Control::Gender, "002");
             f.LOC.FEMALE = false;
         },
         ""},
        {"27 a spayed ovum donor",
         [](auto& t, auto& f) {
             t.setCode(f, Control::RegStatus, "007");
             // This sex code is the only difference from the ovum donor case that passes below, so
             // the refusal rests on the code and not on the FEMALE flag, which is left alone.
             t.setCode(f, Control::Gender, "003");
         },
         "Only Female Animals can be Ovum Donors", Control::Gender},
        {"27 an ewe ovum donor", [](auto& t, auto& f) { t.setCode(f, Control::RegStatus, "007"); }, ""},
        {"28 parents of one breed, progeny of another",
         [](auto& t, auto& f) {
             // PARMBRDCODE and the section move along with the breed, section codes being looked
             // up per breed, so that the animal is at odds only with its two parents of the other
             // breed.
             f.rec.BRDCODE = "MER";
             f.LOC.PARMBRDCODE = "MER";
             t.setCode(f, Control::Section, "051");
         },
         "The Breed Code of the Progeny must be the same as that of the parents", Control::Breed},
        {"29 no identity", [](auto&, auto& f) { f.rec.IDENNUMB.clear(); }, "The Animal's Identity Number is Compulsory",
         Control::Identity},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that move a birth date write it to the store, so the dates from SetUp are put back
        // before each case. A new case that changes anything else in the store needs its own reset
        // here.
        setBirth(1, Date::fromYmd(2017, 3, 1));
        setBirth(2, Date::fromYmd(2018, 3, 1));
        setBirth(3, Date::fromYmd(2018, 3, 1));
        MasterRecord form = lamb();
        c.arrange(*this, form);
        if (c.message.empty())
            expectPassed(form);
        else
            expectRefused(form, c.message, c.focus);
    }
}

// A parent another station deleted since the form looked it up is told as
// deleted and refuses OK at its field; the procedure goes on, the form as typed.
TEST_F(ParentChecksTest, AParentDeletedMeanwhileRefusesAtItsField)
{
    // Each case deletes its parent, the later cases leaving out the parents gone.
    struct DeletedParent {
        // The three parents put on the form, the one of them to delete, and the field where the
        // refusal must land. Zero leaves a parent out.
        const char* name;
        std::uint32_t sire, dam, surrogate, deleted;
        Control focus;
    };
    const DeletedParent cases[] = {
        {"surrogate dam", 1, 2, 3, 3, Control::SdamIden},
        {"biological dam", 1, 2, 0, 2, Control::GdamIden},
        {"sire", 1, 0, 0, 1, Control::SireIden},
    };
    // The expected text is built by the same message function from the table's label and the
    // deleted-record text, so a change of wording does not break the test.
    MessageArgs deleted;
    deleted.file = dict::ADATA01A_decl.label;
    deleted.errorText = RecordDeletedText;
    for (const DeletedParent& c : cases) {
        SCOPED_TRACE(c.name);
        MasterRecord form = lamb();
        form.LOC.SIRENUMB = c.sire;
        form.LOC.GDAMNUMB = c.dam;
        form.LOC.SDAMNUMB = c.surrogate;
        // The row goes only after the form holds its number, as when another station deletes it
        // while the form is open. It is fetched first so that the record removed is the one just
        // read.
        auto animals = ctx().access<dict::ADATA01A>();
        animals->clear();
        animals.rec().ANIMNUMB = c.deleted;
        ASSERT_EQ(animals->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(animals->remove(), 0);
        expectRefused(form, ErrorManager::text(Msg::PutError, deleted), c.focus);
        EXPECT_EQ(form.LOC.SIRENUMB, c.sire) << "the parents as typed stay for the user to mend";
        EXPECT_EQ(form.LOC.GDAMNUMB, c.dam);
        EXPECT_EQ(form.LOC.SDAMNUMB, c.surrogate);
    }
}

// An animal cannot be its own parent: refused before its record is read.
TEST_F(ParentChecksTest, AnAnimalIsNotItsOwnParent)
{
    MasterRecord ram = changing(1);
    ram.LOC.SIRENUMB = 1;
    expectRefused(ram, "An Animal cannot be it's own Sire", Control::SireIden);
    MasterRecord ewe = changing(2);
    ewe.LOC.GDAMNUMB = 2;
    expectRefused(ewe, "An Animal cannot be it's own Biological Dam", Control::GdamIden);
    // The dam must be mended first, or her own check would refuse again before the surrogate is
    // reached. Ewe 3 was born on the same day as ewe 2, which the birth date rule accepts.
    ewe.LOC.GDAMNUMB = 3;
    ewe.LOC.SDAMNUMB = 2;
    expectRefused(ewe, "An Animal cannot be it's own Surrogate Dam", Control::SdamIden);
}

TEST_F(ParentChecksTest, TheSameEweAsBothDamsIsAskedAbout)
{
    MasterRecord form = lamb();
    form.LOC.SDAMNUMB = 2;
    const std::string question = "The Biological and Surrogate Dam's is the\rsame animal...  Accept the Animal Record?";
    // The answer is queued before the run that asks. No turns the question itself into the
    // refusal, so the question is also the last message.
    port_.answer(Button::No);
    expectRefused(form, question, Control::SdamIden);
    // The earlier No is not remembered: the same form is asked about again on the next OK, and Yes
    // lets it pass.
    port_.answer(Button::Yes);
    expectPassed(form);
}

// A cross of two breeds takes the breed with the highest share, and only
// when that share makes it pure bred for the flock; a cross-breed code
// accepts any.
TEST_F(ParentChecksTest, ACrossTakesTheBreedWithTheHighestShare)
{
    // Shares are whole numbers in which 1000000 stands for 100 per cent. Half of each parent
    // therefore gives the lamb 50 per cent of each breed.
    addComposition(1, "DOP", 1000000);
    addComposition(3, "MER", 1000000);
    const auto cross = [&](const std::string& breed) {
        MasterRecord form = lamb(breed);
        form.LOC.GDAMNUMB = 3;
        return form;
    };
    // With the shares level at 50 per cent, the other breed is named as the highest, so this one
    // is refused before the pure-bred minimum comes into play.
    MasterRecord merino = cross("MER");
    expectRefused(merino, "Dorper is the Breed with the Highest Composition (50%)", Control::Breed);
    // The breed named as highest gets past that comparison, and then fails because 50 is below the
    // minimum of 87.5.
    MasterRecord dorper = cross("DOP");
    expectRefused(dorper,
                  "The Dorper Breed represents only 50% of the Animal's Breed\rComposition and the Minimum Pure Bred "
                  "Composition requirement is 87.5%.",
                  Control::Breed);
    MasterRecord crossbred = cross("SXS");
    expectPassed(crossbred);

    // A dam three quarters Dorper gives the lamb 87.5 per cent: pure bred.
    addStored(6, "EWE-6", "001", "MER", Date::fromYmd(2018, 3, 1));
    // Half of the ram's 100 is 50 and half of this dam's 75 is 37.5, together exactly 87.5, so the
    // minimum itself is enough. Her breed code still differs from the ram's, which keeps the lamb
    // a cross.
    addComposition(6, "DOP", 750000);
    addComposition(6, "MER", 250000);
    MasterRecord graded = lamb("DOP");
    graded.LOC.GDAMNUMB = 6;
    expectPassed(graded);
}

// Parents of different breeds without composition rows give nothing to
// compare with: the top-breed and pure-bred checks are left out.
TEST_F(ParentChecksTest, ACrossWithoutCompositionsIsNotComparedWithAnything)
{
    // The same breed and parents as the first refused cross in the test before; only the
    // composition rows are absent, and that alone makes it pass.
    MasterRecord form = lamb("MER");
    form.LOC.GDAMNUMB = 3;
    expectPassed(form);
}

// Every number a new animal must not share, with the animal or lamb found.
TEST_F(ParentChecksTest, ANewAnimalsNumbersAreUnique)
{
    // Ewe 2 carries one of each number, so whichever search finds an animal, the message must name
    // EWE-2.
    updateStored(2, [](dict::ADAMD::Record& r) {
        r.BLDNUMB = "B1";
        r.REGNUMB = "R1";
        r.TATNUMB = "T1";
        r.BNDNUMB = "BR1";
        r.INTNUMB = "I1";
        r.NAABNUMB = "N1";
        r.ELTNUMB = "EL1";
        r.HDM = "AB";
        r.YEAR = "09";
        r.SEQNUMB = "0012";
    });
    addLamb(1, 2, Date::fromYmd(2022, 7, 1), 1, "L-5");
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        // The lamb record is read back and completed here, since its tattoo and identity parts are
        // not among the values given to addLamb.
        l.rec().BNOTNUMB = 1;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        l.rec().TATNUMB = "LT1";
        l.rec().PROGHDM = "CD";
        l.rec().PROGYEAR = "10";
        l.rec().PROGSEQNUMB = "0001";
        ASSERT_EQ(l->update(), 0);
    }
    structure(1, {1, 2, 3, 0}, {2, 2, 4, 0});
    // Fills in by hand what choosing a structure would set. The positions and lengths must match
    // the structure stored for flock 1, and the parts joined by dashes must give the identity, as
    // AB, 09 and 0012 give AB-09-0012.
    const auto structured = [](MasterRecord& f, common::IdentityFields parts, const std::string& identity) {
        f.rec.STRUCTIDNO = "S";
        f.LOC.identity.position = {1, 2, 3, 0};
        f.LOC.identity.length = {2, 2, 4, 0};
        f.LAR = std::move(parts);
        f.rec.IDENNUMB = identity;
    };
    const std::string idNo = "\rIdentity No.: ";
    // The first case types the identity in small letters: the search ignores case, while the
    // message repeats it as typed.
    const ParentCase cases[] = {
        {"30.1 identity", [](auto&, auto& f) { f.rec.IDENNUMB = "ewe-2"; },
         "There is already an animal with Id No.: ewe-2", Control::Identity},
        {"30.2 a lamb's identity", [](auto&, auto& f) { f.rec.IDENNUMB = "L-5"; },
         "There is already a Lamb with this Identity Number (See Dam: EWE-2)", Control::Identity},
        {"30.3 blood number", [](auto&, auto& f) { f.rec.BLDNUMB = "B1"; },
         "There is already an animal with this DNA/Blood Number" + idNo + "EWE-2", Control::BldNumb},
        {"30.4 registration number", [](auto&, auto& f) { f.rec.REGNUMB = "R1"; },
         "There is already an animal with this Registration Number" + idNo + "EWE-2", Control::RegNumb},
        {"30.5 tattoo", [](auto&, auto& f) { f.rec.TATNUMB = "T1"; },
         "There is already an animal with this Tattoo Number" + idNo + "EWE-2", Control::TatNumb},
        {"30.5 a lamb's tattoo", [](auto&, auto& f) { f.rec.TATNUMB = "LT1"; },
         "There is already a Lamb with this Tattoo Number" + idNo + "L-5", Control::TatNumb},
        {"30.6 brand", [](auto&, auto& f) { f.rec.BNDNUMB = "BR1"; },
         "There is already an animal with this Brand Number" + idNo + "EWE-2", Control::BndNumb},
        {"30.7 international number", [](auto&, auto& f) { f.rec.INTNUMB = "I1"; },
         "There is already an animal with this International Registration Number" + idNo + "EWE-2", Control::IntNumb},
        {"30.8 NAAB number", [](auto&, auto& f) { f.rec.NAABNUMB = "N1"; },
         "There is already an animal with this National Association of Animal Breeders Number" + idNo + "EWE-2",
         Control::NaabNumb},
        {"30.9 electronic number", [](auto&, auto& f) { f.rec.ELTNUMB = "EL1"; },
         "There is already an animal with this Electronic Number" + idNo + "EWE-2", Control::EltNumb},
        {"30.10 mark, year and sequence",
         [&](auto&, auto& f) {
             // The ewe's stored identity is still EWE-2, so the search by whole identity finds
             // nothing and only the comparison of the three parts can refuse this.
             structured(f, {"AB", "09", "0012"}, "AB-09-0012");
         },
         "There is already an animal with this FDM,Year & Seq Number" + idNo + "EWE-2", Control::IdentityPart1},
        {"30.10 a lamb's mark, year and sequence",
         [&](auto&, auto& f) {
             structured(f, {"CD", "10", "0001"}, "CD-10-0001");
         },
         "There is already a Lamb with this FDM,Year & Seq Number" + idNo + "L-5", Control::IdentityPart1},
        {"30 all new",
         [&](auto&, auto& f) {
             // Mark and year are those of the lamb record and only the sequence differs. Sharing
             // two parts is allowed; all three together must be new.
             structured(f, {"CD", "10", "0002"}, "CD-10-0002");
         },
         ""},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks store nothing and these cases alter only the form, so nothing has to be put
        // back between them. E-9 is an identity that nobody has.
        MasterRecord form = newAnimal("E-9", "001");
        c.arrange(*this, form);
        if (c.message.empty())
            expectPassed(form);
        else
            expectRefused(form, c.message, c.focus);
    }
}

// A change does not find the animal itself, nor the lamb record that
// carries its identity.
TEST_F(ParentChecksTest, AChangedAnimalIsNotItsOwnDuplicate)
{
    // The last argument ties the lamb record to animal 3, so the record found under identity EWE-3
    // is the animal's own and not a duplicate.
    addLamb(1, 2, Date::fromYmd(2022, 7, 1), 1, "EWE-3", 3);
    MasterRecord form = changing(3);
    expectPassed(form);

    updateStored(2, [](dict::ADAMD::Record& r) { r.ELTNUMB = "EL1"; });
    MasterRecord again = changing(3);
    again.rec.ELTNUMB = "EL1";
    expectRefused(again, "There is already an animal with this Electronic Number\rIdentity No.: EWE-2",
                  Control::EltNumb);
    // The electronic number is cleared so that the identity of ewe 2 is the only clash left on the
    // form.
    again.rec.ELTNUMB.clear();
    again.rec.IDENNUMB = "EWE-2";
    expectRefused(again, "There is already an animal with Id No.: EWE-2", Control::Identity);
}

TEST_F(ParentChecksTest, AnAnimalWithOffspringKeepsItsSexAndBreed)
{
    // This one lamb counts for both parents: ewe 2 as its dam and, by the last argument, ram 1 as
    // its sire.
    addLamb(1, 2, Date::fromYmd(2022, 7, 1), 1, "L-1", 0, 1);
    lambed(2, 1, Date::fromYmd(2022, 7, 1));
    addStored(7, "RAM-7", "002");
    addStored(8, "L-8", "002", "DOP", Date::fromYmd(2022, 7, 1));
    // Animal 8 names ram 1 as its sire and has no dam, which gives the ram progeny through a
    // pedigree as well as through the lamb record.
    addPedigree(8, 1, 0);
    MasterRecord ewe = changing(2);
    setCode(ewe, Control::Gender, "002");
    expectRefused(ewe, "This Animal has Lambs, Progeny and/or Matings \rHer Gender cannot be changed !",
                  Control::Gender);
    // Code 003 is still a female one, so a ewe with lambs may take it.
    setCode(ewe, Control::Gender, "003");
    expectPassed(ewe);

    // A fresh form is opened so that the sex changed on the previous one does not come along and
    // only the breed differs.
    MasterRecord eweBreed = changing(2);
    eweBreed.rec.BRDCODE = "MER";
    expectRefused(eweBreed, "This Animal has Lambs, Progeny and/or Matings \rHer Breed Code cannot be changed !",
                  Control::Breed);

    MasterRecord ram = changing(1);
    setCode(ram, Control::Gender, "001");
    expectRefused(ram, "This Animal has Progeny and/or Matings \rHis Gender cannot be changed !", Control::Gender);
    MasterRecord ramBreed = changing(1);
    ramBreed.rec.BRDCODE = "MER";
    expectRefused(ramBreed, "This Animal has Progeny and/or Matings \rHis Breed Code cannot be changed !",
                  Control::Breed);

    // A ram with semen in store, or with a semen agent.
    {
        // Ram 4 has no progeny here, so the semen stock alone must hold his sex. Ram 7 below is
        // likewise held only by his agent.
        auto s = ctx().access<dict::ADCSS01A>();
        s.rec().ANIMNUMB = 4;
        ASSERT_EQ(s->insert(), 0);
    }
    MasterRecord stock = changing(4);
    setCode(stock, Control::Gender, "001");
    expectRefused(stock, "This Animal has Semen Stock...\rHis Gender cannot be changed !", Control::Gender);
    {
        auto a = ctx().access<dict::ADCSS02A>();
        a.rec().ANIMNUMB = 7;
        a.rec().AGTNUMB = 1;
        ASSERT_EQ(a->insert(), 0);
    }
    MasterRecord agent = changing(7);
    setCode(agent, Control::Gender, "001");
    expectRefused(agent, "This Animal has a Semen Agent...\rHis Gender cannot be changed !", Control::Gender);
    // Within the same sex a change is always accepted.
    MasterRecord wether = changing(4);
    // Ram 4 still has his semen stock. The guard asks whether the animal moves between male and
    // female, not whether the code changed.
    setCode(wether, Control::Gender, "004");
    expectPassed(wether);
}

TEST_F(ParentChecksTest, ABirthDateAfterTheFirstOffspringIsRefused)
{
    addLamb(1, 2, Date::fromYmd(2022, 7, 1), 1, "L-1", 0, 1);
    lambed(2, 1, Date::fromYmd(2022, 7, 1));
    MasterRecord ewe = changing(2);
    // The lamb was born on this same date, so for the dam an equal date is already too late.
    ewe.rec.BRTDATE = Date::fromYmd(2022, 7, 1);
    // Born on the day she lambed: too young to have been mated, accepted.
    port_.answer(Button::Yes);
    expectRefused(ewe, "The new Birth Date is not reconcilable\rwith the Birth Data of the Progeny...",
                  Control::BirthDate);
    ewe.rec.BRTDATE = Date::fromYmd(2020, 7, 1);
    expectPassed(ewe);
    // A ram's progeny born after the new date do not stand in the way.
    MasterRecord ram = changing(1);
    ram.rec.BRTDATE = Date::fromYmd(2019, 1, 1);
    expectPassed(ram);
    // One day after the lamb's birth on 1 July 2022, so the ram would be younger than his own
    // progeny.
    ram.rec.BRTDATE = Date::fromYmd(2022, 7, 2);
    // The pass just before left this set, so it is cleared to make the form count as unchecked
    // again.
    ram.LOC.VALIDATED = false;
    expectRefused(ram, "The new Birth Date is not reconcilable\rwith the Birth Data of the Progeny...",
                  Control::BirthDate);
}

TEST_F(ParentChecksTest, AChangedActiveStatusIsConfirmed)
{
    MasterRecord form = changing(2);
    setCode(form, Control::ActiveStatus, "013");
    // The out date goes with the new status, so that nothing but the answer to the question
    // decides between refusal and pass.
    form.rec.OUTDATE = Date::fromYmd(2024, 1, 1);
    port_.answer(Button::No);
    expectRefused(form,
                  "The Active Status of the Animal was Changed !\r\rThe 'Historical Information' menu option "
                  "should\rALWAYS in normal circumstances be used to cancel or\rreinstate an animal. This method "
                  "should only be used\rto correct corrupted data if it is not otherwise possible\r\rAccept and "
                  "Update the animal with the new Active Status",
                  Control::ActiveStatus);
    port_.answer(Button::Yes);
    expectPassed(form);
}

// A view passes without the searches of an insert or a change.
TEST_F(ParentChecksTest, AViewIsValidatedAfterItsIdentity)
{
    MasterRecord form = changing(3);
    form.request = Request::View;
    // In a change this identity is refused as that of another animal. In a view it passes, which
    // shows that the search for duplicates is left out.
    form.rec.IDENNUMB = "EWE-2";
    expectPassed(form);
    EXPECT_EQ(port_.messages().size(), 0u);
    // Its OK saves nothing.
    EXPECT_EQ(saveMasterRecord(ctx(), form, "owner"), 0);
    // The form still says EWE-2, so the stored identity proves that the save returned success
    // without writing.
    EXPECT_EQ(clip(stored(3).IDENNUMB), "EWE-3");
}

// The whole run numbers its checks in order.
TEST_F(ParentChecksTest, TheChecksRunInTheirOrder)
{
    // The numbers must start at 1 and have no gap or repeat. The counter ends one past the last
    // check, so 32 means 31 checks, and adding one means raising it.
    int expected = 1;
    for (const OkCheck& check : okChecks()) EXPECT_EQ(check.number, expected++);
    EXPECT_EQ(expected, 32);
}

}  // namespace
}  // namespace vlk::test
