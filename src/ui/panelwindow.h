// A window of its own that shows what a view worked out, in boxes laid out
// on a grid on its one tab: each box captioned (or not) and holding a line of
// text, a list of rows, a text of several lines, or a line over a list; a
// prompt may stand on a box's left and a note on its right. The buttons
// stand at the foot, the definition's own before Close. Nothing in it is
// typed: a view shows and the window's buttons act.
#pragma once

#include <QIcon>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/procedurewindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vlk::ui {

class PanelWindow;
class HeldRowList;

struct PanelBox {
    QString title{};              // the box's caption (before its line, when it has one); empty: none
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    QString prompt{};             // on the box's left
    QString note{};               // on the box's right
    bool line = false;            // a line of text first
    std::string rows{};           // a list of rows in this list format; empty: none
    int rowsShown = 3;
    bool text = false;            // a text of several lines
    int textLines = 6;
    int textWidth = 34;           // the characters a line shows
};

struct PanelButton {
    QString text;
    QString tip{};
    QIcon icon{};
    std::function<void(PanelWindow&)> press{};
};

struct PanelWindowDefinition {
    std::string procedure;        // its place in the window-settings file
    QString caption;
    QString tab;
    std::vector<PanelBox> boxes;
    std::vector<PanelButton> buttons{};
    QString closeTip{};
};

class PanelWindow : public ProcedureDialog {
public:
    PanelWindow(PanelWindowDefinition def, std::filesystem::path settingsFile, QWidget* parent = nullptr);
    ~PanelWindow() override;

    const PanelWindowDefinition& definition() const { return def_; }
    QTabWidget* sheet() const { return sheet_; }
    // The parts of box `index`, null where it has none.
    QLineEdit* line(std::size_t index) const;
    HeldRowList* rows(std::size_t index) const;
    QPlainTextEdit* text(std::size_t index) const;
    // The definition's button `index`, and Close.
    QPushButton* button(std::size_t index) const;
    QPushButton* closeButton() const { return close_; }

private:
    struct Box {
        QLineEdit* line = nullptr;
        HeldRowList* rows = nullptr;
        QPlainTextEdit* text = nullptr;
    };
    PanelWindowDefinition def_;
    QTabWidget* sheet_ = nullptr;
    std::vector<Box> boxes_;
    std::vector<QPushButton*> buttons_;
    QPushButton* close_ = nullptr;
};

// One option of a few chosen before work that needs it (the report's option
// before it prints): the window's caption, the options' box and its radio
// buttons, and its Go button (Cancel beside it). The one first chosen is
// `chosen` (0-based); the answer is the option chosen, or -1 for Cancel.
struct OptionChoice {
    std::string procedure;
    QString caption;
    QString group;
    std::vector<QString> options;
    int chosen = 0;
    QString go;
    QString goTip{};
    // Read-only text above the options (what the user is choosing about).
    QString message{};
    // The options one under another, not side by side.
    bool stacked = false;
    // Go goes on to the work rather than printing: no printer on it.
    bool plainGo = false;
};
int chooseOption(const OptionChoice& choice, const std::filesystem::path& settingsFile, QWidget* parent);

}  // namespace vlk::ui
