#include "embryo/flushingfilter.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;

namespace {

std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
}

std::string familyName(DataContext& ctx, std::uint32_t family)
{
    if (family == 0) return {};
    auto f = ctx.access<ADCFAM99>();
    f->clear();
    f.rec().CFAMNUMB = family;
    return f->fetch(ADFAMZ::CFAMNUMBK) == 0 ? std::string(trimmed(f.rec().FAMILY)).substr(0, 10) : std::string();
}

std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string sortText(std::uint8_t order, const ADFLH::Record& h, const std::string& dam, const std::string& sire)
{
    const std::string date = formatPicture(h.FLUSHDATE, "@d12");
    const std::string category = padded(clip(h.EMBCATEGORY), 2);
    switch (order) {
        case 1: return date + padded(dam, 14);
        case 2: return category + padded(dam, 14);
        case 3: return padded(dam, 14) + date + category;
        case 4: return padded(sire, 14) + date + padded(dam, 14);
        default: return {};
    }
}

int embryosInStock(DataContext& ctx, std::uint32_t flushing)
{
    int stock = 0;
    auto e = ctx.access<ADREP04BZ>();
    e->clear();
    e.rec().FLUSHNUMB = flushing;
    e->setRange(ADFLDZ::FLUSHEMBNUMBK, 1);
    while (e->next() == 0)
        if (e.rec().SDAMNUMB == 0 && reproduction::codeOf(ctx, e.rec().EMBSTATUS) == "001") ++stock;
    return stock;
}

}  // namespace

std::optional<std::string> flushingDatesRefusal(Date from, Date to, Date today)
{
    if (from > today || to > today) return std::string("The Flushing Date cannot be a date in the Future");
    if (!to.isNull() && to < from) return std::string("The End Flushing Date cannot be before the Start Flushing Date");
    return std::nullopt;
}

std::int64_t compileFlushingReport(DataContext& ctx, std::uint8_t order, const FlushingReportFilter& f)
{
    UserPort& port = ctx.errors().port();
    common::EMPTYWORKTABLE02(ctx, FlushingFilterProcedure);
    auto headers = ctx.access<ADREP04AZ>();
    auto rows = ctx.access<WRKTAB02>();
    auto pedigree = ctx.access<ZADATA01BZ>();
    auto operators = ctx.access<GUHOPR99>();
    port.progressStart("Compiling the Embryo Flushing Report...", headers->recordCount());
    port.progressWithoutCancel();
    WriteScope action(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(action, ctx, FlushingFilterProcedure, 3, "WRKTAB02");
    std::int64_t done = 0, written = 0;
    headers->clear();
    headers->setOrder(ADFLHZ::FLUSHNUMBK);
    while (headers->next() == 0) {
        port.progressStep(++done);
        const ADFLH::Record h = headers.rec();
        if ((f.flags[0] && h.BDAMNUMB != f.dam) || (f.flags[1] && h.SIRENUMB1 != f.sire) ||
            (f.flags[2] && clip(h.EMBCATEGORY) != clip(f.category)) ||
            (f.flags[3] && (h.FLUSHDATE < f.from || (!f.to.isNull() && h.FLUSHDATE > f.to))))
            continue;
        const auto dam = reproduction::readAnimal(ctx, h.BDAMNUMB);
        WRK2::Record& w = rows.rec();
        w = WRK2::Record{};
        w.INTNUMB = h.FLUSHNUMB;
        const std::string damIden = dam ? std::string(clip(dam->IDENNUMB)) : std::string();
        const std::string sireIden = identityOf(ctx, h.SIRENUMB1);
        w.STRSORT = sortText(order, h, damIden, sireIden);
        w.BDAMIDENNUMB = damIden;
        w.SIREIDENNUMB = sireIden;
        w.NAME = dam ? familyName(ctx, dam->FAMILY) : std::string();
        pedigree->clear();
        pedigree.rec().ANIMNUMB = h.BDAMNUMB;
        if (pedigree->fetch(ADPEDZ::ANIMNUMBK) == 0) {
            w.MATSIREIDENNUMB = identityOf(ctx, pedigree.rec().SIRENUMB);
            w.MATDAMIDENNUMB = identityOf(ctx, pedigree.rec().GDAMNUMB);
        }
        w.FLUSHDATE = h.FLUSHDATE;
        w.EMBRYOAGE = h.EMBRYOAGE;
        w.EMBCATEGORY = h.EMBCATEGORY;
        w.FFPERIOD = h.FFPERIOD;
        w.LACTNUMB = h.LACTNUMB;
        w.NOCLLEFT = h.NOCLLEFT;
        w.NOCLRIGHT = h.NOCLRIGHT;
        w.NOFOLLEFT = h.NOFOLLEFT;
        w.NOFOLRIGHT = h.NOFOLRIGHT;
        w.NOUSEEMB = h.NOUSEEMB;
        w.NODEGEMB = h.NODEGEMB;
        w.NOUFOVUMS = h.NOUFOVUMS;
        w.NOEMBRYOS = h.NOEMBRYOS;
        w.NODIRIMP = h.NODIRIMP;
        w.NOFROZEN = h.NOFROZEN;
        w.NOGRADE1 = h.NOGRADE1;
        w.NOGRADE1M = h.NOGRADE1M;
        w.NOGRADE2 = h.NOGRADE2;
        w.NOGRADE2M = h.NOGRADE2M;
        w.NOGRADE3 = h.NOGRADE3;
        w.NOIMPEMB = h.NOIMPEMB;
        w.NOPOSCON = h.NOPOSCON;
        w.NOMALES = h.NOMALES;
        w.NOFEMALES = h.NOFEMALES;
        operators->clear();
        operators.rec().HOPRNUMB = h.FHOPRNUMB;
        if (h.FHOPRNUMB != 0 && operators->fetch(GUHOPZ::HOPRNUMBK) == 0) w.HOPRIDENWSH = operators.rec().HOPRIDEN;
        w.EMBSTOCK = static_cast<std::uint8_t>(std::min(embryosInStock(ctx, h.FLUSHNUMB), 255));
        w.BNOTFLAG = trimmed(h.Remarks).empty() ? "" : "R";
        if (const int rc = rows->insert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, FlushingFilterProcedure, 5, 1, rc, WRKTAB02_decl.label,
                                       ErrorManager::lastError().text, "Unable to Add Work Table record");
        ++written;
    }
    common::commitOrHalt(action, ctx, FlushingFilterProcedure, 3, "WRKTAB02");
    port.progressFinish();
    return written;
}

}  // namespace vlk::embryo
