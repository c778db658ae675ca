// The tick list: a modal list in which the user ticks any number of rows,
// each ticked row numbered in the order it was ticked. OK hands the ticked
// rows to the caller; Cancel and any other close hand over none.
#pragma once


#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/tickpriorities.h"
#include "ui/browsemodel.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"

class QLabel;
class QPushButton;

namespace vlk::ui {

class BrowseView;

// A tick list is a list over one table (the definition's table, through the
// caller's context) plus its tick operations.
struct TickListSetup : ListDefinition {
    QString countLabel = QStringLiteral("Selected Records .:");
    std::optional<FieldId> tickField;            // the drawn field whose column shows the tick
    std::optional<FieldId> priorityField;        // the drawn field whose column shows the priority, blank when 0
    // Select All, Select One, Deselect All, Deselect One rather than
    // Select All, Deselect All, Select One, Deselect One.
    bool selectOneSecond = false;
    QString deselectOneTip = QStringLiteral("Un-Mark the the Selection of the Highligted record");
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
    void selectAll();
    void deselectAll();

    // After OK: the ticked rows' rowids, first ticked first; empty otherwise.
    const std::vector<std::int64_t>& selection() const { return selection_; }

    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* deselectAllButton() const { return deselectAll_; }
    QPushButton* selectOneButton() const { return selectOne_; }
    QPushButton* deselectOneButton() const { return deselectOne_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* countLabel() const { return count_; }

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
    QPushButton* selectAll_ = nullptr;
    QPushButton* deselectAll_ = nullptr;
    QPushButton* selectOne_ = nullptr;
    QPushButton* deselectOne_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* count_ = nullptr;
    bool closed_ = false;
};

}  // namespace vlk::ui
