// What the batch windows' lists over their own WRKTAB02 share: columns under
// their group headings, the icons of the mark, posting and status columns,
// the counters and the four marking buttons.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/frame/reprobatch.h"
#include "runtime/tabledecl.h"
#include "runtime/userport.h"
#include "ui/listdefinition.h"
#include "ui/maintenancebrowse.h"

namespace vlk::batch {

using BatchColumn = ui::HeadedColumn;
inline std::string batchListFormat(const std::vector<BatchColumn>& columns) { return ui::groupedListFormat(columns); }
inline std::vector<ui::ListField> batchListQueue(const std::vector<BatchColumn>& columns)
{
    return ui::listQueueOf(columns);
}

// The mark and posting columns' ticks and refusal, the status columns' ticks
// and the udder halves' letters.
std::vector<ui::ListIcon> batchRowIcons();

// The sort tabs of a list over WRKTAB02: the identity's first, its locator
// the entry the user types into, then `tabs` in order, each with its locator
// on its key's leading field.
struct BatchOrderTab {
    const char* name;
    KeyId key;
};
std::vector<ui::BrowseOrder> batchOrders(std::initializer_list<BatchOrderTab> tabs);

// A counter as the window shows it.
QString batchCounter(std::uint64_t n);
// "No Records .:", "Selected .:" and "Posted .:" under the list.
std::vector<ui::SummaryLabel> batchCounters(std::string_view procedure);

// Select All, Select One, Deselect All and Deselect One over the rows, every
// row taken, posted and refused ones too, the all-row marks failing at the
// window's `steps`; `reminder` ends the select tips.
ui::ListMarks batchRowMarks(std::string_view procedure, const MarkSteps& steps, const QString& reminder = {});

// A batch window of Compile, Post and Print over its own rows: what each
// does and the window's texts. After a posting, Compile and closing ask the
// print question: Yes prints the changes, No loses them; closing then empties
// the window's work tables.
struct GroupBatchWindow {
    std::string procedure;
    QString caption;
    std::vector<BatchColumn> columns;
    std::vector<ui::BrowseOrder> orders;
    std::string_view printQuestion;
    Icon printQuestionIcon = Icon::Question;
    QString compileTip, postTip, printTip;
    std::function<bool(ui::MaintenanceBrowse&)> compile;  // true: the rows were compiled anew
    std::function<bool(ui::MaintenanceBrowse&)> post;     // true: rows were posted
    std::function<void(ui::MaintenanceBrowse&)> print;    // the change log built and printed
    // Set: what Print does in place of printing the change log.
    std::function<void(ui::MaintenanceBrowse&)> printPressed{};
    // Set by a posting, cleared once the changes are printed or lost; a
    // member that posts from elsewhere (before an import) sets it too.
    std::shared_ptr<bool> changesPosted = std::make_shared<bool>(false);
};
ui::BrowseMember batchWindowMember(GroupBatchWindow window);

// The window of `def` on the frame's host, its rights set up by Ctrl+F8; null
// when the rights refuse it.
ui::MaintenanceBrowse* openBatchWindow(ui::ProcedureHost& host, ui::BrowseMember def);

}  // namespace vlk::batch
