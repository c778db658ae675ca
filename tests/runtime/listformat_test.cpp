/*
 * Parses list box format strings and checks the columns and groups that come out. In the notation
 * a column is a width and an alignment letter, then flags, a header between tildes and a picture
 * between "@" signs; square brackets gather columns into a group whose own flags and header follow
 * the closing bracket. Groups refer to their columns by first index and count, and each column
 * holds the index of its group, or -1.
 */
#include "runtime/listformat.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(ListFormatTest, SystemCodeLookup)
{
    // The first column reads as width 25, C centred, "|" right border, F fixed, M resizable,
    // header "Code", picture @s3. The "@" after s3 ends the picture, so 272 starts the next
    // column.
    const ListFormat f =
        ListFormat::parse("[25C|FM~Code~@s3@272L(2)|FM~Description~L(97)@s68@]|FM~System Defined Code~L(103)");
    ASSERT_EQ(f.columns.size(), 2u);
    ASSERT_EQ(f.groups.size(), 1u);
    const ListColumn& code = f.columns[0];
    EXPECT_EQ(code.width, 25);
    EXPECT_EQ(code.align, ListAlign::Centre);
    EXPECT_EQ(code.header, "Code");
    EXPECT_EQ(code.headerAlign, ListAlign::Centre);   // the data's, when not given
    EXPECT_EQ(code.picture, "@s3");
    EXPECT_TRUE(code.rightBorder && code.fixed && code.resizable);
    const ListColumn& desc = f.columns[1];
    EXPECT_EQ(desc.width, 272);
    EXPECT_EQ(desc.align, ListAlign::Left);
    EXPECT_EQ(desc.indent, 2);
    EXPECT_EQ(desc.headerAlign, ListAlign::Left);
    // A number in brackets belongs to the alignment letter before it: L(2) ahead of the header
    // indents the data, L(97) after it indents the header.
    EXPECT_EQ(desc.headerIndent, 97);
    EXPECT_EQ(desc.picture, "@s68");
    EXPECT_EQ(desc.group, 0);
    const ListGroup& g = f.groups[0];
    EXPECT_EQ(g.header, "System Defined Code");
    EXPECT_EQ(g.firstColumn, 0);
    EXPECT_EQ(g.columnCount, 2);
    EXPECT_EQ(g.headerIndent, 103);
    EXPECT_TRUE(g.rightBorder && g.fixed && g.resizable);
    // This group gives no width of its own, so its columns are added up: 25 + 272.
    EXPECT_EQ(f.groupWidth(g), 297);
}

TEST(ListFormatTest, BreedLookupGroupsAndPlainColumn)
{
    const ListFormat f = ListFormat::parse("[25L(2)|M~SA~C(0)@s3@25L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~165L(2)|M~Breed "
                                           "Name~C(0)@s50@[12L(2)|M~Code~@s3@]|M~Specie~L");
    ASSERT_EQ(f.columns.size(), 4u);
    ASSERT_EQ(f.groups.size(), 2u);
    EXPECT_EQ(f.columns[0].header, "SA");
    EXPECT_EQ(f.columns[0].headerAlign, ListAlign::Centre);
    EXPECT_EQ(f.columns[2].header, "Breed Name");
    EXPECT_EQ(f.columns[2].group, -1);
    EXPECT_EQ(f.columns[2].width, 165);
    EXPECT_EQ(f.columns[2].picture, "@s50");
    EXPECT_FALSE(f.columns[2].fixed);
    EXPECT_EQ(f.groups[0].header, "Breed Code");
    EXPECT_EQ(f.groups[0].columnCount, 2);
    EXPECT_EQ(f.groups[1].header, "Specie");
    EXPECT_EQ(f.groups[1].firstColumn, 3);
    EXPECT_EQ(f.groups[1].headerAlign, ListAlign::Left);
    // Without field numbers, each column takes the field at its own position, counted from 0.
    EXPECT_EQ(f.columnFields(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ListFormatTest, GroupWidthScrollAndZeroWidthColumns)
{
    // The ICAR lookup's group is 39 units wide; the stock group's number is signed with a decimal.
    const ListFormat icar = ListFormat::parse("[20L(2)|M~ICAR~C(0)@s3@20L(2)|M~SA~C(0)@s3@](39)|M~Breed Code~165L(2)"
                                              "|M~Breed Name~C(0)@s50@[12L(2)|M~Code~@s3@]|M~Specie~L");
    // The two columns add up to 40, but the (39) after the closing bracket takes precedence.
    EXPECT_EQ(icar.groupWidth(icar.groups[0]), 39);

    const ListFormat stock = ListFormat::parse("[52R(2)|M~Units~C(0)@n-10.1@](37)|M~Stock~");
    EXPECT_EQ(stock.columns[0].align, ListAlign::Right);
    EXPECT_EQ(stock.columns[0].picture, "@n-10.1");
    EXPECT_EQ(stock.groups[0].width, 37);

    const ListFormat health = ListFormat::parse(
        "120L(2)|M~Activity Description~C(0)S(200)@s68@12C|M~RS~S(100)@n1@");
    EXPECT_EQ(health.columns[0].scrollWidth, 200);
    EXPECT_EQ(health.columns[1].scrollWidth, 100);
    EXPECT_EQ(health.columns[1].picture, "@n1");

    const ListFormat app = ListFormat::parse(
        "[20C|M~Code~@s3@200L(2)|M~Description~C(0)@s68@]|~Application Specie~[20L(8)|M~Code~L(3)@n1@]|~GS1~L(5)"
        "0L(222)M@n6@");
    ASSERT_EQ(app.columns.size(), 4u);
    EXPECT_EQ(app.groups[1].header, "GS1");
    EXPECT_EQ(app.groups[1].headerIndent, 5);
    EXPECT_EQ(app.columns[2].indent, 8);
    EXPECT_EQ(app.columns[2].headerIndent, 3);
    // A column of width 0 is kept like the others, with its indent, flag and picture, so the
    // positions of the fields do not shift.
    const ListColumn& hidden = app.columns[3];
    EXPECT_EQ(hidden.width, 0);
    EXPECT_EQ(hidden.indent, 222);
    EXPECT_TRUE(hidden.resizable);
    EXPECT_TRUE(hidden.header.empty());
    EXPECT_EQ(hidden.group, -1);
}

TEST(ListFormatTest, FieldNumbersAndIcons)
{
    const ListFormat f = ListFormat::parse("20L|M~Code~@s3@12C|I~Sel~#4#");
    EXPECT_EQ(f.columns[1].fieldNumber, 4);
    EXPECT_TRUE(f.columns[1].icon);
    // The number between "#" signs counts from 1 and the resulting fields from 0, so #4# gives 3.
    EXPECT_EQ(f.columnFields(), (std::vector<int>{0, 3}));

    // Fixed cell colours mark the column as coloured and leave the next column intact.
    const ListFormat c = ListFormat::parse("12L(2)|MI~PD~C(0)@n3@E(,,0FFFFFFH,0FFFFFFH)30L(2)|M~PD Opr~C(0)@s6@");
    ASSERT_EQ(c.columns.size(), 2u);
    EXPECT_TRUE(c.columns[0].colours);
    // Empty places in the list stay -1, meaning no colour was given. The trailing H marks a
    // hexadecimal number.
    EXPECT_EQ(c.columns[0].cellColours, (std::array<long, 4>{-1, -1, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(c.columns[1].header, "PD Opr");
    EXPECT_EQ(c.columns[1].cellColours, (std::array<long, 4>{-1, -1, -1, -1}));
    // Decimal, blanks, a colour by name (left as usual) and only the first given.
    EXPECT_EQ(ListFormat::parse("12L~B~E( 255 ,COLOR:Red)").columns[0].cellColours,
              (std::array<long, 4>{255, -1, -1, -1}));
    // 1000000H is one more than FFFFFFH, the largest 24-bit colour, and is left at -1 like a place
    // not given.
    EXPECT_EQ(ListFormat::parse("12L~B~E(0A09E5FH,,,1000000H)").columns[0].cellColours,
              (std::array<long, 4>{0xA09E5F, -1, -1, -1}));
    EXPECT_THROW(ListFormat::parse("12L~PD~E(,,0FFH"), ListFormatError);
}

TEST(ListFormatTest, RefusesWhatIsNotTheNotation)
{
    // Among these are a width without alignment, unclosed headers, groups and pictures, an empty
    // group, a group within a group, an unknown letter and a scroll flag without its width.
    for (const char* bad : {"25", "25C|~Code", "[25C", "[]L", "25C@s3", "25CX", "[25C[12L]]", "25C#x#", "25CS"})
        EXPECT_THROW(ListFormat::parse(bad), ListFormatError) << bad;
    EXPECT_TRUE(ListFormat::parse("").columns.empty());
}

}  // namespace
}  // namespace vlk
