// Ewe cards for 2,000 ewes (VLK_BENCH_ANIMALS sets how many) with about
// twenty history records each (three lambings, eight heats with their
// matings and diagnoses, weighings, heights and condition scores, post-partum
// examinations with their treatments), laid out into the page document,
// against a print written by hand: the rows the cards print (the list's
// work rows the cards walk among them) read once with plain SQLite, each
// table in the order of the key the card walks, merged ewe by ewe, and laid
// out on a page a ewe with the cards' bands (its ratio is the one held to
// the goal); and against reading those rows alone.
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
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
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

struct Flock : bench::PlainDataSet<SilentPort> {
    const Date today = Date::fromYmd(2024, 6, 1);

    Flock() : PlainDataSet("ewecards")
    {
        fill();
        openTwin();
    }
    void fill()
    {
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
                c.LACTNUMB = static_cast<std::uint16_t>(lactations - h / 3);
                c.OESDATE = today.addDays(-(10 + 30 * h + pick(5)));
                c.OESTIME = Time::fromHms(6 + pick(12), 0);
                c.OESCODE = observed;
                c.MATDATE = c.OESDATE;
                c.MATTIME = Time::fromHms(18, 0);
                c.IMPREGNATION = ai;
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

    void readAll(const TableDecl& decl, const std::string& order) { bench::readAllRows(plain, *db, decl, order); }
    // The columns of the list's work rows the cards read, as a select list.
    static std::string workColumns()
    {
        std::string list;
        for (const std::string& name : reports::eweCardWorkFields()) {
            const std::string column = name.substr(name.find(':') + 1);
            if (list.find(" " + column + ",") != std::string::npos) continue;
            list += " " + column + ",";
        }
        list.pop_back();
        return list;
    }
    // The list's work rows, in the order the cards walk them.
    void readWorkRows()
    {
        const TableSql& sql = db->tableSql(WRKTAB01_decl, ctx->workInstanceFor(WRKTAB01_decl));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, ("SELECT" + workColumns() + " FROM " + sql.qualifiedName() + " ORDER BY STRSORT, rowid").c_str(), -1,
                           &st, nullptr);
        std::vector<ColumnKind> kinds;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            for (const Column& column : sql.columns())
                if (column.name == sqlite3_column_name(st, c)) kinds.push_back(column.kind);
        while (sqlite3_step(st) == SQLITE_ROW) bench::readTyped(st, kinds);
        sqlite3_finalize(st);
    }
};

Flock& flock()
{
    return bench::shared<Flock>();
}


using bench::peakResidentMiB;
using bench::ResidentWatch;
using bench::countPages;

void printCards(Flock& f, reports::ReportHost& host)
{
    reports::PrintAttentionsFDR(*f.ctx, host, 11, f.today, f.today, "A", "A", "A", {1, 1, 0, 0, 0, 1}, f.today);
}

void BM_EweCards(benchmark::State& state)
{
    Flock& f = flock();
    ResidentWatch watch;
    for (auto _ : state) {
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
            bench::handBackFreed();
            ResidentWatch watch;
            listed = batch::compileAnimalFilter(ctx, batch::VetFilter{}, f.today, {}).value_or(0);
            compileRise = watch.riseMiB();
        }
        reports::HeadlessReportHost host;
        bench::handBackFreed();
        ResidentWatch watch;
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

void BM_EweCardsPlainRead(benchmark::State& state)
{
    Flock& f = flock();
    ResidentWatch watch;
    for (auto _ : state) {
        f.readWorkRows();
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADREP01A_decl, "ANIMNUMB, CALFDATE DESC, PROGIDEN DESC");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB DESC, OESDATE DESC, OESTIME DESC");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE DESC");
        f.readAll(ADGRW02A_decl, "ANIMNUMB, MEASDATE DESC");
        f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE DESC");
        f.readAll(ADMED01A_decl, "ANIMNUMB, LACTNUMB DESC, AILDATE DESC");
        f.readAll(ADMED01F_decl, "AILNUMB, EXAMDATE");
        f.readAll(ADMED01B_decl, "AILNUMB, TREATDATE, TREATTIME");
    }
    state.counters["riseMiB"] = watch.riseMiB();
    state.counters["peakMiB"] = peakResidentMiB();
}
BENCHMARK(BM_EweCardsPlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// One table of the hand-written print, read along its order: its rows are
// taken while their first column (`by`) holds the value asked for.
struct Merged {
    sqlite3_stmt* st = nullptr;
    int by = 0;
    bool more = false;

    Merged(sqlite3* plain, const std::string& table, const std::string& order, const char* column,
           const std::string& columns = " *")
    {
        sqlite3_prepare_v2(plain, ("SELECT" + columns + " FROM " + table + " ORDER BY " + order).c_str(), -1, &st,
                           nullptr);
        by = at(column);
        step();
    }
    ~Merged() { sqlite3_finalize(st); }
    Merged(const Merged&) = delete;
    Merged& operator=(const Merged&) = delete;
    int at(std::string_view column) const
    {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (column == sqlite3_column_name(st, c)) return c;
        return -1;
    }
    void step() { more = sqlite3_step(st) == SQLITE_ROW; }
    // The rows of `value` in turn, each handed to `row`.
    template <class Row>
    void each(std::int64_t value, Row&& row)
    {
        while (more && sqlite3_column_int64(st, by) < value) step();
        while (more && sqlite3_column_int64(st, by) == value) {
            row();
            step();
        }
    }
    std::string text(int column) const
    {
        if (column < 0) return {};
        switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, column));
        case SQLITE_FLOAT: return std::to_string(sqlite3_column_double(st, column));
        default: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            return t ? std::string(t) : std::string();
        }
        }
    }
    std::string date(int column) const
    {
        const Date d(static_cast<std::int32_t>(sqlite3_column_int64(st, column)));
        if (d.isNull()) return {};
        const auto ymd = d.ymd();
        char out[12];
        std::snprintf(out, sizeof out, "%02d/%02d/%02d", ymd.day % 100, ymd.month % 100, ymd.year % 100);
        return out;
    }
    // The column as a picture of `picture`'s kind shows it, written out by
    // hand: dates and times, numbers with their decimal and leading zeros.
    std::string shown(int column, std::string_view picture) const
    {
        if (column < 0) return {};
        if (picture.empty() || sqlite3_column_type(st, column) != SQLITE_INTEGER) return text(column);
        const std::int64_t v = sqlite3_column_int64(st, column);
        if (v == 0 && picture.back() == 'B') return {};
        char out[24];
        switch (picture[0]) {
        case 'd': return date(column);
        case 't':
            if (v == 0) return {};
            std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(v / 360000 % 24), static_cast<int>(v / 6000 % 60));
            return out;
        case 'n':
            if (picture.find('.') != std::string_view::npos) {
                std::snprintf(out, sizeof out, "%lld.%lld", static_cast<long long>(v / 10), static_cast<long long>(v % 10));
                return out;
            }
            if (picture.size() > 2 && picture[1] == '0') {
                std::snprintf(out, sizeof out, "%0*lld", picture[2] - '0', static_cast<long long>(v));
                return out;
            }
            return std::to_string(v);
        default: return text(column);
        }
    }
};

// Where each field of a band finds its text: a column of `from` named as
// the field (after `prefix`), or as `variables` name it for a variable.
struct BandText {
    const reports::Band* band;
    std::vector<int> column;

    BandText(const reports::Band* of, const Merged& from, std::string_view prefix,
             std::initializer_list<std::pair<std::string_view, std::string_view>> variables = {})
        : band(of)
    {
        for (const reports::Control& c : band->controls) {
            std::string_view field = c.text;
            int at = -1;
            if (c.kind == reports::ControlKind::Field && field.starts_with(prefix) && field.size() > prefix.size() &&
                field[prefix.size()] == ':')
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

void BM_EweCardsPlainPrint(benchmark::State& state)
{
    Flock& f = flock();
    const reports::ReportLayout& layout = reports::eweCardLayout();
    const std::string workTable =
        f.db->tableSql(WRKTAB01_decl, f.ctx->workInstanceFor(WRKTAB01_decl)).qualifiedName();
    std::size_t items = 0, pages = 0;
    for (auto _ : state) {
        Merged work(f.plain, workTable, "STRSORT, rowid", "ANIMNUMB", Flock::workColumns());
        Merged master(f.plain, std::string(ADATA01A_decl.label), "ANIMNUMB", "ANIMNUMB");
        Merged lambings(f.plain, std::string(ADREP01A_decl.label), "ANIMNUMB, CALFDATE DESC, PROGIDEN DESC", "ANIMNUMB");
        Merged heats(f.plain, std::string(ADREP02A_decl.label), "ANIMNUMB, LACTNUMB DESC, OESDATE DESC, OESTIME DESC", "ANIMNUMB");
        Merged mass(f.plain, std::string(ADGRW01A_decl.label), "ANIMNUMB, MEASDATE DESC", "ANIMNUMB");
        Merged height(f.plain, std::string(ADGRW02A_decl.label), "ANIMNUMB, MEASDATE DESC", "ANIMNUMB");
        Merged score(f.plain, std::string(ADGRW03A_decl.label), "ANIMNUMB, EVALDATE DESC", "ANIMNUMB");
        Merged ailments(f.plain, std::string(ADMED01A_decl.label), "ANIMNUMB, LACTNUMB DESC, AILDATE DESC", "ANIMNUMB");
        Merged exams(f.plain, std::string(ADMED01F_decl.label), "AILNUMB, EXAMDATE", "AILNUMB");
        Merged treatments(f.plain, std::string(ADMED01B_decl.label), "AILNUMB, TREATDATE, TREATTIME", "AILNUMB");
        const BandText lambing(layout.band("lambing"), lambings, "ADREP", {{"LOC:REMARKS", "Remarks"}});
        const BandText heat(layout.band("heat"), heats, "ADOES", {{"LOC:REMARKS", "OesRemarks"}});
        const BandText exam(layout.band("examination"), ailments, "", {{"LOC:EXALACT", "LACTNUMB"}, {"LOC:EXADATE", "AILDATE"}});
        const BandText header(layout.band(reports::BandKind::PageHeader), work, "WRK1");
        const std::size_t examText = static_cast<std::size_t>(
            std::find_if(exam.band->controls.begin(), exam.band->controls.end(),
                         [](const reports::Control& c) { return c.text == "LOC:EXATEXT"; }) -
            exam.band->controls.begin());
        const auto none = [](std::size_t) { return std::string(); };
        // The system codes, read once.
        std::map<std::int64_t, std::string> codes;
        {
            Merged all(f.plain, f.db->tableSql(GDSCDE99_decl).qualifiedName(), "SCNUMBER", "SCNUMBER");
            for (const int code = all.at("SYSCODE"); all.more; all.step())
                codes[sqlite3_column_int64(all.st, all.by)] = all.text(code);
        }
        const auto code = [&](const Merged& from, int column) {
            const auto at = codes.find(sqlite3_column_int64(from.st, column));
            return at == codes.end() ? std::string() : at->second;
        };
        const std::size_t lambImp = lambing.control("LOC:IMPREGNATION"), heatObs = heat.control("LOC:OESCODE"),
                          heatImp = heat.control("LOC:IMPREGNATION"), heatServices = heat.control("LOC:SERVICES"),
                          heatResult = heat.control("LOC:PDRESULT"), heatDays = heat.control("LOC:DAYSINLAMB");
        const int lambImpColumn = lambings.at("IMPREGNATION"), heatObsColumn = heats.at("OESCODE"),
                  heatImpColumn = heats.at("IMPREGNATION"), heatDate = heats.at("OESDATE"),
                  heatMating = heats.at("MATDATE"), heatPd = heats.at("PDDATE"), heatPdResult = heats.at("PDRESULT");
        bench::PlainPages out(layout);
        std::string mass0, height0, score0;
        const auto headerText = [&](std::size_t i) {
            const std::string& name = header.band->controls[i].text;
            if (name == "LOC:HEAD00") return std::string("Ewe Card");
            if (name == "LOC:MASS") return mass0;
            if (name == "LOC:HEIGHT") return height0;
            if (name == "LOC:CONDSCORE") return score0;
            return header.of(work, i);
        };
        const auto band = [&](const char* name) { out.print(*layout.band(name), none, headerText); };
        for (; work.more; work.step()) {
            const std::int64_t ewe = sqlite3_column_int64(work.st, work.by);
            bool found = false;
            master.each(ewe, [&] { found = true; });
            if (!found) continue;
            mass0 = height0 = score0 = {};
            mass.each(ewe, [&] { if (mass0.empty()) mass0 = mass.shown(mass.at("WEIGHT"), "n5.1B"); });
            height.each(ewe, [&] { if (height0.empty()) height0 = height.shown(height.at("HEIGHT"), "n3B"); });
            score.each(ewe, [&] { if (score0.empty()) score0 = score.shown(score.at("CONDSCORE"), "n3.1B"); });
            bool printed = false, any = false;
            lambings.each(ewe, [&] {
                if (!any) band("lambingHeading");
                any = true;
                out.print(
                    *lambing.band,
                    [&](std::size_t i) { return i == lambImp ? code(lambings, lambImpColumn) : lambing.of(lambings, i); },
                    headerText);
            });
            if (any) band("DETAIL1");
            printed |= any;
            any = false;
            std::int64_t lactation = -1, services = 0;
            const int lactationColumn = heats.at("LACTNUMB");
            heats.each(ewe, [&] {
                if (!any) band("reproductionHeading");
                const std::int64_t l = sqlite3_column_int64(heats.st, lactationColumn);
                if (any && l != lactation) band("DETAIL1");
                const bool newest = l != lactation;
                if (newest) services = 0;
                any = true;
                lactation = l;
                const bool mated = sqlite3_column_int64(heats.st, heatMating) != 0;
                services += mated;
                const bool diagnosed = sqlite3_column_int64(heats.st, heatPd) != 0;
                const std::string result = !diagnosed ? "" : sqlite3_column_int64(heats.st, heatPdResult) != 0 ? "+" : "-";
                const std::int64_t since = f.today.count() - sqlite3_column_int64(heats.st, heatDate);
                out.print(
                    *heat.band,
                    [&](std::size_t i) {
                        if (i == heatObs) return code(heats, heatObsColumn);
                        if (i == heatImp) return code(heats, heatImpColumn);
                        if (i == heatServices) return mated ? std::to_string(services) : std::string();
                        if (i == heatResult) return result;
                        if (i == heatDays) return mated && newest ? "(" + std::to_string(since) + ")" : std::string();
                        return heat.of(heats, i);
                    },
                    headerText);
            });
            if (any) band("DETAIL1");
            printed |= any;
            any = false;
            ailments.each(ewe, [&] {
                const std::int64_t ail = sqlite3_column_int64(ailments.st, ailments.at("AILNUMB"));
                std::string text;
                exams.each(ail, [&] { text = exams.text(exams.at("Remarks")); });
                std::string given;
                treatments.each(ail, [&] {
                    given += (given.empty() ? "Treatments during Post Partum Examination on " +
                                                  ailments.date(ailments.at("AILDATE")) + ":-\r\n"
                                            : " ;   ") +
                             std::string("Oxytetracycline (") + treatments.text(treatments.at("DOSAGE")) + ")";
                });
                if (!text.empty()) given += "\r\nRemarks: " + text;
                if (given.empty()) return;
                if (!any) band("examinationHeading");
                any = true;
                out.print(*exam.band,
                          [&](std::size_t i) { return i == examText ? given : exam.of(ailments, i); }, headerText);
            });
            if (any) band("DETAIL1");
            printed |= any;
            if (!printed) band("DETAIL2");
            out.endPage();
        }
        items = out.items();
        pages = out.document().pageCount();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_EweCardsPlainPrint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // The preview is a window and the PDF is drawn with its fonts: drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::string label = "ewe cards, " + std::to_string(kEwes) + " ewes";
    vlk::bench::RatioReporter reporter("ewe cards / a print by hand, plain SQLite reading and laying out their rows",
                                       [&](const std::string& name) {
                                           if (name != "BM_EweCards") return std::pair<std::string, std::string>{};
                                           return std::pair<std::string, std::string>{"BM_EweCardsPlainPrint", label};
                                       });
    reporter.alsoAgainst("BM_EweCards", "BM_EweCardsPlainRead", "against the reads alone, " + label);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
