// The memos of a list's table shown read-only under the list: those of the
// highlighted record, read as stored now whenever the highlight moves or the
// list is read again (empty while the list is empty). Each stands beside its
// prompt; memos without a prompt stand side by side.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "runtime/tablemanager.h"
#include "ui/updateform.h"

class QPlainTextEdit;
class QTabWidget;

namespace vlk {
class DataContext;
}

namespace vlk::ui {

class BrowseView;

class MemoBoxes : public QWidget {
public:
    // The labels and tips are the memos'; their tabs and history are the
    // form's, unless `sheet` is set: then the memos that name a tab stand on
    // a sheet under the others, a page for each tab in the order they come,
    // and `page` chooses the page as the highlight moves.
    MemoBoxes(DataContext& ctx, const TableDecl& table, std::vector<MemoField> memos, BrowseView& list,
              QWidget* parent, bool sheet = false, MemoPageChooser page = {});

    // The box of `memo`, or null.
    QPlainTextEdit* box(MemoId memo) const;
    // The sheet of the memos on tabs (null without one).
    QTabWidget* sheet() const { return sheet_; }
    // Reads the highlighted record's memos anew.
    void refresh();

private:
    DataContext& ctx_;
    const TableDecl& table_;
    std::vector<MemoField> memos_;
    BrowseView& list_;
    RecordPtr record_;
    std::vector<QPlainTextEdit*> boxes_;
    QTabWidget* sheet_ = nullptr;
    MemoPageChooser page_;
};

}  // namespace vlk::ui
