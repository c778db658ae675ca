/*
 * Supplies the breed entry with two callbacks: one turns a typed code into the breed's name by a
 * keyed read, the other runs the breed selection and returns the code and name of the record it
 * leaves current.
 */
#include "codes/ui/breedlookupfield.h"

#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::codes {

using namespace vlk::dict;

ui::LookupField breedLookupField()
{
    ui::LookupField lookup;
    lookup.find = [](DataContext& ctx, const std::string& code) -> std::optional<QString> {
        auto breeds = ctx.access<GDATA01A>();
        breeds->clear();
        breeds.rec().BRDCODE = code;
        if (breeds->fetch(GDBRD::BRDCODEK) != 0) return std::nullopt;
        return QString::fromStdString(std::string(clip(breeds.rec().BREEDNAME)));
    };
    lookup.choose = [](DataContext& ctx, QWidget* parent) -> std::optional<std::pair<std::string, QString>> {
        ctx.GLOBALREQUEST = Request::Select;
        if (!common::SelBreedCode(ctx, parent)) return std::nullopt;
        // The choice comes back through the context's breed record, so nothing may move that
        // record between the selection and this read.
        const auto& breed = ctx.access<GDATA01A>().rec();
        return std::make_pair(std::string(clip(breed.BRDCODE)),
                              QString::fromStdString(std::string(clip(breed.BREEDNAME))));
    };
    return lookup;
}

}  // namespace vlk::codes
