// The window the three copies between dictionaries share: the destination
// typed as code and version, looked up when the version is left, a progress
// bar, Copy and Cancel. What is asked about the destination and what the
// copy does is the caller's; nothing is written before Copy.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codes/isocopy.h"
#include "ui/procedurewindow.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::codes {

struct CopyWindowDefinition {
    std::string procedure;
    QString caption;
    int steps = 1;   // the progress bar's range
    // The questions to ask (Yes to each) before the destination is taken.
    std::function<std::vector<std::string>(DataContext&, std::uint32_t destination)> questions;
    std::function<CopyOutcome(DataContext&, std::uint32_t source, std::uint32_t destination,
                              const std::function<void(int)>& progress)>
        copy;
};

class DictionaryCopyWindow : public ui::ProcedureDialog {
public:
    DictionaryCopyWindow(DataContext& ctx, CopyWindowDefinition def, std::uint32_t source,
                         std::filesystem::path settingsFile, QWidget* parent = nullptr);

    QLineEdit* codeEdit() const { return code_; }
    QLineEdit* versionEdit() const { return version_; }
    QLabel* descriptionLabel() const { return description_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* copyButton() const { return copy_; }
    std::uint32_t destination() const { return destination_; }

    // Looks the destination up, as leaving the version field does.
    void chooseDestination();

private:
    void clearDestination();
    void runCopy();

    DataContext& ctx_;
    CopyWindowDefinition def_;
    std::uint32_t source_;
    std::uint32_t destination_ = 0;
    QLineEdit* code_;
    QLineEdit* version_;
    QLabel* description_;
    QProgressBar* progress_;
    QPushButton* copy_;
};

// Registers the copy as a procedure the browses open by name: the mode is
// the source dictionary's number; the window is handed back unopened, and
// its caller runs it modally.
void registerCopyWindow(ui::ProcedureRegistry& registry, CopyWindowDefinition def);

// Opens the window registered as `procedure` (a copy, a print) for the
// dictionary, modally; false when nobody registered it.
bool runDictionaryProcedure(const QString& procedure, DataContext& ctx, std::uint32_t source, QWidget* parent);

}  // namespace vlk::codes
