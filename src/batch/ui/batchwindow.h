// What the record batches' windows share: the kit's filter window with the
// batch's lists on the window's own context, Post as its run button guarded
// by the "Access|PostBtn" rights of the batch (read again whenever the
// window comes back), Close as its cancel button, and the progress bar.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/formmember.h"
#include "ui/filterwindow.h"

namespace vlk {
class AccessControl;
class DataContext;
class UserPort;
}

namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::batch {

// The definition every batch window starts from.
ui::FilterDefinition batchWindowDefinition(std::string_view procedure, std::string_view caption, DataContext& ctx,
                                           AccessControl* access, std::filesystem::path settings,
                                           const QString& postTip);

class BatchWindow : public ui::FilterWindow {
public:
    BatchWindow(ui::FilterDefinition def, AccessControl* access);
    bool allowed() const { return rights_.mayOpen(); }
    // Ctrl+F8 sets the window's control list up through the host's editor.
    void offerRightsSetUp(ui::ProcedureHost& host);

protected:
    void changeEvent(QEvent* event) override;
    // The window's context's port, and a warning on it.
    UserPort& port();
    void warn(std::string_view text, std::string_view caption = "Warning");
    // Post's own check of its right: false, told, when refused.
    bool mayPost();
    // The session's access control, which the posting asks itself (null in
    // a window opened without one: it posts nothing).
    AccessControl* accessControl() const { return access_; }
    // The marks of the rows of list `rows`: every row, or the highlighted one
    // set, cleared or (nullopt) turned over; then `marked` (the counters).
    void markAll(int rows, bool on);
    void markHighlighted(int rows, std::optional<bool> on);
    std::function<void()> marked{};
    // The window's counters, shown again whenever list `rows` takes an
    // animal typed in or a mark changes.
    void recountOn(int rows, std::function<void()> count);

private:
    void applyRights();
    DataContext* context_;
    AccessControl* access_;
    WindowRights rights_;
};

// A button of the window `self` that runs its member `f`.
template <class Window>
ui::FilterCell batchButton(Window* self, int id, const char* text, const char* tip, void (Window::*f)())
{
    return ui::FilterCell::button(id, QString::fromLatin1(text))
        .tipped(QString::fromLatin1(tip))
        .onClick([self, f](ui::FilterWindow&, bool) { (self->*f)(); });
}

// Opens a batch window on a context of its own over the host's connection;
// null, told, when the rights refuse it. `make` builds it on that context.
ui::FilterWindow* openBatchWindow(
    ui::ProcedureHost& host, std::string_view procedure,
    const std::function<std::unique_ptr<BatchWindow>(DataContext&, AccessControl*, std::filesystem::path)>& make);

// A stored text as a window shows it: without surrounding blanks.
inline QString shownText(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace vlk::batch
