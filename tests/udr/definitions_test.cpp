/*
 * Checks how stored layout columns and selection criteria are turned into working definitions, and
 * how a definition that cannot be followed is reported. The tests store rows through the fixture,
 * load them with LoadUserDefReportColumns or LoadUserDefSelections, and read the outcome from the
 * returned rows and from the messages port_ has gathered. Loading warns about a missing catalogue
 * field and goes on, while a name that resolves to nothing is kept in its column and comes out
 * later through definitionFault. A fault halts nothing until raise is called with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/generated/GDATA00D.h"
#include "runtime/procedurehalted.h"
#include "udr/definitions.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

class Definitions : public UdrTest {};

TEST_F(Definitions, StoredPositionsLoadAsOneToNInTheirOrder)
{
    // The rows are stored at positions 9, 2 and 5, out of order and with gaps, so the loaded order
    // can come neither from insertion nor from the stored number. IDENNUMB (2) becomes 1, BRTDATE
    // (5) becomes 2 and NAME (9) becomes 3.
    const GUSRH::Record layout = addLayout(1, "LAY");
    addColumn(1, 9, field("ADATA01A", "NAME"));
    addColumn(1, 2, field("ADATA01A", "IDENNUMB"));
    addColumn(1, 5, field("ADATA01A", "BRTDATE"), {.picture = "@d6", .width = 10});
    const auto columns = LoadUserDefReportColumns(ctx(), layout);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].row.SEQNUMB, 1);
    EXPECT_EQ(columns[0].row.PREFIXFIELD, "ADAMD:IDENNUMB");
    EXPECT_EQ(columns[1].row.SEQNUMB, 2);
    EXPECT_EQ(columns[1].row.FLDTYPE, "D");
    EXPECT_EQ(columns[1].row.PICTURE, "@d6");
    EXPECT_EQ(columns[2].row.SEQNUMB, 3);
    EXPECT_EQ(columns[2].row.TABPREFIX, "ADAMD");

    // Criteria follow the same rule: positions 2, 5 and 9 load as 1, 2 and 3, so the text "X"
    // stored at 9 is found at index 2.
    const GURSH::Record selection = addSelection(1, "SEL");
    addCriterion(1, 9, field("ADATA01A", "NAME"), 1, {.text = "X"});
    addCriterion(1, 2, field("ADATACFF", "CFFDAYSTOLAMB"), 2);
    addCriterion(1, 5, field("ADATA01B", "SIRENUMB"), 4);
    const auto criteria = LoadUserDefSelections(ctx(), selection);
    ASSERT_EQ(criteria.size(), 3u);
    EXPECT_EQ(criteria[0].row.SEQNUMB, 1);
    EXPECT_EQ(criteria[0].row.TABPREFIX, "ADCFF");
    EXPECT_EQ(criteria[0].row.CFFNAME, "CFFDAYSTOLAMB");
    EXPECT_EQ(criteria[1].row.PREFIXFIELD, "ADPED:SIRENUMB");
    EXPECT_EQ(criteria[2].row.STRVALUE, "X");
    EXPECT_EQ(criteria[2].row.SEQNUMB, 3);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(Definitions, ALayoutOrSelectionWithoutRowsIsToldByItsIdentity)
{
    // The identity carries trailing blanks here, and the message expected below ends in "ABC"
    // without them.
    const GUSRH::Record layout = addLayout(1, "ABC   ");
    EXPECT_TRUE(LoadUserDefReportColumns(ctx(), layout).empty());
    EXPECT_EQ(port_.lastMessage().text, "There is not any Report Layout Definition Records for: ABC");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    const GURSH::Record selection = addSelection(1, "SEL");
    EXPECT_TRUE(LoadUserDefSelections(ctx(), selection).empty());
    EXPECT_EQ(port_.lastMessage().text, "There is not any Selection Criteria Detail Records for: SEL");
}

TEST_F(Definitions, ARowWhoseFieldLeftTheCatalogueIsLeftOutWithAWarning)
{
    const GUSRH::Record layout = addLayout(1, "LAY");
    addColumn(1, 1, field("ADATA01A", "NAME"));
    // No catalogue row has this number. The column stored at 3 closes the gap and loads as 2, so
    // loaded positions stay consecutive even when a row drops out.
    addColumn(1, 2, 999999);
    addColumn(1, 3, field("ADATA01A", "IDENNUMB"));
    const auto columns = LoadUserDefReportColumns(ctx(), layout);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].row.SEQNUMB, 2);
    EXPECT_EQ(columns[1].row.PREFIXFIELD, "ADAMD:IDENNUMB");
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().text,
              "Column 2 of the Report Layout LAY names field number 999999, which the Field Definitions no longer "
              "hold.\rIt is left out of the report.");
}

TEST_F(Definitions, NamesResolveOnceAndWhatTheEngineCannotFollowIsAFault)
{
    // Catalogue rows a user changed into what no look-up or function serves.
    const auto change = [&](std::uint32_t number, const std::string& rel, const std::string& cff) {
        // The row is fetched by its number before the three names are overwritten, because update
        // rewrites the record that was last read. Both relation fields get the same text, so the
        // column's look-up has no second name to fall back on.
        auto f = ctx().access<GDATA00D>();
        f->clear();
        f.rec().FLDNUMB = number;
        ASSERT_EQ(f->fetch(GDFLD::FLDNUMBERK), 0);
        f.rec().EXPRELFLD = rel;
        f.rec().RELFIELD = rel;
        f.rec().CFFNAME = cff;
        ASSERT_EQ(f->update(), 0);
    };
    const std::uint32_t noColon = field("ADATA01A", "GENDER.CODE");
    const std::uint32_t badPrefix = field("ADATA01A", "GENDER.DESC");
    const std::uint32_t unknown = field("ADATACFF", "CFFDAYSINLAMB");
    const std::uint32_t statistic = field("ADATARAT", "MASS0");
    change(noColon, "GDSCDASYSCODE", "");
    change(badPrefix, "xyzzy:SYSCODE", "");
    change(unknown, "", "CFFDAYSINLUMB");
    change(statistic, "", "RATWAIT");

    const GUSRH::Record layout = addLayout(1, "LAY");
    std::int16_t sequence = 0;
    for (std::uint32_t f : {noColon, badPrefix, unknown, statistic, field("ADATA01A", "NAME")})
        addColumn(1, ++sequence, f);
    auto columns = LoadUserDefReportColumns(ctx(), layout);
    std::vector<std::string> faults;
    for (const ReportColumn& c : columns)
        faults.push_back(definitionFault(c) ? definitionFault(c)->error : "");
    // Sorting frees the comparison from the order of the columns. The empty text belongs to NAME,
    // the one column without a fault, and sorts first.
    std::sort(faults.begin(), faults.end());
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "",
                          "The Prime Related Look-up Record function does not cater for a Table with Prefix: XYZZY",
                          "The related table prefix & field name: GDSCDASYSCODE does not have a \":\"",
                          "Unknown Calculated Field Function Name", "Unknown Related Table Function Name"}));

    // A name as the catalogue stores it reaches its declared field once.
    const ReportColumn& plain = *std::find_if(columns.begin(), columns.end(),
                                              [](const ReportColumn& c) { return c.row.PREFIXFIELD == "ADAMD:NAME"; });
    EXPECT_EQ(plain.own.table, &ADATA01A_decl);
    EXPECT_FALSE(resolveField("ADAMD:NOSUCHFIELD"));
    // An unresolved handle can still be bound and read: it yields an empty text instead of
    // failing.
    FieldHandle unknownField = resolveField("ADAMD:NOSUCHFIELD");
    bind(unknownField, ctx());
    EXPECT_EQ(std::get<std::string>(valueOf(unknownField)), "");

    // Met, the fault is told and logged, and ends what met it.
    const Fault fault = *definitionFault(columns.front());
    EXPECT_THROW(raise(ctx(), fault), ProcedureHalted);
    EXPECT_EQ(loggedError(), fault.error);
}

// A computed criterion's fault is told under its step of the selection.
TEST_F(Definitions, AComputedCriterionsFaultNamesItsStep)
{
    struct Case {
        const char* name;
        char type;
        std::uint8_t op;
        std::uint16_t step;
        const char* error;
    };
    // Operator 7 is the substring comparison, and 2, 3, 5 and 6 are the ordering ones. The step
    // depends on the function as well as the operator: 7 gives step 2 for CFFDAYSTOLAMB but 11 for
    // CFFVWPENDDATE. CFFCONCEIVEDCODE appears with type S in four rows and with N in the last,
    // where the type itself is the fault.
    const Case cases[] = {
        {"CFFDAYSTOLAMB", 'N', 7, 2, "Substring Comparison not applicable to Numeric Fields"},
        {"CFFNOMASTITISINCIDENTS", 'S', 1, 6, "Unknown Field Type"},
        {"CFFVWPENDDATE", 'D', 7, 11, "Substring Comparison not applicable to Date Fields"},
        {"CFFCONCEIVEDCODE", 'S', 2, 14, "Less than not applicable to String Fields"},
        {"CFFCONCEIVEDCODE", 'S', 3, 15, "Greater than not applicable to String Fields"},
        {"CFFCONCEIVEDCODE", 'S', 5, 16, "Less than or equal to not applicable to String Fields"},
        {"CFFCONCEIVEDCODE", 'S', 6, 17, "Greater than or equal to not applicable to String Fields"},
        {"CFFCONCEIVEDCODE", 'N', 1, 18, "Unknown Field Type"},
    };
    for (const Case& c : cases) {
        // The records are filled in memory and handed to makeCriterion directly, so a type can be
        // paired with a function without changing the catalogue.
        GURSD::Record stored;
        stored.CONDOPER = c.op;
        GDFLD::Record f;
        f.FLDTYPE = std::string(1, c.type);
        f.PREFIXFIELD = std::string("ADCFF:") + c.name;
        f.CFFNAME = c.name;
        GDTAB::Record t;
        t.TABPREFIX = "ADCFF";
        const auto fault = definitionFault(makeCriterion(stored, f, t, 1));
        // This must stop the test when there is no fault, since the lines after it dereference the
        // result.
        ASSERT_TRUE(fault) << c.name << " " << int(c.op);
        EXPECT_EQ(fault->procedure, "ValidateCalculatedFields");
        EXPECT_EQ(fault->step, c.step) << c.name << " " << int(c.op);
        EXPECT_EQ(fault->error, c.error) << c.name << " " << int(c.op);
    }
    // A text criterion compared as equal, or holding its text, has no fault.
    for (const std::uint8_t op : {1, 4, 7}) {
        GURSD::Record stored;
        stored.CONDOPER = op;
        GDFLD::Record f;
        f.FLDTYPE = "S";
        f.CFFNAME = "CFFCONCEIVEDCODE";
        GDTAB::Record t;
        t.TABPREFIX = "ADCFF";
        EXPECT_FALSE(definitionFault(makeCriterion(stored, f, t, 1))) << int(op);
    }
}

}  // namespace
}  // namespace vlk::test
