// The paper lamb notifications from a small lambing of a registered flock:
// the form's language, the registry's codes as each lamb's case sets them,
// the marks each run leaves on the caller's rows, and whether it reached
// the printer.
#include <gtest/gtest.h>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "reports/notificationfixture.h"
#include "reports/notifications/lambnotifications.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Prints lamb notifications in the portrait form, with a page per lamb, and in the landscape list,
// then checks the pages and the work rows left behind. SetUp stores the parents, addFlock the
// breeder, and addLamb a lambing together with the work row that selects it. A run prints selected
// lamb rows without a rejection and records its outcome on them, in SORTFIELD or Rejections. Later
// runs read those rows again, so the order of calls within a test matters.
const Date kLambNotificationsToday = Date::fromYmd(2026, 12, 19);
const Date kBorn = Date::fromYmd(2026, 8, 3);

// The tests fill this by position and let the defaults stand for the rest, so the order of the
// fields is part of its use: {22, "L-22", "001", "003"} changes the required status and keeps
// impregnation, tattoo and dam. A new field belongs at the end.
struct Lamb {
    std::uint32_t number;
    std::string iden;
    std::string gender = "001";
    std::string required = "001";      // REQC
    std::string impregnation = "001";  // IMPC; "004" embryo transfer
    std::string tattoo = "KARO260001";
    std::uint32_t dam = 10;
};

class LambNotifications : public NotificationTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, which runs only because it is called here.
        NotificationTest::SetUp();
        addAnimal(10, "EWE-10", "001", Date::fromYmd(2022, 4, 1), "MER");
        addAnimal(11, "RAM-11", "002", Date::fromYmd(2021, 4, 1), "MER");
        addAnimal(12, "DONOR-12", "001", Date::fromYmd(2021, 9, 1), "MER");
        addAnimal(13, "EWE-13", "001", Date::fromYmd(2022, 4, 1), "MER");
        setRegistration(10, "001", "123456");
        setRegistration(11, "001", "7654321");
        setRegistration(12, "001", "222");
        // Animal 13 has another status and no number. She is the commercial dam whose lamb gets
        // the "*" mark.
        setRegistration(13, "004", "");
    }
    void setRegistration(std::uint32_t animal, const std::string& status, const std::string& number)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = animal;
        // The animal must already be stored. A failed ASSERT leaves only this helper, so the test
        // carries on with the failure recorded.
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().REGSTATUS = codeNumber("REGC", status);
        a.rec().REGNUMB = number;
        a.rec().NAME = "Karoo " + std::to_string(animal);
        ASSERT_EQ(a->update(), 0);
    }
    // Stores the lambing and its notification row under one number: BNOTNUMB here and INTNUMB
    // there. The form needs both, the work row to select the lamb and the lambing for its details.
    void addLamb(const Lamb& lamb)
    {
        const bool embryo = lamb.impregnation == "004";
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        auto& r = l.rec();
        r.BNOTNUMB = lamb.number;
        r.ANIMNUMB = lamb.dam;
        // For an embryo transfer the genetic dam is donor 12, while ANIMNUMB stays the ewe that
        // gave birth. Otherwise both are the same animal.
        r.GDAMNUMB = embryo ? 12 : lamb.dam;
        r.SIRENUMB = 11;
        r.CALFDATE = kBorn;
        r.PROGBORN = 1;
        r.GENDER = codeNumber("GENC", lamb.gender);
        r.IMPREGNATION = codeNumber("IMPC", lamb.impregnation);
        r.REQREGSTS = codeNumber("REQC", lamb.required);
        r.DAMBRDCODE = "MER";
        r.BRDCODE = "MER";
        r.PROGHRDNUMB = 1;
        r.PROGIDEN = lamb.iden;
        r.TATNUMB = lamb.tattoo;
        r.PROGNAME = "Karoo Star";
        r.BRTMASS = *Decimal::parse("4.5");
        r.BRTWMEASDATE = kBorn;
        ASSERT_EQ(l->insert(), 0);
        auto& row = addNotification("LNT", lamb.iden, lamb.number);
        row.BRTDATE = kBorn;
        // The work row names the biological dam, so an embryo lamb shows the donor here and not
        // the ewe that carried it.
        row.BDAMIDENNUMB = embryo ? "DONOR-12" : "EWE-10";
        store();
    }

    LambNotificationRequest request(std::uint8_t copies = 1) const
    {
        LambNotificationRequest r;
        r.copies = copies;
        r.order = LambNotificationOrder::LambIdentity;
        r.flock = 1;
        r.member = 4711;
        r.selected = 3;
        r.breed = "MER";
        return r;
    }
};

TEST_F(LambNotifications, TheBreedersLanguageChoosesTheFormsWords)
{
    struct Case {
        const char* language;
        const char* title;
        const char* gender;
        const char* certify;
    };
    // The last case has no language code and expects the same English words as "001".
    const Case cases[] = {
        {"002", "GEBOORTE KENNISGEWING", "7. Geslag", "Ek setifiseer dat bovermelde teelbesonderhede korrek is."},
        {"001", "LAMB NOTIFICATION", "7. Gender",
         "I certify that the abovementioned breeding particulars are correct."},
        {"", "LAMB NOTIFICATION", "7. Gender", "I certify that the abovementioned breeding particulars are correct."},
    };
    // Stored once and printed in each round, so the later rounds also print a row that an earlier
    // run has marked.
    addLamb({20, "L-20"});
    for (const Case& c : cases) {
        auto h = ctx().access<dict::HDATA01A>();
        h->clear();
        h.rec().HRDNUMB = 1;
        // addFlock inserts the same flock and membership numbers each time, so those of the round
        // before have to go first. In the first round the fetch finds nothing and the removal is
        // skipped.
        if (h->fetch(dict::HDHBS::FLKNUMBK) == 0) {
            ASSERT_EQ(h->remove(), 0);
            auto m = ctx().access<dict::HDATA01B>();
            m.rec().BRDNUMB = 3;
            ASSERT_EQ(m->fetch(dict::HDHBT::BRDNUMBK), 0);
            ASSERT_EQ(m->remove(), 0);
        }
        addFlock(c.language);
        PrintVozeLambNotificationsPortrait(ctx(), host_, request(), kLambNotificationsToday);
        const PageDocument& doc = previewed();
        ASSERT_EQ(doc.pageCount(), 1u) << c.language;
        const Page& page = doc.pages[0];
        EXPECT_NE(findText(page, c.title), nullptr) << c.language;
        EXPECT_NE(findText(page, c.gender), nullptr) << c.language;
        EXPECT_NE(findText(page, c.certify), nullptr) << c.language;
        EXPECT_NE(findText(page, "Merino"), nullptr);
        EXPECT_NE(findText(page, "Mr J.P. Botha"), nullptr);
        EXPECT_NE(findText(page, "0004711MER"), nullptr) << "participant: membership and breed";
    }
}

TEST_F(LambNotifications, EachLambsCaseSetsItsRegistryFields)
{
    addFlock("001");
    addLamb({20, "L-20"});                                      // registered dam, registered lamb
    // Two things differ from the lamb above: gender 002, which prints as "M" in the tattoo field,
    // and dam 13, which brings the "*".
    addLamb({21, "L-21", "002", "001", "001", "KARO260002", 13});  // a commercial dam's: marked "*"
    addLamb({22, "L-22", "001", "003"});                        // not for registration
    PrintVozeLambNotificationsPortrait(ctx(), host_, request(), kLambNotificationsToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);

    const Page& registered = doc.pages[0];
    EXPECT_NE(findText(registered, "L-20"), nullptr);
    // The field joins breed "MER", "F" for gender 001 and the tattoo "KARO260001".
    EXPECT_NE(findText(registered, "MERFKARO260001"), nullptr) << "no mark for a registered lamb";
    EXPECT_NE(findText(registered, "KAROO STAR"), nullptr);
    EXPECT_NE(findText(registered, "0000123456"), nullptr) << "field 40: the dam's number in ten digits";
    EXPECT_NE(findText(registered, "4.5"), nullptr);

    // "MER", "M" and the tattoo, then the mark for the commercial dam.
    EXPECT_NE(findText(doc.pages[1], "MERMKARO260002*"), nullptr);

    const Page& notForRegistration = doc.pages[2];
    EXPECT_NE(findText(notForRegistration, "Y"), nullptr);
    // A lamb not meant for registration leaves its identity, name and tattoo field blank, though
    // all three are stored.
    for (const char* blank : {"L-22", "KAROO STAR", "MERFKARO260001*"})
        EXPECT_EQ(findText(notForRegistration, blank), nullptr) << blank;
}

TEST_F(LambNotifications, TheOrderAskedGivesThePagesOrder)
{
    addFlock("001");
    addLamb({20, "L-2"});
    addLamb({21, "L-1"});
    // addLamb gave both rows the same dam. These names run against the lamb identities, L-2 with
    // DAM-A and L-1 with DAM-B, so the two orders must give opposite pages.
    for (const auto& [iden, dam] : {std::pair{"L-2", "DAM-A"}, {"L-1", "DAM-B"}}) {
        auto w = ctx().access<dict::WRKTAB02>();
        w.rec().IDENNUMB = iden;
        ASSERT_EQ(w->fetch(dict::WRK2::IDENNUMBK), 0);
        w.rec().BDAMIDENNUMB = dam;
        ASSERT_EQ(w->update(), 0);
    }
    const std::pair<LambNotificationOrder, std::vector<std::string>> cases[] = {
        {LambNotificationOrder::LambIdentity, {"L-1", "L-2"}},
        {LambNotificationOrder::DamIdentity, {"L-2", "L-1"}},
    };
    for (const auto& [order, expected] : cases) {
        LambNotificationRequest r = request();
        r.order = order;
        PrintVozeLambNotificationsPortrait(ctx(), host_, r, kLambNotificationsToday);
        std::vector<std::string> pages;
        // Notes which lamb each page shows, page by page, so the list gives the order of the
        // pages.
        for (const Page& page : previewed().pages)
            for (const char* iden : {"L-1", "L-2"})
                if (findText(page, iden)) pages.push_back(iden);
        EXPECT_EQ(pages, expected) << int(order);
    }
}

TEST_F(LambNotifications, TheListRefusesEmbryoLambsAndALaterFormSkipsThem)
{
    addFlock("001");
    addLamb({20, "L-20"});
    addLamb({21, "L-21", "002", "001", "004"});
    // The landscape list prints one line per lamb and has no place for an embryo lamb. It writes
    // its reason into the row instead of printing it.
    PrintVozeLambNotificationsLandscape(ctx(), host_, request(), kLambNotificationsToday);
    {
        const PageDocument& doc = previewed();
        ASSERT_EQ(doc.pageCount(), 1u);
        EXPECT_NE(findText(doc.pages[0], "L-20"), nullptr);
        EXPECT_EQ(findText(doc.pages[0], "L-21"), nullptr);
        EXPECT_NE(findText(doc.pages[0], "Name of Breeder:"), nullptr);
    }
    EXPECT_EQ(stored("L-20").SORTFIELD, 1);
    // A refused row gets the rejection text but no mark as printed.
    EXPECT_EQ(stored("L-21").SORTFIELD, 0);
    EXPECT_EQ(stored("L-21").Rejections, "The One Line per Animal Lamb Notification function cannot Print the Embryo Lambs");

    // This form does print embryo lambs, as the next test shows. L-21 is missing here only because
    // of the rejection the list left on its row.
    PrintVozeLambNotificationsPortrait(ctx(), host_, request(), kLambNotificationsToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u) << "the refused lamb gets no page";
    EXPECT_NE(findText(doc.pages[0], "L-20"), nullptr);
}

TEST_F(LambNotifications, TheSurrogateDamStandsOnTheFormOfAnEmbryoLamb)
{
    addFlock("001");
    // Impregnation 004 makes addLamb store donor 12 as the genetic dam and leave ewe 10 as the one
    // that gave birth.
    addLamb({21, "L-21", "002", "001", "004"});
    PrintVozeLambNotificationsPortrait(ctx(), host_, request(), kLambNotificationsToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "DONOR-12"), nullptr) << "biological dam";
    EXPECT_NE(findText(page, "EWE-10"), nullptr) << "surrogate dam";
    EXPECT_NE(findText(page, "3"), nullptr) << "service code of an embryo transfer";
}

// Rows of other kinds, rows not selected and rows carrying a rejection stay
// off the form and keep their marks as they were.
TEST_F(LambNotifications, OnlySelectedLambRowsWithoutARejectionPrint)
{
    addFlock("001");
    addLamb({20, "L-20"});
    addLamb({21, "L-21"});
    addLamb({22, "L-22"});
    // Each row fails one condition only: L-21 loses its selection, and L-22 stays selected but
    // carries a rejection.
    for (const char* iden : {"L-21", "L-22"}) {
        auto w = ctx().access<dict::WRKTAB02>();
        w.rec().IDENNUMB = iden;
        ASSERT_EQ(w->fetch(dict::WRK2::IDENNUMBK), 0);
        if (std::string(iden) == "L-21") w.rec().SELECTED = 0;
        else w.rec().Rejections = "Sire not registered";
        ASSERT_EQ(w->update(), 0);
    }
    // Selected and without a rejection, so only its kind can keep this row off the form.
    addNotification("CNT", "C-1");
    store();
    PrintVozeLambNotificationsPortrait(ctx(), host_, request(), kLambNotificationsToday);
    EXPECT_EQ(previewed().pageCount(), 1u);
    for (const char* iden : {"L-21", "L-22", "C-1"}) EXPECT_EQ(stored(iden).SORTFIELD, 0) << iden;
}

// The marks are committed before the preview opens, so nothing holds a
// lock while the user looks; a second run prints and marks the same rows
// again; the answer is 1 only when the user printed, with the copies asked.
TEST_F(LambNotifications, MarksAreCommittedBeforeThePreviewAndAReprintMarksAgain)
{
    // Notes how deep in transactions the database is at the moment the preview opens, then passes
    // the call on, so the base host still keeps the document and the copies. It holds a reference
    // to the database, which must outlive it.
    class Watching : public HeadlessReportHost {
    public:
        explicit Watching(Database& db) : db_(db) {}
        bool previewToPrint(const PageDocument& d, const std::string& p, int copies) override
        {
            depthAtPreview = db_.transactionDepth();
            return HeadlessReportHost::previewToPrint(d, p, copies);
        }
        Database& db_;
        // -1 means no preview has opened, which a depth of 0 must not be mistaken for.
        int depthAtPreview = -1;
    };
    addFlock("001");
    addLamb({20, "L-20"});
    Watching host(db());
    // The user has not printed, so the answer is 0 although the form was previewed and the row
    // marked.
    EXPECT_EQ(PrintVozeLambNotificationsPortrait(ctx(), host, request(3), kLambNotificationsToday), 0);
    EXPECT_EQ(host.depthAtPreview, 0);
    EXPECT_EQ(host.copiesAsked(), 3);
    EXPECT_EQ(stored("L-20").SORTFIELD, 1) << "a preview closed unprinted keeps the mark";

    host.userPrints(true);
    // Asking for 0 copies hands 1 to the preview. The row still carries its mark from the first
    // run and is printed again all the same.
    EXPECT_EQ(PrintVozeLambNotificationsPortrait(ctx(), host, request(0), kLambNotificationsToday), 1);
    EXPECT_EQ(host.copiesAsked(), 1);
    ASSERT_TRUE(host.previewed().has_value());
    EXPECT_EQ(host.previewed()->pageCount(), 1u);
    EXPECT_EQ(stored("L-20").SORTFIELD, 1);
}

TEST_F(LambNotifications, ACancelledRunMarksNothing)
{
    addFlock("001");
    addLamb({20, "L-20"});
    // Cancels at the first progress step, before a preview can open.
    host_.cancelAtProgress(1);
    // The answer is 0 here too, just as for a preview closed unprinted. Only the absent preview
    // and the unset mark below tell the two apart.
    EXPECT_EQ(PrintVozeLambNotificationsPortrait(ctx(), host_, request(), kLambNotificationsToday), 0);
    EXPECT_FALSE(host_.previewed().has_value());
    EXPECT_EQ(stored("L-20").SORTFIELD, 0);
}

}  // namespace
}  // namespace vlk::test
