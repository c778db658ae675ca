// A browse list: tabs for the orders, the list with its grouped headings,
// the locators, header-click sorting kept in the window-settings file.
#pragma once

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ui/browsemodel.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QTabBar;
class QTableView;

namespace vlk::ui {

class BrowseTable;

class BrowseView : public QWidget {
    Q_OBJECT
public:
    // The model stays the caller's (or its QObject parent's).
    explicit BrowseView(BrowseModel& model, QWidget* parent = nullptr);
    ~BrowseView() override;

    BrowseModel& model() const { return model_; }
    QTableView* table() const;
    QTabBar* tabs() const { return tabs_; }
    // The entry of an entry locator; hidden for the other kinds.
    QLineEdit* locatorEntry() const { return entry_; }
    // The label before that entry, shown with it when it has a text: the
    // prompt of the tab's order, or the one set here until the tab changes.
    QLabel* locatorPrompt() const { return prompt_; }
    void setLocatorPrompt(const QString& text);

    int currentRow() const;
    void setCurrentRow(int row);
    // The rowid of the current row, 0 with none.
    std::int64_t currentRowid() const;

    void setTab(int index);
    // Positions on the first row at or after `text` in the current order; false when none.
    bool locate(const QString& text);
    // What the incremental locator has collected so far.
    const QString& searchText() const { return search_; }
    // Reads the list again, keeping the current record.
    void refresh();
    // Reads the list around the record `rowid` and makes it current; false,
    // nothing moved, when the list does not hold it.
    bool toRecord(std::int64_t rowid);
    // What stands in the list's place while its rows cannot be read: why,
    // and a press that reads it again. Hidden while the list reads.
    QPushButton* readFailure() const { return failure_; }
    // What stands where the rows would be while the list holds none and was
    // read (a window to choose from says there is nothing to choose); an
    // empty text shows nothing.
    void setEmptyText(const QString& text);
    // Space on the highlighted row emits spaceOnRow (while no incremental
    // search is being typed, which it goes on with) instead of locating.
    void setSpaceActs(bool acts) { spaceActs_ = acts; }
    QLabel* emptyNote() const { return empty_; }

    // Where the header sort is kept: `section` is the procedure's name and the
    // entry "SortHeader_" followed by the list's control number.
    void setSortSettings(std::filesystem::path file, std::string section, int control = 1);
    void sortByColumn(int column, Qt::SortOrder direction);
    void clearHeaderSort();
    // Applies the header sort saved for the window, if any.
    void restoreHeaderSort();
    bool saveHeaderSort() const;

    // Where the widths the user gave its columns are kept (the entry `entry`
    // in `section`): those saved are given back now, and the list keeps
    // what the user gives it from here as it goes. A column at the width the
    // list gives it itself (its format's, its heading's, its values') is not
    // kept, nor a stretching last column; what was saved for another set of
    // columns is left alone.
    void keepColumnLayout(std::filesystem::path file, std::string section, std::string entry);
    // Stores the widths the user gave the columns; false when they could not be written.
    bool saveColumnLayout() const;

    // The list format's marks. A right border of the column or of the group it
    // closes; the leading fixed columns, drawn in a list of their own over the
    // left edge (none when every column is fixed: then nothing scrolls
    // sideways; none either until the list is first scrolled sideways); how
    // far a column with a scroll width shows its text moved.
    bool hasRightBorder(int column) const;
    QTableView* frozenTable() const { return frozen_; }
    int fixedColumns() const { return frozenCount_; }
    int cellOffset(int column) const;
    // Moves a scroll-width column's text by `pixels` within its width; false for another column.
    bool scrollCell(int column, int pixels);

    // Dialog units of the window's font, as list formats and layouts give sizes.
    int dluX(int units) const;
    int dluY(int units) const;
    // The height of a row: the font's, with a pixel above and below.
    int rowHeight() const;
    // Holds the list at the height of `rows` rows with its headings, its
    // tabs and locator entry where it shows them, and a sideways scroll bar;
    // 0 leaves its height free.
    void showRows(int rows);
    // The size `window`, which holds this list, opens at: the declared size in
    // dialog units, wider where the list's columns need more in this font.
    QSize openingSize(const QWidget& window, int widthDlu, int heightDlu) const;
    // The width the list takes to show its shown columns whole, with its
    // frame and a scroll bar: each at the width it was given (declared,
    // widened for its heading or group, or to the values read) or its
    // contents want. A stretching last column never narrows below the
    // width it was given.
    int columnsWanted() const;
    // The room the list asks of its layout: as wide as its columns want,
    // whether or not it has been shown, so that a window laid out by its
    // pages (a form's tabs) opens wide enough for the list of a page not yet
    // turned to rather than growing as the user turns to it.
    QSize sizeHint() const override;
    // Holds `box`, which holds this list, at least as wide as the list's
    // columns (up to half its screen) or `declared`, the more of the two, and
    // again each time a column widens to the values it comes to show.
    void keepColumnsWholeIn(QWidget& box, int declared);
    // The whole text of the cell at `index` where its column is too narrow
    // for it (shown in the cell's tip); empty where it shows whole or the
    // cell has a tip of its own.
    QString cutValue(const QModelIndex& index) const;

signals:
    void rowDoubleClicked(int row);
    void spaceOnRow(int row);
    // The tab (the order) in force changed, by the user or by setTab.
    void tabChanged(int index);
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class BrowseTable;
    bool tableKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    // Finds the row of what was typed in the entry since it last found one.
    void locateTyped();
    void headerClicked(int column);
    void applyColumnWidths();
    void fitShownValues(int first, int last);
    // Grows the window the list stands in, within its room, until the list's
    // columns show whole: a column widened to the values read never hides
    // behind the sideways scroll bar while there is room for it.
    void growForColumns();
    // Levels the long texts widened to the values shown (the widest first,
    // none below the width it was given, none past its widest value) to the
    // width the list has, so that every column stands in sight: `cutting`
    // lets them narrow, else they only take back room the list gained. Where
    // even their given widths leave a column out of sight they stay whole.
    void fitLongTexts(bool cutting);
    // The window the list stands in: the frame's child it is in, or its own window.
    QWidget* standingIn();
    // The list's window, or its frame's child, made active: the list is read
    // again, but for the first time, which is its opening.
    void activated();
    void compactRows();
    void keepRowsInSight();
    void freezeColumns();
    void buildFrozen();
    void showHeaderSort(QTableView& view);
    void placeFrozen();
    void afterOrderChange();
    QString orderPrompt() const;
    // The prompt of the locator's entry as the list is ordered now.
    QString locatorPromptNow() const;
    void moveTo(int row);
    void scrolled(int value);
    // Reads the page before the first row held, the rows shown standing where they stood.
    void readBefore();
    // Shows or hides readFailure() as the model's last read went.
    void showReadFailure();
    // Shows or hides emptyNote() as the rows held go.
    void showEmptyNote();

    BrowseModel& model_;
    QTabBar* tabs_ = nullptr;
    BrowseTable* table_ = nullptr;
    QLineEdit* entry_ = nullptr;
    // Typed in the entry since it last found a row.
    bool entryTyped_ = false;
    QLabel* prompt_ = nullptr;
    QTableView* frozen_ = nullptr;
    QPushButton* failure_ = nullptr;
    QLabel* empty_ = nullptr;
    bool spaceActs_ = false;
    bool locating_ = false;   // the incremental locator moves the row
    int frozenCount_ = 0;
    std::map<int, int> offsets_;
    std::map<int, int> fitted_;   // the widest each long text column asked for (widenToShownValues)
    std::map<int, int> given_;    // the width each column was given by the format and its headings
    std::map<int, int> cut_;      // the long texts narrower than their widest value (fitLongTexts)
    QString search_;
    // What a type-ahead step locator has collected, and when its last character came.
    QString stepText_;
    QElapsedTimer stepTyped_;
    std::filesystem::path settingsFile_;
    std::string section_;
    int control_ = 1;
    std::filesystem::path layoutFile_;
    std::string layoutSection_;
    std::string layoutEntry_;
    bool moving_ = false;
    bool activatedOnce_ = false;
    QPointer<QMdiSubWindow> watchedChild_;   // the frame's child the list stands in
    bool widenedUnseen_ = false;   // a column widened before the list was shown
    bool shownBefore_ = false;     // the list's first showing grows its window for its columns
};

// The lists standing side by side in `row`, one to each of its items in
// order, share the row's width by what their columns want
// (BrowseView::columnsWanted(), each item no narrower than what stands
// under its list), as they stand now and as they widen to the values shown:
// a list of many columns is not cut while a neighbour holds room it does
// not use. Answers the width the row takes now to show every
// list's columns whole, the spacing between them included.
int shareByColumns(QBoxLayout& row, const std::vector<BrowseView*>& lists);

}  // namespace vlk::ui
