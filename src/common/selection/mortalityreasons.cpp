/*
 * Fills two linked work tables, categories and their reasons, and turns the rows picked from them
 * into a pair of numbers. TABNUMB is the link: it holds the category's system code number in both
 * tables. The fill empties both tables before it adds rows in a single transaction. The choice is
 * read from the two record buffers, not from the tables, so it depends on what those buffers hold
 * when it is called.
 */
#include "common/selection/mortalityreasons.h"

#include <string_view>
#include <vector>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kMortalityReasonProcedure = "SelMortalityReason";

// A text key value as the table stores it.
SqlValue stored(const TableDecl& decl, FieldId field, std::string_view text)
{
    // Fits the text to the field's declared length, then drops trailing blanks, so that it
    // compares equal to the stored key.
    return std::string(clip(assignString(text, decl.fields[static_cast<std::size_t>(field.index)].textLength())));
}

}  // namespace

void emptyMortalityReasonRows(DataContext& ctx)
{
    EMPTYWORKTABLE05(ctx, kMortalityReasonProcedure);
    EMPTYWORKTABLE06(ctx, kMortalityReasonProcedure);
}

void fillMortalityReasonRows(DataContext& ctx)
{
    emptyMortalityReasonRows(ctx);
    WriteScope tx(ctx.db(), Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kMortalityReasonProcedure, 1, "WRKTAB05,WRKTAB06");
    TableManager& codes = ctx.manager(GDSCDE99_decl);
    TableManager& users = ctx.manager(GUSCDE99_decl);
    auto cats = ctx.access<WRKTAB05>();
    auto reasons = ctx.access<WRKTAB06>();
    // Only the category part of the key is given, which leaves breed and code open. The row ids
    // are collected up front and each row is read into a local record, so the nested reads below
    // do not disturb this loop.
    const std::vector<std::int64_t> mocc =
        rowidsOrHalt(codes, GDSCDZ::CATEGORYBREEDSYSCODEK.index, {stored(GDSCDE99_decl, GDSCDZ::CATEGORY, "MOCC")},
                     kMortalityReasonProcedure, 2, "Unable to Read System Code record");
    for (std::int64_t rowid : mocc) {
        GDSCDZ::Record code;
        // A row that cannot be read is passed over, and its reasons with it.
        if (codes.readStored(rowid, &code) != 0) continue;
        cats->clear();
        cats.rec().TABNUMB = code.SCNUMBER;
        cats.rec().MOCCNUMB = code.SCNUMBER;
        cats.rec().MOCCCODE = code.SYSCODE;
        cats.rec().MOCCDESC = code.SCDESCRIP;
        if (const int rc = cats->tryInsert(); rc != 0)
            GLOBALERRORHANDLER(ctx, kMortalityReasonProcedure, 2, 1, rc, "WRKTAB05", calcsupport::writeErrorText(),
                               "Unable to Add Work Table record");
        // The system code's own text serves as the category of the user codes. A code with no user
        // codes still keeps its category row, just without reasons.
        const std::vector<std::int64_t> under =
            rowidsOrHalt(users, GUUCDZ::CATEGORYUSERCODEK.index, {stored(GUSCDE99_decl, GUUCDZ::CATEGORY, code.SYSCODE)},
                         kMortalityReasonProcedure, 3, "Unable to Read User Code record");
        for (std::int64_t u : under) {
            GUUCDZ::Record user;
            if (users.readStored(u, &user) != 0) continue;
            reasons->clear();
            // The parent's number, not the user code's: under category 41 every reason carries
            // TABNUMB 41.
            reasons.rec().TABNUMB = code.SCNUMBER;
            reasons.rec().FLDNUMB = user.UCNUMBER;
            reasons.rec().MORCNUMB = user.UCNUMBER;
            reasons.rec().FLDNAME = user.USERCODE;
            reasons.rec().MORCCODE = user.USERCODE;
            reasons.rec().MORCDESC = user.UCDESCRIP;
            if (const int rc = reasons->tryInsert(); rc != 0)
                GLOBALERRORHANDLER(ctx, kMortalityReasonProcedure, 3, 1, rc, "WRKTAB06", calcsupport::writeErrorText(),
                                   "Unable to Add Work Table record");
        }
    }
    commitOrHalt(tx, ctx, kMortalityReasonProcedure, 1, "WRKTAB05,WRKTAB06");
}

MortalityChoice chosenMortalityReason(DataContext& ctx)
{
    // Copies of the current buffers; no row is read here, so call this before anything else loads
    // or clears them.
    const WRK5::Record cat = ctx.access<WRKTAB05>().rec();
    const WRK6::Record why = ctx.access<WRKTAB06>().rec();
    MortalityChoice choice;
    if (cat.TABNUMB != 0) choice.category = static_cast<std::uint16_t>(cat.TABNUMB);
    // The two buffers can disagree, so the link is checked. Category 41 with reason 7 listed under
    // 41 gives 41 and 7; if the reason is listed under 52, it gives 41 and 0. The test for 0 stops
    // two empty buffers from matching each other.
    if (clip(cat.MOCCCODE) != "UNK" && why.TABNUMB == cat.TABNUMB && cat.TABNUMB != 0) choice.reason = why.MORCNUMB;
    return choice;
}

}  // namespace vlk::common
