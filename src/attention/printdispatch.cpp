/*
 * Turns the print choices into calls of the list fillers, which share one FillRun holding the
 * context, the choices and the report host. Report types 'H' and 'V' each run a single list and
 * return with no category recorded. For other types the ticked categories are walked in ascending
 * order, and a table maps each number to its filler and the lactation classes to run. Categories
 * 14 to 17 bypass that table, because their filler depends on the activity report type chosen for
 * the family.
 */
#include "attention/printdispatch.h"

#include "attention/fillbarren.h"
#include "attention/fillexamination.h"
#include "attention/fillgeneral.h"
#include "attention/fillhealthactivity.h"
#include "attention/fillheat.h"
#include "attention/filllists.h"
#include "attention/fillpregnancy.h"
#include "attention/fillproduction.h"
#include "attention/fillvetlist.h"
#include "dictionary/generated/GDATA03A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

using Filler = std::uint32_t (*)(FillRun&, std::uint16_t, LactationClass);

// When theavesThenEwes is set the filler runs once for each of those two classes and lactations is
// ignored; otherwise lactations is passed to the single run.
struct CategoryRun {
    Filler filler = nullptr;
    bool theavesThenEwes = false;
    LactationClass lactations = LactationClass::All;
};

// Category n (1..30) at index n - 1; a null filler is not printed yet.
CategoryRun categoryRun(int category)
{
    // Numbers 14 to 17 fall to the default and yield a null filler. The dispatcher must therefore
    // handle them before it tests for null, or they would be reported as unprinted.
    switch (category) {
    case 1: return {FillAttentions1PD, true};
    case 2: return {FillAttentions2PD, true};
    case 3: return {FillAttentions3PD, true};
    case 4:
        // FillAttentionsPPE takes a fourth argument that Filler has no room for. A lambda without
        // captures converts to the plain function pointer and fixes that argument: 2 here, 1 for
        // category 21.
        return {[](FillRun& r, std::uint16_t c, LactationClass l) { return FillAttentionsPPE(r, c, l, 2); }, false,
                LactationClass::Ewes};
    case 5: return {FillAttentionsHOD, true};
    case 6: return {FillAttentionsBOD, true};
    case 7: return {FillAttentionsNIL, true};
    case 8: return {FillAttentions21D, true};
    case 9: return {FillAttentions42D, true};
    case 10: return {FillAttentionsIRC, true};
    case 11: return {FillAttentionsD4B, true};
    case 12: return {FillAttentionsDTL, true};
    case 13: return {FillAttentionsDTS, true};
    case 18: return {FillAttentionsFUA, false, LactationClass::All};
    case 19: return {FillAttentionsFUM, false, LactationClass::All};
    case 20: return {FillAttentionsMED, false, LactationClass::All};
    case 21:
        return {[](FillRun& r, std::uint16_t c, LactationClass l) { return FillAttentionsPPE(r, c, l, 1); }, false,
                LactationClass::Ewes};
    case 22: return {FillAttentionsDTW, false, LactationClass::Ewes};
    case 23: return {FillAttentionsMAS, true};
    case 24: return {FillAttentionsMTW, false, LactationClass::All};
    case 25: return {FillAttentionsPGV, true};
    case 26: return {FillAttentionsFGV, false, LactationClass::All};
    case 27: return {FillAttentionsBAR, false, LactationClass::All};
    case 28: return {FillAttentionsCOM, false, LactationClass::All};
    case 29: return {FillAttentionsSEM, false, LactationClass::All};
    case 30: return {FillAttentionsUAR, false, LactationClass::All};
    default: return {};
    }
}

}  // namespace

// Reads the first record in physical order. A failed read and a stored zero give the same result,
// and the dispatcher refuses the stockman list for both.
std::uint8_t linesPerPage(DataContext& ctx)
{
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    return p->next() == 0 ? p.rec().LINESPPP : 0;
}

DispatchResult runPrintDispatch(DataContext& ctx, const PrintChoices& choices, reports::ReportHost& host)
{
    DispatchResult result;
    FillRun run{ctx, choices, host};
    if (choices.reportType == 'H') {
        if (linesPerPage(ctx) == 0) {
            result.outcome = DispatchOutcome::NoLinesPerPage;
            return result;
        }
        FillStockmanList(run);
        return result;
    }
    if (choices.reportType == 'V') {
        FillCombinedVetList(run);
        return result;
    }
    for (int n = 1; n <= static_cast<int>(kPrintCategories); ++n) {
        if (!choices.selected[static_cast<std::size_t>(n - 1)]) continue;
        const CategoryRun c = categoryRun(n);
        // The Medical families print a list per activity or one combined list.
        if (n >= 14 && n <= 17) {
            // The family follows from the number: category 14 is family 0 and category 17 is
            // family 3. This relies on the order of the HealthFamily values, and
            // activityReportTypes uses the same index.
            const auto family = static_cast<HealthFamily>(n - 14);
            const std::uint8_t type = choices.activityReportTypes[static_cast<std::size_t>(n - 14)];
            const std::uint16_t code = choices.codes[static_cast<std::size_t>(n - 1)];
            // Type 1 prints per activity; any other value, 0 included, prints the combined list.
            // The last argument is true just for Endocrine with a type other than 2, so type 3
            // sets it and type 2 doesn't.
            if (type == 1) FillAttentionsByActivity(run, family, code, LactationClass::All);
            else FillAttentionsCombined(run, family, code, LactationClass::All,
                                        family == HealthFamily::Endocrine && type != 2);
            result.ran.push_back(n);
            continue;
        }

        if (!c.filler) {
            result.unprinted.push_back(n);
            continue;
        }
        const std::uint16_t code = choices.codes[static_cast<std::size_t>(n - 1)];
        if (c.theavesThenEwes) {
            c.filler(run, code, LactationClass::Theaves);
            // Recorded after each of the two runs, so a category split by class appears twice in
            // the result: category 5 alone gives {5, 5}.
            result.ran.push_back(n);
            c.filler(run, code, LactationClass::Ewes);
        } else {
            c.filler(run, code, c.lactations);
        }
        result.ran.push_back(n);
    }
    return result;
}

}  // namespace vlk::attention
