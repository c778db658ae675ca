// The TableDecls and records generated from fixtures/ into vlk::testdict.
#include "testdict/generated/tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dictionary/catalogue.h"
#include "runtime/tablemanager.h"

namespace vlk::testdict {
namespace {

// Every declared type becomes the C++ type the engine reads and writes.
static_assert(std::is_same_v<decltype(TSTA::Record::NUMB), std::uint32_t>);
// These checks run at compile time, so a field generated with another type stops the build before
// any test can run.
static_assert(std::is_same_v<decltype(TSTA::Record::CODE), std::string>);
static_assert(std::is_same_v<decltype(TSTA::Record::PRICE), Decimal>);
// The first dimension is the outer array: GRID is three rows of two, matching dim1 = 3 and dim2 =
// 2 in the field table below.
static_assert(std::is_same_v<decltype(TSTA::Record::GRID), std::array<std::array<std::uint16_t, 2>, 3>>);
static_assert(std::is_same_v<decltype(TSTA::Record::STAMP), Date>);
static_assert(std::is_same_v<decltype(TSTB::Record::SEQ), std::uint16_t>);
static_assert(std::is_same_v<decltype(TSTB::Record::AMOUNT), std::int32_t>);
static_assert(std::is_same_v<decltype(TSTB::Record::RATE), float>);
static_assert(std::is_same_v<decltype(TSTB::Record::WHEN), Time>);
static_assert(std::is_same_v<decltype(TSTC::Record::QTY), std::int16_t>);
// The member ends in an underscore because EOF is a macro of the C library and would be replaced
// inside the struct.
static_assert(std::is_same_v<decltype(TSTC::Record::EOF_), std::uint8_t>);
static_assert(std::is_same_v<decltype(TSTC::Record::TEXT), std::string>);
static_assert(std::is_same_v<decltype(TSTD::Record::WEIGHT), double>);
static_assert(std::is_same_v<decltype(TSTD::Record::RATIO), float>);
static_assert(std::is_same_v<decltype(TSTE::Record::AMOUNTS), std::array<Decimal, 2>>);
// An alias shares its table's record and names.
static_assert(std::is_same_v<ZTST01AA::Record, TST01A::Record>);
// Memos are numbered apart from fields: Notes has index 0 among the memos although NUMB already
// has index 0 among the fields.
static_assert(TSTAZ::GRID.index == TSTA::GRID.index && TSTAZ::Notes.index == 0);

// The result holds views, not copies, so the declarations must outlive it.
std::vector<std::string_view> labels(std::span<const TableDecl* const> tables)
{
    std::vector<std::string_view> result;
    for (const auto* t : tables) result.push_back(t->label);
    return result;
}

// Offsets run on without alignment padding, each being the previous offset plus size times dim1
// times dim2. GRID starts at 20 and takes 2 * 3 * 2 = 12 bytes, so STAMP starts at 32; GRPCODE at
// 36 takes 4, which gives the record size of 40.
TEST(TestDictionary, FieldsArePackedAtTheirOffsetsWithTheirShapes)
{
    struct Row {
        std::string_view name;
        FieldType type;
        int size, digits, places, dim1, dim2, offset;
        std::string_view description;
    };
    // Rows are compared by position, so they must stand in the order the fields are declared. A
    // field that is no array has both dimensions 1, not 0.
    const Row rows[] = {
        {"NUMB", FieldType::ULONG, 4, 0, 0, 1, 1, 0, "Parent number"},
        {"CODE", FieldType::STRING, 10, 0, 0, 1, 1, 4, "Parent code"},
        {"KIND", FieldType::STRING, 1, 0, 0, 1, 1, 14, "Kind of parent"},
        {"PRICE", FieldType::DECIMAL, 5, 9, 2, 1, 1, 15, ""},
        {"GRID", FieldType::USHORT, 2, 0, 0, 3, 2, 20, ""},
        {"STAMP", FieldType::DATE, 4, 0, 0, 1, 1, 32, ""},
        {"GRPCODE", FieldType::STRING, 4, 0, 0, 1, 1, 36, "Group code"},
    };
    const TableDecl& t = TST01A::decl();
    EXPECT_EQ(t.recordSize, 40u);
    // This has to be an ASSERT: the loop indexes t.fields by the row count, and a shorter list
    // would be read past its end.
    ASSERT_EQ(t.fields.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const FieldDecl& f = t.fields[i];
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(f.name, r.name);
        EXPECT_EQ(f.type, r.type);
        EXPECT_EQ(f.size, r.size);
        EXPECT_EQ(f.digits, r.digits);
        EXPECT_EQ(f.places, r.places);
        EXPECT_EQ(f.dim1, r.dim1);
        EXPECT_EQ(f.dim2, r.dim2);
        EXPECT_EQ(f.offset, static_cast<std::uint32_t>(r.offset));
        EXPECT_EQ(f.description, r.description);
    }
    // Field indexes count from 0, so the last of the seven fields is 6.
    EXPECT_EQ(TSTA::GRPCODE.index, 6);

    // Per-element sizes: a DECIMAL array's element, a CSTRING's declared length.
    const TableDecl& e = TST05A::decl();
    // The size is that of one element, so a reader of the whole array must multiply: 3 * 2 = 6
    // bytes from offset 10.
    EXPECT_EQ(e.fields[2].size, 3);
    EXPECT_EQ(e.fields[2].elements(), 2);
    EXPECT_EQ(e.fields[2].offset, 10u);
    EXPECT_EQ(TST03A::decl().fields[5].textLength(), 7u);
}

// A generated key constant carries the key's position in the declaration's key list, which is why
// its index can be used as a subscript here.
TEST(TestDictionary, KeysKeepKindsComponentsAndDirections)
{
    const auto& keys = TST01A::decl().keys;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[TSTA::NUMBK.index].kind, KeyKind::Primary);
    EXPECT_EQ(keys[TSTA::CODEK.index].kind, KeyKind::Unique);
    EXPECT_EQ(keys[TSTA::CODEK.index].description, "Code");

    // KIND ascends and STAMP descends, so among records of one kind the latest stamp comes first.
    // The directions belong to the components, not to the key as a whole.
    const KeyDecl& optional = keys[TSTA::KINDSTAMPK.index];
    EXPECT_EQ(optional.name, "KINDSTAMPK");
    EXPECT_EQ(optional.kind, KeyKind::Duplicates);
    EXPECT_TRUE(optional.optional);
    EXPECT_FALSE(optional.autoNumber);
    ASSERT_EQ(optional.components.size(), 2u);
    EXPECT_EQ(optional.components[0].field, TSTA::KIND.index);
    EXPECT_FALSE(optional.components[0].descending);
    EXPECT_EQ(optional.components[1].field, TSTA::STAMP.index);
    EXPECT_TRUE(optional.components[1].descending);

    const KeyDecl& three = TST03A::decl().keys[0];
    ASSERT_EQ(three.components.size(), 3u);
    EXPECT_EQ(three.components[2].field, TSTC::LINE.index);
    EXPECT_TRUE(TST05A::decl().keys[TSTE::IDK.index].autoNumber);
}

// TST01A shows the defaults, and TST05A differs from it in each of the five settings. A setting
// dropped by the generator would therefore show up in the second half.
TEST(TestDictionary, TableSettingsDefaultUnlessDeclared)
{
    const TableDecl& plain = TST01A::decl();
    EXPECT_EQ(plain.location, Location::Data);
    EXPECT_EQ(plain.fileArray, FileArray::None);
    EXPECT_EQ(plain.fileEntry, 0);
    EXPECT_TRUE(plain.create);
    EXPECT_FALSE(plain.exclusive);
    EXPECT_EQ(TST02A::decl().location, Location::Data);
    EXPECT_EQ(TST04A::decl().location, Location::Program);

    const TableDecl& work = TST05A::decl();
    EXPECT_EQ(work.location, Location::Work);
    EXPECT_EQ(work.fileArray, FileArray::WRKTABLE);
    EXPECT_EQ(work.fileEntry, 2);
    EXPECT_FALSE(work.create);
    EXPECT_TRUE(work.exclusive);
}

// The data pointers are compared, not the contents: alias and table must use the same field, key
// and memo lists, so that an index or a record obtained through one is valid for the other. Checks
// and relations are the exception and are held by each declaration for itself.
TEST(TestDictionary, AliasSharesItsTablesLayoutAndHasOnlyItsOwnRelations)
{
    const TableDecl& main = TST01A::decl();
    const TableDecl& alias = ZTST01AA::decl();
    EXPECT_EQ(alias.label, "ZTST01AA");
    EXPECT_EQ(alias.prefix, "TSTAZ");
    EXPECT_EQ(alias.aliasOf, &main);
    EXPECT_EQ(&alias.main(), &main);
    EXPECT_FALSE(main.isAlias());
    EXPECT_EQ(alias.fields.data(), main.fields.data());
    EXPECT_EQ(alias.fields.size(), main.fields.size());
    EXPECT_EQ(alias.keys.data(), main.keys.data());
    EXPECT_EQ(alias.memos.data(), main.memos.data());
    EXPECT_EQ(alias.recordSize, main.recordSize);
    // Both declarations create records and find fields through the same functions, so a record
    // made through the alias is a plain TST01A record.
    EXPECT_EQ(alias.newRecord, main.newRecord);
    EXPECT_EQ(alias.fieldAddress, main.fieldAddress);
    EXPECT_TRUE(alias.checks.empty());
    EXPECT_FALSE(main.checks.empty());

    // The alias leads to TST04A while its table leads to TST02A. Code that follows the relations
    // of one does not see those of the other.
    ASSERT_EQ(alias.relations.size(), 1u);
    const RelationDecl& r = alias.relations[0];
    EXPECT_EQ(r.child, &TST04A::decl());
    EXPECT_EQ(r.onUpdate, RelationRule::Restrict);
    EXPECT_EQ(r.onDelete, RelationRule::Restrict);
    EXPECT_EQ(r.childKey, TSTD::OWNERK.index);
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].parentField, TSTA::NUMB.index);
    EXPECT_EQ(r.links[0].childField, TSTD::OWNER.index);
    ASSERT_EQ(main.relations.size(), 1u);
    EXPECT_EQ(main.relations[0].child, &TST02A::decl());
}

TEST(TestDictionary, RelationsFormTheThreeLevelChainAndTheClearRule)
{
    struct Row {
        const TableDecl* parent;
        const TableDecl* child;
        RelationRule onUpdate, onDelete;
        int childKey;
        std::vector<std::pair<int, int>> links;
    };
    // The second row is the one whose update and delete rules differ, so it alone would reveal the
    // two being swapped. Its link also needs two field pairs, since a TST03A record is tied to its
    // parent by NUMB and SEQ together.
    const Row rows[] = {
        {&TST01A::decl(), &TST02A::decl(), RelationRule::Cascade, RelationRule::Cascade, TSTB::NUMBSEQK.index,
         {{TSTA::NUMB.index, TSTB::NUMB.index}}},
        {&TST02A::decl(), &TST03A::decl(), RelationRule::Cascade, RelationRule::Restrict, TSTC::NUMBSEQLINEK.index,
         {{TSTB::NUMB.index, TSTC::NUMB.index}, {TSTB::SEQ.index, TSTC::SEQ.index}}},
        {&TST04A::decl(), &TST01A::decl(), RelationRule::Clear, RelationRule::Clear, TSTA::GRPCODEK.index,
         {{TSTD::GRPCODE.index, TSTA::GRPCODE.index}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parent->label);
        // A failed ASSERT leaves the whole test, not just this row, so later rows go unchecked; it
        // also guards the subscript on the next line.
        ASSERT_EQ(row.parent->relations.size(), 1u);
        const RelationDecl& r = row.parent->relations[0];
        EXPECT_EQ(r.child, row.child);
        EXPECT_EQ(r.onUpdate, row.onUpdate);
        EXPECT_EQ(r.onDelete, row.onDelete);
        EXPECT_EQ(r.childKey, row.childKey);
        ASSERT_EQ(r.links.size(), row.links.size());
        for (std::size_t i = 0; i < row.links.size(); ++i) {
            EXPECT_EQ(r.links[i].parentField, row.links[i].first);
            EXPECT_EQ(r.links[i].childField, row.links[i].second);
        }
    }
    EXPECT_TRUE(TST03A::decl().relations.empty());
}

// Which members of a check are filled depends on its kind: a list for InList, another table with
// its key and links for Exists, and bounds for InRange and AtMost.
TEST(TestDictionary, ChecksOfEveryKind)
{
    const CheckDecl& list = TST01A::decl().checks[0];
    EXPECT_EQ(list.field, TSTA::KIND.index);
    EXPECT_EQ(list.kind, CheckKind::InList);
    // Each allowed value stands between ] and [, so A and B give ]A[]B[. The message text names
    // the choices in words and is separate from the values compared.
    EXPECT_EQ(list.list, "]A[]B[");
    EXPECT_EQ(list.messageText, "'Alpha','Beta'");
    EXPECT_EQ(list.other, nullptr);

    ASSERT_EQ(TST02A::decl().checks.size(), 2u);
    const CheckDecl& exists = TST02A::decl().checks[0];
    EXPECT_EQ(exists.field, TSTB::NUMB.index);
    EXPECT_EQ(exists.kind, CheckKind::Exists);
    EXPECT_EQ(exists.other, &TST01A::decl());
    EXPECT_EQ(exists.otherKey, TSTA::NUMBK.index);
    EXPECT_EQ(exists.messageText, "TST01A");
    // A link says which field of the checked record supplies which component of the other table's
    // key, counted from 0.
    ASSERT_EQ(exists.links.size(), 1u);
    EXPECT_EQ(exists.links[0].field, TSTB::NUMB.index);
    EXPECT_EQ(exists.links[0].component, 0);

    const CheckDecl& range = TST02A::decl().checks[1];
    EXPECT_EQ(range.kind, CheckKind::InRange);
    EXPECT_EQ(range.field, TSTB::AMOUNT.index);
    // Bounds are kept as text whatever the field's type, so AMOUNT, an integer, still has "-100"
    // here.
    EXPECT_EQ(range.low, "-100");
    EXPECT_EQ(range.high, "100");
    EXPECT_EQ(range.messageText, "-100 .. 100");

    // Checking SEQ looks up the pair (NUMB, SEQ).
    const CheckDecl& pair = TST03A::decl().checks[0];
    EXPECT_EQ(pair.field, TSTC::SEQ.index);
    EXPECT_EQ(pair.other, &TST02A::decl());
    ASSERT_EQ(pair.links.size(), 2u);
    EXPECT_EQ(pair.links[0].field, TSTC::NUMB.index);
    EXPECT_EQ(pair.links[0].component, 0);
    EXPECT_EQ(pair.links[1].field, TSTC::SEQ.index);
    EXPECT_EQ(pair.links[1].component, 1);

    const CheckDecl& atMost = TST03A::decl().checks[1];
    EXPECT_EQ(atMost.kind, CheckKind::AtMost);
    EXPECT_EQ(atMost.field, TSTC::QTY.index);
    // A one-sided check leaves the unused bound empty, which is different from a bound of "0".
    EXPECT_EQ(atMost.high, "366");
    EXPECT_TRUE(atMost.low.empty());
}

TEST(TestDictionary, ReservedNamesAreMangledOnlyInCpp)
{
    // The dictionary name stays as declared; only the C++ member and constant have the underscore.
    EXPECT_EQ(TST03A::decl().fields[TSTC::EOF_.index].name, "EOF");
    EXPECT_EQ(TST04A::decl().fields[TSTD::DELETE_.index].name, "DELETE");
}

TEST(TestDictionary, FieldAddressReachesEveryElementAndRefusesOthers)
{
    const TableDecl& t = TST01A::decl();
    // The holder owns the record, and the typed pointer beside it only borrows it, so the holder
    // must live as long as the pointer is used.
    const RecordPtr holder = makeRecord(t);
    auto* record = static_cast<TSTA::Record*>(holder.get());

    EXPECT_EQ(t.fieldAddress(record, TSTA::NUMB.index, 0), &record->NUMB);
    EXPECT_EQ(t.fieldAddress(record, TSTA::GRPCODE.index, 0), &record->GRPCODE);
    // A field that is no array has element 0 only.
    EXPECT_EQ(t.fieldAddress(record, TSTA::NUMB.index, 1), nullptr);
    // Row-major: element e of GRID[3][2] is GRID[e / 2][e % 2].
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ(t.fieldAddress(record, TSTA::GRID.index, e), &record->GRID[e / 2][e % 2]) << e;
    // Both ends are tried: elements run from 0 to 5 and fields from 0 to 6, so 6, 7 and -1 must
    // each give null rather than an address outside the field or record.
    EXPECT_EQ(t.fieldAddress(record, TSTA::GRID.index, 6), nullptr);
    EXPECT_EQ(t.fieldAddress(record, TSTA::GRID.index, -1), nullptr);
    EXPECT_EQ(t.fieldAddress(record, 7, 0), nullptr);
    EXPECT_EQ(t.fieldAddress(record, -1, 0), nullptr);

    const TableDecl& e = TST05A::decl();
    const RecordPtr other = makeRecord(e);
    auto* amounts = static_cast<TSTE::Record*>(other.get());
    EXPECT_EQ(e.fieldAddress(amounts, TSTE::AMOUNTS.index, 1), &amounts->AMOUNTS[1]);
    EXPECT_EQ(e.fieldAddress(amounts, TSTE::AMOUNTS.index, 2), nullptr);

    EXPECT_EQ(t.memoAddress(record, TSTA::Notes.index), &record->Notes);
    EXPECT_EQ(t.memoAddress(record, 1), nullptr);
    // TST03A answers null even for memo 0, the index that is valid for TST01A.
    EXPECT_EQ(TST03A::decl().memoAddress(record, 0), nullptr);
}

TEST(TestDictionary, NewRecordIsClearedAndDecimalsCarryTheirPlaces)
{
    const RecordPtr a = makeRecord(TST01A::decl());
    const auto& r = *static_cast<const TSTA::Record*>(a.get());
    EXPECT_EQ(r.NUMB, 0u);
    EXPECT_TRUE(r.CODE.empty());
    EXPECT_TRUE(r.STAMP.isNull());
    EXPECT_EQ(r.GRID[2][1], 0);
    EXPECT_TRUE(r.PRICE.isZero());
    // A cleared decimal is zero but still knows its declared places, so the scale does not depend
    // on a value having been assigned first.
    EXPECT_EQ(r.PRICE.places(), 2);

    const RecordPtr e = makeRecord(TST05A::decl());
    const auto& w = *static_cast<const TSTE::Record*>(e.get());
    EXPECT_EQ(w.TOTAL.places(), 0);
    // Each array element needs its own places; setting only the first would leave the second at
    // another scale.
    EXPECT_EQ(w.AMOUNTS[0].places(), 1);
    EXPECT_EQ(w.AMOUNTS[1].places(), 1);
}

TEST(TestDictionary, CopyRecordCopiesFieldsArraysAndMemos)
{
    const TableDecl& t = ZTST01AA::decl();
    const RecordPtr from = makeRecord(t);
    const RecordPtr to = makeRecord(t);
    auto& source = *static_cast<TSTA::Record*>(from.get());
    source.NUMB = 42;
    source.CODE = "RAM-7";
    source.PRICE = Decimal::fromUnits(12345, 2);
    source.GRID[2][1] = 9;
    source.STAMP = Date::fromYmd(2024, 3, 5);
    source.Notes = "kept beside the record";

    // The destination comes first and the source second. The alias's declaration is used here, so
    // this also shows that its copy function works on the shared record type.
    t.copyRecord(to.get(), from.get());
    const auto& copy = *static_cast<const TSTA::Record*>(to.get());
    EXPECT_EQ(copy.NUMB, 42u);
    EXPECT_EQ(copy.CODE, "RAM-7");
    EXPECT_EQ(copy.PRICE, Decimal::fromUnits(12345, 2));
    EXPECT_EQ(copy.GRID, source.GRID);
    EXPECT_EQ(copy.STAMP, source.STAMP);
    EXPECT_EQ(copy.Notes, "kept beside the record");
}

TEST(TestDictionary, CatalogueListsEveryDeclarationAndFindsItInAnyCase)
{
    const auto tables = allTables();
    EXPECT_EQ(labels(tables),
              (std::vector<std::string_view>{"TST01A", "TST02A", "TST03A", "TST04A", "TST05A", "TST06A", "TST07A",
                                              "ZTST01AA"}));
    EXPECT_EQ(dict::findTable(tables, "tst02a"), &TST02A::decl());
    EXPECT_EQ(dict::findTable(tables, "Ztst01AA"), &ZTST01AA::decl());
    // TST08A would sort between TST07A and ZTST01AA, and TST0 is only the start of a label:
    // neither a neighbour nor a prefix may count as found.
    EXPECT_EQ(dict::findTable(tables, "TST08A"), nullptr);
    EXPECT_EQ(dict::findTable(tables, "TST0"), nullptr);
    EXPECT_EQ(dict::findTable(tables, ""), nullptr);
}

TEST(TestDictionary, ProgramCatalogueIsOrderedAsFindTableSearchesIt)
{
    // Here the program's own catalogue is searched, not the fixtures'. Comparing addresses means
    // that a table out of reach of the search fails, and so does a label that leads to a different
    // declaration.
    for (const TableDecl* t : dict::allTables()) EXPECT_EQ(dict::findTable(t->label), t) << t->label;
}

}  // namespace
}  // namespace vlk::testdict
