// The cells of a filter window as its members write them: one builder per
// kind of control and the changes that dress a cell (its place, picture,
// range and hooks), and the lines and buttons the windows repeat.
#include "ui/filterwindow.h"

#include "runtime/countpicture.h"

#include <QStyle>

#include <utility>

namespace vlk::ui {

namespace {

// The cell comes in by value and the change works on that copy, so the const methods below, which
// pass *this, leave the cell they are called on as it was: a dressed cell whose result is not used
// is lost. The change runs once and before the return, which is why the callers' lambdas may
// capture their parameters by reference and move from them.
FilterCell with(FilterCell cell, const std::function<void(FilterCell&)>& change)
{
    change(cell);
    return cell;
}

FilterCell cellOf(FilterCellKind kind, int id, QString text = {})
{
    return with({}, [&](FilterCell& c) {
        c.kind = kind;
        c.id = id;
        c.text = std::move(text);
    });
}

}  // namespace

// ---- cells

FilterCell FilterCell::tick(int id, QString text)
{
    return cellOf(FilterCellKind::Tick, id, std::move(text));
}

FilterCell FilterCell::entry(int id, int maxLength)
{
    return with(cellOf(FilterCellKind::Entry, id), [&](FilterCell& c) { c.maxLength = maxLength; });
}

FilterCell FilterCell::display(int id)
{
    return cellOf(FilterCellKind::Display, id);
}

// The sample text only sets the least width of the display (its width in the display's font, plus
// 12 pixels, in makeCell); it puts no limit on the number shown.
FilterCell FilterCell::count(int id)
{
    return display(id).through(std::string(CountPicture)).roomFor(QStringLiteral("9,999,999"));
}

FilterCell FilterCell::checkBox(int id, QString text)
{
    return cellOf(FilterCellKind::CheckBox, id, std::move(text));
}

FilterCell FilterCell::label(QString text, int id)
{
    return cellOf(FilterCellKind::Label, id, std::move(text));
}

FilterCell FilterCell::message(int id, QString text)
{
    return cellOf(FilterCellKind::Message, id, std::move(text));
}

FilterCell FilterCell::button(int id, QString text)
{
    return cellOf(FilterCellKind::Button, id, std::move(text));
}

FilterCell FilterCell::options(int id, QString caption, std::vector<QString> texts)
{
    return with(cellOf(FilterCellKind::Options, id, std::move(caption)),
                [&](FilterCell& c) { c.choices = std::move(texts); });
}

// makeCell throws std::invalid_argument when the member is null or the window's definition has no
// context. The pane is built on the member itself, which the cell's shared pointer helps keep
// alive.
FilterCell FilterCell::list(int id, std::shared_ptr<const BrowseMember> member)
{
    return with(cellOf(FilterCellKind::List, id, {}), [&](FilterCell& c) { c.member = std::move(member); });
}

FilterCell FilterCell::heldRows(int id, std::string format)
{
    return with(cellOf(FilterCellKind::Rows, id, {}), [&](FilterCell& c) { c.format = std::move(format); });
}

// The column counts from the left of the box, not of the page. In a box without a caption at
// column 2, at(1, 3) takes grid columns 3 to 5, and the next cell on the line starts at 6 unless
// it has a place of its own.
FilterCell FilterCell::at(int at, int columns) const
{
    return with(*this, [&](FilterCell& c) {
        c.column = at;
        c.span = columns;
    });
}

FilterCell FilterCell::spanning(int columns) const
{
    return with(*this, [&](FilterCell& c) { c.span = columns; });
}

FilterCell FilterCell::named(QString name) const
{
    return with(*this, [&](FilterCell& c) { c.objectName = std::move(name); });
}

// The tip also names the entry in a refusal when no label with text has it as its buddy.
FilterCell FilterCell::tipped(QString text) const
{
    return with(*this, [&](FilterCell& c) { c.tip = std::move(text); });
}

FilterCell FilterCell::inCapitals() const
{
    return with(*this, [](FilterCell& c) { c.capitals = true; });
}

FilterCell FilterCell::inFigures() const
{
    return with(*this, [](FilterCell& c) { c.figures = true; });
}

// How many letters makeCell widens an entry for; 0 leaves its width alone.
int FilterCell::lettersTaken() const
{
    if (maxLength <= 0 || maxLength >= 64 || figures || held) return 0;
    const std::optional<Picture> shown = Picture::parse(picture);
    // A picture that does not parse counts as free text, so a length of 6 gives 6 there and under
    // a string picture, but 0 under a number or date picture.
    return shown && shown->kind() != PictureKind::String ? 0 : maxLength;
}

FilterCell FilterCell::through(std::string pictureText) const
{
    return with(*this, [&](FilterCell& c) { c.picture = std::move(pictureText); });
}

// Both bounds are allowed values: holding(1, 12) takes 1 and 12 and refuses 0 and 13. The range is
// looked at only when the cell's picture is a number picture, since leaveEntry compares nothing
// else.
FilterCell FilterCell::holding(std::int64_t low, std::int64_t high) const
{
    return with(*this, [&](FilterCell& c) { c.held = NumberRange{Decimal::fromUnits(low, 0), Decimal::fromUnits(high, 0)}; });
}

FilterCell FilterCell::roomFor(QString text) const
{
    return with(*this, [&](FilterCell& c) { c.widest = std::move(text); });
}

// The hook runs after the typed text has passed the cell's picture. If it sends the focus back to
// its own entry without showing anything, the entry counts as refused and the window says what it
// wants.
FilterCell FilterCell::onLeave(std::function<void(FilterWindow&)> f) const
{
    return with(*this, [&](FilterCell& c) { c.leave = std::move(f); });
}

// Not run for focus the window itself gives through focus(), which marks the window busy while it
// moves it.
FilterCell FilterCell::onEnter(std::function<void(FilterWindow&)> f) const
{
    return with(*this, [&](FilterCell& c) { c.enter = std::move(f); });
}

FilterCell FilterCell::onLookup(std::function<void(FilterWindow&)> f) const
{
    return with(*this, [&](FilterCell& c) { c.lookup = std::move(f); });
}

FilterCell FilterCell::onEdit(std::function<void(FilterWindow&, const QString&)> f) const
{
    return with(*this, [&](FilterCell& c) { c.edited = std::move(f); });
}

// For a tick or check box the bool is its new state; for a button it is false at each click.
FilterCell FilterCell::onClick(std::function<void(FilterWindow&, bool)> f) const
{
    return with(*this, [&](FilterCell& c) { c.clicked = std::move(f); });
}

// Unlike a click hook, this also answers a state set by code, except while the window is busy, as
// during redisplay.
FilterCell FilterCell::onToggle(std::function<void(FilterWindow&, bool)> f) const
{
    return with(*this, [&](FilterCell& c) { c.toggled = std::move(f); });
}

// The reason is the switch as well: with an empty text the button still checks the entries before
// its hook runs.
FilterCell FilterCell::checkingNothing(QString why) const
{
    return with(*this, [&](FilterCell& c) { c.checksNothing = std::move(why); });
}

FilterCell FilterCell::checkingFirst() const
{
    return with(*this, [&](FilterCell& c) { c.checksFirst = true; });
}

// Names the entries the cell's hook may overwrite. Text typed in the others and not yet checked is
// put back after the hook by keepingTyped, so an entry left out here loses what the hook wrote
// over such text.
FilterCell FilterCell::setting(std::vector<int> entries) const
{
    return with(*this, [&](FilterCell& c) { c.sets = std::move(entries); });
}

FilterCell FilterCell::choiceTipped(std::vector<QString> tips) const
{
    return with(*this, [&](FilterCell& c) { c.choiceTips = std::move(tips); });
}

FilterCell FilterCell::sideBySide() const
{
    return with(*this, [](FilterCell& c) { c.across = true; });
}

FilterCell FilterCell::inColumnsOf(int choices) const
{
    return with(*this, [choices](FilterCell& c) { c.perColumn = choices; });
}

FilterCell FilterCell::onChoose(std::function<void(FilterWindow&, int)> f) const
{
    return with(*this, [&](FilterCell& c) { c.chosen = std::move(f); });
}

FilterCell FilterCell::onActivate(std::function<void(FilterWindow&)> f) const
{
    return with(*this, [&](FilterCell& c) { c.activated = std::move(f); });
}

FilterCell FilterCell::onRowChange(std::function<void(FilterWindow&)> f) const
{
    return with(*this, [&](FilterCell& c) { c.rowChanged = std::move(f); });
}

FilterLine codeField(int entry, int description, int maxLength, std::function<void(FilterWindow&)> leave,
                     std::function<void(FilterWindow&)> lookup)
{
    return {FilterCell::entry(entry, maxLength).onLeave(std::move(leave)).onLookup(std::move(lookup)),
            FilterCell::display(description)};
}

// Each label stands directly before its entry so that build makes it the entry's buddy; a refusal
// then names the bound at fault by its own prompt.
FilterLine rangeField(QString fromPrompt, int from, QString toPrompt, int to, int maxLength)
{
    return {FilterCell::label(std::move(fromPrompt)), FilterCell::entry(from, maxLength),
            FilterCell::label(std::move(toPrompt)), FilterCell::entry(to, maxLength)};
}

FilterButton eraseFilterSettings(QString tip)
{
    return FilterButton{QStringLiteral("Erase Filter Settings"), std::move(tip), {}, QStringLiteral("edit-clear"),
                        QStyle::SP_DialogResetButton};
}

}  // namespace vlk::ui
