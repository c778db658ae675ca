// A row of a list edited in the list itself: each field of the member's form
// is an entry over its column, on the highlighted row for a change or on a
// new row under the last for an insert. Leaving an entry for another runs
// its field's check (a refusal is told and the entry keeps the focus); Tab
// and Shift+Tab leave it on or back to the next open cell, a closed cell
// passed over; Tab past the last, Down and Up write the row and go on to a
// further one; Enter writes the row through the member (each cell's check
// again, unless it passed with the row's texts as they stand, so that a
// question it asked is not asked twice for the same values; then the record
// check, the table's checks, a change only while the stored row is as read)
// and Escape leaves the list as it was. F4 runs a cell's lookup; a cell the
// focus comes to fills its blank at once and runs its entering hook once the
// event that brought it is done. A row none of whose cells is open is not
// edited at all. While the row is open the program's other windows take no
// input, as with a modal window; a press of the mouse elsewhere in the list's
// own window (a button, another row) leaves the row as Enter does, and once
// the row is written the press goes on to what was pressed.
// A field protected on a change (the row's key) is a closed cell on a
// listed row: typed on a new row only, passed over and not checked.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

class QLabel;
class QTimer;

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/browsemodel.h"
#include "ui/procedurewindow.h"
#include "ui/updateform.h"

namespace vlk {
class AccessControl;
}

namespace vlk::ui {

class BrowseModel;
class BrowseView;
struct BrowseMember;
struct FormField;

// Where editing goes once the row was written: `step` rows on (1: the row
// under it, or a new row after a new one; -1: the row above), the focus in
// the cell of `field` (-1: the first open one).
struct RowOnward {
    int step = 0;
    int field = -1;
};

class RowEditor : public ProcedureDialog, public FormAccess {
public:
    // Works on `ctx`'s buffer of the member's table; for a change the stored
    // row `rowid` is read into it, for an insert the form's prime fills it.
    RowEditor(DataContext& ctx, const BrowseMember& def, Request request, std::int64_t rowid, AccessControl* access,
              BrowseView& view, int startField = -1);

    // The entry of a field of the row, or null.
    QLineEdit* cell(FieldId field) const;
    // Some cell of the row takes the focus as it stands.
    bool anyOpen();
    // The row's other cells beside the entries: as the list shows them, and
    // those of the table's own fields as the row stands after each cell's
    // check, a new row's too.
    const std::vector<QLabel*>& rowShown() const { return rowShown_; }

    Response response() const { return response_; }
    // The row written, 0 when none was.
    std::int64_t writtenRowid() const { return written_; }
    // Tab passed the last cell, or Down or Up was pressed, and the row was written.
    RowOnward onward() const { return onward_; }

    // Enter: every cell's check, then the write.
    void accept() override;
    void reject() override;
    // After a write refused for a key already on file: the focus on that key's first open cell.
    void focusClashingKey();

    // A press of the mouse elsewhere in the list's window than the row: on
    // `target` at `at`, and the list's row it fell on (0: none).
    struct Press {
        QPointer<QWidget> target;
        QPoint at;
        Qt::MouseButton button = Qt::LeftButton;
        Qt::KeyboardModifiers modifiers;
        std::int64_t rowid = 0;
    };
    // Leaves the row as Enter does once the press itself is delivered; a
    // refusal keeps the row open and the press goes nowhere.
    void pressedElsewhere(QWidget* target, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The press that left the row written, to go on once the list shows it.
    const std::optional<Press>& pressAfter() const { return pressAfter_; }
    // The list's window asked to close by its title bar's close box or the
    // window system's close key, or the program's main window around it
    // asked to close (its close box, Exit): the row is left as Escape leaves
    // it, unchecked, and `window` is to close as its close box closes it.
    void closeAsked(QWidget& window);
    // The window to close once the row is left; null when none is.
    QWidget* closesWindow() const { return closesWindow_; }
    // The row is being left (written or given up), its window closing.
    bool leaving() const { return closing_; }

protected:
    // What the form's prime and checks are handed.
    DataContext& formContext() const override { return ctx_; }
    void* formRecord() const override;
    QString formText(FieldId field) const override;
    void formSetText(FieldId field, const QString& text) override;
    void formMoveTo(FieldId field) override { moveTo_ = field.index; }
    bool formLeavingBack() const override { return back_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell {
        const FormField* def;
        QLineEdit* edit;
        std::optional<Picture> picture;
        bool visited = false;  // entered once at least
        // The row's texts as the cell's check last passed, each cell's in
        // turn; empty while it has not passed. Enter checks the cell again
        // only once the row's texts differ, so that a question its check
        // asked is not asked again for the same values.
        QStringList passedWith;
    };
    QStringList texts() const;
    // The cell's check on its text; false (told, focused) when it refuses.
    bool check(Cell& cell);
    bool checkCell(Cell& cell);
    // Why a memo's cell cannot take its text (too long for the memo); nullopt
    // for any other cell.
    std::optional<std::string> tooLong(const Cell& cell) const;
    // The cell's text into the record; false (told, focused) when the field cannot take it.
    bool store(Cell& cell);
    void tell(Cell& cell, const std::string& warning);
    // What a refusal that told nothing says of the cell: it wants a value, or
    // what it holds is not taken.
    std::string wanted(const Cell& cell) const;
    Cell* cellOf(const QObject* edit);
    bool isOpen(const Cell& cell);
    // The open cell after (before) `cell`, or null.
    Cell* neighbour(const Cell& cell, bool back);
    // Closed cells are disabled, so the focus never lands on one.
    void updateOpen();
    // Tab or Shift+Tab in `cell`: its check, then on or back.
    void leave(Cell& cell, bool back);
    // The row written and editing on to another, `field` focused there.
    void writeAndGo(int step, int field);
    void focusCell(Cell& cell);
    // The focus came to `cell`: its `entering` and `cellEnter` hooks, once
    // per arrival, not as it comes back.
    void entered(Cell& cell);
    void runEntering();
    void load();
    // The row's other cells anew from the record as the checks left it.
    struct Shown {
        QLabel* label;
        int column;
        BrowseField field;  // supplied: shown as the list showed it
    };
    QString recordText(const Shown& shown) const;
    void showOthers();

    DataContext& ctx_;
    const BrowseMember& def_;
    Request request_;
    WindowRights rights_;
    TableManager& table_;
    RecordPtr asRead_;
    std::vector<Cell> cells_;
    std::vector<QLabel*> rowShown_;
    std::vector<Shown> shown_;
    bool filled_ = false;     // a check or lookup ran on the row
    const BrowseModel& model_;
    BrowseView& view_;
    Response response_ = Response::Cancelled;
    std::int64_t written_ = 0;
    bool closing_ = false;
    bool checking_ = false;   // a check's own message moves the focus
    int moveTo_ = -1;         // the field a check sends the focus to
    bool moved_ = false;      // the last check sent the focus elsewhere
    bool back_ = false;       // the cell being checked is left backwards
    Cell* entered_ = nullptr;         // the cell the focus came to last
    QTimer* enterTimer_ = nullptr;    // runs its entering hook
    RowOnward onward_;
    bool leavingByPress_ = false;   // a press elsewhere waits to leave the row
    std::optional<Press> pressAfter_;
    QPointer<QWidget> closesWindow_;
};

// Runs the row editor over the list `view` with the request, as a form would
// run: the response, and the row written in `written`; a press elsewhere in
// the list's window that left the row written goes on once the caller is
// done with the row written (queued). The row keeps no place
// of its own in the window-settings file: it stands where its row is.
// `onward`: where editing goes on; `startField`: the cell focused first.
Response runRowEditor(DataContext& ctx, const BrowseMember& def, Request request, std::int64_t rowid,
                      AccessControl* access, BrowseView& view, std::int64_t* written, RowOnward* onward = nullptr,
                      int startField = -1);

}  // namespace vlk::ui
