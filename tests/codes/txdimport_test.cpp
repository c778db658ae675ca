// The dictionary text file as the catalogue import reads it: small files
// written here, line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codes/txdimport.h"

namespace vlk::test {
namespace {

using namespace vlk::codes;

std::string padTo(std::string text, std::size_t column)
{
    if (text.size() < column) text.resize(column, ' ');
    return text;
}

// A table line of `driver` with the label in column 1.
std::string tableLine(const std::string& label, const std::string& prefix, const std::string& description,
                      const std::string& driver = "TOPSPEED")
{
    return padTo(label, 21) + " FILE,DRIVER('" + driver + "'),PRE(" + prefix + "),CREATE,THREAD !" + description;
}

// A field: its marker line, its declaration and its attributes.
std::vector<std::string> field(const std::string& prefix, const std::string& name, const std::string& type,
                               const std::string& attributes)
{
    return {padTo("", 27) + "!!> GUID('0'),USE(" + prefix + ":" + name + ")", padTo(name, 27) + type,
            padTo("", 27) + "!!> IDENT(1)," + attributes};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A table block: table line, the line after it, a key, the record line.
std::vector<std::string> table(const std::string& label, const std::string& prefix, const std::string& description)
{
    return {tableLine(label, prefix, description), "! the line after the table line",
            padTo("NUMBK", 21) + "KEY(" + prefix + ":NUMB),PRIMARY", padTo("Record", 21) + "RECORD,PRE()"};
}

const TxdField& only(const std::vector<TxdTable>& tables)
{
    static const TxdField none;
    if (tables.size() != 1 || tables[0].fields.size() != 1) {
        ADD_FAILURE() << "expected one table with one field";
        return none;
    }
    return tables[0].fields[0];
}

TEST(TxdFile, ATopSpeedTableAndItsFields)
{
    const auto lines = table("ADATA01A", "ADAMD", " The animal master table")
                       + field("ADAMD", "ANIMNUMB", "ULONG", "HEADER('Animal Number'),PICTURE(@n10),MESSAGE('Internal number')")
                       + field("ADAMD", "Iden", "STRING(20)", "PICTURE(@s20),MESSAGE('The ewe''s {{tag}'),HEADER('Breed')")
                       + std::vector<std::string>{"  some other line", "END"};
    const auto tables = parseTxd(lines);
    ASSERT_EQ(tables.size(), 1u);
    const TxdTable& t = tables[0];
    EXPECT_EQ(t.label, "ADATA01A");
    EXPECT_EQ(t.prefix, "ADAMD");
    EXPECT_EQ(t.description, " The animal master table");   // the blank after "!" belongs to it
    EXPECT_EQ(t.restricted, 0);
    EXPECT_EQ(t.line, 1);
    ASSERT_EQ(t.fields.size(), 2u);
    const TxdField& n = t.fields[0];
    EXPECT_EQ(n.prefixField, "ADAMD:ANIMNUMB");
    EXPECT_EQ(n.name, "ANIMNUMB");
    EXPECT_EQ(n.typeWord, "ULONG");
    EXPECT_EQ(n.typeClass, 'N');
    EXPECT_EQ(n.width, 10);
    EXPECT_EQ(n.sumAverage, 'S');
    EXPECT_EQ(n.picture, "@n10");
    EXPECT_EQ(n.description, "Internal number");
    EXPECT_EQ(n.headline1, "Animal");
    EXPECT_EQ(n.headline2, "Number");
    const TxdField& s = t.fields[1];
    EXPECT_EQ(s.prefixField, "ADAMD:IDEN");   // upper-cased
    EXPECT_EQ(s.name, "IDEN");
    EXPECT_EQ(s.typeWord, "STRING");
    EXPECT_EQ(s.typeClass, 'S');
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.sumAverage, 'N');
    EXPECT_EQ(s.description, "The ewe's {tag}");
    EXPECT_EQ(s.headline1, "");   // a one-line heading stands on the lower line
    EXPECT_EQ(s.headline2, "Breed");

    const auto restricted = parseTxd(table("GDATA02A", "GDSCD", "Codes"));
    ASSERT_EQ(restricted.size(), 1u);
    EXPECT_EQ(restricted[0].restricted, 1);
    EXPECT_TRUE(restricted[0].fields.empty());
}

// Type word, picture and logical mark give class, width and sum flag.
TEST(TxdFile, DerivedClassWidthAndSumFlag)
{
    struct Case {
        std::string type;
        std::string attributes;
        char typeClass;
        int width;
        char sum;
    };
    for (const Case& c : std::vector<Case>{
             {"BYTE", "PICTURE(@n3),VALID(BOOLEAN)", 'L', 1, 'N'},
             {"BYTE", "PICTURE(@n3)", 'N', 3, 'S'},
             {"DECIMAL(9,2)", "PICTURE(@n-10.2)", 'N', 10, 'S'},
             {"LONG", "PICTURE(@n_10)", 'N', 10, 'S'},
             {"SHORT", "", 'N', 0, 'S'},                 // no picture
             {"ulong", "PICTURE(@n6)", 'N', 6, 'S'},      // classified in upper case
             {"CSTRING(31)", "PICTURE(@s30)", 'S', 30, 'N'},
             // The width is the picture's whole number with its sign, counted as positive.
             {"MEMO(200)", "PICTURE(@S-20)", 'S', 20, 'N'},
             {"STRING(8)", "PICTURE(@s+8)", 'S', 8, 'N'},
             {"LONG", "PICTURE(@n_-10)", 'N', 10, 'S'},
             {"LONG", "PICTURE(@n$+7.2)", 'N', 7, 'S'},
             {"LONG", "PICTURE(@n_X)", 'N', 0, 'S'},
             {"DATE", "PICTURE(@d6)", 'D', 10, 'N'},
             {"TIME", "PICTURE(@t1)", 'T', 5, 'N'},
             {"GROUP", "PICTURE(@n5)", 'U', 0, 'N'},
             {"REAL", "PICTURE(@n99999999999999999)", 'N', 65535, 'S'},   // as wide as a width can be
         }) {
        const auto tables = parseTxd(table("ADATA01A", "ADAMD", "") + field("ADAMD", "F", c.type, c.attributes));
        const TxdField& f = only(tables);
        EXPECT_EQ(f.typeClass, c.typeClass) << c.type << " " << c.attributes;
        EXPECT_EQ(f.width, c.width) << c.type << " " << c.attributes;
        EXPECT_EQ(f.sumAverage, c.sum) << c.type << " " << c.attributes;
    }
}

TEST(TxdFile, HeadingsAreSplitOnTwoLines)
{
    struct Case {
        std::string heading;
        std::string line1;
        std::string line2;
    };
    for (const Case& c : std::vector<Case>{
             {"Animal Number", "Animal", "Number"},
             {"Breed", "", "Breed"},
             {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "", "ABCDEFGHIJKLMNOPQRST"},
             {"Date of the last weighings", "Date", "of the last weighing"},
             {"ABCDEFGHIJKLMNOPQRSTUVW xyz", "ABCDEFGHIJKLMNOPQRST", "UVW xyz"},
             // A split at the 20th character keeps the blank that starts line 2.
             {"ABCDEFGHIJKLMNOPQRST UVW", "ABCDEFGHIJKLMNOPQRST", " UVW"},
             {"ABCDEFGHIJKLMNOPQRST  ", "", "ABCDEFGHIJKLMNOPQRST"},
             {"Ewe''s Age", "Ewe's", "Age"},
             {"", "", ""},
         }) {
        const auto tables = parseTxd(table("ADATA01A", "ADAMD", "")
                                     + field("ADAMD", "F", "LONG", "HEADER('" + c.heading + "')"));
        const TxdField& f = only(tables);
        EXPECT_EQ(f.headline1, c.line1) << c.heading;
        EXPECT_EQ(f.headline2, c.line2) << c.heading;
    }
}

// What the file's order of lines makes of its tables.
TEST(TxdFile, TableLinesAndTheLinesAfterThem)
{
    const auto fields = field("ADAMD", "ANIMNUMB", "ULONG", "PICTURE(@n10)");
    // A second table line right after a table line is the skipped line: the
    // first table comes without fields, the second not at all.
    auto twoTables = std::vector<std::string>{tableLine("ADATA01A", "ADAMD", "first"),
                                              tableLine("ADATA01B", "ADAMB", "second"), "RECORD"}
                     + field("ADAMB", "BREED", "STRING(3)", "PICTURE(@s3)");
    auto tables = parseTxd(twoTables);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].label, "ADATA01A");
    EXPECT_TRUE(tables[0].fields.empty());

    // The record line right after the table line is skipped: no fields.
    tables = parseTxd(std::vector<std::string>{tableLine("ADATA01A", "ADAMD", ""), "RECORD"} + fields);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0].fields.empty());

    // Another driver adds no table, its fields nothing, and ends the field
    // part of the table before it.
    auto otherDriver = table("ADATA01A", "ADAMD", "") + fields
                       + std::vector<std::string>{tableLine("IMPORT01", "ADAMD", "", "ASCII"), "x", "RECORD"}
                       + field("ADAMD", "LATER", "LONG", "PICTURE(@n5)");
    tables = parseTxd(otherDriver);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].fields.size(), 1u);
    EXPECT_EQ(tables[0].fields[0].name, "ANIMNUMB");

    // Labels: the first 20 characters; none before the first column.
    tables = parseTxd(table("ABCDEFGHIJKLMNOPQRSTUVWXY", "LONG", "") + std::vector<std::string>{
                                                                            " ADATA01A FILE,DRIVER('TOPSPEED'),PRE(X)"});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].label, "ABCDEFGHIJKLMNOPQRST");

    // A prefix without its ")" is blank; "PRE(" and "!" beyond the 255th
    // character are not looked for.
    tables = parseTxd({"ADATA01A FILE,DRIVER('TOPSPEED'),PRE(ADAMD", "x",
                       "ADATA01B FILE,DRIVER('TOPSPEED')" + std::string(260, ' ') + "PRE(ADAMB) !far"});
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].prefix, "");
    EXPECT_EQ(tables[1].prefix, "");
    EXPECT_EQ(tables[1].description, "");
}

TEST(TxdFile, FieldEntries)
{
    const auto head = table("ADATA01A", "ADAMD", "");
    // A marker whose next marker comes before any attribute line adds nothing.
    auto tables = parseTxd(head + std::vector<std::string>{"!USE(ADAMD:FIRST)", "FIRST LONG"}
                           + field("ADAMD", "SECOND", "LONG", "PICTURE(@n4)"));
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].fields.size(), 1u);
    EXPECT_EQ(tables[0].fields[0].name, "SECOND");

    // The declaration is the line just before the attribute line.
    tables = parseTxd(head + std::vector<std::string>{"!USE(ADAMD:WEIGHT)", "! a comment", "WEIGHT DECIMAL(7,1)",
                                                      " !!> IDENT(1),PICTURE(@n8.1),MESSAGE('Weight')"});
    const TxdField& weight = only(tables);
    EXPECT_EQ(weight.prefixField, "ADAMD:WEIGHT");
    EXPECT_EQ(weight.typeWord, "DECIMAL");
    EXPECT_EQ(weight.width, 8);
    EXPECT_EQ(weight.description, "Weight");

    // At the end of the file the last line is declaration and attributes.
    tables = parseTxd(head + std::vector<std::string>{"!USE(ADAMD:LAST)", "LAST DATE"});
    const TxdField& last = only(tables);
    EXPECT_EQ(last.name, "LAST");
    EXPECT_EQ(last.typeClass, 'D');
    EXPECT_EQ(last.width, 10);

    // Markers of another prefix, or without their ")", are no markers;
    // before the record line nothing is read.
    tables = parseTxd(std::vector<std::string>{tableLine("ADATA01A", "ADAMD", ""), "x"}
                      + field("ADAMD", "EARLY", "LONG", "") + std::vector<std::string>{"RECORD"}
                      + field("ADAMB", "OTHER", "LONG", "")
                      + std::vector<std::string>{"NOCLOSE LONG !USE(ADAMD:NOCLOSE", " !!> IDENT(3)"});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0].fields.empty());

    // A name whose space stands after column 27 gives neither name nor type.
    tables = parseTxd(head + std::vector<std::string>{"!USE(ADAMD:LONGNAME)", std::string(27, 'N') + " LONG",
                                                      " !!> IDENT(1),PICTURE(@n4)"});
    EXPECT_EQ(only(tables).name, "");
    EXPECT_EQ(only(tables).typeWord, "");
    EXPECT_EQ(only(tables).typeClass, 'U');
}

// Attributes whose ")" is missing are not taken; a ")" inside ends them.
TEST(TxdFile, MalformedAttributesArePassedOver)
{
    const auto parse = [](const std::string& attributes) {
        return parseTxd(table("ADATA01A", "ADAMD", "") + field("ADAMD", "F", "STRING(10)", attributes));
    };
    auto tables = parse("MESSAGE('never closed");
    EXPECT_EQ(only(tables).description, "");
    tables = parse("MESSAGE('Weight (kg)')");
    EXPECT_EQ(only(tables).description, "Weight (k");
    tables = parse("MESSAGE()");
    EXPECT_EQ(only(tables).description, "");
    tables = parse("MESSAGE(')");
    EXPECT_EQ(only(tables).description, "");
    tables = parse("PICTURE(@s10");
    EXPECT_EQ(only(tables).picture, "");
    EXPECT_EQ(only(tables).width, 0);
    tables = parse("MESSAGE('" + std::string(100, 'd') + "'),HEADER('" + std::string(50, 'h') + "')");
    EXPECT_EQ(only(tables).description, std::string(80, 'd'));
    EXPECT_EQ(only(tables).headline2, std::string(20, 'h'));
}

TEST(TxdFile, LinesAreCutAt1024Characters)
{
    const std::string far = std::string(1030, ' ') + "!!> IDENT(1),PICTURE(@n4)";
    std::string bytes;
    for (const std::string& line : table("ADATA01A", "ADAMD", "Animals")) bytes += line + "\r\n";
    bytes += "USE(ADAMD:ANIMNUMB)\r\n" + far + "\r\n" + " !!> MESSAGE('near')\r\n";
    const auto lines = txdLines(bytes);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5].size(), TxdLineLength);
    EXPECT_EQ(lines[0], tableLine("ADATA01A", "ADAMD", "Animals"));   // the CR is gone
    // The attribute mark beyond the cut does not count: the next line's does,
    // and the cut line is the declaration.
    const TxdField& f = only(parseTxd(lines));
    EXPECT_EQ(f.description, "near");
    EXPECT_EQ(f.name, "");

    // Windows-1252 is read as such.
    const auto latin = txdLines("ADATA01A FILE,DRIVER('TOPSPEED'),PRE(ADAMD) !Ca\xF1" "a\n");
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(parseTxd(latin)[0].description, "Ca\xC3\xB1" "a");
}

TEST(TxdFile, AnyBytesGiveAResult)
{
    for (const std::string& bytes : {std::string(), std::string("\n\n\n"), std::string("\0\xff\xfe", 3),
                                     std::string("X FILE,DRIVER(TOPSPEED") + std::string(3000, '('),
                                     std::string("X FILE,DRIVER(TOPSPEED),PRE(\n\nRECORD\n!USE(:") + ")\n"}) {
        const auto tables = parseTxd(txdLines(bytes));
        for (const TxdTable& t : tables) EXPECT_LE(t.label.size(), 20u);
    }
}

}  // namespace
}  // namespace vlk::test
