/*
 * Keeps a settings table at one record: opening adds the defaults if the table is empty and then
 * reads the first row into the shared buffer, and writing puts that buffer back. The caller has to
 * keep a copy of the record as read, since the write compares against it.
 */
#include "codes/landscapesettings.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/seed.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::codes {

using namespace vlk::dict;

std::optional<std::int64_t> openLandscapeSettings(DataContext& ctx)
{
    auto settings = ctx.access<GDATA05A>();
    // This first count keeps an ordinary opening free of a write transaction.
    if (settings->recordCount() == 0) {
        WriteScope scope(ctx);
        if (!scope.reportUnlessStarted(ctx.errors(), "GDATA05A")) return std::nullopt;
        // A second user may have added it meanwhile: only an empty table gets one.
        if (settings->recordCount() == 0) {
            settings->clear();
            primeLandscapeSettings(settings->record());
            int rc = settings->tryInsert();
            // The commit runs only after a good insert, so rc holds the first failure of the two.
            if (rc == 0) rc = scope.commit();
            common::GLOBALERRORHANDLER(ctx, LandscapeSettingsProcedure, 1, 1, rc, "GDATA05A",
                                       common::readErrorText(ctx, rc), "Unable to Add Landscape UDR Settings Record");
        }
    }
    // With one record no key is needed: the first row in physical order is the one.
    settings->setPhysicalOrder();
    const int rc = settings->next();
    if (rc != 0) {
        common::GLOBALERRORHANDLER(ctx, LandscapeSettingsProcedure, 2, 0, rc, "GDATA05A",
                                   common::readErrorText(ctx, rc), "Unable to Read Landscape UDR Settings Record");
        return std::nullopt;
    }
    return settings->currentRowid();
}

int writeLandscapeSettings(DataContext& ctx, void* asRead)
{
    TableManager& settings = ctx.manager(GDATA05A::decl());
    const int rc = settings.updateIfUnchanged(asRead);
    // A change by another user goes back to the caller as a code, without the error handler, so
    // the form can deal with it.
    if (rc == 0 || rc == ErrorCode::ChangedByOther) return rc;
    common::GLOBALERRORHANDLER(ctx, LandscapeSettingsProcedure, 3, 1, rc, "GDATA05A", common::readErrorText(ctx, rc),
                               "Unable to Update Landscape UDR Settings Record");
    return rc;
}

}  // namespace vlk::codes
