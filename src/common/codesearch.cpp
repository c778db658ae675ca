/*
 * Looks up one system code record, by category, breed and code or by number, and hands the outcome
 * back as a value instead of ending the procedure. Both lookups fill the key fields, fetch, and
 * let finish turn the fetch's code into either the record's data or an error text. A caller that
 * cannot go on without the record passes that outcome to EndOnFailedRead, which halts the
 * procedure.
 */
#include "common/codesearch.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

std::string readError(DataContext& ctx, int rc)
{
    return rc == ErrorCode::NoRecord ? std::string("Record Not Found") : ctx.db().errorText();
}

SystemCodeRead finish(DataContext& ctx, Table<GDSCDE99>& c, int rc)
{
    SystemCodeRead r;
    r.rc = rc;
    if (rc == 0) {
        r.number = c.rec().SCNUMBER;
        r.code = c.rec().SYSCODE;
    } else {
        // Taken ahead of the clear, so the text is this fetch's whatever the clear does.
        r.error = readError(ctx, rc);
        c->clear();
    }
    return r;
}

}  // namespace

SystemCodeRead FindSystemCode(DataContext& ctx, std::string_view category, std::string_view breed,
                              std::string_view code)
{
    auto c = ctx.access<GDSCDE99>();
    c.rec().CATEGORY = assignString(category, 4);
    c.rec().BRDCODE = assignString(breed, 3);
    c.rec().SYSCODE = assignString(code, 3);
    // The fetch runs before finish is entered and c goes in by reference, so finish sees the
    // record just loaded.
    return finish(ctx, c, c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK));
}

SystemCodeRead FindSystemCodeNumber(DataContext& ctx, std::uint16_t number)
{
    auto c = ctx.access<GDSCDE99>();
    c.rec().SCNUMBER = number;
    return finish(ctx, c, c->fetch(GDSCDZ::SCNUMBERK));
}

void EndOnFailedRead(DataContext& ctx, TableManager& table, std::string_view procedure, std::uint16_t step, int code,
                     const std::string& message)
{
    const std::string error = readError(ctx, code);
    table.clear();
    // An alias is logged under the label of the table it stands for.
    const TableDecl& decl = table.decl().aliasOf ? *table.decl().aliasOf : table.decl();
    GLOBALERRORHANDLER(ctx, procedure, step, 1, code, decl.label, error, message);
}

void EndOnFailedRead(DataContext& ctx, const SystemCodeRead& read, std::string_view procedure, std::uint16_t step,
                     const std::string& message)
{
    GLOBALERRORHANDLER(ctx, procedure, step, 1, read.rc, GDATA02A::decl().label, read.error, message);
}

}  // namespace vlk::common
