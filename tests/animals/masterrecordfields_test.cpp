// What leaving each field of the master record form does: code lookups,
// reloads, locks and default dates, and the rules that refuse at once.
#include "animals/masterrecordfields.h"

#include "animalfixture.h"
#include "animals/identitynumbers.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordroutines.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "common/textutils.h"
#include "dictionary/generated/GUSER01A.h"

namespace vlk::test {
namespace {

constexpr const char* kSireNotMale = "The Selected Sire is not a Male Animal";

using namespace vlk::animals;

class FieldsTest : public AnimalTest {
protected:
    FieldOutcome leave(MasterRecord& form, Control control)
    {
        return leaveField(ctx(), form, control, port_, lookups_);
    }
};

struct LookupCase {
    const char* name;
    Control control;
    std::string typed;
    std::string code;   // the code looked up, as it stands after
    std::string breed;  // whose code the number is
    std::string category;
};

// Numbers are made three digits (a country code is not), a blank code takes
// its default, and the number and description of the code found are taken.
TEST_F(FieldsTest, CodesAreLookedUpAsTyped)
{
    const LookupCase cases[] = {
        {"horn/poll 2", Control::HornPoll, "2", "002", "000", "HORC"},
        {"blank horn/poll", Control::HornPoll, "", "999", "000", "HORC"},
        {"blank colour", Control::Colour, "", "000", "DOP", "COLC"},
        {"blank active status", Control::ActiveStatus, " ", "000", "000", "CANC"},
        {"section 51 of the breed", Control::Section, "51", "051", "DOP", "SECC"},
        {"country", Control::Country, "ZA", "ZA", "000", "CTYC"},
        {"temperament 1", Control::Temperament, "1", "001", "000", "TEMC"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        MasterRecord form = inserting();
        const CodeMember& m = *codeMember(c.control);
        (form.LOC.*m.text).code = c.typed;
        EXPECT_TRUE(leave(form, c.control).accepted);
        EXPECT_EQ((form.LOC.*m.text).code, c.code);
        EXPECT_FALSE((form.LOC.*m.text).description.empty());
        EXPECT_EQ(m.number(form.rec), codeNumber(c.category, c.code, c.breed));
    }
    EXPECT_TRUE(lookups_.opened.empty());
}

// A code not found opens its selection window; cancelled, the pair is
// cleared and the focus stays.
TEST_F(FieldsTest, ACodeNotFoundIsChosen)
{
    MasterRecord form = inserting();
    form.LOC.COUNTRY.code = "7";  // never "007"
    lookups_.answer(std::nullopt);
    const FieldOutcome cancelled = leave(form, Control::Country);
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_EQ(cancelled.focus, Control::Country);
    EXPECT_EQ(form.rec.COUNTRY, 0);
    ASSERT_EQ(lookups_.opened.size(), 1u);
    EXPECT_EQ(lookups_.opened[0].which, Lookup::SelSystemCode);
    EXPECT_EQ(lookups_.opened[0].filter.category, "CTYC");
    EXPECT_EQ(lookups_.opened[0].filter.breed, "000");

    form.LOC.IDNMETHOD.code = "77";
    lookups_.answer(Chosen{codeNumber("IDMC", "001", "DOP"), "001", "Tattoo"});
    EXPECT_TRUE(leave(form, Control::IdnMethod).accepted);
    EXPECT_EQ(lookups_.opened[1].filter.breed, "DOP");
    EXPECT_EQ(form.LOC.IDNMETHOD.code, "001");
    EXPECT_EQ(form.rec.IDNMETHOD, codeNumber("IDMC", "001", "DOP"));
    // Tattooed: the tattoo number opens and is required.
    EXPECT_FALSE(form.state(Control::TatNumb).locked);
    EXPECT_TRUE(form.state(Control::TatNumb).required);
}

// An eye pigmentation or temperament of 000, letters or nothing is no code.
TEST_F(FieldsTest, OptionalCodesAreCleared)
{
    for (const std::string typed : {"000", "AB", ""}) {
        MasterRecord form = inserting();
        setCode(form, Control::EyeCode, "999");
        form.state(Control::EyeCode).required = true;
        form.LOC.EYECODE.code = typed;
        EXPECT_TRUE(leave(form, Control::EyeCode).accepted);
        EXPECT_EQ(form.rec.EYEPIGMENT, 0);
        EXPECT_TRUE(form.LOC.EYECODE.description.empty());
        EXPECT_FALSE(form.state(Control::EyeCode).required);
    }
    // A compulsory code emptied takes its number with it.
    MasterRecord form = inserting();
    setCode(form, Control::RegStatus, "003");
    form.LOC.REGSTATUS.code.clear();
    EXPECT_TRUE(leave(form, Control::RegStatus).accepted);
    EXPECT_EQ(form.rec.REGSTATUS, 0);
    EXPECT_TRUE(lookups_.opened.empty());
}

TEST_F(FieldsTest, TheActiveStatus)
{
    MasterRecord form = inserting();
    form.LOC.ACTIVESTATUS.code = "020";
    const FieldOutcome bought = leave(form, Control::ActiveStatus);
    EXPECT_FALSE(bought.accepted);
    EXPECT_EQ(bought.focus, Control::ActiveStatus);
    EXPECT_EQ(port_.lastMessage().text, "The 'Animal Bought' Status is only applicable to the\rHistorical Information "
                                        "Transactions for the recording\rof Seller Particulars associated with "
                                        "purchased animals");
    // Taken back out, so OK refuses it as missing rather than storing it.
    EXPECT_EQ(form.rec.INHRDSTATUS, 0);
    EXPECT_TRUE(form.LOC.ACTIVESTATUS.code.empty());

    form.LOC.ACTIVESTATUS.code = "13";
    EXPECT_TRUE(leave(form, Control::ActiveStatus).accepted);
    EXPECT_EQ(form.rec.OUTDATE, Date::today());
    EXPECT_FALSE(form.state(Control::OutDate).locked);
    EXPECT_TRUE(form.state(Control::OutDate).required);

    form.LOC.ACTIVESTATUS.code = "001";
    EXPECT_TRUE(leave(form, Control::ActiveStatus).accepted);
    EXPECT_TRUE(form.rec.OUTDATE.isNull());
    EXPECT_TRUE(form.state(Control::OutDate).locked);
    EXPECT_FALSE(form.state(Control::OutDate).required);
}

TEST_F(FieldsTest, TheGenderSetsTheSexesControls)
{
    MasterRecord ewe = inserting();
    ewe.LOC.GENDER.code = "1";
    EXPECT_TRUE(leave(ewe, Control::Gender).accepted);
    EXPECT_TRUE(ewe.LOC.FEMALE);
    EXPECT_EQ(ewe.rec.RFQSTATUS, "N");
    EXPECT_FALSE(ewe.state(Control::PregStatus).locked);
    EXPECT_FALSE(ewe.state(Control::LactStatus).locked);  // a grade flock keeps lactations
    EXPECT_FALSE(ewe.state(Control::LactNumb).locked);
    EXPECT_TRUE(ewe.state(Control::NaabNumb).locked);
    EXPECT_TRUE(ewe.state(Control::ActStatus).locked);
    EXPECT_FALSE(ewe.udderNotApplicableOnly);

    MasterRecord ram = inserting();
    ram.rec.PREGSTATUS = 1;
    ram.rec.LACTNUMB = 2;
    ram.rec.EXPCALFDATE = Date::fromYmd(2024, 1, 1);
    ram.LOC.GENDER.code = "002";
    EXPECT_TRUE(leave(ram, Control::Gender).accepted);
    EXPECT_FALSE(ram.LOC.FEMALE);
    EXPECT_EQ(ram.rec.PREGSTATUS, 0);
    EXPECT_EQ(ram.rec.LACTNUMB, 0);
    EXPECT_TRUE(ram.rec.EXPCALFDATE.isNull());
    EXPECT_EQ(ram.rec.LFQSTATUS, "N");
    EXPECT_TRUE(ram.udderNotApplicableOnly);
    EXPECT_TRUE(ram.state(Control::PregStatus).locked);
    EXPECT_FALSE(ram.state(Control::NaabNumb).locked);
    EXPECT_FALSE(ram.state(Control::ActStatus).locked);
    EXPECT_FALSE(ram.state(Control::FertStatus).locked);
}

// A ewe of a flock/breed neither registered nor grade keeps no lactation status.
TEST_F(FieldsTest, ASurrogateFlocksEweHasNoLactationStatus)
{
    auto b = ctx().access<dict::HDATA01B>();
    b->clear();
    b.rec().BRDNUMB = 1;
    ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
    b.rec().REGSTATUS = "S";
    ASSERT_EQ(b->update(), 0);
    MasterRecord ewe = inserting();
    ewe.rec.LACTSTATUS = 1;
    ewe.LOC.GENDER.code = "001";
    EXPECT_TRUE(leave(ewe, Control::Gender).accepted);
    EXPECT_EQ(ewe.rec.LACTSTATUS, 0);
    EXPECT_TRUE(ewe.state(Control::LactStatus).locked);
}

TEST_F(FieldsTest, DatedCodesDateThemselvesToday)
{
    addUserCode(1, "WIA", "K01");
    addGroup(true, 5, "PG5");
    MasterRecord form = inserting();
    form.LOC.WISA.code = "K01";
    EXPECT_TRUE(leave(form, Control::Wisa).accepted);
    EXPECT_EQ(form.rec.WISA, 1);
    EXPECT_EQ(form.rec.WISADATE, Date::today());
    EXPECT_TRUE(form.state(Control::WisaDate).required);
    form.LOC.PRODGRP.code = "PG5";
    EXPECT_TRUE(leave(form, Control::ProdGroup).accepted);
    EXPECT_EQ(form.rec.PRODNUMB, 5u);
    EXPECT_EQ(form.rec.PGDATE, Date::today());
    EXPECT_FALSE(form.state(Control::PgDate).locked);

    form.LOC.WISA.code.clear();
    EXPECT_TRUE(leave(form, Control::Wisa).accepted);
    EXPECT_EQ(form.rec.WISA, 0);
    EXPECT_TRUE(form.rec.WISADATE.isNull());
    EXPECT_TRUE(form.state(Control::WisaDate).locked);
    form.LOC.PRODGRP.code.clear();
    EXPECT_TRUE(leave(form, Control::ProdGroup).accepted);
    EXPECT_TRUE(form.rec.PGDATE.isNull());
}

TEST_F(FieldsTest, ParentsAreFoundByIdentityAndMustBeOfTheirSex)
{
    addStored(1, "RAM-1", "002");
    addStored(2, "EWE-2", "001");
    addStored(3, "SPAY-3", "003");
    updateStored(2, [](dict::ADAMD::Record& r) { r.NAME = "Bella of Bergvlei, the ewe with the very long name"; });
    MasterRecord form = inserting();
    form.LOC.SIREIDENNUMB = "ram-1";
    EXPECT_TRUE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(form.LOC.SIRENUMB, 1u);
    EXPECT_EQ(form.LOC.SIREIDENNUMB, "RAM-1");
    form.LOC.GDAMIDENNUMB = "EWE-2";
    EXPECT_TRUE(leave(form, Control::GdamIden).accepted);
    EXPECT_EQ(form.LOC.GDAMNAME, "Bella of Bergvlei, the ewe wit");

    // A ewe as sire, a spayed ewe as dam: refused and cleared.
    form.LOC.SIREIDENNUMB = "EWE-2";
    const FieldOutcome ewe = leave(form, Control::SireIden);
    EXPECT_FALSE(ewe.accepted);
    EXPECT_EQ(port_.lastMessage().text, kSireNotMale);
    EXPECT_EQ(form.LOC.SIRENUMB, 0u);
    EXPECT_TRUE(form.LOC.SIREIDENNUMB.empty());
    form.LOC.SDAMIDENNUMB = "SPAY-3";
    EXPECT_FALSE(leave(form, Control::SdamIden).accepted);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Surrogate Dam is not a Female Animal");

    // Not found: chosen among the males.
    form.LOC.SIREIDENNUMB = "NOBODY";
    lookups_.answer(Chosen{1, "RAM-1", "Ram one"});
    EXPECT_TRUE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(lookups_.opened.back().which, Lookup::SelAnimals);
    EXPECT_EQ(lookups_.opened.back().filter.gender, 'M');
    EXPECT_EQ(form.LOC.SIRENUMB, 1u);
    form.LOC.GDAMIDENNUMB = "NOBODY";
    lookups_.answer(std::nullopt);
    const FieldOutcome cancelled = leave(form, Control::GdamIden);
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_EQ(cancelled.focus, Control::GdamIden);
    EXPECT_EQ(form.LOC.GDAMNUMB, 0u);

    // Blank: no parent.
    form.LOC.SIREIDENNUMB.clear();
    EXPECT_TRUE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(form.LOC.SIRENUMB, 0u);
}

// Identities are unique within a flock only: the parent the form holds (as
// stored, or picked in the selection window) stays while its identity is
// shown, though an animal of another flock with that identity comes first.
TEST_F(FieldsTest, TheParentHeldStaysBesideAnotherFlocksNamesake)
{
    addStored(1, "RAM-1", "002");
    addStored(7, "RAM-7", "002");
    updateStored(7, [](dict::ADAMD::Record& r) {
        r.HRDNUMB = 2;
        r.IDENNUMB = "RAM-1";
        r.NAME = "The ram of flock two";
    });
    addStored(8, "LAMB-8", "001");
    {
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = 8;
        p.rec().SIRENUMB = 7;
        ASSERT_EQ(p->insert(), 0);
    }
    MasterRecord lamb = changing(8);
    ASSERT_EQ(lamb.LOC.SIRENUMB, 7u);
    EXPECT_TRUE(leave(lamb, Control::SireIden).accepted);  // tabbed through
    EXPECT_EQ(lamb.LOC.SIRENUMB, 7u);
    EXPECT_EQ(lamb.LOC.SIRENAME, "The ram of flock two");

    // Picked in the selection window.
    MasterRecord form = inserting();
    form.LOC.SIRENUMB = 7;
    form.LOC.SIREIDENNUMB = "RAM-1";
    EXPECT_TRUE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(form.LOC.SIRENUMB, 7u);

    // Another identity typed over it is sought afresh.
    form.LOC.SIREIDENNUMB = "ram-1 ";
    form.LOC.SIRENUMB = 1;
    EXPECT_TRUE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(form.LOC.SIRENUMB, 1u);
    addStored(9, "RAM-9", "002");
    form.LOC.SIREIDENNUMB = "RAM-9";
    EXPECT_TRUE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(form.LOC.SIRENUMB, 9u);
    EXPECT_TRUE(lookups_.opened.empty());
}

// A parent without a recorded gender is of neither sex; the animal itself is
// no parent of its own.
TEST_F(FieldsTest, AParentWithoutAGenderOrTheAnimalItselfIsRefused)
{
    addStored(1, "RAM-1", "002");
    addAnimal(4, "NOGENDER", "009");  // a code that does not exist: gender 0
    MasterRecord form = inserting();
    form.LOC.SIREIDENNUMB = "NOGENDER";
    EXPECT_FALSE(leave(form, Control::SireIden).accepted);
    EXPECT_EQ(port_.lastMessage().text, kSireNotMale);

    MasterRecord ram = changing(1);
    ram.LOC.SIREIDENNUMB = "RAM-1";
    EXPECT_FALSE(leave(ram, Control::SireIden).accepted);
    EXPECT_EQ(port_.lastMessage().text, "An Animal cannot be it's own Sire");
    EXPECT_EQ(ram.LOC.SIRENUMB, 0u);
}

TEST_F(FieldsTest, TheBirthDate)
{
    MasterRecord form = inserting();
    form.rec.BRTDATE = Date::today().addDays(1);
    const FieldOutcome future = leave(form, Control::BirthDate);
    EXPECT_FALSE(future.accepted);
    EXPECT_EQ(port_.lastMessage().text, "The Birth Date cannot be a date in the future ?");
    form.rec.HRDNUMB = 0;
    EXPECT_EQ(leave(form, Control::BirthDate).focus, Control::Flock);

    // A structured new animal without an identity has its parts proposed.
    structure(1, {0, 1, 2, 0}, {0, 4, 4, 0});
    MasterRecord structured = inserting();
    ASSERT_EQ(clip(structured.rec.STRUCTIDNO), "S");
    structured.rec.BRTDATE = Date::fromYmd(2023, 8, 9);
    EXPECT_TRUE(leave(structured, Control::BirthDate).accepted);
    EXPECT_EQ(clip(structured.rec.IDENNUMB), "2023-0001");
    // The structure option needs the flock and the birth date first.
    structured.rec.BRTDATE = Date();
    EXPECT_EQ(leave(structured, Control::Structure).focus, Control::BirthDate);
    // Validated: the identity is left alone.
    structured.rec.BRTDATE = Date::fromYmd(2023, 8, 9);
    structured.LOC.VALIDATED = true;
    structured.LAR[1] = "0007";
    EXPECT_TRUE(leave(structured, Control::IdentityPart2).accepted);
    EXPECT_EQ(clip(structured.rec.IDENNUMB), "2023-0001");
}

TEST_F(FieldsTest, UdderStatusesOfFemales)
{
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.RFQSTATUS = "A";
    EXPECT_FALSE(leave(form, Control::RfqStatus).accepted);
    EXPECT_EQ(port_.lastMessage().text, "The 'Active' Udder Status is not applicable to Theaves");
    form.rec.LACTNUMB = 1;
    form.rec.LFQSTATUS = "N";
    const FieldOutcome ewe = leave(form, Control::LfqStatus);
    EXPECT_FALSE(ewe.accepted);
    EXPECT_EQ(ewe.focus, Control::LfqStatus);
    EXPECT_EQ(port_.lastMessage().text, "The 'Not Applicable' Udder Status is not applicable to Ewes");
    form.rec.LFQSTATUS = "D";
    EXPECT_TRUE(leave(form, Control::LfqStatus).accepted);
    MasterRecord ram = newAnimal("R-1", "002");
    ram.rec.RFQSTATUS = "A";
    EXPECT_TRUE(leave(ram, Control::RfqStatus).accepted);
}

// The registration number of a flock/breed of South Africa is checked with
// its check digit; Yes keeps an invalid one.
TEST_F(FieldsTest, TheRegistrationNumbersCheckDigit)
{
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.REGNUMB = "1234567890";
    ASSERT_EQ(common::VALIDATEREGISTRATIONNUMBER("1234567890"), 0);
    const std::string question =
        "The Number '1234567890' is not a Valid SA Registration Number.\r\r             "
        "Answer 'Yes' to Accept it or 'No' to Correct it";
    port_.answer(Button::No);
    EXPECT_EQ(leave(form, Control::RegNumb).focus, Control::RegNumb);
    EXPECT_EQ(port_.lastMessage().text, question);
    port_.answer(Button::Yes);
    EXPECT_TRUE(leave(form, Control::RegNumb).accepted);

    auto b = ctx().access<dict::HDATA01B>();
    b->clear();
    b.rec().BRDNUMB = 1;
    ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
    b.rec().COUNTRY = codeNumber("CTYC", "NA");
    ASSERT_EQ(b->update(), 0);
    const std::size_t shown = port_.messages().size();
    EXPECT_TRUE(leave(form, Control::RegNumb).accepted);
    EXPECT_EQ(port_.messages().size(), shown);
}

// The registration status opens the registration number or locks it; a
// number typed while it was open goes with the lock, so that a commercial
// or recorded animal is never stored with one it was not stored with. The
// number an animal was stored with stays whatever status it is given.
TEST_F(FieldsTest, TheRegistrationStatusOpensOrTakesTheNumber)
{
    struct Case {
        const char* status;
        bool locked, required, kept;
    };
    const Case cases[] = {
        {"001", false, true, true}, {"006", false, true, true}, {"010", false, false, true},
        {"002", true, false, false}, {"004", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        MasterRecord form = inserting();
        form.LOC.REGSTATUS.code = "003";
        ASSERT_TRUE(leave(form, Control::RegStatus).accepted);
        ASSERT_FALSE(form.state(Control::RegNumb).locked);
        form.rec.REGNUMB = "R-77";
        form.LOC.REGSTATUS.code = c.status;
        EXPECT_TRUE(leave(form, Control::RegStatus).accepted);
        EXPECT_EQ(form.state(Control::RegNumb).locked, c.locked);
        EXPECT_EQ(form.state(Control::RegNumb).required, c.required);
        EXPECT_EQ(clip(form.rec.REGNUMB), c.kept ? "R-77" : "");
    }

    addStored(3, "EWE-3", "001");
    updateStored(3, [&](dict::ADAMD::Record& r) {
        r.REGSTATUS = codeNumber("REGC", "004");
        r.REGNUMB = "OLD-1";
    });
    MasterRecord stored = changing(3);
    ASSERT_TRUE(stored.state(Control::RegNumb).locked);
    EXPECT_TRUE(leave(stored, Control::RegStatus).accepted);
    EXPECT_EQ(clip(stored.rec.REGNUMB), "OLD-1");
    // Opened and locked again, the number stored stays.
    stored.LOC.REGSTATUS.code = "001";
    EXPECT_TRUE(leave(stored, Control::RegStatus).accepted);
    stored.LOC.REGSTATUS.code = "004";
    EXPECT_TRUE(leave(stored, Control::RegStatus).accepted);
    EXPECT_EQ(clip(stored.rec.REGNUMB), "OLD-1");

    // A registered animal made commercial keeps its number; one typed over
    // it gives way to the number stored.
    addStored(4, "EWE-4", "001");
    updateStored(4, [&](dict::ADAMD::Record& r) {
        r.REGSTATUS = codeNumber("REGC", "001");
        r.REGNUMB = "5000002";
    });
    for (const char* typed : {"5000002", "5000099"}) {
        SCOPED_TRACE(typed);
        MasterRecord registered = changing(4);
        ASSERT_FALSE(registered.state(Control::RegNumb).locked);
        registered.rec.REGNUMB = typed;
        registered.LOC.REGSTATUS.code = "004";
        EXPECT_TRUE(leave(registered, Control::RegStatus).accepted);
        EXPECT_TRUE(registered.state(Control::RegNumb).locked);
        EXPECT_EQ(clip(registered.rec.REGNUMB), "5000002");
    }
}

TEST_F(FieldsTest, TheBreedReadsItsParameters)
{
    structure(2, {1, 0, 2, 0}, {2, 0, 4, 0}, "4");
    // The row's defaults of a new animal's codes, the breed's own numbers.
    auto b = ctx().access<dict::HDATA01B>();
    b->clear();
    b.rec().BRDNUMB = 2;
    ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
    b.rec().MATIDM = codeNumber("IDMC", "001", "MER");
    b.rec().CALFIDM = codeNumber("IDMC", "003", "MER");
    b.rec().COLOUR = codeNumber("COLC", "999", "MER");
    b.rec().HORNPOLL = codeNumber("HORC", "002");
    b.rec().EYEPIGMENT = 0;
    ASSERT_EQ(b->update(), 0);
    MasterRecord form = inserting();
    form.rec.EYEPIGMENT = 7;   // a default left blank leaves the field alone
    form.rec.BRDCODE = "MER";
    EXPECT_TRUE(leave(form, Control::Breed).accepted);
    EXPECT_EQ(form.LOC.BRDNUMB, 2u);
    EXPECT_EQ(form.LOC.PARMBRDCODE, "MER");
    EXPECT_EQ(form.LOC.BREEDNAME, "Merino");
    EXPECT_EQ(form.LOC.identity.separator, "/");
    EXPECT_EQ(clip(form.rec.STRUCTIDNO), "S");
    EXPECT_EQ(form.LOC.COUNTRY.code, "ZA");
    EXPECT_EQ(form.LOC.MINGESTATION, 140);
    const std::tuple<const char*, std::uint16_t, const CodeText&, const char*> defaults[] = {
        {"official identification method", form.rec.IDNMETHOD, form.LOC.IDNMETHOD, "001"},
        {"colour", form.rec.COLOUR, form.LOC.COLOUR, "999"},
        {"horn/poll", form.rec.HORNPOLL, form.LOC.HORNPOLL, "002"},
    };
    for (const auto& [what, number, text, code] : defaults) {
        EXPECT_EQ(text.code, code) << what;
        EXPECT_FALSE(text.description.empty()) << what;
        EXPECT_NE(number, 0) << what;
    }
    EXPECT_EQ(form.rec.IDNMETHOD, codeNumber("IDMC", "001", "MER"));
    EXPECT_EQ(form.rec.EYEPIGMENT, 7);
    // A tattooed animal's tattoo number is asked for, as when the method is typed.
    EXPECT_FALSE(form.state(Control::TatNumb).locked);
    EXPECT_TRUE(form.state(Control::TatNumb).required);

    // A breed the flock does not keep is chosen among its breeds.
    form.rec.BRDCODE = "BAG";
    lookups_.answer(std::nullopt);
    const FieldOutcome cancelled = leave(form, Control::Breed);
    EXPECT_EQ(cancelled.focus, Control::Breed);
    EXPECT_EQ(lookups_.opened.back().which, Lookup::SelFlockBreed);
    EXPECT_EQ(lookups_.opened.back().filter.flock, 1);
}

// A changed animal's breed-specific codes go over to the new breed; one the
// new breed does not have keeps its number, with a warning.
TEST_F(FieldsTest, AChangedBreedCarriesItsCodesOver)
{
    addStored(3, "EWE-3", "001");
    MasterRecord form = changing(3);
    form.rec.BRDCODE = "SXS";
    EXPECT_TRUE(leave(form, Control::Breed).accepted);
    EXPECT_EQ(form.rec.IDNMETHOD, codeNumber("IDMC", "003", "SXS"));
    EXPECT_EQ(form.rec.COLOUR, codeNumber("COLC", "000", "SXS"));
    EXPECT_EQ(form.rec.HBSECTION, codeNumber("SECC", "051", "DOP"));
    EXPECT_EQ(port_.lastMessage().text,
              "Unable to Obtain a Legal Section for the new Breed!\r\rThe Original Section is: 051... Please Select a "
              "new Section for the new Breed");
    EXPECT_FALSE(form.state(Control::Identity).locked);
}

TEST_F(FieldsTest, PregnancyAndLactation)
{
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.PREGSTATUS = 1;
    EXPECT_TRUE(leave(form, Control::PregStatus).accepted);
    EXPECT_TRUE(form.state(Control::ExpCalfDate).required);
    form.rec.LACTSTATUS = 1;
    form.rec.PROJDRYDATE = Date::fromYmd(2024, 1, 1);
    EXPECT_TRUE(leave(form, Control::LactStatus).accepted);
    EXPECT_TRUE(form.state(Control::ProjDryDate).required);
    EXPECT_TRUE(form.state(Control::LactNumb).required);
    form.rec.PREGSTATUS = 0;
    form.rec.EXPCALFDATE = Date::fromYmd(2024, 5, 1);
    EXPECT_TRUE(leave(form, Control::PregStatus).accepted);
    EXPECT_TRUE(form.rec.EXPCALFDATE.isNull());
    EXPECT_TRUE(leave(form, Control::LactStatus).accepted);
    EXPECT_TRUE(form.rec.PROJDRYDATE.isNull());
    EXPECT_FALSE(form.state(Control::ProjDryDate).required);
}

TEST_F(FieldsTest, TheEweFamily)
{
    {
        auto f = ctx().access<dict::ADATA01C>();
        f.rec().CFAMNUMB = 8;
        f.rec().HRDNUMB = 1;
        f.rec().FAMILY = "Rosie";
        ASSERT_EQ(f->insert(), 0);
    }
    MasterRecord form = inserting();
    form.LOC.FAMILY = "rosie";
    EXPECT_TRUE(leave(form, Control::Family).accepted);
    EXPECT_EQ(form.rec.FAMILY, 8u);
    EXPECT_TRUE(form.state(Control::Family).required);
    form.LOC.FAMILY = "Daisy";
    lookups_.answer(Chosen{8, "Rosie", ""});
    EXPECT_TRUE(leave(form, Control::Family).accepted);
    EXPECT_EQ(form.LOC.FAMILY, "Rosie");
    EXPECT_EQ(lookups_.opened.back().which, Lookup::SelEweFamily);
    form.LOC.FAMILY.clear();
    EXPECT_TRUE(leave(form, Control::Family).accepted);
    EXPECT_EQ(form.rec.FAMILY, 0u);
}

// Only a ewe (not a spayed one) is asked about the reasons she is barren.
TEST_F(FieldsTest, ABarrenEwesRemarks)
{
    MasterRecord ewe = newAnimal("E-1", "001");
    ewe.rec.FERTSTATUS = 0;
    ewe.rec.Remarks = "Lame";
    port_.answer(Button::Yes);
    lookups_.tick({codeNumber("CULC", "002")});
    EXPECT_TRUE(leave(ewe, Control::FertStatus).accepted);
    EXPECT_EQ(ewe.rec.Remarks.substr(0, 6), "Lame\r\n");
    EXPECT_NE(ewe.rec.Remarks.find("[002] - Failed to conceive (infertile)"), std::string::npos);

    MasterRecord spayed = newAnimal("E-2", "003");
    spayed.rec.FERTSTATUS = 0;
    const std::size_t shown = port_.messages().size();
    EXPECT_TRUE(leave(spayed, Control::FertStatus).accepted);
    EXPECT_EQ(port_.messages().size(), shown);
}

TEST_F(FieldsTest, AClassificationRatingNotOnFileIsRefused)
{
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.CLSRATING = "Q";
    lookups_.answer(std::nullopt);
    const FieldOutcome refused = leave(form, Control::ClsRating);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.focus, Control::ClsRating);
}

TEST_F(FieldsTest, TheTagButton)
{
    MasterRecord form = newAnimal("E-1", "001");
    EXPECT_EQ(takeTagRead(form, 'H', {true, "000123", "982000123456789"}).focus, Control::EltNumb);
    EXPECT_EQ(form.rec.IDENNUMB, "000123");
    EXPECT_EQ(form.rec.ELTNUMB, "982000123456789");
    // A failed or cancelled read keeps the tag the animal carries, and its identity.
    for (const char type : {'L', 'H'}) {
        EXPECT_EQ(takeTagRead(form, type, {false, "", ""}).focus, Control::EltNumb);
        EXPECT_EQ(form.rec.ELTNUMB, "982000123456789");
        EXPECT_EQ(form.rec.IDENNUMB, "000123");
    }
    form.rec.ELTNUMB = "kept";
    EXPECT_EQ(takeTagRead(form, ' ', {false, "", ""}).focus, Control::None);
    EXPECT_EQ(form.rec.ELTNUMB, "kept");
}

}  // namespace
}  // namespace vlk::test
