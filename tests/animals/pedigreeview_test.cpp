// The pedigree and breed composition views: the fifteen positions walked
// through the pedigree links, the status text of each animal by its sex and
// state, the breed a cross-bred animal is shown with, and the stored shares.
#include <gtest/gtest.h>

#include <string>

#include "animals/animalrecordsfixture.h"
#include "animals/breedcompositionview.h"
#include "animals/pedigreeview.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reportengine/headlesshost.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

const Date kToday = Date::fromYmd(2024, 6, 1);

class PedigreeViewTest : public AnimalRecordsTest {
protected:
    void service(std::uint32_t row, std::uint32_t ewe, std::uint16_t lactation, Date mated, Date diagnosed = Date(),
                 std::uint8_t result = 0)
    {
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        m.rec().OESNUMB = row;
        m.rec().ANIMNUMB = ewe;
        m.rec().LACTNUMB = lactation;
        m.rec().OESDATE = mated;
        m.rec().OESTIME = Time::fromHms(8, 0);
        m.rec().MATDATE = mated;
        m.rec().MATTIME = Time::fromHms(9, 0);
        m.rec().PDDATE = diagnosed;
        m.rec().PDRESULT = result;
        ASSERT_EQ(m->insert(), 0);
    }
    std::string text(std::uint32_t animal) { return animals::pedigreeText(ctx(), stored(animal), kToday); }
};

// The lines of a ram, a maiden, a pregnant and an open ewe, and of a ewe
// that has left the flock.
TEST_F(PedigreeViewTest, TheStatusTextBySexAndState)
{
    addStored(1, "RAM-1", "002");
    updateStored(1, [](dict::ADAMD::Record& r) {
        r.NAME = "Big Ram";
        r.REGNUMB = "  R123";
        r.ACTSTATUS = 1;
    });
    EXPECT_EQ(text(1), " Farm Identity: RAM-1\r\n Name: Big Ram\r\n Born: 10/05/2018\r\n Flock: 1         Breed.: DOP\r\n"
                       " Active Status: Alive, in the flock\r\n Registration Sts: Recorded animal (not registered)\r\n"
                       " Registration No.: R123\r\n Fertility Status: Fertile\r\n"
                       " Active Breeding Sire: Active Breeding Sire\r\n");

    addStored(2, "EWE-2", "001");
    EXPECT_NE(text(2).find(" Lactation Status: Theave\r\n Pregnancy Status: Open\r\n Fertility Status: Fertile\r\n"),
              std::string::npos);
    EXPECT_EQ(text(2).find("Last Lamb"), std::string::npos);

    addStored(3, "EWE-3", "001");
    updateStored(3, [](dict::ADAMD::Record& r) {
        r.LACTNUMB = 2;
        r.LACTSTATUS = 1;
        r.LASTCALFDATE = Date::fromYmd(2024, 4, 1);
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = Date::fromYmd(2024, 9, 20);
        r.PROJDRYDATE = Date::fromYmd(2024, 7, 1);
    });
    service(31, 3, 2, Date::fromYmd(2024, 4, 20));   // not diagnosed
    EXPECT_NE(text(3).find(" Lactation Status: Lactating - Lact. No.: 2\r\n Last Lamb Date: 01/04/2024  DL: 61\r\n"
                           " Pregnancy Status: Pregnant\r\n Exp Lamb Date: 20/09/2024\r\n"
                           " Proj Dry Date: 01/07/2024\r\n"),
              std::string::npos);
    service(32, 3, 2, Date::fromYmd(2024, 5, 1), Date::fromYmd(2024, 5, 30), 1);
    EXPECT_NE(text(3).find(" Pregnancy Status: Pregnant  DiL: 31\r\n"), std::string::npos);

    addStored(4, "EWE-4", "001");
    updateStored(4, [](dict::ADAMD::Record& r) {
        r.LACTNUMB = 1;
        r.FERTSTATUS = 0;
    });
    for (std::uint32_t row : {41u, 42u, 43u}) service(row, 4, 1, Date::fromYmd(2024, 1, 1).addDays(20 * row));
    EXPECT_NE(text(4).find(" Lactation Status: Dry - Lact. No.: 1\r\n Last Lamb Date: \r\n Pregnancy Status: Open (3m)\r\n"
                           " Fertility Status: Barren\r\n"),
              std::string::npos);

    updateStored(4, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "012"); });
    EXPECT_EQ(text(4).find("Lactation"), std::string::npos);
    EXPECT_NE(text(4).find(" Active Status: Sold\r\n"), std::string::npos);
}

// A cross-bred animal shows its largest share, cut to ten characters; a
// half-bred its sire's breed.
TEST_F(PedigreeViewTest, TheBreedOfACrossBredAnimal)
{
    addStored(1, "RAM-1", "002", "MER");
    addStored(2, "X-2", "001", "SXS");
    addComposition(2, "DOP", 625000);
    addComposition(2, "MER", 375000);
    EXPECT_EQ(animals::pedigreeBreedText(ctx(), stored(2)), "DOP (62.5%");
    addStored(3, "X-3", "001", "SXS");
    addComposition(3, "DOP", 500000);
    addComposition(3, "MER", 500000);
    EXPECT_EQ(animals::pedigreeBreedText(ctx(), stored(3)), "SXS");   // no sire on file
    addPedigree(3, 1, 0);
    EXPECT_EQ(animals::pedigreeBreedText(ctx(), stored(3)), "MER (50%)");
    addStored(4, "X-4", "001", "SXS");
    EXPECT_EQ(animals::pedigreeBreedText(ctx(), stored(4)), "SXS");
}

// The fifteen positions follow the pedigree links, past a parent that has no
// master record; the view keeps the animal it read.
TEST_F(PedigreeViewTest, TheFifteenPositions)
{
    addStored(1, "A-1", "001");
    addStored(3, "DAM-3", "001");
    addStored(4, "GS-4", "002");
    addStored(6, "GS-6", "002");
    addPedigree(1, 2, 3);   // the sire 2 is not on file
    addPedigree(2, 4, 5);
    addPedigree(3, 6, 7);
    const auto view = animals::ViewAnimalPedigree(ctx(), 1, kToday, port_);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->caption, "View Pedigree for: A-1");
    EXPECT_EQ(view->animals[1], 2u);
    EXPECT_TRUE(view->texts[1].empty());
    EXPECT_EQ(view->texts[3].rfind(" Farm Identity: GS-4\r\n", 0), 0u);
    EXPECT_EQ(view->texts[5].rfind(" Farm Identity: GS-6\r\n", 0), 0u);
    EXPECT_TRUE(view->texts[7].empty());
    EXPECT_EQ(animals::pedigreePrompt(6), "Maternal Sire");
    EXPECT_FALSE(animals::ViewAnimalPedigree(ctx(), 0, kToday, port_));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(animals::ViewAnimalPedigree(ctx(), 99, kToday, port_));
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to read Animal record:\r", 0), 0u);
}

// The stored shares of each position, in breed-code order with their names;
// an animal without shares shows its identity alone.
TEST_F(PedigreeViewTest, TheBreedComposition)
{
    addStored(1, "A-1", "001", "SXS");
    updateStored(1, [](dict::ADAMD::Record& r) { r.NAME = "Mixed"; });
    addStored(2, "S-2", "002");
    addComposition(1, "MER", 375000);
    addComposition(1, "DOP", 625000);
    addPedigree(1, 2, 0);
    const auto view = animals::ViewBreedComposition(ctx(), 1, port_);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->caption, "View Breed Composition for: A-1 - Mixed");
    ASSERT_EQ(view->panels[0].lines.size(), 2u);
    EXPECT_EQ(view->panels[0].lines[0].breedCode, "DOP");
    EXPECT_EQ(view->panels[0].lines[0].percentage.toString(), "62.5000");
    EXPECT_FALSE(view->panels[0].lines[0].breedName.empty());
    EXPECT_EQ(view->panels[1].identity, "S-2");
    EXPECT_TRUE(view->panels[1].lines.empty());
    EXPECT_TRUE(view->panels[2].identity.empty());
    EXPECT_EQ(animals::compositionCaption(6), "Mat:-  Grand Sire");

    addComposition(2, "ZZZ", 1000000);   // a breed not on file
    EXPECT_THROW(animals::ViewBreedComposition(ctx(), 1, port_), ProcedureHalted);
}

// Print takes the view's own animal, as read when it opened, and leaves the
// work table empty.
TEST_F(PedigreeViewTest, PrintIsOfTheViewsOwnAnimal)
{
    addStored(1, "A-1", "001");
    updateStored(1, [](dict::ADAMD::Record& r) { r.NAME = "Ann"; });
    const auto view = animals::ViewAnimalPedigree(ctx(), 1, kToday, port_);
    ASSERT_TRUE(view);
    updateStored(1, [](dict::ADAMD::Record& r) { r.NAME = "Renamed"; });
    reports::HeadlessReportHost host;
    EXPECT_EQ(animals::printPedigree(ctx(), host, *view, reports::LactationOption::Unofficial, kToday),
              Response::Completed);
    ASSERT_TRUE(host.previewed());
    ASSERT_EQ(host.previewed()->pageCount(), 1u);
    bool heading = false;
    for (const auto& item : host.previewed()->pages[0].items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) heading = heading || t->text == "A-1 - Renamed";
    EXPECT_TRUE(heading);
    EXPECT_EQ(rowsIn(dict::WRKTAB09_decl), 0);
}

}  // namespace
}  // namespace vlk::test
