// The print window of the attention list (PrtAttentionList), as the browse's
// Print button opens it, and the report-type dialogs of the health-activity
// lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "ui/filterwindow.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::attention {

class PrintForm;
struct FamilyQuestions;
struct PrintRefusal;

class PrintWindow : public ui::FilterWindow {
public:
    PrintWindow(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent = nullptr);
    ~PrintWindow() override;

    PrintForm& form() const { return *form_; }
    bool printed() const { return printed_; }

    // Categories 1 to 30 are their ticks; the group buttons 200 + group.
    static constexpr int kReportType = 100;
    static constexpr int kSort = 101;
    static constexpr int kSection = 110;        // + section 1..6
    static constexpr int kReproOptions = 121;
    static constexpr int kProdOptions = 122;
    static constexpr int kPpPdOptions = 123;
    static constexpr int kFilter = 130;         // + filter 1..10
    static constexpr int kBreed = 150;
    static constexpr int kBreedName = 151;
    static constexpr int kMinLactation = 152;
    static constexpr int kMaxLactation = 153;
    static constexpr int kGender = 154;
    static constexpr int kGenderDescription = 155;
    static constexpr int kGroup = 200;
    static constexpr int kCompiled = 210;
    static constexpr int kClear = 211;

private:
    static ui::FilterDefinition definition(PrintWindow* self, DataContext& ctx, const std::filesystem::path& settings);
    static ui::FilterBox typeBox(PrintWindow* self);
    static ui::FilterBox sortBox(PrintWindow* self);
    static ui::FilterBox detailBox(PrintWindow* self);
    static ui::FilterBox filterBox(PrintWindow* self);
    static ui::FilterBox batchBox(PrintWindow* self);
    void display();
    void filterClicked(int filter, bool on);
    // The Medical families' questions: the activity selection, the report-type
    // dialogs and the endocrine question.
    FamilyQuestions familyQuestions();
    void familyClicked(int category, bool on);
    void medicalSelected();
    std::filesystem::path settingsFile() const;
    void refuse(const PrintRefusal& refusal);
    bool print();

    DataContext& ctx_;
    std::filesystem::path settings_;
    std::unique_ptr<PrintForm> form_;
    bool printed_ = false;
};

// Opens the print window modal to `parent`; true when something was printed.
bool openPrintWindow(DataContext& ctx, QWidget* parent);
bool PrtAttentionList(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent = nullptr);

// How a health-activity list is printed: 1 a list per activity, 2 one
// combined list, 3 (endocrine only) with the lactating animals not on the
// attention list; 0 when cancelled.
std::uint8_t SelFERReportTypes(const std::filesystem::path& settings, QWidget* parent = nullptr);
std::uint8_t SelINOReportTypes(const std::filesystem::path& settings, QWidget* parent = nullptr);
std::uint8_t SelMNGReportTypes(const std::filesystem::path& settings, QWidget* parent = nullptr);
std::uint8_t SelEDCReportTypes(const std::filesystem::path& settings, QWidget* parent = nullptr);

}  // namespace vlk::attention
