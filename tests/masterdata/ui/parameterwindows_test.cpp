// The system parameters, communication parameters and folder paths opened by
// procedure name, as the frame opens them, on a real data set: edited field
// by field, reset with Defaults, saved, with the messages the user sees.
#include "masterdata/ui/masterdataprocedures.h"

#include "devices/serialdevices.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/ownerandclerk.h"
#include "support/pseudoterminal.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdlib.h>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::masterdata;
namespace fs = std::filesystem;

namespace {

// Leaving a field as the Tab key leaves it.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    leave(field);
}

void screenshot(QWidget& window, const char* name)
{
    const char* folder = std::getenv("VLK_SCREENSHOTS");
    if (!folder || !*folder) return;
    window.show();
    QCoreApplication::processEvents();
    window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name));
}

}  // namespace

class ParameterWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;

    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    std::unique_ptr<ui::UpdateForm> open(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<ui::UpdateForm>(dynamic_cast<ui::UpdateForm*>((*factory)(*host_, QString())));
    }

    // The form of `procedure` opens with its caption and tabs, and Enter
    // cancels it for anyone but the supervisor.
    void checkOpening(const char* procedure, const char* caption, int tabs)
    {
        auto form = open(procedure);
        QVERIFY2(form, procedure);
        QCOMPARE(form->windowTitle(), QString::fromUtf8(caption));
        QCOMPARE(form->tabs()->count(), tabs);
        QVERIFY(form->cancelButton()->isDefault());
        QVERIFY(!form->okButton()->isDefault());
    }

    GDSPT::Record storedSystem()
    {
        auto p = ctx().access<GDATA03A>();
        p->setPhysicalOrder();
        p->next();
        return p.rec();
    }

    // The low-frequency reader on port 2 and the scale on port 1, both open on
    // pseudo-terminals, with the globals as the start-up leaves them under the
    // low-frequency tag type (the unused high-frequency reader without a port).
    struct OpenPorts {
        test::PseudoTerminal first, second;
        PosixSerialPort* reader = nullptr;
        PosixSerialPort* scale = nullptr;
    };
    void openReaderAndScale(OpenPorts& ports)
    {
        ::setenv("VELKORA_SERIAL_DEVICE_1", ports.first.device().c_str(), 1);
        ::setenv("VELKORA_SERIAL_DEVICE_2", ports.second.device().c_str(), 1);
        auto c = ctx().access<GDATA03B>();
        c->setPhysicalOrder();
        QCOMPARE(c->next(), 0);
        c.rec().HTAGPORT = 3;
        c.rec().LTAGPORT = 2;
        c.rec().SCLPORT = 1;
        QCOMPARE(c->update(), 0);
        GBL.TAGTYPE = "L";
        GBL.HFTPORT = NoSerialPort;
        GBL.LFTPORT = 1;
        GBL.SCLPORT = 0;
        GBL.TAGREADERNO = "RDR-7";
        const LineSettings line = devices::lineSettings(9600, 0, 8, 1);
        QCOMPARE(devices::openSerialDevice(devices::SerialDevice::LowFrequencyReader, line),
                 PosixSerialPort::Opening::Open);
        QCOMPARE(devices::openSerialDevice(devices::SerialDevice::Scale, line), PosixSerialPort::Opening::Open);
        ports.reader = &devices::serialPortOf(devices::SerialDevice::LowFrequencyReader);
        ports.scale = &devices::serialPortOf(devices::SerialDevice::Scale);
    }

    GDCPA::Record storedComms()
    {
        auto c = ctx().access<GDATA03B>();
        c->setPhysicalOrder();
        c->next();
        return c.rec();
    }

private slots:
    void initTestCase()
    {
        ui::ProcedureRegistry::instance().clear();
        registerMasterdataProcedures(ui::ProcedureRegistry::instance());
    }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("params");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        GAR.FOLDERS[0] = (set_->dir.path() / "program").string();
        GAR.FOLDERS[1] = (set_->dir.path() / "data").string();
        // Lookups the test does not answer are closed without a choice.
        ui::setModalDriver([](QDialog&) {});
    }
    void cleanup()
    {
        QuietUserPort quiet;
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        ::unsetenv("VELKORA_SERIAL_DEVICE_2");
        ui::setModalDriver({});
        host_.reset();
        set_.reset();
        resetGlobals();
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    // Each form opens from its menu item's procedure with its caption, and
    // Enter cancels it for anyone but the supervisor.
    void everyFormOpensFromItsProcedure()
    {
        auto users = test::ownerAndClerk(ctx().db());
        QCOMPARE(users->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        host_->access = users.get();
        checkOpening("UpdSystemParameters", "Update System Parameter Record", 2);
        checkOpening("UpdCommunicationParameters", "Update RS232 Communication Parameter Record...", 1);
        checkOpening("UpdFolderPaths", "Update Folder Path Record", 1);
        auto system = open("UpdSystemParameters");
        QCOMPARE(system->tabs()->tabText(0), QStringLiteral("Parameters"));
        QCOMPARE(system->tabs()->tabText(1), QStringLiteral("Seasons"));
        QCOMPARE(system->defaultsButton()->toolTip(), QStringLiteral("Restore the Default System Parameter Values"));
        screenshot(*system, "system-parameters.png");
        system->tabs()->setCurrentIndex(1);
        screenshot(*system, "system-parameters-seasons.png");
        auto comms = open("UpdCommunicationParameters");
        screenshot(*comms, "communication-parameters.png");
        auto folders = open("UpdFolderPaths");
        QVERIFY(!folders->defaultsButton());
        screenshot(*folders, "folder-paths.png");
        host_->access = nullptr;
    }

    // Intervals out of range are refused when left and again at OK; a breed
    // without a flock goes to the flock; an unknown flock opens the lookup,
    // whose cancel clears the name; a good record is written and closes.
    void systemParametersAreCheckedAndSaved()
    {
        auto flock = ctx().access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 12;
        flock.rec().HERDNAME = "Karoo Stud";
        QCOMPARE(flock->insert(), 0);
        auto breed = ctx().access<HDATA01B>();
        breed->clear();
        breed.rec().HRDNUMB = 12;
        breed.rec().BRDCODE = "DOR";
        QCOMPARE(breed->insert(), 0);

        auto form = open("UpdSystemParameters");
        QVERIFY(form);
        QLineEdit* interval = form->editor(GDSPT::BUPINTVAL);
        type(interval, QStringLiteral("367"));
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(interval));
        type(interval, QStringLiteral("366"));
        QCOMPARE(port().messages().size(), std::size_t{1});

        form->editor(GDSPT::HRDCMPFLAG)->setText(QStringLiteral("29"));
        form->okButton()->click();
        QCOMPARE(port().messages().size(), std::size_t{2});
        QCOMPARE(storedSystem().HRDCMPFLAG, 1);
        QVERIFY(form->isVisible() || form->result() == 0);
        form->editor(GDSPT::HRDCMPFLAG)->setText(QStringLiteral("28"));

        // A breed with no flock: OK goes to the flock and says it is wanted.
        form->editor(GDSPT::BRDCODE)->setText(QStringLiteral("DOR"));
        form->okButton()->click();
        QCOMPARE(port().messages().size(), std::size_t{3});
        QCOMPARE(port().lastMessage().text, std::string("A value is required for: Primary Flock Number"));
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->editor(GDSPT::HRDNUMB)));
        QCOMPARE(storedSystem().HRDCMPFLAG, 1);

        // A flock nobody keeps opens the lookup; cancelled, the name goes.
        type(form->editor(GDSPT::HRDNUMB), QStringLiteral("99"));
        QCOMPARE(form->description(GDSPT::HRDNUMB)->text(), QString());
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->editor(GDSPT::HRDNUMB)));
        // F4 opens it at once; the flock chosen there fills number and name.
        test::driveModal<ui::LookupWindow>([](ui::LookupWindow& lookup) { lookup.selectHighlighted(); });
        QTest::keyClick(form->editor(GDSPT::HRDNUMB), Qt::Key_F4);
        QCOMPARE(form->editor(GDSPT::HRDNUMB)->text(), QStringLiteral("12"));
        QCOMPARE(form->description(GDSPT::HRDNUMB)->text(), QStringLiteral("Karoo Stud"));
        ui::setModalDriver([](QDialog&) {});
        type(form->editor(GDSPT::HRDNUMB), QStringLiteral("12"));
        QCOMPARE(form->description(GDSPT::HRDNUMB)->text(), QStringLiteral("Karoo Stud"));

        form->checkBox(GDSPT::CLRNSRFLAG)->setChecked(true);
        form->optionButton(GDSPT::ELTTAGTYPE, "L")->setChecked(true);
        form->tabs()->setCurrentIndex(1);
        form->optionButton(GDSPT::JULY, "S")->setChecked(true);
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        const GDSPT::Record r = storedSystem();
        QCOMPARE(r.HRDCMPFLAG, std::uint8_t{28});
        QCOMPARE(r.BUPINTVAL, std::uint16_t{366});
        QCOMPARE(r.HRDNUMB, std::uint16_t{12});
        QCOMPARE(std::string(clip(r.BRDCODE)), std::string("DOR"));
        QCOMPARE(r.CLRNSRFLAG, std::uint8_t{1});
        QCOMPARE(r.ELTTAGTYPE, std::string("L"));
        QCOMPARE(r.JULY, std::string("S"));
        QCOMPARE(port().messages().size(), std::size_t{3});
    }

    // Defaults asks first (No is the default), writes at once and stays; a
    // Cancel afterwards leaves the defaults stored.
    void systemDefaultsAreWrittenAtOnce()
    {
        auto p = ctx().access<GDATA03A>();
        p->setPhysicalOrder();
        QCOMPARE(p->next(), 0);
        p.rec().HRDCMPFLAG = 15;
        p.rec().CLRESRFLAG = 1;
        p.rec().BUPFOLDER = "";
        p.rec().ELTTAGTYPE = "H";
        QCOMPARE(p->update(), 0);

        auto form = open("UpdSystemParameters");
        port().answer(Button::No);
        form->defaultsButton()->click();
        QCOMPARE(storedSystem().HRDCMPFLAG, std::uint8_t{15});
        const auto asked = port().lastMessage();
        QCOMPARE(asked.text, std::string("Are you sure that you want to Reset the System Paramater Values to the "
                                         "Program Defaults"));
        QCOMPARE(asked.caption, std::string("Question"));
        QCOMPARE(asked.defaultButton, static_cast<unsigned>(Button::No));

        port().answer(Button::Yes);
        form->defaultsButton()->click();
        QCOMPARE(form->editor(GDSPT::HRDCMPFLAG)->text().trimmed(), QStringLiteral("1"));
        QVERIFY(form->optionButton(GDSPT::ELTTAGTYPE, "N")->isChecked());
        QVERIFY(form->checkBox(GDSPT::CLRESRFLAG)->isChecked());
        form->cancelButton()->click();
        QCOMPARE(form->response(), Response::Cancelled);
        const GDSPT::Record r = storedSystem();
        QCOMPARE(r.HRDCMPFLAG, std::uint8_t{1});
        QCOMPARE(r.ELTTAGTYPE, std::string("N"));
        QCOMPARE(r.CLRESRFLAG, std::uint8_t{1});
        QCOMPARE(std::string(clip(r.BUPFOLDER)), (fs::path(GAR.FOLDERS[0]) / "backups").string());
    }

    // The rights as the control list names them: a refused tab is read-only,
    // a refused Defaults or OK is gone, and without OK nothing is written.
    void rightsShapeTheSystemParameters()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        host_->access = &access;
        {
            auto boss = open("UpdSystemParameters");
            QVERIFY(boss->okButton()->isDefault());
        }
        QCOMPARE(access.setRights("UpdSystemParameters", "CLERK", "10110"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto form = open("UpdSystemParameters");
        QVERIFY(form);
        QVERIFY(!form->tabs()->widget(0)->isEnabled());
        QVERIFY(form->tabs()->widget(1)->isEnabled());
        QVERIFY(!form->defaultsButton()->isHidden());
        QVERIFY(form->okButton()->isHidden());
        QVERIFY(!form->okButton()->isEnabled());
        QVERIFY(form->cancelButton()->isDefault());
        form->optionButton(GDSPT::JULY, "S")->setChecked(true);
        form->accept();
        QCOMPARE(form->response(), Response::Cancelled);
        QCOMPARE(storedSystem().JULY, std::string("W"));

        // Rights given meanwhile apply when the user comes back to the form.
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdSystemParameters", "CLERK", "11111"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        QWidget elsewhere;
        for (QWidget* window : {static_cast<QWidget*>(form.get()), &elsewhere, static_cast<QWidget*>(form.get())}) {
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        QVERIFY(form->tabs()->widget(0)->isEnabled());
        QVERIFY(!form->editor(GDSPT::BUPINTVAL)->isReadOnly());
        QVERIFY(!form->okButton()->isHidden());

        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdSystemParameters", "CLERK", "01111"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        QVERIFY(!open("UpdSystemParameters"));
        QCOMPARE(port().lastMessage().text.rfind("AccessRestricted", 0), 0u);
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);
    }

    // Defaults checks its right as it is pressed: taken away while the form
    // is open, the press is refused before anything is asked or written.
    void aDefaultsRefusedMeanwhileWritesNothing()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        host_->access = owner.get();
        QCOMPARE(owner->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto form = open("UpdSystemParameters");
        QVERIFY(form && !form->defaultsButton()->isHidden());
        const std::uint8_t flag = storedSystem().HRDCMPFLAG;

        AccessControl supervisor(ctx().db(), "BOSS");
        QCOMPARE(supervisor.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(supervisor.setRights("UpdSystemParameters", "CLERK", "11101"), AccessResult::Ok);
        form->editor(GDSPT::HRDCMPFLAG)->setText(QStringLiteral("9"));
        form->defaultsButton()->click();
        QCOMPARE(port().lastMessage().text, std::string(NoRightText));
        QCOMPARE(storedSystem().HRDCMPFLAG, flag);
        supervisor.logOut();
    }

    // The port rule on two pseudo-terminals: the low-frequency reader moves
    // from port 2 to port 4 and its open port closes; the scale's port, whose
    // number stayed, stays open. A changed speed alone closes nothing.
    void movedPortsCloseAndTheOthersStayOpen()
    {
        OpenPorts ports;
        openReaderAndScale(ports);
        PosixSerialPort& reader = *ports.reader;
        PosixSerialPort& scale = *ports.scale;

        auto form = open("UpdCommunicationParameters");
        QVERIFY(form);
        // Data bits outside 6 .. 8 are refused when left.
        type(form->editor(GDCPA::SCLDATA), QStringLiteral("9"));
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->editor(GDCPA::SCLDATA)));
        form->editor(GDCPA::SCLDATA)->setText(QStringLiteral("8"));

        // Two devices on one port: refused, nothing written, nothing closed.
        form->editor(GDCPA::HTAGPORT)->setText(QStringLiteral("1"));
        form->okButton()->click();
        QCOMPARE(port().lastMessage().text,
                 std::string("The High Frequency Tag Reader and Scale Port Numbers Cannot be the Same!"));
        QCOMPARE(port().lastMessage().caption, std::string("Warning..."));
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->editor(GDCPA::HTAGPORT)));
        QCOMPARE(storedComms().HTAGPORT, std::uint16_t{3});
        QVERIFY(reader.isOpen() && scale.isOpen());

        form->editor(GDCPA::HTAGPORT)->setText(QStringLiteral("3"));
        form->editor(GDCPA::LTAGPORT)->setText(QStringLiteral("4"));
        form->comboBox(GDCPA::SCLBAUD)->setCurrentText(QStringLiteral("19200"));
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        const GDCPA::Record r = storedComms();
        QCOMPARE(r.LTAGPORT, std::uint16_t{4});
        QCOMPARE(r.SCLBAUD, std::uint32_t{19200});
        QVERIFY(!reader.isOpen());
        QCOMPARE(GBL.LFTOPEN, std::uint8_t{0});
        QCOMPARE(GBL.LFTPORT, std::int16_t{3});
        QVERIFY(scale.isOpen());
        QCOMPARE(GBL.SCLOPEN, std::uint8_t{1});
        QCOMPARE(GBL.SCLPORT, std::int16_t{0});
    }

    // Saved unchanged, the form closes no port and keeps the readers'
    // identification: the reader the tag type leaves unused has no port at
    // start-up and stays so, though its record names port 3.
    void savingUnchangedClosesNoPort()
    {
        OpenPorts ports;
        openReaderAndScale(ports);
        auto form = open("UpdCommunicationParameters");
        QVERIFY(form);
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        QVERIFY(ports.reader->isOpen() && ports.scale->isOpen());
        QCOMPARE(GBL.LFTOPEN + GBL.SCLOPEN, 2);
        QCOMPARE(GBL.HFTPORT, NoSerialPort);
        QCOMPARE(GBL.TAGREADERNO, std::string("RDR-7"));
        QCOMPARE(port().messages().size(), std::size_t{0});
    }

    // Defaults restore the program's line settings but keep the minimum mass.
    void communicationDefaults()
    {
        auto form = open("UpdCommunicationParameters");
        form->editor(GDCPA::MINMASS)->setText(QStringLiteral("22.5"));
        form->editor(GDCPA::SCLREADS)->setText(QStringLiteral("20"));
        port().answer(Button::Yes);
        form->defaultsButton()->click();
        QCOMPARE(port().lastMessage().text,
                 std::string("Are you sure that you want to Reset the Communication Paramater Values to the "
                             "Program Defaults"));
        QCOMPARE(form->editor(GDCPA::SCLREADS)->text().trimmed(), QStringLiteral("45"));
        QCOMPARE(form->editor(GDCPA::MINMASS)->text().trimmed(), QStringLiteral("22.5"));
        form->cancelButton()->click();
        QCOMPARE(storedComms().SCLREADS, std::uint16_t{45});
        QCOMPARE(storedComms().MINMASS.toString(), std::string("22.5"));
    }

    // A path is stored as typed; a missing folder is offered, one that cannot
    // be made is told and keeps the form open (the record written all the
    // same), and once every folder is there OK closes.
    void folderPathsOfferMissingFolders()
    {
        auto form = open("UpdFolderPaths");
        QVERIFY(form);
        // Every seeded folder is missing in a new data set: clear them but two.
        for (const FieldId field : {SDDIR::SOCDIRIMP, SDDIR::SOCDIRARC, SDDIR::SOCDIREXP, SDDIR::CONDIRIMP,
                                    SDDIR::CONDIRARC, SDDIR::CONDIREXP, SDDIR::GENDIRIMP, SDDIR::GENDIRARC,
                                    SDDIR::GENDIREXP, SDDIR::HHEDIRIMP, SDDIR::HHEDIRARC, SDDIR::HHEDIREXP})
            form->editor(field)->clear();
        const fs::path file = set_->dir.path() / "a-file";
        std::ofstream(file) << "not a folder";
        const QString blocked = QString::fromStdString((file / "Export").string());
        const QString wanted = QString::fromStdString((set_->dir.path() / "Exchange/Society Import").string());
        form->editor(SDDIR::SOCDIRIMP)->setText(wanted);
        form->editor(SDDIR::SOCDIREXP)->setText(blocked);

        port().answer(Button::Yes);
        port().answer(Button::Yes);
        form->okButton()->click();
        QCOMPARE(port().lastMessage().caption, std::string("Error Creating Folder"));
        QCOMPARE(form->response(), Response::Cancelled);
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->editor(SDDIR::SOCDIREXP)));
        QVERIFY(fs::is_directory(wanted.toStdString()));
        auto d = ctx().access<SDATA02A>();
        d->setPhysicalOrder();
        QCOMPARE(d->next(), 0);
        QCOMPARE(QString::fromStdString(d.rec().SOCDIRIMP), wanted);
        QCOMPARE(QString::fromStdString(d.rec().SOCDIREXP), blocked);

        // Declined: the form stays on the field.
        const QString later = QString::fromStdString((set_->dir.path() / "Later").string());
        form->editor(SDDIR::SOCDIREXP)->setText(later);
        port().answer(Button::No);
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Cancelled);
        QVERIFY(!fs::exists(later.toStdString()));

        port().answer(Button::Yes);
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        QVERIFY(fs::is_directory(later.toStdString()));
        QCOMPARE(port().unusedAnswers(), std::size_t{0});
    }

    // A folder longer than its field is refused with its message on every
    // folder form, and nothing is stored cut: pasted whole, it stays as typed.
    void aFolderLongerThanItsFieldIsRefused()
    {
        const QString tooLong = QStringLiteral("/srv/") + QString(125, QLatin1Char('f'));
        const QString fits = QStringLiteral("/srv/") + QString(110, QLatin1Char('f'));
        struct Case {
            const char* procedure;
            FieldId field;
            const char* refusal;
        };
        const Case cases[] = {
            {"UpdFolderPaths", SDDIR::HHEDIREXP, "Hand-Help Equipment Export Folder holds at most 115 characters, and this one has 130: nothing was stored"},
            {"UpdSystemParameters", GDSPT::BUPFOLDER, "Database Backup Folder holds at most 115 characters, and this one has 130: nothing was stored"},
        };
        for (const Case& c : cases) {
            auto form = open(c.procedure);
            QVERIFY2(form, c.procedure);
            QLineEdit* edit = form->editor(c.field);
            edit->setFocus();
            edit->setText(tooLong);
            QCOMPARE(edit->text(), tooLong);
            port().clear();
            form->okButton()->click();
            QCOMPARE(form->response(), Response::Cancelled);
            QCOMPARE(port().lastMessage().text, std::string(c.refusal));
            QCOMPARE(edit->text(), tooLong);
            edit->setText(fits);
            port().answer(Button::No);   // the folder paths' offer to create it
            form->okButton()->click();
        }
        auto d = ctx().access<SDATA02A>();
        d->setPhysicalOrder();
        QCOMPARE(d->next(), 0);
        QCOMPARE(QString::fromStdString(d.rec().HHEDIREXP), fits);
        QCOMPARE(QString::fromStdString(storedSystem().BUPFOLDER), fits);
    }
};

VLK_QTEST_MAIN(ParameterWindowsTest)
#include "parameterwindows_test.moc"
