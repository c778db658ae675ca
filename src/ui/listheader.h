// How every list of the kit heads and sizes its columns: the list format's
// headings, a second row above them for the groups' headings, the alignments
// the format names, and the widths that show a column's values whole.
#pragma once

#include <QHeaderView>

#include "runtime/listformat.h"

namespace vlk::ui {

Qt::Alignment alignmentOf(ListAlign align);

// The width of `column` in a list: `declared` (its width in the format, in
// pixels of the list's font), never narrower than `heading` nor than the
// widest value of its picture (the figures of a number or date; a code's
// characters at the widest of the capitals and figures; for an identity
// number, the widest its structure allows), each with `padding` beside it.
int columnWidth(const ListColumn& column, const QString& heading, const QFontMetrics& headings,
                const QFontMetrics& cells, int declared, int padding);

// Column headings with a second row above them for the groups' headings.
class GroupedHeader : public QHeaderView {
public:
    // `format` must outlive the header.
    GroupedHeader(const ListFormat& format, QWidget* parent);
    void setModel(QAbstractItemModel* model) override;
    // The height of the headings' rows of text; kept until the headings,
    // their count or the font change, as a list's set-up asks often.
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
