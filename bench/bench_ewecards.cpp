// Ewe cards for 2,000 ewes (VLK_BENCH_ANIMALS sets how many) with about
// twenty history records each (three lambings, eight heats with their
// matings and diagnoses, weighings, heights and condition scores, post-partum
// examinations with their treatments), laid out into the page document,
// against a print written by hand: the rows the cards print (the list's
// work rows the cards walk among them) read once with plain SQLite, each
// table in the order of the key the card walks and only in the columns the
// cards use of it, merged ewe by ewe, and laid out on a page a ewe with the
// cards' bands (its ratio is the one held to the goal; a check run once
// holds that it gives the cards' own pages and texts); and against reading
// those same columns alone.
//
// The cards in the preview (page 1 after the run, Next to page 2, then page
// 50,000 or the last typed in its page box) and saved as a PDF show what the
// user waits for and the memory the print takes: each benchmark gives its
// process's peak resident memory, so that one run alone (--benchmark_filter)
// gives the print's own memory against that of the reads alone. And the
// list's Compile and Print as the window runs them, each step's rise of the
// whole process on a connection just opened.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "plaindataset.h"
#include "reportmeasure.h"
#include "residentmemory.h"
#include "benchdataset.h"
#include "plainconnection.h"
#include "common/codes/codes.h"
#include "common/textutils.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reports/attention/ewecard.h"
#include "ui/qtreporthost.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "batch/records/batchprints.h"
#include "batch/records/vetbatchfilter.h"
#include "benchfolder.h"
#include "dictionary/datasetdb.h"
#include "plaincolumns.h"
#include "plainpages.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kEwes = bench::animalsAsked(2000);

class SilentPort : public QuietUserPort {};

constexpr std::string_view kNominatedSire = "\"/ Nominated Service Sire:";

struct Flock : bench::PlainDataSet<SilentPort> {
    // A fixed day stands in for today, so the dates and the days counted from them are the same
    // whenever the benchmark is run. It is a member initialised before the constructor's body,
    // where fill already needs it.
    const Date today = Date::fromYmd(2024, 6, 1);

    Flock() : PlainDataSet("ewecards")
    {
        fill();
        openTwin();
    }
    void fill()
    {
        // The seed is fixed and the numbers are taken straight from the generator, so each run
        // fills the same data. The draws share one sequence: another pick put in between shifts
        // the values drawn after it. pick(n) gives 0 to n - 1, and n must be above 0.
        std::mt19937 rng(49);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto code = [&](const char* category, const char* value) {
            return common::GetIntSystemCodeData(*ctx, category, "000", value);
        };
        const std::uint16_t female = code("GENC", "001"), observed = code("OESC", "001"), ai = code("IMPC", "003");
        // In the flock, so that the list's Compile takes every ewe.
        const std::uint16_t alive = code("CANC", "000");
        WriteScope scope(*ctx);
        auto activity = ctx->access<GUSER02A>();
        activity->clear();
        activity.rec().AHNUMBER = 1;
        // AHACODE holds the number of the system code, not its text. The category function in
        // plainPrint goes back the same way, from the activity to this number and from there to
        // PPE, which decides whether an ailment is printed.
        activity.rec().AHACODE = code("AHAC", "PPE");
        activity.rec().ACTCODE = "PPE1";
        activity->insert();
        auto item = ctx->access<GUSER02B>();
        item->clear();
        item.rec().DPENNUMB = 1;
        item.rec().DPENCODE = "OXY";
        item.rec().DPENDESC = "Oxytetracycline";
        item->insert();

        auto animal = ctx->access<ADATA01A>();
        auto lambing = ctx->access<ADREP01A>();
        auto cycle = ctx->access<ADREP02A>();
        auto weighing = ctx->access<ADGRW01A>();
        auto height = ctx->access<ADGRW02A>();
        auto score = ctx->access<ADGRW03A>();
        auto ailment = ctx->access<ADMED01A>();
        auto exam = ctx->access<ADMED01F>();
        auto treatment = ctx->access<ADMED01B>();
        auto work = ctx->access<WRKTAB01>();
        std::uint32_t notice = 0, oestrus = 0, ail = 0;
        for (std::uint32_t n = 1; n <= kEwes; ++n) {
            const std::uint16_t lactations = 3;
            animal->clear();
            auto& a = animal.rec();
            a.ANIMNUMB = n;
            a.HRDNUMB = 1;
            // Adding 100000 keeps the identities at six digits up to 899,999 ewes, so their text
            // order is the order of the animal numbers: E100002 comes before E100010, where E2
            // would come after E10. The list is read in the order of STRSORT and the other tables
            // by animal number, and plainPrint can merge them in one pass only while the two
            // orders agree.
            a.IDENNUMB = "E" + std::to_string(100000 + n);
            a.BRDCODE = "DOP";
            a.GENDER = female;
            a.INHRDSTATUS = alive;
            a.BRTDATE = today.addDays(-(1400 + pick(400)));
            a.LACTNUMB = lactations;
            a.LASTCALFDATE = today.addDays(-(20 + pick(100)));
            animal->insert();
            work->clear();
            work.rec().STRSORT = a.IDENNUMB;
            work.rec().ANIMNUMB = n;
            work.rec().IDENNUMB = a.IDENNUMB;
            work.rec().LACTNUMB = lactations;
            work->insert();
            for (std::uint16_t l = 1; l <= lactations; ++l) {
                lambing->clear();
                lambing.rec().BNOTNUMB = ++notice;
                lambing.rec().ANIMNUMB = n;
                lambing.rec().LACTNUMB = l;
                // Lactation 3 began 20 to 79 days ago, lactation 2 a year earlier, 385 to 444
                // days, and lactation 1 750 to 809 days ago, so the ranges do not overlap and a
                // later lactation has the later lambing date.
                lambing.rec().CALFDATE = today.addDays(-(20 + 365 * (lactations - l) + pick(60)));
                lambing.rec().PROGBORN = 1;
                lambing.rec().Remarks = "Lambed unaided";
                lambing->insert();
            }
            for (int h = 0; h < 8; ++h) {
                cycle->clear();
                auto& c = cycle.rec();
                c.OESNUMB = ++oestrus;
                c.ANIMNUMB = n;
                // h / 3 rounds down, so heats 0 to 2 fall in lactation 3, heats 3 to 5 in
                // lactation 2 and heats 6 and 7 in lactation 1. The dates go back 30 days a heat
                // with at most 4 days of play, so heat 0 is the newest and no two change places.
                c.LACTNUMB = static_cast<std::uint16_t>(lactations - h / 3);
                c.OESDATE = today.addDays(-(10 + 30 * h + pick(5)));
                c.OESTIME = Time::fromHms(6 + pick(12), 0);
                c.OESCODE = observed;
                c.MATDATE = c.OESDATE;
                c.MATTIME = Time::fromHms(18, 0);
                c.IMPREGNATION = ai;
                // Heat 0 is 10 to 14 days old, and a diagnosis 35 days after it would lie in the
                // future, so it gets none. Heat 1, 40 to 44 days old, was diagnosed 5 to 9 days
                // ago. The undiagnosed case of the card is therefore met at each ewe's newest
                // heat.
                if (h > 0) {
                    c.PDDATE = c.OESDATE.addDays(35);
                    c.PDRESULT = pick(2) == 0 ? 1 : 0;
                }
                c.OesRemarks = "Standing heat";
                cycle->insert();
            }
            for (int w = 0; w < 3; ++w) {
                weighing->clear();
                weighing.rec().ANIMNUMB = n;
                weighing.rec().MEASDATE = today.addDays(-(30 * w + 1));
                // The units carry one decimal: 550 to 749 are weights of 55.0 to 74.9. The
                // condition scores below go from 2.5 to 3.4 in the same way.
                weighing.rec().WEIGHT = Decimal::fromUnits(550 + pick(200), 1);
                weighing->insert();
                height->clear();
                height.rec().ANIMNUMB = n;
                height.rec().MEASDATE = weighing.rec().MEASDATE;
                height.rec().HEIGHT = static_cast<std::uint16_t>(60 + pick(20));
                height->insert();
            }
            score->clear();
            score.rec().ANIMNUMB = n;
            score.rec().EVALDATE = today.addDays(-(1 + pick(30)));
            score.rec().CONDSCORE = Decimal::fromUnits(25 + pick(10), 1);
            score->insert();
            ailment->clear();
            // One ailment a ewe makes ail rise with the animal number. plainPrint relies on that:
            // it reads examinations and treatments by ailment number, only forwards, so the
            // ailment numbers must rise along the order in which it meets the ailments.
            ailment.rec().AILNUMB = ++ail;
            ailment.rec().ANIMNUMB = n;
            ailment.rec().LACTNUMB = lactations;
            ailment.rec().AILDATE = a.LASTCALFDATE.addDays(10);
            ailment.rec().AHNUMBER = 1;
            ailment.rec().FUPTYPE = "N";
            ailment->insert();
            exam->clear();
            exam.rec().PPENUMB = ail;
            exam.rec().AILNUMB = ail;
            // The examination has the ailment's own date, because plainPrint takes an examination
            // only when the two dates are equal.
            exam.rec().EXAMDATE = ailment.rec().AILDATE;
            exam.rec().Remarks = "Clean";
            exam->insert();
            treatment->clear();
            treatment.rec().TRTNUMB = ail;
            treatment.rec().AILNUMB = ail;
            treatment.rec().TREATDATE = ailment.rec().AILDATE;
            treatment.rec().DPENNUMB = 1;
            treatment.rec().DOSAGE = Decimal::fromUnits(50, 1);
            treatment->insert();
        }
        scope.commit();
    }

};

Flock& flock()
{
    return bench::shared<Flock>();
}


using bench::peakResidentMiB;
using bench::ResidentWatch;
using bench::countPages;

// The timed runs and the check of the twin share this call, so the cards compared are the cards
// measured. BM_EweCardsListAndPrintMemory gives the same arguments with a context of its own, and
// a change of the arguments here has to be made there too.
void printCards(Flock& f, reports::ReportHost& host)
{
    reports::PrintAttentionsFDR(*f.ctx, host, 11, f.today, f.today, "A", "A", "A", {1, 1, 0, 0, 0, 1}, f.today);
}

void BM_EweCards(benchmark::State& state)
{
    Flock& f = flock();
    ResidentWatch watch;
    for (auto _ : state) {
        // Each pass has a new host, so the page document of one pass is gone before the next is
        // printed, while the watch set before the loop covers all five. Without a previewed
        // document countPages is given a null pointer.
        reports::HeadlessReportHost host;
        printCards(f, host);
        countPages(state, host.previewed() ? &*host.previewed() : nullptr);
    }
    state.counters["riseMiB"] = watch.riseMiB();
}
BENCHMARK(BM_EweCards)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cards run as the program runs them, the preview their end: page 1,
// then paging to page 50,000.
void BM_EweCardsPreview(benchmark::State& state)
{
    Flock& f = flock();
    bench::measurePreview(state, f.port, 50000, [&](reports::ReportHost& host) { printCards(f, host); });
}
BENCHMARK(BM_EweCardsPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

// The cards saved as a PDF from the document the run made, page by page.
void BM_EweCardsPdf(benchmark::State& state)
{
    Flock& f = flock();
    bench::measurePdf(state, f.folder.dir / "cards.pdf", [&](reports::ReportHost& host) { printCards(f, host); });
}
BENCHMARK(BM_EweCardsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list's Compile (no filter) and its Print as the window runs them (the
// print's work rows made from the list, then the cards to the preview), on
// a connection of their own as a program that has just logged in has it:
// each step's rise of the whole process over its resident memory just before
// it (a figure at 2,000, 20,000 and 100,000 ewes is one run each).
void BM_EweCardsListAndPrintMemory(benchmark::State& state)
{
    Flock& f = flock();
    double compileRise = 0;
    double printRise = 0;
    std::uint32_t listed = 0;
    std::uint32_t cards = 0;
    std::size_t pages = 0;
    for (auto _ : state) {
        auto db = dict::openDataSet(f.paths, OpenMode::Existing);
        DataContext ctx(*db, f.errors);
        {
            // The block ends this watch before the print's begins. handBackFreed runs just ahead
            // of each watch, so the figure a rise starts from is taken after it and not before.
            bench::handBackFreed();
            ResidentWatch watch;
            // A compile that gives no number counts as 0 ewes. It has to come first, since the
            // print's rows are made from the list it leaves behind.
            listed = batch::compileAnimalFilter(ctx, batch::VetFilter{}, f.today, {}).value_or(0);
            compileRise = watch.riseMiB();
        }
        reports::HeadlessReportHost host;
        bench::handBackFreed();
        ResidentWatch watch;
        // The work rows must be there before the cards are printed, as the cards walk them. Both
        // steps lie in one watch, so print_rise_MiB holds the rows and the page document together.
        cards = batch::fillEweCardRows(ctx, f.today);
        reports::PrintAttentionsFDR(ctx, host, 11, f.today, f.today, "A", "A", "A", {1, 1, 0, 0, 0, 1}, f.today);
        pages = host.previewed() ? host.previewed()->pageCount() : 0;
        printRise = watch.riseMiB();
    }
    state.counters["listed"] = listed;
    state.counters["cards"] = cards;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["compile_rise_MiB"] = compileRise;
    state.counters["print_rise_MiB"] = printRise;
}
BENCHMARK(BM_EweCardsListAndPrintMemory)->Unit(benchmark::kMillisecond)->Iterations(1);


// One table of the hand-written print, read along its order, only the
// columns the cards use of it: its rows are taken while their first column
// named (`by`) holds the value asked for. Where each column stands is
// found once, before any row.
struct Merged {
    sqlite3_stmt* st = nullptr;
    bench::UsedColumns used;
    // Position of the first column named, the key that each() compares. It must also be the first
    // column of the order, or the rows of one value would not lie together.
    int by = 0;
    // True while a row is waiting to be read. The constructor already takes the first row, so
    // users read before they step. It must be asked before each further step, as SQLite starts a
    // finished statement over when it is stepped again.
    bool more = false;

    Merged(sqlite3* plain, const std::string& table, const std::string& order, bench::UsedColumns columns)
        : used(std::move(columns))
    {
        if (sqlite3_prepare_v2(plain, used.select(table, "ORDER BY " + order).c_str(), -1, &st, nullptr) != SQLITE_OK) {
            // A table that cannot be read ends the program, since a print with fewer rows would
            // take less time and spoil the ratio.
            std::fprintf(stderr, "the print by hand could not read %s: %s\n", table.c_str(), sqlite3_errmsg(plain));
            std::exit(1);
        }
        by = at(used.names.front());
        step();
    }
    ~Merged() { sqlite3_finalize(st); }
    Merged(const Merged&) = delete;
    Merged& operator=(const Merged&) = delete;
    int at(std::string_view column) const { return static_cast<int>(used.at(column)); }
    void step() { more = sqlite3_step(st) == SQLITE_ROW; }
    std::int64_t integer(int column) const { return sqlite3_column_int64(st, column); }
    // The rows of `value` in turn, each handed to `row`.
    template <class Row>
    void each(std::int64_t value, Row&& row)
    {
        while (more && integer(by) < value) step();
        // The rows with a lower key were passed over above, and the read stops on the first row
        // beyond the value, which waits for the next call. With keys 1, 1, 3, asking for 1 gives
        // two rows, for 2 none and for 3 one. The values asked for must therefore rise; a value
        // asked for twice gives nothing the second time.
        while (more && integer(by) == value) {
            row();
            step();
        }
    }
    // A text column without its trailing blanks.
    std::string text(int column) const
    {
        // BandText gives -1 for a field that has no column here; its text comes from elsewhere or
        // stays empty.
        if (column < 0) return {};
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        // The text is asked for before its length, because reading a number as text converts it
        // and the length must be that of the converted text. A null column gives a null pointer
        // and length 0, and so an empty text.
        std::string_view v(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return std::string(v);
    }
    static std::string date(std::int64_t days, bool fourDigitYear = false)
    {
        const Date d(static_cast<std::int32_t>(days));
        if (d.isNull()) return {};
        const auto ymd = d.ymd();
        char out[16];
        if (fourDigitYear) std::snprintf(out, sizeof out, "%02d/%02d/%04d", ymd.day % 100, ymd.month % 100, ymd.year % 10000 % 10000);
        else std::snprintf(out, sizeof out, "%02d/%02d/%02d", ymd.day % 100, ymd.month % 100, ymd.year % 100);
        return out;
    }
    // A number as a picture of `picture`'s kind shows it, written out by
    // hand: dates and times, numbers with their decimal and leading zeros.
    static std::string shown(std::int64_t v, std::string_view picture)
    {
        // A picture ending in B leaves zero blank. back() needs a picture that is not empty: the
        // callers here write theirs out, and the overload for a column sends empty pictures to
        // text() before it gets here.
        if (v == 0 && picture.back() == 'B') return {};
        char out[24];
        switch (picture[0]) {
        case 'd': return date(v, picture.starts_with("d06"));
        case 't':
            // The unit is a hundredth of a second, 360000 to the hour and 6000 to the minute:
            // 2,340,000 gives 6 hours and 390 minutes, of which 30 are left over, so 06:30.
            std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(v / 360000 % 24), static_cast<int>(v / 6000 % 60));
            return out;
        default:
            if (picture.find('.') != std::string_view::npos) {
                // The number is stored without its point and has one decimal: 655 is shown as
                // 65.5. Only pictures for non-negative values with one decimal fit here.
                std::snprintf(out, sizeof out, "%lld.%lld", static_cast<long long>(v / 10), static_cast<long long>(v % 10));
                return out;
            }
            // n02 asks for two digits with leading zeros, so 3 is shown as 03. The digit after the
            // 0 is the width, and the size is tested first so that it is there to read.
            if (picture.size() > 2 && picture[1] == '0') {
                std::snprintf(out, sizeof out, "%0*lld", picture[2] - '0', static_cast<long long>(v));
                return out;
            }
            // The width of a picture such as n6B is left out. It would only put blanks in front,
            // and pageText drops blanks on both sides when the two prints are compared.
            return std::to_string(v);
        }
    }
    std::string shown(int column, std::string_view picture) const
    {
        if (column < 0) return {};
        if (picture.empty() || picture[0] == 's' || sqlite3_column_type(st, column) != SQLITE_INTEGER) return text(column);
        return shown(integer(column), picture);
    }
};

// Where each field of a band finds its text: a column of `from` named as
// the field (after `prefix`), or as `variables` name it for a variable.
struct BandText {
    const reports::Band* band;
    // One entry for each control of the band, in the same order, so a control's position finds its
    // column; -1 stands for none. band points into the layout, which must outlive this object.
    std::vector<int> column;

    BandText(const reports::Band* of, const Merged& from, std::string_view prefix,
             std::initializer_list<std::pair<std::string_view, std::string_view>> variables = {})
        : band(of)
    {
        // For the prefix ADREP the field ADREP:CALFDATE is cut after the colon at position 5,
        // leaving CALFDATE. The column must be among those read, which bandColumns sees to by
        // choosing its columns with the same test. The size is tested before the colon, so that a
        // field equal to the prefix is not read past its end.
        for (const reports::Control& c : band->controls) {
            std::string_view field = c.text;
            int at = -1;
            if (c.kind == reports::ControlKind::Field && !prefix.empty() && field.starts_with(prefix) &&
                field.size() > prefix.size() && field[prefix.size()] == ':')
                at = from.at(field.substr(prefix.size() + 1));
            for (const auto& [variable, column] : variables)
                if (field == variable) at = from.at(column);
            column.push_back(at);
        }
    }
    std::string of(const Merged& from, std::size_t i) const { return from.shown(column[i], band->controls[i].picture); }
    std::size_t control(std::string_view name) const
    {
        for (std::size_t i = 0; i < band->controls.size(); ++i)
            if (band->controls[i].text == name) return i;
        return band->controls.size();
    }
};

// The columns of `decl` a band's fields name after `prefix` (its fields
// as "ADREP:CALFDATE"), with `more` first.
bench::UsedColumns bandColumns(const reports::Band* band, std::string_view prefix, std::initializer_list<const char*> more)
{
    bench::UsedColumns used;
    // These names go first because Merged takes the first column as its merge key, so the list
    // handed in has to begin with that key.
    for (const char* name : more) used.names.emplace_back(name);
    for (const reports::Control& c : band->controls) {
        const std::string_view field = c.text;
        if (c.kind != reports::ControlKind::Field || !field.starts_with(prefix) || field.size() <= prefix.size() ||
            field[prefix.size()] != ':')
            continue;
        const std::string column(field.substr(prefix.size() + 1));
        if (std::find(used.names.begin(), used.names.end(), column) == used.names.end()) used.names.push_back(column);
    }
    return used;
}

// A small table read whole once, by its number: the code tables, the
// operators, the health activities and the dispensary items.
std::map<std::int64_t, std::pair<std::string, std::string>> readNumbered(sqlite3* plain, const std::string& sql)
{
    // The query must give three columns, the number and two texts; a table with a single text adds
    // an empty one. If a number comes twice, the later row stays.
    std::map<std::int64_t, std::pair<std::string, std::string>> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr);
    const auto text = [&](int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        std::string v(t ? t : "");
        while (!v.empty() && v.back() == ' ') v.pop_back();
        return v;
    };
    while (sqlite3_step(st) == SQLITE_ROW) out[sqlite3_column_int64(st, 0)] = {text(1), text(2)};
    sqlite3_finalize(st);
    return out;
}

// The tables the cards print from, each read along the key the card walks
// and only in the columns the cards use of it.
struct CardTables {
    // f has to stand first: members are initialised in the order they are declared, and each table
    // below reads f to open its statement. All ten are prepared and moved to their first row when
    // a CardTables is made.
    Flock& f;
    std::string table(const TableDecl& decl) const { return f.db->tableSql(decl).qualifiedName(); }
    static bench::UsedColumns workColumns()
    {
        bench::UsedColumns used{{"ANIMNUMB"}};
        for (const std::string& name : reports::eweCardWorkFields()) {
            // A name is cut after its colon, and one without a colon stays whole, because find
            // then gives npos and npos + 1 is 0.
            std::string column = name.substr(name.find(':') + 1);
            if (std::find(used.names.begin(), used.names.end(), column) == used.names.end())
                used.names.push_back(std::move(column));
        }
        return used;
    }

    Merged work{f.plain, f.db->tableSql(WRKTAB01_decl, f.ctx->workInstanceFor(WRKTAB01_decl)).qualifiedName(),
                "STRSORT, rowid", workColumns()};
    Merged master{f.plain, table(ADATA01A_decl), "ANIMNUMB",
                  {{"ANIMNUMB", "LACTNUMB", "BLACKMARK1", "BLACKMARK2", "BLACKMARK3"}}};
    Merged lambings{f.plain, table(ADREP01A_decl), "ANIMNUMB, CALFDATE DESC, PROGIDEN DESC",
                    bandColumns(reports::eweCardLayout().band("lambing"), "ADREP",
                                {"ANIMNUMB", "BRTSTATUS", "DYSTOKIA", "IMPREGNATION", "GENDER", "SIRENUMB", "PROGNUMB",
                                 "Remarks"})};
    // The order gives the newest lactation first and the newest heat first within it, which
    // plainPrint needs to see where a lactation begins and which heat is its newest.
    Merged heats{f.plain, table(ADREP02A_decl), "ANIMNUMB, LACTNUMB DESC, OESDATE DESC, OESTIME DESC",
                 bandColumns(reports::eweCardLayout().band("heat"), "ADOES",
                             {"ANIMNUMB", "OESCODE", "IMPREGNATION", "UTERUSSTATUS", "SIRENUMB", "OESHOPRNUMB",
                              "MATHOPRNUMB", "PDRESULT", "RECHECK", "OesRemarks", "MatRemarks", "PDRemarks"})};
    Merged mass{f.plain, table(ADGRW01A_decl), "ANIMNUMB, MEASDATE DESC", {{"ANIMNUMB", "WEIGHT"}}};
    Merged height{f.plain, table(ADGRW02A_decl), "ANIMNUMB, MEASDATE DESC", {{"ANIMNUMB", "HEIGHT"}}};
    Merged score{f.plain, table(ADGRW03A_decl), "ANIMNUMB, EVALDATE DESC", {{"ANIMNUMB", "CONDSCORE"}}};
    Merged ailments{f.plain, table(ADMED01A_decl), "ANIMNUMB, LACTNUMB DESC, AILDATE DESC",
                    {{"ANIMNUMB", "AILNUMB", "LACTNUMB", "AILDATE", "AHNUMBER"}}};
    // Examinations and treatments are keyed by ailment, not by animal, so they are merged inside
    // the walk through a ewe's ailments.
    Merged exams{f.plain, table(ADMED01F_decl), "AILNUMB, EXAMDATE",
                 {{"AILNUMB", "EXAMDATE", "UTERUSSTS", "ROCLSTS", "ROFOLSTS", "ROVARYSTS", "LOCLSTS", "LOFOLSTS",
                   "LOVARYSTS", "Remarks"}}};
    Merged treatments{f.plain, table(ADMED01B_decl), "AILNUMB, TREATDATE, TREATTIME", {{"AILNUMB", "DPENNUMB", "DOSAGE"}}};

    // Each table with the one it is, for the reads alone.
    std::vector<std::pair<Merged*, const TableDecl*>> all()
    {
        return {{&work, &WRKTAB01_decl},       {&master, &ADATA01A_decl}, {&lambings, &ADREP01A_decl},
                {&heats, &ADREP02A_decl},      {&mass, &ADGRW01A_decl},   {&height, &ADGRW02A_decl},
                {&score, &ADGRW03A_decl},      {&ailments, &ADMED01A_decl}, {&exams, &ADMED01F_decl},
                {&treatments, &ADMED01B_decl}};
    }
};

// The cards by hand: every table read once along the key the card walks,
// only the columns the cards use of it, merged ewe by ewe with the list's
// work rows, and laid out on a page a ewe with the cards' bands.
bench::PlainPages plainPrint(Flock& f)
{
    const reports::ReportLayout& layout = reports::eweCardLayout();
    const auto table = [&](const TableDecl& decl) { return f.db->tableSql(decl).qualifiedName(); };
    const reports::Band* lambingBand = layout.band("lambing");
    const reports::Band* heatBand = layout.band("heat");
    const reports::Band* headerBand = layout.band(reports::BandKind::PageHeader);
    CardTables tables{f};
    Merged& work = tables.work;
    Merged& master = tables.master;
    Merged& lambings = tables.lambings;
    Merged& heats = tables.heats;
    Merged& mass = tables.mass;
    Merged& height = tables.height;
    Merged& score = tables.score;
    Merged& ailments = tables.ailments;
    Merged& exams = tables.exams;
    Merged& treatments = tables.treatments;
    // The codes, operators, activities and items, read once.
    const auto codes = readNumbered(f.plain, "SELECT SCNUMBER, SYSCODE, '' FROM " + table(GDSCDE99_decl));
    const auto userCodes = readNumbered(f.plain, "SELECT UCNUMBER, USERCODE, UCDESCRIP FROM " + table(GUSCDE99_decl));
    const auto operators = readNumbered(f.plain, "SELECT HOPRNUMB, HOPRIDEN, '' FROM " + table(GUHOPR99_decl));
    const auto activities = readNumbered(f.plain, "SELECT AHNUMBER, AHACODE, '' FROM " + table(GUSER02A_decl));
    const auto items = readNumbered(f.plain, "SELECT DPENNUMB, DPENDESC, '' FROM " + table(GUSER02B_decl));
    // A number the table does not have, such as 0 for a code left open, gives an empty text, so
    // the field stays blank.
    const auto of = [](const auto& known, std::int64_t number, bool second = false) {
        const auto at = known.find(number);
        return at == known.end() ? std::string() : second ? at->second.second : at->second.first;
    };
    const auto code = [&](const Merged& from, int column) { return of(codes, from.integer(column)); };
    // AHACODE is read as text and turned back into the number of a system code. The 0 in front
    // changes no number, 12 stays 12, but lets an empty text count as 0, where stoll would throw.
    const auto category = [&](std::int64_t activity) {
        const auto at = activities.find(activity);
        return at == activities.end() ? std::string() : of(codes, std::stoll("0" + at->second.first));
    };
    // Another animal's identity and state, when a record names one.
    sqlite3_stmt* other = nullptr;
    sqlite3_prepare_v2(f.plain, ("SELECT IDENNUMB, INHRDSTATUS, OUTDATE FROM " + table(ADATA01A_decl) + " WHERE ANIMNUMB = ?").c_str(),
                       -1, &other, nullptr);
    struct Other {
        std::string identity;
        std::int64_t status = 0, out = 0;
    };
    const auto animal = [&](std::int64_t number) {
        Other o;
        if (number == 0) return o;
        sqlite3_bind_int64(other, 1, number);
        if (sqlite3_step(other) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(other, 0));
            o.identity = t ? t : "";
            while (!o.identity.empty() && o.identity.back() == ' ') o.identity.pop_back();
            o.status = sqlite3_column_int64(other, 1);
            o.out = sqlite3_column_int64(other, 2);
        }
        // The statement is prepared once and used for each animal, so it must be reset before the
        // next bind, which SQLite refuses on a statement still in progress. The identity was
        // copied before, as its text is no longer good after the reset.
        sqlite3_reset(other);
        return o;
    };

    const BandText lambing(lambingBand, lambings, "ADREP", {{"LOC:REMARKS", "Remarks"}});
    const BandText heat(heatBand, heats, "ADOES");
    const BandText header(headerBand, work, "WRK1");
    const reports::Band& examBand = *layout.band("examination");
    const auto none = [](std::size_t) { return std::string(); };
    const std::size_t lambBrt = lambing.control("LOC:BRTSTATUS"), lambDys = lambing.control("LOC:DYSTOKIA"),
                      lambImp = lambing.control("LOC:IMPREGNATION"), lambSire = lambing.control("LOC:SIREIDEN"),
                      lambGender = lambing.control("LOC:GENDER"), lambProgeny = lambing.control("LOC:PROGIDEN"),
                      lambStatus = lambing.control("LOC:PROGSTATUS"), lambOut = lambing.control("LOC:PROGOUTDATE");
    // The positions are used to index a heat's texts further down, so each of these names has to
    // be a control of the heat band.
    const std::size_t heatObs = heat.control("LOC:OESCODE"), heatImp = heat.control("LOC:IMPREGNATION"),
                      heatUterus = heat.control("LOC:UTERUS"), heatSire = heat.control("LOC:SIREIDEN"),
                      heatSpotter = heat.control("LOC:SPOTTER"), heatInseminator = heat.control("LOC:INSEMINATOR"),
                      heatServices = heat.control("LOC:SERVICES"), heatResult = heat.control("LOC:PDRESULT"),
                      heatDays = heat.control("LOC:DAYSINLAMB"), heatRemarks = heat.control("LOC:REMARKS");
    const int masterLactation = master.at("LACTNUMB"), lambLactation = lambings.at("LACTNUMB"),
              lambDate = lambings.at("CALFDATE"), lambBrtColumn = lambings.at("BRTSTATUS"),
              lambDysColumn = lambings.at("DYSTOKIA"), lambImpColumn = lambings.at("IMPREGNATION"),
              lambGenderColumn = lambings.at("GENDER"), lambSireColumn = lambings.at("SIRENUMB"),
              lambProgenyColumn = lambings.at("PROGNUMB");
    const int heatLactation = heats.at("LACTNUMB"), heatDate = heats.at("OESDATE"), heatMating = heats.at("MATDATE"),
              heatPd = heats.at("PDDATE"), heatPdResult = heats.at("PDRESULT"), heatRecheck = heats.at("RECHECK"),
              heatObsColumn = heats.at("OESCODE"), heatImpColumn = heats.at("IMPREGNATION"),
              heatUterusColumn = heats.at("UTERUSSTATUS"), heatSireColumn = heats.at("SIRENUMB"),
              heatSpotterColumn = heats.at("OESHOPRNUMB"), heatInseminatorColumn = heats.at("MATHOPRNUMB"),
              heatOes = heats.at("OesRemarks"), heatMat = heats.at("MatRemarks"), heatPdRemarks = heats.at("PDRemarks");
    const int massColumn = mass.at("WEIGHT"), heightColumn = height.at("HEIGHT"), scoreColumn = score.at("CONDSCORE");
    const int ailNumber = ailments.at("AILNUMB"), ailLactation = ailments.at("LACTNUMB"), ailDate = ailments.at("AILDATE"),
              ailActivity = ailments.at("AHNUMBER");
    const int examDate = exams.at("EXAMDATE"), examRemarks = exams.at("Remarks");
    const int treatItem = treatments.at("DPENNUMB"), treatDosage = treatments.at("DOSAGE");
    // The order is that of kStatus in the examination's print further down: the two lists are
    // matched by position, so a change in one needs the same change in the other.
    const std::array<int, 7> examStatus{exams.at("UTERUSSTS"), exams.at("ROCLSTS"), exams.at("ROFOLSTS"),
                                        exams.at("ROVARYSTS"), exams.at("LOCLSTS"), exams.at("LOFOLSTS"),
                                        exams.at("LOVARYSTS")};
    // 6 means that the control is no comment. c from 0 to 5 pairs the code and the description of
    // the three marks: c = 3 gives 3 / 2 + 1 = 2 and an odd rest, so LOC:CMT2DESC. comments is
    // filled in the same order.
    std::vector<std::size_t> headerComment(headerBand->controls.size(), 6);
    std::size_t headerTitle = 0, headerMass = 0, headerHeight = 0, headerScore = 0;
    for (std::size_t i = 0; i < headerBand->controls.size(); ++i) {
        const std::string& name = headerBand->controls[i].text;
        for (std::size_t c = 0; c < 6; ++c)
            if (name == "LOC:CMT" + std::to_string(c / 2 + 1) + (c % 2 ? "DESC" : "CODE")) headerComment[i] = c;
        if (name == "LOC:HEAD00") headerTitle = i;
        if (name == "LOC:MASS") headerMass = i;
        if (name == "LOC:HEIGHT") headerHeight = i;
        if (name == "LOC:CONDSCORE") headerScore = i;
    }
    bench::PlainPages out(layout);
    std::string mass0, height0, score0;
    std::array<std::string, 6> comments;
    // Each printed band is handed this function too. It reads the work row and the texts above by
    // reference, when it is called, so they must hold the current ewe's values before her first
    // band is printed.
    const auto headerText = [&](std::size_t i) {
        if (i == headerTitle) return std::string("Ewe Card");
        if (headerComment[i] < 6) return comments[headerComment[i]];
        if (i == headerMass) return mass0;
        if (i == headerHeight) return height0;
        if (i == headerScore) return score0;
        return header.of(work, i);
    };
    const auto band = [&](const char* name) { out.print(*layout.band(name), none, headerText); };
    // A ewe's heats, newest first in each lactation, as the services and
    // days in lamb are worked out over her lactation's heats; their texts
    // kept from one ewe to the next.
    struct Heat {
        std::int64_t lactation, date, mating, pd, result, recheck;
        std::vector<std::string> texts;
    };
    std::vector<Heat> heatsOf;
    // Only the first heatCount entries belong to the current ewe. heatsOf does not shrink, so the
    // entries behind them may still hold an earlier ewe's heats and must not be read.
    std::size_t heatCount = 0;
    std::map<std::int64_t, std::int64_t> lambed;   // lactation -> date
    for (; work.more; work.step()) {
        const std::int64_t ewe = work.integer(work.by);
        bool found = false;
        std::int64_t current = 0;
        master.each(ewe, [&] {
            found = true;
            current = master.integer(masterLactation);
            for (std::size_t c = 0; c < 3; ++c) {
                const std::int64_t mark = master.integer(master.at("BLACKMARK" + std::to_string(c + 1)));
                comments[2 * c] = of(userCodes, mark);
                comments[2 * c + 1] = of(userCodes, mark, true);
            }
        });
        // A listed ewe without a master record gets no page. Her rows in the other tables stay
        // unread until the next ewe's calls of each() pass over them.
        if (!found) continue;
        // The figures are emptied for each ewe, or one without measurements would show those of
        // the ewe before. The newest row comes first and a zero is shown as blank, so a newest
        // weight of 0 before an older 62.5 gives 62.5.
        mass0 = height0 = score0 = {};
        mass.each(ewe, [&] { if (mass0.empty()) mass0 = mass.shown(massColumn, "n5.1B"); });
        height.each(ewe, [&] { if (height0.empty()) height0 = height.shown(heightColumn, "n3B"); });
        score.each(ewe, [&] { if (score0.empty()) score0 = score.shown(scoreColumn, "n3.1B"); });
        // any tells whether the section at hand has printed a row, and so whether its heading is
        // still due; printed tells whether one of the sections has, for the band DETAIL2 at the
        // end.
        bool printed = false, any = false;
        lambed.clear();
        lambings.each(ewe, [&] {
            if (!any) band("lambingHeading");
            any = true;
            // emplace keeps the entry that is there, so of several lambings in one lactation, as
            // with twins, the first met counts, and with the newest first that is the latest date.
            // The examinations count their days from it.
            lambed.emplace(lambings.integer(lambLactation), lambings.integer(lambDate));
            const Other progeny = animal(lambings.integer(lambProgenyColumn));
            // A lambing without a gender shows neither the progeny's state nor its date out, even
            // where the progeny has a record.
            const bool sexed = lambings.integer(lambGenderColumn) != 0;
            out.print(
                *lambing.band,
                [&](std::size_t i) {
                    if (i == lambBrt) return code(lambings, lambBrtColumn);
                    if (i == lambDys) return code(lambings, lambDysColumn);
                    if (i == lambImp) return code(lambings, lambImpColumn);
                    if (i == lambGender) return code(lambings, lambGenderColumn);
                    if (i == lambSire) return animal(lambings.integer(lambSireColumn)).identity;
                    if (i == lambProgeny) return progeny.identity;
                    if (i == lambStatus) return sexed ? of(codes, progeny.status) : std::string();
                    if (i == lambOut) return sexed ? Merged::shown(progeny.out, "d05B") : std::string();
                    return lambing.of(lambings, i);
                },
                headerText);
        });
        if (any) band("DETAIL1");
        printed |= any;
        any = false;
        heatCount = 0;
        const std::int64_t listed = work.integer(work.at("LACTNUMB"));
        heats.each(ewe, [&] {
            const std::int64_t l = heats.integer(heatLactation);
            // Heats of a lactation later than the one in the list's work row are left out. The
            // ones kept are collected first and printed afterwards, because a heat's number of
            // services needs the older heats of its lactation, which come after it in this order.
            if (l > listed) return;
            if (heatCount == heatsOf.size()) heatsOf.emplace_back();
            Heat& h = heatsOf[heatCount++];
            // The texts are moved out and back in with the new figures, so the vector of this slot
            // keeps its memory. The loop below writes over every entry, so nothing of an earlier
            // heat stays.
            h = {l, heats.integer(heatDate), heats.integer(heatMating), heats.integer(heatPd), heats.integer(heatPdResult),
                 heats.integer(heatRecheck), std::move(h.texts)};
            h.texts.resize(heat.band->controls.size());
            for (std::size_t i = 0; i < h.texts.size(); ++i) h.texts[i] = heat.of(heats, i);
            h.texts[heatObs] = code(heats, heatObsColumn);
            h.texts[heatImp] = code(heats, heatImpColumn);
            h.texts[heatUterus] = code(heats, heatUterusColumn);
            h.texts[heatSire] = animal(heats.integer(heatSireColumn)).identity;
            h.texts[heatSpotter] = of(operators, heats.integer(heatSpotterColumn));
            h.texts[heatInseminator] = of(operators, heats.integer(heatInseminatorColumn));
            std::string remarks = heats.text(heatOes);
            if (remarks.find(kNominatedSire) != std::string::npos) remarks = common::STRIPMEMOTEXT(1, remarks, kNominatedSire);
            for (const int more : {heatMat, heatPdRemarks}) {
                const std::string line = heats.text(more);
                if (line.empty()) continue;
                // Parts are joined by a line break only where the text before does not end in one
                // already, and an empty part adds nothing. A break left at the very end is taken
                // off afterwards with both its characters.
                if (!remarks.empty() && remarks.back() != '\r' && remarks.back() != '\n') remarks += "\r\n";
                remarks += line;
            }
            if (remarks.size() >= 2 && remarks.back() == '\n') remarks.resize(remarks.size() - 2);
            h.texts[heatRemarks] = std::move(remarks);
        });
        for (std::size_t i = 0; i < heatCount; ++i) {
            Heat& h = heatsOf[i];
            if (i == 0) band("reproductionHeading");
            const bool newest = i == 0 || heatsOf[i - 1].lactation != h.lactation;
            // Counts the ewe's matings in this lactation up to and including this one. With heats
            // mated 10, 40 and 70 days ago, the oldest shows 1, the middle one 2 and the newest 3.
            // A heat without a mating keeps 0, printed as blank.
            std::int64_t services = 0;
            if (h.mating != 0)
                for (std::size_t o = 0; o < heatCount; ++o)
                    services += heatsOf[o].lactation == h.lactation && heatsOf[o].mating != 0 && heatsOf[o].mating <= h.mating;
            const std::int64_t since = f.today.count() - h.date;
            const std::string inLamb = std::to_string(since);
            std::string result, days;
            // Only the newest heat of a lactation can show days, and only when that lactation is
            // the ewe's current one. They are counted from the heat, not the mating. At 40 days,
            // no diagnosis gives (40), a positive one + and 40, a recheck R and (40), a negative
            // one - and no days.
            if (newest) {
                if (h.mating != 0) {
                    const bool now = h.lactation == current;
                    if (h.pd == 0) {
                        if (now) days = "(" + inLamb + ")";
                    } else if (h.result != 0) {
                        result = "+";
                        if (now) days = inLamb;
                    } else if (h.recheck != 0) {
                        result = "R";
                        if (now) days = "(" + inLamb + ")";
                    } else {
                        result = "-";
                    }
                }
            } else if (h.pd != 0) {
                result = h.result != 0 ? "+" : h.recheck != 0 ? "R" : "-";
            }
            h.texts[heatServices] = services ? std::to_string(services) : std::string();
            h.texts[heatResult] = std::move(result);
            h.texts[heatDays] = std::move(days);
            out.print(*heat.band, [&](std::size_t c) { return h.texts[c]; }, headerText);
            // The closing band follows the last heat of each lactation; lactations of 3, 3 and 2
            // heats get it after the third, sixth and eighth. The test for the last heat stands
            // first, because the entry behind it is not this ewe's and may not exist.
            if (i + 1 == heatCount || heatsOf[i + 1].lactation != h.lactation) band("DETAIL1");
        }
        any = heatCount > 0;
        printed |= any;
        any = false;
        ailments.each(ewe, [&] {
            const std::int64_t ail = ailments.integer(ailNumber);
            const std::string kind = category(ailments.integer(ailActivity));
            // An ailment passed over here leaves its examinations and treatments unread; the calls
            // of each() for the next ailment step past them, its number being higher.
            if (ailments.integer(ailLactation) > listed || (kind != "PPE" && kind != "OVA")) return;
            std::array<std::string, 7> statuses;
            std::string remarks;
            bool examined = false;
            exams.each(ail, [&] {
                // For PPE the first examination on the ailment's own date is taken. The return
                // goes on to the next row, so the rest of this ailment's examinations are read
                // past.
                if (kind != "PPE" || exams.integer(examDate) != ailments.integer(ailDate) || examined) return;
                examined = true;
                for (std::size_t s = 0; s < 7; ++s) statuses[s] = of(userCodes, exams.integer(examStatus[s]));
                remarks = exams.text(examRemarks);
            });
            std::string given;
            bool first = true;
            treatments.each(ail, [&] {
                // The heading is written before the first treatment. The first item then begins a
                // new line and later ones follow after a semicolon: on 1 May 2024 this gives
                // "Treatments during Post Partum Examination on 01/05/2024:-" and below it
                // "Oxytetracycline (5.0)".
                if (first)
                    given = (kind == "PPE" ? "Treatments during Post Partum Examination on "
                                           : "Treatments during Pregnancy Determination on ") +
                            Merged::date(ailments.integer(ailDate), true) + ":-";
                const auto item = items.find(treatments.integer(treatItem));
                if (item != items.end())
                    given += (first ? "\r\n" : " ;   ") + item->second.first + " (" +
                             treatments.shown(treatDosage, "n8.1B") + ")";
                first = false;
            });
            if (!remarks.empty()) given += (given.empty() ? "" : "\r\n") + ("Remarks: " + remarks);
            const bool anyStatus = std::any_of(statuses.begin(), statuses.end(), [](const std::string& s) { return !s.empty(); });
            // Nothing found means no row, and this comes before the heading so that a section with
            // no row gets no heading either.
            if (!anyStatus && given.empty()) return;
            const auto lamb = lambed.find(ailments.integer(ailLactation));
            // Days from the lambing of the same lactation to the ailment's date: a lambing on 1
            // May and an ailment on 21 May give 20. Without a lambing, or on the very day, the
            // field is blank.
            const std::string days =
                lamb == lambed.end() ? std::string() : Merged::shown(ailments.integer(ailDate) - lamb->second, "n6B");
            if (!any) band("examinationHeading");
            any = true;
            out.print(
                examBand,
                [&](std::size_t i) {
                    const std::string& name = examBand.controls[i].text;
                    if (name == "LOC:EXALACT") return Merged::shown(ailments.integer(ailLactation), "n02");
                    if (name == "LOC:EXATYPE") return kind;
                    if (name == "LOC:EXADATE") return Merged::shown(ailments.integer(ailDate), "d06B");
                    if (name == "LOC:EXADAYS") return days;
                    if (name == "LOC:EXATEXT") return given;
                    static constexpr std::string_view kStatus[] = {"LOC:UTS", "LOC:RCL", "LOC:RFOL", "LOC:ROVA",
                                                                   "LOC:LCL", "LOC:LFOL", "LOC:LOVA"};
                    for (std::size_t s = 0; s < 7; ++s)
                        if (name == kStatus[s]) return statuses[s];
                    return std::string();
                },
                headerText);
        });
        if (any) band("DETAIL1");
        printed |= any;
        // A ewe with nothing in the three sections still gets this band, and her page is ended all
        // the same, so the page of an empty card is not lost.
        if (!printed) band("DETAIL2");
        out.endPage();
    }
    sqlite3_finalize(other);
    return out;
}

void BM_EweCardsPlainPrint(benchmark::State& state)
{
    Flock& f = flock();
    std::size_t items = 0, pages = 0;
    for (auto _ : state) {
        const bench::PlainPages out = plainPrint(f);
        // Counted as the cards' pages are, without reading them back.
        pages = out.document().pageCount();
        // Set back in each pass, so the counter holds the items of one print and not the sum of
        // five.
        items = 0;
        for (std::size_t p = 0; p < pages; ++p) items += out.document().pages.itemCount(p);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_EweCardsPlainPrint)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows the print by hand reads, read alone: each column by its type.
void BM_EweCardsPlainRead(benchmark::State& state)
{
    Flock& f = flock();
    ResidentWatch watch;
    for (auto _ : state) {
        // Made anew in each pass, as the statements run forwards once. Preparing them and finding
        // their first rows therefore counts in the time, as it does in plainPrint.
        CardTables tables{f};
        for (const auto& [table, decl] : tables.all()) {
            const std::vector<ColumnKind> kinds = table->used.kinds(*f.db, *decl);
            // The first row is already there when the loop starts, so a row is read before the
            // step, and an empty table is not read at all.
            for (; table->more; table->step()) bench::readTyped(table->st, kinds);
        }
    }
    state.counters["riseMiB"] = watch.riseMiB();
    state.counters["peakMiB"] = peakResidentMiB();
}
BENCHMARK(BM_EweCardsPlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// A page's text as both prints give it: the texts of its items above the
// footer in their order, without the blanks and line breaks where a text
// was wrapped, and how many lines and boxes it draws.
std::string pageText(const reports::Page& page)
{
    const double footer = reports::eweCardLayout().footer.y;
    std::string out;
    std::size_t drawn = 0;
    for (const reports::PageItem& item : page.items) {
        const auto* t = std::get_if<reports::TextItem>(&item);
        if (!t) {
            ++drawn;
            continue;
        }
        if (t->y >= footer) continue;
        for (const char c : t->text)
            if (c != ' ' && c != '\r' && c != '\n') out += c;
    }
    return out + " and " + std::to_string(drawn) + " lines and boxes";
}

// The print by hand gives the cards the engine prints: the same pages with
// the same texts. Checked once, so that a twin that prints less is never
// the measure.
void BM_EweCardsTwinAgrees(benchmark::State& state)
{
    Flock& f = flock();
    for (auto _ : state) {
        reports::HeadlessReportHost host;
        printCards(f, host);
        const bench::PlainPages plain = plainPrint(f);
        const reports::PageDocument* engine = host.previewed() ? &*host.previewed() : nullptr;
        const std::size_t pages = engine ? engine->pageCount() : 0;
        // The page counts are compared first, so that the loop below can load the same page number
        // from both documents.
        if (pages != plain.document().pageCount()) {
            state.SkipWithError(("the print by hand gives " + std::to_string(plain.document().pageCount()) +
                                 " pages, the cards " + std::to_string(pages))
                                    .c_str());
            // SkipWithError only marks the run as failed; the benchmark library lets the code run
            // on, so the loop has to be left by hand.
            break;
        }
        for (std::size_t p = 0; p < pages; ++p) {
            const std::string cards = pageText(engine->pages.load(p)), twin = pageText(plain.document().pages.load(p));
            if (cards == twin) continue;
            std::fprintf(stderr, "page %zu of the cards:\n%s\nby hand:\n%s\n", p + 1, cards.c_str(), twin.c_str());
            state.SkipWithError(("the print by hand differs from the cards on page " + std::to_string(p + 1)).c_str());
            // Leaves the pages at the first difference, so the output shows one page of each print
            // and not every page after it.
            break;
        }
        state.counters["pages"] = static_cast<double>(pages);
    }
}
BENCHMARK(BM_EweCardsTwinAgrees)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // The preview is a window and the PDF is drawn with its fonts: drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication chooses its platform when it is made, so the variable has to be set before this
    // line; a platform the caller has set is kept. It also takes Qt's own arguments out of argv
    // before the benchmark library looks at the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::string label = "ewe cards, " + std::to_string(kEwes) + " ewes";
    vlk::bench::RatioReporter reporter("ewe cards / a print by hand, plain SQLite reading and laying out their rows",
                                       [&](const std::string& name) {
                                           if (name != "BM_EweCards") return std::pair<std::string, std::string>{};
                                           return std::pair<std::string, std::string>{"BM_EweCardsPlainPrint", label};
                                       });
    // The cards are paired a second time, here with the reads alone, so their cost beyond fetching
    // the rows shows as well.
    reporter.alsoAgainst("BM_EweCards", "BM_EweCardsPlainRead", "against the reads alone, " + label);
    return reporter.runRounds();
}
