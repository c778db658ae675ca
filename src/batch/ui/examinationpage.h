// What the windows of the two examination batches share: the page of the
// particulars entered once for the batch (the activity, the examining and
// treating operators, the treatments' time and the flocks taken), and the
// treatment lines of the highlighted ewe, listed under the batch's ewes.
#pragma once

#include <QString>

class QPushButton;

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/repro/pdresultsbatch.h"
#include "batch/repro/pdresultscells.h"
#include "batch/ui/matingbatchparts.h"
#include "runtime/workrunner.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk {
class AccessControl;
struct RightsList;
}  // namespace vlk

namespace vlk::reports {
class ReportHost;
}

namespace vlk::batch {

struct ExaminationWindowKind {
    std::string_view procedure;
    const ExaminerResponsibility* examiner;
    RightsList (*rights)();
    // Why the ewe may take no treatment lines; empty: told nothing.
    Refusal (*mayTreat)(const dict::WRK2::Record& row);
    std::string_view treatmentCategory;  // the health category of the lines' location
    // Asked when marks were made and not posted.
    std::string_view unposted;
    // The marks posted without the checks' questions, once the user said Yes
    // to `unposted`; the batch is always the window's own particulars, its
    // pass run through `run` (the window's worker).
    void (*postUnposted)(DataContext& ctx, AccessControl& access, ExaminationBatch& batch, const PassRunner& run);
    // Print's tip and its analysis of the rows posted, 1 while it stays
    // unprinted; asked again on leaving while it is.
    std::string_view printTip{};
    // Long work of it runs through `run` (the window's worker under its bar).
    std::uint8_t (*printAnalysis)(DataContext& ctx, reports::ReportHost& host, const ExaminationBatch& batch,
                                  const WorkRunner& run) = nullptr;
    std::string_view analysisDue{};
    // The tip of the treatment list's Edit, which edits a line's dose in place.
    const char* treatmentEditTip = "Edit the Highlighted Dispensary Item Record";
};

// A cell of a batch row typed in place in the list: open while `open` holds
// as the row stands; entered blank it shows what `before` gives; left, its
// rule `leave` takes the text typed (in capitals) into the row or refuses it
// with the reason (empty: the user was shown why, a lookup left unchosen).
struct ExaminationCell {
    FieldId field;
    const char* label;
    const char* tip;
    std::function<bool(const dict::WRK2::Record&)> open;
    std::function<std::string(DataContext&, const dict::WRK2::Record&)> before{};
    std::function<Refusal(ui::FormAccess&, dict::WRK2::Record&, const std::string& typed)> leave{};
};
// The seven status cells, each open while `open` holds for it; a code its
// category lacks is chosen among the category's codes.
std::vector<ExaminationCell> statusCellsOf(
    const std::function<bool(const dict::WRK2::Record&, const StatusCell&)>& open);
// The list's rows typed in place through `cells`, by "Edit (Inline)" with
// `editTip`; the batch's rows are never added nor deleted there.
void typedInPlace(ui::BrowseMember& def, std::vector<ExaminationCell> cells, const char* editTip);

// The list's Edit, named "Edit (Inline)", placed after the row button `after`.
void inlineEditAfter(ui::MaintenanceBrowse& w, QPushButton* after);

// The list of a batch's ewes over the window's own rows, its counters of
// rows and marks under it, its ewes' treatment lines beneath.
ui::BrowseMember examinationList(const ExaminationWindowKind& kind, std::string_view caption,
                                 const std::vector<BatchColumn>& columns, std::vector<ui::BrowseOrder> orders,
                                 std::shared_ptr<ExaminationBatch> p);
// The counter of every row under a batch's list.
ui::SummaryLabel recordsCounter(const char* label);
// The counter of one kind of mark, counted anew by `count`.
template <class Marks>
ui::SummaryLabel marksCounter(const char* label, Marks (*count)(DataContext&), std::uint32_t Marks::*kind)
{
    return ui::SummaryLabel{QString::fromLatin1(label),
                            [count, kind](DataContext& ctx, const void*) { return batchCounter(count(ctx).*kind); }};
}
// The findings of the ovaries and the uterus, as both lists show them, under
// the heading `result` of the examination's result.
std::vector<BatchColumn> findingsColumns(const char* result);
// The batch window with its page of particulars on the "Static Information"
// tab; marks not yet posted are offered for posting as it closes.
ui::MaintenanceBrowse* openExaminationBatch(ui::ProcedureHost& host, const ExaminationWindowKind& kind,
                                            std::shared_ptr<ExaminationBatch> p, ui::BrowseMember def,
                                            std::function<QWidget*(ui::MaintenanceBrowse&, QWidget* parent)> page);

// The window of `batch`, its list made by `list` over the window's own
// status codes, and `Page` (made from the window, the user's rights, the
// batch and its parent) its page of particulars.
template <class Page, class Batch>
ui::MaintenanceBrowse* openExaminationBatch(
    ui::ProcedureHost& host, const ExaminationWindowKind& kind, Batch batch,
    ui::BrowseMember (*list)(const std::shared_ptr<Batch>&, const std::shared_ptr<const StatusCodeQueues>&))
{
    auto p = std::make_shared<Batch>(std::move(batch));
    const auto queues = std::make_shared<const StatusCodeQueues>(loadStatusCodeQueues(host.context()));
    return openExaminationBatch(host, kind, p, list(p, queues),
                                [access = host.accessControl(), p](ui::MaintenanceBrowse& w, QWidget* parent) {
                                    return new Page(w, access, p, parent);
                                });
}

// Marks not yet posted offered for posting (`post`, on Yes), as the
// gathering or the flocks change and as the window closes.
void offerUnposted(ui::MaintenanceBrowse& w, const ExaminationBatch& p, std::string_view question,
                   const std::function<void()>& post);

// The analysis of what was posted and not printed offered for printing;
// leaving (`closing`) keeps whether it still is unprinted, the gathering
// takes the offer as answered.
void offerAnalysis(ui::MaintenanceBrowse& w, ExaminationBatch& p, const ExaminationWindowKind& kind, bool closing);

// The right-click on the list: the views of the highlighted ewe, then the
// list's own row menu.
void animalViewsPopup(ui::ProcedureHost& host, ui::ListPane& pane, const QPoint& at);

// After a mark or a form: the list read again where it stood, its counters anew.
void shownAgain(ui::MaintenanceBrowse& w);

// The treatment lines of the highlighted ewe: Insert replaces them with one
// line per dispensary item ticked, Delete takes them all away once confirmed.
ui::FollowingList treatmentLines(std::shared_ptr<ExaminationBatch> p, const ExaminationWindowKind& kind);

class ExaminationPage : public ui::FilterWindow {
public:
    ExaminationPage(ui::FilterDefinition definition, ui::MaintenanceBrowse& window, AccessControl* access,
                    ExaminationBatch& batch, const ExaminationWindowKind& kind, QWidget* parent);

protected:
    UserPort& port() { return ctx_.errors().port(); }
    void tell(std::string_view text);

    // The activity typed, else chosen among the category's.
    void acceptActivity(int entry, bool lookup, const std::string& categoryCode);
    // An operator typed is found by identity, else chosen; then the
    // responsibility the field needs is asked of him.
    void acceptOperator(int entry, bool treater, bool lookup);
    void acceptTreatmentTime(int entry);
    void acceptFlocks(int entry, bool on);
    // The next visit's date taken, then refused by `rule` or kept.
    void acceptNextVisit(int entry, const std::function<Refusal()>& rule);
    // Before the gathering or the flocks change: what was marked and not
    // posted is offered for posting.
    void remindUnposted();
    // Post may run: the user has the rights and the batch has rows.
    bool mayPost();

    static ui::FilterLine dateLine(const char* label, int id, const char* tip, std::function<void()> accept);
    // A date the batch sets (from what it gathered) and the user only reads.
    static ui::FilterLine shownDateLine(const char* label, int id);
    static ui::FilterLine activityLine(ExaminationPage* self, int id, std::function<std::string()> category);
    static ui::FilterLine operatorLine(ExaminationPage* self, const char* label, int id, int chars, bool treater);
    static ui::FilterLine treatmentTimeLine(ExaminationPage* self, int id, const char* tip);
    static ui::FilterLine flocksLine(ExaminationPage* self, int id, std::function<void()> before);
    // The particulars' common part shown.
    void showBatch(int activity, int examiner, int treatDate, int treatTime, int treater, int nextVet, int flocks);
    // Posted: the rows refused told, the list shown again in front; false
    // when nothing was posted.
    bool afterPosting(bool ran, std::uint32_t rejected, std::string_view records);
    // Gathered: the list in front from its first row.
    void showGathered();
    void showPosted();

    ui::MaintenanceBrowse& window_;
    AccessControl* access_;
    DataContext& ctx_;
    ExaminationBatch& batch_;
    const ExaminationWindowKind& kind_;
    Time enteredTime_;
};

}  // namespace vlk::batch
