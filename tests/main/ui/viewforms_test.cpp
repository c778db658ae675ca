// Every form a user opens to look at a record, as the program's registry of
// windows reaches it: each registered window walked on a flock with a record
// in every list (tests/main/ui/menuwalk.h), its View buttons and the views
// of its menus pressed, and each form that opens to view its record walked
// in turn. In such a form no field, memo, check box, option or drop list
// takes what the user types or clicks; whatever is pressed in it, and Ok
// or Enter leaving it, it stores nothing and tells nothing. Where its
// definition locks the view, Ok is hidden and disabled and Cancel is the
// default button; elsewhere Ok closes it. (Escape leaving every window the menu
// reaches, these among them: menuwalk_test.)
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstdint>
#include <map>

#include "dictionary/globals.h"
#include "main/ui/frame.h"
#include "main/ui/menuwalk.h"
#include "support/formfocus.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "support/storedchanges.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

using namespace vlk;

namespace {

ui::UpdateForm* viewForm(QWidget& window)
{
    auto* form = dynamic_cast<ui::UpdateForm*>(&window);
    return form && form->request() == Request::View ? form : nullptr;
}

// A control of the form brought into sight, where the user can reach it.
bool inSight(QWidget* control)
{
    if (!control) return false;
    test::showTabOf(control);
    QCoreApplication::processEvents();
    return test::reachable(*control) && control->isVisible();
}

// What of the form's fields and memos took what was typed or clicked in them.
QStringList typedInto(ui::UpdateForm& form)
{
    QStringList taken;
    const auto named = [](const ui::FormField& f) {
        return f.label.isEmpty() ? QString::number(f.field.index) : test::asRead(f.label);
    };
    for (const ui::FormField& f : form.definition().fields) {
        QLineEdit* edit = f.label.isEmpty() ? form.editor(f.field) : form.editor(f.label);
        if (inSight(edit)) {
            const QString shown = edit->text();
            QTest::keyClicks(edit, QStringLiteral("9Z"));
            if (edit->text() != shown) taken << named(f) + QStringLiteral(" took \"9Z\"");
        }
        if (QCheckBox* box = form.checkBox(f.field); inSight(box)) {
            const bool ticked = box->isChecked();
            QTest::mouseClick(box, Qt::LeftButton);
            if (box->isChecked() != ticked) taken << named(f) + QStringLiteral(" was ticked over");
        }
        for (const auto& [value, text] : f.options) {
            QRadioButton* option = form.optionButton(f.field, value);
            if (!inSight(option) || option->isChecked()) continue;
            QTest::mouseClick(option, Qt::LeftButton);
            if (option->isChecked()) taken << named(f) + QStringLiteral(" took the option ") + text;
        }
        if (QComboBox* list = form.comboBox(f.field); inSight(list) && list->count() > 1) {
            const int chosen = list->currentIndex();
            QTest::keyClick(list, chosen + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
            if (list->currentIndex() != chosen) taken << named(f) + QStringLiteral(" took another choice");
        }
    }
    for (const ui::MemoField& m : form.definition().memos) {
        QPlainTextEdit* memo = form.memoEditor(m.memo);
        if (!inSight(memo)) continue;
        const QString shown = memo->toPlainText();
        QTest::keyClicks(memo, QStringLiteral("9Z"));
        if (memo->toPlainText() != shown)
            taken << (m.label.isEmpty() ? QStringLiteral("its memo") : test::asRead(m.label)) +
                         QStringLiteral(" took \"9Z\"");
    }
    return taken;
}

}  // namespace

class ViewFormsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void init() { test::registerTheProgramsWindows(); }

    void everyViewFormShowsItsRecordAndStoresNothing()
    {
        test::StartedRun started;
        main::Frame frame(*started.run, started.port);
        QVERIFY(test::shownOnTheWalkedFlock(frame));
        const test::StoredChanges stored(frame.context().db());
        QStringList found;
        QStringList viewed;
        std::map<const QWidget*, std::uint64_t> storedWhenOpened;
        test::WindowWalk::Hooks hooks;
        // The registered windows' buttons, what they open (a frame of one
        // animal from a list's row) and the views those open.
        hooks.goesInto = [](int presses) { return presses <= 2; };
        // Of the registered windows only what views a record is pressed; in a view, everything.
        hooks.leftAlone = [](QAbstractButton& b, QWidget& window) {
            return !viewForm(window) && !test::captionOf(b).startsWith(QStringLiteral("View"));
        };
        hooks.reached = [&](QWidget& window, const QString& reached, bool walked) {
            ui::UpdateForm* form = viewForm(window);
            if (!form || !walked) return;
            viewed << reached;
            storedWhenOpened[form] = stored();
            const auto note = [&](const QString& what) { found << reached + QStringLiteral(": ") + what; };
            QPushButton* ok = form->okButton();
            if (form->definition().lockedView) {
                if (ok->isVisibleTo(form) || ok->isEnabled()) note(QStringLiteral("Ok shown or live"));
                if (!form->cancelButton()->isDefault()) note(QStringLiteral("Cancel is not the default button"));
            } else if (!ok->isVisibleTo(form) || !ok->isEnabled()) {
                note(QStringLiteral("Ok hidden, where the form's definition keeps it"));
            }
        };
        hooks.leave = [&](test::WindowWalk& walk, QWidget& window, const QString& reached) {
            ui::UpdateForm* form = viewForm(window);
            if (!form) return;
            const auto note = [&](const QString& what) { found << reached + QStringLiteral(": ") + what; };
            walk.decline();
            const std::size_t told = walk.port().entries().size();
            for (const QString& taken : typedInto(*form)) note(taken);
            // Ok where it is shown, else Enter (Cancel, the default button).
            const QPointer<QWidget> standing(&window);
            const QPointer<QMdiSubWindow> child(qobject_cast<QMdiSubWindow*>(window.parentWidget()));
            if (form->okButton()->isVisible() && form->okButton()->isEnabled()) {
                QTest::mouseClick(form->okButton(), Qt::LeftButton);
            } else {
                QWidget* focus = form->focusWidget();
                QTest::keyClick(focus ? focus : form, Qt::Key_Return);
            }
            // A frame's child goes once its window is deleted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            test::settle();
            if (child ? child && child->isVisible() : standing && standing->isVisible())
                note(QStringLiteral("Ok or Enter left it open"));
            const std::vector<ScriptedUserPort::Entry> since = walk.port().entries();
            for (std::size_t i = told; i < since.size(); ++i)
                note(QStringLiteral("told \"") + QString::fromStdString(since[i].text) + QLatin1Char('"'));
            if (stored() != storedWhenOpened[&window]) note(QStringLiteral("stored what it shows"));
        };
        test::WindowWalk walk(started.port, hooks, &frame);
        // Every other form and dialog leaves as it opens: the walk is after views.
        walk.answering = [](QDialog& dialog) {
            if (auto* form = dynamic_cast<ui::UpdateForm*>(&dialog); form && form->request() == Request::View)
                return false;
            dialog.reject();
            return true;
        };
        // Each window of one animal opens on the ewe, as her row's menu starts it.
        const QString unclosed = test::walkTheRegisteredWindows(frame, walk, [](const QString&) {
            dict::GBL.ANIMNUMB = 1;
            dict::GBL.FLKNUMB = 1234;
        });
        QVERIFY2(unclosed.isEmpty(), qPrintable(unclosed + QStringLiteral(" would not close")));
        qInfo("%s", qPrintable(QStringLiteral("viewed: ") + viewed.join(QStringLiteral("; "))));
        for (const QString& f : found) qWarning("%s", qPrintable(f));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + QStringLiteral(" found (above)")));
        // The reproduction browse's three views and the animal's own at the least.
        QVERIFY(viewed.size() >= 4);
    }
};

VLK_QTEST_MAIN(ViewFormsTest)
#include "viewforms_test.moc"
