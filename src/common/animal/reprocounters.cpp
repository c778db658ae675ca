/*
 * Counts a ewe's services in a lactation, and recounts two sets of totals kept on an embryo
 * flushing header: confirmed pregnancies and lambs by gender. Both recounts go from an embryo to
 * its flushing, walk that flushing's transferred embryos, and store the result in the header
 * inside a write scope. They replace the stored totals instead of adding to them, so running one
 * again over unchanged records gives the same figures.
 */
#include "common/animal/reprocounters.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// The counters are single bytes: a count beyond 255 stays at 255 rather than
// wrapping round to a small number.
std::uint8_t byteCount(int count)
{
    return static_cast<std::uint8_t>(std::min(count, 255));
}

// The embryos of a flushing that have been transferred to a surrogate dam.
std::vector<std::uint32_t> transferredEmbryos(DataContext& ctx, std::uint32_t flushing)
{
    std::vector<std::uint32_t> out;
    // The vector is filled before the callers start their own reads per embryo, so this walk is
    // finished by then.
    auto embryos = ctx.access<ADREP04BZ>();
    embryos->clear();
    embryos.rec().FLUSHNUMB = flushing;
    embryos->setRange(ADFLDZ::FLUSHEMBNUMBK, 1);
    while (embryos->next() == 0)
        if (embryos.rec().SDAMNUMB != 0) out.push_back(embryos.rec().EMBNUMB);
    return out;
}

// The flushing an embryo belongs to; nullopt when the embryo is not stored.
std::optional<std::uint32_t> flushingOf(DataContext& ctx, std::uint32_t embryo)
{
    auto embryos = ctx.access<ADREP04BZ>();
    embryos->clear();
    embryos.rec().EMBNUMB = embryo;
    if (embryos->fetch(ADFLDZ::EMBNUMBK) != 0) return std::nullopt;
    return embryos.rec().FLUSHNUMB;
}

}  // namespace

std::int16_t GETNUMBERSERVICES(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, Date date,
                               EventCodes* codes)
{
    return GETNUMBERSERVICES(ctx.manager(ADOEST99::decl()), ewe, lactation, date, codes);
}

std::int16_t GETNUMBERSERVICES(TableManager& events, std::uint32_t ewe, std::uint16_t lactation, Date date,
                               EventCodes* codes)
{
    // The lactation's services newest first, from the last on `date`: the
    // later ones, few if any, are passed over as they come.
    const auto& e = *static_cast<const ADOES::Record*>(events.record());
    // The range is built from the two fields set after the clear, so the caller's current record
    // in `events` is lost. `e` refers to the same buffer and shows each row as next() brings it
    // in.
    events.clear();
    static_cast<ADOES::Record*>(events.record())->ANIMNUMB = ewe;
    static_cast<ADOES::Record*>(events.record())->LACTNUMB = lactation;
    events.setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);

    int count = 0;
    int rc;
    while ((rc = events.next()) == 0) {
        // A mating on `date` itself counts. With matings on 1, 10 and 12 March and `date` 10
        // March, the last is passed over and the count is 2.
        if (e.MATDATE > date) continue;
        if (e.MATDATE.isNull()) break;   // heats without a mating come last
        const std::uint16_t impregnation = e.IMPREGNATION;
        if ((codes ? codes->code(impregnation) : GetExtSystemCodeData(events.context(), impregnation)) != "007")
            ++count;
    }
    // A walk cut short would number the next service wrongly.
    if (rc != 0 && rc != ErrorCode::NoRecord)
        haltOnFailedRead(events, "GETNUMBERSERVICES", 1, rc, "Unable to Read Reproduction Record");
    // The count is capped at 32767, so the narrower return type cannot turn it negative.
    return static_cast<std::int16_t>(std::min(count, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

void CNTPOSITIVECONCEPTIONS(DataContext& ctx, std::uint32_t service)
{
    constexpr std::string_view kProcedure = "CNTPOSITIVECONCEPTIONS";
    auto events = ctx.access<ADOEST99>();
    events->clear();
    events.rec().OESNUMB = service;
    if (const int rc = events->fetch(ADOESZ::OESNUMBK); rc != 0) {
        ctx.errors().port().message("Unable to read Reproduction record:\r" + readErrorText(ctx, rc), "Warning",
                                    Icon::Exclamation, Button::Ok);
        return;
    }
    // Copied out now because the loop below reuses the `events` buffer for other events.
    const std::uint32_t embryo = events.rec().EMBNUMB;
    if (embryo == 0) return;

    // Counters are read and written in one scope, so that a count made while
    // another user records a lamb or a diagnosis is never written back stale.
    WriteScope tx(ctx);
    haltUnlessStarted(tx, ctx, kProcedure, 2, "ADREP04A");
    const auto flushing = flushingOf(ctx, embryo);
    // An embryo that is not stored, or a flushing without a header, ends the recount before
    // anything is written.
    if (!flushing) return;
    auto header = ctx.access<ADREP04AZ>();
    header->clear();
    header.rec().FLUSHNUMB = *flushing;
    if (header->fetch(ADFLHZ::FLUSHNUMBK) != 0) return;

    // An embryo counts only when its event has both a diagnosis date and a non-zero result. Of
    // five transferred embryos, three positive, one with result 0 and one not yet diagnosed, the
    // count is 3.
    int positive = 0;
    for (const std::uint32_t e : transferredEmbryos(ctx, *flushing)) {
        events->clear();
        events.rec().EMBNUMB = e;
        if (events->fetch(ADOESZ::EMBNUMBK) == 0 && !events.rec().PDDATE.isNull() && events.rec().PDRESULT != 0)
            ++positive;
    }
    header.rec().NOPOSCON = byteCount(positive);
    if (const int rc = header->tryUpdate(); rc != 0)
        GLOBALERRORHANDLER(ctx, kProcedure, 1, 1, rc, header->decl().label, ErrorManager::lastError().text,
                           "Unable to Update Embryo Flushing Header record");
    // The new total is only kept once this commit succeeds; a failure is handled under step 3 of
    // this procedure.
    commitOrHalt(tx, ctx, kProcedure, 3, "ADREP04A", "Unable to Update Embryo Flushing Header record");
}

void CNTEMBRYOGENDERS(DataContext& ctx, std::uint32_t embryo)
{
    constexpr std::string_view kProcedure = "CNTEMBRYOGENDERS";
    const auto flushing = flushingOf(ctx, embryo);
    if (!flushing) return;

    WriteScope tx(ctx);
    haltUnlessStarted(tx, ctx, kProcedure, 1, "ADREP04A");
    // Kept as int while counting; byteCount limits them to 255 only when they go into the header.
    int males = 0, females = 0;
    auto lambs = ctx.access<ADCALF99>();
    for (const std::uint32_t e : transferredEmbryos(ctx, *flushing)) {
        lambs->clear();
        lambs.rec().EMBNUMB = e;
        // A range and not a single fetch, because more than one lamb may be recorded for the same
        // embryo, and each is counted under its own gender.
        lambs->setRange(ADREPZ::EMBNUMBK, 1);
        while (lambs->next() == 0) {
            const SystemCodeRead code = FindSystemCodeNumber(ctx, lambs.rec().GENDER);
            // A lamb whose gender number has no system code is left out of both totals, as is one
            // whose code is neither male nor female, so the two may add up to less than the lambs
            // born.
            if (!code.found()) continue;
            switch (genderClass(code.code)) {
            case GenderClass::Female: ++females; break;
            case GenderClass::Male: ++males; break;
            case GenderClass::Neither: break;
            }
        }
    }

    auto header = ctx.access<ADREP04A>();
    header->clear();
    header.rec().FLUSHNUMB = *flushing;
    // Without a header there is nowhere to put the totals; the scope is still closed by the commit
    // below.
    if (header->fetch(ADFLH::FLUSHNUMBK) == 0) {
        header.rec().NOMALES = byteCount(males);
        header.rec().NOFEMALES = byteCount(females);
        if (const int rc = header->tryUpdate(); rc != 0)
            GLOBALERRORHANDLER(ctx, kProcedure, 2, 1, rc, header->decl().label, ErrorManager::lastError().text,
                               "Unable to Update Embryo Flushing Header record");
    }
    commitOrHalt(tx, ctx, kProcedure, 3, "ADREP04A", "Unable to Update Embryo Flushing Header record");
}

}  // namespace vlk::common
