/*
 * Tests the lookups that supply the particulars of a notification: breed and sibling gender, flock
 * prefix or suffix, parents' credentials, blood typing number, termination reason and feedlot
 * codes. The fixture writes lambings, memberships, periods and animal details into the data set,
 * and each test then runs a table of inputs against the expected text or number. Most tests also
 * separate an empty input, which gives an empty or default result, from a record that cannot be
 * read, which ends the procedure with a logged error.
 */
#include "common/registry/notificationparticulars.h"

#include <map>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01C.h"
#include "common/registry/registryfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

class NotificationParticulars : public RegistryTest {
protected:
    void addLambing(std::uint32_t notification, std::uint32_t dam, Date date, const std::string& gender)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = notification;
        l.rec().ANIMNUMB = dam;
        l.rec().CALFDATE = date;
        l.rec().GENDER = gender.empty() ? 0 : codeNumber("GENC", gender);
        ASSERT_EQ(l->insert(), 0);
    }
    void addMembership(std::uint32_t number, std::uint16_t flock, const std::string& breed)
    {
        auto m = ctx().access<dict::HDATA01B>();
        m->clear();
        m.rec().BRDNUMB = number;
        m.rec().HRDNUMB = flock;
        m.rec().BRDCODE = breed;
        ASSERT_EQ(m->insert(), 0);
    }
    // The first argument is the number given to addMembership, not a flock number. An empty Date
    // as the end leaves the period open.
    void addPeriod(std::uint32_t membership, const std::string& text, Date from, Date to)
    {
        auto p = ctx().access<dict::HDATA01C>();
        p->clear();
        // Counting up first gives the periods numbers from 1, each different within a test, as
        // each test has a fixture of its own.
        p.rec().INTNUMB = ++periods_;
        p.rec().BRDNUMB = membership;
        p.rec().PSINDICATOR = "P";
        p.rec().PRESUFFIX = text;
        p.rec().ACTDATE = from;
        p.rec().ENDDATE = to;
        ASSERT_EQ(p->insert(), 0);
    }
    // Changes an animal that is already on file, so addAnimal has to come first. The stored row is
    // fetched before the four fields are set, which keeps its other fields through the update.
    void setParticulars(std::uint32_t animal, const std::string& registration, const std::string& name,
                        const std::string& extension, const std::string& blood)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().REGNUMB = registration;
        a.rec().NAME = name;
        a.rec().NAMEEXT = extension;
        a.rec().BLDNUMB = blood;
        ASSERT_EQ(a->update(), 0);
    }
    std::uint32_t periods_ = 0;
};

TEST_F(NotificationParticulars, ProgenyBreedCodeFallsBackOnlyForABlankBreed)
{
    addBreed("YAK", "YK1", "059");
    struct Case {
        const char* fallback;
        const char* breed;
        const char* code;
        const char* species;
    };
    // The breed given wins over the fallback, and lower case still finds it: "mer" gives MER, not
    // TOG. Only an empty or blank breed turns to the fallback.
    const Case cases[] = {
        {"MER", "YAK", "YK1", "059"}, {"YAK", "  ", "YK1", "059"}, {"YAK", "", "YK1", "059"},
        {"TOG", "mer", "MER", "021"}, {"UNK", "", "UNK", "000"},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a species that was not written would show as "old".
        std::string species = "old";
        EXPECT_EQ(GetProgenyBreedCode(ctx(), c.fallback, c.breed, &species), c.code) << c.fallback << "/" << c.breed;
        EXPECT_EQ(species, c.species);
    }
    // UNK was found in the cases above; with its record gone the same fallback ends the procedure.
    removeBreed("UNK");
    expectEnds([&] { GetProgenyBreedCode(ctx(), "UNK", ""); }, "GetProgenyBreedCode", 1, "GDATA01A",
               "Unable to Read Breed Code (UNK) record");
    // A breed that is given but not on file does not turn to the fallback MER, and the message
    // shows it without its trailing blank.
    expectEnds([&] { GetProgenyBreedCode(ctx(), "MER", "ZZZ "); }, "GetProgenyBreedCode", 1, "GDATA01A",
               "Unable to Read Breed Code (ZZZ) record");
}

TEST_F(NotificationParticulars, SiblingGenderIsTheFirstOtherGenderOfTheSameLambing)
{
    const Date day = Date::fromYmd(2024, 8, 1);
    // Triplets of dam 10 in key order: two kinds of female, then a male.
    addLambing(1, 10, day, "001");
    addLambing(2, 10, day, "003");
    addLambing(3, 10, day, "002");
    // Twins of one gender, beside lambs of the same dam on another day and of another dam on the day.
    addLambing(4, 20, day, "001");
    addLambing(5, 20, day, "001");
    // This male and the one of dam 21 would turn the answer for lambs 4 and 5 into "002" if the
    // day or the dam were left out of the match.
    addLambing(6, 20, day.addDays(1), "002");
    addLambing(7, 21, day, "002");
    // A single lamb.
    addLambing(8, 30, day, "002");

    struct Case {
        std::uint32_t dam;
        std::uint32_t notification;
        const char* gender;
    };
    // Lamb 1 is "001", so the first other gender is "003" of lamb 2; lambs 2 and 3 both get "001"
    // from lamb 1. Where no sibling differs, as with the twins of dam 20 and the single lamb, the
    // result is the lamb's own gender.
    const Case cases[] = {
        {10, 1, "003"}, {10, 2, "001"}, {10, 3, "001"},
        {20, 4, "001"}, {20, 5, "001"},
        {30, 8, "002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSiblingGender(ctx(), day, c.dam, c.notification), codeNumber("GENC", c.gender))
            << c.notification;
    EXPECT_EQ(GetSiblingGender(ctx(), day, 10, 99), 0);   // no such notification
}

TEST_F(NotificationParticulars, PrefixOrSuffixValidOnTheDate)
{
    addMembership(4, 2, "MER");   // another flock's membership, numbered below
    addMembership(5, 1, "MER");
    addMembership(6, 1, "DOP");   // no periods at all
    addPeriod(4, "Elsewhere", Date::fromYmd(2000, 1, 1), Date());
    addPeriod(5, "Oldfield", Date::fromYmd(2019, 1, 1), Date::fromYmd(2019, 12, 31));
    // The first 18 characters are "Greenacres Merino" and the blank after it; the expected text
    // has 17, without that blank.
    addPeriod(5, "Greenacres Merino Stud Xy", Date::fromYmd(2021, 1, 1), Date());

    struct Case {
        Date date;
        const char* text;
    };
    // Both the first and the last day belong to a period, as the two Oldfield cases show.
    const Case cases[] = {
        {Date::fromYmd(2019, 1, 1), "Oldfield"},    {Date::fromYmd(2019, 12, 31), "Oldfield"},
        {Date::fromYmd(2020, 6, 1), ""},            // after the last day of the period before
        {Date::fromYmd(2018, 6, 1), ""},            // before the first: another membership's period is no match
        {Date::fromYmd(2030, 1, 1), "Greenacres Merino"},   // open, cut to 18 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFlockPrefixSuffix(ctx(), 1, "MER", "ZA1", c.date), c.text) << c.date.count();
    // A membership without periods gives an empty text, whereas flock 3 below has no membership at
    // all and ends the procedure.
    EXPECT_EQ(GetFlockPrefixSuffix(ctx(), 1, "DOP", "ZA1", Date::fromYmd(2022, 1, 1)), "");
    // Stored leading blanks are kept.
    addMembership(7, 1, "SAM");
    addPeriod(7, "  Hilltop", Date::fromYmd(2021, 1, 1), Date());
    EXPECT_EQ(GetFlockPrefixSuffix(ctx(), 1, "SAM", "ZA1", Date::fromYmd(2022, 1, 1)), "  Hilltop");

    expectEnds([&] { GetFlockPrefixSuffix(ctx(), 3, "MER", "ZA123  ", Date::fromYmd(2022, 1, 1)); },
               "GetFlockPrefixSuffix", 1, "HDATA01B", "Unable to read Flock/Breed record for: ZA123");
}

TEST_F(NotificationParticulars, ParentsCredentials)
{
    struct Case {
        const char* registration;
        const char* name;
        const char* extension;
        const char* number;
        const char* fullName;
    };
    // The registration comes back as ten digits filled with zeros, and as all zeros when it is
    // empty or holds anything but digits between its outer blanks. "000001234567890" has 15
    // characters but only ten digits that count, so it fits; "12345678901" has eleven and gives
    // ten "#". Name and extension are trimmed and joined by one blank, with none when either is
    // empty.
    const Case cases[] = {
        {"123", "Bella", "", "0000000123", "Bella"},
        {" 42 ", " Bella ", " II ", "0000000042", "Bella II"},
        {"", "", "Ext", "0000000000", "Ext"},
        {"AB12", "A", "B", "0000000000", "A B"},
        {"12 34", "A", "", "0000000000", "A"},
        {"000001234567890", "A", "", "1234567890", "A"},   // leading zeros are no digits of the number
        {"12345678901", "A", "", "##########", "A"},        // too long: never cut into another number
    };
    // Stored with blanks on both sides to show that the identity is returned without them.
    addAnimal(1, " ZA1 ");
    for (const Case& c : cases) {
        setParticulars(1, c.registration, c.name, c.extension, "");
        std::string name, identity;
        EXPECT_EQ(GetAnimalCredentials(ctx(), 1, &name, &identity), c.number) << c.registration;
        EXPECT_EQ(name, c.fullName);
        EXPECT_EQ(identity, "ZA1");
    }
    // Animal 0 is no error, unlike 77 below: it gives an empty number and must clear both texts,
    // hence the "old" they start with.
    std::string name = "old", identity = "old";
    EXPECT_EQ(GetAnimalCredentials(ctx(), 0, &name, &identity), "");
    EXPECT_EQ(name + identity, "");
    expectEnds([&] { GetAnimalCredentials(ctx(), 77); }, "GetAnimalCredentials", 23, "ADATA01A",
               "Unable to Read Parent's Master Animal record");
}

TEST_F(NotificationParticulars, BloodTypingNumber)
{
    addAnimal(1, "ZA1");
    // The leading blank goes before the cut to ten characters. Cutting first would leave "
    // DNA123456", one digit short of the expected "DNA1234567".
    setParticulars(1, "", "A", "", " DNA123456789XY");
    EXPECT_EQ(GETANIMALDNABLOODTYPING(ctx(), 1), "DNA1234567");
    setParticulars(1, "", "A", "", "B12");
    EXPECT_EQ(GETANIMALDNABLOODTYPING(ctx(), 1), "B12");
    EXPECT_EQ(GETANIMALDNABLOODTYPING(ctx(), 0), "");
    expectEnds([&] { GETANIMALDNABLOODTYPING(ctx(), 77); }, "GETANIMALDNABLOODTYPING", 24, "ADATA01A",
               "Unable to Read Progeny's Master Animal record");
}

TEST_F(NotificationParticulars, LactationTerminationReasons)
{
    struct Case {
        const char* code;
        std::uint16_t count;
        const char* registry;
    };
    // For 817, 818 and 819 the expected value follows the count: 239 gives "02", 240 and 270 give
    // "11", and 271 gives "01". The other codes are tried with a count of 0.
    const Case cases[] = {
        {"001", 0, "01"},   {"024", 0, "24"},   {"025", 0, "99"},   {"031", 0, "99"}, {"032", 0, "32"},
        {"035", 0, "99"},   {"036", 0, "36"},   {"039", 0, "99"},   {"040", 0, "40"}, {"046", 0, "46"},
        {"047", 0, "99"},   {"049", 0, "49"},   {"060", 0, "60"},   {"908", 0, "60"}, {"907", 0, "05"},
        {"902", 0, "08"},   {"817", 239, "02"}, {"818", 240, "11"}, {"819", 270, "11"}, {"817", 271, "01"},
        {"ABC", 0, "99"},
    };
    std::map<std::string, std::uint16_t> numbers;
    for (const Case& c : cases) {
        // 817 stands in the table twice; the map keeps its number, so the code is added only once.
        if (!numbers.count(c.code)) numbers[c.code] = addCode("LTRC", "000", c.code);
        EXPECT_EQ(GetVozeLactTerReason(ctx(), numbers[c.code], c.count), c.registry) << c.code << " " << c.count;
    }
    // Number 0 gives the default "99" without an error, while a number that is not on file ends
    // the procedure.
    EXPECT_EQ(GetVozeLactTerReason(ctx(), 0, 0), "99");   // no reason recorded
    expectEnds([&] { GetVozeLactTerReason(ctx(), 59999, 0); }, "GetVozeLactTerReason", 1, "GDATA02A",
               "Unable to Obtain Termination Reason");
}

TEST_F(NotificationParticulars, FeedlotCodes)
{
    // The feedlot numbers do not run in step with the gender codes: "003" gives "04" and "004"
    // gives "03". Genders without a feedlot code give two blanks.
    const std::pair<const char*, const char*> genders[] = {
        {"001", "01"}, {"002", "02"}, {"003", "04"}, {"004", "03"}, {"005", "  "}, {"000", "  "}};
    for (const auto& [code, feedlot] : genders)
        EXPECT_EQ(GetFLotGender(ctx(), codeNumber("GENC", code)), feedlot) << code;
    // Number 0 gives an empty text, not the two blanks of a gender that is on file but has no
    // feedlot code.
    EXPECT_EQ(GetFLotGender(ctx(), 0), "");
    // The error is logged under GetExtSystemCodeData, not under the name of the function called
    // here.
    expectEnds([&] { GetFLotGender(ctx(), 59999); }, "GetExtSystemCodeData", 1, "GDATA02A",
               "Unable to Read System Code Record (59999)");

    // A blank breed gives an empty text, an unmatched one two blanks. Case does not matter, VRO
    // and VRS share "VR", and "MERX" is not cut down to MER.
    const std::pair<const char*, const char*> breeds[] = {
        {"", ""},       {"   ", ""},     {"MER", "ME"}, {"mer", "ME"}, {"SXS", "XX"}, {"DOP", "DR"}, {"KRK", "KA"},
        {"SMG", "SN"}, {"VRO", "VR"},   {"VRS", "VR"}, {"PRX", "DM"}, {"SAM", "VM"}, {"UNK", "  "}, {"GXG", "  "},
        {"MERX", "  "},
    };
    for (const auto& [breed, feedlot] : breeds) EXPECT_EQ(GetFLotBreed(breed), feedlot) << breed;
}

}  // namespace
}  // namespace vlk::test
