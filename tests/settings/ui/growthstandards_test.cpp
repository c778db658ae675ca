// The growth standards of a flock/breed row and their row form: a series of
// new rows keeps its gender and is proposed the week after the oldest of it;
// the age waits for a gender; an inverted band is refused; the graphs show
// only the values given, at every age of the rows.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/HDATA01F.h"
#include "settings/growthstandards.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/linegraph.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QtTest>

#include "settingswindows.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::SettingsWindows;

// The texts the program shows, word for word.
const std::string kMassBandText = "The Minimum Mass should be smaller than the Maximum Mass";

class GrowthStandardsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsWindows> w_;

    std::optional<HDGRC::Record> standard(std::uint16_t gender, std::uint8_t age)
    {
        auto g = w_->ctx().access<HDATA01F>();
        g->clear();
        g.rec().BRDNUMB = 1;
        g.rec().GENDER = gender;
        g.rec().AGE = age;
        if (g->fetch(HDGRC::BRDGENDERNUMBAGEK) != 0) return std::nullopt;
        return g.rec();
    }

private slots:
    void init()
    {
        w_ = std::make_unique<SettingsWindows>("growthstandards");
        w_->addFlock(1, "Karoo Flock");
        w_->addFlockBreed(1, 1, "DOP");
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aSeriesOfRowsOfOneGender()
    {
        const std::uint16_t male = w_->code("GENC", "002");
        std::unique_ptr<MaintenanceBrowse> list(
            openMaintenanceBrowse(w_->ctx(), settings::growthStandardsList(w_->ctx(), 1, {}), nullptr, {}));
        QVERIFY(list);
        QCOMPARE(list->model().rowCount(), 38);
        QCOMPARE(list->summary(0, 1)->text(), QStringLiteral("DOP  Dorper"));
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Growth Standard Record"));
            QCOMPARE(form.editor(QStringLiteral("Flock Name .:"))->text(), QStringLiteral("Karoo Flock"));
            QLineEdit* gender = form.editor(HDGRC::GENDER);
            QLineEdit* age = form.editor(HDGRC::AGE);
            // No gender yet: the age sends the user back to it.
            age->setFocus();
            QTRY_VERIFY(gender->hasFocus());
            SettingsWindows::type(gender, QStringLiteral("2"));
            SettingsWindows::leave(gender, age);
            QCOMPARE(gender->text(), QStringLiteral("002"));
            QCOMPARE(form.description(HDGRC::GENDER)->text(), QStringLiteral("Male"));
            QCOMPARE(age->text().trimmed(), QStringLiteral("40"));
            SettingsWindows::type(form.editor(HDGRC::MINMASS), QStringLiteral("13.0"));
            SettingsWindows::type(form.editor(HDGRC::MAXMASS), QStringLiteral("12.5"));
            form.okButton()->click();
            QCOMPARE(w_->lastText(), QString::fromStdString(kMassBandText));
            QCOMPARE(form.focusWidget(), form.editor(HDGRC::MINMASS));
            SettingsWindows::type(form.editor(HDGRC::MINMASS), QStringLiteral("12.5"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The next row keeps the gender and is proposed the week after.
            QCOMPARE(gender->text(), QStringLiteral("002"));
            form.editor(HDGRC::MINMASS)->setFocus();
            age->setFocus();
            QTRY_COMPARE(age->text().trimmed(), QStringLiteral("41"));
            form.cancelButton()->click();
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(list->model().rowCount(), 39);
        QVERIFY(standard(male, 40));
        QCOMPARE(standard(male, 40)->MAXMASS, Decimal::fromDouble(12.5, 1));
    }

    // The curves of the female rows: only the masses given are points, and
    // the ages without any still stand on the axis.
    void theCurvesOfAGender()
    {
        const std::uint16_t female = w_->code("GENC", "001");
        {
            auto g = w_->ctx().access<HDATA01F>();
            g->clear();
            g.rec().BRDNUMB = 1;
            g.rec().GENDER = female;
            g.rec().AGE = 2;
            QCOMPARE(g->fetch(HDGRC::BRDGENDERNUMBAGEK), 0);
            g.rec().MAXMASS = Decimal::fromDouble(8, 1);
            g.rec().MAXHEIGHT = 40;
            QCOMPARE(g->update(), 0);
        }
        int shown = 0;
        test::driveModal<GraphWindow>([&](GraphWindow& graphs) {
            ++shown;
            QCOMPARE(graphs.windowTitle(), QStringLiteral("Growth Curves for: Karoo Flock - Dorper - Female"));
            const auto series = graphs.graph(0)->chart()->series();
            QCOMPARE(qobject_cast<QLineSeries*>(series[0])->count(), 1);
            QCOMPARE(qobject_cast<QLineSeries*>(series[1])->count(), 0);
            auto* ages = qobject_cast<QBarCategoryAxis*>(graphs.graph(0)->chart()->axes(Qt::Horizontal).front());
            QCOMPARE(ages->count(), 19);
            QCOMPARE(ui::graphLabel(ages->at(1)), QStringLiteral("2"));
            QCOMPARE(qobject_cast<QLineSeries*>(series[0])->at(0), QPointF(1, 8));
            QVERIFY(test::screenshot(graphs, "growthcurves-one-age.png"));
            graphs.closeButton()->click();
        });
        settings::ViewGrowthCurveGraphs(w_->ctx(), 1, female, {}, nullptr);
        settings::ViewGrowthCurveGraphs(w_->ctx(), 1, 0, {}, nullptr);
        QCOMPARE(shown, 1);
    }
};

VLK_QTEST_MAIN(GrowthStandardsTest)
#include "growthstandards_test.moc"
