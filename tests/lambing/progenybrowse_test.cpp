// The progeny browse on a real data set: the list by genetic dam or by sire
// with its texts and totals, and its print and export through a user-defined
// layout: the category the layout must be of, the export's folder, file name
// and overwrite question, and the comma-separated file written.
#include "lambing/progenybrowse.h"

#include <fstream>
#include <sstream>

#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "lambingfixture.h"
#include "reportengine/headlesshost.h"
#include "reportengine/pagedocument.h"
#include "runtime/bulkinsert.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::lambing;

// The ewe kEwe is genetic dam to lambs 31, 32 and 33, and the ram kRam is sire to 31, 33 and 34.
// The expected lists and totals below follow from these few records, so a lamb added here changes
// them.
class ProgenyBrowseTest : public LambingTest {
protected:
    void SetUp() override
    {
        LambingTest::SetUp();
        addLamb(31, "L-31", Date::fromYmd(2024, 3, 20), "001", "001", kRam, kEwe);
        addLamb(32, "L-33", lambDay(), "002", "000", kMerinoRam, kEwe);
        addLamb(33, "L-32", lambDay(), "004", "012", kRam, kEwe);
        // The donor is the genetic dam and the ewe only carried the lamb. It must not appear in
        // the ewe's list.
        addLamb(34, "ET-34", lambDay(), "002", "000", kRam, kDonor, kEwe, "et");
        // A pedigree for animal number 0, with no lamb behind it. Like the one for 35, it names
        // the ewe and the ram and must not be listed or counted.
        addPedigree(0, kRam, kEwe);
        addPedigree(35, kRam, kEwe);  // its master record is gone
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        l.rec().ANIMNUMB = kEwe;
        l.rec().PROGNUMB = 31;
        l.rec().STRUCTIDNO = "F";
        l.rec().BNOTTYPE = "N";
        l.rec().BNOTFLAG = "U";
        // Lamb 31 is the only one with a lambing record, and this code gives its row the method
        // "AI".
        l.rec().IMPREGNATION = codeNumber("IMPC", "003");
        ASSERT_EQ(l->insert(), 0);
    }
    void addLamb(std::uint32_t number, const std::string& iden, Date born, const std::string& gender,
                 const std::string& status, std::uint32_t sire, std::uint32_t dam, std::uint32_t surrogate = 0,
                 const std::string& extension = "")
    {
        // The master record has to exist before animal() can edit it. The pedigree follows as a
        // row of its own, linked by the animal's number.
        addSheep(number, 1, "DOP", iden, gender, status);
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.NAME = "Lamb " + iden;
            r.NAMEEXT = extension;
        });
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        // Filled by position: animal, sire, genetic dam, surrogate. Swapping two of them would
        // still compile.
        p.rec() = {number, sire, dam, surrogate};
        ASSERT_EQ(p->insert(), 0);
    }
    // Layout 1 ("PROG/../LIST") of the master-animal category with three
    // columns of the seeded catalogue's fields.
    void addLayout(const std::string& category = "001")
    {
        auto h = ctx().access<dict::GUSER07A>();
        h->clear();
        h.rec().REPNUMB = 1;
        // The slashes and dots are deliberate. The export names its file after the layout, so they
        // test how the name is made fit for a file.
        h.rec().REPIDEN = "PROG/../LIST";
        h.rec().REPCATEG = codeNumber("UDRC", category);
        h.rec().REPSORTSEQ = "A";
        ASSERT_EQ(h->insert(), 0);
        auto c = ctx().access<dict::GUSER07B>();
        const struct {
            const char* field;
            const char* head1;
            const char* head2;
            const char* picture;
            std::uint16_t width;
        } columns[] = {{"ADAMD:IDENNUMB", "Identity", "Number", "@s14", 14},
                       {"ADAMD:BRTDATE", "Birth", "Date", "@d06B", 10},
                       {"ADAMD:NAME", "Name", "", "@s30", 30}};
        std::int16_t seq = 0;
        for (const auto& d : columns) {
            c->clear();
            c.rec().REPNUMB = 1;
            // Counts the columns 1, 2, 3 in the order of the table above, which is also their
            // order in the exported file.
            c.rec().SEQNUMB = ++seq;
            c.rec().FLDNUMB = catalogued(d.field);
            c.rec().HEADLINE1 = d.head1;
            c.rec().HEADLINE2 = d.head2;
            c.rec().PICTURE = d.picture;
            c.rec().PRTWIDTH = d.width;
            c.rec().SUMAVGFLD = "N";
            ASSERT_EQ(c->insert(), 0);
        }
    }
    // The seeded catalogue's number of a field.
    std::uint32_t catalogued(const std::string& field)
    {
        auto f = ctx().access<dict::GDATA00D>();
        f->clear();
        f.rec().PREFIXFIELD = field;
        // EXPECT is used because the function returns a value. The field's name in the failure
        // message shows which one the catalogue lacks.
        EXPECT_EQ(f->fetch(dict::GDFLD::PREFIXFIELDK), 0) << field;
        return f.rec().FLDNUMB;
    }
    // The choice as a user would have made it. Its category must be the one given to addLayout()
    // for the two to describe the same layout.
    ReportChoice layout(const std::string& category = "001")
    {
        return {1, "PROG/../LIST", codeNumber("UDRC", category)};
    }
    void exportTo(const std::filesystem::path& folder)
    {
        auto d = ctx().access<dict::SDATA02A>();
        d->clear();
        // The settings record is reached as the first row in physical order, so its key need not
        // be known.
        d->setPhysicalOrder();
        ASSERT_EQ(d->next(), 0);
        d.rec().GENDIREXP = folder.string();
        ASSERT_EQ(d->update(), 0);
    }
    // The parent is the other one: in a dam's list it holds the sire's identity, although it is
    // read from a column named for the dam.
    struct Listed {
        std::string identity, parent, gender, inFlock, method;
    };
    // The list's rows as the window shows them, along its key.
    std::vector<Listed> listed()
    {
        std::vector<Listed> rows;
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        // Without this key the rows would come in another order than the window's. The export, for
        // one, does not follow it.
        w->setOrder(dict::WRK9::STRSORTK);
        while (w->next() == 0)
            rows.push_back({std::string(clip(w.rec().IDENNUMB)), std::string(clip(w.rec().BDAMIDEN)),
                            std::string(clip(w.rec().SCDESCRIP)), std::string(clip(w.rec().CANDESC)),
                            std::string(clip(w.rec().GROUPDESC))});
        return rows;
    }
    static std::string contents(const std::filesystem::path& file)
    {
        // Binary mode keeps the carriage returns, so that the comparison sees the line ends
        // exactly as written.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ProgenyBrowseTest, ADamsProgenyAreListedNewestFirstWithTheirTexts)
{
    EXPECT_TRUE(listsAsDam(ctx(), stored(kEwe)));
    const ProgenyTotals list = fillProgenyList(ctx(), kEwe, true);
    const std::vector<Listed> rows = listed();
    ASSERT_EQ(rows.size(), 3u);
    // L-32 and L-33 were born on the same day. L-32 comes first although its animal number, 33, is
    // the higher.
    EXPECT_EQ(rows[0].identity, "L-32");
    EXPECT_EQ(rows[1].identity, "L-33");
    EXPECT_EQ(rows[2].identity, "L-31");
    EXPECT_EQ(rows[0].gender, "Ox");
    EXPECT_EQ(rows[0].inFlock, "Sold");
    EXPECT_EQ(rows[1].parent, "RAM-21");
    EXPECT_EQ(rows[2].method, "AI");
    EXPECT_EQ(rows[1].method, "");
    EXPECT_EQ(list.females, 1);
    // The Ox counts as a male: L-33 and L-32 make 2, beside the one ewe lamb L-31. Two are alive
    // because L-32 was sold.
    EXPECT_EQ(list.males, 2);
    EXPECT_EQ(list.progeny, 3);
    EXPECT_EQ(list.alive, 2);

    // An embryo transfer's lamb stands under its genetic dam only.
    EXPECT_EQ(fillProgenyList(ctx(), kDonor, true).progeny, 1u);
    // Each fill replaces the list before it, so the ewe's three rows are gone.
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed()[0].method, "Embryo");
    // The false lists by sire. The ram has 31, 33 and 34, so the transferred embryo counts for him
    // too.
    EXPECT_EQ(fillProgenyList(ctx(), kRam, false).progeny, 3u);
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(progenyCaption(ctx(), stored(kEwe)), "Browse Progeny Information for: EWE-10");
}

// A sire much used: his progeny counted whole past what 16 bits hold, as
// many as the list (65,537 more lambs were totalled as 4). The lambs and
// their pedigrees are added in one write.
TEST_F(ProgenyBrowseTest, ASiresTotalsCountAsManyProgenyAsTheList)
{
    // One more than 65,536. With the ram's 3 the true total is 65,540, which 16 bits would cut to
    // 4.
    constexpr std::uint32_t kMore = 65537;
    const dict::ADAMD::Record lamb = stored(31);   // a live ewe lamb
    {
        // One transaction around all the rows, which would otherwise be far slower to add one by
        // one.
        WriteScope scope(ctx());
        ASSERT_TRUE(scope.started());
        auto a = ctx().access<dict::ADATA01A>();
        auto p = ctx().access<dict::ADATA01B>();
        BulkInsert lambs(a.manager()), pedigrees(p.manager());
        a->clear();
        a.rec() = lamb;
        p->clear();
        p.rec().SIRENUMB = kRam;
        p.rec().GDAMNUMB = kEwe;
        // Both records keep their contents from row to row, and only the numbers and the identity
        // change. Numbering starts at 100001, clear of the fixture's animals.
        for (std::uint32_t n = 1; n <= kMore; ++n) {
            a.rec().ANIMNUMB = p.rec().ANIMNUMB = 100000 + n;
            a.rec().IDENNUMB = "L-" + std::to_string(100000 + n);
            ASSERT_EQ(lambs.add(), 0);
            ASSERT_EQ(pedigrees.add(), 0);
        }
        // Both bulk inserts are finished inside the scope, before its commit.
        ASSERT_EQ(lambs.finish(), 0);
        ASSERT_EQ(pedigrees.finish(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const ProgenyTotals sire = fillProgenyList(ctx(), kRam, false);
    EXPECT_EQ(ctx().access<dict::WRKTAB09>()->recordCount(), kMore + 3);
    EXPECT_EQ(sire.progeny, kMore + 3);
    // Every added lamb is a copy of ewe lamb 31, which gives kMore + 1 females. The males are 33
    // and 34, and of the whole list only the sold 33 is not alive.
    EXPECT_EQ(sire.females, kMore + 1);
    EXPECT_EQ(sire.males, 2u);
    EXPECT_EQ(sire.alive, kMore + 2);
}

// The user stops a long list: nothing of it stands, and the next one is
// built whole.
TEST_F(ProgenyBrowseTest, AListStoppedPartWayLeavesNoRows)
{
    // Fills the table with the ram's list first, so the stopped run must also leave none of the
    // older rows behind.
    fillProgenyList(ctx(), kRam, false);
    WorkerProgress progress;
    // The ewe's list has three lambs, so the stop at 2 comes before it is complete.
    progress.cancelAfter(2);
    EXPECT_THROW(fillProgenyList(ctx(), kEwe, true, &progress), WorkCancelled);
    EXPECT_EQ(ctx().access<dict::WRKTAB09>()->recordCount(), 0);
    EXPECT_EQ(fillProgenyList(ctx(), kEwe, true).progeny, 3u);
    EXPECT_EQ(listed().size(), 3u);
}

TEST_F(ProgenyBrowseTest, ALayoutOfAnotherCategoryPrintsAndExportsNothing)
{
    // The layout and the choice both carry category "002", so they agree with each other and only
    // the required category is missed.
    addLayout("002");
    const ProgenyTotals list = fillProgenyList(ctx(), kEwe, true);
    reports::HeadlessReportHost host;
    EXPECT_EQ(printProgeny(ctx(), host, port_, list, layout("002"), "Progeny"), Response::Cancelled);
    EXPECT_EQ(lastText().rfind("Only Category \"001 - ", 0), 0u);
    EXPECT_FALSE(host.previewed());
    EXPECT_EQ(exportProgeny(ctx(), host, port_, list, layout("002"), dir_.path()), 0u);
    // The category is right this time, but totals of zero mean an empty list, and nothing is
    // printed either.
    EXPECT_EQ(printProgeny(ctx(), host, port_, ProgenyTotals{}, layout(), "Progeny"), Response::Cancelled);
}

TEST_F(ProgenyBrowseTest, ThePrintListsTheLayoutsColumnsUnderTheHeading)
{
    addLayout();
    const ProgenyTotals list = fillProgenyList(ctx(), kEwe, true);
    reports::HeadlessReportHost host;
    printProgeny(ctx(), host, port_, list, layout(), progenyHeading(ctx(), stored(kEwe)));
    // Fatal on purpose, since the preview is dereferenced just below.
    ASSERT_TRUE(host.previewed());
    std::vector<std::string> texts;
    for (const auto& item : host.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) texts.push_back(t->text);
    // Looks for a whole text item, not a part of one, anywhere on the first page.
    const auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("Progeny Information for: EWE-10"));
    EXPECT_TRUE(has("Identity"));
    EXPECT_TRUE(has("L-32"));
    EXPECT_TRUE(has("Lamb L-31"));
    EXPECT_TRUE(has("20/03/2024"));
    // The list the window shows stays.
    EXPECT_EQ(listed().size(), 3u);
}

// The rows in the work table's order, by the animals' internal numbers.
TEST_F(ProgenyBrowseTest, TheExportWritesACommaSeparatedFileNamedAfterTheLayout)
{
    addLayout();
    // A quote and a comma in one name test both ways in which a value could break a
    // comma-separated line.
    animal(31, [](dict::ADAMD::Record& r) { r.NAME = "Lamb \"Star\", first"; });
    const std::filesystem::path folder = dir_.path() / "exports";
    // Only the setting is written. The folder itself does not exist yet, which is what brings up
    // the question about creating it.
    exportTo(folder);
    const ProgenyTotals list = fillProgenyList(ctx(), kEwe, true);
    reports::HeadlessReportHost host;

    port_.answer(Button::No);
    EXPECT_EQ(exportProgeny(ctx(), host, port_, list, layout(), dir_.path()), 0u);
    EXPECT_EQ(lastText(), "The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be "
                          "Created...");
    EXPECT_FALSE(std::filesystem::exists(folder));

    port_.answer(Button::Yes);
    EXPECT_EQ(exportProgeny(ctx(), host, port_, list, layout(), dir_.path()), 3u);
    // Each slash and each pair of dots becomes one underscore, so "/../" gives three. The name can
    // then no longer lead out of the export folder.
    const std::filesystem::path file = folder / "PROG___LIST.CSV";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(progenyExportFile(folder, "../x\\y"), folder / "__x_y.CSV");
    // A column's two heading lines are joined by a space, and an empty second line adds nothing,
    // as in "Name". Quotes inside a value are doubled.
    EXPECT_EQ(contents(file),
              "\"Identity Number\",\"Birth Date\",\"Name\"\r\n"
              "\"L-31\",\"20/03/2024\",\"Lamb \"\"Star\"\", first\"\r\n"
              "\"L-33\",\"01/03/2025\",\"Lamb L-33\"\r\n"
              "\"L-32\",\"01/03/2025\",\"Lamb L-32\"\r\n");
    EXPECT_EQ(lastText(), "3 Records was Exported to the File:\r" + file.string());

    // An existing file stays unless it may be overwritten.
    animal(31, [](dict::ADAMD::Record& r) { r.NAME = "Changed"; });
    port_.answer(Button::No);
    // The list is rebuilt so that the new name would reach the file if it were written. After No
    // the count is 0 and the old name is still there.
    EXPECT_EQ(exportProgeny(ctx(), host, port_, fillProgenyList(ctx(), kEwe, true), layout(), dir_.path()), 0u);
    EXPECT_NE(contents(file).find("Star"), std::string::npos);
    // The refused export must not leave a second file in the folder, such as a partly written one.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "PROG___LIST.CSV");
}

}  // namespace
}  // namespace vlk::test
