#include "embryo/embryostock.h"

#include <numeric>
#include <unordered_map>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB10.h"
#include "runtime/bulkinsert.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "BldEmbryoStockTable";

// What the build looks up again and again, each read once.
class Lookups {
public:
    explicit Lookups(DataContext& ctx)
        : animals_(ctx.access<ZADATA01AZ>()), codes_(ctx.access<GDSCDE99>()), operators_(ctx.access<GUHOPR99>())
    {
    }
    const std::string& identity(std::uint32_t animal)
    {
        auto [at, added] = identities_.try_emplace(animal);
        if (added && animal != 0) {
            animals_->clear();
            animals_.rec().ANIMNUMB = animal;
            if (animals_->fetch(ADAMDZ::ANIMNUMBK) == 0) at->second = clip(animals_.rec().IDENNUMB);
        }
        return at->second;
    }
    const std::string& code(std::uint16_t number)
    {
        auto [at, added] = codeTexts_.try_emplace(number);
        if (added && number != 0) {
            codes_->clear();
            codes_.rec().SCNUMBER = number;
            if (codes_->fetch(GDSCDZ::SCNUMBERK) == 0) at->second = clip(codes_.rec().SYSCODE);
        }
        return at->second;
    }
    const std::string& flockOperator(std::uint16_t number)
    {
        auto [at, added] = operatorIdens_.try_emplace(number);
        if (added && number != 0) {
            operators_->clear();
            operators_.rec().HOPRNUMB = number;
            if (operators_->fetch(GUHOPZ::HOPRNUMBK) == 0) at->second = clip(operators_.rec().HOPRIDEN);
        }
        return at->second;
    }

private:
    Table<ZADATA01AZ> animals_;
    Table<GDSCDE99> codes_;
    Table<GUHOPR99> operators_;
    std::unordered_map<std::uint32_t, std::string> identities_;
    std::unordered_map<std::uint16_t, std::string> codeTexts_;
    std::unordered_map<std::uint16_t, std::string> operatorIdens_;
};

bool outside(Date d, Date from, Date to)
{
    return d < from || (!to.isNull() && d > to);
}

bool headerSkipped(const EmbryoStockFilters& f, const ADFLH::Record& h)
{
    return (f.flags[2] && h.BDAMNUMB != f.biologicalDam) || (f.flags[3] && h.SIRENUMB1 != f.sire) ||
           (f.flags[4] && clip(h.EMBCATEGORY) != clip(f.category)) ||
           (f.flags[9] && outside(h.FLUSHDATE, f.flushFrom, f.flushTo));
}

bool embryoSkipped(const EmbryoStockFilters& f, const ADFLD::Record& e)
{
    if (f.flags[0] && (f.locality == 'N') != e.TRPDATE.isNull()) return true;
    return (f.flags[1] && e.SDAMNUMB != f.surrogateDam) || (f.flags[5] && e.EMBQUALITY != f.qualityType) ||
           (f.flags[6] && e.EMBQGRADE != f.qualityGrade) || (f.flags[7] && e.EMBSTATUS != f.status) ||
           (f.flags[8] && (clip(e.FLASK) != clip(f.flask) ||
                           (!clip(f.canister).empty() && clip(e.CANISTER) != clip(f.canister)))) ||
           (f.flags[10] && outside(e.TRPDATE, f.transferFrom, f.transferTo));
}

std::string pregnancyStatus(Table<ADOEST99>& matings, Table<ADCALF99>& lambings, Lookups& names,
                            std::uint32_t embryo, std::uint32_t surrogate)
{
    std::string status;
    if (embryo == 0) return status;
    matings->clear();
    matings.rec().EMBNUMB = embryo;
    if (matings->fetch(ADOESZ::EMBNUMBK) != 0) return status;
    const ADOES::Record& m = matings.rec();
    if (m.ANIMNUMB == surrogate) status = "Transfered";
    if (m.PDDATE.isNull()) return status;
    if (m.PDRESULT == 0) return "Negative PD";
    status = "Positive PD";
    lambings->clear();
    lambings.rec().EMBNUMB = embryo;
    if (lambings->fetch(ADREPZ::EMBNUMBK) == 0 && lambings.rec().PROGNUMB != 0) {
        const std::string& lamb = names.identity(lambings.rec().PROGNUMB);
        if (!lamb.empty()) status = lamb.substr(0, 12);
    }
    return status;
}

}  // namespace

int EmbryoStockFilters::count() const
{
    return std::accumulate(flags.begin(), flags.end(), 0, [](int n, std::uint8_t f) { return n + (f != 0 ? 1 : 0); });
}

std::string embryoPregnancyStatus(DataContext& ctx, std::uint32_t embryo, std::uint32_t surrogate)
{
    auto matings = ctx.access<ADOEST99>();
    auto lambings = ctx.access<ADCALF99>();
    Lookups names(ctx);
    return pregnancyStatus(matings, lambings, names, embryo, surrogate);
}

std::int64_t BldEmbryoStockTable(DataContext& ctx, const EmbryoStockFilters* filters)
{
    UserPort& port = ctx.errors().port();
    common::EMPTYWORKTABLE10(ctx, std::string(kProcedure));
    auto headers = ctx.access<ADREP04AZ>();
    auto embryos = ctx.access<ADREP04BZ>();
    auto matings = ctx.access<ADOEST99>();
    auto lambings = ctx.access<ADCALF99>();
    auto rows = ctx.access<WRKTAB10>();
    Lookups names(ctx);

    port.progressStart("Filter the Embryo Stock Information...", headers->recordCount());
    WriteScope action(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(action, ctx, kProcedure, 1, "WRKTAB10");
    BulkInsert added(rows.manager());
    std::int64_t done = 0;
    headers->clear();
    headers->setOrder(ADFLHZ::FLUSHNUMBK);
    while (headers->next() == 0) {
        if (!port.progressStep(++done)) {
            action.rollback();
            port.progressFinish();
            return -1;
        }
        const ADFLH::Record h = headers.rec();
        if (filters && headerSkipped(*filters, h)) continue;
        embryos->clear();
        embryos.rec().FLUSHNUMB = h.FLUSHNUMB;
        embryos->setRange(ADFLDZ::FLUSHEMBNUMBK, 1);
        while (embryos->next() == 0) {
            const ADFLD::Record& e = embryos.rec();
            if (filters && embryoSkipped(*filters, e)) continue;
            WRKA::Record& w = rows.rec();
            w = WRKA::Record{};
            w.EMBNUMB = e.EMBNUMB;
            w.SDAMIDEN = names.identity(e.SDAMNUMB);
            w.BDAMIDEN = names.identity(h.BDAMNUMB);
            w.SIREIDEN1 = names.identity(h.SIRENUMB1);
            w.SIREIDEN2 = names.identity(h.SIRENUMB2);
            w.SIREIDEN3 = names.identity(h.SIRENUMB3);
            w.EMBQUALITY = names.code(e.EMBQUALITY) + names.code(e.EMBQGRADE);
            w.FLASK = e.FLASK;
            w.CANISTER = e.CANISTER;
            w.CANE = e.CANE;
            w.TRPDATE = e.TRPDATE;
            w.FLUSHDATE = h.FLUSHDATE;
            w.EMBRYOAGE = h.EMBRYOAGE;
            w.EMBCATEGORY = h.EMBCATEGORY;
            w.FFPERIOD = h.FFPERIOD;
            w.FFOPRIDEN = names.flockOperator(h.FHOPRNUMB);
            w.PREGSTAT = pregnancyStatus(matings, lambings, names, e.EMBNUMB, e.SDAMNUMB);
            w.REMFLAG = clip(e.Remarks).empty() ? "" : "R";
            w.Remark = e.Remarks;
            if (const int rc = added.add(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, kProcedure, 2, 1, rc, WRKTAB10_decl.label,
                                           ErrorManager::lastError().text, "Unable to Add Work Table record");
        }
    }
    if (const int rc = added.finish(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kProcedure, 2, 1, rc, WRKTAB10_decl.label, ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
    common::commitOrHalt(action, ctx, kProcedure, 3, "WRKTAB10", "Unable to Add Work Table record");
    port.progressFinish();
    return added.added();
}

}  // namespace vlk::embryo
