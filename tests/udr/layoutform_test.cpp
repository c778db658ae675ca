/*
 * Exercises report layouts from the form that edits them to the page they print on. Most tests
 * take one path: openLayoutForm starts a form, acceptLayoutCategory fixes its category,
 * includeColumn fills a work list (WRK02TAB), and saveLayout turns that list into a header in
 * GUSER07A and columns in GUSER07B. The work list lives in the context rather than in the form
 * object, so the order of these calls matters and opening another form replaces what the list
 * shows. Printing tests then run the stored layout through a headless host and examine the texts
 * on its pages. Others run completeDataSet again, to tell what a start of the program may alter
 * from what it must leave alone, or save from a second station.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <utility>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA00E.h"
#include "dictionary/generated/GUSER00A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/generated/GUSER09A.h"
#include "dictionary/reportlookups.h"
#include "dictionary/reporttables.h"
#include "reportengine/headlesshost.h"
#include "runtime/picture.h"
#include "runtime/reportcolumn.h"
#include "runtime/textencoding.h"
#include "udr/buildreport.h"
#include "udr/columnform.h"
#include "udr/layoutform.h"
#include "udr/printreport.h"
#include "udr/tableflags.h"
#include "udr/udrfixture.h"
#include "support/otherstation.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

// Shares the helpers that read and fill the tables behind the layout form. Each helper opens its
// own access and clears it before setting key fields, so a position left by one never leaks into
// another. Helpers that return a value report with EXPECT, because ASSERT compiles only in
// functions returning void; in the void helpers a failed ASSERT leaves the helper, not the calling
// test.
class LayoutForms : public UdrTest {
protected:
    // As a data set an earlier version made: its start-up's one-time
    // upgrades of the catalogue and the layouts never ran.
    void forgetTheUpgrades()
    {
        // Both tables are emptied in physical order, which needs no key values and reaches the
        // rows whatever they hold. With them empty, the next completeDataSet finds no trace of its
        // one-time upgrades and carries them out again.
        auto catalogue = ctx().access<GDATA00E>();
        catalogue->setPhysicalOrder();
        while (catalogue->next() == 0) ASSERT_EQ(catalogue->remove(), 0);
        auto layouts = ctx().access<GUSER00A>();
        layouts->setPhysicalOrder();
        while (layouts->next() == 0) ASSERT_EQ(layouts->remove(), 0);
    }
    // A column's stored headings and picture, as "line 1|line 2|picture".
    std::vector<std::string> columnsOf(std::uint32_t report)
    {
        // The range holds the first key component, the layout's number, so the rows come back in
        // position order and those of other layouts stay out. A layout without columns gives an
        // empty list. Joining the three texts lets a test compare a whole layout in one
        // expectation.
        std::vector<std::string> out;
        auto c = ctx().access<GUSER07B>();
        c->clear();
        c.rec().REPNUMB = report;
        c->setRange(GUSRD::REPSEQNUMBK, 1);
        while (c->next() == 0)
            out.push_back(std::string(clip(c.rec().HEADLINE1)) + "|" + std::string(clip(c.rec().HEADLINE2)) + "|" +
                          std::string(clip(c.rec().PICTURE)));
        return out;
    }
    // The design catalogue's rows of a field, as the lists hand them to Include.
    std::pair<WRK6::Record, WRK5::Record> offered(std::string_view table, std::string_view name)
    {
        // The field's row is read first because it names the table: its TABNUMB is the key for the
        // second fetch. Both are returned as copies, so they stay usable after the accesses close.
        auto f = ctx().access<WRKTAB06>();
        f->clear();
        f.rec().FLDNUMB = field(table, name);
        EXPECT_EQ(f->fetch(WRK6::FLDNUMBERK), 0) << name;
        auto t = ctx().access<WRKTAB05>();
        t->clear();
        t.rec().TABNUMB = f.rec().TABNUMB;
        EXPECT_EQ(t->fetch(WRK5::TABNUMBK), 0);
        return {f.rec(), t.rec()};
    }
    // A width of 0 leaves the one that includeColumn gave the column. Any other is written into
    // the work row afterwards, as if the user had changed it in the list before pressing OK.
    void include(std::string_view table, std::string_view name, std::uint16_t width = 0)
    {
        const auto [f, t] = offered(table, name);
        ASSERT_TRUE(includeColumn(ctx(), f, t)) << name;
        if (width == 0) return;
        // The work row is found by the field's number, held in INTNUMB. That is enough to identify
        // it, as a field can be in the list only once.
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().INTNUMB = f.FLDNUMB;
        ASSERT_EQ(w->fetch(WRK2Z::INTNUMBK), 0);
        w.rec().PRTWIDTH = width;
        ASSERT_EQ(w->update(), 0);
    }
    // The work list: each column's field description by position.
    std::vector<std::string> workList()
    {
        // Reading the list also checks it: positions must run 1, 2, 3 and so on without a gap or a
        // repeat. Tests that only seem to compare descriptions or a size therefore also fail when
        // an exclude, a move or a prune leaves the numbering broken.
        std::vector<std::string> out;
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w->setOrder(WRK2Z::SEQNUMBK);
        std::int16_t expected = 1;
        while (w->next() == 0) {
            EXPECT_EQ(w.rec().SEQNUMB, expected++);
            out.emplace_back(clip(w.rec().FLDDESC));
        }
        return out;
    }
    // Gives the row id at a position, which is what excludeColumn and moveColumn take. Look it up
    // afresh for each call, since the row standing at a position changes with each successful move
    // or exclude.
    std::int64_t rowAt(std::int16_t position)
    {
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().SEQNUMB = position;
        EXPECT_EQ(w->fetch(WRK2Z::SEQNUMBK), 0);
        return w->currentRowid();
    }
    // A standard report of layout `layout` whose selection every animal meets.
    GUSRP::Record standardReport(std::uint32_t layout)
    {
        // No test animal is called NOTSUCH, which is what lets this one criterion pass them all.
        // Selection 1 and report 1 are fixed numbers, so a test can call this once; the layout
        // must be saved before, because its number is stored in the report.
        addSelection(1, "SEL", "001");
        addCriterion(1, 1, field("ADATA01A", "IDENNUMB"), 4, {.text = "NOTSUCH"});
        auto r = ctx().access<GUSER09A>();
        r->clear();
        r.rec().RPTNUMB = 1;
        r.rec().RPTIDEN = "REPORT";
        r.rec().SELNUMB = 1;
        r.rec().REPNUMB = layout;
        EXPECT_EQ(r->insert(), 0);
        return r.rec();
    }
    // The texts of every page of what the host previewed.
    static std::vector<std::string> printedTexts(const reports::HeadlessReportHost& host)
    {
        // A host that previewed nothing gives an empty list, so a test that only searches for
        // unwanted texts should also establish that something was printed. Items other than text
        // are passed over, and trimming keeps a column's alignment from affecting the comparisons.
        std::vector<std::string> printed;
        if (!host.previewed()) return printed;
        for (const auto& page : host.previewed()->pages)
            for (const auto& item : page.items)
                if (const auto* t = std::get_if<reports::TextItem>(&item)) printed.emplace_back(trimmed(t->text));
        return printed;
    }
    // Counts whole texts, not parts of them: "Flock" is not counted inside "Flock number", nor
    // "1234" inside "12345".
    static std::size_t times(const std::vector<std::string>& printed, std::string_view text)
    {
        return static_cast<std::size_t>(std::count(printed.begin(), printed.end(), text));
    }
    // Reads what OK wrote, as pairs of position and field number in position order. Comparing both
    // parts shows whether a saved layout was renumbered after columns were dropped.
    std::vector<std::pair<std::int16_t, std::uint32_t>> storedColumns(std::uint32_t layout)
    {
        std::vector<std::pair<std::int16_t, std::uint32_t>> out;
        auto c = ctx().access<GUSER07B>();
        c->clear();
        c.rec().REPNUMB = layout;
        c->setRange(GUSRD::REPSEQNUMBK, 1);
        while (c->next() == 0) out.emplace_back(c.rec().SEQNUMB, c.rec().FLDNUMB);
        return out;
    }
};

// Follows the list from empty to its limit of 50, with both refusals on the way: a field already
// present and a field too many. The printed line's width is checked as columns are added, since it
// counts the gaps as well as the columns.
TEST_F(LayoutForms, TheWorkListTakesFiftyColumnsEachOnceAndKeepsItsPositions)
{
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    // The category is typed as "1" and held as "001": the form completes it to three digits and
    // fills in the description.
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "1"), CategoryStep::Accepted);
    EXPECT_EQ(form.code, "001");
    EXPECT_EQ(form.codeDescription, "Master Animal");
    EXPECT_EQ(printLineWidth(ctx()), 0);
    include("ADATA01A", "IDENNUMB", 10);
    EXPECT_EQ(printLineWidth(ctx()), 10);
    include("ADATA01A", "NAME", 12);
    include("ADATA01A", "BRTDATE", 8);
    // One character separates neighbouring columns and none follows the last: 10 + 12 + 8 is 30,
    // and two gaps make 32. A single column of 10 therefore measured just 10 above.
    EXPECT_EQ(printLineWidth(ctx()), 32);

    // The name already stands at position 2. The refusal comes back as false with a message on the
    // port, and the work list is left to be counted below.
    const auto [name, animals] = offered("ADATA01A", "NAME");
    EXPECT_FALSE(includeColumn(ctx(), name, animals));
    EXPECT_EQ(port_.lastMessage().text, "This Field is already in the Report");

    // Up to 50, and the 51st told in four lines.
    auto w = ctx().access<WRKTAB06>();
    // Holding only the table number in the key gives all the fields offered for the animals'
    // table. They are gathered into a vector so that the last one is still at hand for the attempt
    // past the limit.
    w->clear();
    w.rec().TABNUMB = animals.TABNUMB;
    w->setRange(WRK6::TABNUMBDESCRIPTIONK, 1);
    std::vector<WRK6::Record> more;
    while (w->next() == 0) more.push_back(w.rec());
    // Counting starts at the three columns already included. When the loop meets those fields
    // again they are refused and not counted, so count keeps step with the real length of the
    // list.
    int count = 3;
    for (const WRK6::Record& f : more)
        if (count < 50 && includeColumn(ctx(), f, animals)) ++count;
    ASSERT_EQ(workList().size(), 50u);
    // The loop's refusals of repeated fields left messages on the port. Clearing them makes
    // certain that the message examined next belongs to this call.
    port_.clear();
    EXPECT_FALSE(includeColumn(ctx(), more.back(), animals));
    EXPECT_EQ(port_.lastMessage().caption, "WaRNING");
    // The first 61 characters are the opening line with its carriage return, so the wording of the
    // lines that follow is not tied down here.
    EXPECT_EQ(port_.lastMessage().text.substr(0, 61),
              "The Maximum Number of Report Fields/Columns per report is 50\r");
    EXPECT_EQ(workList().size(), 50u);
}

// Columns as wide as a width goes add up to a line past 65535 characters:
// the total the form and the browse show, and the warning OK gives, count
// it whole rather than wrapped to a line that seems to fit.
TEST_F(LayoutForms, APrintLineWiderThanAColumnsWidthGoesIsCountedWhole)
{
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "WIDE";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB", 14);
    // 65535 is the most a 16-bit width can hold. With the 14 before it and the gap between them
    // the line is 65550 wide; kept in 16 bits that would wrap to 14, which looks like a line that
    // fits.
    include("ADATA01A", "NAME", 65535);
    EXPECT_EQ(printLineWidth(ctx()), 65550u);
    EXPECT_NE(layoutWidthWarning(ctx()).find("is 65550 characters wide"), std::string::npos);
    // The save gives the header its REPNUMB, which the stored width is then asked for. The same
    // sum is thus checked from both sources, the work list and the stored columns.
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    EXPECT_EQ(storedPrintLineWidth(ctx(), form.header.REPNUMB), 65550u);
}

// A flock column the user includes as the catalogue offers it prints every
// flock number whole, five figures without a comma.
TEST_F(LayoutForms, AFlockColumnIncludedAsTheCatalogueOffersItPrintsEveryFlockWhole)
{
    auto a = ctx().access<ADATA01A>();
    // The two flocks fail in different ways under a grouped five-character picture: 1234 fits but
    // gains a comma, while 65535 would need six characters as "65,535" and turn into "#####".
    // 65535 is also the largest number the 16-bit field holds.
    for (const auto& [number, flock] : std::vector<std::pair<std::uint32_t, std::uint16_t>>{{1, 1234}, {2, 65535}}) {
        addAnimal(number, "E" + std::to_string(number));
        addPedigree(number, 0, 0);
        // addAnimal is given no flock, so the animal is read back by its number and updated. The
        // fetch must come first, as update writes the row the access is positioned on.
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().HRDNUMB = flock;
        ASSERT_EQ(a->update(), 0);
    }
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "FLOCKS";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    // No width is passed for either column, so width and picture are those the catalogue offers,
    // which is what this test is about.
    include("ADATA01A", "HRDNUMB");
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    const GUSRP::Record report = standardReport(form.header.REPNUMB);

    reports::HeadlessReportHost host;
    host.userPrints(true);
    ASSERT_EQ(printStandardReport(ctx(), host, report), Response::Completed);
    ASSERT_TRUE(host.previewed());
    const std::vector<std::string> printed = printedTexts(host);
    for (const char* flock : {"1234", "65535"})
        EXPECT_NE(std::find(printed.begin(), printed.end(), flock), printed.end()) << flock;
    // Finding the right numbers is not enough, as a wrongly formatted copy could stand beside
    // them. So the other texts on the pages are searched too, by substring, for the comma and for
    // the overflow marks.
    for (const std::string& text : printed) {
        EXPECT_EQ(text.find("1,234"), std::string::npos) << text;
        EXPECT_EQ(text.find("#####"), std::string::npos) << text;
    }
}

// A layout an earlier version made kept the catalogue's headings of then,
// wider than their columns ("Identity numbe", "Flock" over "of th"), and the
// flock's grouped "@n5" (1234 as "1,234", 54321 as "#####"): the start
// brings those columns to what the catalogue gives now, and keeps what the
// user typed.
TEST_F(LayoutForms, ALayoutMadeBeforePrintsTheCataloguesHeadingsAfterTheStart)
{
    auto a = ctx().access<ADATA01A>();
    for (const auto& [number, flock] : std::vector<std::pair<std::uint32_t, std::uint16_t>>{{1, 1234}, {2, 54321}}) {
        addAnimal(number, "E" + std::to_string(number));
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().HRDNUMB = flock;
        ASSERT_EQ(a->update(), 0);
    }
    // Animal 2 is the sire of animal 1 and has no sire himself. Two lines are printed, and only
    // the line of animal 1 has something to show in the sire's columns.
    addPedigree(1, 2, 0);
    addPedigree(2, 0, 0);
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "BEFORE";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    include("ADATA01A", "HRDNUMB");
    // ADMAST01 supplies the sire's identity and flock. Columns 3 and 4 thus repeat the fields of
    // columns 1 and 2 through another table, and the upgrade has to reach them there as well.
    include("ADMAST01", "IDENNUMB");
    include("ADMAST01", "HRDNUMB");
    include("ADATA01A", "NAME", 10);
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    // Describes a column's texts at one position. The same shape serves for the rows written to
    // imitate an old layout and for those expected after the start.
    struct Before {
        std::int16_t column;
        std::string headline1, headline2, picture;
    };
    // As the version before stored them: its headings and pictures, but for
    // the sire's flock picture and the name's headings the user typed.
    const Before before[] = {{1, "", "Identity number", "@s14"},
                             {2, "Flock number", "of the animal", "@n5"},
                             {3, "", "Identity number", "@s14"},
                             {4, "Flock number", "of the animal", "@n05"},
                             {5, "Ewe's", "Name", "@s65"}};
    // saveLayout has just stored today's headings, so the old ones are written over them directly
    // in the stored columns, each found by layout number and position.
    auto c = ctx().access<GUSER07B>();
    for (const Before& b : before) {
        c->clear();
        c.rec().REPNUMB = form.header.REPNUMB;
        c.rec().SEQNUMB = b.column;
        ASSERT_EQ(c->fetch(GUSRD::REPSEQNUMBK), 0);
        c.rec().HEADLINE1 = b.headline1;
        c.rec().HEADLINE2 = b.headline2;
        c.rec().PICTURE = b.picture;
        ASSERT_EQ(c->update(), 0);
    }
    const GUSRP::Record report = standardReport(form.header.REPNUMB);

    // This must come after the old texts are stored and before the start. If the upgrades still
    // counted as done, completeDataSet would leave the old headings as they are.
    forgetTheUpgrades();
    std::string error;
    ASSERT_TRUE(dict::completeDataSet(db(), &error)) << error;
    // Headings and picture are judged apart. Column 2 gets both anew, "@n5" becoming "@n_5";
    // column 4 gets new headings but keeps "@n05", which is not the picture the earlier version
    // gave. Column 5 matches nothing given before, so it stands whole.
    const Before after[] = {{1, "Identity", "Number", "@s14"},
                            {2, "Flock", "No", "@n_5"},
                            {3, "Identity", "Number", "@s14"},
                            {4, "Flock", "No", "@n05"},
                            {5, "Ewe's", "Name", "@s65"}};
    for (const Before& b : after) {
        c->clear();
        c.rec().REPNUMB = form.header.REPNUMB;
        c.rec().SEQNUMB = b.column;
        ASSERT_EQ(c->fetch(GUSRD::REPSEQNUMBK), 0);
        EXPECT_EQ(clip(c.rec().HEADLINE1), b.headline1) << b.column;
        EXPECT_EQ(clip(c.rec().HEADLINE2), b.headline2) << b.column;
        EXPECT_EQ(clip(c.rec().PICTURE), b.picture) << b.column;
    }

    reports::HeadlessReportHost host;
    host.userPrints(true);
    ASSERT_EQ(printStandardReport(ctx(), host, report), Response::Completed);
    const std::vector<std::string> printed = printedTexts(host);
    // Each heading is expected twice, once for the animal's column and once for the sire's. The
    // typed "Ewe's" belongs to a single column, and 1234 is only the flock of animal 1, who is
    // nobody's sire here.
    EXPECT_EQ(times(printed, "Identity"), 2u);
    EXPECT_EQ(times(printed, "Number"), 2u);
    EXPECT_EQ(times(printed, "Flock"), 2u);
    EXPECT_EQ(times(printed, "Ewe's"), 1u);
    EXPECT_EQ(times(printed, "1234"), 1u);
    EXPECT_EQ(times(printed, "54321"), 2u);   // the sire's own flock and his flock as her sire's
    for (const std::string& text : printed) {
        EXPECT_EQ(text.find("1,234"), std::string::npos) << text;
        EXPECT_EQ(text.find('#'), std::string::npos) << text;
        EXPECT_NE(text, "Identity numbe");
        EXPECT_NE(text, "of th");
    }

    // Up to date, a further start changes nothing.
    const std::vector<std::string> once = columnsOf(form.header.REPNUMB);
    // The upgrades are not forgotten this time, so this start meets a data set that already
    // records them. The columns are compared with a copy taken just before it, texts and pictures
    // together.
    ASSERT_TRUE(dict::completeDataSet(db(), &error)) << error;
    EXPECT_EQ(columnsOf(form.header.REPNUMB), once);
}

// A lambing's fields that hold the internal number of a code, of the sire or
// of the dam print the code and the identity, as their look-up rows do; the
// lambing's own internal number prints as a number, without a thousands
// separator; a progeny's flock of 0 (none) prints blank.
TEST_F(LayoutForms, AFieldThatNumbersACodeOrAnAnimalPrintsWhatTheNumberStandsFor)
{
    // Animal 2 will be the dam and animal 3 the sire. Their internal numbers are single digits on
    // purpose: a column that printed the number instead of the identity would show a bare "2" or
    // "3", which is looked for at the end.
    addAnimal(2, "EWE1");
    addAnimal(3, "RAM001");
    addPedigree(2, 0, 0);
    addPedigree(3, 0, 0);
    auto code = ctx().access<GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = 1000;
    // Positioning at 1000 and stepping once gives the first code numbered 1000 or higher. A number
    // that large is needed because only then does a grouped picture add a comma, so the
    // unlooked-up number can be recognised in the print.
    code->setPosition(GDSCD::SCNUMBERK);
    ASSERT_EQ(code->next(), 0);
    const std::uint16_t status = code.rec().SCNUMBER;
    const std::string shown(clip(code.rec().SYSCODE));
    ASSERT_GE(status, 1000);
    auto b = ctx().access<ADREP01A>();
    // The record starts cleared and PROGHRDNUMB is never set, so it stays 0, the case that has to
    // print blank. The lambing's own number, 1234, is large enough to reveal a thousands
    // separator.
    b->clear();
    b.rec().BNOTNUMB = 1234;
    b.rec().ANIMNUMB = 2;
    b.rec().CALFDATE = Date::fromYmd(2024, 8, 1);
    b.rec().PROGIDEN = "L1";
    b.rec().SIRENUMB = 3;
    b.rec().BRTSTATUS = status;
    ASSERT_EQ(b->insert(), 0);

    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "LAMBINGS";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "015"), CategoryStep::Accepted);
    include("ADREP01A", "BNOTNUMB");
    include("ADREP01A", "BRTSTATUS");
    include("ADREP01A", "SIRENUMB");
    include("ADREP01A", "ANIMNUMB");
    include("ADREP01A", "PROGHRDNUMB");
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    // standardReport is of no use here: it builds a selection of category 001 on the animal's
    // identity, while this layout is of category 015. The criterion works the same way, comparing
    // PROGIDEN with a text that the one lambing, "L1", does not have.
    addSelection(1, "SEL", "015");
    addCriterion(1, 1, field("ADREP01A", "PROGIDEN"), 4, {.text = "NOTSUCH"});
    auto r = ctx().access<GUSER09A>();
    r->clear();
    r.rec().RPTNUMB = 1;
    r.rec().RPTIDEN = "REPORT";
    r.rec().SELNUMB = 1;
    r.rec().REPNUMB = form.header.REPNUMB;
    ASSERT_EQ(r->insert(), 0);
    const GUSRP::Record report = r.rec();

    reports::HeadlessReportHost host;
    host.userPrints(true);
    // On failure the last message on the port is shown, after a check that there is one, so that a
    // refused print explains itself.
    ASSERT_EQ(printStandardReport(ctx(), host, report), Response::Completed)
        << (port_.messages().empty() ? std::string() : port_.lastMessage().text);
    const std::vector<std::string> printed = printedTexts(host);
    // One lambing is printed, so each value must appear exactly once: its own number, the code's
    // text, and the identities of sire and dam.
    for (const std::string& text : {std::string("1234"), shown, std::string("RAM001"), std::string("EWE1")})
        EXPECT_EQ(times(printed, text), 1u) << text;
    for (const std::string& text : printed) {
        EXPECT_EQ(text.find("1,234"), std::string::npos) << text;
        // The unwanted text is derived from the code's number through the grouped picture, 1000
        // giving "1,000", because the number depends on which code was found above.
        EXPECT_EQ(text.find(formatPicture(std::int64_t{status}, "@n5")), std::string::npos) << text;
        EXPECT_NE(text, "3") << "the sire's internal number";
        EXPECT_NE(text, "2") << "the dam's internal number";
        EXPECT_NE(text, "0") << "no progeny's flock";
    }
}

// Every field a category prints that a relation of the declarations ties to
// the number of a record a look-up reads (a code, an operator, an animal,
// through the table itself or an alias of it) has a look-up row, whose code
// or identity its column prints; a field that alone numbers its own record
// (the animal's pedigree) keeps its number.
TEST(LayoutCatalogue, EveryFieldThatNumbersAnotherRecordHasALookUpRow)
{
    // True when the field by itself forms a unique key of its table, so that it identifies the
    // table's own row. Such a field is no reference to be replaced by a code, even where a
    // relation links it to another record.
    const auto ownNumber = [](const TableDecl& table, std::uint16_t field) {
        for (const KeyDecl& key : table.keys)
            if (key.unique() && key.components.size() == 1 && key.components[0].field == field) return true;
        return false;
    };
    // (table label, field): what the declarations tie to a looked-up record.
    std::set<std::pair<std::string_view, std::string_view>> tied;
    // Tables are compared through main(), so an alias contributes its relations as well as the
    // table itself. From the look-up's key comes the field that numbers the parent's record; a
    // relation counts only if it has a single link and that link uses this field. Children kept
    // outside the data location are left out, as are fields that number their own record.
    for (const TableDecl* parent : allTables())
        for (const ReportLookUp& lookUp : reportLookUps()) {
            if (&lookUp.table->main() != &parent->main()) continue;
            const std::uint16_t number =
                parent->keys[static_cast<std::size_t>(lookUp.key.index)].components[0].field;
            for (const RelationDecl& relation : parent->relations) {
                const TableDecl& child = relation.child->main();
                if (relation.links.size() != 1 || relation.links[0].parentField != number) continue;
                if (child.location != Location::Data || ownNumber(child, relation.links[0].childField)) continue;
                tied.emplace(child.label, child.fields[relation.links[0].childField].name);
            }
        }
    // A pair known to be tied must be in the set. Without this, a change that left the set empty
    // would let the checks below pass without checking anything.
    ASSERT_TRUE(tied.contains({"ADREP01A", "SIRENUMB"}));

    std::size_t checked = 0;
    // Categories share tables, so each label is checked once only. The category named in a failure
    // is therefore the first one that offers the table, not the only one.
    std::set<std::string_view> seenTables;
    for (int category = 1; category <= 29; ++category)
        for (const OfferedTable& t : printableTables(category)) {
            if (!seenTables.insert(t.label).second) continue;
            for (const CatalogueTableRow& row : offeredReportCatalogue()) {
                if (row.label != t.label) continue;
                // The look-ups are collected in a pass of their own, before the fields are
                // checked, because a look-up is a separate row that names its field in f.field and
                // may stand before or after the field's own row.
                std::set<std::string_view> lookedUp;
                for (const CatalogueFieldRow& f : row.fields)
                    if (!f.expRelFld.empty()) lookedUp.insert(f.field);
                for (const CatalogueFieldRow& f : row.fields) {
                    if (!tied.contains({row.label, f.name})) continue;
                    ++checked;
                    EXPECT_TRUE(lookedUp.contains(f.name)) << category << " " << row.label << ":" << f.name << " \""
                                                           << f.description << "\"";
                }
            }
        }
    // At least one tied field must have been met, or the loops proved nothing.
    EXPECT_GT(checked, 0u);
}

// The one upgrade done, what the user types stands through every start, on
// every store: a layout's headings and picture typed in the column form, and
// a catalogue row's typed in the field definition form, even where they are
// what an earlier version gave ("Identity number", the field's own
// description; a flock's "@n5"; a bare name for a description).
TEST_F(LayoutForms, AHeadingTypedAfterTheUpgradeStandsThroughEveryStart)
{
    // forgetTheUpgrades is deliberately not called in this test: the upgrade counts as done, and
    // the old-looking texts below are to be taken as the user's own.
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "TYPED";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    include("ADATA01A", "HRDNUMB");
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    auto c = ctx().access<GUSER07B>();
    // Writes straight to a stored column, in place of the column form. The texts used below are
    // the same as an earlier version's, so nothing but the record of the finished upgrade can tell
    // them apart.
    const auto type = [&](std::int16_t column, const char* line1, const char* line2, const char* picture) {
        c->clear();
        c.rec().REPNUMB = form.header.REPNUMB;
        c.rec().SEQNUMB = column;
        ASSERT_EQ(c->fetch(GUSRD::REPSEQNUMBK), 0);
        c.rec().HEADLINE1 = line1;
        c.rec().HEADLINE2 = line2;
        c.rec().PICTURE = picture;
        ASSERT_EQ(c->update(), 0);
    };
    type(1, "", "Identity number", "@s14");
    type(2, "Flock number", "of the animal", "@n5");
    // The snapshot is first compared with the literal texts. Otherwise a write that went astray
    // would still match itself after each start.
    const std::vector<std::string> typed = columnsOf(form.header.REPNUMB);
    ASSERT_EQ(typed, (std::vector<std::string>{"|Identity number|@s14", "Flock number|of the animal|@n5"}));

    auto f = ctx().access<GDATA00D>();
    // Takes the change as a callable, so that a caller alters only the members it names and the
    // rest of the catalogue row stays as it was read.
    const auto typeField = [&](const char* prefixField, auto edit) {
        f->clear();
        f.rec().PREFIXFIELD = prefixField;
        ASSERT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0) << prefixField;
        edit(f.rec());
        ASSERT_EQ(f->tryUpdate(), 0) << prefixField;
    };
    typeField("ADAMD:IDENNUMB", [](GDFLD::Record& r) {
        r.DESCRIPTION = "IDENNUMB";
        r.HEADLINE1 = "";
        r.HEADLINE2 = "Identity number";
    });
    typeField("ADAMD:HRDNUMB", [](GDFLD::Record& r) { r.PICTURE = "@n5"; });
    // Joins description, both headings and picture, so that one comparison shows what was changed
    // and what was left. For the flock only the picture was typed, and its description and
    // headings must still be the catalogue's.
    const auto catalogued = [&](const char* prefixField) {
        f->clear();
        f.rec().PREFIXFIELD = prefixField;
        EXPECT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0) << prefixField;
        return std::string(clip(f.rec().DESCRIPTION)) + "|" + std::string(clip(f.rec().HEADLINE1)) + "|" +
               std::string(clip(f.rec().HEADLINE2)) + "|" + std::string(clip(f.rec().PICTURE));
    };

    // Two starts are run because the first could itself leave something behind that makes the
    // second one upgrade again.
    for (int start = 0; start < 2; ++start) {
        std::string error;
        ASSERT_TRUE(dict::completeDataSet(db(), &error)) << error;
        EXPECT_EQ(columnsOf(form.header.REPNUMB), typed) << start;
        EXPECT_EQ(catalogued("ADAMD:IDENNUMB"), "IDENNUMB||Identity number|@s14") << start;
        EXPECT_EQ(catalogued("ADAMD:HRDNUMB"), "Flock number of the animal|Flock|No|@n5") << start;
    }
}

// Each category's layout takes a field's headings from the catalogue: one
// whose heading an earlier version printed cut prints it whole now.
TEST_F(LayoutForms, AColumnOfEachCategoryPrintsItsHeadingWhole)
{
    // Tells whether the heading once made from the description was wider than the column.
    // "Identity number" has 15 characters, so a column of 14 printed it as "Identity numbe".
    const auto printedCut = [](const dict::CatalogueFieldRow& f) {
        std::string line1;
        std::string line2;
        twentyCharacterHeading(f.description, line1, line2);
        return std::max(utf8Length(line1), utf8Length(line2)) > f.width;
    };
    for (int category = 1; category <= 29; ++category) {
        const std::vector<OfferedTable> tables = printableTables(category);
        ASSERT_FALSE(tables.empty()) << category;
        // Starts from the last table and moves on to the last one that is neither ADATACFF nor
        // ADATARAT. Where a category offers nothing but those two, the first assignment stands, so
        // there is a table for each category.
        std::string_view label = tables.back().label;
        for (const OfferedTable& t : tables)
            if (t.label != "ADATACFF" && t.label != "ADATARAT") label = t.label;
        // Takes the first field of status 'I', then gives it up for the first one whose heading
        // was cut. Once such a field is held the condition can no longer be met, so the choice is
        // stable; a table without one is still tested with an ordinary field.
        const dict::CatalogueFieldRow* chosen = nullptr;
        for (const dict::CatalogueTableRow& row : dict::offeredReportCatalogue())
            if (row.label == label)
                for (const dict::CatalogueFieldRow& f : row.fields)
                    if (f.status == 'I' && (!chosen || (!printedCut(*chosen) && printedCut(f)))) chosen = &f;
        ASSERT_TRUE(chosen) << label;

        // Pads the number to three characters: 7 gives "007" and 15 gives "015".
        const std::string code = (category < 10 ? "00" : "0") + std::to_string(category);
        // Each round opens a new form and relies on the work list starting empty. A column left
        // over from the previous category would show as a second one when the layout is loaded.
        LayoutForm form = openLayoutForm(ctx(), Request::Insert);
        form.header.REPIDEN = "CATEGORY" + code;
        ASSERT_EQ(acceptLayoutCategory(ctx(), form, code), CategoryStep::Accepted) << code;
        include(label, chosen->name);
        ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0) << code;
        std::vector<ReportColumn> columns = LoadUserDefReportColumns(ctx(), form.header);
        ASSERT_EQ(columns.size(), 1u) << code;
        // The row to print is made by hand, so no category needs records of its own: one line with
        // one cell is enough to bring out the headings. The columns do come from the stored
        // layout, by way of LoadUserDefReportColumns.
        BuiltRows built;
        built.rows.push_back(ReportRow{1, "1", {"X"}});
        reports::HeadlessReportHost host;
        const std::string procedure = "BldPrtUserDefRep" + code;
        // printed holds a pointer to columns, so the vector has to outlive the call to
        // printBuiltRows.
        const PrintedRows printed{procedure, "Category " + code, "", code, false, &columns};
        printBuiltRows(ctx(), host, printed, built, Date::fromYmd(2024, 7, 1));
        const std::vector<std::string> texts = printedTexts(host);
        const std::string where = code + " " + std::string(label) + ":" + std::string(chosen->name);
        // A heading may use one line only, and an empty line has nothing to look for. At least one
        // match is asked for, not exactly one, because the same words may also stand elsewhere on
        // the page.
        for (const std::string_view line : {chosen->headline1, chosen->headline2})
            if (!line.empty()) {
                EXPECT_GE(times(texts, line), 1u) << where << " \"" << line << "\"";
            }
    }
}

// Positions must stay 1 to n after each operation. Descriptions are compared with the list as it
// was at first, so an expectation such as before[0], before[2] shows directly which column went or
// moved.
TEST_F(LayoutForms, ExcludeAndTheMovesKeepTheOrderGapless)
{
    openLayoutForm(ctx(), Request::Insert);
    // The form's own step of accepting a category is passed over: the flags for category 001 are
    // primed directly before the fields are included.
    PRIMEPRINTTABLEFLAGS(ctx(), "001");
    for (std::string_view name : {"IDENNUMB", "NAME", "BRTDATE", "BRDCODE", "HRDNUMB"}) include("ADATA01A", name);
    const std::vector<std::string> before = workList();
    // Removing the second of five columns moves the three after it up by one, giving positions 1
    // to 4.
    excludeColumn(ctx(), rowAt(2));
    EXPECT_EQ(workList(), (std::vector<std::string>{before[0], before[2], before[3], before[4]}));
    // The first column cannot go further up nor the last further down. Both calls must leave the
    // list as it is, without wrapping round or leaving a position 0 or 5.
    moveColumn(ctx(), rowAt(1), -1);
    moveColumn(ctx(), rowAt(4), +1);
    EXPECT_EQ(workList(), (std::vector<std::string>{before[0], before[2], before[3], before[4]}));
    // Moving the third column up exchanges it with the second; the first and the fourth keep their
    // places.
    moveColumn(ctx(), rowAt(3), -1);
    EXPECT_EQ(workList(), (std::vector<std::string>{before[0], before[3], before[2], before[4]}));
}

// Covers a layout's life: saved new, opened again, moved to a narrower category and saved over.
// The category change takes effect in the work list at once, while the stored columns follow only
// with OK.
TEST_F(LayoutForms, OkWritesTheHeaderAndItsColumnsAndAChangeOfCategoryPrunes)
{
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "TREATED";
    form.header.REPDESC = "Treated animals";
    // The three columns come from three tables, of which category 001 later offers only the two
    // ADATA ones. That difference is what the pruning is measured by.
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "008"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    include("ADMED01A", "AILDATE");
    include("ADATA01B", "SIRENUMB");
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    // The first layout in an empty table gets number 1. The save also fills in form.rowid, by
    // which the forms below open the stored layout again.
    EXPECT_EQ(form.header.REPNUMB, 1u);
    EXPECT_EQ(storedColumns(1).size(), 3u);

    // The stored layout changed to category 001 loses the treatment's column.
    LayoutForm change = openLayoutForm(ctx(), Request::Change, form.rowid);
    EXPECT_EQ(change.code, "008");
    EXPECT_EQ(workList().size(), 3u);
    ASSERT_EQ(acceptLayoutCategory(ctx(), change, "001"), CategoryStep::Accepted);
    // The treatment's column was the second, so the sire's moves from position 3 to 2. The stored
    // pairs checked after the save show that the gap is closed there too.
    EXPECT_EQ(workList().size(), 2u);
    ASSERT_EQ(saveLayout(ctx(), change, nullptr), 0);
    EXPECT_EQ(storedColumns(1),
              (std::vector<std::pair<std::int16_t, std::uint32_t>>{{1, field("ADATA01A", "IDENNUMB")},
                                                                  {2, field("ADATA01B", "SIRENUMB")}}));

    // A category without reports of its own is told and changes nothing.
    LayoutForm again = openLayoutForm(ctx(), Request::Change, form.rowid);
    // Three answers besides Accepted: "030" is known but has no reports yet, "777" does not exist,
    // and an empty entry keeps the category the form already has. The first must not prune, so
    // both columns are still there.
    EXPECT_EQ(acceptLayoutCategory(ctx(), again, "030"), CategoryStep::NotOperational);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Report Category is not Operational yet");
    EXPECT_EQ(workList().size(), 2u);
    EXPECT_EQ(acceptLayoutCategory(ctx(), again, "777"), CategoryStep::Missing);
    EXPECT_EQ(acceptLayoutCategory(ctx(), again, ""), CategoryStep::Kept);
}

// A save can fail after a number has been picked for the new layout. The form must then look as it
// did before OK, so that the user can correct the name and try again with the columns still in the
// list.
TEST_F(LayoutForms, ARefusedLayoutWritesNothingAndKeepsWhatWasTyped)
{
    addLayout(7, "TAKEN");
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    // The name differs from the stored "TAKEN" only in case, and that is enough for the refusal.
    form.header.REPIDEN = "taken";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    EXPECT_NE(saveLayout(ctx(), form, nullptr), 0);
    EXPECT_EQ(form.header.REPIDEN, "taken");
    // The number stays 0, the mark of a layout not yet stored. Number 8, one after the highest in
    // use, is the one this save would have taken, so columns under 8 would betray a half-written
    // layout.
    EXPECT_EQ(form.header.REPNUMB, 0u);
    EXPECT_TRUE(storedColumns(8).empty());
    // Typed anew, the next number after the highest.
    form.header.REPIDEN = "FREE";
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    EXPECT_EQ(form.header.REPNUMB, 8u);
    EXPECT_EQ(storedColumns(8).size(), 1u);
}

// Another station's save of a layout's columns alone, made while A's form
// is open on it (its column form, or its layout form with the same header):
// A's OK is refused as changed and writes nothing, the form then holds the
// columns as stored, and its next OK writes those.
TEST_F(LayoutForms, AColumnAnotherStationChangedAddedOrRemovedRefusesTheChange)
{
    using Columns = std::vector<std::tuple<std::int16_t, std::uint32_t, std::uint16_t>>;
    // The field numbers are looked up once, as both the steps of the other station and the
    // expected columns use them. In each tuple the position comes first, then the field and the
    // width.
    const std::uint32_t identity = field("ADATA01A", "IDENNUMB");
    const std::uint32_t name = field("ADATA01A", "NAME");
    const std::uint32_t born = field("ADATA01A", "BRTDATE");
    // Takes the station as a parameter, so that a test can read the stored columns through the
    // other station's context and see what really reached the shared data.
    const auto stored = [](DataContext& station, std::uint32_t layout) {
        Columns out;
        auto c = station.access<GUSER07B>();
        c->clear();
        c.rec().REPNUMB = layout;
        c->setRange(GUSRD::REPSEQNUMBK, 1);
        while (c->next() == 0) out.emplace_back(c.rec().SEQNUMB, c.rec().FLDNUMB, c.rec().PRTWIDTH);
        return out;
    };
    const auto shown = [this] {
        Columns out;
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w->setOrder(WRK2Z::SEQNUMBK);
        while (w->next() == 0) out.emplace_back(w.rec().SEQNUMB, w.rec().FLDNUMB, w.rec().PRTWIDTH);
        return out;
    };
    // Returns the access itself, still positioned on the row, so that the caller can update,
    // insert or remove through it.
    const auto column = [](DataContext& station, std::uint32_t layout, std::int16_t position) {
        auto c = station.access<GUSER07B>();
        c->clear();
        c.rec().REPNUMB = layout;
        c.rec().SEQNUMB = position;
        EXPECT_EQ(c->fetch(GUSRD::REPSEQNUMBK), 0);
        return c;
    };
    // A second station on the same data files, with a context of its own. Its saves reach the
    // stored layout without touching A's work list.
    OtherStation b(db().paths());
    ASSERT_TRUE(b) << b.error();
    // Each case is a save by the other station together with the columns it must leave. The four
    // differ in what gives them away: a width, a longer list, a shorter list, and the order alone.
    const struct {
        const char* what;
        std::function<void(DataContext&, std::uint32_t)> save;
        Columns saved;
    } cases[] = {
        {"a column's width",
         [&](DataContext& at, std::uint32_t layout) {
             auto c = column(at, layout, 1);
             c.rec().PRTWIDTH = 30;
             EXPECT_EQ(c->update(), 0);
         },
         {{1, identity, 30}, {2, name, 14}}},
        {"a column added",
         [&](DataContext& at, std::uint32_t layout) {
             // The row at position 2 serves as the pattern: its position, field and width are
             // replaced and the record is inserted as a new row, the others members being carried
             // over.
             auto c = column(at, layout, 2);
             c.rec().SEQNUMB = 3;
             c.rec().FLDNUMB = born;
             c.rec().PRTWIDTH = 8;
             EXPECT_EQ(c->insert(), 0);
         },
         {{1, identity, 14}, {2, name, 14}, {3, born, 8}}},
        {"a column removed",
         [&](DataContext& at, std::uint32_t layout) { EXPECT_EQ(column(at, layout, 2)->remove(), 0); },
         {{1, identity, 14}}},
        {"two columns swapped",
         [&](DataContext& at, std::uint32_t layout) {
             // Only the field numbers are exchanged. The number of columns, the positions and both
             // widths of 14 stay the same, so the change shows only when the fields are compared
             // position by position.
             auto first = column(at, layout, 1);
             first.rec().FLDNUMB = name;
             EXPECT_EQ(first->update(), 0);
             auto second = column(at, layout, 2);
             second.rec().FLDNUMB = identity;
             EXPECT_EQ(second->update(), 0);
         },
         {{1, name, 14}, {2, identity, 14}}},
    };
    std::uint32_t layout = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a layout of its own, starting from the same two columns, so what an
        // earlier case stored cannot affect the next.
        ++layout;
        addLayout(layout, "LAYOUT-" + std::to_string(layout));
        addColumn(layout, 1, identity);
        addColumn(layout, 2, name);
        const std::int64_t rowid = [&] {
            auto h = ctx().access<GUSER07A>();
            h->clear();
            h.rec().REPNUMB = layout;
            EXPECT_EQ(h->fetch(GUSRH::REPNUMBK), 0);
            return h->currentRowid();
        }();
        // Opened before the other station saves, so the form holds the columns as they were. The
        // refusal depends on that order: opened afterwards, it would already hold the new ones.
        LayoutForm form = openLayoutForm(ctx(), Request::Change, rowid);
        // A drops the first column and adds the birth date; B saves first.
        excludeColumn(ctx(), rowAt(1));
        include("ADATA01A", "BRTDATE");
        form.header.REPDESC = "As A has it";
        c.save(b.ctx(), layout);
        // Cleared so that the single message counted after the save is the refusal's own, told
        // once and not once per column.
        port_.clear();
        EXPECT_EQ(saveLayout(ctx(), form, nullptr), ErrorCode::ChangedByOther);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
        EXPECT_EQ(stored(b.ctx(), layout), c.saved);
        // The form as stored now, its header too; its next OK writes what it shows.
        EXPECT_EQ(shown(), c.saved);
        EXPECT_EQ(clip(form.header.REPDESC), "Layout LAYOUT-" + std::to_string(layout));
        // The refusal has brought the form up to date with the stored layout, so this save finds
        // nothing changed behind its back. It must store the other station's columns again and not
        // A's abandoned edits.
        EXPECT_EQ(saveLayout(ctx(), form, nullptr), 0);
        EXPECT_EQ(stored(b.ctx(), layout), c.saved);
    }
}

// Three parts: how choosing a sort or a total fills in the pictures that go with it, and which
// columns the check behind OK refuses. The functions work on a record in memory, so most steps
// need no stored column.
TEST_F(LayoutForms, TheColumnFormSortsByTypeAndTotalsOnlyNumbers)
{
    struct Case {
        std::string name;
        std::uint16_t width;
        std::string picture;
        std::uint16_t sortWidth;
    };
    // The sort picture follows the field's type, not the picture it prints with. Text takes the
    // column's width, 20 giving "@s20"; the other types have fixed ones, so a date printed 10 wide
    // sorts in 8 and a number printed 5 wide sorts in 17.
    for (const Case& c : {Case{"NAME", 20, "@s20", 20}, Case{"BRTDATE", 10, "@d012", 8},
                          Case{"LACTNUMB", 5, "@n017.4", 17}, Case{"USERTIME", 5, "@t05", 6}}) {
        GUSRD::Record column;
        column.FLDNUMB = field("ADATA01A", c.name);
        column.PRTWIDTH = c.width;
        column.SORTFIELD = 1;
        ASSERT_TRUE(sortChanged(ctx(), column));
        EXPECT_EQ(column.SORTPICTURE, c.picture) << c.name;
        EXPECT_EQ(column.SORTWIDTH, c.sortWidth) << c.name;
        // Taking the sort off must clear picture and width again, or the column would keep
        // settings for a sort it no longer has.
        column.SORTFIELD = 0;
        sortChanged(ctx(), column);
        EXPECT_EQ(column.SORTPICTURE, "");
        EXPECT_EQ(column.SORTWIDTH, 0);
    }

    // The total's picture is copied from the print picture only while it is empty. One the user
    // has typed, "@n9.2", survives a further call, and "N", no total, clears it.
    GUSRD::Record total;
    total.PICTURE = "@n7.1";
    total.SUMAVGFLD = "A";
    totalChanged(total);
    EXPECT_EQ(total.SAPICTURE, "@n7.1");
    total.SAPICTURE = "@n9.2";
    totalChanged(total);
    EXPECT_EQ(total.SAPICTURE, "@n9.2");
    total.SUMAVGFLD = "N";
    totalChanged(total);
    EXPECT_EQ(total.SAPICTURE, "");

    // OK refuses a sum of a date, and a computed column of the wrong type.
    addLayout(1, "LAY");
    addColumn(1, 1, field("ADATA01A", "BRTDATE"), {.total = "S"});
    // The check is given the access's record buffer, so the assignments to stored.rec() below are
    // seen at once. None of them is written back, and each step builds on the values left by the
    // one before.
    const FormMember member = columnMember();
    auto stored = ctx().access<GUSER07B>();
    stored->clear();
    stored.rec().REPNUMB = 1;
    stored.rec().SEQNUMB = 1;
    ASSERT_EQ(stored->fetch(GUSRD::REPSEQNUMBK), 0);
    auto refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Only Numerical Fields can be Averaged or Summed");
    stored.rec().SUMAVGFLD = "N";
    EXPECT_FALSE(member.recordCheck(ctx(), stored.manager().record()));

    // A picture the reports cannot print through is refused with its name,
    // where the date would print as its bare day count; every picture the
    // catalogue gives a field, and none at all, stands.
    stored.rec().PICTURE = "@zz9";
    refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field.index, GUSRD::PICTURE.index);
    EXPECT_EQ(refused->message, unknownPictureText("Print Picture", "@zz9"));
    stored.rec().PICTURE = "";
    EXPECT_FALSE(member.recordCheck(ctx(), stored.manager().record()));
    // A column of no width would vanish from the print; one character prints.
    stored.rec().PRTWIDTH = 0;
    refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field.index, GUSRD::PRTWIDTH.index);
    EXPECT_EQ(refused->message, NoPrintWidth);
    stored.rec().PRTWIDTH = 1;
    EXPECT_FALSE(member.recordCheck(ctx(), stored.manager().record()));
    // Counts the pictures tried, so that an empty catalogue cannot pass for one without
    // objections. Each picture is set both for printing and for the total, with the total switched
    // off.
    std::size_t pictures = 0;
    for (const CatalogueTableRow& row : offeredReportCatalogue())
        for (const CatalogueFieldRow& f : row.fields) {
            stored.rec().PICTURE = std::string(f.picture);
            stored.rec().SAPICTURE = std::string(f.picture);
            stored.rec().SUMAVGFLD = "N";
            const auto shown = member.recordCheck(ctx(), stored.manager().record());
            EXPECT_FALSE(shown) << row.label << ":" << f.name << " " << f.picture;
            ++pictures;
        }
    EXPECT_GT(pictures, 100u);
    // The column is made acceptable in all but one respect: a valid print picture and a numeric
    // field that may be summed. The refusal can then only concern the total's picture, as the
    // reported field confirms.
    stored.rec().PICTURE = "@d6";
    stored.rec().FLDNUMB = field("ADATA01A", "LACTNUMB");
    stored.rec().SUMAVGFLD = "S";
    stored.rec().SAPICTURE = "@q9";
    refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field.index, GUSRD::SAPICTURE.index);
    stored.rec().SUMAVGFLD = "N";
    // The type is changed in the stored catalogue row, and the check then refuses the column. It
    // therefore goes by the catalogue as it stands at that moment, not by a type kept in the
    // column.
    stored.rec().FLDNUMB = field("ADATACFF", "CFFVWPENDDATE");
    auto f = ctx().access<GDATA00D>();
    f->clear();
    f.rec().FLDNUMB = stored.rec().FLDNUMB;
    ASSERT_EQ(f->fetch(GDFLD::FLDNUMBERK), 0);
    f.rec().FLDTYPE = "N";
    ASSERT_EQ(f->update(), 0);
    refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Unknown Field Type");
}

}  // namespace
}  // namespace vlk::test
