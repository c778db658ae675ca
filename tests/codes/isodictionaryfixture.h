// ISO data dictionaries on a new installation: helpers that add a
// dictionary and what it holds, and a picture of every dictionary table to
// show that something left them as they were.
#pragma once

#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08A.h"
#include "dictionary/generated/GDATA08B.h"
#include "dictionary/generated/GDATA08C.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

// What an item links to; 0 for none.
struct ItemLinks {
    // Braces fill these in the order group, unit, type, user table. The widths match the link
    // fields of the item record.
    std::uint16_t group = 0, unit = 0, type = 0;
    std::uint32_t userTable = 0;
};

// Fills the dictionary tables by direct inserts, without the form members. Codes and item numbers
// are therefore passed in their stored form, such as 000001 for a user table and 00000001 for an
// item. Each add helper clears the record, sets its fields and inserts it; those whose record has
// its own number return it, so that the caller can link to it. Dictionaries come first, then the
// records they hold, then the links between them.
class IsoDictionaryTest : public FlockTest {
protected:
    std::uint32_t next_ = 100;   // internal numbers, so that each kind has some taken before

    std::uint32_t addDictionary(const std::string& code, const std::string& version, const std::string& desc = "")
    {
        auto t = ctx().access<dict::GDATA07A>();
        t->clear();
        // The counter is raised before use, so the first number is 101. All kinds share it, so a
        // group and a unit made here never have the same number, and a mixed-up link shows.
        t.rec().DICTNUMB = ++next_;
        t.rec().DICTCODE = code;
        t.rec().DICTVER = version;
        t.rec().DICTDESC = desc;
        // EXPECT and not ASSERT, since ASSERT leaves with a plain return and does not compile in a
        // function that returns a value.
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DICTNUMB;
    }
    std::uint32_t addUserTable(std::uint32_t dict, const std::string& code, const std::string& desc = "Codes")
    {
        auto t = ctx().access<dict::GDATA07F>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().DDUTNUMB = ++next_;
        t.rec().UTCODE = code;
        t.rec().UTDESC = desc;
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DDUTNUMB;
    }
    std::uint16_t addType(std::uint32_t dict, const std::string& code)
    {
        auto t = ctx().access<dict::GDATA07E>();
        t->clear();
        t.rec().DICTNUMB = dict;
        // The field has 16 bits while the counter has 32. The cast loses nothing as long as a test
        // stays below 65536 numbers.
        t.rec().DDFTNUMB = static_cast<std::uint16_t>(++next_);
        t.rec().TYPECODE = code;
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DDFTNUMB;
    }
    std::uint16_t addUnit(std::uint32_t dict, const std::string& code, const std::string& formula = "")
    {
        auto t = ctx().access<dict::GDATA07D>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().DDUDNUMB = static_cast<std::uint16_t>(++next_);
        t.rec().UNITCODE = code;
        t.rec().UNITFORM = formula;
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DDUDNUMB;
    }
    std::uint16_t addGroup(std::uint32_t dict, const std::string& name)
    {
        auto t = ctx().access<dict::GDATA07C>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().DDTGNUMB = static_cast<std::uint16_t>(++next_);
        t.rec().TABLEGROUP = name;
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DDTGNUMB;
    }
    // Returns the internal number DDINUMBER, which addLink needs, and not the eight-digit DDINUMB
    // that is passed in.
    std::uint32_t addItem(std::uint32_t dict, const std::string& number, const std::string& desc,
                          std::uint16_t length = 4, ItemLinks links = {})
    {
        auto t = ctx().access<dict::GDATA07B>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().DDINUMBER = ++next_;
        t.rec().DDINUMB = number;
        t.rec().DDIDESC = desc;
        t.rec().DDILEN = length;
        // Fixed values other than 0, one of them negative, so that a copy which drops a field or
        // its sign is noticed.
        t.rec().DDIMIN = -40;
        t.rec().DDIMAX = 40;
        t.rec().DDIRO = 1;
        // With the default links all four numbers are 0, and the item points to nothing.
        t.rec().DDTGNUMB = links.group;
        t.rec().DDUDNUMB = links.unit;
        t.rec().DDFTNUMB = links.type;
        t.rec().DDUTNUMB = links.userTable;
        // Made from the item's number, so each item has its own text, such as "Notes of 00000001".
        t.rec().DDINotes = "Notes of " + number;
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DDINUMBER;
    }
    std::uint32_t addSubset(std::uint32_t dict, const std::string& code, const std::string& event,
                            const std::string& desc = "")
    {
        auto t = ctx().access<dict::GDATA08A>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().DDSNUMB = ++next_;
        t.rec().DDSUBSET = code;
        t.rec().DDSSEVENT = event;
        t.rec().DDSSDESC = desc;
        EXPECT_EQ(t->insert(), 0);
        return t.rec().DDSNUMB;
    }
    // Ties a subset to an item by their internal numbers. The field number stays 0 unless the
    // caller gives one.
    void addLink(std::uint32_t subset, std::uint32_t item, std::uint32_t field = 0)
    {
        auto t = ctx().access<dict::GDATA08B>();
        t->clear();
        t.rec().DDSNUMB = subset;
        t.rec().DDINUMBER = item;
        t.rec().FLDNUMB = field;
        EXPECT_EQ(t->insert(), 0);
    }
    // The row belongs to a user table through that table's number and names no dictionary.
    void addPartyCode(std::uint32_t userTable, const std::string& category, const std::string& code,
                      const std::string& userCode, const std::string& desc = "Theirs")
    {
        auto t = ctx().access<dict::GDATA08C>();
        t->clear();
        t.rec().DDUTNUMB = userTable;
        t.rec().PRXCATEG = category;
        t.rec().PRXCODE = code;
        t.rec().USERCODE = userCode;
        t.rec().UCDESC = desc;
        EXPECT_EQ(t->insert(), 0);
    }
    // The first catalogue field, with its number and name.
    std::pair<std::uint32_t, std::string> someField()
    {
        auto f = ctx().access<dict::GDATA00D>();
        f->clear();
        // Reading in key order after a clear starts at the beginning of the key, so the same field
        // comes back on each call. It relies on the catalogue having rows in a new data set.
        f->setOrder(dict::GDFLD::FLDNUMBERK);
        EXPECT_EQ(f->next(), 0);
        return {f.rec().FLDNUMB, f.rec().PREFIXFIELD};
    }

    // Every row of the dictionary tables, as text.
    std::vector<std::string> picture()
    {
        // Two pictures are equal just when the rows agree in content, number and order.
        std::vector<std::string> rows;
        for (const TableDecl* decl : {&dict::GDATA07A::decl(), &dict::GDATA07B::decl(), &dict::GDATA07C::decl(),
                                      &dict::GDATA07D::decl(), &dict::GDATA07E::decl(), &dict::GDATA07F::decl(),
                                      &dict::GDATA08A::decl(), &dict::GDATA08B::decl(), &dict::GDATA08C::decl()}) {
            auto& t = ctx().manager(*decl);
            // Clearing and setting the order again starts the reading at the table's first row,
            // wherever an earlier use had left it.
            t.clear();
            t.setPhysicalOrder();
            while (t.next() == 0) {
                // The table's label comes first, so rows with the same values in two tables remain
                // different.
                std::string row(decl->label);
                for (std::size_t f = 0; f < decl->fields.size(); ++f) {
                    const SqlValue v = elementSqlValue(*decl, t.record(), static_cast<int>(f), 0);
                    row += '|';
                    // Numbers and text are written out; a value of another kind leaves just its
                    // separator.
                    if (const auto* i = std::get_if<std::int64_t>(&v)) row += std::to_string(*i);
                    if (const auto* s = std::get_if<std::string>(&v)) row += *s;
                }
                rows.push_back(row);
            }
        }
        return rows;
    }
    long long count(const TableDecl& decl, KeyId key, std::int64_t value)
    {
        const auto rowids = ctx().manager(decl).rowidsWhere(key.index, {SqlValue(value)});
        // -1 means that the lookup gave no answer, so a failed read cannot pass for a count of 0.
        return rowids ? static_cast<long long>(rowids->size()) : -1;
    }
};

}  // namespace vlk::test
