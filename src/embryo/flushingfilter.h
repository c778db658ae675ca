// FilterEmbryoFlushing without its window: the flushing headers the four
// filters keep (a dam, sire one, a category, a range of flushing dates)
// compiled into the context's own WRKTAB02 with a sort text for the order
// chosen by the browse's tab, for PrintEmbryoFlushing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "embryo/filterentries.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

inline constexpr const char* FlushingFilterProcedure = "FilterEmbryoFlushing";

// Flags in their order: 1 dam, 2 sire, 3 category, 4 flushing dates.
struct FlushingReportFilter {
    std::array<std::uint8_t, 4> flags{};
    std::uint32_t dam = 0;
    std::uint32_t sire = 0;
    std::string category;
    Date from, to;  // to 0: open
};

// The rows compiled in one work-only scope after the table is emptied: 1
// flushing date, 2 category, 3 dam, 4 sire one, each then by the others.
// The rows written.
std::int64_t compileFlushingReport(DataContext& ctx, std::uint8_t order, const FlushingReportFilter& filter);

// The filter window's entries: each tick opens its values and unticked
// empties them; the dam and sire are named by their identities.
enum class FlushingFilterField { None, Dam, Sire, Category, From, To };

class FlushingFilterEditor {
public:
    const FlushingReportFilter& filter() const { return filter_; }
    bool ticked(int n) const { return filter_.flags.at(static_cast<std::size_t>(n - 1)) != 0; }
    const AnimalEntry& dam() const { return dam_; }
    const AnimalEntry& sire() const { return sire_; }
    const std::string& category() const { return filter_.category; }

    // Ticks 1 dam, 2 sire, 3 category, 4 flushing dates.
    void tick(int n, bool on);
    // The entries as they are left; see filterentries.h.
    EntryOutcome acceptDam(DataContext& ctx, std::string_view typed, UserPort& port);
    EntryOutcome acceptSire(DataContext& ctx, std::string_view typed, UserPort& port);
    EntryOutcome chooseDam(DataContext& ctx, std::uint32_t animal, UserPort& port);
    EntryOutcome chooseSire(DataContext& ctx, std::uint32_t animal, UserPort& port);
    void damLookupCancelled() { keep(dam_, filter_.dam, true); }
    void sireLookupCancelled() { keep(sire_, filter_.sire, true); }
    void setCategory(std::string_view typed) { filter_.category = std::string(typed.substr(0, 2)); }
    FlushingFilterField acceptFrom(Date from, UserPort& port, Date today = Date::today());
    FlushingFilterField acceptTo(Date to, UserPort& port, Date today = Date::today());
    // Filter && Print: a ticked filter without its value is refused (told),
    // and the field named.
    FlushingFilterField runRefusal(UserPort& port) const;

private:
    void keep(AnimalEntry& entry, std::uint32_t& number, bool cancelled);

    FlushingReportFilter filter_;
    AnimalEntry dam_, sire_;
};

}  // namespace vlk::embryo
