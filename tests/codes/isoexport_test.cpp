// The dictionary file for other parties, read back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "codes/isoexport.h"
#include "codes/isolinks.h"
#include "common/flockfixture.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kIsoExportWriteFailure = "Unable to Add Export Table record";

using namespace vlk::codes;
using namespace vlk::dict;
namespace fs = std::filesystem;

// A line of the file: the values, then commas up to 200 columns, CRLF.
std::string line(const std::vector<std::string>& values)
{
    std::string l;
    // A comma goes before each column but the first, which gives 199 for 200 columns however few
    // values there are. GRPS and Header are thus followed by 198 commas.
    for (std::size_t c = 0; c < IsoExportFile::Columns; ++c) {
        if (c > 0) l += ',';
        // Values go in as they are, so a caller who expects a quoted field passes it with its
        // quotes.
        if (c < values.size()) l += values[c];
    }
    return l + "\r\n";
}

// Inserts records with numbers chosen by each test, so the links and the expected lines can be
// read straight from the test. The rows go directly to the tables, past the form members, which
// also allows links to records that do not exist.
class IsoExport : public FlockTest {
protected:
    std::uint32_t addDictionary(std::uint32_t number, const std::string& code, const std::string& version,
                                const std::string& description)
    {
        auto d = ctx().access<GDATA07A>();
        d->clear();
        d.rec().DICTNUMB = number;
        d.rec().DICTCODE = code;
        d.rec().DICTVER = version;
        d.rec().DICTDESC = description;
        EXPECT_EQ(d->insert(), 0);
        return number;
    }
    std::uint16_t addGroup(std::uint32_t dict, std::uint16_t number, const std::string& name)
    {
        auto g = ctx().access<GDATA07C>();
        g->clear();
        g.rec() = {dict, number, name};
        EXPECT_EQ(g->insert(), 0);
        return number;
    }
    std::uint16_t addUnit(std::uint32_t dict, std::uint16_t number, const std::string& code, const std::string& formula)
    {
        auto u = ctx().access<GDATA07D>();
        u->clear();
        u.rec() = {dict, number, code, formula};
        EXPECT_EQ(u->insert(), 0);
        return number;
    }
    std::uint16_t addType(std::uint32_t dict, std::uint16_t number, const std::string& code)
    {
        auto t = ctx().access<GDATA07E>();
        t->clear();
        t.rec() = {dict, number, code};
        EXPECT_EQ(t->insert(), 0);
        return number;
    }
    void addItem(GDITM::Record item)
    {
        auto i = ctx().access<GDATA07B>();
        i->clear();
        i.rec() = std::move(item);
        EXPECT_EQ(i->insert(), 0);
    }
    // Names the folder without making it. A test that expects a file must create it first, as the
    // export refuses a missing folder.
    fs::path folder() { return dir_.path() / "export"; }
};

TEST_F(IsoExport, WritesTheHeadThenGroupsUnitsTypesAndItemsInTheirOrderWithTwoHundredColumns)
{
    fs::create_directories(folder());
    // The blanks after code and version must be gone from both the file name and the HEAD row. The
    // comma and the quotes in the description make the export quote that field and double the
    // quotes inside it.
    const auto dict = addDictionary(3, "ABC       ", "2       ", "Test, \"quoted\" dictionary");
    // A second dictionary with a group, a unit and an item of its own; none of them may turn up in
    // the file or in the counts.
    const auto other = addDictionary(4, "XYZ", "1", "Other");
    const auto header = addGroup(dict, 1, "Header");
    // Added after Header but expected before it: the groups are written by name, not by number.
    // The types behave alike, with ALPHA before NUM.
    addGroup(dict, 2, "Animal");
    addGroup(other, 3, "Elsewhere");
    const auto kg = addUnit(dict, 1, "kg", "x/1000");
    addUnit(other, 2, "g", "");
    const auto numeric = addType(dict, 1, "NUM");
    addType(dict, 2, "ALPHA");
    // Item 2 without a group, unit or type; item 1 links to all three; a
    // link to a record that is gone writes an empty column.
    addItem({dict, 10, "00000002", "Weight", 0, 0, 0, -40, 40, 0, 0, 0, 0, "notes"});
    // 4294967295 is the largest unsigned 32-bit number and must not come out as -1. The last two
    // values, 7 and the notes, have no column in the file.
    addItem({dict, 11, "00000001", "Birth date", header, 8, 1, 0, 4294967295u, kg, 1, numeric, 7, ""});
    // No group 99, unit 98 or type 97 exists, so these three columns are left empty while the item
    // itself is still written.
    addItem({dict, 12, "00000003", "Gone links", 99, 5, 0, 0, 0, 98, 0, 97, 0, ""});
    // It has the same item number as one in the exported dictionary, so a search by number alone
    // would pick it up.
    addItem({other, 13, "00000001", "Not this one", 0, 0, 0, 0, 0, 0, 0, 0, 0, ""});

    const IsoExportResult result = ExportISODataDictionary(ctx(), dict, folder());
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_EQ(result.file, folder() / "DD_ABC_2.CSV");
    // The whole file is compared, so the order of the sections, the commas and the line ends all
    // count.
    EXPECT_EQ(readFile(result.file),
              line({"HEAD", "ABC", "2", "\"Test, \"\"quoted\"\" dictionary\""}) +
                  line({"GRPS", "Animal"}) + line({"GRPS", "Header"}) +
                  line({"UNIT", "kg", "x/1000"}) +
                  line({"TYPE", "ALPHA"}) + line({"TYPE", "NUM"}) +
                  line({"ITEM", "00000001", "Birth date", "Header", "8", "1", "0", "4294967295", "kg", "1", "NUM"}) +
                  line({"ITEM", "00000002", "Weight", "", "0", "0", "-40", "40", "", "0", ""}) +
                  line({"ITEM", "00000003", "Gone links", "", "5", "0", "0", "0", "", "0", ""}));
    // The group table holds three rows, but just two belong to this dictionary.
    EXPECT_EQ(result.counts.tableGroups, 2);
    EXPECT_EQ(result.counts.units, 1);
    EXPECT_EQ(result.counts.fieldTypes, 2);
    EXPECT_EQ(result.counts.items, 3);
    EXPECT_EQ(isoExportMessage("ABC       ", result.file, result.counts),
              "The ISO Data Dictionary: ABC was Exported to the File:\r" + result.file.string() +
                  "\r\rTable Group Records\t= 2\rUnit Code Records\t= 1\rType Code Records\t= 2\rDD Item Records\t= 3\r");
}

TEST_F(IsoExport, AnEmptyDictionaryWritesItsHeadRowOnlyAndReplacesTheOlderFile)
{
    fs::create_directories(folder());
    const auto dict = addDictionary(1, "EMPTY", "1.0", "Nothing yet");
    // The older file has two lines and the new one a single row, so text left over or appended
    // would break the comparison below.
    writeFile(folder() / "DD_EMPTY_1.0.CSV", "an older export\r\nwith two lines\r\n");

    const IsoExportResult result = ExportISODataDictionary(ctx(), dict, folder());
    ASSERT_TRUE(result.written);
    EXPECT_EQ(readFile(result.file), line({"HEAD", "EMPTY", "1.0", "Nothing yet"}));
    // The HEAD row is not counted among the records.
    EXPECT_EQ(result.counts.tableGroups + result.counts.units + result.counts.fieldTypes + result.counts.items, 0);
    // One entry in the folder: the export leaves no working file beside the finished one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

TEST_F(IsoExport, AFileThatCannotBeWrittenIsToldAndTheOlderFileStays)
{
    fs::create_directories(folder());
    const auto dict = addDictionary(1, "ABC", "2", "Test");
    // A folder where the file should go makes putting the file in place fail.
    fs::create_directories(folder() / "DD_ABC_2.CSV");
    const IsoExportResult refused = ExportISODataDictionary(ctx(), dict, folder());
    // The failure is told twice, in the result for the caller and as a warning for the user.
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    // Looks for the fixed text inside the message, as more may stand around it.
    EXPECT_NE(port_.lastMessage().text.find(kIsoExportWriteFailure), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder() / "DD_ABC_2.CSV"));

    const IsoExportResult missing = ExportISODataDictionary(ctx(), dict, folder() / "no such folder");
    EXPECT_FALSE(missing.written);
    // The missing folder is reported and not created.
    EXPECT_FALSE(fs::exists(folder() / "no such folder"));
    EXPECT_NE(port_.lastMessage().text.find("the folder " + (folder() / "no such folder").string() + " does not exist"),
              std::string::npos)
        << port_.lastMessage().text;
    // No folder at all is refused rather than written wherever the program runs.
    EXPECT_FALSE(ExportISODataDictionary(ctx(), dict, {}).written);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
}

TEST_F(IsoExport, TheFolderIsTheGeneralExportFolderOrElseTheDataFolder)
{
    const fs::path data = dir_.path() / "data";
    auto paths = ctx().access<SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    // The row read here stays the current one, and the loop below rewrites it for each case.
    ASSERT_EQ(paths->next(), 0);   // a new data set has its folder paths
    // Blanks around the stored path are cut and a separator at its end is kept. A path that is
    // empty or all blanks gives the data folder instead.
    const std::pair<std::string, fs::path> cases[] = {
        {"  /exports/general  ", "/exports/general"},
        {"/exports/slash/", "/exports/slash/"},
        {"", data},
        {"    ", data},
    };
    for (const auto& [stored, expected] : cases) {
        paths.rec().GENDIREXP = stored;
        ASSERT_EQ(paths->update(), 0);
        EXPECT_EQ(generalExportFolder(ctx(), data), expected) << stored;
        // The name goes into the folder whether it ends with a separator or not.
        EXPECT_EQ((generalExportFolder(ctx(), data) / isoDictionaryFileName("A B  ", "v 1 ")).filename(),
                  "DD_A B_v 1.CSV");
    }
}

// A code or version holding a separator of folders names a file in the
// export folder all the same, for the dictionary and for its links alike.
TEST_F(IsoExport, ASlashInTheCodeOrVersionStaysInTheFileName)
{
    // Each slash or backslash becomes an underscore and dots stay. In the second case /../x turns
    // into _.._x, and with the code .. and the joining underscore before it the name is ..__.._x.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"ISO11788", "1/2", "ISO11788_1_2"},
        {"..", "/../x", "..__.._x"},
        {"A\\B", "2", "A_B_2"},
        {"ABC", "2", "ABC_2"},
    };
    for (const auto& [code, version, name] : cases) {
        EXPECT_EQ(isoDictionaryFileName(code, version), "DD_" + name + ".CSV") << version;
        EXPECT_EQ(linkFileName(code, version), "DDL_" + name + ".CSV") << version;
    }
    fs::create_directories(folder());
    const auto dict = addDictionary(1, "ISO11788", "1/2", "Versions by slash");
    const IsoExportResult result = ExportISODataDictionary(ctx(), dict, folder());
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.file, folder() / "DD_ISO11788_1_2.CSV");
    // The replacement concerns the file name alone; the HEAD row still has the version as 1/2.
    EXPECT_EQ(readFile(result.file), line({"HEAD", "ISO11788", "1/2", "Versions by slash"}));
}

TEST_F(IsoExport, ADictionaryThatIsNotThereEndsTheExportAndZeroExportsNothing)
{
    // This test never makes the export folder, yet no message appears for 0, so the number is
    // looked at before the folder.
    EXPECT_FALSE(ExportISODataDictionary(ctx(), 0, folder()).written);
    EXPECT_TRUE(port_.messages().empty());
    // A number that is not 0 but has no dictionary ends the procedure with an exception, so the
    // caller gets no result to look at.
    EXPECT_THROW(ExportISODataDictionary(ctx(), 42, folder()), ProcedureHalted);
}

}  // namespace
}  // namespace vlk::test
