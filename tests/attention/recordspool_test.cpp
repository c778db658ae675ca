// Records put aside in a scratch file come back whole and in the order they
// came, memos and tags with them, over many blocks of the file; a folder the
// file cannot be made in is told, not taken for no records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/generated/ADATT01A.h"
#include "runtime/recordspool.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

ADATT::Record entry(std::uint32_t n)
{
    ADATT::Record r;
    r.ANIMNUMB = n;
    r.SATTCODE = static_cast<std::uint16_t>(n % 29 + 1);
    r.STRDUEDATE = Date::fromYmd(2024, 1, 1).addDays(static_cast<std::int32_t>(n % 400));
    r.STRDUETIME = Time::fromHms(8, static_cast<int>(n % 60));
    r.OESNUMB = 4000000000u - n;
    r.FULLPRNT = static_cast<std::uint8_t>(n % 2);
    r.Remarks = n % 3 == 0 ? std::string() : "\"/ Semen Stock = " + std::string(n % 500, 'x') + " \\\"";
    return r;
}

TEST(RecordSpool, GivesBackEveryRecordWholeInTheOrderItCame)
{
    TempDir dir("recordspool");
    RecordSpool spool(dir.path(), ADATT01A::decl());
    constexpr std::uint32_t kRecords = 3000;   // many blocks of the file
    for (std::uint32_t n = 1; n <= kRecords; ++n) {
        const ADATT::Record r = entry(n);
        ASSERT_TRUE(spool.add(&r, static_cast<std::uint16_t>(n % 100))) << spool.why();
    }
    std::uint32_t n = 0;
    ASSERT_TRUE(spool.replay([&](void* record, std::uint16_t tag) {
        ++n;
        const auto& r = *static_cast<const ADATT::Record*>(record);
        const ADATT::Record e = entry(n);
        EXPECT_EQ(tag, n % 100);
        EXPECT_EQ(r.ANIMNUMB, e.ANIMNUMB);
        EXPECT_EQ(r.SATTCODE, e.SATTCODE);
        EXPECT_EQ(r.STRDUEDATE, e.STRDUEDATE);
        EXPECT_EQ(r.STRDUETIME, e.STRDUETIME);
        EXPECT_EQ(r.OESNUMB, e.OESNUMB);
        EXPECT_EQ(r.FULLPRNT, e.FULLPRNT);
        EXPECT_EQ(r.Remarks, e.Remarks) << n;
    })) << spool.why();
    EXPECT_EQ(n, kRecords);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the file has no name";
}

TEST(RecordSpool, AFolderTheFileCannotGoInIsTold)
{
    TempDir dir("recordspoolgone");
    RecordSpool spool(dir.path() / "gone", ADATT01A::decl());
    bool added = true;
    for (std::uint32_t n = 1; n <= 3000 && added; ++n) {
        const ADATT::Record r = entry(n);
        added = spool.add(&r, 1);
    }
    EXPECT_FALSE(added && spool.replay([](void*, std::uint16_t) {}));
    EXPECT_NE(spool.why().find("gone"), std::string::npos) << spool.why();
}

}  // namespace
}  // namespace vlk::test
