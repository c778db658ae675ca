#include "ui/memobox.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTextDocument>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/datacontext.h"
#include "ui/browseview.h"

namespace vlk::ui {

namespace {

// A box that asks for its two lines only: beside a list, which takes the
// height its window leaves it, the box grows no further; alone it may.
class MemoBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), minimumHeight()}; }
    QSize minimumSizeHint() const override { return {QPlainTextEdit::minimumSizeHint().width(), minimumHeight()}; }
};

}  // namespace

MemoBoxes::MemoBoxes(DataContext& ctx, const TableDecl& table, std::vector<MemoField> memos, BrowseView& list,
                     QWidget* parent, bool sheet, MemoPageChooser page)
    : QWidget(parent), ctx_(ctx), table_(table), memos_(std::move(memos)), list_(list), record_(makeRecord(table)),
      page_(std::move(page))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    column->addLayout(form);
    // The form each memo stands in: the one above, or its tab's page.
    auto formOf = [&](const MemoField& memo) -> QFormLayout* {
        if (!sheet || memo.tab.isEmpty()) return form;
        if (!sheet_) {
            sheet_ = new QTabWidget(this);
            sheet_->setFocusPolicy(Qt::NoFocus);
            column->addWidget(sheet_);
        }
        for (int i = 0; i < sheet_->count(); ++i)
            if (sheet_->tabText(i) == memo.tab) return static_cast<QFormLayout*>(sheet_->widget(i)->layout());
        auto* pageWidget = new QWidget(sheet_);
        auto* pageForm = new QFormLayout(pageWidget);
        sheet_->addTab(pageWidget, memo.tab);
        return pageForm;
    };
    // Memos without a prompt stand side by side, on one row of their two lines.
    const bool prompted = std::any_of(memos_.begin(), memos_.end(), [](const MemoField& m) { return !m.label.isEmpty(); });
    auto* across = prompted ? nullptr : new QHBoxLayout;
    if (across) form->addRow(across);
    for (const MemoField& memo : memos_) {
        QFormLayout* into = formOf(memo);
        auto* box = new MemoBox(this);
        box->setReadOnly(true);
        box->setToolTip(memo.tip);
        // The focus stays on the list.
        box->setFocusPolicy(Qt::NoFocus);
        // The memo's lines (two at the least), however little room the window has.
        const int shown =
            static_cast<int>(std::ceil(std::max(2, memo.lines) * QFontMetricsF(box->font()).lineSpacing() +
                                       2 * box->document()->documentMargin())) +
            2 * box->frameWidth() + 1;
        box->setMaximumHeight(std::max(list.dluY(40), shown));
        box->setMinimumHeight(shown);
        if (across && into == form)
            across->addWidget(box);
        else
            into->addRow(new QLabel(memo.label, this), box);
        boxes_.push_back(box);
    }
    connect(&list, &BrowseView::currentRowChanged, this, [this](int) { refresh(); });
    // A form's change keeps the highlight where it was; the list is read again.
    if (QAbstractItemModel* model = list.table()->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &MemoBoxes::refresh);
        connect(model, &QAbstractItemModel::dataChanged, this, &MemoBoxes::refresh);
    }
    refresh();
}

QPlainTextEdit* MemoBoxes::box(MemoId memo) const
{
    for (std::size_t i = 0; i < memos_.size(); ++i)
        if (memos_[i].memo.index == memo.index) return boxes_[i];
    return nullptr;
}

void MemoBoxes::refresh()
{
    const std::int64_t rowid = list_.currentRowid();
    const bool read = rowid != 0 && ctx_.manager(table_).readStored(rowid, record_.get()) == 0;
    for (std::size_t i = 0; i < memos_.size(); ++i) {
        const auto* text = static_cast<const std::string*>(table_.memoAddress(record_.get(), memos_[i].memo.index));
        boxes_[i]->setPlainText(read ? QString::fromStdString(*text) : QString());
    }
    if (read && sheet_ && page_) {
        const QString tab = page_(record_.get());
        for (int i = 0; i < sheet_->count(); ++i)
            if (!tab.isEmpty() && sheet_->tabText(i) == tab) sheet_->setCurrentIndex(i);
    }
}

}  // namespace vlk::ui
