// The memos of a list's table shown read-only under the list: those of the
// highlighted record, read as stored now whenever the highlight moves or the
// list is read again (empty while the list is empty). Each stands beside its
// prompt; memos without a prompt stand side by side.
#pragma once

#include <QWidget>

#include <vector>

#include "runtime/tablemanager.h"
#include "ui/updateform.h"

class QPlainTextEdit;

namespace vlk {
class DataContext;
}

namespace vlk::ui {

class BrowseView;

class MemoBoxes : public QWidget {
public:
    // The labels and tips are the memos'; their tabs and history are the form's.
    MemoBoxes(DataContext& ctx, const TableDecl& table, std::vector<MemoField> memos, BrowseView& list,
              QWidget* parent);

    // The box of `memo`, or null.
    QPlainTextEdit* box(MemoId memo) const;
    // Reads the highlighted record's memos anew.
    void refresh();

private:
    DataContext& ctx_;
    const TableDecl& table_;
    std::vector<MemoField> memos_;
    BrowseView& list_;
    RecordPtr record_;
    std::vector<QPlainTextEdit*> boxes_;
};

}  // namespace vlk::ui
