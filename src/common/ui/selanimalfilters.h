// SelAnimalFilters: the dialog in which the user composes the 23-condition
// animal filter. The rules are AnimalFilterEditor's; this is its window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/selection/animalfilter.h"
#include "ui/procedurewindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

class AnimalFilterDialog : public ui::ProcedureDialog {
public:
    AnimalFilterDialog(DataContext& ctx, UserPort& port, const AnimalFilter& filter, std::string_view caller = {},
                       QWidget* parent = nullptr);
    ~AnimalFilterDialog() override;

    const AnimalFilterEditor& editor() const { return *editor_; }
    // The filter as accepted by Filter; the caller's until then.
    const AnimalFilter& chosenFilter() const { return result_; }

    QCheckBox* checkBox(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)).tick; }
    // The breed entry (2, 7 to 10), the value entry (1, 3 to 16, 22, 23), the
    // status check box (17 to 21); null where the condition has none.
    QLineEdit* breedEntry(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)).breed; }
    QLineEdit* valueEntry(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)).value; }
    QCheckBox* statusBox(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)).status; }
    QLineEdit* descriptionField(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)).description; }
    QPushButton* filterButton() const { return filter_; }
    QPushButton* eraseButton() const { return erase_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Leaving an entry: its check, with the lookup it may open.
    void checkEntry(int n, FilterControl control);
    // F4 in an entry.
    void lookupKey(int n, FilterControl control);

    void filterPressed();
    void erasePressed();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QCheckBox* tick = nullptr;
        QLineEdit* breed = nullptr;
        QLineEdit* value = nullptr;
        QCheckBox* status = nullptr;
        QLineEdit* description = nullptr;
    };

    void build();
    void ticked(int n, bool on);
    void handle(CheckOutcome outcome, bool fromCheck);
    bool runLookup(int n, FilterControl control);
    void focusOn(FilterFocus focus);
    void redisplay();
    bool locate(const QObject* widget, int& n, FilterControl& control) const;
    void focusMoved(QWidget* old, QWidget* now);

    DataContext& ctx_;
    UserPort& port_;
    std::unique_ptr<AnimalFilterEditor> editor_;
    AnimalFilter result_;
    std::array<Row, kFilterConditions> rows_{};
    QTabWidget* sheet_ = nullptr;
    QPushButton* filter_ = nullptr;
    QPushButton* erase_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool busy_ = false;     // a check or redisplay is running: focus changes are ours
    bool closed_ = false;
};

// The procedure: 1 with `filter` replaced by the edited one when the user
// pressed Filter, else 0 with `filter` untouched.
std::uint8_t SelAnimalFilters(DataContext& ctx, UserPort& port, AnimalFilter& filter, std::string_view caller = {},
                              QWidget* parent = nullptr);

}  // namespace vlk::common
