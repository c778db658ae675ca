// SelAnimals: the animal lookup whose list is narrowed by the filter the
// user keeps per login and filter type (GBL.FILTYPE "G", "F" or "M").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/selection/animalfilter.h"
#include "ui/lookupwindow.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

class AnimalLookupWindow : public ui::LookupWindow {
public:
    // Reads GBL.FILTYPE, GBL.CURRENTLOGIN and the request when it opens; the
    // animals are read through ZADATA01AZ, where the chosen one is left. A
    // gender (a code's number, 0 none) holds the list to the animals of that
    // gender besides the filter: those a caller that wants it would refuse
    // are not offered.
    AnimalLookupWindow(DataContext& ctx, UserPort& port, QWidget* parent = nullptr, std::uint16_t gender = 0);

    const AnimalFilter& filter() const { return *filter_; }
    bool filtered() const { return filter_->anySelected(); }
    // Set Filter: the filter dialog; on Filter the filter is saved (for the
    // types kept) and applied.
    QPushButton* setFilterButton() const { return setFilter_; }

private:
    DataContext& ctx_;
    UserPort& port_;
    std::string filterType_;
    std::shared_ptr<AnimalFilter> filter_ = std::make_shared<AnimalFilter>();
    QPushButton* setFilter_ = nullptr;
};

// The procedure: true (completed) with the chosen animal in the
// ZADATA01AZ buffer, false when cancelled.
bool SelAnimals(DataContext& ctx, UserPort& port, QWidget* parent = nullptr, std::uint16_t gender = 0);

}  // namespace vlk::common
