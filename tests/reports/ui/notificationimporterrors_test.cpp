// A result import's error log on paper: its title and import file, the
// entries in identity order, a long message whole on lines of its own column.
#include <QtTest>

#include <filesystem>
#include <string>

#include "reportengine/headlesshost.h"
#include "reports/notifications/notificationimporterrors.h"
#include "reports/ui/pdfreadback.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"

using namespace vlk;

class NotificationImportErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theEntriesReachThePaperInIdentityOrder()
    {
        test::QtDataSet set("importerrors");
        reports::HeadlessReportHost host(ui::reportMeasure());
        const std::string longMessage = "The Lambing Transaction was already Accepted; Dam: E100001; Progeny: "
                                        "BVL24-0001; Lamb Date: 14/01/2024; and the registry's further words";
        QCOMPARE(reports::PrintNotificationImportErrorLog(
                     *set.ctx, host, "Cancellation Notification Import Error Log", "/data/SOC/IMPORT/ECNR.CSV",
                     {{"EWE-9", "The Cancellation Record was not Transmitted"}, {"EWE-1", longMessage}},
                     Date::fromYmd(2024, 3, 5)),
                 Response::Completed);
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "importerrors.pdf");
        QVERIFY(!pdf.empty());
        const QString page = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(page, QStringLiteral("Cancellation Notification Import Error Log"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("Import File: /data/SOC/IMPORT/ECNR.CSV"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("Iden. Number +Error Message"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("EWE-1 +The Lambing Transaction was already Accepted"
                                              "[\\s\\S]*14/01/2024;[\\s\\S]*further words\\s*\\n"
                                              "[^\\n]*EWE-9 +The Cancellation Record"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("05/03/2024"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("Page: +1"));
        QVERIFY(!page.contains(QStringLiteral("For Attention")));
    }

    // An import file in a deep folder is named whole at the head of every page.
    void aLongImportFilePathIsNamedWhole()
    {
        test::QtDataSet set("importerrorpath");
        reports::HeadlessReportHost host(ui::reportMeasure());
        const std::string file = "/home/stud/Documents/Breed Society Correspondence/Season 2024 Lamb Registrations/"
                                 "Returned by the Registry/ELRT0012345_2024-03-05_01MER012.CSV";
        QCOMPARE(reports::PrintNotificationImportErrorLog(*set.ctx, host, "Lamb Notification Import Error Log", file,
                                                          {{"EWE-1", "Unknown Section Code: ZZ"}},
                                                          Date::fromYmd(2024, 3, 5)),
                 Response::Completed);
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "importpath.pdf");
        QVERIFY(!pdf.empty());
        const QString page = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(page, QStringLiteral("Import File: /home/stud/Documents/Breed Society Correspondence"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("ELRT0012345_2024-03-05_01MER012.CSV\\s*\\n[^\\n]*Iden. Number"));
        VLK_VERIFY_SHOWS(page, QStringLiteral("EWE-1 +Unknown Section Code: ZZ"));
    }

    // The animal information import's log names in its footer whom it goes to.
    void aFooterNoteStandsBetweenTheDateAndThePage()
    {
        test::QtDataSet set("importerrornote");
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintNotificationImportErrorLog(*set.ctx, host, "Animal Information Import Error Log",
                                                          "/data/SOC/IMPORT/ANIMALS.CSV",
                                                          {{"EWE-1", "Unknown Breed Code: ZZZ"}},
                                                          Date::fromYmd(2024, 3, 5), "For Attention SA Studbook"),
                 Response::Completed);
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "importnote.pdf");
        QVERIFY(!pdf.empty());
        VLK_VERIFY_SHOWS(test::pdfPageText(pdf, 1), QStringLiteral("05/03/2024 +For Attention SA Studbook +Page: +1"));
    }
};

VLK_QTEST_MAIN(NotificationImportErrorsTest)
#include "notificationimporterrors_test.moc"
