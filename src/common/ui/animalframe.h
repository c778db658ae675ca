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
// entries) whose rows are the shown animal's, by `animal`. The member's
// memos stand under the list, the highlighted record's.
struct AnimalFrameList {
    ui::BrowseMember member;
    FieldId animal{-1};
    QString heading{};
    // A list that follows an earlier list of the frame (its index) in place
    // of the animal: its rows are those whose `link` equals field `key` of
    // that list's highlighted record, none (and no insert) while that list
    // is empty. The record followed is in its table's buffer of the frame's
    // context whenever this list's form runs.
    int follows = -1;
    FieldId link{-1};
    FieldId key{-1};
    // The tab the list stands on, under the lists before it of that tab;
    // the tabs come after the lists that name none.
    QString tab{};
    // Beside the list before it (on the same tab, or with no tab), in place
    // of under it.
    bool beside = false;
};

class AnimalFrame;

struct AnimalFrameDefinition {
    std::string procedure;
    QString caption;                         // until an animal is located
    RightsList rights;
    bool femaleOnly = false;                 // a breeding window: ewes only
    char lookupKind = 'F';                   // what the animal lookup lists: 'G' every kind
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
    int widthDlu = 480;
    int heightDlu = 300;
    // The status panel's fields in this many columns.
    int panelColumns = 3;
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
    // The tabs of the lists that name one, or null.
    QTabWidget* listTabs() const { return listTabs_; }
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

private:
    bool showAnimal(std::uint32_t animal);
    void clearShown();
    void rangeLists();
    // The lists following list `index` take its highlighted record (again
    // when `force`, else only when it changed).
    void follow(std::size_t index, bool force);
    void showPanel(const dict::ADAMD::Record& record);
    void viewsPopup(ui::ListPane& pane, const QPoint& at);

    ui::ProcedureHost& host_;
    AnimalFrameDefinition def_;
    DataContext* ctx_ = nullptr;
    WindowRights rights_;
    ShownAnimal shown_;
    bool opened_ = false;
    std::vector<ui::ListPane*> lists_;
    std::vector<ui::MemoBoxes*> memos_;
    std::vector<std::int64_t> followed_;   // per list, the record its followers were ranged on
    QTabWidget* listTabs_ = nullptr;
    QLineEdit* identity_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* flock_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* pedigree_ = nullptr;
    QPushButton* close_ = nullptr;
    QGridLayout* panel_ = nullptr;
    std::vector<std::pair<QLabel*, QLineEdit*>> panelFields_;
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
