#include "reportengine/viewreport.h"

#include "reportengine/reportrun.h"
#include "reportengine/reportwriter.h"
#include "runtime/fixedstring.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

ViewProcessReport::ViewProcessReport(const ReportLayout& layout, ViewDefinition view, ReadFailure failed)
    : layout_(layout), view_(std::move(view)), failed_(std::move(failed))
{
}

Response ViewProcessReport::run(DataContext& caller, ReportHost& host)
{
    caller.GLOBALREQUEST = Request::None;
    caller.GLOBALRESPONSE = Response::None;
    printed_ = 0;
    ReportContext ctx(caller);
    TableView view(ctx, view_, order_);
    // The writer binds its names first, so the view reads the columns they need.
    ReportWriter writer(layout_, host.measure(), {&view, &variables_}, today_);
    writer.keepPagesIn(pagesFolder(caller));

    const std::int64_t total = view.count();
    // A table that cannot be counted cannot be read: no "No Records" for it.
    int rc = total < 0 ? ErrorCode::DataError : view.first();
    if (rc == ErrorCode::NoRecord) {
        haltOnUnansweredRead(caller, failed_, layout_.name);
        tellNoRecords(caller.errors().port());
        caller.GLOBALRESPONSE = Response::Cancelled;
        return caller.GLOBALRESPONSE;
    }
    // A failed read ends the procedure: the caller's response stays
    // cancelled, never completed.
    caller.GLOBALRESPONSE = Response::Cancelled;
    if (rc != 0) readFailed(failed_, view.table(), layout_.name, 1, rc);

    ProgressWindow progress(host, ProgressKind::Progress, layout_.name);
    try {
        std::int64_t done = 0;
        while (rc == 0) {
            if (onRow_) onRow_(view, variables_);
            writer.row();
            ++printed_;
            if (!progress.advance(++done, total)) return caller.GLOBALRESPONSE;
            rc = view.next();
        }
        // Rows missing from what the caller's work table held at the start
        // were lost to a read, since nobody else writes it meanwhile (other
        // tables may lose rows to other users).
        if (rc == ErrorCode::NoRecord && view_.table->location == Location::Work && view.rowsRead() < total)
            rc = ErrorCode::DataError;
        if (rc != ErrorCode::NoRecord) readFailed(failed_, view.table(), layout_.name, 2, rc);
        return showDocument(caller, host, writer, progress, layout_.name, failed_);
    } catch (const PageStoreFailure& failure) {
        progress.close();
        return pagesNotKept(caller, failure);
    }
}

namespace {

// One line of a text file as the row's one field.
class LineValues : public ReportValues {
public:
    explicit LineValues(std::string_view field) : field_(field) {}
    void setLine(const std::string* line) { line_ = line; }
    int slot(std::string_view name) const override { return equalKeyText(name, field_) ? 0 : -1; }
    FieldValue value(int) const override { return line_ ? *line_ : std::string(); }

private:
    std::string field_;
    const std::string* line_ = nullptr;
};

}  // namespace

Response ViewProcessReport::runLines(DataContext& caller, ReportHost& host, const std::vector<std::string>& lines,
                                     std::string_view field)
{
    caller.GLOBALREQUEST = Request::None;
    caller.GLOBALRESPONSE = Response::None;
    printed_ = 0;
    if (lines.empty()) {
        haltOnUnansweredRead(caller, failed_, layout_.name);
        tellNoRecords(caller.errors().port());
        caller.GLOBALRESPONSE = Response::Cancelled;
        return caller.GLOBALRESPONSE;
    }
    caller.GLOBALRESPONSE = Response::Cancelled;
    LineValues row(field);
    ReportWriter writer(layout_, host.measure(), {&row, &variables_}, today_);
    writer.keepPagesIn(pagesFolder(caller));
    ProgressWindow progress(host, ProgressKind::Progress, layout_.name);
    const auto total = static_cast<std::int64_t>(lines.size());
    try {
        std::int64_t done = 0;
        for (const std::string& line : lines) {
            row.setLine(&line);
            writer.row();
            ++printed_;
            if (!progress.advance(++done, total)) return caller.GLOBALRESPONSE;
        }
        return showDocument(caller, host, writer, progress, layout_.name, failed_);
    } catch (const PageStoreFailure& failure) {
        progress.close();
        return pagesNotKept(caller, failure);
    }
}

void tellNoRecords(UserPort& port)
{
    port.notify(kNoRecordsText, kNoRecordsCaption, Icon::Exclamation);
}

}  // namespace vlk::reports
