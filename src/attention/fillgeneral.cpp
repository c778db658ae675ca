/*
 * Fills and prints the comment animals' list and the list of sires with their semen stock. Each
 * list gives fillEntries a callback that turns one attention entry and its animal into a
 * work-table row: BuildAttentionRow first, then the list's own columns. The report is printed once
 * the rows are in; without rows nothing is printed and 0 is returned. The animal-state columns
 * come from an exported function, so another list can fill the same ones.
 */
#include "attention/fillgeneral.h"

#include "attention/printrowdetails.h"
#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/animal/growth.h"
#include "common/datetimeutils.h"
#include "common/textutils.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/GUSER03A.h"
#include "reports/attention/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

constexpr std::string_view kSemenTag = "\"/ Semen Stock";

}  // namespace

void fillAnimalState(DataContext& ctx, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row)
{
    // Days in milk need a non-zero LACTSTATUS and a lambing date to count from; without either,
    // DAYSLACTAT keeps what the row already held.
    if (a.LACTSTATUS != 0 && !a.LASTCALFDATE.isNull())
        row.DAYSLACTAT = common::dayDifference(a.LASTCALFDATE, e.STRDUEDATE);
    row.PRJWEANDATE = a.PROJDRYDATE;
    std::uint16_t sinceService = 0;
    Date heat;
    // One call gives the status, the days since service and the heat, all asked for the due date
    // rather than today. Only the first character of the status goes into the row, and an empty
    // status leaves PREGSTATUS empty.
    const std::string status =
        common::GetPregnancyStatus(ctx, a.ANIMNUMB, e.STRDUEDATE, &sinceService, nullptr, nullptr, nullptr, nullptr, &heat);
    row.DAYSINLAMB = sinceService;
    row.OESDATE = heat;
    row.PREGSTATUS = status.substr(0, 1);
    common::GetMassPrevious(ctx, 1, a.ANIMNUMB, row.WEIGHT, nullptr, a.LASTCALFDATE);
    GetConditionScoreSince(ctx, a.ANIMNUMB, a.LASTCALFDATE, row);
}

std::uint32_t FillAttentionsCOM(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const bool fullDetail = run.choices.reportType == 'F';
    const auto fill = [fullDetail](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        fillAnimalState(ctx, e, a, row);
        std::string description;
        const std::string mark = GetUserCodeText(ctx, e.UATTCODE, &description);
        // The user code replaces whatever remarks the row held: mark "K2" described as "Kicks"
        // gives "K2 - Kicks". An entry whose code has no text keeps the row's remarks as they
        // were.
        if (!mark.empty()) row.Remarks = clipped(mark) + " - " + clipped(description);
        if (fullDetail) GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {207, 208}, {}, fill);
    if (rows == 0) return 0;
    if (fullDetail) printFullDetail(run, 9);
    else reports::PrintAttentionsCOM(run.ctx, run.host, run.window.start, run.window.end,
                                     static_cast<std::uint8_t>(lactations));
    return rows;
}

std::uint32_t FillAttentionsSEM(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        auto stock = ctx.access<ADCSS01A>();
        stock->clear();
        stock.rec().ANIMNUMB = a.ANIMNUMB;
        // A sire without a stock record makes the callback return false before any stock column is
        // set.
        if (stock->fetch(ADSSH::ANIMNUMBK) != 0) return false;
        row.STRAWIDEN = stock.rec().STRAWIDEN;
        row.STRAWCOLOUR = stock.rec().STRAWCOLOUR;
        row.SEMSTOCK = stock.rec().SEMSTOCK;
        row.SEMUSED = stock.rec().SEMUSED;
        // The rule's note of the stock is the row's own column: a sire
        // without an agent's record prints the remarks without it too.
        std::string text = clipped(common::STRIPMEMOTEXT(1, e.Remarks, kSemenTag));
        row.Remarks = text;
        auto agents = ctx.access<ADCSS02A>();
        auto agent = ctx.access<GUSER03A>();
        agents->clear();
        agents.rec().ANIMNUMB = a.ANIMNUMB;
        agents->setRange(ADSSA::ANIMNUMBK, 1);
        while (agents->next() == 0) {
            const auto& s = agents.rec();
            agent->clear();
            agent.rec().AGTNUMB = s.AGTNUMB;
            // An agent number of 0, or one not on file, adds no text; the loop still goes on to
            // the sire's next agent.
            if (s.AGTNUMB != 0 && agent->fetch(GUSAG::AGTNUMBK) == 0) {
                // Starts each agent on a line of its own without a blank line between: "Note" gets
                // a line break before "Company: ", while empty text or text already ending in a
                // break is continued directly.
                if (!text.empty() && !text.ends_with("\r\n")) text += "\r\n";
                const auto& g = agent.rec();
                text += "Company: " + clipped(g.COMPNAME) + ";  Contact: " + clipped(g.CONTACTPER) +
                        ";  Tel: " + clipped(g.TELNUMBER) + ";  Cell: " + clipped(g.CELLNUMBER) +
                        ";  Price: " + clipped(formatPicture(s.CURSEMPRICE, "n7.2")) +
                        ";  Availability: " + clipped(common::FindSystemCodeNumber(ctx, s.SEMAVAIL).description);
            }
            row.Remarks = clipped(text);
        }
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {209, 210}, {}, fill, true, false);
    if (rows == 0) return 0;
    reports::PrintAttentionsSEM(run.ctx, run.host, run.window.start, run.window.end,
                                static_cast<std::uint8_t>(lactations));
    return rows;
}

}  // namespace vlk::attention
