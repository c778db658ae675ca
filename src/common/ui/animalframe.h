// The animal frame: the window that shows one animal at a time and its
// records of one kind. The animal is located by its identity number (typed,
// chosen in the animal lookup, or stepped to with the up and down buttons),
// a status panel sums it up, and each of the member's lists shows the
// animal's records with buttons running their forms. The reproduction,
// lambing, health, growth and history windows are members: each is a
// definition an area registers as its procedure, as areas register their
// procedures with the main frame.
//
// The frame keeps its own animal: it reads GBL.ANIMNUMB and GBL.FLKNUMB once
// as it opens and sets them again only when it locates another animal.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/animal/animalframe.h"
#include "common/animal/animalstepping.h"
#include "common/animal/statuspanel.h"
#include "runtime/formmember.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedurewindow.h"
#include "ui/workstrip.h"

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QGridLayout;

namespace vlk::ui {
class ListPane;
class MemoBoxes;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::common {

// The animal the frame shows.
struct ShownAnimal {
    std::uint32_t number = 0;
    std::string identity;
    std::string name;
    std::uint16_t flock = 0;
    bool female = false;
};

// One field of the status panel as it is shown: its prompt, its text and
// its colours (invalid: the list's own); and the characters of the longest
// value it shows (its picture's width or its declared length, figures for a
// number's or a date's), for which the field has room.
struct PanelField {
    QString label;
    QString text;
    QColor background{};
    QColor foreground{};
    QString tip{};
    int chars = 0;
    bool figures = false;
};

class AnimalFrame;

// A button of a list's groups: its text and tip, the request it makes, the
// entry of the frame's control list whose right shows it, and its work on
// the list's highlighted row (its rowid, 0 for an insert).
struct FrameButton {
    QString text;
    QString tip;
    Request request = Request::View;
    std::string rightsEntry{};
    std::function<Response(AnimalFrame&, Request, std::int64_t rowid)> run;
    // Asked before `run`, after the frame's insert guard; false refuses (it told why).
    std::function<bool(AnimalFrame&)> guard{};
};
// Buttons under a list in a captioned box ("Heats", "Matings").
struct FrameButtonGroup {
    QString caption;
    std::vector<FrameButton> buttons;
};

// An item of a list's right-click menu before the views: a window on the
// shown animal's records of the list (a graph), started as its procedure.
struct AnimalFrameItem {
    QString text;
    std::string procedure;
};

// One list of the frame: a member (its list, buttons, form and rights
// entries) whose rows are the shown animal's, by `animal`. The member's
// memos stand under the list, the highlighted record's.
struct AnimalFrameList {
    ui::BrowseMember member;
    FieldId animal{-1};
    QString heading{};
    // The list's own items of the right-click menu, a separator after them.
    std::vector<AnimalFrameItem> items{};
    // A list the member works out for the shown animal: it fills the rows
    // (in the frame's own work tables) each time another animal is shown or
    // the frame is refreshed, and the list is not ranged on `animal`.
    std::function<void(AnimalFrame&)> fill{};
    // Labels under the list, read anew with it; told the shown animal's
    // record (null while none is shown).
    std::vector<ui::SummaryLabel> summaries{};
    // In place of the member's Insert, Edit and Delete: groups of buttons,
    // each running its own form. An insert passes the frame's insert guard;
    // Edit and Delete wait for a row; after any but a view the panel is
    // read again and the list goes back to its first row.
    std::vector<FrameButtonGroup> groups{};
    // The list (the index of an earlier one) whose highlighted record this
    // list follows in place of the animal: its rows are those whose `link`
    // equals that record's `key`. While that list has no record this one is
    // empty and takes no insert; the record is in its table's buffer of the
    // frame's context whenever this list's form runs, and the member's own
    // summaries are told it.
    int follows = -1;
    FieldId link{-1};
    FieldId key{-1};
    // The tab the list stands on; empty: above the tabs. The lists of a tab
    // stand one under another, the tabs come in the order of their first list.
    QString tab{};
    // Beside the list before it on its tab, in place of under it.
    bool beside = false;
    // What one of this list's records is called ("Historical Transaction"):
    // a list that follows it from another tab names the highlighted one
    // above its rows under this prompt, since that tab hides it.
    QString recordName{};
};

// Adds `items` to `menu`, each starting its procedure on `animal` through
// `host` (GBL.ANIMNUMB set just before); an item nobody registered is
// greyed with the not-yet-available tip. The actions are named by their
// procedures.
void addAnimalItems(QMenu& menu, const std::vector<AnimalFrameItem>& items, ui::ProcedureHost& host,
                    std::uint32_t animal);

// A list of the frame or of a view in its column: its heading, the list,
// `buttons` when given, and the memos under it (their labels above their
// boxes when the list shares the window's width with others, else beside
// them, which leaves the list more rows); the memo boxes, null for none.
ui::MemoBoxes* placeAnimalList(QBoxLayout& column, DataContext& ctx, const AnimalFrameList& list,
                               ui::ListPane& pane, QLayout* buttons, QWidget& window, bool sharesWidth);
// The list ranged on `animal`'s rows, besides the member's own conditions,
// on its first row.
void rangeAnimalList(DataContext& ctx, const AnimalFrameList& list, ui::ListPane& pane, std::uint32_t animal);

class AnimalFrame;

struct AnimalFrameDefinition {
    std::string procedure;
    QString caption;                         // until an animal is located
    RightsList rights;
    bool femaleOnly = false;                 // a breeding window: ewes only
    std::string femaleOnlyText{OnlyFemalesText};   // told when it is given another animal
    // The animals the identity's lookup offers ('F' ewes, 'G' all); 0: a
    // breeding window's ewes, every animal otherwise.
    char lookupSex = 0;
    // Set: the status panel stands on a tab of this caption, before the lists' tabs.
    QString panelTab{};
    // The status panel's fields to a row, more where the window is short of room.
    int panelColumns = 3;
    std::vector<AnimalFrameList> lists;
    // The views of the right-click menu left out (their procedure names).
    std::vector<std::string> viewsLeftOut{};
    bool viewsPopup = true;
    // The panel of the shown animal and the window's caption, worked out
    // Qt-free; unset: the status panel of the procedure's member (none for a
    // procedure without one, the identity as the caption).
    std::function<std::vector<PanelField>(DataContext&, const dict::ADAMD::Record&, bool female)> panel{};
    std::function<QString(DataContext&, const dict::ADAMD::Record&)> captionOf{};
    // The animals the up and down buttons pass over; unset: a female
    // window's (rams, and while an in-flock list is open the animals gone).
    std::function<StepSkip(DataContext&)> stepping{};
    // Asked before a list's Insert; false refuses (it told why).
    std::function<bool(AnimalFrame&, std::size_t list)> mayInsert{};
    // What of the panel a list's form changed, shown again after it in place
    // of the whole panel; unset: the whole panel is read again.
    std::function<void(AnimalFrame&, std::size_t list)> panelAfterForm{};
    // What the member adds to the window.
    std::function<void(AnimalFrame&)> dress{};
    int widthDlu = 480;
    int heightDlu = 300;
    // The lists side by side, each with its buttons and memos under it, in
    // place of one under the other.
    bool listsAcross = false;
};

class AnimalFrame : public ui::ProcedureDialog {
public:
    // Shows `animal` (0: none) of `flock`; works on a context of its own.
    AnimalFrame(ui::ProcedureHost& host, AnimalFrameDefinition def, std::uint32_t animal, QWidget* parent = nullptr);
    ~AnimalFrame() override;

    // False when the rights refuse the window, or the animal it was opened
    // on could not be shown: it must not open.
    bool opened() const { return opened_; }
    const AnimalFrameDefinition& definition() const { return def_; }
    DataContext& context() const { return *ctx_; }
    const ShownAnimal& shown() const { return shown_; }
    ui::ListPane& list(std::size_t index) const { return *lists_.at(index); }
    std::size_t listCount() const { return lists_.size(); }
    // The box under list `index` showing `memo`, or null.
    QPlainTextEdit* memoBox(std::size_t index, MemoId memo) const;
    QLineEdit* identityEntry() const { return identity_; }
    // The line above list `index` naming the record it follows from another
    // tab, or null when it follows none there.
    QLineEdit* followedLine(std::size_t index) const { return followedLines_.at(index); }
    QLineEdit* nameField() const { return name_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QPushButton* pedigreeButton() const { return pedigree_; }
    QPushButton* closeButton() const { return close_; }
    // The row of Pedigree and Close, for the member's own buttons (before them).
    QHBoxLayout* buttonRow() const { return bottom_; }
    // The text label of summary `index` under list `list` (the list's own
    // summaries, then its member's), or null.
    QLabel* summary(std::size_t list, std::size_t index) const;
    // A button of the member's own before Pedigree, its work behind the barrier.
    QPushButton* addButton(const QString& text, const QString& tip, std::function<void()> work);
    // Ranges every list afresh (after the member changed what they show).
    void reloadLists();
    // The tabs of the panel and lists, null when none stands on a tab.
    QTabWidget* listTabs() const { return listTabs_; }
    // The panel's text field of `label`, or null.
    QLineEdit* panelField(const QString& label) const;
    // Shows the text of one field of the panel, the others as they stand.
    void showPanelField(const PanelField& shown);
    // The button of a list's groups named by its object name (the group's
    // caption and the button's text, "Heats/Insert"), or null.
    QPushButton* groupButton(const QString& name) const;
    // Runs a group's button as pressing it does.
    Response runButton(std::size_t list, const FrameButton& button);

    // Locates the animal of `identity` (typed or stepped to); an identity not
    // on file opens the animal lookup. A lookup cancelled shows no animal:
    // the caption, the panel and the lists are as the frame opens without one.
    void locate(const QString& identity);
    // The identity typed and not yet located (its entry left for another
    // window) located, as leaving the entry would: every button but Close,
    // the lists' forms and their menu run it first, so none acts on the
    // animal shown before.
    void locateTyped();
    // The animal before or after the shown one in identity order.
    void step(bool up);
    // Reads the shown animal again (after a form changed its records).
    void refresh();
    // Reads the lists again, the panel as it stands.
    void refreshLists();
    // Reads the window's rights again and shows or hides what they govern.
    void refreshRights();
    // Runs `work` (a list's fill) on a worker over the frame's context: a bar
    // above the row of buttons follows it, every control but Close is
    // stilled, and Close, Escape or closing the window stops it (the window
    // then closes once it has). True when it ran whole. An exception that
    // ended it is thrown again here.
    bool runOnWorker(const ui::WorkerJob& work);
    bool working() const { return strip_ && strip_->working(); }
    // False while the lists the member works out are not yet filled for the
    // animal shown: until the window first stands on the screen (they are
    // filled then, so that the work's bar is seen and Close stops it), and
    // while a fill runs. Meanwhile those lists show no rows and their labels
    // are blank.
    bool listsFilled() const { return !fillsWaitForShow_ && !filling_; }
    // The work's bar, null until work first ran.
    QProgressBar* progressBar() const { return strip_ ? strip_->bar() : nullptr; }
    void done(int result) override;

protected:
    // Rights an administrator changed meanwhile apply when the user comes back.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Locates the animal of `identity` (see locate), leaving the focus where
    // it is when one is shown; true then.
    bool find(const QString& identity);
    bool showAnimal(std::uint32_t animal);
    void clearShown();
    void rangeLists();
    // Ranges list `index` (one that follows no other) on the animal shown,
    // or fills it when the member works it out.
    void rangeList(std::size_t index);
    void refreshSummaries();
    // The lines naming the followed records, as their lists highlight them now.
    void showFollowed();
    // The list's highlighted record into its buffer; false (cleared) when none.
    bool loadRecord(std::size_t list);
    // The record of `list` and of every list it follows, into their buffers.
    bool loadChain(int list);
    // The lists that follow `list` take its highlighted record (again when
    // `force`, else only when it changed).
    void followFrom(std::size_t list, bool force);
    void showPanel(const dict::ADAMD::Record& record);
    void viewsPopup(ui::ListPane& pane, const QPoint& at);
    QHBoxLayout* makeGroups(std::size_t list);
    void updateGroupButtons();

    ui::ProcedureHost& host_;
    AnimalFrameDefinition def_;
    DataContext* ctx_ = nullptr;
    WindowRights rights_;
    ShownAnimal shown_;
    bool opened_ = false;
    std::vector<ui::ListPane*> lists_;
    std::vector<ui::MemoBoxes*> memos_;
    QLineEdit* identity_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* flock_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* pedigree_ = nullptr;
    QPushButton* close_ = nullptr;
    QGridLayout* panel_ = nullptr;
    QHBoxLayout* bottom_ = nullptr;
    struct GroupButton {
        std::size_t list;
        const FrameButton* def;
        QPushButton* button;
    };
    std::vector<GroupButton> groupButtons_;
    std::vector<std::vector<QLabel*>> summaries_;
    std::vector<std::int64_t> followed_;
    // Per list: the line naming the record it follows from another tab, else null.
    std::vector<QLineEdit*> followedLines_;
    QTabWidget* listTabs_ = nullptr;
    std::vector<std::pair<QLabel*, QLineEdit*>> panelFields_;
    // The width the panel needed as it was last fitted.
    int panelWidth_ = 0;
    std::unique_ptr<ui::WorkStrip> strip_;
    bool fillsWaitForShow_ = false;
    bool fillsQueued_ = false;
    bool filling_ = false;
    std::optional<int> closeAfterWork_;
};

// A view a right-click menu offers: its text and the procedure it starts.
struct AnimalViewItem {
    const char* text;
    const char* procedure;
};
// The menu of `views` for `animal` over `parent`, to be shown by ui::popUpOnce: each
// starts its procedure with GBL.ANIMNUMB the animal, set to `shownAfter`
// once it opened; a view nobody registered is greyed with its tip.
QMenu* animalViewsMenu(ui::ProcedureHost& host, const std::vector<AnimalViewItem>& views, std::uint32_t animal,
                       std::uint32_t shownAfter, QWidget* parent);
// The same entries added to `menu`.
void addAnimalViews(QMenu& menu, ui::ProcedureHost& host, const std::vector<AnimalViewItem>& views,
                    std::uint32_t animal, std::uint32_t shownAfter);

// The status panel's fields as the frame shows them, and its caption.
std::vector<PanelField> statusPanelFields(const StatusPanel& panel);
// Its latest mass and latest condition score (0: blank).
PanelField latestMassField(const Decimal& mass);
PanelField latestScoreField(const Decimal& score);
// The definition's panel and caption from the status panel of `member`.
void showStatusPanel(AnimalFrameDefinition& def, const PanelMember& member);

// Registers a member as the frame procedure `procedure`: it opens on the
// animal the caller handed over (GBL.ANIMNUMB), none when that is 0.
void registerAnimalFrame(ui::ProcedureRegistry& registry, const QString& procedure,
                         std::function<AnimalFrameDefinition(ui::ProcedureHost&)> make);

}  // namespace vlk::common
