// The service registers from a work table of females: the rows and their
// averages, the conception figures of the pregnant animals and the summary
// per service sire on pages of its own.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/HDATA01A.h"
#include "reports/reportfixture.h"
#include "reports/registers/serviceregisters.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Passed to the registers as today, so the printed pages do not depend on the clock.
const Date kServiceRegistersToday = Date::fromYmd(2026, 12, 19);

// One row of the work table in the test's terms. The defaults describe a pregnant female without
// service sire, donor, mass or days lactating, so a test states only what its figures depend on.
struct Female {
    std::string iden;
    std::uint16_t services = 0;
    std::string status = "P";
    std::uint32_t sire = 0;
    std::string sireIden;
    std::uint16_t daysLactating = 0;
    Decimal mass;
    std::string donorIden;
};

class ServiceRegisters : public ReportTest {
protected:
    // Stores one female as a work row. The arguments are positional, so reaching a later one, such
    // as the mass, means spelling out those before it.
    void add(std::string iden, std::uint16_t services, std::string status = "P", std::uint32_t sire = 0,
             std::string sireIden = {}, std::uint16_t daysLactating = 0, Decimal mass = {}, std::string donorIden = {})
    {
        const Female f{std::move(iden), services, std::move(status), sire,
                       std::move(sireIden), daysLactating, mass, std::move(donorIden)};
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        // The sort key is the identity whatever sort field a test requests. The requested field
        // therefore shows in the heading, while the rows stay in identity order, read forwards or
        // backwards.
        r.STRSORT = f.iden;
        r.IDENNUMB = f.iden;
        r.NOSERVICES = f.services;
        r.PREGSTATUS = f.status;
        // In this work table the animal number is the service sire's, not the female's, and 0
        // means she has none.
        r.ANIMNUMB = f.sire;
        r.BULLIDEN = f.sireIden;
        r.BDAMIDEN = f.donorIden;
        // The sire's name is derived from his identity, ZULU becoming "Sire ZULU", and stays blank
        // without one.
        r.NAME = f.sireIden.empty() ? "" : "Sire " + f.sireIden;
        r.DAYSLACTAT = f.daysLactating;
        r.WEIGHT = f.mass;
        ASSERT_EQ(w->insert(), 0);
    }
    // Prints the register the flag selects and returns the previewed document. The rows are left
    // to the caller, so one set can be printed several times.
    const PageDocument& print(bool pregnant, const std::string& type, std::uint8_t direction = 1,
                              std::uint8_t sortField = 1)
    {
        // A new host for each print keeps an earlier preview from passing for this one. Take the
        // document and its pages again after every call, because the host they came from has been
        // replaced.
        host_ = HeadlessReportHost();
        ServiceRegisterRequest request;
        request.type = type;
        request.direction = direction;
        request.sortField = sortField;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ((pregnant ? PrintServiceRegisterPreg : PrintServiceRegisterOpen)(ctx(), host_, request, kServiceRegistersToday),
                  Response::Completed);
        return previewed();
    }
};

TEST_F(ServiceRegisters, ThreeConceptionsOfOneTwoAndThreeServicesGiveTheirFigures)
{
    add("EWE-1", 1, "P", 0, "", 10);
    add("EWE-2", 2, "P", 0, "", 11);
    // Her zero days lactating count as not known: the average is 21 over 2 animals, not 21 over 3,
    // which would print 7.
    add("EWE-3", 3, "P", 0, "", 0);
    const PageDocument& doc = print(true, "D");
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(columnAt(page, 11), (std::vector<std::string>{"EWE-1", "EWE-2", "EWE-3"}));
    EXPECT_EQ(valueAfter(page, "Number of Animals .:"), "3");
    // Six services for three conceptions give 6 / 3 = 2.00, and the rate is the inverse, 3 / 6 =
    // 50.00 %.
    EXPECT_EQ(valueAfter(page, "Total Services per Conception .:"), "2.00");
    EXPECT_EQ(valueAfter(page, "Conception Rate (%) .:"), "50.00");
    // Each of these is the share of the conceptions reached at that service, here one of three. A
    // share or an average with nothing behind it prints blank instead of zero, as the next two
    // captions show.
    EXPECT_EQ(valueAfter(page, "1st Service Conception Rate (%) .:"), "33.33");
    EXPECT_EQ(valueAfter(page, "2nd Service Conception Rate (%) .:"), "33.33");
    EXPECT_EQ(valueAfter(page, "3rd Service Conception Rate (%) .:"), "33.33");
    EXPECT_EQ(valueAfter(page, "4+ Service Conception Rate (%) .:"), "");
    EXPECT_EQ(valueAfter(page, "Average Open Days .:"), "");
    // 10 and 11 days lactating: 10.5 rounds up, under the column.
    EXPECT_EQ(valueAfter(page, "Averages .:"), "11");
    EXPECT_EQ(findText(page, "Sire Summary"), nullptr);
    EXPECT_NE(findText(page, "Service Register - Pregnant Animals"), nullptr);
    EXPECT_NE(findText(page, "All the Flocks"), nullptr);
    EXPECT_NE(findText(page, "Sorted by Identity Number - Ascending"), nullptr);
}

TEST_F(ServiceRegisters, TheSireSummaryFollowsOnItsOwnPageInSireOrder)
{
    // ZULU is met first but must print after ALPHA, so the summary cannot simply follow the order
    // of the rows.
    add("EWE-1", 1, "P", 7, "ZULU");
    add("EWE-2", 1, "M", 7, "ZULU");
    add("EWE-3", 1, "P", 3, "ALPHA");
    add("EWE-4", 1, "X", 3, "ALPHA");   // neither mated nor pregnant: no sire count
    // A female without a sire adds no line to the summary and nothing to its totals, which would
    // otherwise show three pregnant.
    add("EWE-5", 1, "P", 0, "");
    const PageDocument& doc = print(true, "B");
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_NE(findText(doc.pages[0], "Number"), nullptr);
    const Page& sires = doc.pages[1];
    EXPECT_NE(findText(sires, "Service Register - Pregnant Animals"), nullptr);
    EXPECT_EQ(findText(sires, "Number"), nullptr);   // no column headings
    EXPECT_EQ(findText(sires, "Sorted by Identity Number - Ascending"), nullptr);
    // The summary's own heading stands at the same x as the identities, so it opens the list.
    EXPECT_EQ(columnAt(sires, 34), (std::vector<std::string>{"Sire Identity", "ALPHA", "ZULU"}));
    EXPECT_EQ(valueAfter(sires, "ALPHA"), "Sire ALPHA");
    const TextItem* zulu = findText(sires, "ZULU");
    std::vector<std::string> zuluLine;
    for (const TextItem* t : textsOf(sires))
        if (t->y == zulu->y) zuluLine.push_back(t->text);
    // After identity and name come the mated, the pregnant and their sum: EWE-2 is the one mated,
    // EWE-1 the one pregnant.
    EXPECT_EQ(zuluLine, (std::vector<std::string>{"ZULU", "Sire ZULU", "1", "1", "2"}));
    std::vector<std::string> totals;
    const TextItem* caption = findText(sires, "Sire Summary Totals .:");
    ASSERT_NE(caption, nullptr);
    for (const TextItem* t : textsOf(sires))
        if (t->y == caption->y && t != caption) totals.push_back(t->text);
    // One mated (EWE-2) and two pregnant (EWE-1 and EWE-3) make three; EWE-4's status keeps her
    // out of every figure.
    EXPECT_EQ(totals, (std::vector<std::string>{"1", "2", "3"}));
}

// One sire is a summary too: without it a summary-only register printed nothing.
TEST_F(ServiceRegisters, ASummaryOfOneSirePrints)
{
    add("EWE-1", 1, "P", 7, "ZULU");
    add("EWE-2", 2, "M", 7, "ZULU");
    // Both types print the summary alone, so it takes the first page and no female is listed. They
    // differ in the title, where C names open and pregnant animals together.
    for (const char* type : {"S", "C"}) {
        const PageDocument& doc = print(false, type);
        ASSERT_EQ(doc.pageCount(), 1u) << type;
        const Page& page = doc.pages[0];
        EXPECT_NE(findText(page, "Sire Summary"), nullptr) << type;
        EXPECT_EQ(findText(page, "EWE-1"), nullptr) << type;
        EXPECT_EQ(findText(page, std::string(type) == "C" ? "Service Register Summary - Open and Pregnant Animals"
                                                          : "Service Register Summary - Open Animals") != nullptr,
                  true)
            << type;
    }
}

TEST_F(ServiceRegisters, TheOpenRegisterAveragesMassAndReadsDescendingWhenAsked)
{
    add("EWE-1", 0, "O", 0, "", 0, Decimal::fromUnits(605, 1));
    add("EWE-2", 0, "O", 0, "", 0, Decimal::fromUnits(610, 1));
    // Without a mass she is left out of the average but still counted as an animal: (60.5 + 61.0)
    // / 2 = 60.75 prints as 60.8, where dividing by three would give 40.5.
    add("EWE-3", 0, "O", 0, "", 0, Decimal());
    const Page& page = print(false, "D", 2, 6).pages.at(0);
    // The captions under the rows share the first column's x and so end the list. The two blanks
    // after "Averages:" are part of the printed text and are needed for a match.
    EXPECT_EQ(columnAt(page, 11), (std::vector<std::string>{"EWE-3", "EWE-2", "EWE-1", "Averages:  ", "Number of Animals:"}));
    EXPECT_NE(findText(page, "Sorted by Last Lamping Date - Descending"), nullptr);
    EXPECT_EQ(valueAfter(page, "Averages:  "), "60.8");   // over the two weighed
    EXPECT_EQ(valueAfter(page, "Number of Animals:"), "3");
    EXPECT_EQ(findText(page, "Total Services per Conception .:"), nullptr);
}

// A register of ten thousand females and more counts them whole under both
// registers' averages, where five places showed "#####".
TEST_F(ServiceRegisters, ALargeFlocksNumberOfAnimalsPrintsWhole)
{
    // Starting at 100000 gives every identity the same number of digits, so text order and numeric
    // order agree.
    for (int i = 0; i < 12345; ++i) add("EWE-" + std::to_string(100000 + i), 1, "P");
    for (const bool pregnant : {true, false}) {
        const PageDocument& doc = print(pregnant, "D");
        // The count stands under the last rows, so only the last page is loaded for it. Its
        // caption differs between the two registers.
        const Page last = doc.pages.load(doc.pageCount() - 1);
        EXPECT_EQ(valueAfter(last, pregnant ? "Number of Animals .:" : "Number of Animals:"), "12,345") << pregnant;
        EXPECT_EQ(countText(doc, "#####"), 0) << pregnant;
    }
}

// The longest sort lines of both registers print whole beside the flock.
TEST_F(ServiceRegisters, TheLongestSortLinesPrintWhole)
{
    add("EWE-1", 1);
    struct Case {
        bool pregnant;
        std::uint8_t sort;
        std::uint8_t direction;
        const char* shown;
    };
    // Direction 2 reads descending and 1 ascending. The sort line belongs to the heading, so the
    // single ewe is enough for every case.
    const Case cases[] = {
        {true, 16, 2, "Sorted by Projected Lambing Interval - Descending"},
        {true, 16, 1, "Sorted by Projected Lambing Interval - Ascending"},
        {false, 16, 2, "Sorted by Projected Lamping Interval - Descending"},
        {true, 15, 2, "Sorted by Projected Wean Date - Descending"},
        {true, 14, 2, "Sorted by Expected Lamb Date - Descending"},
        {true, 11, 2, "Sorted by Impregnation Code - Descending"},
        {false, 6, 2, "Sorted by Last Lamping Date - Descending"},
    };
    for (const Case& c : cases) {
        const PageDocument& doc = print(c.pregnant, "D", c.direction, c.sort);
        EXPECT_NE(findText(doc.pages.at(0), c.shown), nullptr) << c.shown;
    }
}

// Identities of fourteen capitals print whole in their columns, each clear
// of the column after it, on both registers: the female's, her service
// sire's and her embryo donor's. Two sires of one flock and year differ only
// in their last figures.
TEST_F(ServiceRegisters, IdentitiesOfTheirWidestCharactersPrintWholeInTheirColumns)
{
    // Fourteen of the widest capital test the width of the ewe's column; the sire and donor are
    // fourteen characters too, in the usual form of an identity.
    const std::string ewe(14, 'W'), sire = "MWWM-2024-0017", donor = "WMMW-2023-0042";
    add(ewe, 1, "P", 7, sire, 0, {}, donor);
    for (const bool pregnant : {true, false}) {
        const Page& page = print(pregnant, "D").pages.at(0);
        // The width is measured in the text's own font, so a value printed in a smaller size is
        // judged by the room it really takes.
        const auto endOf = [this](const TextItem& t) { return t.x + host_.measure().width(t.text, t.font); };
        for (const std::string& shown : {ewe, sire, donor}) {
            const TextItem* item = findText(page, shown);
            ASSERT_TRUE(item) << pregnant << " " << shown;
            // The text must end inside its own column, which keeps it clear of the next; the small
            // allowance only absorbs rounding.
            EXPECT_LE(endOf(*item), item->x + item->width + 1e-6) << pregnant << " " << shown;
        }
    }
}

TEST_F(ServiceRegisters, TheHeadingNamesTheFlockAndOnlyTheDirectionForAnUnknownSort)
{
    {
        auto herd = ctx().access<dict::HDATA01A>();
        herd->clear();
        herd.rec().HRDNUMB = 4;
        herd.rec().HERDNAME = "Karoo Stud";
        ASSERT_EQ(herd->insert(), 0);
    }
    add("EWE-1", 1);
    // The request is built here because print() sets no flock. Its direction is left at the
    // default, which the heading shows as ascending.
    ServiceRegisterRequest request;
    request.flock = 4;
    request.sortField = 17;
    PrintServiceRegisterPreg(ctx(), host_, request, kServiceRegistersToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Karoo Stud"), nullptr);
    // Sort field 17 has no name, so the line holds just the separator and the direction, leading
    // blank included.
    EXPECT_NE(findText(page, " - Ascending"), nullptr);
}

}  // namespace
}  // namespace vlk::test
