// The cancellation and transfer notifications: the rows of their own kind
// in identity order, the registration number in the registry's ten digits,
// the buyer under each transfer, and the breeder's block once at the end.
#include <gtest/gtest.h>

#include "reports/notificationfixture.h"
#include "reports/notifications/cancellationtransferforms.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Checks the registration number's format by itself, then prints cancellation and transfer forms
// from stored work rows. Each test adds the flock first, since the request names flock 1 and the
// form takes its language and the breeder's block from there. Rows of both kinds share one work
// table, so the tests mix kinds to show that a form picks its own. After a run the SORTFIELD of a
// row tells whether it was printed.
const Date kTransferFormsToday = Date::fromYmd(2026, 12, 19);

TEST(RegistryNumber, IsTenDigitsOfA64BitNumberOrBlank)
{
    // Short numbers are padded with zeros and blanks around them are dropped. 4294967296 is 2 to
    // the power 32, which would wrap to 0 in 32 bits, and the eleven-digit number must come
    // through uncut. A letter, a sign or no digits at all gives a blank.
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "0000123456"}, {" 42 ", "0000000042"}, {"9999999999", "9999999999"},
        {"4294967296", "4294967296"}, {"12345678901", "12345678901"}, {"12A45", ""}, {"", ""}, {"-12", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(registryNumber(in), out) << in;
}

class LeavingNotifications : public NotificationTest {
protected:
    void addLeaving(const std::string& kind, const std::string& iden, const std::string& registration,
                    const std::string& code)
    {
        // The reference is to the fixture's pending record, so the fields set below reach the
        // table only through store(), and the next addNotification overwrites them.
        auto& r = addNotification(kind, iden);
        r.REGNUMB = registration;
        r.NAME = "Karoo " + iden;
        r.BRTDATE = Date::fromYmd(2023, 2, 1);
        r.LAMBDATE = Date::fromYmd(2026, 11, 30);
        (kind == "TNT" ? r.SYSCODE02 : r.SYSCODE01) = code;
        // Only a transfer has a buyer. The address holds three lines, which the layout test below
        // relies on.
        if (kind == "TNT") {
            r.BUYERNAME = "Mrs A. Smit";
            r.TELNUMBER = "049 891 0000";
            r.CELLNUMBER = "082 000 0000";
            r.PosAddr = "Farm Rietvlei\r\nPO Box 7\r\nCradock";
        }
        store();
    }
    NotificationRequest request() const
    {
        NotificationRequest r;
        r.flock = 1;
        r.member = 4711;
        r.selected = 3;
        r.breed = "MER";
        return r;
    }
};

TEST_F(LeavingNotifications, CancellationsListTheirOwnRowsByIdentityAndCloseWithTheBreeder)
{
    addFlock("001");
    // B-2 goes in before A-1, so storing order cannot pass for identity order. The rows of the
    // other two kinds sort ahead of both and would show at once if the kind were ignored.
    addLeaving("CNT", "B-2", "ABC", "D1");
    addLeaving("CNT", "A-1", "123456", "C1");
    addLeaving("TNT", "A-0", "1", "T1");
    addLeaving("LNT", "A-00", "1", "");
    EXPECT_EQ(PrintVozeCancellationNotifications(ctx(), host_, request(), kTransferFormsToday), 0);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "CANCELLATION NOTIFICATIONS"), nullptr);
    EXPECT_EQ(columnAt(page, 10 + 159), (std::vector<std::string>{"A-1", "B-2"}));
    // A number that is none prints blank, whatever the row before it showed.
    EXPECT_EQ(columnAt(page, 10 + 2), (std::vector<std::string>{"0000123456"}));
    EXPECT_NE(findText(page, "C1"), nullptr);
    EXPECT_NE(findText(page, "Mr J.P. Botha"), nullptr);
    EXPECT_NE(findText(page, "0004711"), nullptr);
    EXPECT_NE(findText(page, "Signature"), nullptr);
    // The printed row is marked and the transfer row, which this run passed over, is not.
    EXPECT_EQ(stored("A-1").SORTFIELD, 1);
    EXPECT_EQ(stored("A-0").SORTFIELD, 0);
}

TEST_F(LeavingNotifications, TransfersShowTheBuyerAndItsAddressPushesTheNextDown)
{
    addFlock("002");
    addLeaving("TNT", "A-1", "7", "T1");
    addLeaving("TNT", "A-2", "8", "T2");
    PrintVozeTransferNotifications(ctx(), host_, request(), kTransferFormsToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "OORDRAG KENNISGEWINGS"), nullptr);
    EXPECT_NE(findText(page, "Handtekening"), nullptr);
    EXPECT_NE(findText(page, "Koper"), nullptr);
    const TextItem* first = findText(page, "A-1");
    const TextItem* second = findText(page, "A-2");
    const TextItem* town = findText(page, "Cradock");
    // A text that is not found comes back as a null pointer, so this must hold before the
    // positions are read.
    ASSERT_TRUE(first && second && town);
    EXPECT_GT(town->y, first->y);
    EXPECT_GT(second->y, town->y) << "the address's lines stand between the two transfers";
    // Both transfers go to the same buyer, whose name is still repeated under each.
    EXPECT_EQ(countText(previewed(), "Mrs A. Smit"), 2);
}

TEST_F(LeavingNotifications, WithoutAnyRowTheHeadingsAndTheBreedersBlockStillPrint)
{
    // No language code stores 0, and the form then prints in English.
    addFlock("");
    // The only row is a cancellation, so the table is not empty but the transfer form has nothing
    // of its own to list.
    addLeaving("CNT", "A-1", "1", "C1");
    PrintVozeTransferNotifications(ctx(), host_, request(), kTransferFormsToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    EXPECT_NE(findText(doc.pages[0], "TRANSFER NOTIFICATIONS"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Name and Address of Breeder"), nullptr);
    EXPECT_EQ(findText(doc.pages[0], "A-1"), nullptr);
}

}  // namespace
}  // namespace vlk::test
