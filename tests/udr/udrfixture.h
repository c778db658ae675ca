// A small flock with the user-defined reports' seeded catalogue, and helpers
// that store layouts, selections and their rows as the design windows do.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "runtime/fixedstring.h"
#include "udr/buildreport.h"
#include "udr/definitions.h"

namespace vlk::test {

// What a stored criterion compares with, and a stored column.
struct Value {
    std::string text{};
    std::int64_t units = 0;   // of 4 places
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::uint8_t logical = 0;
};
struct Column {
    std::string picture = "@s14";
    std::uint16_t width = 14;
    std::string total = "N";
    std::string totalPicture{};
    std::uint8_t sort = 0;
    std::string sortPicture{};
    std::uint16_t sortWidth = 0;
    std::string heading1 = "Heading";
    std::string heading2{};
};
class UdrTest : public FlockTest {
protected:
    // The catalogue's field `name` (its FLDNAME) of the table labelled `table`.
    std::uint32_t field(std::string_view table, std::string_view name)
    {
        auto t = ctx().access<dict::GDATA00C>();
        t->clear();
        t.rec().TABNAME = std::string(table);
        EXPECT_EQ(t->fetch(dict::GDTAB::TABNAMEK), 0) << table;
        auto f = ctx().access<dict::GDATA00D>();
        f->clear();
        f.rec().TABNUMB = t.rec().TABNUMB;
        f.rec().FLDNAME = std::string(name);
        EXPECT_EQ(f->fetch(dict::GDFLD::TABNUMBFLDNAMEK), 0) << table << " " << name;
        return f.rec().FLDNUMB;
    }
    std::uint16_t category(const std::string& code) { return codeNumber("UDRC", code); }

    dict::GURSH::Record addSelection(std::uint32_t number, const std::string& identity, const std::string& code = "001")
    {
        auto h = ctx().access<dict::GUSER08A>();
        h->clear();
        h.rec().SELNUMB = number;
        h.rec().SELIDEN = identity;
        h.rec().SELDESC = "Selection " + identity;
        h.rec().SELCATEG = category(code);
        EXPECT_EQ(h->insert(), 0);
        return h.rec();
    }
    void addCriterion(std::uint32_t selection, std::uint8_t sequence, std::uint32_t fieldNumber, std::uint8_t op,
                      const Value& value = {}, std::uint8_t boolean = 1)
    {
        auto d = ctx().access<dict::GUSER08B>();
        d->clear();
        d.rec().SELNUMB = selection;
        d.rec().SEQNUMB = sequence;
        d.rec().FLDNUMB = fieldNumber;
        d.rec().CONDOPER = op;
        d.rec().BOOLOPER = boolean;
        d.rec().STRVALUE = value.text;
        d.rec().NUMVALUE = Decimal::fromUnits(value.units, 4);
        d.rec().DATVALUE = Date(value.date);
        d.rec().TIMVALUE = Time(value.time);
        d.rec().LOGVALUE = value.logical;
        EXPECT_EQ(d->insert(), 0);
    }

    dict::GUSRH::Record addLayout(std::uint32_t number, const std::string& identity, const std::string& code = "001",
                                  const std::string& order = "A")
    {
        auto h = ctx().access<dict::GUSER07A>();
        h->clear();
        h.rec().REPNUMB = number;
        h.rec().REPIDEN = identity;
        h.rec().REPDESC = "Layout " + identity;
        h.rec().REPCATEG = category(code);
        h.rec().REPSORTSEQ = order;
        EXPECT_EQ(h->insert(), 0);
        return h.rec();
    }
    void addColumn(std::uint32_t layout, std::int16_t sequence, std::uint32_t fieldNumber, const Column& c = {})
    {
        auto d = ctx().access<dict::GUSER07B>();
        d->clear();
        d.rec().REPNUMB = layout;
        d.rec().SEQNUMB = sequence;
        d.rec().FLDNUMB = fieldNumber;
        d.rec().HEADLINE1 = c.heading1;
        d.rec().HEADLINE2 = c.heading2;
        d.rec().PICTURE = c.picture;
        d.rec().PRTWIDTH = c.width;
        d.rec().SUMAVGFLD = c.total;
        d.rec().SAPICTURE = c.totalPicture;
        d.rec().SORTFIELD = c.sort;
        d.rec().SORTPICTURE = c.sortPicture;
        d.rec().SORTWIDTH = c.sortWidth;
        EXPECT_EQ(d->insert(), 0);
    }

    // The error text of the last row of the error log, "" when it has none.
    std::string loggedError()
    {
        auto log = ctx().access<dict::GDERRLOG>();
        log->setPhysicalOrder();
        std::string last;
        while (log->next() == 0) last = std::string(clip(log.rec().ERROR_));
        return last;
    }
};

// The rows of a member's build, with columns and criteria made as the
// dispatcher loads them from the catalogue.
class MemberBuild : public UdrTest {
protected:
    using Rows = std::vector<std::vector<std::string>>;

    static dict::GDFLD::Record catalogued(const std::string& name, char type)
    {
        dict::GDFLD::Record f;
        f.FLDTYPE = std::string(1, type);
        f.PREFIXFIELD = name;
        if (name.rfind("ADCFF:", 0) == 0) f.CFFNAME = name.substr(6);   // a computed field's function
        return f;
    }
    static dict::GDTAB::Record tableOf(const std::string& name)
    {
        dict::GDTAB::Record t;
        t.TABPREFIX = name.substr(0, name.find(':'));
        return t;
    }
    // Columns of "PREFIX:FIELD" and their type; "N" columns marked `total`
    // ("S" or "A"), sort columns of width 10 as `sorts` lists (1 based).
    static std::vector<udr::ReportColumn> columns(const std::vector<std::pair<std::string, char>>& fields,
                                                  const std::string& total = "N",
                                                  std::initializer_list<std::size_t> sorts = {})
    {
        std::vector<udr::ReportColumn> out;
        for (const auto& [name, type] : fields) {
            dict::GUSRD::Record stored;
            stored.PICTURE = type == 'D' ? "@d06B" : type == 'N' ? "@n8.2" : "@s14";
            stored.PRTWIDTH = 14;
            stored.SUMAVGFLD = type == 'N' ? total : "N";
            stored.SAPICTURE = "@n10.2";
            for (const std::size_t at : sorts)
                if (at == out.size() + 1) {
                    stored.SORTFIELD = 1;
                    stored.SORTWIDTH = 10;
                    stored.SORTPICTURE = type == 'N' ? "@n010" : "@s10";
                }
            out.push_back(udr::makeColumn(stored, catalogued(name, type), tableOf(name), std::int16_t(out.size() + 1)));
        }
        return out;
    }
    // A text column of the look-up whose field `shown` ("ADAMDA:IDENNUMB")
    // the record's field `own` ("ADREP:SIRENUMB") names, as column `sequence`.
    // A related-animal column names its statistic and the table "ADRAT".
    static udr::ReportColumn lookUpColumn(const std::string& own, const std::string& shown, std::int16_t sequence,
                                          const std::string& statistic = {})
    {
        dict::GUSRD::Record stored;
        stored.PICTURE = "@s14";
        stored.PRTWIDTH = 14;
        stored.SUMAVGFLD = "N";
        dict::GDFLD::Record f = catalogued(own, 'S');
        f.EXPRELFLD = shown;
        f.CFFNAME = statistic;
        dict::GDTAB::Record t = tableOf(own);
        if (!statistic.empty()) t.TABPREFIX = "ADRAT";
        return udr::makeColumn(stored, f, t, sequence);
    }
    // A criterion on `name` of `type`: `op` against a text or a number of 4 places.
    static udr::Criterion criterion(const std::string& name, char type, std::uint8_t op, const std::string& text,
                                    std::int64_t units, std::uint8_t sequence)
    {
        dict::GURSD::Record stored;
        stored.CONDOPER = op;
        stored.STRVALUE = text;
        stored.NUMVALUE = Decimal::fromUnits(units, 4);
        return udr::makeCriterion(stored, catalogued(name, type), tableOf(name), sequence);
    }
    static udr::Criterion everyAnimal() { return criterion("ADAMD:IDENNUMB", 'S', 4, "NONE SUCH", 0, 1); }

    udr::BuiltRows built(std::uint8_t category, std::vector<udr::ReportColumn> c, std::vector<udr::Criterion> criteria)
    {
        udr::Selection selection(ctx(), std::move(criteria), Date::fromYmd(2025, 1, 1));
        const udr::BuildMember* member = udr::buildMember(category);
        EXPECT_NE(member, nullptr) << int(category);
        udr::ReportBuild run(ctx(), *member, std::move(c), selection, Date::fromYmd(2025, 1, 1));
        return run.run();
    }
    Rows build(std::uint8_t category, std::vector<udr::ReportColumn> c, std::vector<udr::Criterion> criteria)
    {
        Rows rows;
        for (udr::ReportRow& r : built(category, std::move(c), std::move(criteria)).rows)
            rows.push_back(std::move(r.cells));
        return rows;
    }

    // A record of table T as `set` makes it.
    template <class T, class Set>
    void add(Set set)
    {
        auto t = ctx().access<T>();
        t->clear();
        set(t.rec());
        ASSERT_EQ(t->insert(), 0);
    }

    // Animal `ewe` (on file) in lactation `lactations`, with a heat on 1 April
    // of 2021, 2022, ... in each lactation from the first.
    void heatInEachLactation(std::uint32_t ewe, std::uint16_t lactations)
    {
        auto animal = ctx().access<dict::ADATA01A>();
        animal->clear();
        animal.rec().ANIMNUMB = ewe;
        ASSERT_EQ(animal->fetch(dict::ADAMD::ANIMNUMBK), 0);
        animal.rec().LACTNUMB = lactations;
        ASSERT_EQ(animal->update(), 0);
        for (std::uint16_t lactation = 1; lactation <= lactations; ++lactation)
            add<dict::ADREP02A>([&](dict::ADOES::Record& r) {
                r.OESNUMB = lactation;
                r.ANIMNUMB = ewe;
                r.LACTNUMB = lactation;
                r.OESDATE = Date::fromYmd(2020 + lactation, 4, 1);
            });
    }
};

}  // namespace vlk::test
