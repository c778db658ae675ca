// The dispensary's windows: the items with their purchases below them, the
// stock history, and the animal health activities. Their forms are the kit's
// update form with the member's rules run as fields are left and at OK.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "reports/reference/dispensaryprints.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

class QRadioButton;

namespace vlk::masterdata {

// An update form with the member's own rules, run through ui::runOwnForm:
// `changed` runs after a field was left (or a choice made, F4 included) and
// may lock or fill controls; `beforeOk` runs first on OK and stops it by
// answering false (it has placed the focus and said why).
class RuledForm : public ui::UpdateForm {
public:
    using Rule = std::function<void(RuledForm&)>;
    using Check = std::function<bool(RuledForm&)>;

    RuledForm(DataContext& ctx, ui::FormDefinition def, Request request, std::int64_t rowid, AccessControl* access,
              const std::filesystem::path& settingsFile, QWidget* parent, Rule opened, Rule changed, Check beforeOk);

    DataContext& context() const { return ctx_; }
    // Sets the text of a field's control.
    void setText(FieldId field, const QString& value);
    // Locks (read-only, skipped by Tab, on cyan) or opens a field's control.
    void lock(FieldId field, bool locked);
    bool locked(FieldId field) const;
    // Refuses OK with the focus on `field` and, when not empty, the warning.
    bool refuse(FieldId field, const std::string& warning);
    // Runs the changed rule now.
    void rulesChanged();
    // While the changed rule runs: whether it runs because `field` was left
    // (or its code chosen through F4).
    bool wasLeft(FieldId field) const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataContext& ctx_;
    Rule changed_;
    Check beforeOk_;
    bool running_ = false;
    const QObject* left_ = nullptr;
    // The buttons of each option group, by field, locked with their field.
    std::map<int, std::vector<QRadioButton*>> options_;
};

// Shows the list's joined fields, and its units below 0 in white on magenta
// (white on red while the row is highlighted); `extra` supplies what else
// the window adds to a cell.
void showUnits(DataContext& ctx, ui::BrowseModel& model, const ui::ListDefinition& list, FieldId units,
               std::function<std::optional<QVariant>(const ui::BrowseModel&, int, int, int)> extra = {});

// The purchase filter: true when the user pressed Print, with the choices
// in `filter`.
bool FilterDispensaryPurchases(DataContext& ctx, reports::PurchaseFilterTexts& filter,
                               const std::filesystem::path& settings = {}, QWidget* parent = nullptr);

ui::BrowseMember dispensaryItemsBrowse(AccessControl* access, const std::filesystem::path& settingsFile);
ui::BrowseMember healthActivitiesBrowse(AccessControl* access, const std::filesystem::path& settingsFile);

void registerStockHistoryProcedures(ui::ProcedureRegistry& registry);      // stockhistorywindows.cpp
void registerHealthActivityProcedures(ui::ProcedureRegistry& registry);    // healthactivitieswindows.cpp

}  // namespace vlk::masterdata
