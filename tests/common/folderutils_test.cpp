/*
 * Checks folder creation and the settling of an export file against real directories in a
 * temporary folder, with a scripted port in place of the user. Answers are put on the port before
 * the call that asks for them, and results are read back both from disk and from the messages the
 * port recorded. The port is cleared between steps, so each message count covers one call.
 */
#include "common/folderutils.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using common::CREATENEWFOLDER;
using common::settleExportFile;
namespace fs = std::filesystem;

class CreateNewFolder : public ::testing::Test {
protected:
    TempDir dir_{"folder"};
    ScriptedUserPort port_;
};

TEST_F(CreateNewFolder, CreatesTheFolderWithItsParents)
{
    const fs::path folder = dir_.path() / "Exports" / "2024" / "March";
    // The path ends in two slashes and two blanks, which must not keep the folder or its two
    // parents from being made. The result is 1 here and 0 in the failing cases below.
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
        // A cause that isn't empty only marks that a second line must follow the path; its text is
        // not compared.
        std::string path, shown, cause;
    } cases[] = {
        {there + "/", there, ""},   // already there
        {blocked, blocked, "\r"},   // a file in the way, named on the next line
        {(dir_.path() / "file").string(), (dir_.path() / "file").string(), "\r"},   // a file of its name
        {"   ", "", ""},
    };
    for (const auto& [path, shown, cause] : cases) {
        port_.clear();
        EXPECT_EQ(CREATENEWFOLDER(port_, path), 0) << path;
        ASSERT_EQ(port_.messages().size(), 1u) << path;
        const std::string text = port_.lastMessage().text;
        // Without a '\r' the find gives npos and substr takes the whole text, so one comparison
        // serves messages of one line and of two.
        EXPECT_EQ(text.substr(0, text.find('\r')), "Unable to Create Folder: " + shown);
        if (cause.empty())
            EXPECT_EQ(text.find('\r'), std::string::npos) << path;
        else
            EXPECT_NE(text.find("is a file, not a folder"), std::string::npos) << text;
        EXPECT_EQ(port_.lastMessage().caption, "Error Creating Folder");
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    }
}

// The export folder's two questions are asked with the question icon; the
// warning that follows a declined folder carries the exclamation icon.
TEST_F(CreateNewFolder, TheExportFileIsSettledWithQuestionsAndAWarning)
{
    const fs::path folder = dir_.path() / "Exports";
    struct Shown {
        std::string caption;
        Icon icon;
        std::string start;
    };
    port_.answer(Button::No);
    EXPECT_FALSE(settleExportFile(port_, folder, "MYREP").has_value());
    EXPECT_FALSE(fs::exists(folder));
    std::vector<Shown> shown;
    // Twelve characters are just the length of "The Folder: ", which leaves out the path that
    // follows.
    for (const auto& m : port_.messages()) shown.push_back({m.caption, m.icon, m.text.substr(0, 12)});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Warning!");
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(shown[0].start, "The Folder: ");
    EXPECT_EQ(shown[1].caption, "Warning");
    EXPECT_EQ(shown[1].icon, Icon::Exclamation);
    EXPECT_EQ(port_.lastMessage().text,
              "The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...");

    port_.clear();
    port_.answer(Button::Yes);
    const auto made = settleExportFile(port_, folder, "MYREP");
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(fs::is_directory(folder));
    // Puts a file at the returned path, so that the next call with the same folder and name has
    // something to ask about.
    writeFile(*made, "old");

    port_.clear();
    port_.answer(Button::No);
    EXPECT_FALSE(settleExportFile(port_, folder, "MYREP").has_value());
    // The folder exists by now, so its question is not asked again, and declining the overwrite
    // adds no warning.
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Question);
    EXPECT_EQ(port_.lastMessage().text, "There is already an export file named:\r\r" + made->string() +
                                            "\r\r         Can the file be overwritten?\r");
}

}  // namespace
}  // namespace vlk::test
