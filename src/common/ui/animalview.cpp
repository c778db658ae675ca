/*
 * Opens a dialog on one animal, lays out its lists side by side and registers such dialogs as
 * procedures. The constructor reads the animal first and builds widgets only if that succeeds;
 * otherwise opened() stays false and the registered factory deletes the view. Lists, panes and
 * memo boxes are matched by index, so their vectors must be filled in step.
 */
#include "common/ui/animalview.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

#include "common/animal/animalstepping.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/memobox.h"
#include "ui/popupmenu.h"
#include "ui/procedureregistry.h"

namespace vlk::common {

// The base class is initialised before def_, so def.procedure is still intact when it is read,
// ahead of the move.
AnimalView::AnimalView(ui::ProcedureHost& host, AnimalViewDefinition def, std::uint32_t animal, QWidget* parent)
    : ui::ProcedureDialog(def.procedure, host.windowSettingsFile(), parent), host_(host), def_(std::move(def))
{
    ctx_ = &procedure().adoptContext(std::make_unique<DataContext>(host.context().db(), host.context().errors()));
    setWindowTitle(def_.caption);
    std::optional<dict::ADAMD::Record> record;
    // On failure the constructor returns early, leaving no lists and a null closeButton(), so
    // callers must test opened() first.
    if (!ui::ProcedureWindow::beforeOpening(
            def_.procedure, [&] { record = readShownAnimal(*ctx_, animal, ctx_->errors().port(), Icon::Information); }) ||
        !record)
        return;
    animal_ = record->ANIMNUMB;
    if (def_.captionOf) setWindowTitle(def_.captionOf(*ctx_, *record));

    auto* layout = new QVBoxLayout(this);
    auto* across = new QHBoxLayout;
    layout->addLayout(across, 1);
    for (std::size_t i = 0; i < def_.lists.size(); ++i) {
        AnimalFrameList& list = def_.lists[i];
        // Set before the pane is constructed, since the pane is handed this member.
        list.member.updates = false;
        if (!list.items.empty())
            list.member.popup = [this, i](ui::ListPane&, const QPoint& at) { itemsPopup(i, at); };
        auto* pane = new ui::ListPane(*ctx_, list.member, host.accessControl(), Request::View, procedure(), *this);
        rangeAnimalList(*ctx_, list, *pane, animal_);
        lists_.push_back(pane);
        auto* column = new QVBoxLayout;
        across->addLayout(column, 1);
        // An entry may be null, as memoBox allows for, but it is pushed regardless to keep the
        // indexes aligned with lists_.
        memos_.push_back(placeAnimalList(*column, *ctx_, list, *pane, nullptr, *this, def_.lists.size() > 1));
    }
    close_ = new QPushButton(ui::appIcon(ui::AppIcon::Close), QStringLiteral("  Cl&ose"), this);
    close_->setToolTip(def_.closeTip);
    // Push buttons in a QDialog are auto-default, so Enter in a list could otherwise close the
    // view.
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close_);
    layout->addLayout(bottom);
    if (!lists_.empty()) {
        // Dialog units are converted by the first list's browse, so a view without lists keeps its
        // default size.
        resize(lists_.front()->browse().dluX(def_.widthDlu), lists_.front()->browse().dluY(def_.heightDlu));
        lists_.front()->browse().table()->setFocus();
    }
    opened_ = true;
    finishOpening();
}

// This body runs before def_ and the base class are destroyed, so both still exist while the panes
// go.
AnimalView::~AnimalView()
{
    // The panes go before the lists they watch.
    for (ui::ListPane* pane : lists_) delete pane;
    lists_.clear();
}

// An index out of range throws from at(); null means the list has no such box.
QPlainTextEdit* AnimalView::memoBox(std::size_t index, MemoId memo) const
{
    ui::MemoBoxes* boxes = memos_.at(index);
    return boxes ? boxes->box(memo) : nullptr;
}

// The items get animal_, fixed at opening, and not the current globals.
void AnimalView::itemsPopup(std::size_t index, const QPoint& at)
{
    auto* menu = new QMenu(lists_.at(index)->browse().table());
    menu->setToolTipsVisible(true);
    addAnimalItems(*menu, def_.lists.at(index).items, host_, animal_);
    ui::popUpOnce(menu, at);
}

// The animal number is taken from the globals at each start of the window, not at registration.
// The view has no parent here, so one that did not open must be deleted before null is returned.
void registerAnimalView(ui::ProcedureRegistry& registry, const QString& procedure,
                        std::function<AnimalViewDefinition(ui::ProcedureHost&)> make)
{
    registry.addWindow(procedure, [make = std::move(make)](ui::ProcedureHost& host, const QString&) -> QWidget* {
        auto* view = new AnimalView(host, make(host), dict::GBL.ANIMNUMB);
        if (view->opened()) return view;
        delete view;
        return nullptr;
    });
}

}  // namespace vlk::common
