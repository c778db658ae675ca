// The breeding-group tick-list: the groups above, the highlighted group's
// sub-groups below, each list with the kit's tick buttons. A group's tick and
// its sub-groups' ticks move together (common/breedinggroupticks.h); OK fills
// GQU.BGRP and GQU.SBGRP, anything else leaves both empty.
#pragma once


#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "ui/procedurewindow.h"
#include "ui/ticklist.h"

class QLabel;
class QPushButton;

namespace vlk {
class DataContext;
}

namespace vlk::ui {
class BrowseModel;
class BrowseView;
}  // namespace vlk::ui

namespace vlk::common {

class BreedingGroupTickList : public ui::ProcedureDialog {
    Q_OBJECT
public:
    // The rows must be filled (fillBreedingGroupRows); `request` is the
    // caller's GLOBALREQUEST, noted before the window clears it.
    BreedingGroupTickList(DataContext& ctx, const QString& caption, Request request, QWidget* parent = nullptr);
    ~BreedingGroupTickList() override;

    ui::BrowseView& groups() const { return *groupView_; }
    ui::BrowseView& subGroups() const { return *subView_; }

    // Under the groups list (a double-click toggles).
    void toggleGroup();
    void selectGroup();
    void deselectGroup();
    void selectAllGroups();
    void deselectAllGroups();
    // Under the sub-groups list.
    void toggleSubGroup();
    void selectSubGroup();
    void deselectSubGroup();
    void selectAllSubGroups();
    void deselectAllSubGroups();

    QPushButton* selectAllGroupsButton() const { return groupButtons_->selectAll(); }
    QPushButton* deselectAllGroupsButton() const { return groupButtons_->deselectAll(); }
    QPushButton* selectGroupButton() const { return groupButtons_->selectOne(); }
    QPushButton* deselectGroupButton() const { return groupButtons_->deselectOne(); }
    QPushButton* selectAllSubGroupsButton() const { return subButtons_->selectAll(); }
    QPushButton* deselectAllSubGroupsButton() const { return subButtons_->deselectAll(); }
    QPushButton* selectSubGroupButton() const { return subButtons_->selectOne(); }
    QPushButton* deselectSubGroupButton() const { return subButtons_->deselectOne(); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* groupCount() const { return groupCount_; }
    QLabel* subGroupCount() const { return subCount_; }

    // Cancelled until OK has filled the queues.
    Response response() const { return response_; }

    void done(int result) override;

private:
    // The highlighted group's number (0: none); with `sub`, the highlighted sub-group's.
    std::uint32_t highlightedGroup() const;
    bool highlightedSubGroup(std::uint32_t& group, std::uint32_t& sub) const;
    void showGroup(int row);
    // Runs a change; a fatal error closes the window as cancelled.
    template <class Change>
    void change(ui::BrowseView& used, Change apply);

    DataContext& ctx_;
    Request request_;
    ui::BrowseModel* groupModel_ = nullptr;
    ui::BrowseModel* subModel_ = nullptr;
    ui::BrowseView* groupView_ = nullptr;
    ui::BrowseView* subView_ = nullptr;
    std::unique_ptr<ui::TickButtons> groupButtons_;
    std::unique_ptr<ui::TickButtons> subButtons_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* groupCount_ = nullptr;
    QLabel* subCount_ = nullptr;
    std::int64_t shownGroup_ = -1;
    Response response_ = Response::Cancelled;
    bool finished_ = false;
};

// Fills the rows and builds the window, unshown; an empty caption gives the default.
std::unique_ptr<BreedingGroupTickList> breedingGroupTickList(DataContext& ctx, std::string_view caption = {},
                                                             QWidget* parent = nullptr);
// Runs the window modally: completed, or cancelled (also after OK under the select request).
// Notes the tick list with the records it offers (ui/recordsadded.h).
void noteBreedingGroupTickList();

Response SelMultipleBreedingGroups(DataContext& ctx, std::string_view caption = {}, QWidget* parent = nullptr);

}  // namespace vlk::common
