/*
 * Builds a filter window from a report's options and runs the report from its Print button.
 * definition() turns the options into controls and handlers, the display handler fills the
 * controls, and typed() reads them back into a copy. When neither the check nor the work refuses
 * that copy, printPressed() stores it in the caller's options and calls print_. The options are
 * held by reference, so they must outlive the window.
 */
#include "ui/reportoptionswindow.h"

#include <QCoreApplication>
#include <QProgressBar>

#include "runtime/datacontext.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/qtstring.h"

namespace vlk::ui {

// definition() receives `this` before the base and the members are constructed, so it may only
// store the pointer in handlers. open() waits for the body, when options_ and port_ are set.
ReportOptionsWindow::ReportOptionsWindow(std::string procedure, const reports::ProgressCaption& caption,
                                         reports::ReportOptions& options, std::function<void()> print,
                                         UserPort& port, std::filesystem::path settingsFile, QWidget* parent)
    : FilterWindow(definition(this, std::move(procedure), caption, options, port, std::move(settingsFile)), parent),
      options_(options), print_(std::move(print)), port_(port)
{
    if (progressBar()) progressBar()->setRange(0, 100);
    open();
}

FilterDefinition ReportOptionsWindow::definition(ReportOptionsWindow* self, std::string procedure,
                                                 const reports::ProgressCaption& caption,
                                                 const reports::ReportOptions& options, UserPort& port,
                                                 std::filesystem::path settingsFile)
{
    FilterDefinition def;
    def.procedure = std::move(procedure);
    def.settingsFile = std::move(settingsFile);
    def.caption = caption.title.empty() ? QStringLiteral("Report Progress...") : fromUtf8(caption.title);
    def.tabs = {QStringLiteral("Progress")};
    FilterBox box;
    box.keepAtTop = true;
    box.stretchColumn = 1;
    for (std::size_t i = 0; i < options.dates.size(); ++i) {
        FilterCell entry = FilterCell::entry(static_cast<int>(i), 10).through("@d06B");
        // The handler exists only for a report with a leave rule, which is why dateLeft() calls
        // the rule without testing it.
        if (options.leave) entry = entry.onLeave([self, i](FilterWindow&) { self->dateLeft(i); });
        box.lines.push_back({FilterCell::label(fromUtf8(options.dates[i].prompt)), std::move(entry)});
    }
    if (options.choice) {
        std::vector<QString> texts;
        for (const auto& [value, shown] : options.choice->choices) texts.push_back(fromUtf8(shown));
        // Numbered by the count of dates, as choiceControl() computes it: with two dates the
        // entries are 0 and 1 and the choice is 2.
        box.lines.push_back({FilterCell::options(static_cast<int>(options.dates.size()),
                                                 fromUtf8(options.choice->caption), std::move(texts))
                                 .spanning(2)});
    }
    def.boxes = {box};
    def.progress = true;
    def.runButton = {QStringLiteral("&Print"), fromUtf8(caption.printTip), QStringLiteral("print"),
                     QStringLiteral("document-print"), QStyle::SP_DialogOkButton};
    def.port = &port;
    def.firstFocus = options.dates.empty() ? -1 : 0;
    def.display = [self, &options](FilterWindow& w) {
        for (std::size_t i = 0; i < options.dates.size(); ++i) w.setDate(static_cast<int>(i), options.dates[i].value);
        if (!options.choice) return;
        const auto& choices = options.choice->choices;
        // A value that matches none of the choices sets nothing here.
        for (std::size_t c = 0; c < choices.size(); ++c)
            if (choices[c].first == options.choice->value) w.setChoice(self->choiceControl(), static_cast<int>(c));
    };
    def.run = [self](FilterWindow&) { return self->printPressed(); };
    return def;
}

reports::ReportOptions ReportOptionsWindow::typed() const
{
    reports::ReportOptions typed = options_;
    // An empty or unreadable entry becomes a default Date, so the report's own rules decide
    // whether a date may be missing.
    for (std::size_t i = 0; i < typed.dates.size(); ++i)
        typed.dates[i].value = date(static_cast<int>(i)).value_or(Date());
    if (typed.choice) {
        // A negative index means nothing is chosen; the copy then keeps the value it had from
        // options_.
        const int c = choice(choiceControl());
        if (c >= 0) typed.choice->value = typed.choice->choices[static_cast<std::size_t>(c)].first;
    }
    return typed;
}

void ReportOptionsWindow::dateLeft(std::size_t left)
{
    if (const auto refused = options_.leave(typed(), left)) {
        port_.message(refused->text, refused->caption, Icon::Exclamation, Button::Ok);
        focus(static_cast<int>(refused->focusDate));
    }
}

bool ReportOptionsWindow::printPressed()
{
    reports::ReportOptions typed = this->typed();
    std::optional<reports::OptionRefusal> refused;
    if (typed.check) refused = typed.check(typed);
    if (!refused && typed.work) {
        // The job writes to `refused` and `typed` by reference and both are read right after the
        // call, so this relies on runOnWorker() returning only when the job has ended. A report
        // that sets `work` must set `workOn` too.
        const auto job = [&](DataContext& worker, WorkerProgress& progress) { refused = typed.work(typed, worker, progress); };
        if (!runOnWorker(*typed.workOn, job)) {
            // Cancel leaves the window, once the work has stopped, with nothing printed.
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) done(QDialog::Rejected); }, Qt::QueuedConnection);
            return false;
        }
    }
    if (refused) {
        port_.message(refused->text, refused->caption, Icon::Exclamation, Button::Ok);
        // The dates named by the refusal are emptied before the focus moves; the other entries
        // keep what was typed.
        for (const std::size_t d : refused->clears) setDate(static_cast<int>(d), Date());
        focus(static_cast<int>(refused->focusDate));
        return false;
    }
    // Stored before print_ runs, so a print function that reads the caller's options finds the
    // accepted values. `typed` is moved from and must not be read below.
    options_ = std::move(typed);
    // What the report prints with stays as it is while it prints.
    if (options_.choice) setActive(choiceControl(), false);
    for (std::size_t i = 0; i < options_.dates.size(); ++i) setActive(static_cast<int>(i), false);
    print_();
    printed_ = true;
    return true;
}

void ReportOptionsWindow::showProgress(int percent)
{
    if (progressBar()) progressBar()->setValue(percent);
    // Printing holds the GUI thread, so without this the bar would not repaint until the end.
    QCoreApplication::processEvents();
}

}  // namespace vlk::ui
