// The embryo stock list and the flushing report's rows: every embryo with
// its pregnancy status and quality, the filters that narrow them, and the
// flushings compiled with their stock and sort text.
#include "embryo/embryostock.h"

#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB10.h"
#include "embryo/embryofixture.h"
#include "embryo/flushingfilter.h"
#include "runtime/formmember.h"

namespace vlk::test {
namespace {

using namespace vlk::embryo;

// Loads one small stock, six embryos from two flushings, and checks the list built from it, its
// filters and the flushing report. SetUp stores the flushings, embryos, heats and one lamb; a test
// then calls a builder, which fills a work table, and reads that table back. The pregnancy status
// is worked out from the heat and the lamb that carry the embryo's number, so those rows have to
// agree with the embryo rows. The last test drives the report's filter editor and needs only the
// animals.
class EmbryoStockTest : public EmbryoTest {
protected:
    void SetUp() override
    {
        EmbryoTest::SetUp();
        addFlushing(1, day(), 5);
        addFlushing(2, day().addDays(40), 2, kRamB);
        addEmbryo(1, 1);
        addEmbryo(2, 1, "002", kSurrogate, day());
        addEmbryo(3, 1, "002", kSurrogate2, day());
        addEmbryo(4, 1, "002", kMaiden, day());
        addEmbryo(5, 2, "003");
        addEmbryo(6, 2);
        // Embryo 2 is diagnosed positive and born, 3 diagnosed negative, 4 only mated.
        addHeat(1, kSurrogate, 1, day().addDays(-7), hour(8), "008", day(), hour(10), "004");
        // The heat is tied to its embryo by EMBNUMB, set afterwards because addHeat takes no
        // embryo number. A PDDATE with PDRESULT 1 reads as a positive diagnosis.
        changeCycle(1, [](dict::ADOES::Record& r) {
            r.EMBNUMB = 2;
            r.PDDATE = day().addDays(40);
            r.PDRESULT = 1;
        });
        addHeat(2, kSurrogate2, 1, day().addDays(-7), hour(8), "008", day(), hour(10), "004");
        // PDRESULT is left as addHeat stored it; with a PDDATE that comes out as "Negative PD",
        // while heat 3 below, without a date, gives only "Transfered".
        changeCycle(2, [](dict::ADOES::Record& r) {
            r.EMBNUMB = 3;
            r.PDDATE = day().addDays(40);
        });
        addHeat(3, kMaiden, 0, day().addDays(-7), hour(8), "008", day(), hour(10), "004");
        changeCycle(3, [](dict::ADOES::Record& r) { r.EMBNUMB = 4; });
        addSheep(40, 1, "DOP", "LAMB-OF-EMBRYO-2", "001");
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().PROGNUMB = 40;
        l.rec().OESNUMB = 1;
        l.rec().EMBNUMB = 2;
        ASSERT_EQ(l->insert(), 0);
    }
    // Keyed by embryo number, so that a test can name its row. Indexing a number that is not
    // listed adds an empty record, which is why the count of six is asserted first.
    std::map<std::uint32_t, dict::WRKA::Record> rows()
    {
        std::map<std::uint32_t, dict::WRKA::Record> out;
        auto w = ctx().access<dict::WRKTAB10>();
        w->clear();
        w->setOrder(dict::WRKA::EMBNUMBK);
        while (w->next() == 0) out[w.rec().EMBNUMB] = w.rec();
        return out;
    }
};

TEST_F(EmbryoStockTest, EveryEmbryoIsListedWithItsPregnancyStatusAndQuality)
{
    ASSERT_EQ(BldEmbryoStockTable(ctx()), 6);
    auto r = rows();
    EXPECT_EQ(r[1].PREGSTAT, "");
    // The born lamb's identity goes before the positive diagnosis and is cut to twelve characters:
    // LAMB-OF-EMBRYO-2 becomes LAMB-OF-EMBR.
    EXPECT_EQ(r[2].PREGSTAT, "LAMB-OF-EMBR");
    EXPECT_EQ(r[3].PREGSTAT, "Negative PD");
    EXPECT_EQ(r[4].PREGSTAT, "Transfered");
    EXPECT_EQ(r[1].EMBQUALITY, "M1");
    EXPECT_EQ(r[2].SDAMIDEN, "SURR-30");
    EXPECT_EQ(r[1].BDAMIDEN, "DONOR-10");
    EXPECT_EQ(r[6].SIREIDEN1, "RAM-B");
    EXPECT_EQ(r[1].FFOPRIDEN, "ET1");
    // Without its lamb the positive diagnosis is told.
    auto l = ctx().access<dict::ADREP01A>();
    l->removeAll();
    EXPECT_EQ(embryoPregnancyStatus(ctx(), 2, kSurrogate), "Positive PD");
}

TEST_F(EmbryoStockTest, TheFiltersNarrowTheList)
{
    struct Case {
        const char* name;
        std::function<void(EmbryoStockFilters&)> set;
        std::vector<std::uint32_t> kept;
    };
    // flags[0] alone keeps the embryos not transferred; locality T turns it to the transferred
    // ones. The flushing dates start a day after flushing 1, so only flushing 2, forty days on, is
    // left with embryos 5 and 6.
    const Case cases[] = {
        {"not transferred", [](EmbryoStockFilters& f) { f.flags[0] = 1; }, {1, 5, 6}},
        {"transferred", [](EmbryoStockFilters& f) { f.flags[0] = 1; f.locality = 'T'; }, {2, 3, 4}},
        {"sire one", [](EmbryoStockFilters& f) { f.flags[3] = 1; f.sire = kRamB; }, {5, 6}},
        {"status", [this](EmbryoStockFilters& f) { f.flags[7] = 1; f.status = codeNumber("EMSC", "003"); }, {5}},
        {"flask, any canister", [](EmbryoStockFilters& f) { f.flags[8] = 1; f.flask = "FL1"; }, {1, 2, 3, 4, 5, 6}},
        {"flask and canister", [](EmbryoStockFilters& f) { f.flags[8] = 1; f.flask = "FL1"; f.canister = "C9"; }, {}},
        {"transfer dates", [](EmbryoStockFilters& f) { f.flags[10] = 1; f.transferFrom = day(); }, {2, 3, 4}},
        {"flushing dates", [](EmbryoStockFilters& f) { f.flags[9] = 1; f.flushFrom = day().addDays(1); }, {5, 6}},
    };
    for (const Case& c : cases) {
        EmbryoStockFilters f;
        c.set(f);
        // Each case rebuilds the same work table, so rows left over from the case before would
        // show up in kept.
        BldEmbryoStockTable(ctx(), &f);
        std::vector<std::uint32_t> kept;
        for (const auto& [n, row] : rows()) kept.push_back(n);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST_F(EmbryoStockTest, TheFlushingReportCountsItsStockAndSortsByItsOrder)
{
    FlushingReportFilter filter;
    ASSERT_EQ(compileFlushingReport(ctx(), 3, filter), 2);
    auto w = ctx().access<dict::WRKTAB02>();
    w->clear();
    w->setOrder(dict::WRK2::STRSORTK);
    ASSERT_EQ(w->next(), 0);
    EXPECT_EQ(w.rec().INTNUMB, 1u);
    // Of flushing 1's four embryos, 2, 3 and 4 are transferred, which leaves embryo 1 in stock.
    EXPECT_EQ(w.rec().EMBSTOCK, 1);
    EXPECT_EQ(w.rec().BDAMIDENNUMB, "DONOR-10");
    EXPECT_EQ(w.rec().HOPRIDENWSH, "ET1");
    ASSERT_EQ(w->next(), 0);
    EXPECT_EQ(w.rec().INTNUMB, 2u);

    // The sire's flag is index 1 here but 3 in the stock filters, so an index cannot be carried
    // from one to the other.
    filter.flags[1] = 1;
    filter.sire = kRamB;
    EXPECT_EQ(compileFlushingReport(ctx(), 1, filter), 1);
}

// The report's filter window: a tick opens its values and unticked empties
// them, the dam and sire are held to their sex, and the dates to their order.
TEST_F(EmbryoStockTest, TheFlushingFilterKeepsItsEntriesToTheirTicks)
{
    FlushingFilterEditor e;
    e.tick(1, true);
    EXPECT_EQ(e.acceptDam(ctx(), "", port_), EntryOutcome::Lookup);   // required: the lookup opens
    EXPECT_EQ(e.acceptDam(ctx(), "RAM-A", port_), EntryOutcome::Refused);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Biological Dam is not a Female Animal");
    EXPECT_EQ(e.dam().identity, "");
    EXPECT_EQ(e.acceptDam(ctx(), "NOBODY", port_), EntryOutcome::Lookup);
    e.damLookupCancelled();
    EXPECT_EQ(e.filter().dam, 0u);
    EXPECT_EQ(e.acceptDam(ctx(), "donor-10", port_), EntryOutcome::Accepted);
    EXPECT_EQ(e.filter().dam, kDonor);
    e.tick(1, false);
    EXPECT_EQ(e.filter().dam, 0u);
    EXPECT_EQ(e.dam().identity, "");

    e.tick(2, true);
    EXPECT_EQ(e.runRefusal(port_), FlushingFilterField::Sire);
    EXPECT_EQ(port_.lastMessage().text, requiredText("Biological Sire Identity"));
    EXPECT_EQ(e.chooseSire(ctx(), kRamB, port_), EntryOutcome::Accepted);
    EXPECT_EQ(e.runRefusal(port_), FlushingFilterField::None);

    e.tick(4, true);
    EXPECT_EQ(e.acceptTo(day(), port_, day()), FlushingFilterField::From);   // no start: to the start, unsaid
    // The last argument stands for today, so one day after day() is already in the future.
    EXPECT_EQ(e.acceptFrom(day().addDays(1), port_, day()), FlushingFilterField::From);
    EXPECT_EQ(port_.lastMessage().text, "The Flushing Date cannot be a date in the Future");
    EXPECT_EQ(e.acceptFrom(day(), port_, day()), FlushingFilterField::None);
    // An end before the start sends the user back to the start, not to the end just entered.
    EXPECT_EQ(e.acceptTo(day().addDays(-1), port_, day()), FlushingFilterField::From);
    EXPECT_EQ(port_.lastMessage().text, "The End Flushing Date cannot be before the Start Flushing Date");
    e.tick(4, false);
    EXPECT_TRUE(e.filter().from.isNull() && e.filter().to.isNull());
}

}  // namespace
}  // namespace vlk::test
