/*
 * Saves a changed flock/breed row and shifts the expected lamb dates of its pregnant ewes by the
 * difference in average gestation. The question comes first, then an outer write scope takes the
 * row, and the shift runs in a scope nested in it. The new values come from the HDATA01B buffer
 * and the old average from `asRead`, so both must be intact when the save starts. Warnings
 * gathered on the way are shown after the commit.
 */
#include "settings/flockbreedstandards.h"

#include <map>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/flockbreedparameters.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::string_view kBreedStandardsProcedure = FlockBreedStandardsProcedure;

// The three-character codes of the numbers met, each read once.
class CodeCache {
public:
    explicit CodeCache(DataContext& ctx) : ctx_(ctx) {}
    // The reference stays good while later numbers are added, because a std::map does not move its
    // elements. The ewe loop relies on this: it holds the status code while it looks up the
    // gender.
    const std::string& operator()(std::uint16_t number)
    {
        auto at = codes_.find(number);
        if (at == codes_.end()) at = codes_.emplace(number, common::GetExtSystemCodeData(ctx_, number)).first;
        return at->second;
    }

private:
    DataContext& ctx_;
    std::map<std::uint16_t, std::string> codes_;
};

}  // namespace

int saveFlockBreedStandards(DataContext& ctx, void* asRead)
{
    // The question is an argument of the write, so it is answered before the write opens its
    // scope, and no transaction waits on the user.
    return writeFlockBreedStandards(ctx, asRead, askToMoveLambDates(ctx, asRead));
}

bool askToMoveLambDates(DataContext& ctx, const void* asRead)
{
    const HDHBT::Record& now = ctx.access<HDATA01B>().rec();
    // An unchanged average ends the test here with false, and the user is not asked.
    return now.AVGGESTATION != static_cast<const HDHBT::Record*>(asRead)->AVGGESTATION &&
           ctx.errors().port().message(GestationQuestion, GestationQuestionCaption, Icon::Question,
                                       Button::Yes | Button::No, Button::Yes) == Button::Yes;
}

int writeFlockBreedStandards(DataContext& ctx, void* asRead, bool moveLambDates)
{
    auto row = ctx.access<HDATA01B>();
    // A copy, because the write below replaces the contents of `asRead` with the new row. The old
    // average is needed after that, and so is the whole old row if the scope is undone.
    const HDHBT::Record read = *static_cast<const HDHBT::Record*>(asRead);
    const HDHBT::Record& now = row.rec();
    UserPort& port = ctx.errors().port();
    const bool adjust = moveLambDates;

    std::vector<std::string> warnings;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, kBreedStandardsProcedure, 2, "HDATA01B");
        int rc = writeFlockBreedParameters(ctx, asRead, kBreedStandardsProcedure, 2);
        if (rc == 0 && adjust) {
            auto moved = AdjustExpectedLambDates(ctx, now.HRDNUMB, now.BRDCODE, read.AVGGESTATION, now.AVGGESTATION);
            // No value means the user cancelled; turning it into an error code makes the row just
            // written roll back too.
            if (moved)
                warnings = std::move(*moved);
            else
                rc = ErrorCode::Cancelled;
        }
        if (rc != 0) {
            // Rolled back: the row as read is still what is stored.
            if (rc != ErrorCode::ChangedByOther) *static_cast<HDHBT::Record*>(asRead) = read;
            // Leaving without a commit undoes the scope, the row's own update included.
            return rc;
        }
        common::commitOrHalt(scope, ctx, kBreedStandardsProcedure, 2, "HDATA01B");
    }
    for (const std::string& warning : warnings) port.message(warning, "Warning", Icon::Exclamation, Button::Ok);
    return 0;
}

std::optional<std::vector<std::string>> AdjustExpectedLambDates(DataContext& ctx, std::uint16_t flock,
                                                                std::string_view breed, std::uint16_t oldAverage,
                                                                std::uint16_t newAverage)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kBreedStandardsProcedure, 3, "ADATA01A");
    auto animals = ctx.access<ADATA01A>();
    const auto rowids = animals->rowidsWhere(ADAMD::FLKNUMBBRDCODEK.index,
                                             {SqlValue(std::int64_t{flock}), SqlValue(std::string(clip(breed)))});
    if (!rowids)
        common::GLOBALERRORHANDLER(ctx, kBreedStandardsProcedure, 3, 1, ErrorCode::DataError, "ADATA01A", ctx.db().errorText(),
                                   "Unable to Logout Relevant Table(s)");
    CodeCache code(ctx);
    std::vector<std::string> warnings;
    ProgressScope progress(ctx.errors().port(), kBreedStandardsProcedure, static_cast<std::int64_t>(rowids->size()));
    std::int64_t done = 0;
    for (const std::int64_t rowid : *rowids) {
        // A cancel leaves this scope uncommitted, so the dates already moved in earlier turns of
        // the loop are undone as well.
        if (!progress.step(++done)) return std::nullopt;
        if (const int rc = animals->fetchRowid(rowid); rc != 0)
            common::haltOnFailedRead(animals.manager(), kBreedStandardsProcedure, 5, rc, "Unable to Update Master Animal Record");
        auto& ewe = animals.rec();
        const std::string& status = code(ewe.INHRDSTATUS);
        // Gender "001" with status "000" or "001" and a pregnancy status other than 0 goes on;
        // another animal of the breed is passed over without a warning.
        if (code(ewe.GENDER) != "001" || (status != "001" && status != "000") || ewe.PREGSTATUS == 0) continue;
        if (ewe.EXPCALFDATE.isNull()) {
            warnings.push_back(std::string(clip(ewe.IDENNUMB)) + std::string(WithoutLambDateText));
            continue;
        }
        // From 147 to 150 days the date moves 3 days later; from 150 to 147 the difference is -3
        // and it moves earlier.
        ewe.EXPCALFDATE = ewe.EXPCALFDATE.addDays(static_cast<std::int32_t>(newAverage) - oldAverage);
        if (const int rc = animals->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kBreedStandardsProcedure, 5, 1, rc, "ADATA01A", ErrorManager::lastError().text,
                                       "Unable to Update Master Animal Record");
    }
    common::commitOrHalt(scope, ctx, kBreedStandardsProcedure, 4, "ADATA01A");
    return warnings;
}

}  // namespace vlk::settings
