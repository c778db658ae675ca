// The multiple-selection windows over work table 9: each fills the table
// with its candidates, lets the user tick them, and at OK writes the ticks
// and their priorities back into the table and fills its global queue.
//
// Every Sel* function runs its window modally and returns the response:
// completed (OK), cancelled or closed, also cancelled after OK when the caller
// had set the select request. The queue is emptied when the window opens, so
// anything but OK leaves it empty. A fatal data error ends the window cancelled.
// The *TickList builders fill the rows and return the window unshown, for a
// caller (or a test) that runs it itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"

#include "ui/ticklist.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Notes each tick list here with the records it offers (ui/recordsadded.h).
void noteTickLists();

class QueueTickList : public ui::TickList {
    Q_OBJECT
public:
    using Queue = std::function<void(DataContext&)>;
    // Rows of work table 9 that are ticked already (a current flock, a
    // remembered group) start ticked, in the order they were added.
    // `request` is the caller's GLOBALREQUEST, noted before the window clears it.
    QueueTickList(DataContext& ctx, ui::TickListSetup setup, Queue queue,
                  Request request, QWidget* parent = nullptr);

    // Cancelled until OK has filled the queue.
    Response response() const { return response_; }

    void done(int result) override;

private:
    void storeTicks();

    DataContext& ctx_;
    std::string procedure_;
    Queue queue_;
    Request request_;
    Response response_ = Response::Cancelled;
    bool finished_ = false;
};

std::unique_ptr<QueueTickList> whereIsAnimalTickList(DataContext& ctx, QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> userCommentTickList(DataContext& ctx, QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> healthActivityTickList(DataContext& ctx, std::string_view category,
                                                      std::string_view repeatUnits, QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> systemCodeTickList(DataContext& ctx, std::string_view category,
                                                  std::string_view breed, QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> vetVisitCodeTickList(DataContext& ctx, QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> cancellationReasonTickList(DataContext& ctx, std::string_view category,
                                                          QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> flockTickList(DataContext& ctx, QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> dispensaryItemTickList(DataContext& ctx, std::string_view repeatUnits,
                                                      QWidget* parent = nullptr);
// An empty category or caption counts as not given.
std::unique_ptr<QueueTickList> productionGroupTickList(DataContext& ctx, std::optional<std::uint16_t> flock,
                                                       std::string_view category, std::string_view caption,
                                                       QWidget* parent = nullptr);
std::unique_ptr<QueueTickList> feedingGroupTickList(DataContext& ctx, std::string_view category,
                                                    std::string_view caption, QWidget* parent = nullptr);

Response SelMultipleWhereIsAnimal(DataContext& ctx, QWidget* parent = nullptr);
Response SelMultipleUserComments(DataContext& ctx, QWidget* parent = nullptr);
Response SelMultipleHealthActivity(DataContext& ctx, std::string_view category, std::string_view repeatUnits,
                              QWidget* parent = nullptr);
Response SelMultipleSystemCodes(DataContext& ctx, std::string_view category, std::string_view breed,
                           QWidget* parent = nullptr);
Response SelMultipleVetVisitCodes(DataContext& ctx, QWidget* parent = nullptr);
Response SelMultipleCancellationReasons(DataContext& ctx, std::string_view category, QWidget* parent = nullptr);
Response SelMultipleFlockNumbers(DataContext& ctx, QWidget* parent = nullptr);
Response SelMultipleDispensaryItem(DataContext& ctx, std::string_view repeatUnits, QWidget* parent = nullptr);
Response SelMultipleProductionGroups(DataContext& ctx, std::optional<std::uint16_t> flock = std::nullopt,
                                std::string_view category = {}, std::string_view caption = {},
                                QWidget* parent = nullptr);
Response SelMultipleFeedingGroups(DataContext& ctx, std::string_view category = {}, std::string_view caption = {},
                             QWidget* parent = nullptr);

// What OK of a tick list over work table 9 stores: each listed row's tick,
// and with `priorities` the order it was ticked in (storeQueueTicks). A list
// that cannot be read stores nothing and ends `procedure` with the read's
// error: the rows it did not read would keep their old ticks as if stored.
void storeListTicks(DataContext& ctx, std::string_view procedure, ui::TickList& list, bool priorities);

// A caller's caption: trailing blanks dropped, at most 80 characters; the
// default when none is left.
QString selectionCaption(std::string_view given, const QString& fallback);

}  // namespace vlk::common
