// The logs of the notification transactions: the export log lists the
// posted rows of the kinds asked, a group per kind with its count; the
// import log gives each row's code and its reason, as tall as the reason.
#include <gtest/gtest.h>

#include "reports/notificationfixture.h"
#include "reports/notifications/notificationlogs.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kNotificationLogsToday = Date::fromYmd(2026, 12, 19);

class NotificationLogs : public NotificationTest {
protected:
    void addLogged(const std::string& kind, const std::string& iden, std::uint8_t posted = 1,
                   const std::string& rejection = {}, const std::string& name = {})
    {
        auto& r = addNotification(kind, iden);
        r.STRSORT = kind + "-" + iden;
        r.POSTED = posted;
        r.PGDESC = kind == "LNT" ? "Lamb Notifications" : "Cancellation Notifications";
        r.NAME = name.empty() ? "Karoo " + iden : name;
        r.PRODDATE = Date::fromYmd(2026, 12, 1);
        r.SYSCODE01 = rejection.empty() ? "A" : "R";
        r.Rejections = rejection;
        store();
    }
};

// As the notification export calls it: the flock, the kinds it exported,
// the member number in seven figures and the breed, each by its name.
TEST_F(NotificationLogs, TheExportLogListsThePostedRowsOfTheKindsAskedByKind)
{
    for (const char* iden : {"L-1", "L-2", "L-3"}) addLogged("LNT", iden);
    addLogged("LNT", "L-4", 0);
    for (const char* iden : {"C-1", "C-2"}) addLogged("CNT", iden);
    addLogged("TNT", "T-1");
    NotificationLogRequest asExported;
    asExported.flock = 1;
    asExported.kinds = "LNT/CNT";
    asExported.member = "0004711";
    asExported.breed = "MER";
    EXPECT_EQ(PrintNotificationExportLog(ctx(), host_, asExported, kNotificationLogsToday), Response::Completed);
    // Each kind on a page of its own under its own name: the lambs never
    // stand under the heading of the cancellations that opened the log.
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    for (const Page& page : doc.pages)
        EXPECT_NE(findText(page, "Notification Transaction Log for Flock: 1 Breed: MER Member: 0004711"), nullptr);
    // The landscape page footer's date stands in the same column.
    EXPECT_EQ(columnAt(doc.pages[0], 11), (std::vector<std::string>{"C-1", "C-2", "19/12/2026"}));
    EXPECT_EQ(columnAt(doc.pages[1], 11), (std::vector<std::string>{"L-1", "L-2", "L-3", "19/12/2026"}));
    EXPECT_EQ(columnAt(doc.pages[0], 42), (std::vector<std::string>{"2"}));
    EXPECT_EQ(columnAt(doc.pages[1], 42), (std::vector<std::string>{"3"}));
    EXPECT_EQ(countText(doc, "Transactions Printed:"), 2);
    EXPECT_NE(findText(doc.pages[0], "Cancellation Notifications"), nullptr);
    EXPECT_EQ(findText(doc.pages[0], "Lamb Notifications"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "Lamb Notifications"), nullptr);
    EXPECT_EQ(findText(doc.pages[1], "Cancellation Notifications"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "01/12/2026"), nullptr);
}

// A lamb's name of 65 characters, as the breed society receives it, prints
// whole: it wraps in its column and the row grows.
TEST_F(NotificationLogs, TheExportLogPrintsALongNameWhole)
{
    const std::string name = "WOLWEKRAAL HOOGLAND STOETERY KAMPIOEN RAMLAM VAN DIE OOSTELIKE VR";
    ASSERT_EQ(name.size(), 65u);
    addLogged("LNT", "L-1", 1, {}, name);
    addLogged("LNT", "L-2");
    NotificationLogRequest asExported;
    asExported.flock = 1;
    asExported.kinds = "LNT";
    ASSERT_EQ(PrintNotificationExportLog(ctx(), host_, asExported, kNotificationLogsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    expectPrintedWhole(page, name);
    // The next lamb stands below the long name's last line.
    EXPECT_GT(findText(page, "L-2")->y, findText(page, "L-1")->y + 4);
}

TEST_F(NotificationLogs, KindsAfterTheTwentiethCharacterAreNotListed)
{
    addLogged("LNT", "L-1");
    addLogged("CNT", "C-1");
    NotificationLogRequest r;
    r.flock = 1;
    r.kinds = "LNT/XXX/XXX/XXX/XXX/CNT";
    PrintNotificationExportLog(ctx(), host_, r, kNotificationLogsToday);
    EXPECT_EQ(columnAt(previewed().pages.at(0), 11), (std::vector<std::string>{"L-1", "19/12/2026"}));

    NotificationLogRequest none = r;
    none.kinds = "TNT";
    EXPECT_EQ(PrintNotificationExportLog(ctx(), host_, none, kNotificationLogsToday), Response::Cancelled);
}

// Each window fills work tables of its own: the log reads its caller's rows,
// never another window's.
TEST_F(NotificationLogs, TheLogReadsTheWorkTableItsCallerHandsIt)
{
    addLogged("LNT", "L-1");
    DataContext otherWindow(db(), ctx().errors());
    {
        auto w = otherWindow.access<dict::WRKTAB02>();
        w->clear();
        w.rec().PRODGROUP = "LNT";
        w.rec().IDENNUMB = "OTHER-1";
        w.rec().STRSORT = "LNT-OTHER-1";
        w.rec().POSTED = 1;
        ASSERT_EQ(w->insert(), 0);
    }
    NotificationLogRequest r;
    r.flock = 1;
    r.kinds = "LNT";
    PrintNotificationExportLog(ctx(), host_, r, kNotificationLogsToday);
    EXPECT_EQ(columnAt(previewed().pages.at(0), 11), (std::vector<std::string>{"L-1", "19/12/2026"}));
    PrintNotificationExportLog(otherWindow, host_, r, kNotificationLogsToday);
    EXPECT_EQ(columnAt(previewed().pages.at(0), 11), (std::vector<std::string>{"OTHER-1", "19/12/2026"}));
}

TEST_F(NotificationLogs, TheImportLogShowsTheReasonWholeAndPushesTheNextRowDown)
{
    addLogged("LNT", "L-1", 1, "Sire not registered\r\nDam not registered\r\nLate notification");
    addLogged("LNT", "L-2");
    NotificationLogRequest r;
    r.flock = 1;
    r.breed = "MER";
    r.member = "0004711";
    EXPECT_EQ(PrintNotificationImportLog(ctx(), host_, r, kNotificationLogsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Notification Transaction Import Log for Flock: 1 Breed: MER Member: 0004711"),
              nullptr);
    const TextItem* last = findText(page, "Late notification");
    const TextItem* next = findText(page, "L-2");
    ASSERT_TRUE(last && next);
    EXPECT_GT(next->y, last->y);
    EXPECT_EQ(columnAt(page, 38), (std::vector<std::string>{"R", "A"}));
}

}  // namespace
}  // namespace vlk::test
