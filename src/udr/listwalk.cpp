// The build's walk of a given list of animals (the nominated animals, the
// in-flock lists, a ewe family, an animal's progeny).
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/buildreport.h"

namespace vlk::udr {

using namespace vlk::dict;

BuiltRows ReportBuild::runList(const AnimalList& list, const BuildProgress& progress)
{
    built_ = {};
    if (!spoolFolder_.empty()) built_.spool = std::make_shared<RowSpool>(spoolFolder_, spoolDescending_);
    listing_ = &list;
    TableManager& rows = ctx_.manager(*list.table);
    const auto of = static_cast<std::uint64_t>(std::max<std::int64_t>(0, rows.recordCount()));
    std::uint64_t done = 0;
    rows.clear();
    rows.setOrder(list.key);
    auto animal = ctx_.access<ADATA01A>();
    auto pedigree = ctx_.access<ADATA01B>();
    while (!built_.cancelled && rows.next() == 0) {
        if (progress && !progress(++done, of)) {
            built_.cancelled = true;
            break;
        }
        const FieldValue v = getFieldValue(*list.table, rows.record(), list.animal.index);
        const auto* n = std::get_if<std::int64_t>(&v);
        const std::uint32_t number = n ? static_cast<std::uint32_t>(*n) : 0;
        animal->clear();
        animal.rec().ANIMNUMB = number;
        if (animal->fetch(ADAMD::ANIMNUMBK) != 0) {
            ctx_.errors().port().message("The listed animal number " + std::to_string(number) +
                                             " is no longer in the Master Animal Table: it is left out",
                                         "Warning", Icon::Exclamation, Button::Ok);
            continue;
        }
        pedigree->clear();
        pedigree.rec().ANIMNUMB = number;
        if (pedigree->fetch(ADPED::ANIMNUMBK) != 0) pedigree->clear();
        BuildReportRow(-1);
    }
    listing_ = nullptr;
    return std::move(built_);
}

}  // namespace vlk::udr
