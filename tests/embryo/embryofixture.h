// The embryo area's tests on a real data set: flock 1 keeping Dorpers with
// the flushing and transfer limits, a Dorper donor ewe, three Dorper rams
// and a Merino ram, surrogate ewes and an operator who flushes and
// transfers; helpers that write heats and matings, flushings and embryos as
// earlier work would have left them.
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"
#include "support/animalrows.h"

namespace vlk::test {

// Builds the rows that the embryo tests start from and gives them short helpers to add, read and
// change more. SetUp fills flock, breeds with their limits, animals and operators in that order,
// and the constants name the animals for the tests. The add helpers insert straight into a table
// and leave related rows alone, so a test that wants a transferred embryo must also write the
// mating. The reading helpers open a new handle for each call and return a copy, so they show what
// is stored at that moment.
class EmbryoTest : public SettingsTest {
protected:
    static constexpr std::uint32_t kDonor = 10;
    static constexpr std::uint32_t kRamA = 20, kRamB = 21, kRamC = 22, kMerino = 23;
    static constexpr std::uint32_t kSurrogate = 30, kSurrogate2 = 31, kMaiden = 32;

    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlockBreed(1, 1, "DOP");
        addFlockBreed(2, 1, "MER");
        // Breed rows 1 and 2 were added just above; both get the same limits, so a test's result
        // does not depend on which breed an animal has.
        for (std::uint32_t n : {1u, 2u}) {
            auto p = ctx().access<dict::HDATA01B>();
            p->clear();
            p.rec().BRDNUMB = n;
            ASSERT_EQ(p->fetch(dict::HDHBT::BRDNUMBK), 0);
            p.rec().MAXFLUSH = 21;
            p.rec().MAXEMBAGE = 8;
            // Together with MINBREDAGE this makes two steps for a maiden: below 7 she is refused,
            // and from 7 up to 10 the user is asked.
            p.rec().PUBERTYFEM = 7;
            p.rec().MINBREDAGE = 10;
            p.rec().MINVWP = 40;
            p.rec().FLSHHOPRNUMB = 1;
            p.rec().EMBHOPRNUMB = 1;
            ASSERT_EQ(p->update(), 0);
        }
        addSheep(kDonor, 1, "DOP", "DONOR-10", "001");
        // The flushings and the donor's matings written below carry lactation 2, so this number
        // must stay in step with them.
        changeAnimal(ctx(), kDonor, [](dict::ADAMD::Record& r) {
            r.BRTDATE = Date::fromYmd(2019, 3, 1);
            r.LACTNUMB = 2;
            r.LASTCALFDATE = Date::fromYmd(2024, 1, 10);
        });
        // The first pair is spelled out to fix the element type of the list; the others are
        // converted to it.
        for (auto [n, iden] : {std::pair{kRamA, "RAM-A"}, {kRamB, "RAM-B"}, {kRamC, "RAM-C"}})
            addSheep(n, 1, "DOP", iden, "002");
        addSheep(kMerino, 1, "MER", "MERINO-23", "002");
        for (auto [n, iden] : {std::pair{kSurrogate, "SURR-30"}, {kSurrogate2, "SURR-31"}}) {
            addSheep(n, 1, "DOP", iden, "001");
            // Lactation 1 is the one under which the tests add the surrogates' heats.
            changeAnimal(ctx(), n, [](dict::ADAMD::Record& r) {
                r.BRTDATE = Date::fromYmd(2020, 2, 1);
                r.LACTNUMB = 1;
                r.LASTCALFDATE = Date::fromYmd(2024, 2, 1);
            });
        }
        // She gets no lactation or birth date here; a test sets the birth date that gives the age
        // it needs.
        addSheep(kMaiden, 1, "DOP", "MAIDEN-32", "001");
        addOperator(1, "ET1", {"005"});
        addOperator(2, "HND", {"002"});
    }

    // The reference day for all dates. It is static, so lambdas without a capture can use it too.
    static Date day() { return Date::fromYmd(2025, 3, 10); }
    static Time hour(int h) { return Time::fromHms(h, 0, 0); }

    // A heat of `ewe`'s lactation, with its mating when `sire` or `impc` is given.
    std::uint32_t addHeat(std::uint32_t row, std::uint32_t ewe, std::uint16_t lactation, Date heat, Time heatTime,
                          const std::string& oesCode, Date mating = Date(), Time matingTime = Time(),
                          const std::string& impc = "", std::uint32_t sire = 0)
    {
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        auto& r = h.rec();
        r.OESNUMB = row;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = lactation;
        r.OESDATE = heat;
        r.OESTIME = heatTime;
        // Empty code text is stored as 0, meaning no code, and is not looked up. The impregnation
        // code below is treated the same way.
        r.OESCODE = oesCode.empty() ? 0 : codeNumber("OESC", oesCode);
        r.MATDATE = mating;
        r.MATTIME = matingTime;
        r.IMPREGNATION = impc.empty() ? 0 : codeNumber("IMPC", impc);
        r.SIRENUMB = sire;
        // A mating by a sire gets operator 2; without a sire the operator stays 0.
        r.MATHOPRNUMB = sire ? 2 : 0;
        // EXPECT and not ASSERT, because gtest's ASSERT cannot be used in a function that returns
        // a value. The row number in the message tells which insert failed.
        EXPECT_EQ(h->insert(), 0) << row;
        return row;
    }

    // A synchronisation mating of the donor `hoursBefore` the reference moment.
    void syncMating(std::uint32_t row, int hoursBefore, std::uint32_t sire)
    {
        // The reference moment is 10:00 on day(). With hoursBefore = 48 the result is 10:00 two
        // days earlier; with 12 it is 22:00 the evening before.
        const std::int64_t at = static_cast<std::int64_t>(day().count()) * 24 - hoursBefore + 10;
        const Date date(static_cast<std::int32_t>(at / 24));
        const Time time = hour(static_cast<int>(at % 24));
        // Heat and mating share one date and time, under the donor's lactation 2.
        addHeat(row, kDonor, 2, date, time, "007", date, time, "007", sire);
    }

    std::uint32_t addFlushing(std::uint32_t number, Date flushed, std::uint8_t usable, std::uint32_t sire1 = kRamA,
                              std::uint32_t sire2 = 0)
    {
        auto h = ctx().access<dict::ADREP04A>();
        h->clear();
        auto& r = h.rec();
        r.FLUSHNUMB = number;
        r.BDAMNUMB = kDonor;
        r.LACTNUMB = 2;
        r.SIRENUMB1 = sire1;
        r.SIRENUMB2 = sire2;
        r.FLUSHDATE = flushed;
        // The insemination lies 6 days back to agree with the embryo age of 6 below; change one
        // and the other must follow.
        r.INSEMDATE = flushed.addDays(-6);
        r.EMBRYOAGE = 6;
        r.EMBCATEGORY = "A";
        r.FHOPRNUMB = 1;
        r.NOUSEEMB = usable;
        // All usable embryos are counted as grade 1, so the grades add up to the usable number. No
        // embryo rows are written here.
        r.NOGRADE1 = usable;
        EXPECT_EQ(h->insert(), 0) << number;
        return number;
    }

    // An embryo of `flushing` in stock: morula of grade 1, frozen, Dorper.
    std::uint32_t addEmbryo(std::uint32_t number, std::uint32_t flushing, const std::string& status = "001",
                            std::uint32_t surrogate = 0, Date transfer = Date())
    {
        auto e = ctx().access<dict::ADREP04B>();
        e->clear();
        auto& r = e.rec();
        r.FLUSHNUMB = flushing;
        r.EMBNUMB = number;
        r.EMBQUALITY = codeNumber("EQTC", "M");
        r.EMBQGRADE = codeNumber("EQGC", "1");
        r.EMBSTATUS = codeNumber("EMSC", status);
        r.EMBPRESMETH = codeNumber("EPMC", "000");
        r.EMBBRDCODE = "DOP";
        r.FLASK = "FL1";
        r.CANISTER = "C2";
        r.CANE = "K" + std::to_string(number);
        // Neither the surrogate's heat nor the header's counts are touched, so a status of 002
        // given here describes one side of a transfer only.
        r.SDAMNUMB = surrogate;
        r.TRPDATE = transfer;
        EXPECT_EQ(e->insert(), 0) << number;
        return number;
    }

    dict::ADFLH::Record header(std::uint32_t number)
    {
        // Reads through a second view of the table, apart from the handle used for writing, and
        // hands back a copy that a test may change freely.
        auto h = ctx().access<dict::ADREP04AZ>();
        h->clear();
        h.rec().FLUSHNUMB = number;
        EXPECT_EQ(h->fetch(dict::ADFLHZ::FLUSHNUMBK), 0);
        return h.rec();
    }
    dict::ADFLD::Record embryo(std::uint32_t number)
    {
        auto e = ctx().access<dict::ADREP04BZ>();
        e->clear();
        e.rec().EMBNUMB = number;
        EXPECT_EQ(e->fetch(dict::ADFLDZ::EMBNUMBK), 0) << number;
        return e.rec();
    }
    std::int64_t embryoRow(std::uint32_t number)
    {
        auto e = ctx().access<dict::ADREP04B>();
        e->clear();
        e.rec().EMBNUMB = number;
        // Gives 0 when no such embryo exists. The row id is what the form and deleteEmbryo are
        // called with, so it is fetched again wherever it is needed.
        return e->fetch(dict::ADFLD::EMBNUMBK) == 0 ? e->currentRowid() : 0;
    }
    dict::ADOES::Record cycle(std::uint32_t row)
    {
        auto h = ctx().access<dict::ADOEST99>();
        h->clear();
        h.rec().OESNUMB = row;
        EXPECT_EQ(h->fetch(dict::ADOESZ::OESNUMBK), 0) << row;
        return h.rec();
    }
    void changeCycle(std::uint32_t row, const std::function<void(dict::ADOES::Record&)>& change)
    {
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        h.rec().OESNUMB = row;
        ASSERT_EQ(h->fetch(dict::ADOES::OESNUMBK), 0);
        // The change works on the record just fetched, so fields it does not set keep their stored
        // values when the row is updated.
        change(h.rec());
        ASSERT_EQ(h->update(), 0);
    }
    std::vector<std::string> messageTexts()
    {
        // Copies the texts in the order in which port_ holds the messages, so a test can compare
        // the whole list at once.
        std::vector<std::string> texts;
        for (const auto& m : port_.messages()) texts.push_back(m.text);
        return texts;
    }
};

}  // namespace vlk::test
