// The build of a user-defined report's rows by its members, and Print of a
// standard report through the dispatcher's checks to the preview.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER09A.h"
#include "reportengine/headlesshost.h"
#include "udr/buildreport.h"
#include "udr/printreport.h"
#include "udr/rowspool.h"
#include "udr/udrfixture.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

class BuildReport : public MemberBuild {
protected:
    void activity(std::uint32_t number, std::uint32_t animal, Date date)
    {
        auto m = ctx().access<ADMED01A>();
        m->clear();
        m.rec().AILNUMB = number;
        m.rec().ANIMNUMB = animal;
        m.rec().AILDATE = date;
        ASSERT_EQ(m->insert(), 0);
    }
    void treatment(std::uint32_t number, std::uint32_t activity, std::int64_t cost)
    {
        auto t = ctx().access<ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = number;
        t.rec().AILNUMB = activity;
        t.rec().TREATDATE = Date(80000 + std::int32_t(number));
        t.rec().TRTCOST = Decimal::fromUnits(cost * 100, 2);
        ASSERT_EQ(t->insert(), 0);
    }
};

TEST_F(BuildReport, TreatmentRowsComeOnlyWhenTheSelectionTestsThem)
{
    addAnimal(1, "A1");
    addPedigree(1, 0, 0);
    activity(1, 1, Date::fromYmd(2024, 2, 1));
    activity(2, 1, Date::fromYmd(2024, 3, 1));
    std::int64_t costs[] = {1, 5, 6, 2, 3, 7};
    for (std::uint32_t t = 1; t <= 6; ++t) treatment(t, t <= 3 ? 1 : 2, costs[t - 1]);
    const auto layout = [] {
        return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADMED:AILDATE", 'D'}, {"ADMTS:TRTCOST", 'N'}});
    };

    // Without a treatment criterion: a row per activity, treatments blank.
    EXPECT_EQ(build(8, layout(), {everyAnimal()}),
              (std::vector<std::vector<std::string>>{{"A1", "01/02/2024", ""}, {"A1", "01/03/2024", ""}}));

    // Two treatments of the first activity and one of the second pass: the
    // activity's cells on its first row only, the animal's on every row.
    EXPECT_EQ(build(8, layout(), {everyAnimal(), criterion("ADMTS:TRTCOST", 'N', 6, "", 50000, 2)}),
              (std::vector<std::vector<std::string>>{{"A1", "01/02/2024", "    5.00"},
                                                     {"A1", "", "    6.00"},
                                                     {"A1", "01/03/2024", "    7.00"}}));

    // A treatment criterion none passes still gives each activity its row.
    EXPECT_EQ(build(8, layout(), {everyAnimal(), criterion("ADMTS:TRTCOST", 'N', 6, "", 990000, 2)}).size(), 2u);
}

TEST_F(BuildReport, ABuyerWhoIsNotThePermanentOwnerComesFirst)
{
    addAnimal(1, "A1");
    addPedigree(1, 0, 0);
    auto h = ctx().access<ADHIS01A>();
    h->clear();
    h.rec().HISNUMB = 4;
    h.rec().ANIMNUMB = 1;
    ASSERT_EQ(h->insert(), 0);
    auto b = ctx().access<ADHIS01C>();
    for (const auto& [buyer, owner] : {std::pair{7u, 1}, std::pair{3u, 0}}) {
        b->clear();
        b.rec().HISNUMB = 4;
        b.rec().BUYNUMB = buyer;
        b.rec().PRMOWNER = std::uint8_t(owner);
        ASSERT_EQ(b->insert(), 0);
    }
    std::vector<ReportColumn> c = columns({{"ADBUY:BUYNUMB", 'N'}, {"ADBUY:PRMOWNER", 'N'}});
    EXPECT_EQ(build(6, std::move(c), {everyAnimal(), criterion("ADBUY:BUYNUMB", 'N', 3, "", 0, 2)}),
              (std::vector<std::vector<std::string>>{{"    3.00", "    0.00"}, {"    7.00", "    1.00"}}));
}

TEST_F(BuildReport, TheMasterReportLeavesAMissingSireBlankAndSkipsAnAnimalWithoutPedigree)
{
    addAnimal(1, "A1");
    addAnimal(2, "A2");
    addAnimal(3, "A3");
    addPedigree(1, 0, 0);
    addPedigree(3, 1, 0);
    EXPECT_EQ(build(1, columns({{"ADAMD:IDENNUMB", 'S'}, {"ADAMDA:IDENNUMB", 'S'}}), {everyAnimal()}),
              (std::vector<std::vector<std::string>>{{"A1", ""}, {"A3", "A1"}}));
    const auto told = port_.lastMessage();
    EXPECT_EQ(told.text.substr(0, told.text.find('\r')), "Unable to Read Pedigree record for: A2");
    EXPECT_EQ(told.openTransactions, 0);
}

// Print through the dispatcher: the standard report of a selection and a
// layout stored as the design windows store them.
class PrintStandardReport : public UdrTest {
protected:
    void SetUp() override
    {
        UdrTest::SetUp();
        for (std::uint32_t a = 1; a <= 7; ++a) {
            addAnimal(a, "E" + std::to_string(a));
            addPedigree(a, 0, 0);
        }
    }
    // Of a selection testing the identity (by default: every animal).
    GUSRP::Record standard(const std::string& code = "001", const std::string& layoutCode = "001",
                           std::uint8_t op = 4, const std::string& identity = "NOTSUCH")
    {
        addSelection(1, "SEL", code);
        addCriterion(1, 1, field("ADATA01A", "IDENNUMB"), op, {.text = identity});
        addLayout(1, "LAY", layoutCode);
        addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.heading1 = "Identity", .heading2 = "Number"});
        auto r = ctx().access<GUSER09A>();
        r->clear();
        r.rec().RPTNUMB = 1;
        r.rec().RPTIDEN = "WGHT2024";
        r.rec().REPHEAD1 = "The Ewes";
        r.rec().SELNUMB = 1;
        r.rec().REPNUMB = 1;
        EXPECT_EQ(r->insert(), 0);
        return r.rec();
    }
    std::uint16_t addCategory(const std::string& code)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = 9000;
        c.rec().CATEGORY = "UDRC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        EXPECT_EQ(c->insert(), 0);
        return 9000;
    }
    void expectNothingPrinted(const GUSRP::Record& report, const std::string& told)
    {
        EXPECT_EQ(printStandardReport(ctx(), host_, report), Response::Cancelled);
        EXPECT_EQ(port_.lastMessage().text, told);
        EXPECT_FALSE(host_.previewed());
    }
    reports::HeadlessReportHost host_;
};

TEST_F(PrintStandardReport, PrintedFromThePreviewItIsTold)
{
    const GUSRP::Record report = standard();
    host_.userPrints(true);
    EXPECT_EQ(printStandardReport(ctx(), host_, report), Response::Completed);
    ASSERT_TRUE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().text, "The Report: WGHT2024 was Printed");
    EXPECT_EQ(port_.lastMessage().caption, "Information");

    // Closed unprinted, nothing is told.
    port_.clear();
    host_.userPrints(false);
    EXPECT_EQ(printStandardReport(ctx(), host_, report), Response::Cancelled);
    EXPECT_TRUE(port_.messages().empty());
}

// A name or remark keeps the line breaks it was typed with; the print shows
// each as one blank, as the export writes it.
TEST_F(PrintStandardReport, ALineBreakInANamePrintsAsOneBlank)
{
    const GUSRP::Record report = standard();
    addColumn(1, 2, field("ADATA01A", "NAME"), {.picture = "@s65", .width = 20, .heading1 = "Name"});
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().NAME = "Mother\r\nEwe";
    ASSERT_EQ(a->update(), 0);
    host_.userPrints(false);
    printStandardReport(ctx(), host_, report);
    ASSERT_TRUE(host_.previewed());
    bool found = false;
    for (const auto& item : host_.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) {
            found = found || trimmed(t->text) == "Mother Ewe";
            EXPECT_EQ(t->text.find("MotherEwe"), std::string::npos);
        }
    EXPECT_TRUE(found);
}

// The build's window says which report it builds; its Cancel stops the
// build with nothing printed or told.
TEST_F(PrintStandardReport, TheBuildsWindowNamesTheReportAndCancelStopsIt)
{
    const GUSRP::Record report = standard();
    host_.cancelAtProgress(1);
    EXPECT_EQ(printStandardReport(ctx(), host_, report), Response::Cancelled);
    EXPECT_EQ(host_.caption().title, "Build & Print User Defined Report");
    EXPECT_EQ(host_.caption().message, "Build and Print Master Animal Report");
    EXPECT_FALSE(host_.previewed());
    EXPECT_TRUE(port_.messages().empty());
}

// Rows the spool cannot read back while the print lays out its pages end the
// print with the failure said: no preview of blank rows passes for the report.
TEST_F(PrintStandardReport, ASpoolThatFailsDuringThePrintShowsNothing)
{
    TempDir dir("spoolfails");
    // Rows of one size, and runs as large as all of them: one run, whose
    // first block the spool reads as it finishes, the rest as it is printed.
    constexpr std::uint32_t kRows = 3000;
    const auto made = [](std::uint32_t i) {
        ReportRow row;
        row.number = i;
        row.key = std::to_string(100000 + i);
        row.cells = {"Ewe " + std::to_string(1000 + i) + std::string(60, '.')};
        return row;
    };
    const ReportRow sample = made(1);
    const std::size_t rowBytes = sizeof(ReportRow) + sample.key.size() + sizeof(std::string) + sample.cells[0].size();
    BuiltRows built;
    built.spool = std::make_shared<RowSpool>(dir.path(), false, rowBytes * kRows);
    for (std::uint32_t i = 1; i <= kRows; ++i) ASSERT_TRUE(built.spool->add(made(i))) << built.spool->why();
    ASSERT_TRUE(built.spool->finish()) << built.spool->why();
    // The file then loses all but that first block, as a failing disk would.
    int cut = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        if (!ec && target.rfind(dir.path().string(), 0) == 0)
            cut += ftruncate(std::stoi(fd.path().filename().string()), 16 * 1024) == 0 ? 1 : 0;
    }
    ASSERT_EQ(cut, 1);
    ASSERT_TRUE(built.spool->finish()) << "the print must start: " << built.spool->why();
    std::vector<ReportColumn> columns(1);
    columns[0].row.SEQNUMB = 1;
    columns[0].row.HEADLINE1 = "Identity";
    columns[0].row.PRTWIDTH = 70;
    columns[0].row.FLDTYPE = "S";
    const PrintedRows printed{"BldPrtUserDefRep001", "The Ewes", "", "WGHT2024", false, &columns};
    host_.userPrints(true);
    EXPECT_EQ(printBuiltRows(ctx(), host_, printed, built, Date::today()), Response::Cancelled);
    EXPECT_FALSE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to keep the report's rows aside:\r", 0), 0U)
        << port_.lastMessage().text;
}

TEST_F(PrintStandardReport, ASelectionNoAnimalMeetsPrintsNothing)
{
    expectNothingPrinted(standard("001", "001", 1, "NOBODY"), "There is not any qualifying records that can be printed");
}

TEST_F(PrintStandardReport, ALayoutOfAnotherCategoryPrintsNothing)
{
    expectNothingPrinted(standard("001", "018"),
                         "The User Defined Report Category and the\rSelection Criteria Category of the Selected\r"
                         "User Defined Report and Selection Criteria\ris not the same category...");
}

TEST_F(PrintStandardReport, TheCategoryCallsItsMember)
{
    const std::optional<PrintPlan> plan = printPlan(ctx(), standard("016", "016"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->member->procedure, "BldPrtUserDefRep016");
}

TEST_F(PrintStandardReport, TheExportCategoryPrintsNothingAndSaysNothing)
{
    EXPECT_FALSE(printPlan(ctx(), standard("030", "030")));
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(PrintStandardReport, ACategoryBeyondTheMembersPrintsNothing)
{

    addCategory("031");
    expectNothingPrinted(standard("031", "031"), "There is not a User Defined Report Category: 031");
}

// The plan reads the report's definitions under one read lock; every
// warning it gives on the way lets go of it first, so that another station
// is never kept from writing while the warning stands.
TEST_F(PrintStandardReport, ItsWarningsHoldNoReadLock)
{
    std::string error;
    const std::unique_ptr<Database> station = db().openAgain(&error);
    ASSERT_TRUE(station) << error;
    station->setBusyTimeout(0);
    DataContext other(*station, errors_);
    // Shows each message after another station's write, noting whether it committed.
    class WritingPort : public ScriptedUserPort {
    public:
        explicit WritingPort(DataContext& other) : other_(other) {}
        std::vector<bool> committed;

    protected:
        unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                             unsigned defaultButton) override
        {
            auto h = other_.access<GUSER08A>();
            h->clear();
            h.rec().SELNUMB = static_cast<std::uint32_t>(100 + committed.size());
            h.rec().SELIDEN = "OTHER" + std::to_string(committed.size());
            committed.push_back(h->tryInsert() == 0);
            return ScriptedUserPort::showMessage(text, caption, icon, buttons, defaultButton);
        }

    private:
        DataContext& other_;
    } port(other);
    ErrorManager errors(port);
    DataContext run(db(), errors);

    // A column the catalogue no longer holds is told and left out; a category
    // without a member ends the plan with its warning.
    addCategory("031");
    const GUSRP::Record report = standard("031", "031");
    addColumn(1, 2, 999999);
    EXPECT_FALSE(printPlan(run, report));
    ASSERT_EQ(port.messages().size(), 2u);
    EXPECT_NE(port.messages()[0].text.find("names field number 999999"), std::string::npos);
    EXPECT_EQ(port.messages()[1].text, "There is not a User Defined Report Category: 031");
    EXPECT_EQ(port.committed, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace vlk::test
