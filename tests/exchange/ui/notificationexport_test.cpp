// The registered notification export's window: opened from its procedure as
// the Comms menu does, on the flock and breed of the system parameters and
// compiled at once, its rows marked, and exported into the registry's file
// with the rows and lambings marked transmitted.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <variant>
#include <fstream>
#include <memory>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "exchange/ui/exchangewindows.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

class NotificationExportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    std::filesystem::path exportFolder_;
    DataContext& ctx() { return *set_->ctx; }

    std::uint16_t code(const char* category, const char* code)
    {
        return common::FindSystemCode(ctx(), category, "000", code).number;
    }
    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host_, {})));
    }
    static QString counter(ui::MaintenanceBrowse& w, std::size_t n) { return w.summary(0, n)->text().trimmed(); }
    static QPushButton* button(ui::MaintenanceBrowse& w, const QString& text)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    int rowOf(ui::MaintenanceBrowse& w, const char* identity)
    {
        for (int r = 0; r < w.model().rowCount(); ++r)
            if (clip(std::get<std::string>(w.model().value(r, WRK2::IDENNUMB))) == identity) return r;
        return -1;
    }
    std::string lambState(std::uint32_t number)
    {
        auto l = ctx().access<ADREP01A>();
        l.rec().BNOTNUMB = number;
        return l->fetch(ADREP::BNOTNUMBK) == 0 ? std::string(clip(l.rec().BNOTFLAG)) : std::string("?");
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* gender, const char* registration)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "MER";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "001");
        a.rec().BRTDATE = Date::fromYmd(2019, 1, 1);
        a.rec().REGNUMB = registration;
        a.rec().REGSTATUS = code("REGC", "001");
        QCOMPARE(a->insert(), 0);
    }
    // A twin ewe lamb of dam 10 by sire 11, 4.5 kg.
    void addLambing(std::uint32_t number, const char* identity, const char* service, const char* medium)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().ANIMNUMB = 10;
        l.rec().GDAMNUMB = 10;
        l.rec().SIRENUMB = 11;
        l.rec().PROGIDEN = identity;
        l.rec().PROGHRDNUMB = 1;
        l.rec().CALFDATE = Date::fromYmd(2024, 2, 20);
        l.rec().BRDCODE = "MER";
        l.rec().DAMBRDCODE = "MER";
        l.rec().GENDER = code("GENC", "001");
        l.rec().IMPREGNATION = code("IMPC", service);
        l.rec().REQREGSTS = code("REQC", "003");
        l.rec().BRTSTATUS = code("BRSC", "011");
        l.rec().PROGBORN = 2;
        l.rec().BRTMASS = Decimal::fromDouble(4.5, 1);
        l.rec().BRTWMEASDATE = Date::fromYmd(2024, 2, 20);
        l.rec().BNOTFLAG = "U";
        l.rec().BNOTTYPE = medium;
        QCOMPARE(l->insert(), 0);
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::QtDataSet>("notificationexport");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        exchange::registerExchangeProcedures(ui::ProcedureRegistry::instance());
        exportFolder_ = set_->dir.path() / "studbook" / "out";
        WriteScope scope(ctx());
        auto flock = ctx().access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 1;
        flock.rec().HERDNAME = "Seven Hills";
        QCOMPARE(flock->insert(), 0);
        auto pair = ctx().access<HDATA01B>();
        pair->clear();
        pair.rec().BRDNUMB = 3;
        pair.rec().HRDNUMB = 1;
        pair.rec().BRDCODE = "MER";
        pair.rec().MEMNUMB = "12345";
        pair.rec().SOCEXTCNT = 11;
        QCOMPARE(pair->insert(), 0);
        auto system = ctx().access<GDATA03A>();
        system->setPhysicalOrder();
        QCOMPARE(system->next(), 0);
        system.rec().HRDNUMB = 1;
        system.rec().BRDCODE = "MER";
        QCOMPARE(system->update(), 0);
        auto paths = ctx().access<SDATA02A>();
        paths->setPhysicalOrder();
        QCOMPARE(paths->next(), 0);
        paths.rec().SOCDIREXP = exportFolder_.string();
        QCOMPARE(paths->update(), 0);
        addAnimal(10, "DAM-1", "001", "1230");
        addAnimal(11, "SIRE-1", "002", "987654");
        addLambing(77, "LAMB-1", "002", "E");
        addLambing(78, "LAMB-ET", "004", "E");
        addLambing(79, "LAMB-P", "002", "P");
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        GBL.CURRENTLEVEL = 0;
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }
    void cleanupTestCase()
    {
        host_.reset();
        set_.reset();
    }

    // A new user opens the export on the system parameters' flock and breed,
    // finds its lambings compiled, adds the printed one with Select LNT and
    // exports: the file stands in the export folder, made on the way, and
    // the rows and lambings are marked transmitted.
    void aNewUserExportsTheFlocksLambings()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        GBL.CURRENTLEVEL = 1;
        auto w = open("ExpVozeLambNotificationTransactions");
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Export Lamb and/or Cancellation Notification Transactions..."));
        QCOMPARE(w->headerText(1), QStringLiteral("1"));
        QCOMPARE(w->headerDescription(1), QStringLiteral("Seven Hills"));
        QCOMPARE(w->headerText(2), QStringLiteral("MER"));
        QCOMPARE(w->model().rowCount(), 3);
        QCOMPARE(counter(*w, 0), QStringLiteral("3"));   // lambs
        QCOMPARE(counter(*w, 1), QStringLiteral("1"));   // selected: the electronic one
        QCOMPARE(counter(*w, 2), QStringLiteral("0"));

        // The embryo-transfer lamb is refused with its reason under the list.
        w->browse().setCurrentRow(rowOf(*w, "LAMB-ET"));
        QApplication::processEvents();
        QPlainTextEdit* reasons = w->memoBox(WRK2::Rejections);
        QVERIFY(reasons && reasons->toPlainText().contains(QStringLiteral("Embryo Transfer Lamb")));

        button(*w, QStringLiteral("Select LNT"))->click();
        QCOMPARE(counter(*w, 1), QStringLiteral("2"));

        QPushButton* exportButton = button(*w, QStringLiteral("Export"));
        QVERIFY(exportButton && exportButton->isEnabled());
        int previews = 0;
        ui::setModalDriver([&previews](QDialog& d) {
            ++previews;
            d.reject();
        });
        set_->port.clear();
        set_->port.answer(Button::Yes);   // make the export folder
        set_->port.answer(Button::No);    // no hard copy
        set_->port.answer(Button::Yes);   // print the log
        exportButton->click();
        QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
        QCOMPARE(previews, 1);

        const Date today = Date::today();
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year(), today.month(), today.day());
        const std::filesystem::path file = exportFolder_ / ("ELNT0012345_" + std::string(date) + "_01MER012.TXT");
        QVERIFY2(std::filesystem::exists(file), file.string().c_str());
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QCOMPARE(text.size(), std::size_t{2 * 257});
        QCOMPARE(lambState(77), std::string("T"));
        QCOMPARE(lambState(79), std::string("T"));
        QCOMPARE(lambState(78), std::string("U"));
        QCOMPARE(counter(*w, 1), QStringLiteral("0"));
        QCOMPARE(counter(*w, 2), QStringLiteral("2"));
        QVERIFY(set_->port.lastMessage().text.find("Lamb Notifications Exported = 2") != std::string::npos);

        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "notification-export.png"));
    }

    // Entries changed since the compile are refused until compiled again;
    // a hard copy of one line per lamb prints the lambs just exported.
    void aChangedBreedIsRefusedAndAHardCopyPrintsTheExportedLambs()
    {
        addLambing(80, "LAMB-2", "002", "E");
        auto w = open("ExpVozeLambNotificationTransactions");
        QVERIFY(w);
        w->show();
        QCOMPARE(w->model().rowCount(), 2);   // the new lamb and the refused embryo lamb
        int previews = 0;
        ui::setModalDriver([&previews](QDialog& d) {
            ++previews;
            d.reject();
        });
        w->setHeaderText(2, QStringLiteral("DOP"));
        set_->port.clear();
        button(*w, QStringLiteral("Export"))->click();
        QVERIFY(set_->port.lastMessage().text.find("Compile again before Exporting") != std::string::npos);
        QCOMPARE(lambState(80), std::string("U"));

        w->setHeaderText(2, QStringLiteral("MER"));
        set_->port.clear();
        set_->port.answer(Button::Yes);   // a hard copy
        set_->port.answer(Button::Yes);   // one line per lamb
        set_->port.answer(Button::No);    // no log
        button(*w, QStringLiteral("Export"))->click();
        QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
        QCOMPARE(previews, 1);
        QCOMPARE(lambState(80), std::string("T"));
        QCOMPARE(counter(*w, 2), QStringLiteral("1"));
    }

    // The commercial twin opens from its own procedure.
    void theCommercialExportOpensWithItsCaption()
    {
        auto w = open("ExpGradeLambNotificationTransactions");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Export Commercial Animal Lamb and/or Cancellation Notification Transactions (Voze)..."));
        QCOMPARE(w->headerText(1), QStringLiteral("1"));
        QCOMPARE(w->model().rowCount(), 0);   // the flock's dams are registered, not commercial
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::NotificationExportWindowTest)
#include "notificationexport_test.moc"
