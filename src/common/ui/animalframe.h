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
#include <string>
#include <vector>

#include "common/animal/animalframe.h"
#include "common/animal/animalstepping.h"
#include "common/animal/statuspanel.h"
#include "runtime/formmember.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedurewindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGridLayout;
class QHBoxLayout;
class QTabWidget;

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
// its colours (invalid: the list's own).
struct PanelField {
    QString label;
    QString text;
    QColor background{};
    QColor foreground{};
    QString tip{};
};

// One list of the frame: a member (its list, buttons, form and rights
// entries) whose rows are the shown animal's, by `animal`. Its memos are
// shown read-only under it for the highlighted row, its summaries under them.
struct AnimalFrameList {
    ui::BrowseMember member;
    FieldId animal{-1};
    QString heading{};
    // The list (the index of an earlier one) whose highlighted record this
    // list follows in place of the animal: its rows are those whose `link`
    // equals that record's `key`. While that list has no record this one is
    // empty and takes no insert; the record is in its table's buffer of the
    // frame's context whenever this list's form runs, and its summaries are
    // told it (the others are told none).
    int follows = -1;
    FieldId link{-1};
    FieldId key{-1};
    // The tab the list stands on; empty: above the tabs. The lists of a tab
    // stand one under another, the tabs come in the order of their first list.
    QString tab{};
};

class AnimalFrame;

struct AnimalFrameDefinition {
    std::string procedure;
    QString caption;                         // until an animal is located
    RightsList rights;
    bool femaleOnly = false;                 // a breeding window: ewes only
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
    // What the member adds to the window.
    std::function<void(AnimalFrame&)> dress{};
    // The panel on a tab of this name before the lists' tabs; empty: above the lists.
    QString panelTab{};
    // The size the window opens at, in dialog units (wider where the first
    // list's columns need more).
    int widthDlu = 480;
    int heightDlu = 300;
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
    QLineEdit* identityEntry() const { return identity_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QPushButton* pedigreeButton() const { return pedigree_; }
    QPushButton* closeButton() const { return close_; }
    // The panel's text field of `label`, or null.
    QLineEdit* panelField(const QString& label) const;

    // Locates the animal of `identity` (typed or stepped to); an identity not
    // on file opens the animal lookup.
    void locate(const QString& identity);
    // The animal before or after the shown one in identity order.
    void step(bool up);
    // Reads the shown animal again (after a form changed its records).
    void refresh();
    // Ranges every list anew (the member's conditions changed), each at its first row.
    void reloadLists();
    // The tabs of the lists that stand on one, null when none does.
    QTabWidget* listTabs() const { return listTabs_; }
    // The memo box of list `list`, or null.
    QPlainTextEdit* memoBox(std::size_t list, MemoId memo) const;
    // The text label of summary `index` under list `list`, or null.
    QLabel* summary(std::size_t list, std::size_t index) const;
    // A button of the member's own before Pedigree, its work behind the barrier.
    QPushButton* addButton(const QString& text, const QString& tip, std::function<void()> work);

private:
    bool showAnimal(std::uint32_t animal);
    void clearShown();
    void rangeLists();
    void showPanel(const dict::ADAMD::Record& record);
    void viewsPopup(ui::ListPane& pane, const QPoint& at);
    // The list's highlighted record into its buffer; false (cleared) when none.
    bool loadRecord(std::size_t list);
    // The record of `list` and of every list it follows, into their buffers.
    bool loadChain(int list);
    // The lists that follow `list` take its highlighted record (again when
    // `force`, else only when it changed).
    void followFrom(std::size_t list, bool force);
    void refreshSummaries();

    ui::ProcedureHost& host_;
    AnimalFrameDefinition def_;
    DataContext* ctx_ = nullptr;
    WindowRights rights_;
    ShownAnimal shown_;
    bool opened_ = false;
    std::vector<ui::ListPane*> lists_;
    QLineEdit* identity_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* flock_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* pedigree_ = nullptr;
    QPushButton* close_ = nullptr;
    QGridLayout* panel_ = nullptr;
    std::vector<std::pair<QLabel*, QLineEdit*>> panelFields_;
    QTabWidget* listTabs_ = nullptr;
    QHBoxLayout* bottom_ = nullptr;
    std::vector<ui::MemoBoxes*> memos_;             // per list, null for none
    std::vector<std::vector<QLabel*>> summaries_;   // per list
    std::vector<std::int64_t> followed_;            // per list, the record its followers last took
};

// The status panel's fields as the frame shows them, and its caption.
std::vector<PanelField> statusPanelFields(const StatusPanel& panel);
// The definition's panel and caption from the status panel of `member`.
void showStatusPanel(AnimalFrameDefinition& def, const PanelMember& member);

// Registers a member as the frame procedure `procedure`: it opens on the
// animal the caller handed over (GBL.ANIMNUMB), none when that is 0.
void registerAnimalFrame(ui::ProcedureRegistry& registry, const QString& procedure,
                         std::function<AnimalFrameDefinition(ui::ProcedureHost&)> make);

}  // namespace vlk::common
