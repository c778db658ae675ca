// The master record form's selection windows: the kit's lookups and tick
// list opened over the form, each chosen record handed back as the form's
// rules want it.
#pragma once

#include "animals/masterrecordlookups.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::animals {

class MasterLookupWindows : public MasterRecordLookups {
public:
    MasterLookupWindows(DataContext& ctx, QWidget* parent) : ctx_(ctx), parent_(parent) {}

    std::optional<Chosen> choose(Lookup which, const LookupFilter& filter) override;
    std::vector<std::uint16_t> tickSystemCodes(std::string_view category, std::string_view breed) override;

private:
    DataContext& ctx_;
    QWidget* parent_;
};

}  // namespace vlk::animals
