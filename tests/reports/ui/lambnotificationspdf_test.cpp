// The lamb notification forms on paper, in English and in Afrikaans: the
// registry's form a page per lamb and the one-line list, written to PDF and
// read back.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "pdfreadback.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reports/notifications/lambnotifications.h"
#include "runtime/decimal.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

std::uint16_t codeOf(DataContext& ctx, const char* category, const char* code)
{
    auto c = ctx.access<GDSCDE99>();
    c.rec().CATEGORY = category;
    c.rec().BRDCODE = "000";
    c.rec().SYSCODE = code;
    return c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
}

void addAnimal(DataContext& ctx, std::uint32_t number, const char* iden, const char* gender, const char* registration)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    a.rec().HRDNUMB = 1;
    a.rec().IDENNUMB = iden;
    a.rec().BRDCODE = "MER";
    a.rec().GENDER = codeOf(ctx, "GENC", gender);
    a.rec().REGSTATUS = codeOf(ctx, "REGC", "001");
    a.rec().REGNUMB = registration;
    a.rec().NAME = std::string("Karoo ") + iden;
    a.rec().BRTDATE = Date::fromYmd(2022, 4, 1);
    QCOMPARE(a->insert(), 0);
}

// Flock 1 of the breeder, two ewes' lambs of one ram, the second an embryo lamb.
void fillLambing(DataContext& ctx, const char* language)
{
    auto h = ctx.access<HDATA01A>();
    h->clear();
    h.rec().HRDNUMB = 1;
    h.rec().HERDNAME = "Karoo Stud";
    h.rec().BRDTITLE = "Mr";
    h.rec().BRDINITIALS = "J.P.";
    h.rec().BRDSURNAME = "Botha";
    h.rec().BRDLANGUAGE = codeOf(ctx, "LANC", language);
    QCOMPARE(h->insert(), 0);
    auto m = ctx.access<HDATA01B>();
    m->clear();
    m.rec().BRDNUMB = 3;
    m.rec().HRDNUMB = 1;
    m.rec().BRDCODE = "MER";
    QCOMPARE(m->insert(), 0);
    addAnimal(ctx, 10, "EWE-10", "001", "123456");
    addAnimal(ctx, 11, "RAM-11", "002", "7654321");
    addAnimal(ctx, 12, "DONOR-12", "001", "222");
    const char* impregnation[] = {"001", "004"};
    for (int i = 0; i < 2; ++i) {
        auto l = ctx.access<ADREP01A>();
        l->clear();
        auto& r = l.rec();
        r.BNOTNUMB = 20 + i;
        r.ANIMNUMB = 10;
        r.GDAMNUMB = i == 0 ? 10 : 12;
        r.SIRENUMB = 11;
        r.CALFDATE = Date::fromYmd(2026, 8, 3 + i);
        r.PROGBORN = 1;
        r.GENDER = codeOf(ctx, "GENC", i == 0 ? "001" : "002");
        r.IMPREGNATION = codeOf(ctx, "IMPC", impregnation[i]);
        r.REQREGSTS = codeOf(ctx, "REQC", "001");
        r.DAMBRDCODE = "MER";
        r.BRDCODE = "MER";
        r.PROGHRDNUMB = 1;
        r.PROGIDEN = i == 0 ? "L-20" : "L-21";
        r.TATNUMB = i == 0 ? "KARO260001" : "KARO260002";
        r.PROGNAME = i == 0 ? "Karoo Star" : "Karoo Comet";
        r.BRTMASS = *Decimal::parse("4.5");
        r.BRTWMEASDATE = r.CALFDATE;
        QCOMPARE(l->insert(), 0);
        auto w = ctx.access<WRKTAB02>();
        w->clear();
        w.rec().PRODGROUP = "LNT";
        w.rec().INTNUMB = r.BNOTNUMB;
        w.rec().IDENNUMB = r.PROGIDEN;
        w.rec().BRTDATE = r.CALFDATE;
        w.rec().SELECTED = 1;
        QCOMPARE(w->insert(), 0);
    }
}

reports::LambNotificationRequest request()
{
    reports::LambNotificationRequest r;
    r.order = reports::LambNotificationOrder::LambDate;
    r.flock = 1;
    r.member = 4711;
    r.selected = 2;
    r.breed = "MER";
    return r;
}

}  // namespace

class LambNotificationsPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theFormsReachThePaperInTheBreedersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("column");
        QTest::newRow("English") << "001" << "LAMB NOTIFICATION" << "40. Biological Dam Reg. Number" << "Animal Iden";
        QTest::newRow("Afrikaans") << "002" << "GEBOORTE KENNISGEWING" << "40. Biologiese Moeder Reg. Nommer"
                                   << "Dier Iden";
    }
    void theFormsReachThePaperInTheBreedersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(QString, column);
        test::QtDataSet set("lambformspdf");
        DataContext& ctx = *set.ctx;
        fillLambing(ctx, language.toLatin1().constData());
        const Date today = Date::fromYmd(2026, 12, 19);
        const std::string tag = language == QLatin1String("002") ? "af" : "en";

        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::PrintVozeLambNotificationsPortrait(ctx, host, request(), today);
        QVERIFY(host.previewed().has_value());
        const auto form = test::writtenPdf(*host.previewed(), set.dir.path(), ("lambform-" + tag + ".pdf").c_str());
        QCOMPARE(test::pdfInfo(form, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString first = test::pdfPageText(form, 1);
        for (const QString& shown : {title, label, QStringLiteral("Merino"), QStringLiteral("Mr J.P. Botha"),
                                     QStringLiteral("0004711MER"), QStringLiteral("MERFKARO260001"),
                                     QStringLiteral("KAROO STAR"), QStringLiteral("0000123456"),
                                     QStringLiteral("03/08/2026")})
            QVERIFY2(first.contains(shown), qPrintable(shown + u'\n' + first));
        QVERIFY(first.contains(QRegularExpression(QStringLiteral("Page: +1\\b"))));
        QVERIFY2(test::pdfPageText(form, 2).contains(QStringLiteral("DONOR-12")), "the embryo lamb's dam");

        reports::PrintVozeLambNotificationsLandscape(ctx, host, request(), today);
        const auto list = test::writtenPdf(*host.previewed(), set.dir.path(), ("lamblist-" + tag + ".pdf").c_str());
        QCOMPARE(test::pdfInfo(list, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString page = test::pdfPageText(list, 1);
        for (const QString& shown : {title, column, QStringLiteral("MERFKARO260001"), QStringLiteral("KAROO STAR")})
            QVERIFY2(page.contains(shown), qPrintable(shown + u'\n' + page));
        QVERIFY2(!page.contains(QStringLiteral("KAROO COMET")), "the embryo lamb is refused");
    }
};

VLK_QTEST_MAIN(LambNotificationsPdfTest)
#include "lambnotificationspdf_test.moc"
