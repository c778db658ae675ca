// The page document's store: pages read back as they were made, wherever
// they are kept; a long document's pages in a file that has no name in its
// folder and goes with the document; a folder or a disk that cannot hold
// them told, with nothing kept half, and a report that meets one showing
// nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reportengine/headlesshost.h"
#include "reportengine/pagedocument.h"
#include "reportengine/viewreport.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "support/newdataset.h"
#include "support/tempdir.h"

namespace vlk::reports {
namespace {

namespace fs = std::filesystem;

FontSpec fontOf(std::string family, double size, bool bold = false, bool italic = false, bool underline = false)
{
    return FontSpec{std::move(family), size, bold, italic, underline};
}

// A page unlike the others: texts in fonts the pages share and in one of
// their own, places that hundredths of a millimetre give back and places
// they do not, an empty text, colours and fills.
Page samplePage(int n)
{
    const double odd = 0.1 + 0.2;   // no hundredth gives it back
    Page page;
    page.items.emplace_back(std::in_place_type<TextItem>, 10, 10, 185, 5, "Page " + std::to_string(n),
                            fontOf("Arial", 10, true, false, true), HAlign::Centre);
    page.items.emplace_back(std::in_place_type<TextItem>, 30 + odd * n, 30 + 4.2 * n, 40.123456, 3.5,
                            "Ewé Ñandú " + std::to_string(n), fontOf("MS Sans Serif", 7 + (n % 5) * 0.1),
                            HAlign::Right, 0x123456);
    page.items.emplace_back(std::in_place_type<TextItem>, -0.0, 1234.5678, 0, 0, "",
                            fontOf("Courier New", 8, false, true));
    page.items.emplace_back(std::in_place_type<TextItem>, 1e-9, -327.68, 327.67, 327.69, std::string(300, 'x'),
                            fontOf("Arial", 8));
    page.items.emplace_back(LineItem{10, 29, 195, 29 + odd, 0.2});
    page.items.emplace_back(LineItem{10, 29, 195, 29, 0.35, 0xFF0000});
    page.items.emplace_back(BoxItem{10, 50, 80, 10, 0.3, true, 0xE0E0E0});
    page.items.emplace_back(BoxItem{10, 50, 80, 10, 0, false, 0xFFFFFF, 0x00FF00});
    page.items.emplace_back(BoxItem{10.01, 50, 80, 10, 0.1, true, 0xFFFFFF, 0xFF000000});
    return page;
}

void expectSamples(const PageList& pages, int count, const std::string& where)
{
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(count)) << where;
    for (int p = 0; p < count; ++p) {
        const auto at = static_cast<std::size_t>(p);
        EXPECT_EQ(pages.load(at), samplePage(p)) << where << " page " << p;
        EXPECT_EQ(pages.itemCount(at), samplePage(p).items.size()) << where << " page " << p;
    }
    int p = 0;
    for (const Page& page : pages) EXPECT_EQ(page, samplePage(p++)) << where << " walked, page " << p;
    EXPECT_EQ(p, count) << where;
    EXPECT_EQ(pages[3], samplePage(3)) << where;
    EXPECT_EQ(pages.back(), samplePage(count - 1)) << where;
}

// The files without a name that the process holds open inside `folder`.
int unnamedFilesIn(const fs::path& folder)
{
    int n = 0;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (!ec && target.starts_with(folder.string() + "/") && target.ends_with(" (deleted)")) ++n;
    }
    return n;
}

TEST(PageDocument, PagesReadBackAsTheyWereMadeWhereverTheyAreKept)
{
    test::TempDir dir("pages");
    struct Case {
        const char* name;
        std::size_t memory;
        bool onDisk;
    };
    for (const Case& c : {Case{"in memory", PageList::DefaultMemory, false}, Case{"every page on disk", 1, true},
                          Case{"some on disk, the last in memory", 6000, true}}) {
        PageDocument doc = PageDocument::a4(Orientation::Portrait, "Pages");
        doc.pages.keepIn(dir.path(), c.memory);
        for (int p = 0; p < 20; ++p) doc.pages.push_back(samplePage(p));
        // The open last page is filled where it stands.
        doc.pages.back().items.emplace_back(LineItem{1, 2, 3, 4});
        doc.pages.back().items.pop_back();
        doc.pages.emplace_back() = samplePage(20);
        EXPECT_EQ(doc.pages.onDisk(), c.onDisk) << c.name;
        expectSamples(doc.pages, 21, c.name);

        // A copy reads the same pages; what is added to it stays its own.
        PageDocument copy = doc;
        copy.pages.push_back(samplePage(21));
        copy.pages.push_back(samplePage(22));
        expectSamples(copy.pages, 23, std::string(c.name) + ", the copy");
        expectSamples(doc.pages, 21, std::string(c.name) + ", after the copy grew");
        const PageDocument moved = std::move(copy);
        expectSamples(moved.pages, 23, std::string(c.name) + ", moved");
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Past some thousands of pages the pages' places are kept with the pages
// themselves: every page is still found, in turn or by a jump back or ahead,
// and a copy that grew on reads its own.
TEST(PageDocument, EveryPageOfAVeryLongDocumentIsFound)
{
    test::TempDir dir("pages");
    const auto page = [](int n) {
        Page p;
        p.items.emplace_back(LineItem{double(n), 1, 2, 3});
        for (int i = 0; i < n % 3; ++i) p.items.emplace_back(BoxItem{double(i), double(n), 1, 1});
        return p;
    };
    constexpr int kPages = 9000;
    for (const std::size_t memory : {PageList::DefaultMemory, std::size_t{5000}}) {
        PageDocument doc;
        doc.pages.keepIn(dir.path(), memory);
        for (int p = 0; p < kPages; ++p) doc.pages.push_back(page(p));
        ASSERT_EQ(doc.pages.size(), std::size_t{kPages});
        PageDocument copy = doc;
        copy.pages.push_back(page(kPages));
        for (const int p : {0, 8999, 4095, 4096, 17, 8191, 8192, 4097, 1}) {
            EXPECT_EQ(doc.pages.load(std::size_t(p)), page(p)) << "page " << p << ", memory " << memory;
            EXPECT_EQ(doc.pages.itemCount(std::size_t(p)), page(p).items.size()) << "page " << p;
        }
        int p = 0;
        for (const Page& walked : copy.pages) ASSERT_EQ(walked, page(p++)) << "memory " << memory;
        EXPECT_EQ(p, kPages + 1);
        EXPECT_THROW(doc.pages.itemCount(std::size_t{kPages}), std::out_of_range);
    }
}

// The file of a long document has no name in its folder, so that it is gone
// when the document goes, even when the program never ends on its own.
TEST(PageDocument, ALongDocumentsFileHasNoNameAndGoesWithTheDocument)
{
    test::TempDir dir("pages");
    {
        PageDocument doc;
        doc.pages.keepIn(dir.path(), 1);
        for (int p = 0; p < 10; ++p) doc.pages.push_back(samplePage(p));
        ASSERT_TRUE(doc.pages.onDisk());
        EXPECT_TRUE(fs::is_empty(dir.path()));
        EXPECT_EQ(unnamedFilesIn(dir.path()), 1);
        {
            const PageDocument copy = doc;
            EXPECT_EQ(copy.pages.load(9), samplePage(9));
        }
        EXPECT_EQ(unnamedFilesIn(dir.path()), 1);
        EXPECT_EQ(doc.pages.load(9), samplePage(9));
    }
    EXPECT_EQ(unnamedFilesIn(dir.path()), 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PageDocument, AFolderThatCannotHoldThePagesIsToldAndNothingIsKeptHalf)
{
    test::TempDir dir("pages");
    const fs::path missing = dir.path() / "gone";
    PageDocument doc;
    doc.pages.keepIn(missing, 1);
    doc.pages.push_back(samplePage(0));
    try {
        doc.pages.push_back(samplePage(1));
        FAIL() << "the second page closed the first without a file";
    } catch (const PageStoreFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "The report's pages could not be written to a temporary file in\r" +
                                                   missing.string() + "\rNo such file or directory");
    }
    // The page that could not be put away is still the open one.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0], samplePage(0));
    // Once the folder is there, the same pages go on.
    fs::create_directory(missing);
    doc.pages.push_back(samplePage(1));
    doc.pages.push_back(samplePage(2));
    EXPECT_TRUE(doc.pages.onDisk());
    EXPECT_EQ(doc.pages.load(0), samplePage(0));
    EXPECT_EQ(doc.pages.load(1), samplePage(1));
}

// Without a folder of its own the document goes to the system's temporary
// folder; one that is not there is told as any folder is.
TEST(PageDocument, AMissingTemporaryFolderIsToldAsAFolderIs)
{
    test::TempDir dir("pages");
    const fs::path missing = dir.path() / "no-temp";
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", missing.c_str(), 1);
    PageDocument doc;
    doc.pages.keepIn({}, 1);
    doc.pages.push_back(samplePage(0));
    std::string told;
    try {
        doc.pages.push_back(samplePage(1));
    } catch (const PageStoreFailure& failure) {
        told = failure.what();
    }
    if (before) setenv("TMPDIR", kept.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(told, "The report's pages could not be written to a temporary file in\r" + missing.string() +
                        "\rNo such file or directory");
    EXPECT_EQ(doc.pages.size(), 1u);
}

// Pages written to a disk that fills after a few of them: 0 when the
// failure tells its reason and what was written before still reads back.
[[noreturn]] void fillTheDisk(const fs::path& folder)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &small);
    PageDocument doc;
    doc.pages.keepIn(folder, 4096);
    int p = 0;
    try {
        for (; p < 10000; ++p) doc.pages.push_back(samplePage(p));
    } catch (const PageStoreFailure& failure) {
        const bool told = std::string(failure.what()).ends_with("\rFile too large");
        const bool kept = doc.pages.size() == static_cast<std::size_t>(p) && doc.pages.load(3) == samplePage(3);
        std::_Exit(told && kept ? 0 : 1);
    }
    std::_Exit(2);
}

TEST(PageDocumentDeathTest, ADiskThatFillsIsToldWithItsReason)
{
    test::TempDir dir("pages");
    EXPECT_EXIT(fillTheDisk(dir.path()), ::testing::ExitedWithCode(0), "");
}

// One line of text, printed twelve times across.
ReportLayout linesLayout()
{
    ReportLayout l = ReportLayout::a4("Long Lines");
    Band detail{BandKind::Detail, 4, {}};
    for (int i = 0; i < 12; ++i) detail.controls.push_back(field(i * 15, 0, "LINE", "", 15));
    l.bands = {detail, workTablePageFooter()};
    return l;
}

std::vector<std::string> manyLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 30000; ++i) lines.push_back("L" + std::to_string(100000 + i));
    return lines;
}

// A run whose pages go past what the writer keeps in memory puts them beside
// the run's work database; a run whose folder cannot hold them tells the
// user so and shows nothing.
TEST(PageDocument, AReportKeepsItsPagesBesideItsWorkDatabaseOrTellsWhyItCannot)
{
    test::TempDir dir("pages");
    const fs::path runFolder = dir.path() / "run";
    fs::create_directory(runFolder);
    const DatabasePaths paths{dir.path() / "data.db", dir.path() / "program.db", runFolder / "work.db", false};
    std::string error;
    const auto db = test::newDataSet(dir.path(), paths, &error);
    ASSERT_TRUE(db) << error;
    ScriptedUserPort port;
    ErrorManager errors(port);
    DataContext ctx(*db, errors);
    const ReportLayout layout = linesLayout();
    const std::vector<std::string> lines = manyLines();
    {
        HeadlessReportHost host;
        ViewProcessReport report(layout, {}, {});
        EXPECT_EQ(report.runLines(ctx, host, lines, "LINE"), Response::Completed);
        ASSERT_TRUE(host.previewed());
        const PageDocument& doc = *host.previewed();
        EXPECT_TRUE(doc.pages.onDisk());
        EXPECT_EQ(unnamedFilesIn(runFolder), 1);
        const Page last = doc.pages.load(doc.pageCount() - 1);
        EXPECT_TRUE(std::any_of(last.items.begin(), last.items.end(), [](const PageItem& item) {
            return std::get_if<TextItem>(&item) && std::get<TextItem>(item).text == "L129999";
        }));
        EXPECT_TRUE(port.messages().empty());
    }
    EXPECT_EQ(unnamedFilesIn(runFolder), 0);

    fs::remove_all(runFolder);
    HeadlessReportHost host;
    ViewProcessReport report(layout, {}, {});
    EXPECT_EQ(report.runLines(ctx, host, lines, "LINE"), Response::Cancelled);
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::Cancelled);
    EXPECT_FALSE(host.previewed());
    EXPECT_FALSE(host.progressOpen());
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.lastMessage().text, "The report's pages could not be written to a temporary file in\r" +
                                           runFolder.string() + "\rNo such file or directory");
    EXPECT_EQ(port.lastMessage().icon, Icon::Exclamation);
}

}  // namespace
}  // namespace vlk::reports
