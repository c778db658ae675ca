// The user-defined reports' windows: the layout browse with its layout and
// column forms, and the selection browse with its header and condition
// forms, each on the kit over the area's rules; the browses open from the
// menu, and in select mode for a form that picks a layout or a selection.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER08A.h"
#include "runtime/datacontext.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "udr/layoutform.h"
#include "udr/selectionforms.h"
#include "udr/ui/designlists.h"

namespace vlk {
class AccessControl;
}

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::udr {

void registerUdrProcedures(ui::ProcedureRegistry& registry);

// Browse and print the nominated-animal lists (BrwPrtNominatedAnimals).
ui::BrowseMember nominatedBrowse(AccessControl* access);

// Print Ewe Family Information (PrtEweFamilyInformation), on its own context.
QWidget* openEweFamilyInformation(ui::ProcedureHost& host);

// BrwGenUserDefReports: the layouts and, beside them, the columns of the
// highlighted one.
ui::BrowseMember layoutBrowse(AccessControl* access);
// UpdUserReportsDetail, the column form of the layout browse.
ui::FormDefinition columnForm();
// BrwGenUserDefSelections: the selections and, under them, the conditions of
// the highlighted one.
ui::BrowseMember selectionBrowse(AccessControl* access);
// UpdGenUserDefSelHeader.
ui::FormDefinition selectionForm();

// BrwPrtUserDefReports: the standard reports with their selections and
// layouts, their form, and Print.
ui::BrowseMember dispatcherBrowse(AccessControl* access);

// A browse opened to pick one record: Select (or a double click) closes it
// with the highlighted record, Close with none.
class PickingBrowse : public ui::MaintenanceBrowse {
public:
    PickingBrowse(DataContext& ctx, ui::BrowseMember def, AccessControl* access,
                  const std::filesystem::path& settingsFile, QWidget* parent, QString selectTip);
    // The chosen record's row, 0 when none was chosen.
    std::int64_t chosen() const { return chosen_; }
    QPushButton* selectButton() const { return select_; }

private:
    void pick();
    QPushButton* select_ = nullptr;
    std::int64_t chosen_ = 0;
};

// The layout or selection the user picks in its browse, nullopt when none
// (or the rights refuse the browse, told).
std::optional<dict::GUSRH::Record> chooseLayout(DataContext& ctx, AccessControl* access,
                                                const std::filesystem::path& settingsFile, QWidget* parent);
std::optional<dict::GURSH::Record> chooseSelection(DataContext& ctx, AccessControl* access,
                                                   const std::filesystem::path& settingsFile, QWidget* parent);

// UpdUserReportsHeader: the layout form, on a context of its own over the
// caller's connection (its own work list and design catalogue).
enum LayoutControl : int {
    LayoutIdentity = 1, LayoutDescription, LayoutCode, LayoutCodeName, LayoutSort,
    LayoutTables = 10, LayoutFields, LayoutInclude, LayoutExclude, LayoutWork, LayoutUp, LayoutDown, LayoutWidth,
};
class LayoutWindow : public ui::FilterWindow {
public:
    LayoutWindow(DataContext& ctx, AccessControl* access, LayoutForm form, const std::filesystem::path& settingsFile,
                 QWidget* parent = nullptr);
    Response response() const { return response_; }
    std::int64_t written() const { return written_; }
    const LayoutForm& form() const { return form_; }

    // What the window's controls do.
    void include();
    void exclude();
    void move(int by);
    void categoryLeft();
    void categoryLookup();
    void tableMoved();

private:
    static ui::FilterDefinition definition(LayoutWindow* self, DataContext& ctx, AccessControl* access,
                                           const std::filesystem::path& settingsFile, Request request);
    void display();
    bool ok();
    void workChanged();
    // The layout as the form holds it, into every control and list.
    void showLayout();
    // What the header and the work list show, by their prompts.
    std::vector<ShownValue> shownValues();

    DataContext& ctx_;
    AccessControl* access_;
    LayoutForm form_;
    std::vector<ShownValue> shown_;
    TypedValues typed_;
    Response response_ = Response::Cancelled;
    std::int64_t written_ = 0;
    // The category's look-up has just been left unchosen, in the check that
    // the press of OK ran as it left the field: OK asks no second time.
    bool categoryDeclined_ = false;
};
Response runLayoutForm(DataContext& ctx, AccessControl* access, Request request, std::int64_t rowid,
                       const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written);

// UpdGenUserDefSelDetail: the condition form, on a context of its own.
enum ConditionControl : int {
    ConditionSelection = 1, ConditionSelectionName, ConditionCode, ConditionCodeName,
    ConditionTables = 10, ConditionFields, ConditionTake,
    ConditionSequence = 20, ConditionField, ConditionOperator, ConditionText, ConditionNumber, ConditionDate,
    ConditionTime, ConditionLogical, ConditionNext,
};
class ConditionWindow : public ui::FilterWindow {
public:
    ConditionWindow(DataContext& ctx, AccessControl* access, ConditionForm form,
                    const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    Response response() const { return response_; }
    std::int64_t written() const { return written_; }
    const ConditionForm& form() const { return form_; }

    void takeField();
    void sequenceLeft();

private:
    static ui::FilterDefinition definition(ConditionWindow* self, DataContext& ctx, AccessControl* access,
                                           const std::filesystem::path& settingsFile, Request request);
    void display();
    void openControls();
    void tableMoved();
    void showStoredField();
    bool store();
    bool ok();
    // What the condition's controls show, by their prompts.
    std::vector<ShownValue> shownValues() const;

    DataContext& ctx_;
    AccessControl* access_;
    ConditionForm form_;
    std::vector<ShownValue> shown_;
    TypedValues typed_;
    Response response_ = Response::Cancelled;
    std::int64_t written_ = 0;
};
Response runConditionForm(DataContext& ctx, AccessControl* access, Request request, std::uint32_t selection,
                          std::int64_t rowid, const std::filesystem::path& settingsFile, QWidget* parent,
                          std::int64_t* written);

}  // namespace vlk::udr
