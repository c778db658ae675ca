// A window of lists that follow each other: the first list's highlighted
// row limits the second, the second's the third. Each list has a row of
// buttons of its own under it; the window's own buttons are at the bottom.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/datacontext.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"

class QHBoxLayout;
class QPushButton;

namespace vlk::ui {
struct FormDefinition;
class BrowseModel;
class BrowseView;
}  // namespace vlk::ui

namespace vlk::codes {

struct ChainedList {
    ui::ListDefinition list;
    // The list's field that carries its row's number to the next list.
    FieldId number{-1};
    // The list's field that must equal the previous list's number (unused
    // for the first list).
    FieldId parent{-1};
};

class ChainedBrowse : public ui::ProcedureDialog {
public:
    // Works on a context of its own over `ctx`'s connection.
    ChainedBrowse(DataContext& ctx, std::string procedure, const QString& caption, std::vector<ChainedList> lists,
                  std::filesystem::path settingsFile, QWidget* parent = nullptr);
    ~ChainedBrowse() override;

    DataContext& context() const { return ctx_; }
    ui::BrowseView& view(int list) const { return *levels_[static_cast<std::size_t>(list)].view; }
    ui::BrowseModel& model(int list) const { return *levels_[static_cast<std::size_t>(list)].model; }
    // The number the highlighted row of the list carries; 0 with no row.
    std::uint32_t current(int list) const;
    std::int64_t currentRowid(int list) const;

    // A button under the list (-1: the window's own row).
    QPushButton* addButton(int list, const QString& text, const QString& tip, std::function<void()> work);
    QPushButton* button(const QString& text) const;
    // Reads every list again, each staying on its record where it can.
    void refresh();
    // Reads the list again and puts it on the record `rowid`.
    void showRecord(int list, std::int64_t rowid);

private:
    struct Level {
        ChainedList def;
        ui::BrowseModel* model = nullptr;
        ui::BrowseView* view = nullptr;
        QHBoxLayout* buttons = nullptr;
    };
    // Limits the lists after `list` to its highlighted row, each from its top.
    void follow(int list);

    DataContext& ctx_;
    std::vector<Level> levels_;
    QHBoxLayout* ownButtons_ = nullptr;
    QPushButton* close_ = nullptr;
    bool following_ = false;
};

// The dictionaries list the link browses open with, in the format given.
ui::ListDefinition dictionaryList(const char* format, const QString& tip);

// Copy: the copy registered as `procedure` for the highlighted dictionary
// (nothing with none), then the lists read again, the focus on the first.
void addCopyButton(ChainedBrowse& browse, const QString& procedure, const QString& tip);

// Runs a form of the kit on the list's highlighted record (none for an
// insert) with the request, then shows the record written.
Response runForm(ChainedBrowse& browse, int list, const ui::FormDefinition& form, Request request);

}  // namespace vlk::codes
