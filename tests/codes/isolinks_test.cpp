// The links between dictionary items and catalogue fields without windows:
// their copy, their export file byte for byte, and the positions of the
// printed record definitions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "codes/isodictionaryfixture.h"
#include "codes/isolinkprint.h"
#include "codes/isolinks.h"
#include "codes/isoexport.h"
#include "dictionary/globals.h"
#include "reports/reportfixture.h"
#include "runtime/fixedstring.h"
#include "support/exportfolder.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kDictionaryUnreadable = "Unable to read Dictionary record:\r";

using namespace vlk::codes;
using namespace vlk::dict;

// Binary mode keeps the "\r\n" row ends as they are stored, so the comparison sees the file's real
// bytes. A file that cannot be opened gives an empty string, which then fails the comparison
// instead of throwing.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line of the export: the fields given, then empty ones up to 200.
std::string exportLine(std::vector<std::string> used)
{
    // Two hundred fields need 199 commas: {"HEAD", "ABC"} gives "HEAD,ABC" and 198 more commas.
    // Nothing is quoted here, so a caller passes a field with its quotes already doubled, and
    // fields past the 200th would be dropped.
    std::string line;
    for (std::size_t i = 0; i < 200; ++i) {
        if (i > 0) line += ',';
        if (i < used.size()) line += used[i];
    }
    return line + "\r\n";
}

class IsoLinks : public IsoDictionaryTest {
protected:
    // The assertion sits in a void helper, so a failure leaves this helper alone and the calling
    // test runs on, although it is marked as failed.
    void setExportFolder(const std::string& folder) { ASSERT_TRUE(test::setGeneralExportFolder(ctx(), folder)); }
    std::vector<std::uint32_t> subsetsOf(std::uint32_t dict)
    {
        // Returns the subset numbers in the order the dictionary-and-subset key gives the rows,
        // which lets a caller name a subset by its place in the list. Each fetch overwrites the
        // alias's one record, so the number is taken out before the next. A failed search is
        // reported and then counts as no rows.
        std::vector<std::uint32_t> numbers;
        auto t = ctx().access<GDATA08A>();
        const auto rowids = t->rowidsWhere(GDDSH::DICTNUMBSUBSETK.index, {SqlValue(std::int64_t{dict})});
        EXPECT_TRUE(rowids);
        for (auto rowid : rowids.value_or(std::vector<std::int64_t>{})) {
            EXPECT_EQ(t->fetchRowid(rowid), 0);
            numbers.push_back(t.rec().DDSNUMB);
        }
        return numbers;
    }
};

TEST_F(IsoLinks, CopyMapsEachLinkToTheDestinationsItemOfTheSameNumber)
{
    const auto [field, name] = someField();
    const std::uint32_t a = addDictionary("ABC", "1");
    // Both dictionaries get an item "00000001", each with its own record number. The copy has to
    // go from the source's number to the shared item text and from there to the destination's
    // number.
    const std::uint32_t weight = addItem(a, "00000001", "Weight");
    const std::uint32_t births = addSubset(a, "BIRTHS", "1", "Births");
    addLink(births, weight, field);
    addLink(births, 0, field);   // a link whose item was cleared stays so
    // A subset without links is copied as well, which is why two subsets are expected in the
    // destination and not one.
    addSubset(a, "EMPTY", "2");
    const std::uint32_t b = addDictionary("XYZ", "1");
    const std::uint32_t destinationWeight = addItem(b, "00000001", "Weight");
    const std::uint32_t old = addSubset(b, "OLD", "9");
    // Gives the destination a subset with a link of its own, so the check after the copy can tell
    // replacing from adding.
    addLink(old, destinationWeight);
    EXPECT_TRUE(hasSubsets(ctx(), b));

    const CopyOutcome outcome = copyLinks(ctx(), a, b);
    ASSERT_TRUE(outcome.copied) << outcome.refusal;
    // The destination's own subset and its link are gone.
    EXPECT_EQ(count(GDATA08B::decl(), GDDSD::DDSNUMBK, old), 0);
    const auto copied = subsetsOf(b);
    ASSERT_EQ(copied.size(), 2u);
    for (std::uint32_t s : copied) EXPECT_GT(s, births);   // numbered after the highest left
    auto links = ctx().access<GDATA08B>();
    // The key fetch searches with what stands in the record, so the record is cleared and both
    // parts of the key, subset and item, are set before it. Finding the destination's item number
    // here proves that the source's number was not carried over.
    links->clear();
    links.rec().DDSNUMB = copied[0];   // BIRTHS comes first in code order
    links.rec().DDINUMBER = destinationWeight;
    ASSERT_EQ(links->fetch(GDDSD::DDSDDINUMBK), 0);
    EXPECT_EQ(links.rec().FLDNUMB, field);
    // The subset is still in the record from the fetch above, so changing the item alone looks for
    // the cleared link of the same subset.
    links.rec().DDINUMBER = 0;
    EXPECT_EQ(links->fetch(GDDSD::DDSDDINUMBK), 0);
    // The source keeps its own.
    EXPECT_EQ(count(GDATA08B::decl(), GDDSD::DDSNUMBK, births), 2);
}

TEST_F(IsoLinks, CopyRefusedWhenTheDestinationLacksAnItemChangesNothing)
{
    const std::uint32_t a = addDictionary("ABC", "1");
    // The source links item "00000012", while the destination holds "00000001" alone. The one link
    // has no counterpart, and the refusal has to name the item that is lacking.
    addLink(addSubset(a, "BIRTHS", "1"), addItem(a, "00000012", "Weight"));
    const std::uint32_t b = addDictionary("XYZ", "1");
    addLink(addSubset(b, "OLD", "9"), addItem(b, "00000001", "Other"));
    // Taken after the setup and before the copy. The destination has a subset and a link that a
    // successful copy would replace, so an equal picture afterwards also shows that these were not
    // lost on the way to the refusal.
    const auto before = picture();

    const CopyOutcome outcome = copyLinks(ctx(), a, b);
    EXPECT_FALSE(outcome.copied);
    EXPECT_NE(outcome.refusal.find("00000012"), std::string::npos) << outcome.refusal;
    EXPECT_EQ(picture(), before);
}

TEST_F(IsoLinks, ExportWritesEveryRowWithTwoHundredFields)
{
    // The comma and the quotes in the description force quoting in the file: the field is wrapped
    // in quotes and each inner quote doubled, giving "Test, ""quoted""" as one field.
    const std::uint32_t a = addDictionary("ABC", "2", "Test, \"quoted\"");
    const std::uint32_t births = addSubset(a, "A1", "1", "Births");
    addLink(births, addItem(a, "00000012", "Weight"));
    // A link with item 0 still gets its row, with the item number left empty, and it counts among
    // the items.
    addLink(births, 0);
    addSubset(a, "B2", "2", "Deaths");
    const std::filesystem::path folder = dir_.path() / "export";
    std::filesystem::create_directories(folder);
    // The trailing blanks must not reach the path: the file expected below lies in the folder
    // without them.
    setExportFolder(folder.string() + "   ");

    const std::filesystem::path file = folder / "DDL_ABC_2.CSV";
    {
        // The older file must be replaced and not appended to. The inner block closes the stream,
        // so its text is on disk and the file is free before the export opens it.
        std::ofstream old(file, std::ios::binary);
        old << "an older export\r\n";
    }
    // The data folder passed here is the fallback. The export folder is filled in, so the file
    // must land there.
    const LinkExport result = exportLinks(ctx(), a, generalExportFolder(ctx(), dir_.path() / "data"));
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_EQ(result.file, file);
    EXPECT_EQ(result.counts.subsets, 2);
    EXPECT_EQ(result.counts.items, 2);
    // The rows follow the data's nesting: the head, then a subset row marked "S" and directly
    // below it its item rows marked "s", then the next subset. B2 has no links and so no "s" row.
    EXPECT_EQ(fileBytes(file), exportLine({"HEAD", "ABC", "2", "\"Test, \"\"quoted\"\"\""}) +
                                   exportLine({"SUBS", "S", "A1", "1", "Births"}) +
                                   exportLine({"SUBS", "s", "A1", "00000012"}) + exportLine({"SUBS", "s", "A1", ""}) +
                                   exportLine({"SUBS", "S", "B2", "2", "Deaths"}));
    // The code is handed over with the blanks of its fixed-length field, and the message must show
    // it without them.
    EXPECT_EQ(linkExportMessage("ABC       ", file, result.counts),
              "The ISO Data Dictionary Link: ABC was Exported to the File:\r" + file.string() +
                  "\r\rDD Subset Records\t= 2\rDD Item Records\t= 2\r");

    // It ran in its window: the message line names the dictionary and what is
    // being written, the progress rising by one a row and back at 0 for each
    // subset's items.
    std::string caption;
    // Keeps the count and text of the progress steps in the order they were shown; entries of
    // other kinds are passed over, so only the progress is compared.
    std::vector<std::pair<std::int64_t, std::string>> steps;
    for (const auto& e : port_.entries()) {
        if (e.kind == ScriptedUserPort::Kind::ProgressStart) caption = e.caption;
        if (e.kind == ScriptedUserPort::Kind::ProgressStep) steps.emplace_back(e.count, e.text);
    }
    EXPECT_EQ(caption, "Export ISO Data Dictionary Link");
    const std::string heading = "Export ISO Data Dictionary: ABC Version: 2";
    // The counts follow the rows: A1 gives 1, its items start again at 0 and give 1 and 2, and
    // B2's own row gives 3 while the text still says items. The last 0 is the restart for B2's
    // items, of which there are none.
    const std::vector<std::pair<std::int64_t, std::string>> expected{
        {0, heading},
        {0, heading + " (DD Sub Sets)"},
        {1, heading + " (DD Sub Sets)"},
        {0, heading + " (DD Items)"},
        {1, heading + " (DD Items)"},
        {2, heading + " (DD Items)"},
        {3, heading + " (DD Items)"},
        {0, heading + " (DD Items)"},
    };
    EXPECT_EQ(steps, expected);
}

TEST_F(IsoLinks, ADictionaryWithoutSubsetsExportsItsHeadRowIntoTheDataFolder)
{
    // The blank in the code and the point in the version both go into the file name unchanged.
    const std::uint32_t a = addDictionary("A B", "1.0", "Empty");
    setExportFolder("");
    // With a blank export folder the second entry of the global folders is used. This is global
    // state that outlives the test unless it is reset.
    GarData::entry(GAR.FOLDERS, 2) = (dir_.path() / "data").string();
    const LinkExport result = exportLinks(ctx(), a, generalExportFolder(ctx()));
    // Reset before the assertion below, because a failing ASSERT leaves the test at once and the
    // changed folder would then stay set for later tests.
    resetGlobals();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.file, dir_.path() / "data" / "DDL_A B_1.0.CSV");
    EXPECT_EQ(result.counts.subsets, 0);
    EXPECT_EQ(fileBytes(result.file), exportLine({"HEAD", "A B", "1.0", "Empty"}));
}

// A folder that is not there, or none at all (a blank export folder and no
// data folder), writes nothing anywhere and says so.
TEST_F(IsoLinks, AnExportIntoAMissingFolderOrNoneWritesNothing)
{
    const std::uint32_t a = addDictionary("ABC", "2");
    // The folder is deliberately not created beforehand, and the check below makes sure the export
    // does not create it either.
    const LinkExport missing = exportLinks(ctx(), a, dir_.path() / "missing");
    EXPECT_FALSE(missing.written);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "missing"));
    EXPECT_EQ(port_.lastMessage().caption, "Warning");

    setExportFolder("");
    GarData::entry(GAR.FOLDERS, 2).clear();
    // Drops the warning of the first export, so that the single message counted below belongs to
    // the second.
    port_.clear();
    const LinkExport none = exportLinks(ctx(), a, generalExportFolder(ctx()));
    resetGlobals();
    EXPECT_FALSE(none.written);
    // An empty folder joined with the file name would be a relative path and end up in the working
    // directory, so that is where a stray file is looked for.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "DDL_ABC_2.CSV"));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().text, "Unable to Add Export Table record:\rthere is no export folder");
}

TEST_F(IsoLinks, RecordDefinitionsPlaceEachItemAfterTheOneBefore)
{
    const auto [field, name] = someField();
    const std::uint32_t a = addDictionary("ABC", "1");
    const std::uint32_t births = addSubset(a, "BIRTHS", "1", "Births");
    // Added out of order: the lines come in item-number order.
    addLink(births, addItem(a, "00000003", "Third", 5), field);
    addLink(births, addItem(a, "00000001", "First", 8));
    addLink(births, addItem(a, "00000002", "Second", 3));
    // "AEMPTY" sorts before "BIRTHS", so if it were printed it would push BIRTHS out of the first
    // place checked below.
    addSubset(a, "AEMPTY", "2");   // no links: not printed
    const std::uint32_t other = addSubset(a, "ZLAST", "3");
    addLink(other, 0);   // a cleared item adds nothing

    const auto definitions = recordDefinitions(ctx(), a);
    ASSERT_EQ(definitions.size(), 2u);
    const RecordDefinition& d = definitions[0];
    EXPECT_EQ(d.subset, "BIRTHS");
    ASSERT_EQ(d.lines.size(), 3u);
    std::vector<std::uint32_t> positions;
    for (const RecordLine& l : d.lines) positions.push_back(l.position);
    // The first item starts at 9 and each next one at the position plus the length of the one
    // before: 9 + 8 = 17, 17 + 3 = 20. The total is the sum of the lengths, 8 + 3 + 5 = 16, and
    // leaves out the positions in front of the first item.
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{9, 17, 20}));
    EXPECT_EQ(d.totalLength, 16u);
    // Item "00000003" was linked first, yet stands last after sorting, and it is the one with a
    // field. Finding the field's name on the third line shows that the field moves with its item.
    EXPECT_EQ(d.lines[2].prefixField, std::string(clip(name)));
    // A link to item 0 still makes a line, with no number and at the starting position 9, but it
    // has no length and so leaves the total at 0.
    EXPECT_EQ(definitions[1].lines[0].itemNumber, "");
    EXPECT_EQ(definitions[1].lines[0].position, 9u);
    EXPECT_EQ(definitions[1].totalLength, 0u);
}

TEST_F(IsoLinks, ThePrintShowsEachSubsetOnItsOwnPageWithPositionsAndTotals)
{
    const std::uint32_t a = addDictionary("ABC", "2", "Test dictionary");
    const std::uint32_t births = addSubset(a, "BIRTHS", "1", "Births");
    addLink(births, addItem(a, "00000001", "Weight", 8));
    addLink(births, addItem(a, "00000002", "Sex", 3));
    addLink(addSubset(a, "DEATHS", "2", "Deaths"), addItem(a, "00000003", "Cause", 5));

    reports::HeadlessReportHost host;
    EXPECT_EQ(PrintPRXtoISODDLinks(ctx(), host, a, Date::fromYmd(2026, 12, 17)), Response::Completed);
    ASSERT_TRUE(host.previewed());
    const reports::PageDocument& doc = *host.previewed();
    // One page for each of the two subsets: the first page must show BIRTHS and nothing of DEATHS.
    ASSERT_EQ(doc.pageCount(), 2u);
    const reports::Page& first = doc.pages[0];
    EXPECT_NE(findText(first, "Data Dictionary - Record Definitions"), nullptr);
    EXPECT_NE(findText(first, "BIRTHS"), nullptr);
    EXPECT_EQ(findText(first, "DEATHS"), nullptr);
    // Positions 9 and 17 on the lines of the two items, the count and the sum below.
    const auto* weight = findText(first, "Weight");
    const auto* sex = findText(first, "Sex");
    // Both texts must be there before going on, since the lambda below reads the row's y through
    // the pointer.
    ASSERT_TRUE(weight && sex);
    // Finds a cell by its place: a text on exactly the same height as the given row whose left
    // edge lies from x up to, but not including, x + 15. With x = 118 that is the position column.
    // An empty string means that nothing stands there.
    const auto at = [&](const reports::TextItem* row, double x) -> std::string {
        for (const auto* t : textsOf(first))
            if (t->y == row->y && t->x >= x && t->x < x + 15) return t->text;
        return {};
    };
    EXPECT_EQ(at(weight, 118), "9");
    EXPECT_EQ(at(sex, 118), "17");
    // The lengths 8 and 3 make 11. Counting over the whole document also shows that the sum is not
    // repeated on the second page, whose own item has length 5.
    EXPECT_EQ(countText(doc, "11"), 1);   // the first subset's total length
    EXPECT_NE(findText(doc.pages[1], "DEATHS"), nullptr);

    // Dictionary 0 prints nothing; one that is not there is told.
    reports::HeadlessReportHost none;
    PrintPRXtoISODDLinks(ctx(), none, 0);
    EXPECT_FALSE(none.previewed());
    PrintPRXtoISODDLinks(ctx(), none, 999999);
    EXPECT_FALSE(none.previewed());
    // A search backwards from position 0 can match at the very start alone, so this tests how the
    // message begins and leaves open what follows.
    EXPECT_EQ(port_.lastMessage().text.rfind(kDictionaryUnreadable, 0), 0u);
}

}  // namespace
}  // namespace vlk::test
