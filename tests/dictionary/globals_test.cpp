/*
 * Checks two things: the start values of the shared GBL, GQU and GAR objects, and how the library
 * chooses its error object and settings file. Both kinds of state outlive a single test, so the
 * two fixtures clear them before and after a test body. The library tests also redirect
 * VELKORA_MACHINE_DIR to a temporary folder, where the library then finds its own settings file.
 * Within them the order of calls matters: the first INIT after a reset decides the current
 * objects, and a later one is ignored.
 */
#include "dictionary/globals.h"
#include "dictionary/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"

namespace vlk::dict {
namespace {

namespace fs = std::filesystem;

std::string spaces(std::size_t n) {
    // Parentheses select the count-and-character constructor; braces would prefer the list of
    // characters instead.
    return std::string(n, ' ');
}

class DictGlobals : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// Blank-filled and empty are different start values here: std::string counts blanks, so a text of
// one space is not equal to an empty one.
TEST_F(DictGlobals, TextsStartAsSpacesOfTheirLengthOrEmpty) {
    const struct {
        std::string GblData::*member;
        std::size_t length;
    } strings[] = {
        {&GblData::CRLF, 2},         {&GblData::SPECIE, 1},        {&GblData::FILTYPE, 1},
        {&GblData::VERSION, 20},     {&GblData::USERTYPES, 1},     {&GblData::BUPMETHOD, 1},
        {&GblData::BUPVOLSIZE, 1},   {&GblData::CURRENTLOGIN, 12}, {&GblData::CATEGORY, 4},
        {&GblData::BRDCODE, 3},      {&GblData::SENDGROUP, 12},    {&GblData::TAGTYPE, 1},
        {&GblData::LFRDRTYPE, 1},    {&GblData::AppNameDesc, 20},
    };
    // A member pointer has no printable name, so a failure reports the expected length instead.
    // Several members share a length, which narrows the search without settling it.
    for (const auto& s : strings)
        EXPECT_EQ(GBL.*s.member, spaces(s.length)) << "length " << s.length;
    // Written as a literal so that one length is also checked without the spaces() helper.
    EXPECT_EQ(GBL.CATEGORY, "    ");

    for (auto cstring : {&GblData::COMMLINEPARAM, &GblData::TAGREADERNO, &GblData::CMPPREFIX,
                         &GblData::BUFFER})
        EXPECT_TRUE((GBL.*cstring).empty());
}

TEST_F(DictGlobals, NumbersStartAtZeroAndQueuesEmpty) {
    EXPECT_EQ(GBL.ANIMNUMB, 0u);
    EXPECT_EQ(GBL.SIRENUMB, 0u);
    EXPECT_EQ(GBL.FLKNUMB, 0u);
    EXPECT_EQ(GBL.SCLPORT, 0);
    EXPECT_EQ(GBL.CURRENTLEVEL, 0);
    EXPECT_EQ(GBL.TERMINATE, 0u);
    EXPECT_EQ(GBL.INFLOCK, 0u);

    EXPECT_TRUE(GQU.SELANIM.empty());
    EXPECT_TRUE(GQU.SCDC.empty());
    EXPECT_TRUE(GQU.SCRT.empty());
    EXPECT_TRUE(GQU.UDREP.empty());
    EXPECT_TRUE(GQU.AppNumQueue.empty());
}

// A row added to a queue starts cleared the same way, so a procedure that fills
// only some fields leaves the others blank.
TEST_F(DictGlobals, NewQueueRowsAreCleared) {
    // A const row cannot be filled afterwards, so the checks see exactly what default construction
    // gives.
    const ScrtRow criterion;
    EXPECT_EQ(criterion.STRVALUE, spaces(65));
    EXPECT_EQ(criterion.PREFIXFIELD, spaces(45));
    EXPECT_TRUE(criterion.NUMVALUE.isZero());
    // The text form shows the scale as well: zero prints with four decimals.
    EXPECT_EQ(criterion.NUMVALUE.toString(), "0.0000");
    EXPECT_TRUE(criterion.DATVALUE.isNull());
    EXPECT_TRUE(criterion.TIMVALUE.isNull());

    const UdRepRow column;
    EXPECT_EQ(column.HEADLINE1, spaces(20));
    EXPECT_TRUE(column.PICTURE.empty());
    EXPECT_EQ(column.SEQNUMB, 0);

    const FGrpRow group;
    EXPECT_EQ(group.GROUPDESC, spaces(68));
}

TEST_F(DictGlobals, FileNameArraysHaveTheirEntriesAllBlank) {
    // Generic because the arrays differ in size. The comparison includes the length, so an empty
    // name does not count as blank.
    auto allBlank = [](const auto& names) {
        for (const auto& name : names)
            if (name != spaces(128))
                return false;
        return true;
    };
    // The sizes are checked separately because allBlank would also return true for an array with
    // no entries.
    EXPECT_EQ(GAR.GDTPSTABLE.size(), 27u);
    EXPECT_EQ(GAR.GUTPSTABLE.size(), 43u);
    EXPECT_EQ(GAR.WRKTABLE.size(), 16u);
    EXPECT_EQ(GAR.IMPTABLE.size(), 11u);
    EXPECT_EQ(GAR.EXPTABLE.size(), 5u);
    EXPECT_EQ(GAR.FOLDERS.size(), 5u);
    EXPECT_TRUE(allBlank(GAR.GDTPSTABLE));
    EXPECT_TRUE(allBlank(GAR.GUTPSTABLE));
    EXPECT_TRUE(allBlank(GAR.WRKTABLE));
    EXPECT_TRUE(allBlank(GAR.IMPTABLE));
    EXPECT_TRUE(allBlank(GAR.EXPTABLE));
    EXPECT_TRUE(allBlank(GAR.FOLDERS));
}

TEST_F(DictGlobals, FileNameEntriesCountFromOne) {
    // Entry n is element n - 1, so entry 8 is written to index 7 and entry 27 is the last of 27.
    // The result is a reference that can be assigned through.
    GarData::entry(GAR.GDTPSTABLE, 8) = "/prog/GDATA02A";
    EXPECT_EQ(GAR.GDTPSTABLE[7], "/prog/GDATA02A");
    GAR.entry(GAR.GDTPSTABLE, 27) = "/prog/GDERRLOG";
    EXPECT_EQ(GAR.GDTPSTABLE.back(), "/prog/GDERRLOG");

    const GarData& constGar = GAR;
    EXPECT_EQ(GarData::entry(constGar.GDTPSTABLE, 1), spaces(128));

    // Both neighbours of the valid range throw: 0 below it, and size + 1 above it, which is 28 for
    // 27 entries and 6 for five.
    EXPECT_THROW(GarData::entry(GAR.GDTPSTABLE, 0), std::out_of_range);
    EXPECT_THROW(GarData::entry(GAR.GDTPSTABLE, 28), std::out_of_range);
    EXPECT_THROW(GarData::entry(GAR.FOLDERS, 6), std::out_of_range);
}

TEST_F(DictGlobals, ResetRestoresEveryStartValue) {
    // The values written here differ from the start values, otherwise a member that the reset
    // skipped would go unnoticed.
    GBL.CATEGORY = "SIRC";
    GBL.COMMLINEPARAM = "/B";
    GBL.ANIMNUMB = 4711;
    GBL.CURRENTLEVEL = 3;
    GBL.HFTPORT = -1;
    GBL.MALES = 1;
    GBL.AppNameDesc = "Velkora";
    GQU.SELANIM.push_back({12});
    GQU.SCRT.emplace_back();
    GQU.AppNumQueue.push_back({5});
    GarData::entry(GAR.WRKTABLE, 3) = "/prog/WRK0003";
    GarData::entry(GAR.FOLDERS, 2) = "/data/flock";

    resetGlobals();

    EXPECT_EQ(GBL.CATEGORY, "    ");
    EXPECT_TRUE(GBL.COMMLINEPARAM.empty());
    EXPECT_EQ(GBL.ANIMNUMB, 0u);
    EXPECT_EQ(GBL.CURRENTLEVEL, 0);
    EXPECT_EQ(GBL.HFTPORT, 0);
    EXPECT_EQ(GBL.MALES, 0u);
    EXPECT_EQ(GBL.AppNameDesc, spaces(20));
    EXPECT_TRUE(GQU.SELANIM.empty());
    EXPECT_TRUE(GQU.SCRT.empty());
    EXPECT_TRUE(GQU.AppNumQueue.empty());
    EXPECT_EQ(GarData::entry(GAR.WRKTABLE, 3), spaces(128));
    EXPECT_EQ(GarData::entry(GAR.FOLDERS, 2), spaces(128));
}

// The random number keeps the folders of separate fixtures apart. The folder must exist before
// use, since opening a file for writing does not create its parent folder.
fs::path freshFolder() {
    std::random_device rd;
    fs::path folder = fs::temp_directory_path() / ("vlk-library-" + std::to_string(rd()));
    fs::create_directories(folder);
    return folder;
}

// Points the machine folder at a fresh temporary folder for one test.
class DictGlobalsLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set, so TearDown can remove it again.
        if (const char* old = std::getenv("VELKORA_MACHINE_DIR"))
            oldMachineDir_ = old;
        ::setenv("VELKORA_MACHINE_DIR", tmp_.c_str(), 1);
        resetLibraryForTests();
    }
    void TearDown() override {
        // The reset comes first, while the error managers and settings files a test may have
        // passed to INIT are still alive; they are members and go only after TearDown.
        resetLibraryForTests();
        if (oldMachineDir_)
            ::setenv("VELKORA_MACHINE_DIR", oldMachineDir_->c_str(), 1);
        else
            ::unsetenv("VELKORA_MACHINE_DIR");
        // With an error code, a folder that cannot be removed is left behind and does not throw.
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }

    fs::path ownSettingsPath() const { return tmp_ / "TWB_VLK_001.INI"; }

    // Members are initialised in this order: tmp_ must precede the two settings files built from
    // it, and port_ the two error managers.
    fs::path tmp_ = freshFolder();
    std::optional<std::string> oldMachineDir_;
    ScriptedUserPort port_;
    ErrorManager callerErrors_{port_};
    ErrorManager otherErrors_{port_};
    IniFile callerSettings_{tmp_ / "caller.ini"};
    IniFile otherSettings_{tmp_ / "other.ini"};
};

TEST_F(DictGlobalsLibrary, VersionText) {
    EXPECT_EQ(FCVERSION(), "V10.0r");
    EXPECT_EQ(FCVERSION().size(), 6u);
}

TEST_F(DictGlobalsLibrary, BeforeInitTheLibraryUsesItsOwnSettingsFile) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the library reads it.
    std::ofstream(ownSettingsPath()) << "[BrwMasterAnimalRecords]\nWidth=640\n";

    EXPECT_FALSE(libraryInitialised());
    EXPECT_FALSE(libraryKilled());
    EXPECT_EQ(currentErrorObject(), nullptr);

    IniFile* own = currentSettingsFile();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->path(), ownSettingsPath());
    EXPECT_EQ(own->read("BrwMasterAnimalRecords", "Width"), "640");
    EXPECT_EQ(currentSettingsFile(), own);
}

// Each case passes some objects to the first INIT; a null keeps what was
// current, and a second INIT with other objects changes nothing.
TEST_F(DictGlobalsLibrary, FirstInitWinsAndNullKeepsTheCurrentObject) {
    const struct {
        bool passErrors;
        bool passSettings;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "errors " << c.passErrors << ", settings " << c.passSettings);
        // SetUp runs once for the whole test, so the loop itself has to return the library to its
        // uninitialised state.
        resetLibraryForTests();

        VLK01_INIT(c.passErrors ? &callerErrors_ : nullptr, c.passSettings ? &callerSettings_ : nullptr);
        ErrorManager* const errors = c.passErrors ? &callerErrors_ : nullptr;
        EXPECT_TRUE(libraryInitialised());
        EXPECT_EQ(currentErrorObject(), errors);
        if (c.passSettings)
            EXPECT_EQ(currentSettingsFile(), &callerSettings_);
        else
            EXPECT_EQ(currentSettingsFile()->path(), ownSettingsPath());
        // Taken after the first INIT, so the comparison below covers both a passed file and the
        // library's own. With two nulls the first INIT still counts, and the error object stays
        // null after the second.
        IniFile* const settings = currentSettingsFile();

        VLK01_INIT(&otherErrors_, &otherSettings_);
        EXPECT_EQ(currentErrorObject(), errors);
        EXPECT_EQ(currentSettingsFile(), settings);
    }
}

TEST_F(DictGlobalsLibrary, KillOnlySetsItsFlag) {
    VLK01_INIT(&callerErrors_, &callerSettings_);
    VLK01_KILL();
    EXPECT_TRUE(libraryKilled());
    EXPECT_TRUE(libraryInitialised());
    EXPECT_EQ(currentErrorObject(), &callerErrors_);
    EXPECT_EQ(currentSettingsFile(), &callerSettings_);

    // Killing first neither initialises nor blocks the first INIT.
    resetLibraryForTests();
    VLK01_KILL();
    EXPECT_FALSE(libraryInitialised());
    // The kill flag survives this INIT, and the passed error object is taken all the same.
    VLK01_INIT(&otherErrors_, nullptr);
    EXPECT_TRUE(libraryKilled());
    EXPECT_EQ(currentErrorObject(), &otherErrors_);
    EXPECT_EQ(currentSettingsFile()->path(), ownSettingsPath());
}

}  // namespace
}  // namespace vlk::dict
