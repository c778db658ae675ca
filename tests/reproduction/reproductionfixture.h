// The reproduction forms' tests on a real data set: a flock (1, Dorpers) with
// the parameters the forms read, a ewe that lambed and a ram in it, operators
// with their responsibilities, semen stock, a breeding group listing the ewe,
// and reproduction rows written as an earlier session would have left them.
#pragma once

#include "support/animalrows.h"
#include "support/refusedwrite.h"
#include "support/samerecord.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04D.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"

namespace vlk::test {

// Builds the stored data the form tests start from and offers helpers to extend, change and read
// it back. SetUp prepares the breed parameters, animals and operators; a test then adds cycle
// rows, recommendations, stock or nominations as it needs them. Cycle rows are first prepared in
// memory by addRow and reach the table only through store. The remaining helpers make writes fail
// on purpose and check what the messages, the error log and the form hold afterwards.
class ReproductionTest : public SettingsTest {
protected:
    // SetUp creates these three animals in flock 1, so tests can refer to them without adding
    // them.
    static constexpr std::uint32_t kEwe = 10;
    static constexpr std::uint32_t kRam = 20;
    static constexpr std::uint32_t kMaiden = 11;

    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlockBreed(1, 1, "DOP");
        // This follows addFlockBreed because params expects to fetch an existing row for breed
        // number 1.
        params([](dict::HDHBT::Record& p) {
            p.MINVWP = 40;
            p.MINCYCLE = 14;
            p.MAXCYCLE = 20;
            p.RESGESTATION = 45;
            p.ABOGESTATION = 100;
            p.AVGGESTATION = 147;
            p.MAXGESTATION = 155;
            p.DAYSPD1 = 30;
            p.PUBERTYFEM = 7;
            p.PUBERTYMALE = 6;
            p.MINBREDAGE = 8;
            // With 2, 1 and 1, the recommended sire changes after two services, then after three,
            // then after four.
            p.AIS1STBULL = 2;
            p.AIS2NDBULL = 1;
            p.AIS3RDBULL = 1;
            p.SSREORDER = 5;
            p.SSLREORDER = 10;
        });
        addEwe(kEwe, "EWE-10", Date::fromYmd(2020, 4, 1), lambed_, 2);
        // The empty lambing date and lactation 0 make this the ewe that has not lambed, whose days
        // in milk show as an age in months.
        addEwe(kMaiden, "EWE-11", Date::fromYmd(2023, 1, 1), Date(), 0);
        addRam(kRam, "RAM-20", Date::fromYmd(2019, 6, 1));
        addOperator(1, "OBS", {"002"});
        addOperator(2, "AI", {"004"});
        addOperator(3, "PD", {"006"});
        addOperator(4, "WGT", {"012"});
    }

    // Fetches the breed row, lets the caller change it and writes it back, so fields the caller
    // leaves alone keep their stored values. A test can call it again to alter a single limit.
    void params(const std::function<void(dict::HDHBT::Record&)>& change)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
        // the other void helpers here.
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        change(b.rec());
        ASSERT_EQ(b->update(), 0);
    }
    void addEwe(std::uint32_t number, const std::string& iden, Date born, Date lambed, std::uint16_t lactation)
    {
        // The sheep has to be added first, since the dates and statuses are then set by changing
        // its stored row.
        addSheep(number, 1, "DOP", iden, "001");
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.LASTCALFDATE = lambed;
            r.LACTNUMB = lactation;
            r.FERTSTATUS = 1;
            r.ACTSTATUS = 1;
        });
    }
    void addRam(std::uint32_t number, const std::string& iden, Date born)
    {
        addSheep(number, 1, "DOP", iden, "002");
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.FERTSTATUS = 1;
            r.ACTSTATUS = 1;
        });
    }
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        changeAnimal(ctx(), number, change);
    }
    dict::ADAMD::Record stored(std::uint32_t number)
    {
        return storedAnimal(ctx(), number);
    }
    // A row as an earlier session wrote it; its parts follow what is given.
    dict::ADOES::Record& addRow(std::uint32_t number, Date heat, Time heatTime = Time::fromHms(8, 0),
                                std::uint32_t ewe = kEwe, std::uint16_t lactation = 2)
    {
        // The row is reset before it is filled, so using a number again discards the earlier
        // contents. The returned reference stays valid while other rows are added, because a
        // std::map does not move its elements.
        auto& r = rows_[number];
        r = {};
        r.OESNUMB = number;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = lactation;
        r.OESDATE = heat;
        r.OESTIME = heatTime;
        r.OESCODE = codeNumber("OESC", "001");
        return r;
    }
    // Call addRow for the number first, and finish changing the returned row before storing it:
    // the insert takes the row as it stands, and later changes to the reference do not reach the
    // table.
    void store(std::uint32_t number)
    {
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        m.rec() = rows_[number];
        ASSERT_EQ(m->insert(), 0) << number;
    }
    std::optional<dict::ADOES::Record> row(std::uint32_t number)
    {
        // Reads through the reproduction code's own cycleRow, so tests see a stored row the way
        // that function returns it.
        return reproduction::cycleRow(ctx(), number);
    }
    // The ewe's "N" recommendation of 1 February 2024: the ram first with
    // code "001", then `second` with "002" when given.
    void addRecommendation(std::uint32_t second = 0)
    {
        auto rec = ctx().access<dict::ADREP03A>();
        rec->clear();
        rec.rec().ANIMNUMB = kEwe;
        rec.rec().RECOTYPE = "N";
        rec.rec().RECODATE = Date::fromYmd(2024, 2, 1);
        rec.rec().SIRENUMB1 = kRam;
        rec.rec().RECOCODE1 = codeNumber("SIRC", "001");
        // Zero means no second sire, and the second pair of fields then stays as clear left it.
        if (second != 0) {
            rec.rec().SIRENUMB2 = second;
            rec.rec().RECOCODE2 = codeNumber("SIRC", "002");
        }
        ASSERT_EQ(rec->insert(), 0);
    }
    // The header figure is given separately and is not summed from the canisters, so a test can
    // make the two disagree.
    void addStock(std::uint32_t sire, Decimal header, const std::vector<std::pair<std::string, Decimal>>& canisters)
    {
        auto h = ctx().access<dict::ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h.rec().SEMSTOCK = header;
        ASSERT_EQ(h->insert(), 0);
        auto d = ctx().access<dict::ADCSS01B>();
        for (const auto& [canister, stock] : canisters) {
            d->clear();
            // Row numbers run on across calls within a test: two canisters for the first sire get
            // 1 and 2, and the next sire's begin at 3. These are the numbers canister() expects.
            d.rec().STKNUMB = ++stockRows_;
            d.rec().ANIMNUMB = sire;
            d.rec().FLASK = "F1";
            d.rec().CANISTER = canister;
            d.rec().SEMSTOCK = stock;
            ASSERT_EQ(d->insert(), 0);
        }
    }
    // The straws the sire's stock header holds, set as other work left them.
    void setHeaderStock(std::uint32_t sire, Decimal stock)
    {
        auto h = ctx().access<dict::ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        ASSERT_EQ(h->fetch(dict::ADSSH::ANIMNUMBK), 0);
        h.rec().SEMSTOCK = stock;
        ASSERT_EQ(h->update(), 0);
    }
    dict::ADSSH::Record header(std::uint32_t sire)
    {
        auto h = ctx().access<dict::ADSHDR99>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        // EXPECT is used because a GoogleTest ASSERT cannot stand in a function that returns a
        // value. After a failed fetch the record is still returned, with the failure reported.
        EXPECT_EQ(h->fetch(dict::ADSSHZ::ANIMNUMBK), 0);
        return h.rec();
    }
    // The argument is the row number given out by addStock, not the canister's name.
    Decimal canister(std::uint32_t row)
    {
        auto d = ctx().access<dict::ADSDTL99>();
        d->clear();
        d.rec().STKNUMB = row;
        EXPECT_EQ(d->fetch(dict::ADSSDZ::STKNUMBK), 0);
        return d.rec().SEMSTOCK;
    }
    // Breeding group 7 with sub-group 70 listing the ewe for cycle row `row`.
    void nominate(std::uint32_t ewe, std::uint32_t row, std::uint8_t pregnant = 0)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = 7;
        g.rec().GROUPCODE = "BG7";
        // The group and its sub-group are created only on the first call, so several ewes can be
        // nominated in one test.
        if (g->fetch(dict::HDBGT::GROUPNUMBK) != 0) {
            // The record is cleared and its keys are set again, so the insert does not depend on
            // what the failed fetch left in it.
            g->clear();
            g.rec().GROUPNUMB = 7;
            g.rec().GROUPCODE = "BG7";
            ASSERT_EQ(g->insert(), 0);
            auto s = ctx().access<dict::HDATA04B>();
            s->clear();
            s.rec().SUBGRPNUM = 70;
            s.rec().GROUPNUMB = 7;
            s.rec().SUBGRPCDE = "S70";
            ASSERT_EQ(s->insert(), 0);
        }
        auto n = ctx().access<dict::HDATA04D>();
        n->clear();
        n.rec().SUBGRPNUM = 70;
        n.rec().ANIMNUMB = ewe;
        n.rec().OESNUMB = row;
        // The pregnancy value goes only into the nomination; the group's NOPREG count is not
        // raised here.
        n.rec().PREGSTATUS = pregnant;
        n.rec().MULTPROG = pregnant;
        ASSERT_EQ(n->insert(), 0);
        // The ewe's own record must name the same group as the nomination, or the two would
        // disagree about where she belongs.
        animal(ewe, [](dict::ADAMD::Record& r) { r.BRDGNUMB = 7; });
    }
    // The breeding group's pregnant ewes and the nominated ewe's state.
    std::pair<std::uint16_t, std::uint8_t> groupCount(std::uint32_t ewe)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = 7;
        EXPECT_EQ(g->fetch(dict::HDBGT::GROUPNUMBK), 0);
        auto n = ctx().access<dict::HDATA04D>();
        n->clear();
        n.rec().SUBGRPNUM = 70;
        n.rec().ANIMNUMB = ewe;
        // The nomination is found by sub-group and ewe together, so nominate must have been called
        // for this ewe before.
        EXPECT_EQ(n->fetch(dict::HDBGE::SUBGRPANIMNUMBK), 0);
        return {g.rec().NOPREG, n.rec().PREGSTATUS};
    }
    // Inserts into or updates of the table refused for the rest of the test, on either store.
    void refuseInsertsInto(const std::string& table) { ASSERT_TRUE(refusals_.add(db(), "INSERT", table)); }
    void refuseUpdatesOf(const std::string& table) { ASSERT_TRUE(refusals_.add(db(), "UPDATE", table)); }
    // Lets a test refuse a write, look at the form, and then repeat the same write successfully.
    void liftRefusals() { refusals_.lift(); }
    test::Refusals refusals_;
    void TearDown() override
    {
        // Refusals are placed on the base fixture's database, so they are lifted before the base
        // class tears down.
        refusals_.lift();
        SettingsTest::TearDown();
    }
    // Every message shown so far came after its transaction ended.
    void expectNothingShownInTransaction()
    {
        // Each message carries the number of transactions open when it was shown. With no messages
        // the check passes, so a test that expects one must also look at its text.
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }
    // Gives an empty string when nothing was shown, so the last message is not asked for on an
    // empty list.
    std::string lastText() { return port_.messages().empty() ? std::string() : port_.lastMessage().text; }
    // The error log's newest row.
    dict::GDERR::Record lastLogged()
    {
        auto log = ctx().access<dict::GDERRLOG>();
        // Reading in date and time order makes the last row read the newest one. An empty log
        // returns a default record.
        log->setOrder(dict::GDERR::LOGDATETIMEK);
        dict::GDERR::Record last;
        while (log->next() == 0) last = log.rec();
        return last;
    }
    // A form whose write was refused holds its row as typed, and its row as
    // read as read (after message 42: what is stored now); OK's checks are to
    // pass again.
    template <class Form>
    void expectAsTyped(const TableDecl& table, const Form& typed, const Form& now, int refusal)
    {
        // Comparing lists of field names instead of whole records makes a failure print which
        // fields differ.
        EXPECT_EQ(differingFields(table, typed.rec, now.rec), std::vector<std::string>{});
        // After a change by someone else the form takes over the stored row as its new starting
        // point, so asRead may rightly differ from the earlier copy.
        if (refusal != ErrorCode::ChangedByOther) {
            EXPECT_EQ(differingFields(table, typed.asRead, now.asRead), std::vector<std::string>{});
        }
        EXPECT_EQ(now.request, typed.request);
        // The flag must be down again, or the next OK would skip its checks on the row still being
        // edited.
        EXPECT_FALSE(now.validated);
    }

    // Counted from this lambing, days in milk reach the MINVWP of 40 on 19 February 2024; earlier
    // dates are shaded red.
    Date lambed_ = Date::fromYmd(2024, 1, 10);
    // Holds the rows prepared by addRow, by row number, until store inserts them.
    std::map<std::uint32_t, dict::ADOES::Record> rows_;
    std::uint32_t stockRows_ = 0;
};

}  // namespace vlk::test
