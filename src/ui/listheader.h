// How every list of the kit heads its columns: the list format's headings,
// a second row above them for the groups' headings, and the alignments the
// format names.
#pragma once

#include <QHeaderView>

#include "runtime/listformat.h"

namespace vlk::ui {

Qt::Alignment alignmentOf(ListAlign align);

// Column headings with a second row above them for the groups' headings.
class GroupedHeader : public QHeaderView {
public:
    // `format` must outlive the header.
    GroupedHeader(const ListFormat& format, QWidget* parent);
    void setModel(QAbstractItemModel* model) override;
    // Measuring every heading is costly and a list's set-up asks often: the
    // size is kept until the headings, their count or the font change.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void forgetSize() { size_ = QSize(); }

    const ListFormat& format_;
    mutable QSize size_;
};

}  // namespace vlk::ui
