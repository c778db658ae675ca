// A restored table may hold numbers no field of its type can: the list that
// shows them must show something and go on, never end the program.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGEN02B.h"
#include "enginetest.h"
#include "runtime/keysetcursor.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class ShownValueTest : public EngineTest {
protected:
    // A statement of the test's own in the dictionary's names, as the store
    // names them, its values bound as the store binds them.
    std::optional<std::vector<SqlRow>> run(const std::string& sql, const std::vector<SqlValue>& values = {})
    {
        std::string text = test::onStore(ctx(), sql);
        if (onServer()) {
            std::string numbered;
            int n = 0;
            for (const char c : text) numbered += c == '?' ? "$" + std::to_string(++n) : std::string(1, c);
            text = numbered;
        }
        return db().query(text, values);
    }
};

TEST_F(ShownValueTest, AHugeAnimalNumberFromARestoreShowsInTheAnimalList)
{
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    a.rec().STRUCTIDNO = "F";
    ASSERT_EQ(a->insert(), 0);
    if (onServer()) GTEST_SKIP() << "a real in an integer column, which only the data folder's store keeps";
    // As a table copied back from a backup can hold them: past the field's type.
    TableSql& sql = db().tableSql(ADATA01A_decl);
    ASSERT_TRUE(db().query("UPDATE " + sql.qualifiedName() + " SET ANIMNUMB = ?, RANDVALUE = ?, BRTDATE = ?",
                           {SqlValue{std::numeric_limits<std::int64_t>::max()},
                            SqlValue{std::numeric_limits<std::int64_t>::min()}, SqlValue{1e300}}));

    struct Column {
        FieldId field;
        const char* picture;
        const char* shown;
    };
    const Column columns[] = {
        {ADAMD::ANIMNUMB, "@n_9", "#########"},
        {ADAMD::ANIMNUMB, "", "9223372036854775807"},
        {ADAMD::ANIMNUMB, "@n", "9,223,372,036,854,775,807"},
        {ADAMD::RANDVALUE, "@n-_12.2", "############"},
        {ADAMD::RANDVALUE, "", "-92233720368547758.08"},
        {ADAMD::BRTDATE, "@d6", "##########"},
    };
    KeysetCursor cursor(db(), sql);
    std::vector<int> selected;
    for (const Column& c : columns) selected.push_back(sql.firstColumn(c.field.index));
    cursor.setColumns(selected);
    cursor.setOrder({{sql.firstColumn(ADAMD::ANIMNUMB.index), false}}, ADAMD::ANIMNUMBK.index);
    const auto rows = cursor.page(true, KeysetCursor::Position::Start, {}, 10);
    ASSERT_EQ(rows.size(), 1u);
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const Column& c = columns[i];
        const auto picture = Picture::parse(c.picture);
        const FieldDecl& field = ADATA01A_decl.fields[static_cast<std::size_t>(c.field.index)];
        EXPECT_EQ(shownValue(rows[0].values[i], field, picture ? &*picture : nullptr), c.shown)
            << field.name << " " << c.picture;
    }
}

// Read into a record, a stored decimal of more digits than any decimal holds
// becomes the largest of its sign: the walk goes on, the field's picture
// shows # fill, and the record is never written back over the stored value.
TEST_F(ShownValueTest, ADecimalTooLargeForAnyDecimalReadsAsFillAndIsNeverWrittenBack)
{
    auto a = ctx().access<ADATA01A>();
    for (std::uint32_t n = 1; n <= 3; ++n) {
        a->clear();
        a.rec().ANIMNUMB = n;
        a.rec().IDENNUMB = "A" + std::to_string(n);
        a.rec().STRUCTIDNO = "F";
        ASSERT_EQ(a->insert(), 0);
    }
    ASSERT_TRUE(run("UPDATE ADATA01A SET RANDVALUE = ? WHERE ANIMNUMB = 1",
                    {SqlValue{std::numeric_limits<std::int64_t>::max()}}))
        << db().errorText();
    ASSERT_TRUE(run("UPDATE ADATA01A SET RANDVALUE = ? WHERE ANIMNUMB = 2", {SqlValue{-1000000000000000000}}));

    const auto picture = Picture::parse("@n-_12.2");
    ASSERT_TRUE(picture);
    std::vector<Decimal> read;
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (a->next() == 0) read.push_back(a.rec().RANDVALUE);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(picture->format(read[0]), "############");
    EXPECT_EQ(read[1], -read[0]);
    EXPECT_TRUE(read[2].isZero());

    for (const std::uint32_t n : {1u, 2u}) {
        a->clear();
        a.rec().ANIMNUMB = n;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().IDENNUMB = "CHANGED";
        EXPECT_EQ(a->tryUpdate(), ErrorCode::InvalidValue) << n;
    }
    const auto stored = run("SELECT RANDVALUE, IDENNUMB FROM ADATA01A WHERE ANIMNUMB = 1");
    ASSERT_TRUE(stored && stored->size() == 1);
    EXPECT_EQ(stored->front()[0], SqlValue{std::numeric_limits<std::int64_t>::max()});
    EXPECT_EQ(stored->front()[1], SqlValue{std::string("A1")});
}

// A stored integer outside its field's range reads as the nearest value the
// field holds: 256 in a byte is not the 0 a wrap would make of it.
TEST_F(ShownValueTest, AStoredIntegerOutsideItsFieldReadsAsTheNearestValue)
{
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    a.rec().IDENNUMB = "A1";
    a.rec().STRUCTIDNO = "F";
    ASSERT_EQ(a->insert(), 0);
    struct Case {
        std::int64_t stored;
        int expected;
    };
    for (const Case c : {Case{256, 255}, Case{-1, 0}, Case{70000, 255}, Case{7, 7}}) {
        ASSERT_TRUE(run("UPDATE ADATA01A SET PREGSTATUS = ? WHERE ANIMNUMB = 1", {SqlValue{c.stored}}))
            << db().errorText();
        a->clear();
        a.rec().ANIMNUMB = 1;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        EXPECT_EQ(a.rec().PREGSTATUS, c.expected) << c.stored;
    }

    ADAMD::Record animal;
    setElementFromSql(ADATA01A_decl, &animal, ADAMD::ANIMNUMB.index, 0, SqlValue{std::int64_t{5'000'000'000}});
    EXPECT_EQ(animal.ANIMNUMB, std::numeric_limits<std::uint32_t>::max());
    setElementFromSql(ADATA01A_decl, &animal, ADAMD::ANIMNUMB.index, 0, SqlValue{std::int64_t{-3}});
    EXPECT_EQ(animal.ANIMNUMB, 0u);
}

// Values copied between tables (keys, links) arrive as SQL values: a real
// keeps its fraction, and a number no 64-bit count can hold becomes none.
TEST_F(ShownValueTest, SqlValuesOutsideAFieldsRangeAreNoNumber)
{
    ADAMD::Record animal;
    for (const double huge : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        animal.ANIMNUMB = 5;
        setElementFromSql(ADATA01A_decl, &animal, ADAMD::ANIMNUMB.index, 0, SqlValue{huge});
        EXPECT_EQ(animal.ANIMNUMB, 0u) << huge;
    }
    setElementFromSql(ADATA01A_decl, &animal, ADAMD::ANIMNUMB.index, 0, SqlValue{42.9});
    EXPECT_EQ(animal.ANIMNUMB, 42u);
    // A count too large for any decimal is taken as readElement takes it.
    setElementFromSql(ADATA01A_decl, &animal, ADAMD::RANDVALUE.index, 0,
                      SqlValue{std::numeric_limits<std::int64_t>::min()});
    EXPECT_EQ(animal.RANDVALUE, Decimal::fromUnits(-999'999'999'999'999'999, 2));

    ADFRBD::Record value;
    setElementFromSql(ADGEN02B_decl, &value, ADFRBD::TRTVALUE.index, 0, SqlValue{2.5});
    EXPECT_FLOAT_EQ(value.TRTVALUE, 2.5f);
}

}  // namespace
}  // namespace vlk::test
