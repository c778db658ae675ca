// What a new installation starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/seeddata.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

std::vector<std::vector<std::string>> seedRows(std::string_view name)
{
    std::vector<std::vector<std::string>> rows;
    for (const SeedFile& f : seedFiles()) {
        if (f.name != name) continue;
        CsvReader reader;
        reader.setData(f.text);
        std::vector<std::string> row;
        bool header = true;
        while (reader.next(row)) {
            if (!header) rows.push_back(row);
            header = false;
        }
        EXPECT_FALSE(reader.failed()) << reader.error();
    }
    return rows;
}

class NewInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        paths_ = {dir_.path() / "data" / "data.db", dir_.path() / "program.db", {}, false};
        std::filesystem::create_directories(paths_.data.parent_path());
        open(OpenMode::CreateData);
    }
    void open(OpenMode mode)
    {
        ctx_.reset();
        db_.reset();
        std::string error;
        db_ = openDataSet(paths_, mode, &error);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    long long rows(const TableDecl& decl)
    {
        TableManager& t = ctx_->manager(decl);
        t.setPhysicalOrder();
        long long n = 0;
        while (t.next() == 0) ++n;
        return n;
    }

    TempDir dir_{"seed"};
    DatabasePaths paths_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

TEST_F(NewInstallation, HoldsTheSeededCodesBreedsAndParameterRecords)
{
    EXPECT_EQ(rows(GDATA02A::decl()), static_cast<long long>(seedRows("system-codes.csv").size()));
    EXPECT_EQ(rows(GDATA01A::decl()), static_cast<long long>(seedRows("breeds.csv").size()));
    EXPECT_EQ(rows(GDATA03A::decl()), 1);
    EXPECT_EQ(rows(GDATA03B::decl()), 1);
    EXPECT_EQ(rows(GDATA05A::decl()), 1);
    EXPECT_EQ(rows(SDATA02A::decl()), 1);

    // The default records pass their own checks.
    auto sys = ctx_->access<GDATA03A>();
    sys->setPhysicalOrder();
    ASSERT_EQ(sys->next(), 0);
    EXPECT_EQ(sys->validateRecord(false), 0);
    EXPECT_EQ(sys.rec().BUPINTVAL, 6);
    EXPECT_EQ(sys.rec().DECEMBER, "M");
    EXPECT_EQ(sys.rec().RFIDTAGDATE, Date::fromYmd(2009, 12, 31));
    EXPECT_EQ(sys.rec().BUPFOLDER.find("C:"), std::string::npos);
    auto com = ctx_->access<GDATA03B>();
    com->setPhysicalOrder();
    ASSERT_EQ(com->next(), 0);
    EXPECT_EQ(com->validateRecord(false), 0);
    EXPECT_EQ(com.rec().SCLREADS, 45);

    // A user-defined report can find its landscape settings before their form was ever opened.
    auto land = ctx_->access<GDATA05A>();
    land->setPhysicalOrder();
    ASSERT_EQ(land->next(), 0);
    EXPECT_EQ(land.rec().PRTWIDTH, 120);
    EXPECT_EQ(land.rec().UDRFYPOS, 465);

    // The exchange folders lie below the data folder, its name kept as it is.
    auto dirs = ctx_->access<SDATA02A>();
    dirs->setPhysicalOrder();
    ASSERT_EQ(dirs->next(), 0);
    EXPECT_EQ(dirs.rec().SOCDIRARC, (paths_.data.parent_path() / "SOC" / "IMPORT" / "ARCHIVE").string());
    EXPECT_EQ(dirs.rec().HHEDIRIMP, "");
}

TEST_F(NewInstallation, FindsEveryCodeTheProgramUsesByValue)
{
    auto code = ctx_->access<GDSCDE99>();
    const auto named = seedRows("named-codes.csv");
    ASSERT_GT(named.size(), 100u);
    for (const auto& row : named) {
        code.rec().CATEGORY = row[0];
        code.rec().BRDCODE = row[1];
        code.rec().SYSCODE = row[2];
        EXPECT_EQ(code->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK), 0) << row[0] << " " << row[1] << " " << row[2];
    }
    // Every code's breed is a breed: the system codes pass their own check.
    auto all = ctx_->access<GDATA02A>();
    all->setOrder(GDSCD::SCNUMBERK);
    int checked = 0;
    while (all->next() == 0 && checked < 50) {
        EXPECT_EQ(all->validateRecord(false), 0) << all.rec().SCNUMBER;
        ++checked;
    }
}

TEST_F(NewInstallation, StartingAgainChangesNothing)
{
    auto sys = ctx_->access<GDATA03A>();
    sys->setPhysicalOrder();
    ASSERT_EQ(sys->next(), 0);
    sys.rec().BUPINTVAL = 30;
    ASSERT_EQ(sys->update(), 0);
    auto code = ctx_->access<GDATA02A>();
    code.rec().SCNUMBER = 1;
    ASSERT_EQ(code->fetch(GDSCD::SCNUMBERK), 0);
    ASSERT_EQ(code->remove(), 0);
    const long long codes = rows(GDATA02A::decl());

    open(OpenMode::Existing);
    EXPECT_EQ(rows(GDATA02A::decl()), codes);   // a deleted code stays deleted
    EXPECT_EQ(rows(GDATA03A::decl()), 1);
    auto again = ctx_->access<GDATA03A>();
    again->setPhysicalOrder();
    ASSERT_EQ(again->next(), 0);
    EXPECT_EQ(again.rec().BUPINTVAL, 30);
}

}  // namespace
}  // namespace vlk::test
