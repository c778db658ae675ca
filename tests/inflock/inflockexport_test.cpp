// The export of an in-flock list through a user-defined layout: the
// layout's category, its columns, the folder, the file's name and the file
// written whole.
#include "inflock/inflockexport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/SDATA02A.h"
#include "inflock/inflockbuilders.h"
#include "reportengine/headlesshost.h"
#include "inflockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// Builds a small flock and a user-defined layout, exports the list through them and checks the
// count returned, the bytes on disk and the messages. SetUp stores two ewes, a ram and the
// layout's header row, but no columns, so a test that expects a file calls threeColumns() first.
// Questions to the user go through port_, so the answer has to be set before exportList runs.
class InFlockExport : public InFlockTest {
protected:
    void SetUp() override
    {
        InFlockTest::SetUp();
        setProblemDate(today);
        list_ = std::make_unique<DataContext>(db(), errors_);
        addEwe(1, "E01", Date::fromYmd(2022, 3, 4), daysAgo(50));
        addEwe(2, "E02", Date::fromYmd(2023, 1, 9));
        addRam(3, "R03", daysAgo(800));
        // The animals must be stored before this build, because the export takes its rows from
        // list_ and a ewe added later would be missing. The ram is not a female row, which is why
        // the tests expect 2 records from three animals.
        BuildInFlockFemaleBrowse(*list_, {}, today);
        // The identity holds a parent step and separators on purpose, since it becomes the name of
        // the file.
        layout_ = {7, "../EWES/ALL", codeNumber("UDRC", "001")};
        auto l = ctx().access<dict::GUSER07A>();
        l->clear();
        l.rec().REPNUMB = layout_.number;
        l.rec().REPIDEN = layout_.identity;
        l.rec().REPCATEG = layout_.category;
        ASSERT_EQ(l->insert(), 0);
        setExportFolder("");   // the data folder
    }
    // Rewrites the folder in the first parameters row. An empty text makes the export fall back on
    // the data folder handed to exportList.
    void setExportFolder(const std::string& folder)
    {
        auto p = ctx().access<dict::SDATA02A>();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().GENDIREXP = folder;
        ASSERT_EQ(p->update(), 0);
    }

    void TearDown() override
    {
        // The list's context works on db(), so it is released before the base fixture tears down;
        // left to the destructor it would outlive that step.
        list_.reset();
        InFlockTest::TearDown();
    }

    // Finds a field's catalogue number by its "PREFIX:FIELD" name. It returns a value, so it can
    // only use EXPECT: after a failed fetch the test goes on, with the name printed.
    std::uint32_t catalogued(const std::string& prefixField)
    {
        auto f = ctx().access<dict::GDATA00D>();
        f->clear();
        f.rec().PREFIXFIELD = prefixField;
        EXPECT_EQ(f->fetch(dict::GDFLD::PREFIXFIELDK), 0) << prefixField;
        return f.rec().FLDNUMB;
    }
    // Ties the column to the layout by REPNUMB and to its data by the catalogued field number. A
    // failed ASSERT here leaves this helper only, not the calling test.
    void addColumn(std::int16_t seq, const std::string& prefixField, const std::string& heading,
                   const std::string& picture = {})
    {
        auto c = ctx().access<dict::GUSER07B>();
        c->clear();
        c.rec().REPNUMB = layout_.number;
        c.rec().SEQNUMB = seq;
        c.rec().FLDNUMB = catalogued(prefixField);
        c.rec().HEADLINE2 = heading;
        c.rec().PICTURE = picture;
        c.rec().PRTWIDTH = 14;
        ASSERT_EQ(c->insert(), 0);
    }
    // Covers a plain text, a date under a picture and a field of the list's work table. With
    // "@d06" the birth date 2022-03-04 is written as 04/03/2022, day first.
    void threeColumns()
    {
        addColumn(1, "ADAMD:IDENNUMB", "Identity");
        addColumn(2, "ADAMD:BRTDATE", "Born", "@d06");
        addColumn(3, "WRK3:LACTSTATUS", "L/S");
    }
    // Binary mode keeps each "\r\n" as it was written, so line ends can be compared. A file that
    // cannot be opened reads as an empty string.
    std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder() { return dir_.path() / "data"; }

    std::unique_ptr<DataContext> list_;
    ReportLayout layout_;
    reports::HeadlessReportHost host_;
};

TEST_F(InFlockExport, TheLayoutsColumnsOfEveryRowGoIntoAFileThatStaysInItsFolder)
{
    threeColumns();
    const auto exported = exportList(*list_, host_, port_, ListKind::Female, layout_, folder());
    ASSERT_EQ(exported, 2);
    // From "../EWES/ALL" the ".." and both slashes each become one underscore, giving
    // "__EWES_ALL".
    const std::filesystem::path file = folder() / "__EWES_ALL.CSV";
    EXPECT_EQ(read(file), "\"Identity\",\"Born\",\"L/S\"\r\n"
                          "\"E01\",\"04/03/2022\",\"D\"\r\n"
                          "\"E02\",\"09/01/2023\",\"T\"\r\n");
    EXPECT_EQ(port_.lastMessage().caption, "Information");
    EXPECT_EQ(port_.lastMessage().text, "2 Records was Exported to the File:\r" + file.string());
    // Both sides must agree for each entry: the expected file is a .CSV, and nothing else in the
    // folder may be one.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_EQ(entry.path().extension() == ".CSV", entry.path() == file) << entry.path();
}

TEST_F(InFlockExport, FileNamesKeepNoSeparatorOrParentStep)
{
    EXPECT_EQ(exportFile("/x", "EWES"), std::filesystem::path("/x/EWES.CSV"));
    // Each ".." and each separator turns into one underscore, so two parent steps give four. In
    // the last case "...." is two pairs of dots and gives two.
    EXPECT_EQ(exportFile("/x", "..\\..\\evil"), std::filesystem::path("/x/____evil.CSV"));
    EXPECT_EQ(exportFile("/x", "a/../b"), std::filesystem::path("/x/a___b.CSV"));
    EXPECT_EQ(exportFile("/x", "...."), std::filesystem::path("/x/__.CSV"));
}

TEST_F(InFlockExport, ALayoutOfAnotherCategoryOrWithoutColumnsExportsNothing)
{
    threeColumns();
    // The columns are in place and only the category differs, so the refusal can come from nothing
    // else.
    ReportLayout semen = layout_;
    semen.category = codeNumber("UDRC", "002");
    EXPECT_FALSE(exportList(*list_, host_, port_, ListKind::Female, semen, folder()).has_value());
    EXPECT_EQ(port_.lastMessage().text,
              "Only Category \"001 - Master Animal\"\rUser Defined Reports can be used to Export In-Flock Female "
              "Animal Information");

    // Here the category is right and layout 8 has its header row, but no column row carries its
    // number.
    ReportLayout empty = layout_;
    empty.number = 8;
    empty.identity = "NONE";
    auto l = ctx().access<dict::GUSER07A>();
    l->clear();
    l.rec().REPNUMB = empty.number;
    l.rec().REPIDEN = empty.identity;
    l.rec().REPCATEG = empty.category;
    ASSERT_EQ(l->insert(), 0);
    EXPECT_FALSE(exportList(*list_, host_, port_, ListKind::Female, empty, folder()).has_value());
    EXPECT_EQ(port_.lastMessage().text, "There is not any Report Layout Definition Records for: NONE");
    EXPECT_FALSE(std::filesystem::exists(folder() / "__EWES_ALL.CSV"));
}

TEST_F(InFlockExport, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    threeColumns();
    const std::filesystem::path file = folder() / "__EWES_ALL.CSV";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // export looks for the file.
    std::ofstream(file) << "earlier";
    port_.answer(Button::No);
    EXPECT_FALSE(exportList(*list_, host_, port_, ListKind::Female, layout_, folder()).has_value());
    EXPECT_EQ(read(file), "earlier");
    port_.answer(Button::Yes);
    EXPECT_EQ(exportList(*list_, host_, port_, ListKind::Female, layout_, folder()), 2);
    EXPECT_NE(read(file), "earlier");
}

TEST_F(InFlockExport, AMissingExportFolderIsMadeOnlyWhenTheUserAgrees)
{
    threeColumns();
    // Two levels deep, and the test makes neither, so a Yes has to create the parent as well.
    const std::filesystem::path exports = dir_.path() / "exports" / "flock";
    setExportFolder(exports.string());
    // The stored folder wins over the data folder passed in. Asking for it does not create it, as
    // the check after the No shows.
    EXPECT_EQ(exportFolder(ctx(), folder()), exports);

    port_.answer(Button::No);
    EXPECT_FALSE(exportList(*list_, host_, port_, ListKind::Female, layout_, folder()).has_value());
    EXPECT_EQ(port_.lastMessage().text,
              "The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...");
    EXPECT_FALSE(std::filesystem::exists(exports));

    port_.answer(Button::Yes);
    EXPECT_EQ(exportList(*list_, host_, port_, ListKind::Female, layout_, folder()), 2);
    EXPECT_TRUE(std::filesystem::exists(exports / "__EWES_ALL.CSV"));
}

// Both in-flock lists' export, from a missing folder to the closing count:
// each message with its caption and icon.
TEST_F(InFlockExport, BothListsTellTheirExportWithTheirOwnCaptionsAndIcons)
{
    threeColumns();
    // Adds the all-animals table to the context that already holds the female one, so both kinds
    // can be exported from list_.
    BuildInFlockAnimalBrowse(*list_, {}, today);
    struct Told {
        std::string caption;
        Icon icon;
        // EXPECT_EQ on the vectors below compares element by element and needs this operator.
        bool operator==(const Told&) const = default;
    };
    const auto told = [&] {
        std::vector<Told> out;
        for (const auto& m : port_.messages()) out.push_back({m.caption, m.icon});
        return out;
    };
    const Told folderQuestion{"Warning!", Icon::Exclamation}, compulsory{"Warning", Icon::Information},
        fileQuestion{"Warning", Icon::Exclamation}, exported{"Information", Icon::Information};
    int n = 0;
    for (const ListKind kind : {ListKind::Female, ListKind::All}) {
        SCOPED_TRACE(kind == ListKind::Female ? "female list" : "all animals");
        // Each kind gets a new folder, exports1 then exports2; with a shared one the second kind
        // would never be asked about a missing folder.
        const std::filesystem::path exports = dir_.path() / ("exports" + std::to_string(++n));
        setExportFolder(exports.string());

        port_.clear();
        port_.answer(Button::No);
        EXPECT_FALSE(exportList(*list_, host_, port_, kind, layout_, folder()).has_value());
        EXPECT_EQ(told(), (std::vector<Told>{folderQuestion, compulsory}));

        port_.clear();
        port_.answer(Button::Yes);
        ASSERT_TRUE(exportList(*list_, host_, port_, kind, layout_, folder()).has_value());
        // The folder has just been made and is empty, so no question about an existing file comes
        // between.
        EXPECT_EQ(told(), (std::vector<Told>{folderQuestion, exported}));

        port_.clear();
        port_.answer(Button::Yes);
        ASSERT_TRUE(exportList(*list_, host_, port_, kind, layout_, folder()).has_value());
        // Now the folder and the file both exist from the step before, so only the replacement is
        // asked about.
        EXPECT_EQ(told(), (std::vector<Told>{fileQuestion, exported}));
    }
}

}  // namespace
}  // namespace vlk::test
