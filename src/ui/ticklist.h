// The tick list: a modal list in which the user ticks any number of rows,
// each ticked row numbered in the order it was ticked. OK hands the ticked
// rows to the caller; Cancel and any other close hand over none.
#pragma once


#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/tickpriorities.h"
#include "runtime/workrunner.h"
#include "ui/browsemodel.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"

class QBoxLayout;
class QIcon;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vlk::ui {

class BrowseView;

// The tick buttons under a list: their texts and tips, and the order they
// stand in.
struct TickButtonTexts {
    QString selectAll = QStringLiteral("Select All");
    QString selectAllTip = QStringLiteral("Mark all the Records in the Browse List as Selected");
    QString deselectAll = QStringLiteral("Deselect All");
    QString deselectAllTip = QStringLiteral("Un-Mark all Records in the Browse List");
    QString selectOne = QStringLiteral("Select One");
    QString selectOneTip = QStringLiteral("Mark the Highlighted Record as Selected");
    QString deselectOne = QStringLiteral("Deselect One");
    QString deselectOneTip = QStringLiteral("Un-Mark the the Selection of the Highligted record");
    // Select All, Select One, Deselect All, Deselect One rather than
    // Select All, Deselect All, Select One, Deselect One.
    bool selectOneSecond = false;
    bool icons = true;   // the tick on the Select buttons, the reset mark on the others
};

// What the tick buttons do: every row's tick, or the highlighted row's, set
// or cleared; `toggle` turns the highlighted row's over (a double click).
// Where the ticks are kept is the caller's: in memory, or in a field of the
// rows written at once.
struct TickOperations {
    std::function<void(bool ticked)> all;
    std::function<void(bool ticked)> one;
    std::function<void()> toggle;
};

// The four tick buttons, made on `window` and run behind its procedure's
// barrier; they live as long as the window, whatever becomes of this object.
class TickButtons {
public:
    TickButtons(QWidget& window, const TickButtonTexts& texts, TickOperations operations);

    QPushButton* selectAll() const { return selectAll_; }
    QPushButton* deselectAll() const { return deselectAll_; }
    QPushButton* selectOne() const { return selectOne_; }
    QPushButton* deselectOne() const { return deselectOne_; }
    // Into `row` from `at` (its end when -1), in their order.
    void addTo(QBoxLayout& row, int at = -1) const;
    // A double click on `list`, or Space there, turns the highlighted row's tick over.
    void toggleOnDoubleClick(BrowseView& list) const;

private:
    QWidget& window_;
    std::shared_ptr<TickOperations> operations_;
    bool selectOneSecond_ = false;
    QPushButton* selectAll_ = nullptr;
    QPushButton* deselectAll_ = nullptr;
    QPushButton* selectOne_ = nullptr;
    QPushButton* deselectOne_ = nullptr;
};

// A tick column's cell: the tick where the row is ticked, no text, a white ground.
std::optional<QVariant> tickCell(int role, bool ticked, const QIcon& tick);

// A tick list is a list over one table (the definition's table, through the
// caller's context) plus its tick operations.
struct TickListSetup : ListDefinition {
    QString countLabel = QStringLiteral("Selected Records .:");
    std::optional<FieldId> tickField;            // the drawn field whose column shows the tick
    std::optional<FieldId> priorityField;        // the drawn field whose column shows the priority, blank when 0
    TickButtonTexts buttons;
    QString cancelTip = QStringLiteral("Cancel the Lookup Procedure and close the browse");
    std::filesystem::path settingsFile;
    // Whether the one-row operations may act on a row (a blank code, a 0 number: no).
    std::function<bool(const BrowseModel&, int row)> tickable;
};

class TickList : public ProcedureDialog {
    Q_OBJECT
public:
    // Refuses (std::invalid_argument) a tick or priority field no column shows.
    TickList(DataContext& ctx, TickListSetup setup, QWidget* parent = nullptr);
    ~TickList() override;

    BrowseView& browse() const { return *view_; }
    BrowseModel& model() const { return *model_; }
    const TickListSetup& definition() const { return setup_; }
    const TickPriorities& ticks() const { return ticks_; }
    int tickColumn() const { return tickColumn_; }
    int selectedCount() const { return ticks_.count(); }

    // The tick operations, as the buttons and a double-click run them.
    void toggleHighlighted();
    void selectOne();
    // Rows ticked before the user sees the list (a choice remembered from
    // before), in this order.
    void presetTicks(const std::vector<std::int64_t>& rowids);
    void deselectOne();
    // Ticks every row of the list; none, saying why, when they cannot be read.
    void selectAll();
    void deselectAll();

    // After OK: the ticked rows' rowids, first ticked first; empty otherwise.
    const std::vector<std::int64_t>& selection() const { return selection_; }

    QPushButton* selectAllButton() const { return buttons_->selectAll(); }
    QPushButton* deselectAllButton() const { return buttons_->deselectAll(); }
    QPushButton* selectOneButton() const { return buttons_->selectOne(); }
    QPushButton* deselectOneButton() const { return buttons_->deselectOne(); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* countLabel() const { return count_; }

    // Runs `work` on a worker thread over the list's context (ui/
    // workerwait.h) while the window waits with its events flowing: a bar
    // above Ok and Cancel follows the work's count, every control but Cancel
    // is disabled, and Cancel, Escape or the close box ask the work to stop.
    // True when the work ran to its end; false when it was stopped, the
    // close the user asked for then left to the caller (a hook of done()
    // ends as a rejection). An exception that ended the work is thrown
    // again here.
    bool runOnWorker(const WorkerWork& work);
    bool working() const { return working_ != nullptr; }
    QProgressBar* progressBar() const { return bar_; }

    void done(int result) override;

private:
    bool highlightedTickable(std::int64_t& rowid) const;
    void changed();

    TableManager& table_;
    TickListSetup setup_;
    int tickColumn_ = -1;
    int priorityColumn_ = -1;
    TickPriorities ticks_;
    std::vector<std::int64_t> selection_;
    BrowseModel* model_ = nullptr;
    BrowseView* view_ = nullptr;
    std::unique_ptr<TickButtons> buttons_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* count_ = nullptr;
    QProgressBar* bar_ = nullptr;
    WorkerProgress* working_ = nullptr;
    bool closeAsked_ = false;
    bool closed_ = false;
};

}  // namespace vlk::ui
