// SelAnimalFilters: the dialog in which the user composes the 23-condition
// animal filter. The rules are AnimalFilterEditor's; this is its window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/selection/animalfilter.h"
#include "ui/filterwindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

class AnimalFilterDialog : public ui::FilterWindow {
public:
    AnimalFilterDialog(DataContext& ctx, UserPort& port, const AnimalFilter& filter, std::string_view caller = {},
                       QWidget* parent = nullptr);
    ~AnimalFilterDialog() override;

    const AnimalFilterEditor& editor() const { return *editor_; }
    // The filter as accepted by Filter; the caller's until then.
    const AnimalFilter& chosenFilter() const { return result_; }

    QCheckBox* checkBox(int n) const { return tick(n); }
    // The breed entry (2, 7 to 10), the value entry (1, 3 to 16, 22, 23), the
    // status check box (17 to 21); null where the condition has none.
    QLineEdit* breedEntry(int n) const { return entry(breedId(n)); }
    QLineEdit* valueEntry(int n) const { return entry(valueId(n)); }
    QCheckBox* statusBox(int n) const { return tick(statusId(n)); }
    QLineEdit* descriptionField(int n) const { return entry(descriptionId(n)); }
    QPushButton* filterButton() const { return runButton(); }

    // Leaving an entry: its check, with the lookup it may open.
    void checkEntry(int n, FilterControl control);
    // F4 in an entry.
    void lookupKey(int n, FilterControl control);

    void filterPressed() { runPressed(); }

private:
    // The controls of condition n.
    static int breedId(int n) { return 100 + n; }
    static int valueId(int n) { return 200 + n; }
    static int statusId(int n) { return 300 + n; }
    static int descriptionId(int n) { return 400 + n; }

    static ui::FilterDefinition definition(AnimalFilterDialog* self);
    static ui::FilterLine conditionLine(AnimalFilterDialog* self, int n);
    void display();
    bool filter();
    void ticked(int n, bool on);
    void check(int n, FilterControl control);
    void lookup(int n, FilterControl control);
    void handle(CheckOutcome outcome, bool fromCheck);
    bool runLookup(int n, FilterControl control);
    void focusOn(FilterFocus focus);

    DataContext& ctx_;
    UserPort& port_;
    std::unique_ptr<AnimalFilterEditor> editor_;
    AnimalFilter result_;
};

// The procedure: 1 with `filter` replaced by the edited one when the user
// pressed Filter, else 0 with `filter` untouched.
std::uint8_t SelAnimalFilters(DataContext& ctx, UserPort& port, AnimalFilter& filter, std::string_view caller = {},
                              QWidget* parent = nullptr);

// A list's animal filter as the logged-in user keeps it: that user's loaded
// into `filter` now (for the filter types that are kept), edited in
// SelAnimalFilters and saved once confirmed for the user logged in then, and
// in force as equalities with bound values. `procedure` names the list in an
// error report.
ui::ListFilter keptAnimalFilter(DataContext& ctx, UserPort& port, std::string filterType,
                                std::shared_ptr<AnimalFilter> filter, std::string procedure);

}  // namespace vlk::common
