#include "readerfiles/importerrorlog.h"

#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

std::uint32_t nextNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    auto last = ctx.access<WRK01TAB>();
    last->clear();
    last->setOrder(WRK1Z::INTNUMBK);
    const int rc = last->previous();
    if (rc == 0) return last.rec().INTNUMB + 1;
    if (rc != ErrorCode::NoRecord)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                   "Unable to Read Work Table record");
    return 1;
}

}  // namespace

void addImportError(DataContext& ctx, const ImportErrorRow& row, std::string_view procedure,
                    std::uint16_t readStep, std::uint16_t addStep)
{
    const std::uint32_t number = row.number != 0 ? row.number : nextNumber(ctx, procedure, readStep);
    auto log = ctx.access<WRKTAB01>();
    log->clear();
    log.rec().INTNUMB = number;
    log.rec().ANIMNUMB = row.number;
    log.rec().IDENNUMB = assignString(row.identity, 14);
    log.rec().ERRORMSG = assignString(row.message, 125);
    log.rec().STRSORT = row.sortText.empty() ? padded(row.identity, 14) : assignString(row.sortText, 255);
    if (const int rc = log->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, addStep, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                   "Unable to Add Work Table record");
}

}  // namespace vlk::readerfiles
