// Print Ewe Family Information as a frame's child: while it collects the
// family's animals its message line says whose; its Close leaves at the
// first press, with a family not on file typed and no lookup opened.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>
#include <tuple>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/HDATA01A.h"
#include "common/codes/codes.h"
#include "support/cataloguefield.h"
#include "support/formfocus.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "udr/ui/udrwindow.h"
#include "udr/ui/udrwindows.h"
#include "ui/filterwindow.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"
#include "ui/mainframe.h"
#include "ui/procedureregistry.h"
#include "ui/reportpreview.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

enum : int { FlockNumber = 1, Family = 3, LayoutIdentity = 4, CategoryCode = 6, Message = 9 };

}  // namespace

class EweFamilyWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::uint16_t systemCode(const char* category, const char* code)
    {
        return common::FindSystemCode(ctx(), category, "000", code).number;
    }
    // The window as the frame opens it from the menu.
    ui::FilterWindow* openIn(ui::MainFrame& frame, test::QtProcedureHost& host)
    {
        frame.show();
        if (!QTest::qWaitForWindowActive(&frame)) return nullptr;
        auto* window = test::openUdrWindow<ui::FilterWindow>(host, "PrtEweFamilyInformation").release();
        if (window) frame.openChild(window, QStringLiteral("PrtEweFamilyInformation"));
        return window;
    }
    // Flock 1, the family and the layout typed as a user fills them in, each
    // left for the next and the last for the flock again.
    static void fillIn(ui::FilterWindow& window, const QString& family, const QString& layout)
    {
        test::typeInto(window.entry(FlockNumber), QStringLiteral("1"));
        test::leaveFor(window.entry(FlockNumber), window.entry(Family));
        test::typeInto(window.entry(Family), family);
        test::leaveFor(window.entry(Family), window.entry(LayoutIdentity));
        test::typeInto(window.entry(LayoutIdentity), layout);
        test::leaveFor(window.entry(LayoutIdentity), window.entry(FlockNumber));
    }
    // A ewe family of the flock, 1 unless told.
    void addFamily(std::uint32_t number, const char* name, std::uint16_t flock = 1)
    {
        auto f = ctx().access<ADATA01C>();
        f->clear();
        f.rec().CFAMNUMB = number;
        f.rec().HRDNUMB = flock;
        f.rec().FAMILY = name;
        QCOMPARE(f->insert(), 0);
    }
    // Flock 1 with the family ROSE of three live ewes, and the layout EWES
    // of the master animal category: identity and name.
    void rose()
    {
        auto h = ctx().access<HDATA01A>();
        h->clear();
        h.rec().HRDNUMB = 1;
        h.rec().HERDNAME = "Home Flock";
        if (h->insert() != 0) QCOMPARE(h->update(), 0);
        addFamily(5, "ROSE");
        for (std::uint32_t n = 1; n <= 3; ++n) {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = n;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "EWE" + std::to_string(n);
            a.rec().NAME = "Ewe number " + std::to_string(n);
            a.rec().FAMILY = 5;
            a.rec().INHRDSTATUS = systemCode("CANC", "001");
            QCOMPARE(a->insert(), 0);
        }
        auto l = ctx().access<GUSER07A>();
        l->clear();
        l.rec().REPNUMB = 1;
        l.rec().REPIDEN = "EWES";
        l.rec().REPDESC = "The ewes";
        l.rec().REPCATEG = systemCode("UDRC", "001");
        l.rec().REPSORTSEQ = "D";
        QCOMPARE(l->insert(), 0);
        std::int16_t seq = 0;
        for (const auto& [name, width] : {std::tuple{"IDENNUMB", 14}, std::tuple{"NAME", 40}}) {
            auto d = ctx().access<GUSER07B>();
            d->clear();
            d.rec().REPNUMB = 1;
            d.rec().SEQNUMB = ++seq;
            d.rec().FLDNUMB = test::catalogueField(ctx(), "ADATA01A", name);
            d.rec().HEADLINE1 = name;
            d.rec().PICTURE = "@s" + std::to_string(width);
            d.rec().PRTWIDTH = std::uint16_t(width);
            d.rec().SUMAVGFLD = "N";
            QCOMPARE(d->insert(), 0);
        }
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("ewefamily");
        rose();
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // Print: the message line says whose animals it gathers while it
    // gathers them, and is empty again once they are printed.
    void theMessageLineNamesTheFamilyItCollects()
    {
        ui::MainFrame frame;
        test::QtProcedureHost host(*set_);
        ui::FilterWindow* window = openIn(frame, host);
        QVERIFY(window);
        QVERIFY(window->progressBar());
        fillIn(*window, QStringLiteral("ROSE"), QStringLiteral("EWES"));

        QStringList lines;
        connect(window->entry(Message), &QLineEdit::textChanged, window, [&lines](const QString& text) { lines << text; });
        bool previewed = false;
        ui::setModalDriver([&previewed](QDialog& dialog) {
            previewed = previewed || dynamic_cast<ui::ReportPreview*>(&dialog);
            dialog.reject();
        });
        window->runPressed();
        QVERIFY(previewed);
        QVERIFY2(lines.contains(QStringLiteral("Identify Related Animals for the Ewe Family: ROSE")),
                 qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(window->text(Message), QString());
        QCOMPARE(window->progressBar()->value(), 0);
    }

    // A field changed after flock 1, ROSE and EWES were accepted is what the
    // run uses, as the window shows it: a blanked family is no family (the
    // animals of none, not ROSE's under a blank heading), a new flock's ROSE
    // is that flock's, a blanked layout is none (refused, back to its field).
    void aFieldChangedAfterTheOthersIsWhatTheRunUses()
    {
        {
            auto h = ctx().access<HDATA01A>();
            h->clear();
            h.rec().HRDNUMB = 2;
            h.rec().HERDNAME = "Hill Flock";
            QCOMPARE(h->insert(), 0);
            addFamily(7, "ROSE", 2);
            for (const auto& [number, identity, family] : {std::tuple{9u, "LONER", 0u}, std::tuple{10u, "HILLROSE", 7u}}) {
                auto a = ctx().access<ADATA01A>();
                a->clear();
                a.rec().ANIMNUMB = number;
                a.rec().HRDNUMB = family == 0 ? 1 : 2;
                a.rec().IDENNUMB = identity;
                a.rec().FAMILY = family;
                a.rec().INHRDSTATUS = systemCode("CANC", "001");
                QCOMPARE(a->insert(), 0);
            }
        }
        struct Case {
            const char* name;
            int field;
            QString text;
            QString shown;         // what the field shows once left
            const char* printed;   // none: refused with "Only Category", back in the field
        };
        const Case cases[] = {
            {"family blanked", Family, {}, {}, "LONER"},
            {"family not on file, its lookup left unchosen", Family, QStringLiteral("NOSUCH"), {}, "LONER"},
            {"flock changed", FlockNumber, QStringLiteral("2"), QStringLiteral("2"), "HILLROSE"},
            {"layout blanked", LayoutIdentity, {}, {}, nullptr},
            {"layout not on file, its lookup left unchosen", LayoutIdentity, QStringLiteral("NOSUCH"), {}, nullptr},
        };
        for (const Case& c : cases) {
            ui::MainFrame frame;
            test::QtProcedureHost host(*set_);
            ui::FilterWindow* window = openIn(frame, host);
            QVERIFY(window);
            fillIn(*window, QStringLiteral("ROSE"), QStringLiteral("EWES"));
            QCOMPARE(window->text(CategoryCode), QStringLiteral("001"));
            QString shown;
            bool previewed = false;
            ui::setModalDriver([&](QDialog& dialog) {
                if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                    previewed = true;
                    for (const auto& item : preview->document().pages.at(0).items)
                        if (const auto* t = std::get_if<reports::TextItem>(&item))
                            shown += QString::fromStdString(t->text) + QLatin1Char('\n');
                }
                dialog.reject();
            });
            test::typeInto(window->entry(c.field), c.text);
            test::leaveFor(window->entry(c.field), window->entry(c.field == FlockNumber ? LayoutIdentity : FlockNumber));
            QVERIFY2(window->text(c.field) == c.shown, c.name);
            set_->port.clear();
            window->runPressed();
            QCoreApplication::processEvents();
            ui::setModalDriver({});
            if (c.printed) {
                QVERIFY2(shown.contains(QString::fromLatin1(c.printed)), c.name);
                QVERIFY2(!shown.contains(QStringLiteral("EWE1")), c.name);
            } else {
                QVERIFY2(!previewed, c.name);
                QCOMPARE(window->text(CategoryCode), QString());
                QVERIFY2(!set_->port.messages().empty() &&
                             set_->port.lastMessage().text.rfind("Only Category", 0) == 0, c.name);
                // (After a lookup's window the offscreen frame has no focus to give.)
                if (c.text.isEmpty()) QVERIFY2(QApplication::focusWidget() == window->entry(c.field), c.name);
            }
        }
    }

    // F4 in the family field lists the families of the flock typed, and
    // none of another flock, whatever the family buffer held before: with
    // nothing read into it yet the list came up empty.
    void theFamilyLookupListsTheTypedFlocksFamilies()
    {
        addFamily(6, "IRIS");
        addFamily(8, "LILY", 2);
        ui::MainFrame frame;
        test::QtProcedureHost host(*set_);
        ui::FilterWindow* window = openIn(frame, host);
        QVERIFY(window);
        test::typeInto(window->entry(FlockNumber), QStringLiteral("1"));
        test::leaveFor(window->entry(FlockNumber), window->entry(Family));
        ctx().access<ADATA01C>()->clear();
        QStringList listed;
        ui::setModalDriver([&listed](QDialog& dialog) {
            auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog);
            if (!lookup) return dialog.reject();
            const ui::BrowseModel& m = lookup->model();
            for (int r = 0; r < m.rowCount(); ++r) listed << m.data(m.index(r, 1)).toString().trimmed();
            lookup->browse().table()->setFocus();
            QTest::keyClick(lookup->browse().table(), Qt::Key_Down);
            QTest::keyClick(lookup->browse().table(), Qt::Key_Return);
        });
        QTest::keyClick(window->entry(Family), Qt::Key_F4);
        QCoreApplication::processEvents();
        ui::setModalDriver({});
        QCOMPARE(listed, QStringList({"IRIS", "ROSE"}));
        QCOMPARE(window->text(Family).trimmed(), QStringLiteral("ROSE"));
    }

    // A print or export refused for its layout (none chosen) or for a
    // family without animals puts the focus back in that entry, wherever
    // the press left it.
    void aRefusedRunPutsTheFocusInTheEntryToMend()
    {
        addFamily(6, "EMPTY");
        struct Case {
            const char* name;
            bool exporting;
            QString family;
            QString layout;
            int back;
            const char* told;
        };
        const Case cases[] = {
            {"print, no layout", false, {}, {}, LayoutIdentity, "Only Category"},
            {"export, no layout", true, {}, {}, LayoutIdentity, "Only Category"},
            {"print, no animals", false, QStringLiteral("EMPTY"), QStringLiteral("EWES"), Family, "There is not any"},
        };
        for (const Case& c : cases) {
            ui::MainFrame frame;
            test::QtProcedureHost host(*set_);
            ui::FilterWindow* window = openIn(frame, host);
            QVERIFY(window);
            fillIn(*window, c.family, c.layout);
            QCOMPARE(QApplication::focusWidget(), window->entry(FlockNumber));
            set_->port.clear();
            c.exporting ? window->secondRunPressed() : window->runPressed();
            QCoreApplication::processEvents();
            QVERIFY2(!set_->port.messages().empty() && set_->port.lastMessage().text.rfind(c.told, 0) == 0, c.name);
            QVERIFY2(QApplication::focusWidget() == window->entry(c.back), c.name);
        }
    }

    // A family not on file typed, Close is pressed: the window closes at
    // once, its family's lookup never opened (Close takes no focus, so its
    // press hands the focus to the child's frame).
    void closeLeavesWithAFamilyNotOnFile()
    {
        ui::MainFrame frame;
        test::QtProcedureHost host(*set_);
        ui::FilterWindow* window = openIn(frame, host);
        QVERIFY(window);
        QPointer<QMdiSubWindow> child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        int opened = 0;
        ui::setModalDriver([&opened](QDialog& dialog) {
            ++opened;
            dialog.reject();
        });
        test::typeKeys(window->entry(Family), QStringLiteral("NOSUCH"));
        set_->port.clear();
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(opened, 0);
        QVERIFY(set_->port.messages().empty());
        QVERIFY(!child || !child->isVisible());
    }
};

VLK_QTEST_MAIN(EweFamilyWindowTest)
#include "ewefamily_test.moc"
