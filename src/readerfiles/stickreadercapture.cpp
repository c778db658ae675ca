#include "readerfiles/stickreadercapture.h"

#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProc = kCaptureWindow;

constexpr ReaderCategory kCategories[] = {ReaderCategory::Pregnancy, ReaderCategory::Weight,
                                          ReaderCategory::Condition, ReaderCategory::Famacha, ReaderCategory::Dag};

void mark(WRK2::Record& row, ReaderCategory c, bool select)
{
    row.*readerMarks(c).selected = select && maySelect(row, c) ? 1 : select ? row.*readerMarks(c).selected : 0;
}

void put(DataContext& ctx, TableManager& rows, std::uint16_t step)
{
    if (const int rc = rows.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kProc, step, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
}

}  // namespace

bool maySelect(const WRK2::Record& row, ReaderCategory c)
{
    if (row.*readerMarks(c).error != 0) return false;
    switch (c) {
    case ReaderCategory::Pregnancy: {
        const std::string status(clip(row.PREGSTS));
        return status == "O" || status == "P" || status == "R";
    }
    case ReaderCategory::Weight: return !row.WEIGHT.isZero() && !row.WEIGHT.isNegative();
    case ReaderCategory::Condition: return !row.CONDSCORE.isZero() && !row.CONDSCORE.isNegative();
    case ReaderCategory::Famacha: return row.FAMACHA != 0;
    case ReaderCategory::Dag: break;
    }
    return row.DAGSCORE != 0;
}

bool markReaderRow(DataContext& ctx, std::int64_t rowid, ReaderCategory c, bool select)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kProc, select ? 16 : 21, "WRK02TAB");
    auto rows = ctx.access<WRKTAB02>();
    if (rows->fetchRowid(rowid) != 0 || rows.rec().ANIMNUMB == 0) return false;
    mark(rows.rec(), c, select);
    put(ctx, rows.manager(), static_cast<std::uint16_t>((select ? 15 : 20) + static_cast<int>(c)));
    common::commitOrHalt(scope, ctx, kProc, select ? 16 : 21, "WRK02TAB");
    return true;
}

void markAllReaderRows(DataContext& ctx, const CategoryChoice& categories, bool select)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kProc, select ? 5 : 7, "WRK02TAB");
    auto rows = ctx.access<WRKTAB02>();
    rows->clear();
    rows->setOrder(WRK2::ANIMNUMBK);
    while (rows->next() == 0) {
        for (ReaderCategory c : kCategories)
            if (categories[static_cast<std::size_t>(c) - 1]) mark(rows.rec(), c, select);
        put(ctx, rows.manager(), select ? 6 : 8);
    }
    common::commitOrHalt(scope, ctx, kProc, select ? 5 : 7, "WRK02TAB");
}

ReaderCounts countReaderRows(DataContext& ctx)
{
    ReaderCounts counts;
    auto rows = ctx.access<WRKTAB02>();
    rows->clear();
    rows->setOrder(WRK2::INTNUMBK);
    while (rows->next() == 0) {
        ++counts.rows;
        for (ReaderCategory c : kCategories) {
            const std::size_t i = static_cast<std::size_t>(c) - 1;
            if (rows.rec().*readerMarks(c).selected == 1) ++counts.selected[i];
            if (rows.rec().*readerMarks(c).posted == 1) ++counts.posted[i];
        }
    }
    return counts;
}

std::string_view responsibilityCode(ReaderCategory c)
{
    constexpr std::string_view codes[] = {"006", "012", "014", "022", "024"};
    return codes[static_cast<std::size_t>(c) - 1];
}

std::string_view responsibilityWarning(ReaderCategory c)
{
    constexpr std::string_view texts[] = {
        "This Operator does not have the Pregnancy Determination Responsibility",
        "This Operator does not have the Mass Measurements Responsibility",
        "This Operator does not have the Body Condition Score Responsibility",
        "This Operator does not have the Famacha (Eye Anaemia) Responsibility",
        "This Operator does not have the DAG (Tail Soiling) Responsibility",
    };
    return texts[static_cast<std::size_t>(c) - 1];
}

std::string checkReaderOperator(DataContext& ctx, ReaderCategory c, std::uint16_t flockOperator)
{
    constexpr std::string_view missing[] = {
        "Unable the Read Pregnancy Determination Responsibility System Code Record",
        "Unable the Read Mass Measurements Responsibility System Code Record",
        "Unable the Read Body Condition Score Responsibility System Code Record",
        "Unable the Read Famacha (Eye Anaemia) Responsibility System Code Record",
        "Unable the Read DAG (Tail Soiling) Responsibility System Code Record",
    };
    if (flockOperator == 0) return {};
    const std::size_t i = static_cast<std::size_t>(c) - 1;
    if (common::holdsResponsibility(ctx, flockOperator, responsibilityCode(c), kProc,
                                    static_cast<std::uint16_t>(9 + i), missing[i]))
        return {};
    return std::string(responsibilityWarning(c));
}

std::string nothingPostedWarning(ReaderCategory c)
{
    constexpr std::string_view what[] = {"PD Results", "Weights", "Body Condition Scores",
                                         "Eye Anameia (Famacha) Scores", "Tail Soiling (DAG) Scores"};
    const std::string w(what[static_cast<std::size_t>(c) - 1]);
    return "There is not any Animals whose " + w + " were Posted.\rFirst Post the " + w +
           " before an Analysis can be Printed!";
}

}  // namespace vlk::readerfiles
