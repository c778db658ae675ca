// The lists the layout and condition forms show of the window's copy of the
// design catalogue: the tables its category offers (the WRKTAB05 rows it
// marked) and the fields of the table highlighted among them (WRKTAB06).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "runtime/datacontext.h"
#include "ui/browsemodel.h"
#include "ui/maintenancebrowse.h"

class QWidget;

namespace vlk {
class ErrorManager;
}

namespace vlk::ui {
class FilterWindow;
class ListPane;
}

namespace vlk::udr {

// A list of one of the window's work tables: read only, in the one order.
std::shared_ptr<ui::BrowseMember> designList(std::string_view procedure, const TableDecl& table, const char* tip,
                                             std::string format, std::vector<ui::ListField> queue,
                                             ui::BrowseOrder order);
// The tables offered, under the heading `heading`; the fields, likewise.
std::shared_ptr<ui::BrowseMember> offeredTables(std::string_view procedure, const char* tip, const char* heading);
std::shared_ptr<ui::BrowseMember> offeredFields(std::string_view procedure, const char* heading);

// A design window where no place of it is kept yet: `characters` wide and
// as high as the screen lets it be, so that its field list shows as many
// fields as it can.
void sizeDesignWindow(QWidget& window, int characters);
// The most tables a category offers its layouts (printing) or selections.
int mostOfferedTables(bool printing);

// The field list shows the fields of the table highlighted in `tables` that
// `status` admits, from its first.
void showFieldsOf(DataContext& ctx, ui::ListPane& tables, ui::ListPane& fields, const ui::BrowseCondition& status);

// A value a design window shows, with its prompt and the control the user
// types or chooses it in.
struct ShownValue {
    QString prompt;
    QString value;
    int control = -1;
};

// Which controls of a design window the user typed in or chose in since it
// showed the record; what the window filled in by itself is not theirs.
class TypedValues {
public:
    // Follows the user's typing and choosing in the controls `ids`.
    void follow(ui::FilterWindow& window, const std::vector<int>& ids);
    // A value the user gave through the window's own steps (a lookup, a list).
    void touch(int id) { touched_.insert(id); }
    bool touched(int id) const { return touched_.contains(id); }
    void clear() { touched_.clear(); }

private:
    std::set<int> touched_;
};

// While a design window's OK writes its record: a refusal because another
// user changed the record meanwhile names what the user had typed over the
// values shown ("What you had typed:", then each prompt with its value).
class TypedOver {
public:
    TypedOver(ErrorManager& errors, const std::vector<ShownValue>& shown, const std::vector<ShownValue>& now,
              const TypedValues& typed);
    ~TypedOver();
    TypedOver(const TypedOver&) = delete;
    TypedOver& operator=(const TypedOver&) = delete;

private:
    ErrorManager& errors_;
};

}  // namespace vlk::udr
