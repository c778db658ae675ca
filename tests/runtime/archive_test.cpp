/*
 * Exercises writing, listing, checking and extracting ZIP archives, whole or cut into volumes, on
 * real files in a temporary folder. Before each test the fixture writes three source files into
 * src and keeps them twice, index for index: their bytes in files_ for comparison and their names
 * and paths in sources_ for the writer. A test builds an archive in out, from those sources or
 * crafted by the support helpers, may damage it or interrupt the work through a callback, and
 * extracts into restored. Refusals are judged by the failure kind or the message, and by what is
 * left in the folders, so a test that needs restored empty must not have extracted into it before.
 */
#include "runtime/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/procedurehalted.h"
#include "support/rawzip.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vlk::test::readFile;
using vlk::test::TempDir;
using vlk::test::writeFile;

namespace {

// The generator's sequence is fixed by the standard, so a seed gives the same bytes on every
// platform. Random bytes hardly deflate, and the tests lean on that: an entry of 70000 such bytes
// still takes about 70000 in the archive, enough to fill several volumes.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Gives bare names, sorted because a directory iterator promises no order. That lets a test
// compare the whole folder with a literal list, which also catches a temporary file left behind.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// googletest builds a new fixture for each test, so the folders and both lists start afresh and no
// test sees another's archives.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(src());
        fs::create_directories(out());
        fs::create_directories(restored());
        // The three cover a large entry that does not compress, a short text and an empty file.
        // Their order matters: tests use index 0 for the large one and index 1 for the INI, and
        // expect the listing in this order.
        files_ = {{"ADANIMAL.TPS", randomBytes(70000, 1)},
                  {"VLK-DATA.INI", "[PROGRAM]\r\nFlock=Hill Top\r\n"},
                  {"GUEMPTY.TPS", ""}};
        for (const auto& [name, data] : files_) {
            writeFile(src() / name, data);
            sources_.push_back({name, src() / name});
        }
    }

    // The three folders are kept apart so that the content of out or restored can be compared as a
    // whole, with no source file in the way.
    fs::path src() const { return dir_.path() / "src"; }
    fs::path out() const { return dir_.path() / "out"; }
    fs::path restored() const { return dir_.path() / "restored"; }

    TempDir dir_{"archive"};
    std::vector<std::pair<std::string, std::string>> files_;
    std::vector<vlk::ArchiveSource> sources_;
};

TEST_F(ArchiveTest, RoundTripIsByteIdenticalAndExtractsOnlyChosenEntries)
{
    // The progress callback returns true to go on. It keeps only the last report, which is enough
    // to test the final state.
    const fs::path zip = out() / "SF-VLK-DATA001-2024-03-05-02.ZIP";
    std::uint64_t lastDone = 0, lastTotal = 0;
    ASSERT_TRUE(vlk::writeZipArchive(zip, sources_, [&](const vlk::ArchiveProgress& p) {
        lastDone = p.done;
        lastTotal = p.total;
        return true;
    }));
    // Progress counts the bytes of the sources, not of the archive: 70000 for the table, 27 for
    // the INI and none for the empty file make 70027.
    EXPECT_EQ(lastTotal, 70000u + files_[1].second.size());
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(filesIn(out()), std::vector<std::string>{zip.filename().string()});

    std::vector<vlk::ArchiveEntryInfo> entries;
    ASSERT_TRUE(vlk::listArchive(zip, entries));
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].name, files_[i].first);
        EXPECT_EQ(entries[i].size, files_[i].second.size());
    }
    EXPECT_TRUE(vlk::checkArchive(zip));

    // A file already in the target folder must be replaced by the extracted one, so it gets other
    // contents first.
    writeFile(restored() / "ADANIMAL.TPS", "old contents");
    ASSERT_TRUE(vlk::extractArchive(zip, restored(), {"ADANIMAL.TPS", "GUEMPTY.TPS"}));
    // The INI was not asked for and must not appear, while the empty entry must still produce a
    // file.
    EXPECT_EQ(filesIn(restored()), (std::vector<std::string>{"ADANIMAL.TPS", "GUEMPTY.TPS"}));
    EXPECT_EQ(readFile(restored() / "ADANIMAL.TPS"), files_[0].second);
    EXPECT_EQ(readFile(restored() / "GUEMPTY.TPS"), "");

    // Asking for a name the archive does not hold is the caller's mistake, so it is told apart
    // from a damaged archive, which gives Fatal.
    const vlk::ArchiveResult missing = vlk::extractArchive(zip, restored(), {"HDFLOCK.TPS"});
    EXPECT_EQ(missing.failure, vlk::ArchiveFailure::BadRequest);
}

TEST_F(ArchiveTest, VolumesAreCutToSizeAndJoinedBack)
{
    const fs::path zip = out() / "MV-VLK-DATA001-2024-03-05-01.ZIP";
    std::vector<fs::path> volumes;
    ASSERT_TRUE(vlk::writeZipVolumes(zip, sources_, 10000, volumes));
    // The 70000 random bytes alone fill seven volumes of 10000, and the ZIP headers on top of them
    // need at least an eighth.
    ASSERT_GE(volumes.size(), 8u);
    EXPECT_EQ(volumes[0].filename(), "MV-VLK-DATA001-2024-03-05-01.ZIP.001");
    EXPECT_EQ(volumes[1].filename(), "MV-VLK-DATA001-2024-03-05-01.ZIP.002");
    // All volumes but the last are exactly full. Writing i + 1 < size() rather than i < size() - 1
    // keeps an empty vector from wrapping round to a huge bound.
    for (std::size_t i = 0; i + 1 < volumes.size(); ++i) EXPECT_EQ(fs::file_size(volumes[i]), 10000u);
    EXPECT_LE(fs::file_size(volumes.back()), 10000u);
    // Only volumes may be in the folder: no uncut ZIP and no temporary file.
    EXPECT_EQ(filesIn(out()).size(), volumes.size());

    // A smaller set under the same name drops the old set's higher volumes.
    ASSERT_TRUE(vlk::writeZipVolumes(zip, {sources_[1]}, 10000, volumes));
    // The vector held at least eight paths from the call before, so a size of one also shows that
    // the writer replaces its contents and does not append.
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(filesIn(out()), std::vector<std::string>{"MV-VLK-DATA001-2024-03-05-01.ZIP.001"});

    // At 1000 bytes the large entry spans more than 70 volumes, so reading it back crosses many
    // joins. Only the first volume's path is given; the others are found from it.
    ASSERT_TRUE(vlk::writeZipVolumes(zip, sources_, 1000, volumes));
    EXPECT_TRUE(vlk::checkArchive(volumes[0]));
    ASSERT_TRUE(vlk::extractArchive(volumes[0], restored(), {"ADANIMAL.TPS", "VLK-DATA.INI"}));
    EXPECT_EQ(readFile(restored() / "ADANIMAL.TPS"), files_[0].second);
    EXPECT_EQ(readFile(restored() / "VLK-DATA.INI"), files_[1].second);
}

TEST_F(ArchiveTest, MissingOrShortVolumeIsRefused)
{
    const fs::path zip = out() / "MV-VLK-DATA001-2024-03-05-01.ZIP";
    // Each fault damages a fresh set of 1000-byte volumes. The lambdas capture nothing, so they
    // convert to plain function pointers. Index 2 is the third volume, which holds bytes 2000 to
    // 2999 of the set, and cutting it to 999 makes it a single byte short.
    const std::vector<std::pair<const char*, void (*)(const std::vector<fs::path>&)>> faults = {
        {"middle volume missing", [](const std::vector<fs::path>& v) { fs::remove(v[2]); }},
        {"last volume missing", [](const std::vector<fs::path>& v) { fs::remove(v.back()); }},
        {"middle volume short", [](const std::vector<fs::path>& v) { fs::resize_file(v[2], 999); }},
        {"last volume short", [](const std::vector<fs::path>& v) { fs::resize_file(v.back(), fs::file_size(v.back()) - 10); }},
        {"first volume missing", [](const std::vector<fs::path>& v) { fs::remove(v[0]); }},
    };
    for (const auto& [what, damage] : faults) {
        SCOPED_TRACE(what);
        std::vector<fs::path> volumes;
        ASSERT_TRUE(vlk::writeZipVolumes(zip, sources_, 1000, volumes));
        damage(volumes);
        const vlk::ArchiveResult checked = vlk::checkArchive(volumes[0]);
        EXPECT_EQ(checked.failure, vlk::ArchiveFailure::Fatal);
        EXPECT_NE(checked.message.find("Fatal Error: "), std::string::npos) << checked.message;
        // The INI comes after the 70000 bytes of the first entry, so a fault in the third volume
        // does not touch its data. Extraction must refuse it all the same, because the set is
        // judged as a whole.
        EXPECT_FALSE(vlk::extractArchive(volumes[0], restored(), {"VLK-DATA.INI"}));
        EXPECT_TRUE(filesIn(restored()).empty());
        // Clears what is left of the damaged set, so the next fault starts from an empty folder
        // and cannot be masked or caused by old volumes.
        for (const auto& entry : fs::directory_iterator(out())) fs::remove(entry.path());
    }
}

TEST_F(ArchiveTest, TruncatedOrCorruptedArchiveIsRefused)
{
    const fs::path zip = out() / "SF-VLK-DATA001-2024-03-05-01.ZIP";
    ASSERT_TRUE(vlk::writeZipArchive(zip, sources_));
    const std::string whole = readFile(zip);

    // A ZIP keeps its directory of entries at the end, so the first half has lost it and even
    // listing fails.
    writeFile(zip, whole.substr(0, whole.size() / 2));
    vlk::ArchiveResult result = vlk::checkArchive(zip);
    EXPECT_EQ(result.failure, vlk::ArchiveFailure::Fatal);
    EXPECT_NE(result.message.find("damaged or incomplete"), std::string::npos) << result.message;
    std::vector<vlk::ArchiveEntryInfo> entries;
    EXPECT_FALSE(vlk::listArchive(zip, entries));

    // One byte changed inside the first entry's data: only its checksum tells.
    std::string corrupt = whole;
    // Offset 20000 lies well inside the first entry, which takes about 70000 bytes. XOR with a
    // value other than zero is certain to change the byte, whatever it was.
    corrupt[20000] = static_cast<char>(corrupt[20000] ^ 0x55);
    writeFile(zip, corrupt);
    // Listing still succeeds because it does not verify the entries' data; the check has to read
    // them to find the fault.
    EXPECT_TRUE(vlk::listArchive(zip, entries));
    result = vlk::checkArchive(zip);
    EXPECT_EQ(result.failure, vlk::ArchiveFailure::Fatal) << result.message;
    // The INI is intact, yet it must not be left in the folder either: extraction delivers all the
    // chosen entries or none.
    EXPECT_FALSE(vlk::extractArchive(zip, restored(), {"ADANIMAL.TPS", "VLK-DATA.INI"}));
    EXPECT_TRUE(filesIn(restored()).empty());
}

TEST_F(ArchiveTest, UnsafeOrDuplicateEntryNamesRefuseTheWholeArchive)
{
    // The first six names hold a path, a drive or a parent folder. The last two clash with the
    // good entry beside them, one exactly and one only when case is ignored.
    for (const std::string bad : {"../x", "/etc/x", "a/b", "C:x", "a\\b", "..", "VLK-DATA.INI", "vlk-data.ini"}) {
        SCOPED_TRACE(bad);
        const fs::path zip = out() / "SF-VLK-BAD.ZIP";
        vlk::test::makeRawZip(zip, {{"VLK-DATA.INI", "[PROGRAM]"}, {bad, "payload"}});
        std::vector<vlk::ArchiveEntryInfo> entries;
        const vlk::ArchiveResult listed = vlk::listArchive(zip, entries);
        EXPECT_EQ(listed.failure, vlk::ArchiveFailure::Fatal);
        EXPECT_TRUE(entries.empty());
        // The reader turns a backslash into "/" before the name is judged.
        if (bad != "a\\b") {
            EXPECT_NE(listed.message.find(bad), std::string::npos) << listed.message;
        }
        EXPECT_FALSE(vlk::checkArchive(zip));
        // Only the good entry is asked for, and it is refused too, since one bad name condemns the
        // archive.
        EXPECT_FALSE(vlk::extractArchive(zip, restored(), {"VLK-DATA.INI"}));
        EXPECT_TRUE(filesIn(restored()).empty());
        // This is where "../x" would land if it were joined to the restored folder.
        EXPECT_FALSE(fs::exists(dir_.path() / "x"));
    }
}

// A 64 MiB entry of zeros deflates to some 64 KiB: a small archive that would
// unpack into a huge file. It is refused at the header when its length passes
// the caller's limit, and at the block that passes its stated length when
// the header lies, so no more than the stated length is ever read or written.
TEST_F(ArchiveTest, EntriesPastTheirLimitOrStatedLengthAreRefusedAtThatPoint)
{
    constexpr std::uint64_t unpacked = 64u << 20;
    // BIG.TPS may hold 4096 bytes and any other name 1 GiB, so the small INI passes and only the
    // large entry can be refused for its limit.
    const auto limit = [](std::string_view name) -> std::uint64_t { return name == "BIG.TPS" ? 4096 : 1u << 30; };
    struct Case {
        const char* what;
        std::uint64_t stated;
        vlk::ArchiveLimitFn limit;
        const char* why;
    };
    // The first case states the true 64 MiB and fails against 4096. The other two state 1000,
    // which is under the limit, so only counting the data as it unpacks can catch them. An empty
    // limit function means no limit.
    const Case cases[] = {
        {"stated length past the limit", unpacked, limit, "more than the 4096 it may hold"},
        {"data past the stated length", 1000, {}, "longer than its header states"},
        {"data past the stated length, under the limit", 1000, limit, "longer than its header states"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path zip = out() / "SF-VLK-BIG.ZIP";
        vlk::test::makeZeroZip(zip, {{"VLK-DATA.INI", "[PROGRAM]"}}, {"BIG.TPS", unpacked, c.stated});
        // Confirms that the archive really is small, under 671089 bytes for 67108864 unpacked;
        // without that the case would prove nothing.
        ASSERT_LT(fs::file_size(zip), unpacked / 100);

        // Shared by the check and the extraction, so the bound below holds for the larger of the
        // two.
        std::uint64_t mostRead = 0;
        const auto progress = [&](const vlk::ArchiveProgress& p) {
            mostRead = std::max(mostRead, p.done);
            return true;
        };
        const vlk::ArchiveResult checked = vlk::checkArchive(zip, progress, c.limit);
        EXPECT_EQ(checked.failure, vlk::ArchiveFailure::Fatal);
        EXPECT_NE(checked.message.find(c.why), std::string::npos) << checked.message;
        const vlk::ArchiveResult extracted = vlk::extractArchive(zip, restored(), {"VLK-DATA.INI", "BIG.TPS"}, progress, c.limit);
        EXPECT_EQ(extracted.failure, vlk::ArchiveFailure::Fatal);
        EXPECT_NE(extracted.message.find(c.why), std::string::npos) << extracted.message;
        // The most that may be reported is the stated 1000 bytes of BIG.TPS plus the 9 bytes of
        // "[PROGRAM]".
        EXPECT_LE(mostRead, 1000u + 9u);
        EXPECT_TRUE(filesIn(restored()).empty());
    }
}

// The caller's look at an entry's first bytes comes before any of them is
// passed on: it sees the first 100 (all of a shorter entry) and its stated
// length, and its refusal stops the entry at its first block.
TEST_F(ArchiveTest, ALookAtTheFirstBytesComesBeforeAnyIsTaken)
{
    const fs::path zip = out() / "SF-VLK-HEAD.ZIP";
    ASSERT_TRUE(vlk::writeZipArchive(zip, sources_));
    std::vector<std::pair<std::string, std::string>> seen;
    const auto look = [&](const vlk::ArchiveEntryInfo& entry, std::string_view head) -> std::string {
        seen.emplace_back(entry.name, std::string(head));
        // An empty string accepts the entry; any other text refuses it and becomes the reason in
        // the message.
        return {};
    };
    ASSERT_TRUE(vlk::extractArchive(zip, restored(), {"ADANIMAL.TPS", "VLK-DATA.INI", "GUEMPTY.TPS"}, {}, {}, look));
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [name, head] : seen) {
        const std::string& whole = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f.first == name; })->second;
        // substr stops at the end of a shorter string, so the 27-byte INI is expected whole and
        // the empty file as an empty head.
        EXPECT_EQ(head, whole.substr(0, vlk::ArchiveHeadBytes)) << name;
        EXPECT_EQ(readFile(restored() / name), whole) << name;
    }

    constexpr std::uint64_t unpacked = 64u << 20;
    // The stated length is true and no limit is passed below, so nothing but the look can refuse
    // this entry.
    vlk::test::makeZeroZip(zip, {{"VLK-DATA.INI", "[PROGRAM]"}}, {"BIG.TPS", unpacked, unpacked, "NOT A TABLE"});
    const auto refuse = [](const vlk::ArchiveEntryInfo& entry, std::string_view head) -> std::string {
        return entry.name == "BIG.TPS" && head.starts_with("NOT") ? "is not a table" : "";
    };
    std::uint64_t mostRead = 0;
    const auto progress = [&](const vlk::ArchiveProgress& p) {
        mostRead = std::max(mostRead, p.done);
        return true;
    };
    // The first half of the test filled this folder, and the last check needs it empty.
    fs::remove_all(restored());
    fs::create_directories(restored());
    // The callback's reason is placed after "which", so it has to be worded as a predicate, as in
    // "is not a table".
    const std::string why = "the archive \"" + zip.string() + "\" holds the entry \"BIG.TPS\", which is not a table";
    const vlk::ArchiveResult checked = vlk::checkArchive(zip, progress, {}, refuse);
    EXPECT_EQ(checked.message, "Fatal Error: " + why + "; nothing was taken from it");
    const vlk::ArchiveResult extracted = vlk::extractArchive(zip, restored(), {"VLK-DATA.INI", "BIG.TPS"}, progress, {}, refuse);
    EXPECT_EQ(extracted.message, checked.message);
    // Less than 1 MiB of the 64 MiB may have been read, which shows that the refusal did not wait
    // for the end of the entry.
    EXPECT_LT(mostRead, 1u << 20);
    EXPECT_TRUE(filesIn(restored()).empty());
}

TEST_F(ArchiveTest, FailedWriteLeavesOldArchiveAndNoTemporaryFile)
{
    const fs::path zip = out() / "SF-VLK-DATA001-2024-03-05-01.ZIP";
    writeFile(zip, "the old archive");

    int calls = 0;
    // Returns true for the first two calls and false at the third, so the writer is stopped after
    // it has begun.
    const vlk::ArchiveResult cancelled = vlk::writeZipArchive(zip, sources_, [&](const vlk::ArchiveProgress&) { return ++calls < 3; });
    EXPECT_EQ(cancelled.failure, vlk::ArchiveFailure::Cancelled);
    EXPECT_EQ(cancelled.message, "User Stopped the Process");

    auto missing = sources_;
    missing.push_back({"HDFLOCK.TPS", src() / "HDFLOCK.TPS"});
    EXPECT_EQ(vlk::writeZipArchive(zip, missing).failure, vlk::ArchiveFailure::Fatal);

    auto badName = sources_;
    // Only the name inside the archive is bad; the path still leads to a real file. The failure is
    // therefore BadRequest, not the Fatal of an unreadable source.
    badName[1].name = "../VLK-DATA.INI";
    EXPECT_EQ(vlk::writeZipArchive(zip, badName).failure, vlk::ArchiveFailure::BadRequest);

    std::vector<fs::path> volumes;
    // The counter is shared with the first callback and must go back to zero, or this write would
    // be stopped at its first call.
    calls = 0;
    EXPECT_FALSE(vlk::writeZipVolumes(zip, sources_, 1000, volumes, [&](const vlk::ArchiveProgress&) { return ++calls < 3; }));
    EXPECT_TRUE(volumes.empty());

    // Checked once, after all four failures: a leftover of any of them, volumes included, would
    // show up here.
    EXPECT_EQ(filesIn(out()), std::vector<std::string>{zip.filename().string()});
    EXPECT_EQ(readFile(zip), "the old archive");
}

// A procedure halted inside a callback ends there: the halt is not turned into
// the archive's own failure, and nothing half-written is left behind.
TEST_F(ArchiveTest, HaltInACallbackPassesOutLeavingNothingHalfWritten)
{
    const fs::path zip = out() / "SF-VLK-DATA001-2024-03-05-01.ZIP";
    // This good archive serves twice: as the old file that the halted rewrite must keep, and as
    // the input for the check and the extraction.
    ASSERT_TRUE(vlk::writeZipArchive(zip, sources_));
    const std::string whole = readFile(zip);
    int calls = 0;
    const auto halting = [&](const vlk::ArchiveProgress&) -> bool {
        // Throws at the second call, when the work is under way. The counter is set back before
        // each use, because once past 2 it would never throw again.
        if (++calls == 2) throw vlk::ProcedureHalted(1, "halted");
        return true;
    };

    EXPECT_THROW(vlk::writeZipArchive(zip, sources_, halting), vlk::ProcedureHalted);
    EXPECT_EQ(filesIn(out()), std::vector<std::string>{zip.filename().string()});
    EXPECT_EQ(readFile(zip), whole);

    calls = 0;
    EXPECT_THROW(vlk::checkArchive(zip, halting), vlk::ProcedureHalted);
    calls = 0;
    EXPECT_THROW(vlk::extractArchive(zip, restored(), {"ADANIMAL.TPS", "VLK-DATA.INI"}, halting), vlk::ProcedureHalted);
    EXPECT_TRUE(filesIn(restored()).empty());
    // The return type is spelled out because the body only throws, and a deduced type would be
    // void, which does not fit a limit function.
    const auto haltingLimit = [](std::string_view) -> std::uint64_t { throw vlk::ProcedureHalted(1, "halted"); };
    std::vector<vlk::ArchiveEntryInfo> entries;
    EXPECT_THROW(vlk::listArchive(zip, entries, haltingLimit), vlk::ProcedureHalted);
}

}  // namespace
