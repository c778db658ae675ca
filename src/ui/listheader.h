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
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    const ListFormat& format_;
};

}  // namespace vlk::ui
