// SelAttentionListFilters: one of 31 attention options, and for the last one
// the animal named by its identity number. The rules are AttentionFilterEditor's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "common/selection/attentionfilter.h"
#include "ui/procedurewindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

class AttentionFilterDialog : public ui::ProcedureDialog {
public:
    AttentionFilterDialog(DataContext& ctx, UserPort& port, std::span<const std::uint8_t> options,
                          std::uint32_t animal, QWidget* parent = nullptr);
    ~AttentionFilterDialog() override;

    const AttentionFilterEditor& editor() const { return *editor_; }
    QCheckBox* optionBox(int n) const { return boxes_.at(static_cast<std::size_t>(n - 1)); }
    QLineEdit* identityEntry() const { return identity_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* filterButton() const { return filter_; }
    QPushButton* eraseButton() const { return erase_; }
    QPushButton* cancelButton() const { return cancel_; }

    void acceptIdentity();
    // Filter: writes the options (and the animal for option 31) back; false
    // when it stays open.
    bool filterPressed(std::span<std::uint8_t> options, std::uint32_t& animal);
    void erasePressed();

    void done(int result) override;

private:
    void redisplay();

    DataContext& ctx_;
    UserPort& port_;
    std::unique_ptr<AttentionFilterEditor> editor_;
    std::array<QCheckBox*, kAttentionOptions> boxes_{};
    QLineEdit* identity_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* filter_ = nullptr;
    QPushButton* erase_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool busy_ = false;
    bool closed_ = false;
    // Following the focus; cut before the controls go, whose going moves it.
    QMetaObject::Connection focusWatch_;
};

// The procedure: 1 with `options` (and `animal` for option 31) written back
// when the user pressed Filter, else 0 with both untouched.
std::uint8_t SelAttentionListFilters(DataContext& ctx, UserPort& port, std::span<std::uint8_t> options,
                                     std::uint32_t& animal, QWidget* parent = nullptr);

}  // namespace vlk::common
