/*
 * Builds a right-click menu and a toolbar from constant tables of captions, object names and
 * target windows. A chosen entry goes through one helper, which rereads the highlighted row, puts
 * the animal in the globals and asks the host to start the window. Targets are looked up in the
 * procedure registry while the widgets are built, and an unregistered one is disabled and gets no
 * handler. showAnimalRecordPopup builds its menu anew on each call, while a toolbar keeps the
 * availability found when it was built. Handlers copy the block but hold the host by reference, so
 * the host must outlive them.
 */
#include "common/ui/animalrecordpopup.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <string_view>
#include <vector>

#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/datacontext.h"
#include "ui/popupmenu.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

namespace vlk::common {

namespace {

// The & in a caption marks its access key. Counting the submenu and the update entries, the top
// menu uses A, P, B, R, L, V, N, H, M, O, I, E and D once each, so a new entry needs a free
// letter.
struct MenuItem {
    const char* text;
    const char* name;
    const char* target;   // null: a separator, or an update entry
};

// The menu in its order; the "C&onformation..." submenu follows the
// veterinary entry.
constexpr MenuItem kViews[] = {
    {"View &Animal Record", "ViewAnimalRecord", "ViewMasterRecords"},
    {"View Animal &Pedigree", "ViewAnimalPedigree", "ViewAnimalPedigree"},
    {"View &Breed Composition", "ViewBreedComposition", "ViewBreedComposition"},
};
// These names are compared as text by leftOut and by the placing of the submenu. Renaming one only
// here would bring it back into the male list or drop the submenu.
constexpr MenuItem kBrowses[] = {
    {"&Reproduction", "Reproduction", "BrwReproductionStats"},
    {"&Lambings", "Lambings", "BrwLambingStats"},
    {"&Veterinary Information", "VeterinaryInformation", "BrwMedicalStats"},
    {"Sire Recomme&ndations", "SireRecommendations", "BrwSireRecommendations"},
    {"&Historical Information", "HistoricalInformation", "BrwHistoricalStats"},
    {"Progeny Infor&mation", "ProgenyInformation", "BrwProgenyRecords"},
};
constexpr MenuItem kConformation[] = {
    {"&Growth", "Growth", "BrwGrowthStats"},
    {"&Ruminant", "Ruminant", "BrwRuminantStats"},
};

// An empty tip or message is skipped when the button is made. The pointers refer to string
// literals, so a handler may keep the target after its item is gone.
struct ToolItem {
    const char* text;
    const char* name;
    const char* tip;
    const char* message;
    const char* target;
};

constexpr const char* kThreeLines =
    "Process Reproduction Statistics.\r\nHeats, Matings and/or Pregnancy Determination\r\nresults.";
constexpr ToolItem kReproduction{"Reproduction", "REPRODUCTIONBTN", "Process Reproduction Statistics", kThreeLines,
                                 "BrwReproductionStats"};
constexpr ToolItem kLambings{"Lambings", "LAMBINGSBTN", "Process Lambing Statistics", kThreeLines,
                             "BrwLambingStats"};
constexpr ToolItem kVeterinary{"Veterinary", "VETERINARYBTN", "Process Veterinary Statistics", kThreeLines,
                               "BrwMedicalStats"};
constexpr ToolItem kHoof{"Hoof", "HOOFSBTN", "Browse Hoof Trimming Statistics", kThreeLines, "BrwHoofCareStats"};
constexpr ToolItem kGrowth{"Growth", "GROWTHBTN", "Process Growth Statistics",
                           "Process Growth (Mass, Height and/or Condition Score) Statistics", "BrwGrowthStats"};
constexpr ToolItem kParasites{"Parasites", "PARASITESBTN", "", "", "BrwInternalParisitesStats"};
constexpr ToolItem kRuminant{"Ruminant", "RUMINANTBTN", "Process Ruminant Statistics", "Process Ruminant Statistics",
                             "BrwRuminantStats"};
constexpr ToolItem kSireRecomm{"Sire Recomm", "SIRERECOMMBTN", "Process Sire Recommendation Statistics",
                               "Process Sire Recommendation Statistics", "BrwSireRecommendations"};
constexpr ToolItem kHistorical{"Historical", "HISTORICALBTN", "Process Historical Statistics",
                               "Process Historical Statistics. Cancellation of animals\r\nthat left the Flock or "
                               "seller information of animals bought.",
                               "BrwHistoricalStats"};
// Shares its object name and window with kHistorical and differs in the message only; toolbarOf
// picks it for the male list.
constexpr ToolItem kHistoricalMale{"Historical", "HISTORICALBTN", "Process Historical Statistics",
                                   "Process Historical Statistics. Cancellation of animals\r\nthat left the herd or "
                                   "seller information of animals bought.",
                                   "BrwHistoricalStats"};
constexpr ToolItem kProgeny{"Progeny", "PROGENYBTN", "Browse Progeny Information for the Highlighted Animal",
                            "Browse Progeny Information for the Highlighted Animal", "BrwProgenyRecords"};

// The order of the vector is the order of the buttons. The master list has Parasites before
// Ruminant, the female and animal lists have it last, and the male list drops Reproduction,
// Lambings and Sire Recomm, which leaves seven of the ten.
std::vector<ToolItem> toolbarOf(AnimalList list)
{
    switch (list) {
        case AnimalList::Master:
            return {kReproduction, kLambings, kVeterinary, kHoof,       kGrowth,
                    kParasites,    kRuminant, kSireRecomm, kHistorical, kProgeny};
        case AnimalList::InFlockFemale:
        case AnimalList::InFlockAnimal:
            return {kReproduction, kLambings, kVeterinary, kHoof,       kGrowth,
                    kRuminant,     kSireRecomm, kHistorical, kProgeny, kParasites};
        case AnimalList::InFlockMale:
            return {kVeterinary, kHoof, kGrowth, kParasites, kRuminant, kHistoricalMale, kProgeny};
    }
    // Reached only by a value outside the enumerators; the toolbar is then empty.
    return {};
}

// Set on the toolbar's actions whose window is registered.
constexpr const char* kAvailable = "vlkAvailable";

bool registered(const char* target)
{
    return ui::ProcedureRegistry::instance().hasWindow(QString::fromLatin1(target));
}

// The highlighted animal handed over, then its window started.
void start(ui::ProcedureHost& host, const AnimalRecordBlock& block, const char* target)
{
    // The row is read when the entry is chosen, not when the widget was built, so a moved
    // highlight counts. With no reader or an empty list nothing starts and the globals keep their
    // values.
    const std::optional<ListedAnimal> animal = block.highlighted ? block.highlighted() : std::nullopt;
    if (!animal) return;
    dict::GBL.ANIMNUMB = animal->animal;
    dict::GBL.FLKNUMB = animal->flock;
    host.startProcedure(QString::fromLatin1(target));
}

// Adds one entry that opens a window. The object name is set before the registry check, so a
// disabled entry can be found by name too.
void addTarget(QMenu& menu, ui::ProcedureHost& host, const AnimalRecordBlock& block, const MenuItem& item)
{
    QAction* action = menu.addAction(QString::fromUtf8(item.text));
    action->setObjectName(QString::fromLatin1(item.name));
    if (!registered(item.target)) {
        action->setEnabled(false);
        action->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
        return;
    }
    const char* target = item.target;
    // The block is captured by value because the handler may run after the caller's reference has
    // gone.
    ui::onChosen(action, [&host, block, target] { start(host, block, target); });
}

// Hides from the male list's menu the same three windows that toolbarOf omits from its toolbar.
bool leftOut(AnimalList list, std::string_view name)
{
    return list == AnimalList::InFlockMale &&
           (name == "Reproduction" || name == "Lambings" || name == "SireRecommendations");
}

}  // namespace

QMenu* makeAnimalRecordPopup(ui::ProcedureHost& host, const AnimalRecordBlock& block, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // QMenu does not show the tips of its actions unless told to, and the tip is what explains a
    // disabled entry. The submenu needs the same setting for itself.
    menu->setToolTipsVisible(true);
    for (const MenuItem& item : kViews) addTarget(*menu, host, block, item);
    menu->addSeparator()->setObjectName(QStringLiteral("Sep_1"));
    for (const MenuItem& item : kBrowses) {
        if (leftOut(block.list, item.name)) continue;
        addTarget(*menu, host, block, item);
        // The submenu hangs on the veterinary entry, which leftOut never removes, so all four
        // lists get it. For the male list the middle section reads Veterinary Information,
        // Conformation, Historical Information, Progeny Information.
        if (std::string_view(item.name) == "VeterinaryInformation") {
            QMenu* conformation = menu->addMenu(QStringLiteral("C&onformation..."));
            conformation->setToolTipsVisible(true);
            for (const MenuItem& sub : kConformation) addTarget(*conformation, host, block, sub);
        }
    }
    menu->addSeparator()->setObjectName(QStringLiteral("Sep_2"));
    // The level is read while the menu is built, so a menu already made does not follow a later
    // change of user.
    const bool supervisor = dict::GBL.CURRENTLEVEL == AccessControl::kSupervisorLevel;
    const std::pair<const char*, Request> updates[] = {
        {"&Insert Animal Record", Request::Insert}, {"&Edit Animal Record", Request::Change},
        {"&Delete Animal Record", Request::Delete}};
    for (const auto& [text, request] : updates) {
        // The in-flock lists keep only the Edit entry of the three.
        if (block.list != AnimalList::Master && request != Request::Change) continue;
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(request == Request::Insert   ? QStringLiteral("Insert")
                              : request == Request::Change ? QStringLiteral("Edit")
                                                           : QStringLiteral("Delete"));
        // Testing block.update here also keeps the handler below from calling an empty
        // std::function, which would throw.
        action->setEnabled(supervisor && block.update);
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        const Request r = request;
        ui::onChosen(action, [block, r] { block.update(r); });
    }
    return menu;
}

// The menu is shown even when no animal is highlighted; the globals then keep whatever they held
// before.
void showAnimalRecordPopup(ui::ProcedureHost& host, const AnimalRecordBlock& block, QWidget* parent,
                           const QPoint& at)
{
    // The globals name the animal the menu was opened on, before anything is chosen.
    if (block.highlighted)
        if (const auto animal = block.highlighted()) {
            dict::GBL.ANIMNUMB = animal->animal;
            dict::GBL.FLKNUMB = animal->flock;
        }
    ui::popUpOnce(makeAnimalRecordPopup(host, block, parent), at);
}

// Registered buttons start out enabled. The list has to call enableAnimalToolbar to match them to
// its highlight, although a press without an animal does nothing in start.
QToolBar* animalToolbar(ui::ProcedureHost& host, const AnimalRecordBlock& block, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolItem& item : toolbarOf(block.list)) {
        QAction* action = bar->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        if (!registered(item.target)) {
            action->setEnabled(false);
            action->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
            continue;
        }
        // Marks the button as one that enableAnimalToolbar may switch; without the mark it would
        // stay as built.
        action->setProperty(kAvailable, true);
        // With no tip set Qt falls back to the action's text, so the Parasites button shows
        // "Parasites".
        if (*item.tip) action->setToolTip(QString::fromUtf8(item.tip));
        // The line breaks become spaces to give a one-line status text: "Statistics.\r\nHeats"
        // turns into "Statistics. Heats".
        if (*item.message) action->setStatusTip(QString(QString::fromUtf8(item.message)).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        const char* target = item.target;
        // With the bar as context object, the connection ends when the bar is destroyed.
        QObject::connect(action, &QAction::triggered, bar, [&host, block, target, action] {
            // A second press while the window is being started does nothing.
            action->setEnabled(false);
            start(host, block, target);
            action->setEnabled(true);
        });
    }
    return bar;
}

void enableAnimalToolbar(QToolBar& bar, bool animalHighlighted)
{
    // An action without the property yields an invalid QVariant, which reads as false, so
    // unregistered windows are passed over whatever the highlight.
    for (QAction* action : bar.actions())
        if (action->property(kAvailable).toBool()) action->setEnabled(animalHighlighted);
}

}  // namespace vlk::common
