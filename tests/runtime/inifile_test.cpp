/*
 * Exercises reading and writing of INI files through both the IniFile object and the one-shot
 * readIniEntry and writeIniEntry. Most tests write exact bytes, make a change and compare the
 * whole file afterwards, because the rule being kept is that untouched lines, line ends and
 * spacing survive. With the object, set and removeSection change only memory and save puts the
 * result on disk; the one-shot calls do load, change and save in one go. Several tests also list
 * the folder, to show that a save leaves no temporary behind whether it works or fails.
 */
#include "runtime/inifile.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlk {
namespace {
using test::TempDir;
namespace fs = std::filesystem;


std::string slurp(const fs::path& p)
{
    return test::readFile(p);
}

void spit(const fs::path& p, std::string_view bytes)
{
    test::writeFile(p, bytes);
}

// Lists the bare names in a folder. Directory iteration has no defined order, so they are sorted
// to be comparable with a fixed list.
std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class IniFileTest : public testing::Test {
protected:
    // Must stay declared before file, whose initialiser uses it: members are initialised in the
    // order of declaration.
    TempDir dir{"ini"};
    fs::path file = dir.path() / "VLK_PRG.INI";
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsTheDefault)
{
    EXPECT_EQ(readIniEntry(file, "DATASET", "Flock", "none"), "none");
    EXPECT_FALSE(fs::exists(file));

    spit(file, "[DATASET]\nFlock=12\nEmpty=\n");
    const IniFile ini(file);
    EXPECT_EQ(ini.read("DATASET", "Flock", "0"), "12");
    EXPECT_EQ(ini.read("DATASET", "Empty", "x"), "");   // present but empty is not missing
    EXPECT_EQ(ini.read("DATASET", "DataPath", "/data"), "/data");
    EXPECT_EQ(ini.read("PROGRAM", "Flock", "0"), "0");
    // find tells a missing key from an empty one, which read without a default cannot do, since
    // both then give "".
    EXPECT_EQ(ini.find("DATASET", "DataPath"), std::nullopt);
    EXPECT_EQ(ini.read("DATASET", "DataPath"), "");
}

TEST_F(IniFileTest, LinesAreReadAsTheOldFormatReadsThem)
{
    spit(file,
         "Orphan=before any section\n"
         "; Flock=commented out\n"
         "[ Main ]\n"
         "  XPos   =  120  \n"
         "Title=a=b=c\n"
         "Quoted=\"  kept  \"\n"
         "Note=on ; not a comment\n"
         "NoEqualsSign\n"
         "Width=640\n"
         "width=999\n"
         "[Other]\n"
         "Width=1\n");
    const IniFile ini(file);
    // The blanks inside "[ Main ]" are not part of the name.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Main", "Other"}));
    // The second "width" adds no key of its own, and the line without "=" is no key at all.
    EXPECT_EQ(ini.keys("main"), (std::vector<std::string>{"XPos", "Title", "Quoted", "Note", "Width"}));
    EXPECT_EQ(ini.read("Main", "xpos"), "120");
    // Only the first "=" separates key from value.
    EXPECT_EQ(ini.read("Main", "Title"), "a=b=c");
    // Quotes are ordinary characters of the value. The blanks next to them are kept because they
    // lie inside the quotes, not at the ends.
    EXPECT_EQ(ini.read("Main", "Quoted"), "\"  kept  \"");
    EXPECT_EQ(ini.read("Main", "Note"), "on ; not a comment");
    EXPECT_EQ(ini.read("Main", "Width"), "640");   // first of two wins
    EXPECT_EQ(ini.find("Main", "NoEqualsSign"), std::nullopt);
    EXPECT_EQ(ini.find("Main", "Orphan"), std::nullopt);
    EXPECT_EQ(ini.find("Main", "; Flock"), std::nullopt);
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    spit(file, "[DataSet]\nFlock=1\n");
    EXPECT_EQ(readIniEntry(file, "DATASET", "FLOCK"), "1");
    EXPECT_TRUE(writeIniEntry(file, "dataset", "flock", "2"));
    EXPECT_TRUE(writeIniEntry(file, "DATASET", "LastUsed", "2024-05-01"));
    EXPECT_TRUE(writeIniEntry(file, "dataset", "LASTUSED", "2024-05-02"));
    // The stored spellings DataSet, Flock and LastUsed stay although each was later written in
    // other letter case; only the values change.
    EXPECT_EQ(slurp(file), "[DataSet]\nFlock=2\nLastUsed=2024-05-02\n");
    EXPECT_TRUE(IniFile(file).hasSection("DATASET"));
}

TEST_F(IniFileTest, WritesLeaveEveryOtherLineAsItWas)
{
    const std::string before =
        "; Velkora settings\n"
        "Version=orphan\n"
        "\n"
        "[Main]\n"
        "  Maximize = No   \n"
        "# window position\n"
        "XPos=10\n"
        "\n"
        "\n"
        "; lists\n"
        "[SelectFlockDataset]\n"
        "Width = 300\n"
        "Height=200\n";
    spit(file, before);

    IniFile ini(file);
    ini.set("Main", "XPos", "25");              // only this line changes
    ini.set("Main", "YPos", "40");              // after the last key, before the blanks
    ini.set("Main", "Maximize", "No");          // same value: its odd spacing stays
    ini.set("SelectFlockDataset", "Sort", "1");
    ini.set("ListSort", "Column", "3");         // new section at the end
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(slurp(file),
              "; Velkora settings\n"
              "Version=orphan\n"
              "\n"
              "[Main]\n"
              "  Maximize = No   \n"
              "# window position\n"
              "XPos=25\n"
              "YPos=40\n"
              "\n"
              "\n"
              "; lists\n"
              "[SelectFlockDataset]\n"
              "Width = 300\n"
              "Height=200\n"
              "Sort=1\n"
              "\n"
              "[ListSort]\n"
              "Column=3\n");
    // The INI file is alone in its folder, so saving left no helper file.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"VLK_PRG.INI"}));
}

TEST_F(IniFileTest, NewFileAndSectionsWithoutKeys)
{
    EXPECT_TRUE(writeIniEntry(file, "PROGRAM", "ProgPath", "/opt/velkora"));
    EXPECT_TRUE(writeIniEntry(file, "SYSTEM", "Version", "3.1"));
    // A blank line separates a new section from what precedes it, but the first section of a new
    // file gets none.
    EXPECT_EQ(slurp(file), "[PROGRAM]\nProgPath=/opt/velkora\n\n[SYSTEM]\nVersion=3.1\n");

    spit(file, "[Empty]\n; nothing yet\n[Next]\nA=1");   // no final line end either
    IniFile ini(file);
    ini.set("Empty", "B", "2");
    ini.set("Next", "C", "3");
    // With no key to follow, B goes directly below its header, before the comment. A=1 had no line
    // end, so one is put between it and C=3, and the file still ends without one.
    EXPECT_EQ(ini.serialize(), "[Empty]\nB=2\n; nothing yet\n[Next]\nA=1\nC=3");
}

TEST_F(IniFileTest, RemovingKeysAndSections)
{
    spit(file,
         "[Main]\nXPos=1\nYPos=2\nxpos=3\n\n"
         "[Gone]\nA=1\n; inside\nB=2\n\n"
         "; before Last\n[Last]\nZ=9\n");
    ASSERT_TRUE(writeIniEntry(file, "main", "XPOS", std::nullopt));
    EXPECT_EQ(readIniEntry(file, "Main", "XPos", "none"), "none");   // the duplicate went too

    IniFile ini(file);
    ini.removeSection("GONE");
    ASSERT_TRUE(ini.save());
    // The removed section runs from its header through B=2 and one blank line, including the
    // comment between its keys. The comment after that blank belongs to what follows and stays.
    EXPECT_EQ(slurp(file), "[Main]\nYPos=2\n\n; before Last\n[Last]\nZ=9\n");

    // Removing what is not there changes nothing and writes nothing.
    const auto stamp = fs::last_write_time(file);
    EXPECT_TRUE(writeIniEntry(file, "Main", "Height", std::nullopt));
    EXPECT_EQ(fs::last_write_time(file), stamp);
}

TEST_F(IniFileTest, RemovingFromAMissingFileDoesNotCreateIt)
{
    EXPECT_TRUE(writeIniEntry(file, "Main", "XPos", std::nullopt));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(entries(dir.path()).empty());
}

TEST_F(IniFileTest, CrlfFileStaysCrlf)
{
    spit(file, "[PROGRAM]\r\nFlock=1\r\nDate=2024-01-01\r\n");
    EXPECT_EQ(readIniEntry(file, "PROGRAM", "Flock"), "1");   // no stray CR in values
    EXPECT_TRUE(writeIniEntry(file, "PROGRAM", "Flock", "2"));
    EXPECT_TRUE(writeIniEntry(file, "SYSTEM", "Version", "3"));
    // Added lines take the line end the file already uses, and so does the blank line before the
    // new section.
    EXPECT_EQ(slurp(file), "[PROGRAM]\r\nFlock=2\r\nDate=2024-01-01\r\n\r\n[SYSTEM]\r\nVersion=3\r\n");
}

TEST_F(IniFileTest, EncodingsAreReadAndUtf8IsWritten)
{
    // In Windows-1252 the bytes FC and 80 are "ü" and "€". They do not form valid UTF-8 here,
    // which is what tells the two encodings apart.
    spit(file, "[DATASET]\r\nFlock=M\xFCller \x80\r\n");   // Windows-1252
    EXPECT_EQ(readIniEntry(file, "DATASET", "Flock"), "Müller €");
    EXPECT_TRUE(writeIniEntry(file, "DATASET", "LastUsed", "Søren"));
    // The save converts the whole file, so the Flock line becomes UTF-8 although only LastUsed was
    // written.
    EXPECT_EQ(slurp(file), "[DATASET]\r\nFlock=Müller €\r\nLastUsed=Søren\r\n");

    spit(file, "\xEF\xBB\xBF[DATASET]\nDataPath=/home/åse\n");   // UTF-8 with a mark
    // The mark stands directly before the first header and must not become part of it, or the
    // section would not be found.
    EXPECT_EQ(readIniEntry(file, "DATASET", "DataPath"), "/home/åse");
    EXPECT_TRUE(writeIniEntry(file, "DATASET", "Flock", "7"));
    EXPECT_EQ(slurp(file), "\xEF\xBB\xBF[DATASET]\nDataPath=/home/åse\nFlock=7\n");
}

TEST_F(IniFileTest, WhatIsWrittenReadsBack)
{
    IniFile ini(file);
    ini.set("Main", "Note", "one\r\ntwo\nInjected=1");
    ini.set("Main", "Padded", "  x  ");
    ini.set("Main", "Latin", "M\xFCller");   // not UTF-8: taken as Windows-1252
    ASSERT_TRUE(ini.save());
    const IniFile back(file);
    EXPECT_EQ(back.keys("Main"), (std::vector<std::string>{"Note", "Padded", "Latin"}));
    // Each CR and each LF becomes one blank, so "\r\n" leaves two. Written as they were, they
    // would have started a new line and made Injected a key of its own.
    EXPECT_EQ(back.read("Main", "Note"), "one  two Injected=1");
    EXPECT_EQ(back.read("Main", "Padded"), "x");
    EXPECT_EQ(back.read("Main", "Latin"), "Müller");

    // None of these names would read back as given: "]" ends the header early, a line break splits
    // it, and blanks at the ends are trimmed.
    for (std::string_view bad : {"", "a]b", "two\nlines", " Main"})
        EXPECT_THROW(ini.set(bad, "Key", "v"), std::invalid_argument) << bad;
    for (std::string_view bad : {"", "a=b", ";Key", "[Key", "Key "})
        EXPECT_THROW(ini.set("Main", bad, "v"), std::invalid_argument) << bad;
    // The one-shot function reports a bad name by its result, where set throws.
    EXPECT_FALSE(writeIniEntry(file, "Main", "a=b", "v"));
}

TEST_F(IniFileTest, SaveKeepsPermissionsAndWritesThroughALink)
{
    spit(file, "[Main]\nXPos=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = dir.path() / "link.ini";
    // The link holds only the bare file name, which is resolved from the folder the link is in.
    fs::create_symlink(file.filename(), link);

    EXPECT_TRUE(writeIniEntry(link, "Main", "XPos", "2"));
    // Renaming a new file onto the link would have replaced the link itself, so the save has to go
    // to the file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(file), "[Main]\nXPos=2\n");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"VLK_PRG.INI", "link.ini"}));
}

TEST_F(IniFileTest, SaveIntoAMissingFolderFailsAndCreatesNothing)
{
    const fs::path missing = dir.path() / "nowhere" / "VLK-DATA.INI";
    EXPECT_FALSE(writeIniEntry(missing, "PROGRAM", "Flock", "1"));
    EXPECT_EQ(readIniEntry(missing, "PROGRAM", "Flock", "default"), "default");
    EXPECT_TRUE(entries(dir.path()).empty());
}

TEST_F(IniFileTest, TargetThatIsAFolderIsNeitherReadNorReplaced)
{
    fs::create_directory(file);
    spit(file / "inside", "x");
    IniFile ini(file);
    // A path that exists but cannot be read as a file is not the same as a missing one. The load
    // is marked as failed and the save refuses.
    EXPECT_TRUE(ini.loadFailed());
    ini.set("Main", "XPos", "1");
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(writeIniEntry(file, "Main", "XPos", "1"));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(slurp(file / "inside"), "x");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"VLK_PRG.INI"}));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileByteIdentical)
{
    const std::string before = "; keep me\r\n[Main]\r\nXPos=1\r\n";
    spit(file, before);
    IniFile ini(file);
    ini.set("Main", "Title", std::string(4096, 'x'));

    // A file-size limit makes the write of the new contents fail part way,
    // as a full disk would; it binds root too.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The old file has 27 bytes and the new contents over 4096, so the write gets its first 64
    // bytes out and then fails.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that save
    // can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = ini.save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are put back before the checks, since output that the test run sends to a
    // file falls under the same limit.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(wrote);
    // The failed save keeps the changes pending, which is why the same object can save them below.
    EXPECT_TRUE(ini.isModified());
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"VLK_PRG.INI"}));

    ASSERT_TRUE(ini.save());   // and once there is room, it goes through
    EXPECT_EQ(IniFile(file).read("Main", "Title"), std::string(4096, 'x'));
}

}  // namespace
}  // namespace vlk
