#include "common/folderutils.h"

#include <gtest/gtest.h>

#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using common::CREATENEWFOLDER;
namespace fs = std::filesystem;

class CreateNewFolder : public ::testing::Test {
protected:
    TempDir dir_{"folder"};
    ScriptedUserPort port_;
};

TEST_F(CreateNewFolder, CreatesTheFolderWithItsParents)
{
    const fs::path folder = dir_.path() / "Exports" / "2024" / "March";
    EXPECT_EQ(CREATENEWFOLDER(port_, folder.string() + "//  "), 1);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(CreateNewFolder, ReportsAFolderItCouldNotMake)
{
    writeFile(dir_.path() / "file", "x");
    const std::string there = dir_.path().string();
    const std::string blocked = (dir_.path() / "file" / "below").string();
    const struct {
        std::string path, shown, cause;
    } cases[] = {
        {there + "/", there, ""},   // already there
        {blocked, blocked, "\r"},   // a file in the way, named on the next line
        {"   ", "", ""},
    };
    for (const auto& [path, shown, cause] : cases) {
        port_.clear();
        EXPECT_EQ(CREATENEWFOLDER(port_, path), 0) << path;
        ASSERT_EQ(port_.messages().size(), 1u) << path;
        const std::string text = port_.lastMessage().text;
        EXPECT_EQ(text.substr(0, text.find('\r')), "Unable to Create Folder: " + shown);
        if (cause.empty())
            EXPECT_EQ(text.find('\r'), std::string::npos) << path;
        else
            EXPECT_NE(text.find("is a file, not a folder"), std::string::npos) << text;
        EXPECT_EQ(port_.lastMessage().caption, "Error Creating Folder");
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    }
}

}  // namespace
}  // namespace vlk::test
