#include "ui/listheader.h"

#include <QEvent>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk::ui {

namespace {

// Identity numbers have this picture, and so do the breeding groups' codes,
// which a cut leaves as hard to tell apart.
constexpr std::string_view IdentityPicture = "@s14";
// At its widest an identity's structure puts a flock designation mark of
// four letters before its year and sequence numbers: figures and separators
// for the other ten of its fourteen characters, a separator narrower than a
// figure.
constexpr int MarkLetters = 4;
constexpr int OtherCharacters = 10;

int widestOf(const QFontMetrics& font, QLatin1StringView characters)
{
    int widest = 0;
    for (const QChar c : QString(characters)) widest = std::max(widest, font.horizontalAdvance(c));
    return widest;
}

// The widest identity in a font: a list of many identity columns, and the
// lists a window opens one after another, measure it in the same font.
int widestIdentity(const QFontMetrics& cells)
{
    static std::optional<std::pair<QFontMetrics, int>> last;
    if (last && last->first == cells) return last->second;
    const int widest = MarkLetters * widestOf(cells, QLatin1StringView("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
                       OtherCharacters * widestOf(cells, QLatin1StringView("0123456789"));
    last.emplace(cells, widest);
    return widest;
}

// A code is a text of a few characters, capitals and figures ("MER", "001",
// a group's code): it shows whole in its widest ones, as an identity's
// mark does. A longer text (a name, a description) shows as much as its
// declared width holds.
constexpr int LongestCode = 8;

// The widest capital or figure in a font.
int widestCodeCharacter(const QFontMetrics& cells)
{
    static std::optional<std::pair<QFontMetrics, int>> last;
    if (last && last->first == cells) return last->second;
    const int widest = widestOf(cells, QLatin1StringView("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    last.emplace(cells, widest);
    return widest;
}

int widestValue(const ListColumn& column, const QFontMetrics& cells)
{
    if (column.picture == IdentityPicture) return widestIdentity(cells);
    const auto picture = Picture::parse(column.picture);
    if (!picture || picture->width() <= 0) return 0;
    if (picture->kind() == PictureKind::String)
        return picture->width() <= LongestCode ? picture->width() * widestCodeCharacter(cells) : 0;
    return cells.horizontalAdvance(QString(picture->width(), QLatin1Char('0')));
}

}  // namespace

int columnWidth(const ListColumn& column, const QString& heading, const QFontMetrics& headings,
                const QFontMetrics& cells, int declared, int padding)
{
    const int value = widestValue(column, cells);
    return std::max({declared, headings.horizontalAdvance(heading) + padding, value > 0 ? value + padding : 0});
}

int textCharacters(const ListColumn& column, const FieldDecl* field)
{
    // An identity's column starts as wide as its structure's widest; a code
    // of as many characters (a breeding group's) widens to what it holds.
    if (column.width == 0) return 0;
    if (column.picture.empty()) {
        const bool text = field && (field->type == FieldType::STRING || field->type == FieldType::CSTRING);
        const int characters = text ? static_cast<int>(field->textLength()) : 0;
        return characters > LongestCode ? characters : 0;
    }
    const auto picture = Picture::parse(column.picture);
    if (!picture) return 0;
    if (picture->kind() == PictureKind::Number) {
        // A number its picture cannot hold shows whole (cellText): the
        // column widens to it as to a long text.
        const auto held = field ? heldRange(*field) : std::nullopt;
        if (!held) return 0;
        int widest = 0;
        for (const Decimal& end : {held->low, held->high}) {
            const int chars = static_cast<int>(picture->formatWhole(end).size());
            if (picture->width() > 0 && chars > picture->width()) widest = std::max(widest, chars);
        }
        return widest;
    }
    if (picture->kind() != PictureKind::String) return 0;
    // A text its picture is shorter than shows whole (cellText), as far as
    // its field holds.
    const bool text = field && (field->type == FieldType::STRING || field->type == FieldType::CSTRING);
    const int characters = std::max(picture->width(), text ? static_cast<int>(field->textLength()) : 0);
    return picture->width() > LongestCode || (picture->width() > 0 && characters > picture->width()) ? characters : 0;
}

void widenToShownValues(QTableView& table, const std::vector<int>& characters, int first, int last, int padding,
                        std::map<int, int>& fitted)
{
    const QAbstractItemModel* model = table.model();
    if (!model || first < 0 || last < first) return;
    last = std::min(last, model->rowCount() - 1);
    const QFontMetrics cells = table.fontMetrics();
    for (std::size_t c = 0; c < characters.size(); ++c) {
        const int column = static_cast<int>(c);
        if (characters[c] == 0 || column >= model->columnCount() || table.isColumnHidden(column)) continue;
        int widest = 0;
        for (int row = first; row <= last; ++row) {
            const QString text = model->data(model->index(row, column)).toString();
            if (!text.isEmpty()) widest = std::max(widest, cells.horizontalAdvance(text.left(characters[c])) + padding);
        }
        int& asked = fitted[column];
        if (widest <= asked) continue;
        asked = widest;
        if (widest > table.columnWidth(column)) table.setColumnWidth(column, widest);
    }
}

Qt::Alignment alignmentOf(ListAlign align)
{
    switch (align) {
    case ListAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ListAlign::Right:
    case ListAlign::Decimal: return Qt::AlignRight | Qt::AlignVCenter;
    case ListAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

GroupedHeader::GroupedHeader(const ListFormat& format, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), format_(format)
{
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { forgetSize(); });
    // A column shown again may have the tallest heading; one hidden leaves
    // the header as tall as it was, which hides nothing.
    connect(this, &QHeaderView::sectionResized, this, [this](int, int oldSize, int newSize) {
        if (oldSize == 0 && newSize > 0) forgetSize();
    });
}

void GroupedHeader::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
    forgetSize();
    QHeaderView::setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { forgetSize(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { forgetSize(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { forgetSize(); });
}

QSize GroupedHeader::sizeHint() const
{
    if (size_.isValid()) return size_;
    // A heading is one line of text or a few, so the header is as high as a
    // section holding the most lines any shown heading has (measured once,
    // not heading by heading); the groups' headings take a row as high.
    int lines = 1;
    for (int c = 0; c < count() && c < static_cast<int>(format_.columns.size()); ++c)
        if (!isSectionHidden(c))
            lines = std::max(lines, 1 + static_cast<int>(std::count(format_.columns[static_cast<std::size_t>(c)].header.begin(),
                                                                    format_.columns[static_cast<std::size_t>(c)].header.end(), '\n')));
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    QFont bold = font();
    bold.setBold(true);   // as a highlighted section is drawn
    opt.fontMetrics = QFontMetrics(bold);
    opt.text = QStringList(lines, QStringLiteral("X")).join(QLatin1Char('\n'));
    if (isSortIndicatorShown()) opt.sortIndicator = QStyleOptionHeader::SortDown;
    QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    size.setWidth(defaultSectionSize());
    if (!format_.groups.empty()) size.setHeight(size.height() * 2);
    size_ = size;
    return size;
}

void GroupedHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) forgetSize();
    QHeaderView::changeEvent(event);
}

void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const bool grouped = !format_.groups.empty() && logical < static_cast<int>(format_.columns.size()) &&
                         format_.columns[static_cast<std::size_t>(logical)].group >= 0;
    if (!grouped) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    QRect lower = rect;
    lower.setTop(rect.top() + rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logical);
}

void GroupedHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (format_.groups.empty()) return;
    QPainter painter(viewport());
    for (const ListGroup& g : format_.groups) {
        int left = -1;
        int right = -1;
        for (int c = g.firstColumn; c < g.firstColumn + g.columnCount; ++c) {
            if (isSectionHidden(c)) continue;
            const int x = sectionViewportPosition(c);
            if (left < 0) left = x;
            right = x + sectionSize(c);
        }
        if (left < 0) continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, 0, right - left, height() / 2);
        opt.text = QString::fromStdString(g.header);
        opt.textAlignment = g.headerAlign == ListAlign::Centre  ? Qt::AlignCenter
                            : g.headerAlign == ListAlign::Right ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}

}  // namespace vlk::ui
