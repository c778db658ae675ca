// How every list of the kit heads and sizes its columns: the list format's
// headings, a second row above them for the groups' headings, the alignments
// the format names, and the widths that show a column's values whole.
#pragma once

#include <QHeaderView>

#include <map>
#include <vector>

#include "runtime/listformat.h"

class QTableView;

namespace vlk {
struct FieldDecl;
}

namespace vlk::ui {

Qt::Alignment alignmentOf(ListAlign align);

// The width of `column` in a list: `declared` (its width in the format, in
// pixels of the list's font), never narrower than `heading` nor than the
// widest value of its picture (the figures of a number or date; a code's
// characters at the widest of the capitals and figures; for an identity
// number, the widest its structure allows), each with `padding` beside it.
int columnWidth(const ListColumn& column, const QString& heading, const QFontMetrics& headings,
                const QFontMetrics& cells, int declared, int padding);

// For a column showing a text longer than a code (a name, a description),
// the characters it shows: its picture's, or with none those of `field`, the
// text field it shows (null when unknown); for a number whose picture cannot
// hold every value of `field`, the characters of the widest shown whole; 0
// for any other column. No picture gives such a column its widest value: it
// widens to the values the list shows as they are read (`widenToShownValues`).
int textCharacters(const ListColumn& column, const FieldDecl* field);

// Widens each column of `table` with `characters` (textCharacters, by
// column) to the widest value of `rows` first to last as the list shows it,
// cut to those characters, with `padding` beside it. `fitted` keeps the
// widest each column asked for so far: a column widens again only for a
// wider value, so a width the user set stays meanwhile.
void widenToShownValues(QTableView& table, const std::vector<int>& characters, int first, int last, int padding,
                        std::map<int, int>& fitted);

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
