// A view of one animal's records: the lists of the animal frame shown only,
// side by side, each with its memos under it and its items in a right-click
// menu offered to every user, and Close; no identity entry, panel or
// buttons. The view reads the animal it is handed once, as it opens, in a
// context of its own, so the lists and the windows its items start stay on
// that animal whatever other windows hand over meanwhile.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01A.h"
#include "ui/procedurewindow.h"

class QPlainTextEdit;
class QPushButton;

namespace vlk::ui {
class ListPane;
class MemoBoxes;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::common {

struct AnimalViewDefinition {
    std::string procedure;
    QString caption;                         // as declared, until the animal is read
    // The caption of the animal shown; unset: the declared one.
    std::function<QString(DataContext&, const dict::ADAMD::Record&)> captionOf{};
    std::vector<AnimalFrameList> lists;
    QString closeTip = QStringLiteral("Close the Browse Window");
    int widthDlu = 600;
    int heightDlu = 260;
};

class AnimalView : public ui::ProcedureDialog {
public:
    // Shows `animal`; it does not open for animal 0 (nothing told) or an
    // animal that cannot be read (told).
    AnimalView(ui::ProcedureHost& host, AnimalViewDefinition def, std::uint32_t animal, QWidget* parent = nullptr);
    ~AnimalView() override;

    bool opened() const { return opened_; }
    std::uint32_t animal() const { return animal_; }
    DataContext& context() const { return *ctx_; }
    ui::ListPane& list(std::size_t index) const { return *lists_.at(index); }
    std::size_t listCount() const { return lists_.size(); }
    // The box under list `index` showing `memo`, or null.
    QPlainTextEdit* memoBox(std::size_t index, MemoId memo) const;
    QPushButton* closeButton() const { return close_; }

private:
    void itemsPopup(std::size_t index, const QPoint& at);

    ui::ProcedureHost& host_;
    AnimalViewDefinition def_;
    DataContext* ctx_ = nullptr;
    std::uint32_t animal_ = 0;
    bool opened_ = false;
    std::vector<ui::ListPane*> lists_;
    std::vector<ui::MemoBoxes*> memos_;
    QPushButton* close_ = nullptr;
};

// Registers a view as the procedure `procedure`: it opens on the animal the
// caller handed over (GBL.ANIMNUMB), and not at all for none.
void registerAnimalView(ui::ProcedureRegistry& registry, const QString& procedure,
                        std::function<AnimalViewDefinition(ui::ProcedureHost&)> make);

}  // namespace vlk::common
