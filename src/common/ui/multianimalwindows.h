// The two windows of the multi-animal selection: the tick-list
// SelMultipleAnimalRecords over work table 9, and its criteria window
// CmpMultiAnimalSelectionList that compiles the table. The rules are in
// common/multianimalselection.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "common/selection/multianimalselection.h"
#include "ui/filterwindow.h"
#include "ui/ticklist.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

// Another window on these criteria: its procedure and caption, the filters
// it offers (the others it never shows), and its compile, true when the
// window is to close. The compile runs on the window's worker: its context
// is the worker's, its port puts what it tells or asks to the user on the
// window's thread, and its progress (0 at the end) is where Cancel stops it,
// so that it writes its rows within one write scope of its own.
struct CriteriaUse {
    std::string procedure;
    QString caption;
    std::vector<MultiAnimalFilter> filters;
    std::function<bool(DataContext&, UserPort&, const MultiAnimalCriteria&, const std::function<void(int)>& progress)>
        compile;
    // The icon of the lactation range's warning.
    Icon rangeIcon = Icon::Warning;
};

class MultiAnimalCriteriaDialog : public ui::FilterWindow {
public:
    // `gender` is the tick-list's: "M", "F" or blank.
    MultiAnimalCriteriaDialog(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent = nullptr);
    // The criteria of another compile, opened with nothing ticked.
    MultiAnimalCriteriaDialog(DataContext& ctx, UserPort& port, CriteriaUse use, QWidget* parent = nullptr);

    const MultiAnimalCriteria& criteria() const { return c_; }
    QCheckBox* tickBox(MultiAnimalFilter f) const { return tick(tickId(f)); }
    QLineEdit* flockEntry() const { return entry(kFlock); }
    QLineEdit* breedEntry() const { return entry(kBreed); }
    QLineEdit* minimumEntry() const { return entry(kMinimum); }
    QLineEdit* maximumEntry() const { return entry(kMaximum); }
    QLineEdit* genderEntry() const { return entry(kGender); }
    QCheckBox* fertileActiveBox() const { return tick(kFertileActive); }
    QLabel* fertileActiveLabel() const { return label(kFertileActiveLabel); }
    QPushButton* compileButton() const { return runButton(); }

    // A tick box clicked (as the user does it).
    void tickClicked(MultiAnimalFilter f, bool on);
    // Leaving the flock, breed, gender or maximum entry.
    void acceptFlock();
    void acceptBreed();
    void acceptGender();
    void acceptMaximum();
    // F4 in the flock, breed or gender entry: its lookup at once, the typed value unchecked.
    void lookupKey(QLineEdit* entry);
    // Compile: true when rows were written and the window closed.
    bool compilePressed() { return runPressed(); }

private:
    static int tickId(MultiAnimalFilter f) { return static_cast<int>(f) + 1; }
    static constexpr int kFlock = 20, kFlockName = 21, kBreed = 22, kBreedName = 23, kMinimum = 24, kMaximum = 25,
                         kGender = 26, kGenderDescription = 27, kFertileActive = 28, kFertileActiveLabel = 29;

    static ui::FilterDefinition definition(MultiAnimalCriteriaDialog* self, const CriteriaUse& use);
    static ui::FilterBox optionsBox(MultiAnimalCriteriaDialog* self, const CriteriaUse& use);
    static ui::FilterBox parametersBox(MultiAnimalCriteriaDialog* self, const CriteriaUse& use);
    static bool offers(const CriteriaUse& use, MultiAnimalFilter f);
    bool offers(MultiAnimalFilter f) const { return offers(use_, f); }
    // The multi-animal selection's own use: every filter, its compile into work table 9.
    static CriteriaUse multiAnimalUse();
    void takeValues();
    void display();
    bool compile();
    // True when the flock was still 0 and the focus went there; else GBL.FLKNUMB holds it.
    bool sentToFlock();

    CriteriaUse use_;
    DataContext& ctx_;
    UserPort& port_;
    MultiAnimalCriteria c_;
    bool fertActFixed_ = false;
    // The gender code the fertile/active label was last set for: a code
    // chosen with F4 leaves the label until the entry is accepted.
    std::string labelCode_;
};

class MultiAnimalTickList : public ui::TickList {
public:
    MultiAnimalTickList(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent = nullptr);

    QPushButton* compileButton() const { return compile_; }
    // Completed when at least one animal went into GQU.SELANIM, else cancelled.
    Response outcome() const { return outcome_; }

    // Compile: the criteria window, then the list read again from the top;
    // a cancelled criteria window keeps the rows and their ticks.
    void compile();

    void done(int result) override;

private:
    DataContext& ctx_;
    UserPort& port_;
    std::string gender_;
    QPushButton* compile_ = nullptr;
    Response outcome_ = Response::Cancelled;
    bool finished_ = false;
};

// The procedures.
Response SelMultipleAnimalRecords(DataContext& ctx, UserPort& port, std::string_view gender = {},
                                  QWidget* parent = nullptr);
// The criteria window run modally; true when it compiled rows and closed.
bool runCmpMultiAnimalSelectionList(DataContext& ctx, UserPort& port, std::string_view gender,
                                    QWidget* parent = nullptr);

}  // namespace vlk::common
