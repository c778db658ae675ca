// The catalogue built and refreshed from a dictionary text file, on a real
// program database.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "codes/catalogue.h"
#include "codes/catalogueimport.h"
#include "codes/txdimport.h"
#include "common/flockfixture.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA08B.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "runtime/workrunner.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kRemoveAllQuestion = "Must all the records in Table/Field Tables be removed";
const std::string kTxdDialogCaption = "Select the Database 'TXD' File...";
const std::string kTxdDialogFilter = "Database Export Files|*.TXD";

using namespace vlk::codes;
using namespace vlk::dict;

std::string text(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::vector<std::string> tableBlock(const std::string& label, const std::string& prefix,
                                    const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::vector<std::string> lines{label + " FILE,DRIVER('TOPSPEED'),PRE(" + prefix + "),CREATE !The " + label + " table",
                                   "! next", "Record RECORD,PRE()"};
    for (const auto& [name, type] : fields) {
        lines.push_back("  USE(" + prefix + ":" + name + ")");
        lines.push_back(name + " " + type);
        lines.push_back(" !!> IDENT(1),HEADER('" + name + " heading'),PICTURE(@n6),MESSAGE('" + name + " field')");
    }
    return lines;
}

const std::vector<std::string> kFile = [] {
    auto lines = tableBlock("ADATA01A", "ADAMD", {{"ANIMNUMB", "ULONG"}, {"IDENNUMB", "STRING(14)"}, {"BRTDATE", "DATE"}});
    const auto more = tableBlock("GDATA01A", "GDBRD", {{"BRDCODE", "STRING(3)"}, {"BREEDNAME", "STRING(50)"}});
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}();

class CatalogueImportTest : public FlockTest {
protected:
    // The lines as a file of the test's folder, with CR LF line ends.
    std::filesystem::path txd(const std::vector<std::string>& lines)
    {
        const auto file = dir_.path() / ("IMPORT" + std::to_string(++files_) + ".TXD");
        writeFile(file, text(lines));
        return file;
    }
    int files_ = 0;
    void emptyCatalogue()
    {
        WriteScope scope(ctx());
        ASSERT_TRUE(scope.started());
        ASSERT_EQ(ctx().manager(GDATA00D::decl()).removeAll(), 0);
        ASSERT_EQ(ctx().manager(GDATA00C::decl()).removeAll(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    // "LABEL" -> number, and "PREFIX:FIELD" -> (number, table number).
    std::map<std::string, std::uint32_t> tables()
    {
        std::map<std::string, std::uint32_t> out;
        auto t = ctx().access<GDATA00C>();
        t->setPhysicalOrder();
        while (t->next() == 0) out[std::string(clip(t.rec().TABNAME))] = t.rec().TABNUMB;
        return out;
    }
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> fields()
    {
        std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> out;
        auto f = ctx().access<GDATA00D>();
        f->setPhysicalOrder();
        while (f->next() == 0) out[std::string(clip(f.rec().PREFIXFIELD))] = {f.rec().FLDNUMB, f.rec().TABNUMB};
        return out;
    }
    // Every row of the catalogue with what the imports write of it.
    std::vector<std::string> catalogueRows()
    {
        std::vector<std::string> out;
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t->setOrder(GDTAB::TABNUMBK);
        while (t->next() == 0)
            out.push_back(std::to_string(t.rec().TABNUMB) + "|" + std::string(clip(t.rec().TABNAME)) + "|"
                          + std::string(clip(t.rec().TABPREFIX)) + "|" + std::string(clip(t.rec().TABDESC)) + "|"
                          + std::to_string(t.rec().TABTYPE) + "|" + std::to_string(t.rec().TABSELECT));
        auto f = ctx().access<GDATA00D>();
        f->clear();
        f->setOrder(GDFLD::FLDNUMBERK);
        while (f->next() == 0)
            out.push_back(std::to_string(f.rec().FLDNUMB) + "|" + std::to_string(f.rec().TABNUMB) + "|"
                          + std::string(clip(f.rec().FLDNAME)) + "|" + std::string(clip(f.rec().PREFIXFIELD)) + "|"
                          + std::string(clip(f.rec().DESCRIPTION)) + "|" + std::string(clip(f.rec().FIELDTYPE)));
        return out;
    }
    GDFLD::Record field(const std::string& prefixField)
    {
        auto f = ctx().access<GDATA00D>();
        f->clear();
        f.rec().PREFIXFIELD = prefixField;
        EXPECT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0) << prefixField;
        return f.rec();
    }
    // An ISO link item that names the field.
    void useField(std::uint32_t number)
    {
        auto link = ctx().access<GDATA08B>();
        link->clear();
        link.rec().DDSNUMB = 1;
        link.rec().DDINUMBER = number;
        link.rec().FLDNUMB = number;
        ASSERT_EQ(link->tryInsert(), 0);
    }
    void mark(const std::string& label)
    {
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = label;
        ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0);
        markTable(ctx(), t->currentRowid(), true);
    }
};

TEST_F(CatalogueImportTest, AnEmptiedCatalogueIsNumberedInTheFilesOrderEveryTime)
{
    emptyCatalogue();
    const CatalogueImport first = importCatalogueTables(ctx(), txd(kFile));
    ASSERT_TRUE(first.written) << first.refusal;
    EXPECT_EQ(first.tablesAdded, 2);
    EXPECT_EQ(first.fieldsAdded, 5);
    const auto numbers = fields();
    EXPECT_EQ(tables(), (std::map<std::string, std::uint32_t>{{"ADATA01A", 1}, {"GDATA01A", 2}}));
    EXPECT_EQ(numbers.at("ADAMD:ANIMNUMB"), std::make_pair(1u, 1u));
    EXPECT_EQ(numbers.at("ADAMD:BRTDATE"), std::make_pair(3u, 1u));
    EXPECT_EQ(numbers.at("GDBRD:BREEDNAME"), std::make_pair(5u, 2u));
    const GDFLD::Record iden = field("ADAMD:IDENNUMB");
    EXPECT_EQ(clip(iden.FLDTYPE), "S");
    EXPECT_EQ(clip(iden.FIELDTYPE), "STRING");
    EXPECT_EQ(clip(iden.FLDSTATUS), "I");
    EXPECT_EQ(clip(iden.HEADLINE1), "IDENNUMB");
    EXPECT_EQ(clip(iden.HEADLINE2), "heading");
    EXPECT_EQ(clip(iden.DESCRIPTION), "IDENNUMB field");

    emptyCatalogue();
    ASSERT_TRUE(importCatalogueTables(ctx(), txd(kFile)).written);
    EXPECT_EQ(fields(), numbers);

    // Imported again over itself, every row keeps its number.
    const CatalogueImport again = importCatalogueTables(ctx(), txd(kFile));
    EXPECT_EQ(again.tablesMatched, 2);
    EXPECT_EQ(again.fieldsMatched, 5);
    EXPECT_EQ(again.fieldsAdded, 0);
    EXPECT_EQ(fields(), numbers);
}

// Two tables that trade their prefixes, and a new table taking the prefix
// of one the file no longer declares: each is written in the file's order
// over rows still stored, and keeps its number.
TEST_F(CatalogueImportTest, TablesTradingPrefixesKeepTheirNumbers)
{
    emptyCatalogue();
    auto file = kFile;
    const auto gone = tableBlock("ZDATA99A", "ZDOLD", {{"WEIGHT", "LONG"}});
    file.insert(file.end(), gone.begin(), gone.end());
    ASSERT_TRUE(importCatalogueTables(ctx(), txd(file)).written);
    const auto numbers = tables();

    auto traded = tableBlock("ADATA01A", "GDBRD", {{"ANIMNUMB", "ULONG"}});
    for (const auto& more : {tableBlock("GDATA01A", "ADAMD", {{"BRDCODE", "STRING(3)"}}),
                             tableBlock("ZDATA98A", "ZDOLD", {{"MASS", "LONG"}})})
        traded.insert(traded.end(), more.begin(), more.end());
    const CatalogueImport outcome = importCatalogueTables(ctx(), txd(traded));
    ASSERT_TRUE(outcome.written) << outcome.refusal;
    EXPECT_EQ(tables(), (std::map<std::string, std::uint32_t>{
                            {"ADATA01A", numbers.at("ADATA01A")}, {"GDATA01A", numbers.at("GDATA01A")}, {"ZDATA98A", 4}}));
    const auto after = fields();
    EXPECT_EQ(after.at("GDBRD:ANIMNUMB"), std::make_pair(1u, numbers.at("ADATA01A")));
    EXPECT_EQ(after.at("ADAMD:BRDCODE"), std::make_pair(4u, numbers.at("GDATA01A")));
    EXPECT_EQ(after.at("ZDOLD:MASS").second, 4u);
    EXPECT_EQ(outcome.removed.names, (std::vector<std::string>{"ZDATA99A WEIGHT", "ZDATA99A", "ADATA01A BRTDATE",
                                                         "ADATA01A IDENNUMB", "GDATA01A BREEDNAME"}));
}

// Over the seeded catalogue: what the file names keeps its number, what it
// lacks goes unless something uses it, and new rows come after the highest.
TEST_F(CatalogueImportTest, ExistingRowsKeepTheirNumbersAndWhatIsInUseStays)
{
    const auto before = fields();
    const auto tablesBefore = tables();
    std::uint32_t highest = 0;
    for (const auto& [name, f] : before) highest = std::max(highest, f.first);
    // A field of a table the file lacks, and one of a table it has, in use.
    const std::uint32_t usedElsewhere = before.at("GDSCD:SYSCODE").first;
    const std::uint32_t usedHere = before.at("ADAMD:GENDER").first;
    useField(usedElsewhere);
    useField(usedHere);
    const std::int64_t rowsBefore =
        ctx().access<GDATA00C>()->recordCount() + ctx().access<GDATA00D>()->recordCount();

    auto file = kFile;
    const auto extra = tableBlock("ZDATA99A", "ZDNEW", {{"WEIGHT", "LONG"}});
    file.insert(file.end(), extra.begin(), extra.end());
    const CatalogueImport outcome = importCatalogueTables(ctx(), txd(file));
    ASSERT_TRUE(outcome.written) << outcome.refusal;
    const auto after = fields();
    for (const char* name : {"ADAMD:ANIMNUMB", "ADAMD:IDENNUMB", "ADAMD:BRTDATE", "GDBRD:BRDCODE", "GDBRD:BREEDNAME"})
        EXPECT_EQ(after.at(name), before.at(name)) << name;
    EXPECT_EQ(tables().at("ADATA01A"), tablesBefore.at("ADATA01A"));
    EXPECT_EQ(after.at("ZDNEW:WEIGHT").first, highest + 1);
    EXPECT_EQ(outcome.tablesAdded, 1);
    EXPECT_EQ(outcome.fieldsMatched, 5);
    // In use: kept, with their numbers and their tables.
    EXPECT_EQ(after.at("GDSCD:SYSCODE"), before.at("GDSCD:SYSCODE"));
    EXPECT_EQ(after.at("ADAMD:GENDER"), before.at("ADAMD:GENDER"));
    EXPECT_TRUE(tables().contains("GDATA02A"));
    EXPECT_EQ(outcome.keptInUse.count, 2u);
    // Unused and not in the file: gone, and said so.
    EXPECT_FALSE(after.contains("ADAMD:NAME"));
    EXPECT_FALSE(tables().contains("ADATA01B"));
    EXPECT_EQ(after.size(), 8u);
    // Every row gone is counted; the summary names the first few of them.
    const auto rows = [this] {
        return ctx().access<GDATA00C>()->recordCount() + ctx().access<GDATA00D>()->recordCount();
    };
    const auto gone = static_cast<std::size_t>(rowsBefore - rows() + outcome.tablesAdded + outcome.fieldsAdded);
    EXPECT_EQ(outcome.removed.count, gone);
    EXPECT_EQ(outcome.removed.names.size(), NamedRows::Held);
    const std::string summary = importSummary(outcome);
    EXPECT_NE(summary.find("Not in the file, removed (" + std::to_string(gone) + "):"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\r  " + outcome.removed.names.back() + "\r  ...\r"), std::string::npos) << summary;
    EXPECT_NE(summary.find("in use, kept (2)"), std::string::npos);
}

TEST_F(CatalogueImportTest, AFileTheCatalogueCannotHoldChangesNothing)
{
    const auto before = fields();
    struct Case {
        std::vector<std::string> lines;
        std::string refusal;
    };
    auto twice = kFile;
    const auto again = tableBlock("adata01a", "ADAMX", {});
    twice.insert(twice.end(), again.begin(), again.end());
    auto samePrefix = kFile;
    const auto other = tableBlock("ADATA02A", "GDBRD", {});
    samePrefix.insert(samePrefix.end(), other.begin(), other.end());
    const auto sameName = std::vector<std::string>{"ADATA01A FILE,DRIVER('TOPSPEED'),PRE(ADAMD)", "", "RECORD",
                                                   "USE(ADAMD:ONE)", "DUP LONG", " !!> IDENT(1)",
                                                   "USE(ADAMD:TWO)", "DUP LONG", " !!> IDENT(2)"};
    for (const Case& c : std::vector<Case>{
             {twice, "The file declares the table adata01a twice (lines 1 and 22)."},
             {samePrefix, "The tables of lines 13 and 22 have the same prefix \"GDBRD\"."},
             {sameName, "The table ADATA01A names the field DUP twice (lines 4 and 7)."},
         }) {
        const CatalogueImport outcome = importCatalogueTables(ctx(), txd(c.lines));
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_EQ(fields(), before);
    }
}

// The same file written with other line ends and encodings imports the same
// rows; whether it is UTF-8 is settled over the whole file, so a Windows-1252
// byte far down makes an earlier UTF-8 pair two characters.
TEST_F(CatalogueImportTest, LineEndsAByteOrderMarkAndWindows1252ImportAsBefore)
{
    auto lines = kFile;
    lines[0] += " Ca\xC3\xB1" "a";   // the first table's description
    const auto join = [](const std::vector<std::string>& ls, const std::string& end) {
        std::string out;
        for (std::size_t i = 0; i < ls.size(); ++i) out += (i ? end : "") + ls[i];
        return out;
    };
    auto latin = kFile;
    latin[0] += " Ca\xF1" "a";
    auto lateLatin = lines;
    for (int i = 0; i < 2000; ++i) lateLatin.insert(lateLatin.begin() + 1, "! " + std::string(60, '-'));
    lateLatin.push_back("! \xE9");
    struct Case {
        const char* name;
        std::string bytes;
        std::string description;
    };
    const Case cases[] = {
        {"LF, the last line without a line end", join(lines, "\n"), "The ADATA01A table Ca\xC3\xB1" "a"},
        {"CR LF", text(lines), "The ADATA01A table Ca\xC3\xB1" "a"},
        {"byte-order mark", "\xEF\xBB\xBF" + text(lines), "The ADATA01A table Ca\xC3\xB1" "a"},
        {"Windows-1252", text(latin), "The ADATA01A table Ca\xC3\xB1" "a"},
        {"Windows-1252 far down", text(lateLatin), "The ADATA01A table Ca\xC3\x83\xC2\xB1" "a"},
    };
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyCatalogue();
        const auto file = dir_.path() / "CASE.TXD";
        writeFile(file, c.bytes);
        const CatalogueImport outcome = importCatalogueTables(ctx(), file);
        ASSERT_TRUE(outcome.written) << outcome.refusal;
        EXPECT_EQ(outcome.tablesAdded, 2);
        EXPECT_EQ(outcome.fieldsAdded, 5);
        if (reference.empty()) reference = fields();
        EXPECT_EQ(fields(), reference);
        EXPECT_EQ(reference.size(), 5u);
        // The last line of the file is the last field's attribute line.
        EXPECT_EQ(clip(field("GDBRD:BREEDNAME").DESCRIPTION), "BREEDNAME field");
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = "ADATA01A";
        ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0);
        EXPECT_EQ(clip(t.rec().TABDESC), c.description);
    }
}

// A table part way down the file that the catalogue cannot hold leaves the
// catalogue as it was, even where the tables before it were written already.
TEST_F(CatalogueImportTest, ABadTablePartWayLeavesTheCatalogueAsItWas)
{
    const auto before = fields();
    const auto tablesBefore = tables();
    // GDATA02A (GDSCD) is not in the file, but a field of it is in use.
    useField(before.at("GDSCD:SYSCODE").first);
    const auto after = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
        auto tail = tableBlock("ZDATA98A", "ZDLST", {{"LAST", "LONG"}});
        lines.insert(lines.end(), more.begin(), more.end());
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    struct Case {
        std::vector<std::string> lines;
        std::string refusal;
    };
    const Case cases[] = {
        {after(kFile, {"ZDATA99A FILE,DRIVER('TOPSPEED'),PRE(ZDNEW)", "", "RECORD", "USE(ZDNEW:ONE)", "DUP LONG",
                       " !!> IDENT(1)", "USE(ZDNEW:TWO)", "DUP LONG", " !!> IDENT(2)"}),
         "The table ZDATA99A names the field DUP twice (lines 25 and 28)."},
        {after(kFile, tableBlock("ZDATA99A", "GDSCD", {{"WEIGHT", "LONG"}})),
         "The table ZDATA99A of the file has the prefix \"GDSCD\" of a table that the file lacks but whose fields are in use."},
        // Of two faults the one further up the file is told.
        {after(kFile, {"ZDATA99A FILE,DRIVER('TOPSPEED'),PRE(ZDNEW)", "", "RECORD", "USE(ZDNEW:ONE)", "DUP LONG",
                       " !!> IDENT(1)", "USE(ZDNEW:TWO)", "DUP LONG", " !!> IDENT(2)", "ADATA01A FILE,DRIVER('TOPSPEED'),PRE(ADAMX)"}),
         "The table ZDATA99A names the field DUP twice (lines 25 and 28)."},
        {after(kFile, {"ADATA01A FILE,DRIVER('TOPSPEED'),PRE(ADAMX)", "", "ZDATA99A FILE,DRIVER('TOPSPEED'),PRE(ZDNEW)", "",
                       "RECORD", "USE(ZDNEW:ONE)", "DUP LONG", " !!> IDENT(1)", "USE(ZDNEW:TWO)", "DUP LONG",
                       " !!> IDENT(2)"}),
         "The file declares the table ADATA01A twice (lines 1 and 22)."},
    };
    for (const Case& c : cases) {
        const CatalogueImport outcome = importCatalogueTables(ctx(), txd(c.lines));
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_EQ(fields(), before);
        EXPECT_EQ(tables(), tablesBefore);
    }
}

// A field entry without a name is added like any other, numbered after the
// highest; matching nothing, it takes a new number at every import, unless
// the field it left behind is in use and keeps its place.
TEST_F(CatalogueImportTest, AFieldWithoutANameIsAddedAndMatchesNothingLater)
{
    emptyCatalogue();
    auto file = tableBlock("ADATA01A", "ADAMD", {{"ANIMNUMB", "ULONG"}});
    // A declaration line that begins with a blank gives no name.
    file.insert(file.end(), {"  USE(ADAMD:NONAME)", " LONG", " !!> IDENT(2),PICTURE(@n4),MESSAGE('No name')"});
    const CatalogueImport first = importCatalogueTables(ctx(), txd(file));
    ASSERT_TRUE(first.written) << first.refusal;
    EXPECT_EQ(first.fieldsAdded, 2);
    EXPECT_EQ(first.skipped.count, 0u);
    EXPECT_EQ(fields().at("ADAMD:NONAME"), std::make_pair(2u, 1u));
    EXPECT_EQ(clip(field("ADAMD:NONAME").FLDNAME), "");
    EXPECT_EQ(field("ADAMD:NONAME").PRTWIDTH, 4);

    mark("ADATA01A");
    const CatalogueImport refreshed = importCatalogueFields(ctx(), txd(file), false);
    ASSERT_TRUE(refreshed.written);
    EXPECT_EQ(fields().at("ADAMD:ANIMNUMB"), std::make_pair(1u, 1u));
    EXPECT_EQ(fields().at("ADAMD:NONAME"), std::make_pair(3u, 1u));
    EXPECT_EQ(fields().size(), 2u);

    ASSERT_TRUE(importCatalogueTables(ctx(), txd(file)).written);
    EXPECT_EQ(fields().at("ADAMD:ANIMNUMB"), std::make_pair(1u, 1u));
    EXPECT_EQ(fields().at("ADAMD:NONAME"), std::make_pair(4u, 1u));

    useField(4);
    const CatalogueImport kept = importCatalogueTables(ctx(), txd(file));
    ASSERT_TRUE(kept.written);
    EXPECT_EQ(kept.skipped.names, std::vector<std::string>{"line 7"});
    EXPECT_EQ(fields().at("ADAMD:NONAME"), std::make_pair(4u, 1u));
    mark("ADATA01A");
    const CatalogueImport keptAgain = importCatalogueFields(ctx(), txd(file), false);
    ASSERT_TRUE(keptAgain.written);
    EXPECT_EQ(keptAgain.skipped.names, std::vector<std::string>{"line 7"});
    EXPECT_EQ(fields().at("ADAMD:NONAME"), std::make_pair(4u, 1u));
    EXPECT_EQ(fields().size(), 2u);

    // Two in one table are more than the catalogue can hold.
    auto two = file;
    two.insert(two.end(), {"  USE(ADAMD:OTHER)", " SHORT", " !!> IDENT(3)"});
    const CatalogueImport refused = importCatalogueTables(ctx(), txd(two));
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.refusal, "The table ADATA01A has two fields without a name (lines 7 and 10).");
}

// The fields of the marked tables: matched by name (their own additions
// kept), new ones added, missing ones removed; other tables untouched.
TEST_F(CatalogueImportTest, TheFieldsOfMarkedTablesAreRefreshed)
{
    emptyCatalogue();
    ASSERT_TRUE(importCatalogueTables(ctx(), txd(kFile)).written);
    mark("ADATA01A");
    {
        auto f = ctx().access<GDATA00D>();
        f->clear();
        f.rec().FLDNUMB = 1;
        ASSERT_EQ(f->fetch(GDFLD::FLDNUMBERK), 0);
        f.rec().RELFIELD = "GDBRD:BRDCODE";
        ASSERT_EQ(f->tryUpdate(), 0);
    }
    useField(3);   // ADAMD:BRTDATE

    auto file = tableBlock("ADATA01A", "ADAMD", {{"ANIMNUMB", "LONG"}, {"NAME", "STRING(30)"}});
    const auto breeds = tableBlock("GDATA01A", "GDBRD", {});
    file.insert(file.end(), breeds.begin(), breeds.end());
    const CatalogueImport outcome = importCatalogueFields(ctx(), txd(file), false);
    ASSERT_TRUE(outcome.written);
    const auto after = fields();
    EXPECT_EQ(after.at("ADAMD:ANIMNUMB"), std::make_pair(1u, 1u));
    const GDFLD::Record animal = field("ADAMD:ANIMNUMB");
    EXPECT_EQ(clip(animal.FIELDTYPE), "LONG");
    EXPECT_EQ(clip(animal.RELFIELD), "GDBRD:BRDCODE");
    EXPECT_EQ(after.at("ADAMD:NAME"), std::make_pair(6u, 1u));
    EXPECT_FALSE(after.contains("ADAMD:IDENNUMB"));
    EXPECT_EQ(after.at("ADAMD:BRTDATE"), std::make_pair(3u, 1u));   // in use
    EXPECT_EQ(after.at("GDBRD:BRDCODE"), std::make_pair(4u, 2u));   // not marked
    EXPECT_EQ(outcome.removed.names, std::vector<std::string>{"ADATA01A IDENNUMB"});
    EXPECT_EQ(outcome.keptInUse.names, std::vector<std::string>{"ADATA01A BRTDATE"});

    // Renumbered on request, but for what is in use.
    const CatalogueImport renumbered = importCatalogueFields(ctx(), txd(file), true);
    ASSERT_TRUE(renumbered.written);
    const auto last = fields();
    EXPECT_EQ(last.at("ADAMD:ANIMNUMB").first, 7u);
    EXPECT_EQ(last.at("ADAMD:NAME").first, 8u);
    EXPECT_EQ(last.at("ADAMD:BRTDATE").first, 3u);
}

// Each import run as a window runs it, its cancel met at the k-th move of
// its bar (through the check, the clearing of what the file lacks and the
// writes): the catalogue stays as it was and nothing is told, until k comes
// past the end and the import runs whole, its bar titled as the window shows it.
TEST_F(CatalogueImportTest, ACancelPartWayChangesNothingAndTellsNothing)
{
    auto file = kFile;
    for (int n = 1; n <= 6; ++n) {
        const auto more = tableBlock("ZDATA0" + std::to_string(n) + "A", "ZDT0" + std::to_string(n),
                                     {{"ONE", "LONG"}, {"TWO", "STRING(4)"}});
        file.insert(file.end(), more.begin(), more.end());
    }
    const auto path = dir_.path() / "PROGRAM.TXD";
    writeFile(path, text(file));
    useField(fields().at("GDSCD:SYSCODE").first);

    struct Case {
        const char* title;
        std::function<bool(const WorkRunner&)> run;
    };
    const Case cases[] = {
        {"Import Table Information...", [&](const WorkRunner& run) { return runImpTables(ctx(), dir_.path(), run); }},
        {"Import Field Information...", [&](const WorkRunner& run) { return runImpFields(ctx(), dir_.path(), run); }},
    };
    for (const Case& c : cases) {
        // The fields' import refreshes these; the tables' leaves none marked.
        mark("GDATA01A");
        mark("ADATA01A");
        const auto before = catalogueRows();
        bool whole = false;
        int cancels = 0;
        for (int k = 1; !whole && k < 100000; k += 1 + k / 4) {
            std::string title;
            const WorkRunner cancelAtK = [&](const WorkerWork& work) {
                WorkerProgress progress;
                progress.cancelAfter(k);
                try {
                    work(ctx(), progress);
                } catch (const WorkCancelled&) {
                    return false;
                }
                title = progress.text();
                return true;
            };
            port_.clear();
            port_.answer(Button::Yes);
            port_.answerFile(path);
            whole = c.run(cancelAtK);
            if (whole) {
                EXPECT_EQ(title, c.title);
                EXPECT_EQ(port_.lastMessage().caption, "Information...") << c.title;
                break;
            }
            ++cancels;
            EXPECT_EQ(catalogueRows(), before) << c.title << " cancelled at " << k;
            EXPECT_EQ(port_.messages().size(), 1u) << "only the question: " << c.title << " at " << k;
        }
        EXPECT_TRUE(whole) << c.title;
        EXPECT_GT(cancels, 3) << c.title;
        EXPECT_NE(catalogueRows(), before) << c.title;
    }
}

// The launchers: a No, a cancelled dialog or an unreadable file leave the
// catalogue as it was; the dialog starts in the program folder and the
// current folder stays where it was.
TEST_F(CatalogueImportTest, TheLaunchersAskChooseAndTell)
{
    const auto before = fields();
    const auto cwd = std::filesystem::current_path();
    const auto program = dir_.path();
    const auto file = program / "PROGRAM.TXD";
    writeFile(file, text(kFile));

    port_.answer(Button::No);
    runImpTables(ctx(), program);
    port_.answer(Button::Yes);
    port_.answerFile(std::nullopt);
    runImpTables(ctx(), program);
    port_.answer(Button::Yes);
    port_.answerFile(program / "MISSING.TXD");
    runImpTables(ctx(), program);
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");

    port_.answer(Button::Yes);
    port_.answerFile(file);
    runImpTables(ctx(), program);
    EXPECT_EQ(fields().size(), 5u);
    EXPECT_EQ(port_.lastMessage().caption, "Information...");
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    EXPECT_EQ(port_.unusedAnswers(), 0u);
    for (const auto& entry : port_.entries()) {
        if (entry.kind == ScriptedUserPort::Kind::ChooseFile) {
            EXPECT_EQ(entry.caption, kTxdDialogCaption);
            EXPECT_EQ(entry.filter, kTxdDialogFilter);
            EXPECT_EQ(entry.startFolder, program);
        }
        if (entry.kind == ScriptedUserPort::Kind::Message && entry.text == kRemoveAllQuestion) {
            EXPECT_EQ(entry.defaultButton, static_cast<unsigned>(Button::No));
        }
        EXPECT_EQ(entry.openTransactions, 0);
    }

    mark("ADATA01A");
    port_.answer(Button::No);
    port_.answerFile(file);
    runImpFields(ctx(), program);
    EXPECT_EQ(fields().size(), 5u);
    EXPECT_EQ(port_.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace vlk::test
