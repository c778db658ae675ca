/*
 * Runs the flock export for a hand-held reader against a test database and checks the returned
 * count, the messages shown and the file on disk. The fixture stores two dictionaries and the path
 * of an export folder that it does not create, so a test can decide whether the folder exists.
 * Answers to questions are queued at port_ before the export runs, and its messages are read from
 * there afterwards.
 */
#include "readerfiles/flockfileexport.h"

#include <fstream>
#include <optional>

#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/SDATA02A.h"
#include "readerfiles/readerfixture.h"

namespace vlk::test {
namespace {

using readerfiles::ReaderEquipment;
using readerfiles::runFlockFileExport;

class FlockFileExport : public StickReaderTest {
protected:
    void SetUp() override
    {
        StickReaderTest::SetUp();
        // The equipment's third value picks one of these by number: 1 leads to XRS2, which is
        // exported, and 2 to XRS1, which is refused.
        addDictionary(1, "TRU_TEST", "XRS2");
        addDictionary(2, "TRU_TEST", "XRS1");
        folder_ = dir_.path() / "hhe-export";
        auto paths = ctx().access<dict::SDATA02A>();
        paths->clear();
        paths->setPhysicalOrder();
        // The paths are kept in the first row of the table, which is updated if it exists and
        // inserted if not.
        const bool stored = paths->next() == 0;
        paths.rec().HHEDIREXP = folder_.string();
        ASSERT_EQ(stored ? paths->update() : paths->insert(), 0);
    }
    void addDictionary(std::uint32_t number, const char* code, const char* version)
    {
        auto d = ctx().access<dict::GDATA07A>();
        d->clear();
        d.rec().DICTNUMB = number;
        d.rec().DICTCODE = code;
        d.rec().DICTVER = version;
        ASSERT_EQ(d->insert(), 0);
    }
    std::optional<std::uint32_t> exportWith(const ReaderEquipment& e)
    {
        return runFlockFileExport(ctx(), port_, e, {}, dir_.path(), Date::fromYmd(2026, 4, 1));
    }
    std::filesystem::path file() const { return folder_ / std::string(readerfiles::kReaderFlockFileName); }
    std::filesystem::path folder_;
};

TEST_F(FlockFileExport, TheReadersEquipmentGetsTheFileInAFolderMadeOnRequest)
{
    // With No the export ends with a count of 0, not an empty optional, and leaves the folder
    // unmade.
    port_.answer(Button::No);
    EXPECT_EQ(exportWith({5, "HAND_HELD_EQ", 1}), std::optional(0u));
    EXPECT_FALSE(std::filesystem::exists(folder_));
    port_.answer(Button::Yes);
    EXPECT_EQ(exportWith({5, "HAND_HELD_EQ", 1}), std::optional(2u));   // the ewe and the ram carry tags
    ASSERT_TRUE(std::filesystem::exists(file()));
    const auto messages = port_.messages();
    EXPECT_EQ(messages.back().text, readerfiles::flockExportStatistics(2, file()));
}

TEST_F(FlockFileExport, OtherEquipmentIsRefusedBeforeTheOldFileIsTouched)
{
    // The folder exists here, so a refusal cannot come from the question about making it, and the
    // old text shows whether the file was opened for writing.
    std::filesystem::create_directories(folder_);
    std::ofstream(file()) << "old";
    struct Case {
        ReaderEquipment equipment;
        const char* warning;
    };
    const Case cases[] = {
        {{0, "", 0}, "You must Identify the Stick Reader Equipment\rthat are to recieve the TORVAN Data being Exported"},
        {{5, "SCALES", 1}, "The Equipment Selected for the Exporting of the\rFlock Data is not Hand Held Equipment Category"},
        {{5, "HAND_HELD_EQ", 2}, "The Dictionary: TRU_TEST Version: XRS1 is not supported by this function"},
    };
    for (const Case& c : cases) {
        // Without this the front message would still be the one from the case before.
        port_.clear();
        EXPECT_EQ(exportWith(c.equipment), std::optional(0u));
        const auto messages = port_.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().text, c.warning);
        std::ifstream in(file());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
}

}  // namespace
}  // namespace vlk::test
