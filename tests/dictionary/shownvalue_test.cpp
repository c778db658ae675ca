// A restored table may hold numbers no field of its type can: the list that
// shows them must show something and go on, never end the program.
#include <limits>

#include "dictionary/generated/ADATA01A.h"
#include "enginetest.h"
#include "runtime/keysetcursor.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class ShownValueTest : public EngineTest {};

TEST_F(ShownValueTest, AHugeAnimalNumberFromARestoreShowsInTheAnimalList)
{
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    a.rec().STRUCTIDNO = "F";
    ASSERT_EQ(a->insert(), 0);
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

}  // namespace
}  // namespace vlk::test
