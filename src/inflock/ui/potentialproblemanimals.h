// The potential-problem window (BrwPotentialProblemAnimals) and its print
// options (ReqPrintOptions) as windows: the six lists of the day's problem
// rows of the list that opened it, with their counts and the next
// veterinary visit, and the dialog that chooses what to print.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "inflock/potentialproblemanimals.h"
#include "ui/procedurewindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vlk::ui {
class BrowseModel;
class BrowseView;
}  // namespace vlk::ui

namespace vlk::inflock {

class PotentialProblemWindow : public ui::ProcedureDialog {
public:
    // Reads the WRKTAB09 of `list`'s context through a context of its own.
    PotentialProblemWindow(DataContext& list, const std::filesystem::path& settings, QWidget* parent = nullptr);
    ~PotentialProblemWindow() override;

    const PotentialProblemAnimals& problems() const { return *problems_; }
    // List `index` (0 to 5, in option order) and the caption above it.
    ui::BrowseView& list(std::size_t index) const { return *lists_.at(index); }
    QLabel* caption(std::size_t index) const { return captions_.at(index); }
    QLineEdit* nextVisit() const { return visit_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

private:
    void print(const std::filesystem::path& settings);

    std::unique_ptr<PotentialProblemAnimals> problems_;
    std::array<ui::BrowseView*, 6> lists_{};
    std::array<QLabel*, 6> captions_{};
    QLineEdit* visit_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

class PrintOptionsDialog : public ui::ProcedureDialog {
public:
    PrintOptionsDialog(const std::array<std::int64_t, 6>& counts, const std::filesystem::path& settings,
                       QWidget* parent = nullptr);

    const PrintOptions& options() const { return options_; }
    QCheckBox* option(int n) const { return boxes_.at(static_cast<std::size_t>(n - 1)); }   // 1 to 6
    QRadioButton* reportType(char type) const { return type == 'O' ? identities_ : detail_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    PrintOptions options_;
    std::array<QCheckBox*, 6> boxes_{};
    QRadioButton* identities_ = nullptr;
    QRadioButton* detail_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vlk::inflock
