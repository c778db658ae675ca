// The build's walk of a given list of animals (the nominated animals, the
// in-flock lists, a ewe family, an animal's progeny).
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/buildreport.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// How many of the animals left out the warning names; the rest are counted.
constexpr std::size_t kNamedGone = 10;

// The name a warning gives a left-out animal: its identity text from the list's row, or "number
// 123" when the list has no valid identity field or the text is blank.
std::string listedAs(const AnimalList& list, const void* row, std::uint32_t number)
{
    if (list.identity.index >= 0 && std::size_t(list.identity.index) < list.table->fields.size()) {
        const FieldValue v = getFieldValue(*list.table, row, list.identity.index);
        if (const auto* text = std::get_if<std::string>(&v); text && !clip(*text).empty())
            return std::string(clip(*text));
    }
    return "number " + std::to_string(number);
}

// `named` may hold fewer entries than `gone` counts: with 12 gone and 10 named, the text ends its
// list with "and 2 more". The wording turns on `gone`, not on the names.
std::string goneWarning(const std::vector<std::string>& named, std::uint64_t gone)
{
    std::string text = gone == 1 ? "The listed animal " : "The listed animals ";
    for (std::size_t i = 0; i < named.size(); ++i) text += (i == 0 ? "" : ", ") + named[i];
    if (gone > named.size()) text += " and " + std::to_string(gone - named.size()) + " more";
    text += gone == 1 ? " is no longer in the Master Animal Table: it is left out"
                      : " are no longer in the Master Animal Table: they are left out";
    return text;
}

}  // namespace

// Walks the list in its key's order and builds a row for each animal still in the master table. A
// cancelled walk returns what it had built, marked cancelled, and gives no warning.
BuiltRows ReportBuild::runList(const AnimalList& list, const BuildProgress& progress)
{
    built_ = {};
    if (!spoolFolder_.empty()) built_.spool = std::make_shared<RowSpool>(spoolFolder_, spoolDescending_);
    listing_ = &list;
    TableManager& rows = ctx_.manager(*list.table);
    // A negative count becomes 0 first; cast directly, it would turn into a huge total for the
    // progress.
    const auto of = static_cast<std::uint64_t>(std::max<std::int64_t>(0, rows.recordCount()));
    std::uint64_t done = 0;
    std::uint64_t gone = 0;
    std::vector<std::string> named;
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
        // A field that does not hold an integer gives number 0, which then goes through the same
        // lookup as the others.
        const std::uint32_t number = n ? static_cast<std::uint32_t>(*n) : 0;
        animal->clear();
        animal.rec().ANIMNUMB = number;
        if (animal->fetch(ADAMD::ANIMNUMBK) != 0) {
            // Told once the walk has ended, not a question per animal.
            if (named.size() < kNamedGone) named.push_back(listedAs(list, rows.record(), number));
            ++gone;
            continue;
        }
        pedigree->clear();
        pedigree.rec().ANIMNUMB = number;
        // A missing pedigree does not drop the animal. The record is cleared so that the row is
        // built with blank pedigree fields.
        if (pedigree->fetch(ADPED::ANIMNUMBK) != 0) pedigree->clear();
        BuildReportRow(-1);
    }
    // The list is attached to the build only while the walk runs.
    listing_ = nullptr;
    if (gone > 0 && !built_.cancelled)
        ctx_.errors().port().message(goneWarning(named, gone), "Warning", Icon::Exclamation, Button::Ok);
    return std::move(built_);
}

}  // namespace vlk::udr
