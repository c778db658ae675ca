// SelAttentionListFilters: one of 31 attention options, and for the last one
// the animal named by its identity number. The rules are AttentionFilterEditor's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "common/selection/attentionfilter.h"
#include "ui/filterwindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

class AttentionFilterDialog : public ui::FilterWindow {
public:
    AttentionFilterDialog(DataContext& ctx, UserPort& port, std::span<const std::uint8_t> options,
                          std::uint32_t animal, QWidget* parent = nullptr);
    ~AttentionFilterDialog() override;

    const AttentionFilterEditor& editor() const { return *editor_; }
    QCheckBox* optionBox(int n) const { return tick(n); }
    QLineEdit* identityEntry() const { return entry(kIdentity); }
    QLineEdit* nameField() const { return entry(kName); }
    QPushButton* filterButton() const { return runButton(); }

    void acceptIdentity();
    // Where Filter writes the options (and the animal for option 31).
    void answerInto(std::span<std::uint8_t> options, std::uint32_t& animal);
    // Filter: writes the options (and the animal for option 31) back; false
    // when it stays open.
    bool filterPressed(std::span<std::uint8_t> options, std::uint32_t& animal);

private:
    static constexpr int kIdentity = 100;
    static constexpr int kName = 101;

    static ui::FilterDefinition definition(AttentionFilterDialog* self);
    void display();
    void identityLeft();
    bool filter();

    DataContext& ctx_;
    UserPort& port_;
    std::unique_ptr<AttentionFilterEditor> editor_;
    std::span<std::uint8_t> options_;
    std::uint32_t* animal_ = nullptr;
};

// The procedure: 1 with `options` (and `animal` for option 31) written back
// when the user pressed Filter, else 0 with both untouched.
std::uint8_t SelAttentionListFilters(DataContext& ctx, UserPort& port, std::span<std::uint8_t> options,
                                     std::uint32_t& animal, QWidget* parent = nullptr);

}  // namespace vlk::common
