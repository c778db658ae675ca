// The folder paths without their window: every exchange folder below the data
// folder at first, a path tested as typed but for the blanks around it, and
// missing folders made only where the user agrees.
#include "masterdata/folderpaths.h"

#include <fstream>

#include "common/flockfixture.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

using namespace vlk;
using namespace vlk::masterdata;
using namespace vlk::dict;
namespace fs = std::filesystem;

namespace {

using FolderPaths = test::FlockTest;

TEST_F(FolderPaths, AnEmptyTableGetsEveryFolderBelowTheDataFolderAsGiven)
{
    auto d = ctx().access<SDATA02A>();
    ASSERT_EQ(d->removeAll(), 0);
    const fs::path data = dir_.path() / "Data Set 1";
    openFolderPaths(ctx(), data);
    EXPECT_EQ(d->recordCount(), 1);
    EXPECT_EQ(d.rec().SOCDIRIMP, (data / "SOC/IMPORT").string());
    EXPECT_EQ(d.rec().SOCDIRARC, (data / "SOC/IMPORT/ARCHIVE").string());
    EXPECT_EQ(d.rec().CONDIREXP, (data / "CST/EXPORT").string());
    EXPECT_EQ(d.rec().GENDIRIMP, (data / "GEN/IMPORT").string());
    EXPECT_EQ(d.rec().HHEDIRIMP, (data / "HHE/IMPORT").string());
    EXPECT_EQ(d.rec().HHEDIRARC, (data / "HHE/IMPORT/ARCHIVE").string());
    EXPECT_EQ(d.rec().HHEDIREXP, (data / "HHE/EXPORT").string());
    EXPECT_EQ(d.rec().SENDNUMB, 0u);
}

TEST_F(FolderPaths, APathIsTestedWithoutTheBlanksAroundItAndEndingInASeparator)
{
    const struct {
        const char* stored;
        const char* tested;
    } cases[] = {
        {"/srv/Exchange", "/srv/Exchange/"},
        {"/srv/Exchange/", "/srv/Exchange/"},
        {"  /srv/Mixed Case  ", "/srv/Mixed Case/"},
        {"", ""},
        {"    ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(folderToTest(c.stored), c.tested) << c.stored;
}

TEST_F(FolderPaths, MissingFoldersAreOfferedInTheFormsOrderAndMadeOnlyWhenAgreed)
{
    SDDIR::Record r;
    const fs::path base = dir_.path() / "exchange";
    fs::create_directories(base / "soc-import");
    r.SOCDIRIMP = (base / "soc-import").string();
    r.SOCDIREXP = (base / "Soc Export").string() + "/";
    r.SOCDIRARC = "";   // blank: never asked about

    // No: the form goes to the export folder, nothing is made.
    port_.answer(Button::No);
    auto stopped = offerMissingFolders(r, port_);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->index, SDDIR::SOCDIREXP.index);
    const auto question = port_.lastMessage();
    EXPECT_EQ(question.text, "The Folder: \r" + r.SOCDIREXP + "\rDo not Exist... Do you wish to create the Folder?");
    EXPECT_EQ(question.caption, "Warning!");
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.defaultButton, static_cast<unsigned>(Button::Yes));
    EXPECT_FALSE(fs::exists(base / "Soc Export"));

    // Yes: made with its parents, named exactly as typed; the next one is asked.
    r.CONDIRIMP = (base / "deep/Con Import").string();
    port_.clear();
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_FALSE(offerMissingFolders(r, port_));
    EXPECT_TRUE(fs::is_directory(base / "Soc Export"));
    EXPECT_TRUE(fs::is_directory(base / "deep/Con Import"));
    EXPECT_EQ(port_.messages().size(), 2u);

    // Every folder there: no question at all.
    port_.clear();
    EXPECT_FALSE(offerMissingFolders(r, port_));
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(FolderPaths, AFolderThatCannotBeMadeIsToldAndStopsTheRound)
{
    const fs::path file = dir_.path() / "a-file";
    std::ofstream(file) << "not a folder";
    SDDIR::Record r;
    r.GENDIREXP = (file / "inside").string();
    r.HHEDIRIMP = (dir_.path() / "never-asked").string();
    port_.answer(Button::Yes);
    const auto stopped = offerMissingFolders(r, port_);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->index, SDDIR::GENDIREXP.index);
    EXPECT_EQ(port_.lastMessage().caption, "Error Creating Folder");
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to Create Folder: " + r.GENDIREXP, 0), 0u);
    EXPECT_FALSE(fs::exists(dir_.path() / "never-asked"));
}

}  // namespace
