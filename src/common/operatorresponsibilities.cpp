/*
 * Answers which responsibilities a flock operator holds. An operator's rows carry the number of a
 * system code, so each question joins the two tables: holdsResponsibility goes from a code to its
 * number and tests for one row, while the other two functions walk the operator's rows and turn
 * each number into its code. A number without a system code ends the procedure, whereas an
 * operator without rows is a normal answer.
 */
#include "common/operatorresponsibilities.h"

#include <algorithm>
#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// The most codes that GetFlockOperatorResponsibilities lists; CheckFOprResponsibility has no such
// limit.
constexpr std::size_t kMostCodes = 50;

// Reads the responsibility's system code into GDSCDE99; the error handler
// ends the procedure when it is missing.
std::string responsibilityCode(DataContext& ctx, std::uint16_t number, std::string_view procedure,
                               std::uint16_t step, const std::string& quoted)
{
    auto code = ctx.access<GDSCDE99>();
    code->clear();
    code.rec().SCNUMBER = number;
    fetchOrHalt(code.manager(), GDSCDZ::SCNUMBERK, procedure, step,
                "Unable to Read Responsibility System Code record (" + quoted + ")");
    return std::string(clip(code.rec().SYSCODE));
}

}  // namespace

// The two reads are judged differently. The code itself must exist, or the procedure ends with the
// caller's missingCode text; the operator's row may be absent, and any failure to read it answers
// false.
bool holdsResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                         std::string_view procedure, std::uint16_t step, std::string_view missingCode)
{
    auto rspc = ctx.access<GDSCDE99>();
    rspc->clear();
    rspc.rec().CATEGORY = "RSPC";
    rspc.rec().BRDCODE = "000";
    rspc.rec().SYSCODE = code;
    fetchOrHalt(rspc.manager(), GDSCDZ::CATEGORYBREEDSYSCODEK, procedure, step, missingCode);
    auto held = ctx.access<GUSER06B>();
    held->clear();
    held.rec().HOPRNUMB = flockOperator;
    held.rec().RESPCODE = rspc.rec().SCNUMBER;
    return held->fetch(GUHOR::HOPRNUMBRESPCODEK) == 0;
}

std::uint8_t CheckFOprResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view responsibility,
                                     std::string_view second, std::string_view third, std::string_view fourth,
                                     std::string_view fifth)
{
    // The responsibilities are walked through the main buffer, as the forms
    // that call this expect; the caller's record there is put back.
    auto resp = ctx.access<GUSER06B>();
    // Taken before the clear below, which would wipe the caller's record.
    const TableState callers = resp->saveState();

    std::vector<std::string> held;
    resp->clear();
    // The operator number must be in the buffer before the range is set, since the range takes its
    // value from there.
    resp.rec().HOPRNUMB = flockOperator;
    resp->setRange(GUHOR::HOPRNUMBRESPCODEK, 1);
    // responsibilityCode throws when a system code is missing. The caller's buffer is put back on
    // that path too, and the halt then travels on.
    try {
        while (resp->next() == 0)
            held.push_back(responsibilityCode(ctx, resp.rec().RESPCODE, "CheckFOprResponsibility", 2,
                                              std::to_string(resp.rec().RESPCODE)));
    } catch (...) {
        resp->restoreState(callers);
        throw;
    }
    resp->restoreState(callers);
    // binary_search below needs sorted codes, and the walk delivers them in the order of their
    // numbers.
    std::sort(held.begin(), held.end());

    // One match is enough: with "ABC" and "XYZ" held, asking for "QRS" and "XYZ" gives 1. Blank
    // arguments are skipped, so asking for nothing but blanks gives 0.
    for (std::string_view wanted : {responsibility, second, third, fourth, fifth}) {
        const std::string code = assignString(wanted, 3);
        if (trimmed(code).empty()) continue;
        if (std::binary_search(held.begin(), held.end(), code)) return 1;
    }
    return 0;
}

std::string GetFlockOperatorResponsibilities(DataContext& ctx, std::uint16_t flockOperator)
{
    auto op = ctx.access<GUHOPR99>();
    op->clear();
    op.rec().HOPRNUMB = flockOperator;
    // An operator that cannot be read has an empty list, without a message.
    if (op->fetch(GUHOPZ::HOPRNUMBK) != 0) return {};
    const std::string identity(clip(op.rec().HOPRIDEN));

    auto resp = ctx.access<GUSER06BZ>();
    resp->clear();
    resp.rec().HOPRNUMB = flockOperator;
    resp->setRange(GUHORZ::HOPRNUMBRESPCODEK, 1);
    std::string list;
    std::size_t count = 0;
    while (resp->next() == 0) {
        const std::string code = responsibilityCode(ctx, resp.rec().RESPCODE, "GetFlockOperatorResponsibilities",
                                                    1, identity);
        // The fifty-first code raises the count to 51 and is not added. The user is warned, and
        // the list returned holds the first 50.
        if (++count > kMostCodes) {
            ctx.errors().port().message(
                "The Flock Operator (" + identity + ") has more than " + std::to_string(kMostCodes)
                    + " Responsibilities!\rThe Function (GetFlockOperatorResponsibilities) can Handle only "
                    + std::to_string(kMostCodes)
                    + "\rand has therfore NOT selected all the Operator Responsibility Codes!",
                "Warning", Icon::None, Button::Ok);
            break;
        }
        // The separator goes in front of every code but the first, so "ABC" and "XYZ" give
        // "ABC/XYZ".
        if (!list.empty()) list += '/';
        list += code;
    }
    return list;
}

}  // namespace vlk::common
