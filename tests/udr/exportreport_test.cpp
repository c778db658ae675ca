// The export of a user-defined report: the line's fields, the master
// animal export against its golden file, and Export of the dispatcher with
// its folder, file name, question and count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER09A.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reportengine/headlesshost.h"
#include "reportengine/pagedocument.h"
#include "runtime/textlinefile.h"
#include "support/exportfolder.h"
#include "udr/exportreport.h"
#include "udr/ewefamily.h"
#include "udr/listreport.h"
#include "udr/nominatedanimals.h"
#include "udr/printreport.h"
#include "dictionary/generated/GUSER14A.h"
#include "dictionary/generated/GUSER14B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/formmember.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"
#include "runtime/useraction.h"
#include "support/refusedread.h"
#include "support/tempdir.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;
namespace fs = std::filesystem;

// A fixed day keeps the computed ages constant: from 5 March 2024 it is 88 days, from 10 May 2020
// it is 1483.
const Date Today = Date::fromYmd(2024, 6, 1);

// A number picture of either case loses its grouping, so that a number
// never carries a comma into the line; the line drops its trailing blanks.
TEST(ExportFields, NumberPicturesLoseTheirGroupingAndQuotesAreDoubled)
{
    // The underscore goes in after the letter and the minus sign, if there is one, and the blanks
    // around the picture are dropped. A picture that already has its underscore stays as it is, so
    // converting twice does no harm.
    EXPECT_EQ(exportNumberPicture("  @n-10.2 "), "@n-_10.2");
    EXPECT_EQ(exportNumberPicture("@n7.1"), "@n_7.1");
    EXPECT_EQ(exportNumberPicture("@n_7.1"), "@n_7.1");
    EXPECT_EQ(exportNumberPicture("@N7.1"), "@N_7.1");
    EXPECT_EQ(exportNumberPicture("@N-10.2"), "@N-_10.2");
    EXPECT_EQ(exportNumberPicture("N10.2"), "N_10.2");
    // The result is held to ten characters: with the underscore the picture would be the twelve of
    // "@n-_15.2b678", and its last two fall off.
    EXPECT_EQ(exportNumberPicture("@n-15.2b678"), "@n-_15.2b6");
    EXPECT_EQ(exportNumberPicture("@s10"), "@s10");
    // The value is 12345.5 and fills ten places with blanks where a thousands comma could have
    // stood.
    EXPECT_EQ(Picture::parse(exportNumberPicture("@N10.2"))->format(Decimal::fromUnits(123455, 1)), "  12345.50");
    EXPECT_EQ(quotedField("Ewe \"A\""), "\"Ewe \"\"A\"\"\"");
    // A carriage return followed by a line feed counts as one break and gives one blank. Either of
    // them alone gives one blank too, so a field never splits its line in the file.
    EXPECT_EQ(quotedField("two\r\nlines"), "\"two lines\"");
    EXPECT_EQ(quotedField("a\nb\rc"), "\"a b c\"");
    EXPECT_EQ(quotedField("a,b"), "\"a,b\"");
    // An empty cell leaves nothing between its commas, unlike an empty quoted text, which is
    // written as two quotes.
    EXPECT_EQ(exportLine({"\"x\"", "", "1"}), "\"x\",,1");
    EXPECT_EQ(exportLine({"\"x\"", "0:03    "}), "\"x\",0:03");
    // The blanks are cut at the end of the finished line, not per field. Here the line ends in a
    // comma, so the padding before that comma remains.
    EXPECT_EQ(exportLine({"0:03    ", ""}), "0:03    ,");
}

// Runs whole standard reports against a temporary database and folder. A test fills the tables,
// stores a report with standard and its columns with addColumn, then calls run and compares the
// file's bytes and the messages.
class ExportReport : public UdrTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the context used below belongs to it. The export
        // folder is entered in the settings but not made on disk, so a test that wants no question
        // about it creates it before calling run.
        UdrTest::SetUp();
        folder_ = dir_.path() / "EXP";
        ASSERT_TRUE(setGeneralExportFolder(ctx(), folder_.string()));
    }
    // Three ewes: E1 weighed and named with quotes, E2 with an unknown
    // gender code and never weighed, E3 without a pedigree.
    void flock()
    {
        addAnimal(1, "ABCDEFG", "002", Date::fromYmd(2024, 3, 5));
        addAnimal(2, "E2", "002", Date::fromYmd(2020, 5, 10));
        addAnimal(3, "E3");
        // E2's sire is animal 1, which is what fills the sire column on its line. Animal 3 gets no
        // pedigree row on purpose.
        addPedigree(1, 0, 0);
        addPedigree(2, 1, 0);
        auto a = ctx().access<ADATA01A>();
        // The amounts are in hundredths: 123450 with two decimals is 1234.50. One name holds
        // quotes and the other a comma, the two characters that could break a comma-separated
        // line.
        for (const auto& [number, name, value] :
             {std::tuple{1u, "Ewe \"A\"", 123450}, std::tuple{2u, "Plain, named", -123450}}) {
            a->clear();
            a.rec().ANIMNUMB = number;
            ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
            a.rec().NAME = name;
            a.rec().RANDVALUE = Decimal::fromUnits(value, 2);
            if (number == 2) a.rec().GENDER = 9999;
            ASSERT_EQ(a->update(), 0);
        }
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = 1;
        w.rec().MEASDATE = Date::fromYmd(2024, 5, 1);
        // 12345 with one decimal is 1234.5, the mass expected on E1's line. Without a weighing,
        // E2's mass stays empty.
        w.rec().WEIGHT = Decimal::fromUnits(12345, 1);
        ASSERT_EQ(w->insert(), 0);
    }
    // The catalogue's look-up column of the gender: the field of ADAMD
    // GENDER whose related field names its code's text.
    std::uint32_t genderLookUp()
    {
        // Several catalogue rows can share the prefixed name ADAMD:GENDER, so the name alone does
        // not settle it. The scan walks the table in physical order and takes the first such row
        // that also has a related field.
        auto f = ctx().access<GDATA00D>();
        f->setPhysicalOrder();
        while (f->next() == 0)
            if (clip(f.rec().PREFIXFIELD) == "ADAMD:GENDER" && !clip(f.rec().EXPRELFLD).empty())
                return f.rec().FLDNUMB;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and 0 is returned as the field number.
        ADD_FAILURE() << "no gender look-up";
        return 0;
    }
    // Stores selection 1, layout 1 and a report joining them under one category code. The default
    // operator 4 is "not equal", so comparing with "NOTSUCH" keeps every animal; operator 1,
    // "equal", keeps none. The caller adds the columns to layout 1 afterwards and before run.
    GUSRP::Record standard(const std::string& identity, std::uint8_t op = 4, const std::string& code = "001")
    {
        addSelection(1, "SEL", code);
        addCriterion(1, 1, field("ADATA01A", "IDENNUMB"), op, {.text = "NOTSUCH"});
        addLayout(1, "LAY", code);
        auto r = ctx().access<GUSER09A>();
        r->clear();
        r.rec().RPTNUMB = 1;
        r.rec().RPTIDEN = identity;
        r.rec().SELNUMB = 1;
        r.rec().REPNUMB = 1;
        EXPECT_EQ(r->insert(), 0);
        return r.rec();
    }
    std::string bytes(const fs::path& file)
    {
        std::string text, error;
        EXPECT_TRUE(readWholeFile(file, text, error)) << error;
        return text;
    }
    // An empty result means that the export was stopped, by a No or a cancel. Zero means that it
    // ran to its end without a qualifying record, so the tests keep the two apart.
    std::optional<std::uint64_t> run(const GUSRP::Record& report)
    {
        return exportStandardReport(ctx(), host_, report, dir_.path() / "data", Today);
    }
    reports::HeadlessReportHost host_;
    fs::path folder_;
};

TEST_F(ExportReport, TheMasterAnimalExportMatchesItsGoldenFile)
{
    flock();
    const GUSRP::Record report = standard("MYREP");
    // The column's width wins over its picture: "@s14" would show all of "ABCDEFG", but the width
    // of 5 cuts it to "ABCDE". The two headings are joined by one blank.
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.picture = "@s14", .width = 5, .heading1 = "Animal",
                                                    .heading2 = "Identity"});
    // With the first heading empty the second stands alone, without a leading blank. Numbers are
    // written without quotes, and a missing one leaves its place empty.
    addColumn(1, 2, field("ADATARAT", "MASS0"), {.picture = "@n7.1", .width = 7, .heading1 = "", .heading2 = "Mass"});
    addColumn(1, 3, field("ADATA01A", "BRTDATE"), {.picture = "@d06", .width = 10, .heading1 = "Birth"});
    // Neither heading has text here, so the heading line holds an empty quoted field and the
    // number of fields still matches the data lines.
    addColumn(1, 4, field("ADATA01A", "RANDVALUE"), {.picture = "@n-10.2", .width = 10, .heading1 = ""});
    addColumn(1, 5, genderLookUp(), {.picture = "@s20", .width = 20, .heading1 = "Gender"});
    addColumn(1, 6, field("ADATA01A", "NAME"), {.picture = "@s20", .width = 20, .heading1 = "Name"});
    // The computed age is text but is written without quotes and padded to its width of 8, so
    // "0:03" is followed by four blanks before the next comma.
    addColumn(1, 7, field("ADATACFF", "CFFANIMALSAGEYEARS"), {.picture = "@s6", .width = 8, .heading1 = "Age"});
    addColumn(1, 8, field("ADMAST01", "IDENNUMB"), {.picture = "@s14", .width = 14, .heading1 = "Sire"});
    addColumn(1, 9, field("ADATACFF", "CFFANIMALSAGEDAYS"), {.picture = "@n-6", .width = 6, .heading1 = "Days"});

    // The folder is made beforehand so that the run asks nothing and needs no prepared answer.
    ASSERT_TRUE(fs::create_directories(folder_));
    // Three animals pass the selection, but the one without a pedigree is not counted.
    EXPECT_EQ(run(report), 2u);
    EXPECT_EQ(bytes(folder_ / "MYREP.CSV"),
              "\"Animal Identity\",\"Mass\",\"Birth\",\"\",\"Gender\",\"Name\",\"Age\",\"Sire\",\"Days\"\r\n"
              "\"ABCDE\",1234.5,\"05/03/2024\",1234.50,\"002\",\"Ewe \"\"A\"\"\",0:03    ,\"\",88\r\n"
              "\"E2\",,\"10/05/2020\",-1234.50,\"\",\"Plain, named\",4:01    ,\"ABCDEFG\",1483\r\n");
    // E3 has no pedigree: named, and left out.
    EXPECT_NE(port_.messages().front().text.find("Unable to Read Pedigree record for: E3"), std::string::npos);
    EXPECT_EQ(port_.lastMessage().text, "2 Records was Exported to the File:\r" + (folder_ / "MYREP.CSV").string());
    EXPECT_EQ(port_.lastMessage().caption, "Information");
    EXPECT_EQ(host_.caption().title, "Export User Defined Report");
    EXPECT_EQ(host_.caption().message, "Export Master Animal Information");
}

// A number picture in capitals writes its number without separators, so no
// field shifts; a computed text that ends a line leaves its padding out.
TEST_F(ExportReport, ALinesFieldsNeverShiftAndItsEndHoldsNoBlanks)
{
    flock();
    const GUSRP::Record report = standard("MYREP");
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.picture = "@s14", .width = 14, .heading1 = "Animal"});
    addColumn(1, 2, field("ADATA01A", "RANDVALUE"), {.picture = "@N-10.2", .width = 10, .heading1 = "Value"});
    // The same age column as in the golden file, now in last place: its four padding blanks end
    // the line and are dropped.
    addColumn(1, 3, field("ADATACFF", "CFFANIMALSAGEYEARS"), {.picture = "@s6", .width = 8, .heading1 = "Age"});
    ASSERT_TRUE(fs::create_directories(folder_));
    EXPECT_EQ(run(report), 2u);
    EXPECT_EQ(bytes(folder_ / "MYREP.CSV"),
              "\"Animal\",\"Value\",\"Age\"\r\n\"ABCDEFG\",1234.50,0:03\r\n\"E2\",-1234.50,4:01\r\n");
}

// A number wider than its column's picture is written whole, its own
// field's, a related record's and a computed one alike: the file held the
// picture's "#" fill in its place.
TEST_F(ExportReport, ANumberTooWideForItsPictureIsWrittenWhole)
{
    flock();
    const GUSRP::Record report = standard("MYREP");
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.picture = "@s14", .width = 14, .heading1 = "Animal"});
    // "@n-5.2" has room for five characters, while 1234.50 needs seven and -1234.50 eight. In the
    // same way 1234.5 overruns "@n3.1", and 88 and 1483 overrun "@n1". E2's mass is still empty,
    // as a missing number is not a number too wide.
    addColumn(1, 2, field("ADATA01A", "RANDVALUE"), {.picture = "@n-5.2", .width = 5, .heading1 = "Value"});
    addColumn(1, 3, field("ADATARAT", "MASS0"), {.picture = "@n3.1", .width = 3, .heading1 = "Mass"});
    addColumn(1, 4, field("ADATACFF", "CFFANIMALSAGEDAYS"), {.picture = "@n1", .width = 1, .heading1 = "Days"});
    ASSERT_TRUE(fs::create_directories(folder_));
    EXPECT_EQ(run(report), 2u);
    EXPECT_EQ(bytes(folder_ / "MYREP.CSV"), "\"Animal\",\"Value\",\"Mass\",\"Days\"\r\n"
                                            "\"ABCDEFG\",1234.50,1234.5,88\r\n\"E2\",-1234.50,,1483\r\n");
}

// The category's code that cannot be read ends the run, logged under the
// step of the export, and of the print for a print.
TEST_F(ExportReport, ACategoryCodeThatCannotBeReadIsLoggedUnderItsRunsStep)
{
    flock();
    const GUSRP::Record report = standard("MYREP", 4, "XYZ");   // no such code: category 0
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.heading1 = "Animal"});
    // Walks the error log to its end and keeps the position of the last row, or -1 if the log is
    // empty. Taking the last row matters for the second check, when the export's row is already in
    // the log ahead of the print's.
    const auto loggedStep = [this] {
        auto log = ctx().access<GDERRLOG>();
        log->setPhysicalOrder();
        int step = -1;
        while (log->next() == 0) step = log.rec().POSITION;
        return step;
    };
    EXPECT_THROW(run(report), ProcedureHalted);
    EXPECT_EQ(loggedStep(), 5);
    EXPECT_THROW(printStandardReport(ctx(), host_, report, Today), ProcedureHalted);
    EXPECT_EQ(loggedStep(), 2);
}

TEST_F(ExportReport, NothingQualifiedWritesTheHeadingAlone)
{
    flock();
    // The identity looks like a path to the folder above. In the file name expected below neither
    // its dots nor its slash remain, so the file lands in the export folder itself. Operator 1
    // makes the selection keep nothing.
    const GUSRP::Record report = standard("../X", 1);
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.heading1 = "Animal", .heading2 = "Identity"});
    addColumn(1, 2, field("ADATA01A", "BRTDATE"), {.picture = "@d06", .heading1 = "", .heading2 = ""});
    ASSERT_TRUE(fs::create_directories(folder_));
    EXPECT_EQ(run(report), 0u);
    const fs::path file = folder_ / "__X.CSV";
    EXPECT_EQ(bytes(file), "\"Animal Identity\",\"\"\r\n");
    const auto& told = port_.messages();
    // The messages are counted from the end, so warnings told earlier in the run do not disturb
    // the check. The size is asserted first because the index is computed from it.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[told.size() - 2].text, "There is not any qualifying records that can be Exported");
    EXPECT_EQ(told.back().text, "0 Records was Exported to the File:\r" + file.string());

    // The same report as one of semen stock ends the text as its member does.
    auto selection = ctx().access<GUSER08A>();
    // Selection and layout were both stored under category 001, and both are moved to 002 so that
    // they still agree. Each is fetched by its number before its category is changed and updated.
    selection->clear();
    selection.rec().SELNUMB = 1;
    ASSERT_EQ(selection->fetch(GURSH::SELNUMBK), 0);
    selection.rec().SELCATEG = category("002");
    ASSERT_EQ(selection->update(), 0);
    auto layout = ctx().access<GUSER07A>();
    layout->clear();
    layout.rec().REPNUMB = 1;
    ASSERT_EQ(layout->fetch(GUSRH::REPNUMBK), 0);
    layout.rec().REPCATEG = category("002");
    ASSERT_EQ(layout->update(), 0);
    // Clearing leaves the messages of the second run alone. The Yes is for the question about
    // overwriting, as the first run left its file in place.
    port_.clear();
    port_.answer(Button::Yes);
    EXPECT_EQ(run(report), 0u);
    EXPECT_EQ(bytes(file), "\"Animal Identity\",\"\"\r\n");
    ASSERT_GE(port_.messages().size(), 2u);
    // This text ends in "Export" where the master animal report's ends in "Exported". The texts
    // differ by category, so they cannot be merged into one without failing here.
    EXPECT_EQ(port_.messages()[port_.messages().size() - 2].text,
              "There is not any qualifying records that can be Export");
}

TEST_F(ExportReport, AHealthActivityReportThatKeepsNothingEndsItsTextAsItsMemberDoes)
{
    // The health activity report lists activities and not animals, so one activity row is enough
    // and no animal is added.
    auto activity = ctx().access<GUSER02A>();
    activity->clear();
    activity.rec().AHNUMBER = 1;
    activity.rec().ACTCODE = "VAC";
    activity.rec().ACTDESC = "Vaccination";
    ASSERT_EQ(activity->insert(), 0);
    addSelection(1, "SEL", "024");
    // The criterion asks for the code to equal "NONE", while the stored activity has "VAC": the
    // first run therefore keeps nothing.
    addCriterion(1, 1, field("GUSER02A", "ACTCODE"), 1, {.text = "NONE"});
    addLayout(1, "LAY", "024");
    addColumn(1, 1, field("GUSER02A", "ACTCODE"), {.heading1 = "Activity", .heading2 = "Code"});
    ASSERT_TRUE(fs::create_directories(folder_));
    auto r = ctx().access<GUSER09A>();
    r->clear();
    r.rec().RPTNUMB = 1;
    r.rec().RPTIDEN = "HEALTH";
    r.rec().SELNUMB = 1;
    r.rec().REPNUMB = 1;
    ASSERT_EQ(r->insert(), 0);
    EXPECT_EQ(run(r.rec()), 0u);
    EXPECT_EQ(bytes(folder_ / "HEALTH.CSV"), "\"Activity Code\"\r\n");
    const auto& told = port_.messages();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[told.size() - 2].text, "There is not any qualifying records that can be exported");
    EXPECT_EQ(told.back().text, "0 Records was Exported to the File:\r" + (folder_ / "HEALTH.CSV").string());

    // The same report keeping the activity writes its line.
    auto c = ctx().access<GUSER08B>();
    // The criterion is found by selection number and sequence together, and just its text is
    // changed. The next run reads it afresh from the table, so the same report now keeps the
    // activity.
    c->clear();
    c.rec().SELNUMB = 1;
    c.rec().SEQNUMB = 1;
    ASSERT_EQ(c->fetch(GURSD::SELSEQNUMBK), 0);
    c.rec().STRVALUE = "VAC";
    ASSERT_EQ(c->update(), 0);
    // The heading-only file of the first run is still there, so the second run has to be allowed
    // to overwrite it.
    port_.answer(Button::Yes);
    EXPECT_EQ(run(r.rec()), 1u);
    EXPECT_EQ(bytes(folder_ / "HEALTH.CSV"), "\"Activity Code\"\r\n\"VAC\"\r\n");
}

TEST_F(ExportReport, TheFolderIsMadeOnAskingAndAnOldFileIsKeptUntilTheNewOneIsWhole)
{
    flock();
    const GUSRP::Record report = standard("MYREP");
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.heading1 = "Animal"});

    // The folder is missing: No stops with nothing made.
    port_.answer(Button::No);
    // The refusal shows as an empty result and not as zero records.
    EXPECT_FALSE(run(report).has_value());
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_EQ(port_.lastMessage().text,
              "The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...");

    // Yes makes it; the export follows.
    port_.answer(Button::Yes);
    // One Yes is enough, since a folder that has just been made cannot hold an old file to ask
    // about.
    EXPECT_EQ(run(report), 2u);
    const fs::path file = folder_ / "MYREP.CSV";
    EXPECT_EQ(bytes(file), "\"Animal\"\r\n\"ABCDEFG\"\r\n\"E2\"\r\n");

    // An old file: No leaves it; a cancelled export leaves it whole too.
    port_.clear();
    port_.answer(Button::No);
    EXPECT_FALSE(run(report).has_value());
    EXPECT_EQ(port_.messages().front().text,
              "There is already an export file named:\r\r" + file.string() + "\r\r         Can the file be overwritten?\r");
    // The Yes gets the run past the overwrite question, and the cancel then strikes at the first
    // progress step, while the new export is under way. Permission to overwrite alone must not
    // cost the user the old file.
    port_.answer(Button::Yes);
    host_.cancelAtProgress(1);
    EXPECT_FALSE(run(report).has_value());
    EXPECT_EQ(bytes(file), "\"Animal\"\r\n\"ABCDEFG\"\r\n\"E2\"\r\n");
    EXPECT_EQ(fs::directory_iterator(folder_) != fs::directory_iterator(), true);
    // Exactly one entry may remain. The old file's bytes alone would not show a half-written file
    // left beside it by the cancelled run.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, 1u);
}

// A computed column whose walk of the services fails counts no matings in
// it: the export is refused as a file that cannot be written is, the old file
// as it was and nothing said to be exported; with the services read, the
// same export.
TEST_F(ExportReport, AColumnsReadThatFailsLeavesTheOldFileAndSaysWhy)
{
    flock();
    // One mating is stored, for animal 1, so the successful export at the end can show a 1 for it
    // and a 0 for E2.
    auto mating = ctx().access<ADREP02A>();
    mating->clear();
    mating.rec().OESNUMB = 1;
    mating.rec().ANIMNUMB = 1;
    mating.rec().MATDATE = Date::fromYmd(2024, 5, 1);
    ASSERT_EQ(mating->insert(), 0);
    const GUSRP::Record report = standard("MYREP");
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.heading1 = "Animal"});
    addColumn(1, 2, field("ADATACFF", "CFFNUMBERMATINGS"), {.picture = "@n3", .width = 3, .heading1 = "Matings"});
    ASSERT_TRUE(fs::create_directories(folder_));
    const fs::path file = folder_ / "MYREP.CSV";
    writeFile(file, "old");
    {
        // The refusal lasts for this block, so the export after it reads the same table normally.
        // The check on made stops the test if the refusal could not be set up, as the run would
        // then succeed for the wrong reason.
        RefusedRead refused(ctx(), ADREP02A::decl());
        ASSERT_TRUE(refused.made());
        const UserAction action;
        port_.answer(Button::Yes);   // the old file may be overwritten
        // Nothing more is said over the rows the read left out (a pedigree
        // "Not Found" for a row it could not read): the read's failure is
        // told and the action ends.
        EXPECT_THROW(run(report), ProcedureHalted);
        EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
        const std::string told = port_.lastMessage().text;
        // Searching backwards from position 0 can match just at the start, so this tests that the
        // message begins with the table's name. What follows depends on the database and is left
        // open.
        EXPECT_EQ(told.rfind("Table: ADREP02A\rError: ", 0), 0u) << told;
        for (const auto& message : port_.messages()) {
            EXPECT_EQ(message.text.find("Records was Exported"), std::string::npos);
            EXPECT_EQ(message.text.find("Record Not Found"), std::string::npos);
        }
    }
    EXPECT_EQ(bytes(file), "old");
    // As after a cancel, the folder holds the old file alone, even though this run ended by an
    // exception.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    port_.answer(Button::Yes);
    EXPECT_EQ(run(report), 2u);
    EXPECT_EQ(bytes(file), "\"Animal\",\"Matings\"\r\n\"ABCDEFG\",1\r\n\"E2\",0\r\n");
}

TEST_F(ExportReport, CategoryThirtyExportsNothingAndTellsNone)
{
    // The code must exist in the catalogue. An unknown code gives category 0, which halts the run
    // instead of exporting nothing.
    ASSERT_NE(category("030"), 0);
    addSelection(1, "SEL", "030");
    addCriterion(1, 1, field("ADATA01A", "IDENNUMB"), 4, {.text = "NOTSUCH"});
    addLayout(1, "LAY", "030");
    addColumn(1, 1, field("ADATA01A", "IDENNUMB"));
    ASSERT_TRUE(fs::create_directories(folder_));
    // The report is filled in memory and never inserted, as the export takes the record itself and
    // finds the selection and the layout by the numbers in it.
    GUSRP::Record report;
    report.RPTNUMB = 1;
    report.RPTIDEN = "NONE";
    report.SELNUMB = 1;
    report.REPNUMB = 1;
    EXPECT_EQ(run(report), 0u);
    EXPECT_EQ(port_.lastMessage().text, "0 Records was Exported to the File:\r" + (folder_ / "NONE.CSV").string());
    // The closing message names the file, yet none is made. Other categories write at least the
    // heading line when nothing qualifies.
    EXPECT_FALSE(fs::exists(folder_ / "NONE.CSV"));
}

// The lists of animals a caller put in a work table, through a layout of
// the master animal category.
class AnimalListReport : public UdrTest {
protected:
    // Animals A, B and C are numbered 1 to 3, and A is the sire of C alone, so the sire column is
    // filled on C's line and empty on the others. The layout's identity "FEMALES" is the name that
    // the print messages repeat.
    void SetUp() override
    {
        UdrTest::SetUp();
        addAnimal(1, "A");
        addAnimal(2, "B");
        addAnimal(3, "C");
        for (std::uint32_t a = 1; a <= 3; ++a) addPedigree(a, a == 3 ? 1 : 0, 0);
        auto h = addLayout(1, "FEMALES");
        (void)h;
        addColumn(1, 1, field("ADATA01A", "IDENNUMB"), {.heading1 = "Identity"});
        addColumn(1, 2, field("ADMAST01", "IDENNUMB"), {.heading1 = "Sire"});
    }
    // Reads the stored header back by its number and loads its columns anew, so each call gives a
    // vector of its own to hand over.
    std::vector<ReportColumn> columns()
    {
        auto l = ctx().access<GUSER07A>();
        l->clear();
        l.rec().REPNUMB = 1;
        EXPECT_EQ(l->fetch(GUSRH::REPNUMBK), 0);
        return LoadUserDefReportColumns(ctx(), l.rec());
    }
    // The listed identity is stored next to the number and is not checked against the master
    // table. That lets a test list an animal that does not exist and still have a name for it.
    void listFemale(std::uint32_t animal, const std::string& identity)
    {
        auto w = ctx().access<WRKTAB03>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().IDENNUMB = identity;
        ASSERT_EQ(w->insert(), 0);
    }
    std::string bytes(const fs::path& file)
    {
        std::string text, error;
        EXPECT_TRUE(readWholeFile(file, text, error)) << error;
        return text;
    }
    reports::HeadlessReportHost host_;
};

TEST_F(AnimalListReport, InFlockFemalesExportInIdentityOrderAndAGoneAnimalIsNamed)
{
    // The rows go in as B, C, A and must come out as A, B, C. Number 9 has no master record: it is
    // named in the message and missing from both the count and the file.
    listFemale(2, "B");
    listFemale(3, "C");
    listFemale(1, "A");
    listFemale(9, "GONE");
    const fs::path file = dir_.path() / "FEMALES.CSV";
    EXPECT_EQ(exportAnimalList(ctx(), host_, InFlockFemalesExport, columns(), file), 3u);
    EXPECT_EQ(bytes(file), "\"Identity\",\"Sire\"\r\n\"A\",\"\"\r\n\"B\",\"\"\r\n\"C\",\"A\"\r\n");
    EXPECT_EQ(port_.lastMessage().text, "The listed animal GONE is no longer in the Master Animal Table: it is left out");
    EXPECT_EQ(host_.progressKind(), reports::ProgressKind::Progress);
}

// Animals another station deleted after they were listed are told in one
// warning once the walk has ended, by the identities the user listed, the
// first ten named and the rest counted: a question per animal held a long
// list's export for an OK each time.
TEST_F(AnimalListReport, GoneAnimalsAreToldOnceByTheirListedIdentities)
{
    listFemale(1, "A");
    // Numbers 11 to 22 are twelve missing animals, so ten are named and "2 more" counted. Animal 1
    // is real and gives the one exported line.
    for (std::uint32_t gone = 11; gone <= 22; ++gone) listFemale(gone, "GONE" + std::to_string(gone));
    const std::size_t told = port_.messages().size();
    const fs::path file = dir_.path() / "GONE.CSV";
    EXPECT_EQ(exportAnimalList(ctx(), host_, InFlockFemalesExport, columns(), file), 1u);
    // The count has to rise by exactly one, which would fail if a message were told for each
    // missing animal.
    ASSERT_EQ(port_.messages().size(), told + 1);
    EXPECT_EQ(port_.lastMessage().text,
              "The listed animals GONE11, GONE12, GONE13, GONE14, GONE15, GONE16, GONE17, GONE18, GONE19, GONE20 "
              "and 2 more are no longer in the Master Animal Table: they are left out");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(bytes(file), "\"Identity\",\"Sire\"\r\n\"A\",\"\"\r\n");
}

TEST_F(AnimalListReport, AnEmptyListPrintsNothingAndExportsTheHeadingAlone)
{
    // An empty list cancels the print before a preview exists, while the export below still
    // succeeds with 0 records and writes its heading.
    EXPECT_EQ(printAnimalList(ctx(), host_, InFlockFemalesPrint, 1, columns()), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "There is not any qualifying records that can be printed");
    EXPECT_FALSE(host_.previewed());
    const fs::path file = dir_.path() / "EMPTY.CSV";
    EXPECT_EQ(exportAnimalList(ctx(), host_, InFlockFemalesExport, columns(), file), 0u);
    EXPECT_EQ(bytes(file), "\"Identity\",\"Sire\"\r\n");
    EXPECT_EQ(port_.lastMessage().text, "There is not any qualifying records that can be Exported");
}

TEST_F(AnimalListReport, APrintedListNamesItsLayout)
{
    listFemale(3, "C");
    listFemale(1, "A");
    // The host stands in for the user and confirms the print in the preview, which is what leads
    // to Completed and to the "was Printed" message.
    host_.userPrints(true);
    EXPECT_EQ(printAnimalList(ctx(), host_, InFlockFemalesPrint, 1, columns()), Response::Completed);
    EXPECT_TRUE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().text, "The Report: FEMALES was Printed");
    // A layout that is gone is told.
    EXPECT_EQ(printAnimalList(ctx(), host_, InFlockFemalesPrint, 7, columns()), Response::Cancelled);
    // The comparison covers the first 43 characters, up to and including the colon, and leaves
    // open the details that follow.
    EXPECT_EQ(port_.lastMessage().text.substr(0, 43), "Unable to Read Report Layout Header record:");
}

TEST_F(AnimalListReport, AProgenyListPrintsItsColumnsSideBySideUnderTheCallersHeading)
{
    auto w = ctx().access<WRKTAB09>();
    // Animal 3 is listed before animal 2 so that the order of the printed rows cannot come from
    // insertion.
    for (const std::uint32_t animal : {3u, 2u}) {
        w->clear();
        w.rec().INTNUMB = animal;
        ASSERT_EQ(w->insert(), 0);
    }
    host_.userPrints(true);
    EXPECT_EQ(printAnimalList(ctx(), host_, ProgenyPrint, 1, columns(), "Progeny Information for: E-1"),
              Response::Completed);
    ASSERT_TRUE(host_.previewed());
    const reports::Page& page = host_.previewed()->pages.at(0);
    // Finds the first text item on the page that equals the given text in full, or null if there
    // is none. The pointers lead into the previewed document, so they are checked and compared
    // before the next print.
    const auto at = [&page](const std::string& text) -> const reports::TextItem* {
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<reports::TextItem>(&item); t && t->text == text) return t;
        return nullptr;
    };
    ASSERT_TRUE(at("Progeny Information for: E-1") && at("Layout FEMALES") && at("Records Printed = 2"));
    const auto* identity = at("Identity");
    const auto* sire = at("Sire");
    ASSERT_TRUE(identity && sire && at("B") && at("C"));
    // A smaller x for the first heading proves that the two columns stand next to each other and
    // in layout order.
    EXPECT_LT(identity->x, sire->x);
    // By internal number: B (2) above C (3), C's sire A under the sire's heading.
    EXPECT_LT(at("B")->y, at("C")->y);
    // Animal 1 is not in the list, so the text "A" can be on the page just as C's sire. Its x has
    // to match the heading's, with a small tolerance for rounding.
    EXPECT_NEAR(at("A")->x, sire->x, 0.01);

    // A heading prints its first 255 characters, never half of one.
    std::string accents;
    // The accented letter takes two bytes in UTF-8, so a cut made by bytes would give another
    // length than one made by characters, and could split a letter.
    for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
    const std::string heading = "Progeny Information for: " + accents;
    EXPECT_EQ(printAnimalList(ctx(), host_, ProgenyPrint, 1, columns(), heading), Response::Completed);
    // The fixed words are 25 characters of one byte each, which leaves 230 accented letters of two
    // bytes for the 255. That is 485 bytes in all.
    const std::string first255 = heading.substr(0, 25 + 2 * 230);
    bool whole = false;
    for (const auto& item : host_.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) whole = whole || t->text == first255;
    EXPECT_TRUE(whole);
}

TEST_F(AnimalListReport, AEweFamilyCollectsItsAnimalsByTheirStatus)
{
    auto a = ctx().access<ADATA01A>();
    // The four codes are given to animals 1 to 4 in this order. A code that the catalogue lacks is
    // added first, since codeNumber gives 0 for it and the animals' statuses could not be told
    // apart.
    const char* codes[] = {"001", "000", "002", "003"};
    for (const char* code : codes)
        if (codeNumber("CANC", code) == 0) {
            auto c = ctx().access<GDATA02A>();
            c->clear();
            // The number is derived from the code to keep the added rows distinct: "002" becomes
            // 9102.
            c.rec().SCNUMBER = std::uint16_t(9100 + std::stoi(code));
            c.rec().CATEGORY = "CANC";
            c.rec().BRDCODE = "000";
            c.rec().SYSCODE = code;
            ASSERT_EQ(c->insert(), 0);
        }
    for (std::uint32_t n = 1; n <= 4; ++n) {
        // The set-up made three animals, so the fourth is added just before it is fetched and put
        // into family 7.
        if (n == 4) addAnimal(4, "D");
        a->clear();
        a.rec().ANIMNUMB = n;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().FAMILY = 7;
        a.rec().INHRDSTATUS = codeNumber("CANC", codes[n - 1]);
        ASSERT_EQ(a->update(), 0);
    }
    // This animal is left out of the family, so it would show up in the counts if the family
    // number were not respected.
    addAnimal(5, "OTHER");
    EXPECT_EQ(collectEweFamily(ctx(), 7, FamilyStatus::Live), 2u);
    EXPECT_EQ(collectEweFamily(ctx(), 7, FamilyStatus::Historical), 2u);
    EXPECT_EQ(collectEweFamily(ctx(), 7, FamilyStatus::Both), 4u);
    // Collecting replaces what an earlier call put into the work table. If the calls added up, it
    // would hold 2 + 2 + 4 = 8 rows here instead of 4.
    EXPECT_EQ(ctx().access<WRKTAB09>()->recordCount(), 4);

    // Printed under the fixed text and the first 40 of a 50-character name.
    EweFamilyChoice choice{7, std::string(50, 'N'), 1, "FEMALES", category("001"), FamilyStatus::Both};
    host_.userPrints(true);
    EXPECT_EQ(printEweFamily(ctx(), host_, choice), Response::Completed);
    ASSERT_TRUE(host_.previewed());
    bool headed = false;
    for (const auto& item : host_.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item))
            headed = headed || t->text == "Related Information for the Ewe Family: " + std::string(40, 'N');
    EXPECT_TRUE(headed);
    // Printing empties the work table when it is done, so no animals of this family are left for a
    // later list.
    EXPECT_EQ(ctx().access<WRKTAB09>()->recordCount(), 0);

    // A family without animals, and a layout of another category, do nothing.
    choice.family = 99;
    EXPECT_EQ(printEweFamily(ctx(), host_, choice), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "There is not any Animal Records Linked to the Ewe Family: " + std::string(50, 'N'));
    // The family is still 99, which has no animals, yet the last message is about the category: a
    // layout of the wrong category is refused whatever the family holds.
    choice.category = category("002");
    EXPECT_FALSE(exportEweFamily(ctx(), host_, choice, dir_.path()).has_value());
    EXPECT_EQ(port_.lastMessage().text,
              "Only Category \"001\" User Defind Reports can be used to Export Ewe Family Information");
}

TEST_F(AnimalListReport, TheEweFamilyWindowOpensOnTheSystemsFlockAndNotWithoutItsParameters)
{
    auto flocks = ctx().access<HDATA01A>();
    flocks->clear();
    flocks.rec().HRDNUMB = 4;
    flocks.rec().HERDNAME = "Hill Flock";
    ASSERT_EQ(flocks->insert(), 0);
    auto parameters = ctx().access<GDATA03A>();
    parameters->setPhysicalOrder();
    // The parameter table may already hold a row, so an existing one is updated and a new one is
    // inserted just when there is none. This keeps the test independent of what the database was
    // seeded with.
    const bool seeded = parameters->next() == 0;
    if (!seeded) parameters->clear();
    parameters.rec().HRDNUMB = 4;
    ASSERT_EQ(seeded ? parameters->update() : parameters->insert(), 0);
    std::string name;
    EXPECT_EQ(eweFamilyOpeningFlock(ctx(), &name), std::optional<std::uint16_t>(4));
    EXPECT_EQ(name, "Hill Flock");

    // A flock that is gone leaves the field empty; no parameters, no window.
    ASSERT_EQ(flocks->remove(), 0);
    // The parameters still name flock 4, but its record is gone. The result is then 0, an empty
    // field in a window that opens, and not an empty optional, which means that the window must
    // not open. The name may be passed as null.
    EXPECT_EQ(eweFamilyOpeningFlock(ctx(), nullptr), std::optional<std::uint16_t>(0));
    ASSERT_EQ(parameters->removeAll(), 0);
    port_.clear();
    EXPECT_FALSE(eweFamilyOpeningFlock(ctx(), nullptr).has_value());
    ASSERT_EQ(port_.messages().size(), 1u);
    // The first 40 characters end with the carriage return after the colon; the error details
    // behind it are not compared.
    EXPECT_EQ(port_.lastMessage().text.substr(0, 40), "Unable to Read System Parameter Record:\r");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
}

TEST_F(AnimalListReport, NominatedListsAreNumberedSavedAndBroughtBack)
{
    const FormMember scratch = scratchMember();
    // The identity and flock are put into the work table's record in the context, and insertRecord
    // then saves that record under the member's rules. It gets no record of its own, so the fields
    // must be set before the call. Zero means saved.
    const auto nominate = [&](const std::string& identity, std::uint16_t flock) {
        auto row = ctx().access<WRKTAB02>();
        row->clear();
        row.rec().IDENNUMB = identity;
        row.rec().FLKNUMB = flock;
        return insertRecord(ctx(), scratch, WindowRights(nullptr, scratch.rights));
    };
    EXPECT_EQ(nominate("A", 1), 0);
    EXPECT_EQ(nominate("C", 1), 0);
    EXPECT_EQ(nominate("B", 1), 0);
    // A second "A" in the same flock is refused as already listed, and an identity without a
    // master animal is refused as unknown. The count of 3 below shows that neither left a row
    // behind.
    EXPECT_NE(nominate("A", 1), 0);
    EXPECT_EQ(port_.lastMessage().text, AlreadyListedText);
    EXPECT_NE(nominate("NOBODY", 1), 0);
    EXPECT_EQ(port_.lastMessage().text, NoSuchAnimalText);
    EXPECT_EQ(scratchCount(ctx()), 3u);
    EXPECT_EQ(animalsOfIdentity(ctx(), "B").count, 1u);

    // The first saved list is number 1, the next the highest + 1; each keeps the scratch list's animals.
    const FormMember lists = nominatedListMember();
    for (const char* name : {"FIRST", "SECOND"}) {
        // The number is left clear on purpose, because saving the header gives it one. Saving also
        // copies the scratch list into the detail table.
        auto header = ctx().access<GUSER14A>();
        header->clear();
        header.rec().REPIDEN = name;
        ASSERT_EQ(insertRecord(ctx(), lists, WindowRights(nullptr, lists.rights)), 0);
    }
    auto header = ctx().access<GUSER14A>();
    header->clear();
    header.rec().REPNUMB = 2;
    ASSERT_EQ(header->fetch(GUNAH::REPNUMBK), 0);
    EXPECT_EQ(clip(header.rec().REPIDEN), "SECOND");
    // Two lists with three animals each make six detail rows, so saving the second list neither
    // emptied the scratch list nor replaced the first one's rows.
    EXPECT_EQ(ctx().access<GUSER14B>()->recordCount(), 6);
    // After a gap the next is the highest + 1, not the count + 1.
    header->clear();
    // Inserted straight into the table, past the member's numbering, to create a gap. With 1, 2
    // and 7 stored, the next number is 8, where counting the rows would give 4.
    header.rec().REPNUMB = 7;
    header.rec().REPIDEN = "SEVENTH";
    ASSERT_EQ(header->insert(), 0);
    header->clear();
    header.rec().REPIDEN = "NEXT";
    ASSERT_EQ(insertRecord(ctx(), lists, WindowRights(nullptr, lists.rights)), 0);
    header->clear();
    // The record is cleared and read back by its identity, so the number checked is the one in the
    // table and not one left in the buffer.
    header.rec().REPIDEN = "NEXT";
    ASSERT_EQ(header->fetch(GUNAH::REPIDENK), 0);
    EXPECT_EQ(header.rec().REPNUMB, 8u);

    // Populate passes over a saved animal gone from the master table.
    auto gone = ctx().access<ADATA01A>();
    gone->clear();
    // Animal 2 is "B", which the first saved list still names.
    gone.rec().ANIMNUMB = 2;
    ASSERT_EQ(gone->fetch(ADAMD::ANIMNUMBK), 0);
    ASSERT_EQ(gone->remove(), 0);
    // The saved list holds three animals and two of them still exist. The scratch list held three
    // before the call, so a count of 2 afterwards shows that its old rows were replaced and not
    // added to.
    EXPECT_EQ(populateScratch(ctx(), 1), 2u);
    EXPECT_EQ(scratchCount(ctx()), 2u);

    // Printed through the list's layout; a layout of another category is refused.
    host_.userPrints(true);
    EXPECT_EQ(printNominated(ctx(), host_, {1, "FEMALES", category("001")}), Response::Completed);
    EXPECT_EQ(port_.lastMessage().text, "The Report: FEMALES was Printed");
    // The same layout number is passed with another category, and the refusal depends on the
    // category given in the choice.
    EXPECT_EQ(printNominated(ctx(), host_, {1, "FEMALES", category("002")}), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "Only Category \"001 - Master Animal\"\rUser Defined Reports can be used to "
                                        "Print Nominated Animals");
}

// The exports of the other members walk as their prints do.
class MemberExport : public MemberBuild {
protected:
    // Builds the member of a category with the given columns and criteria and returns the lines as
    // they would stand in the file, without the heading. The writer is made from the columns held
    // by the build, because the argument has been moved into it.
    std::vector<std::string> lines(std::uint8_t category, std::vector<ReportColumn> c, std::vector<Criterion> criteria)
    {
        Selection selection(ctx(), std::move(criteria), Today);
        ReportBuild run(ctx(), *buildMember(category), std::move(c), selection, Today);
        const ExportColumns writer(run.columns());
        std::vector<std::string> out;
        run.writeThrough(writer, [&](ReportRow& row) {
            out.push_back(exportLine(row.cells));
            return true;
        });
        // The passed count must equal the number of lines written. It counts lines and not
        // animals: one transaction with three buyers counts as 3.
        const std::uint64_t passed = run.run().passed;
        EXPECT_EQ(passed, out.size());
        return out;
    }
};

TEST_F(MemberExport, ReproductionExportsTheCurrentLactationUnlessACriterionNamesIt)
{
    addAnimal(2, "E2");
    addPedigree(2, 0, 0);
    ASSERT_NO_FATAL_FAILURE(heatInEachLactation(2, 3));
    // The layout is made by a function because each export consumes the columns handed to it.
    const auto layout = [] { return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADOES:LACTNUMB", 'N'}, {"ADOES:OESDATE", 'D'}}); };
    EXPECT_EQ(lines(16, layout(), {everyAnimal()}), (std::vector<std::string>{"\"E2\",3.00,\"01/04/2023\""}));
    // Operator 6 is "greater than or equal", and no lactation number is below 0, so the criterion
    // turns no row away. Merely naming the lactation field brings in all three lactations.
    EXPECT_EQ(lines(16, layout(), {everyAnimal(), criterion("ADOES:LACTNUMB", 'N', 6, "", 0, 2)}).size(), 3u);
}

// The lambing's sire, read through the sire's buffer, leaves the ewe's own
// sire to the sire column after it.
TEST_F(MemberExport, TheLambsSireNeverTakesTheEwesSiresPlaceOnItsLine)
{
    addAnimal(1, "EWESIRE");
    addAnimal(2, "EWE");
    addAnimal(3, "LAMBSIRE");
    // The ewe, animal 2, gets animal 1 as her own sire. The lambing below names animal 3, so the
    // two sires cannot be mistaken for each other in the line.
    for (const std::uint32_t a : {1u, 2u, 3u}) addPedigree(a, a == 2 ? 1 : 0, 0);
    add<ADREP01A>([](ADREP::Record& r) {
        r.BNOTNUMB = 1;
        r.ANIMNUMB = 2;
        r.CALFDATE = Date::fromYmd(2024, 8, 1);
        r.PROGIDEN = "L1";
        r.SIRENUMB = 3;
    });
    std::vector<ReportColumn> layout =
        columns({{"ADAMDA:IDENNUMB", 'S'}, {"ADAMD:IDENNUMB", 'S'}, {"ADAMDA:IDENNUMB", 'S'}});
    // The middle column reaches the same identity field as its neighbours, but through the
    // lambing's sire number. If its look-up left animal 3 in the shared buffer, the third column
    // would read "LAMBSIRE" as well.
    layout[1] = lookUpColumn("ADREP:SIRENUMB", "ADAMDA:IDENNUMB", 2);
    EXPECT_EQ(lines(15, std::move(layout), {everyAnimal()}),
              (std::vector<std::string>{"\"EWESIRE\",\"LAMBSIRE\",\"EWESIRE\""}));
}

// A failed read of the jaw and the tail scores tells the export's own
// texts, and the print's the print's.
TEST_F(MemberExport, AFailedReadOfTheScoresTellsEachMembersOwnText)
{
    addAnimal(1, "E1");
    addPedigree(1, 0, 0);
    struct Case {
        std::uint8_t category;
        const TableDecl* table;
        std::string field;
        std::string printed, exported;
    };
    // The expected texts are searched for letter by letter, and the printed and the exported one
    // differ within each row. Their spelling has to follow what the members really tell.
    const Case cases[] = {
        {13, &ADGRW11A_decl, "ADJSS:EVALDATE", "Unable to Read Jaw Soft Swelling Record",
         "Unable to Read Jaw Soft Swellimg Record"},
        {14, &ADGRW09A_decl, "ADDAG:EVALDATE", "Unable to Read Tail Soiling (DAG) Score Record",
         "Unable to Read Tail Soiling (DAG) Record"},
    };
    for (const Case& c : cases) {
        // Dropping the table makes the next read of it fail. It is not restored, so the print and
        // the export both meet the failure, and each case uses a table of its own.
        ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(*c.table).qualifiedName()), 0);
        EXPECT_THROW(build(c.category, columns({{c.field, 'D'}}), {everyAnimal()}), ProcedureHalted);
        EXPECT_NE(port_.lastMessage().text.find(c.printed), std::string::npos) << port_.lastMessage().text;
        Selection selection(ctx(), {everyAnimal()}, Today);
        // The export gets a new selection and build, as the print's build ended in an exception.
        // It goes through exportBuild with the category's export member, since that is what
        // chooses the export's text.
        ReportBuild run(ctx(), *buildMember(c.category), columns({{c.field, 'D'}}), selection, Today);
        reports::HeadlessReportHost host;
        EXPECT_THROW(exportBuild(ctx(), host, run, *exportMember(c.category), nullptr, dir_.path() / "SCORES.CSV"),
                     ProcedureHalted);
        EXPECT_NE(port_.lastMessage().text.find(c.exported), std::string::npos) << port_.lastMessage().text;
    }
}

TEST_F(MemberExport, SemenStockAndCullingReasonsExportAsTheyPrint)
{
    for (std::uint32_t a = 1; a <= 2; ++a) {
        addAnimal(a, "E" + std::to_string(a));
        addPedigree(a, 0, 0);
    }
    for (const auto& [sire, straw] : {std::pair{1u, "STRAW-E1"}, std::pair{2u, "STRAW-E2"}})
        add<ADCSS01A>([&](ADSSH::Record& r) {
            r.ANIMNUMB = sire;
            r.STRAWIDEN = straw;
            r.SEMSTOCK = Decimal::fromUnits(900, 2);
        });
    // The stock rows are added as F2/A, F1/B, F1/A with numbers 3, 1 and 2. They come out by flask
    // and then canister, and the amount of number times 1.00 shows which row landed where.
    for (const auto& [number, flask, canister] :
         {std::tuple{3u, "F2", "A"}, std::tuple{1u, "F1", "B"}, std::tuple{2u, "F1", "A"}})
        add<ADCSS01B>([&](ADSSD::Record& r) {
            r.STKNUMB = number;
            r.ANIMNUMB = 1;
            r.FLASK = flask;
            r.CANISTER = canister;
            r.SEMSTOCK = Decimal::fromUnits(number * 100, 2);
        });
    // The straw stands on the animal's first line and is blank on the two that follow. E2 has a
    // straw but no stock rows, and still gets one line with its stock fields empty.
    EXPECT_EQ(lines(2,
                    columns({{"ADAMD:IDENNUMB", 'S'}, {"ADSSH:STRAWIDEN", 'S'}, {"ADSSD:FLASK", 'S'},
                             {"ADSSD:CANISTER", 'S'}, {"ADSSD:SEMSTOCK", 'N'}}),
                    {everyAnimal()}),
              (std::vector<std::string>{"\"E1\",\"STRAW-E1\",\"F1\",\"A\",2.00", "\"E1\",\"\",\"F1\",\"B\",1.00",
                                        "\"E1\",\"\",\"F2\",\"A\",3.00", "\"E2\",\"STRAW-E2\",\"\",\"\","}));

    // Two of three reasons pass: the history's cells on the first line only.
    add<ADHIS01A>([](ADHIS::Record& r) {
        r.HISNUMB = 1;
        r.ANIMNUMB = 2;
        r.TRNDATE = Date::fromYmd(2024, 3, 1);
    });
    // Without a criterion on the reasons the history gives one line and its reason stays empty.
    // Once a criterion names them, each passing reason gets a line: 7 and 9 here, while 5 is held
    // back. E1 has no history and gives no line.
    for (const std::uint16_t reason : {5, 7, 9})
        add<ADHIS01B>([&](ADCUL::Record& r) {
            r.HISNUMB = 1;
            r.CULLREASON = reason;
        });
    const auto layout = [] { return columns({{"ADHIS:TRNDATE", 'D'}, {"ADCUL:CULLREASON", 'N'}}); };
    EXPECT_EQ(lines(5, layout(), {everyAnimal()}), (std::vector<std::string>{"\"01/03/2024\","}));
    EXPECT_EQ(lines(5, layout(), {everyAnimal(), criterion("ADCUL:CULLREASON", 'N', 3, "", 60000, 2)}),
              (std::vector<std::string>{"\"01/03/2024\",7.00", "\"\",9.00"}));
}

// A transaction's buyers export from the permanent owner down, where the
// print lists them from the flag 0 up; its sellers go by seller number in
// both.
TEST_F(MemberExport, EachMembersGrandchildrenExportInTheirOwnOrder)
{
    addAnimal(1, "E1");
    addPedigree(1, 0, 0);
    add<ADHIS01A>([](ADHIS::Record& r) {
        r.HISNUMB = 4;
        r.ANIMNUMB = 1;
        r.TRNDATE = Date::fromYmd(2024, 3, 1);
    });
    // The owner flags are 1, 0 and 2 for buyers 7, 3 and 5. From the highest flag down that is 5,
    // 7, 3 for the export; from 0 up it is 3, 7, 5 for the print. Neither matches the order of the
    // buyer numbers.
    for (const auto& [buyer, owner] : {std::pair{7u, 1}, std::pair{3u, 0}, std::pair{5u, 2}})
        add<ADHIS01C>([&](ADBUY::Record& r) {
            r.HISNUMB = 4;
            r.BUYNUMB = buyer;
            r.PRMOWNER = std::uint8_t(owner);
        });
    // The sellers are added out of order, so the expected 2, 6, 9 has to come from sorting by
    // seller number.
    for (const std::uint32_t seller : {9u, 2u, 6u})
        add<ADHIS01D>([&](ADSEL::Record& r) {
            r.HISNUMB = 4;
            r.SELNUMB = seller;
        });
    struct Case {
        std::uint8_t category;
        std::string field;
        std::vector<std::string> exported, printed;
    };
    const Case cases[] = {
        {6, "ADBUY:BUYNUMB", {"\"01/03/2024\",5.00", "\"\",7.00", "\"\",3.00"}, {"3.00", "7.00", "5.00"}},
        {7, "ADSEL:SELNUMB", {"\"01/03/2024\",2.00", "\"\",6.00", "\"\",9.00"}, {"2.00", "6.00", "9.00"}},
    };
    for (const Case& c : cases) {
        const auto layout = [&c] { return columns({{"ADHIS:TRNDATE", 'D'}, {c.field, 'N'}}); };
        // Operator 3 is "greater than", and the buyer and seller numbers are above 0, so the
        // criterion names the field without dropping a row.
        const auto criteria = [&c] { return std::vector<Criterion>{everyAnimal(), criterion(c.field, 'N', 3, "", 0, 2)}; };
        EXPECT_EQ(lines(c.category, layout(), criteria()), c.exported) << int(c.category);
        std::vector<std::string> printed;
        // The print's second cell is trimmed because the comparison is about the order of the
        // numbers and not their padding in the column.
        for (const auto& row : build(c.category, layout(), criteria())) printed.emplace_back(trimmed(row.at(1)));
        EXPECT_EQ(printed, c.printed) << int(c.category);
    }
}

}  // namespace
}  // namespace vlk::test
