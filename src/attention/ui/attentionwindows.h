// The attention list's windows: the browse (BrwAttentionList, the main
// program's Reports > Attention List), the user entry form it opens, and the
// category windows that mark (SelDeselectAttListAnimals) and clear
// (ClrAttentionList) entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/filterwindow.h"

namespace vlk {
class DataContext;
}

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::attention {

class CategoryForm;

// The category window of marking (mode 1 marks, 0 unmarks) or clearing.
class CategoryWindow : public ui::FilterWindow {
public:
    enum class Kind { Mark, Clear };
    CategoryWindow(DataContext& ctx, Kind kind, std::uint8_t mode, const std::filesystem::path& settings,
                   QWidget* parent = nullptr);
    ~CategoryWindow() override;

    CategoryForm& form() const { return *form_; }
    static constexpr int kFlock = 100;
    static constexpr int kFlockName = 101;
    // The group buttons are ticks at 200 + group, the untick-all at 210.
    static constexpr int kGroup = 200;
    static constexpr int kAll = 210;

private:
    static ui::FilterDefinition definition(CategoryWindow* self, Kind kind, std::uint8_t mode,
                                           const std::filesystem::path& settings);
    void display();
    void flockLeft();
    bool act();

    DataContext& ctx_;
    Kind kind_;
    std::uint8_t mode_;
    std::unique_ptr<CategoryForm> form_;
};

class CompileForm;

// The compile window (CmpAttentionList) on the compile's form handlers.
class CompileWindow : public ui::FilterWindow {
public:
    CompileWindow(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent = nullptr);
    ~CompileWindow() override;

    CompileForm& form() const { return *form_; }
    static constexpr int kFlock = 100;
    static constexpr int kFlockName = 101;
    static constexpr int kMultiple = 102;
    static constexpr int kStart = 103;
    static constexpr int kEnd = 104;
    static constexpr int kVetVisits = 105;
    static constexpr int kEditVisits = 106;
    static constexpr int kGroup = 200;   // + group: its "Select all" button
    static constexpr int kClearAll = 210;

private:
    static ui::FilterDefinition definition(CompileWindow* self, DataContext& ctx, const std::filesystem::path& settings);
    static ui::FilterBox scopeBox(CompileWindow* self);
    static ui::FilterBox batchBox(CompileWindow* self);
    void display();
    void flockLeft();
    void multipleClicked(bool on);
    void optionClicked(int option, bool on);
    std::vector<std::uint32_t> choose(int option);
    bool compile();
    bool ask(std::string_view text, std::string_view caption, bool defaultYes);
    void takeDates();

    DataContext& ctx_;
    std::unique_ptr<CompileForm> form_;
    bool shown_ = false;
};

// The procedure: true when the list was compiled.
bool CmpAttentionList(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent = nullptr);

// The procedures: true when the entries were marked or cleared.
bool SelDeselectAttListAnimals(DataContext& ctx, std::uint8_t mode, const std::filesystem::path& settings,
                               QWidget* parent = nullptr);
bool ClrAttentionList(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent = nullptr);

void registerAttentionProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::attention
