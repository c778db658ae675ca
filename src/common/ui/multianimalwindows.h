// The two windows of the multi-animal selection: the tick-list
// SelMultipleAnimalRecords over work table 9, and its criteria window
// CmpMultiAnimalSelectionList that compiles the table. The rules are in
// common/multianimalselection.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/selection/multianimalselection.h"
#include "ui/ticklist.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

class MultiAnimalCriteriaDialog : public ui::ProcedureDialog {
public:
    // `gender` is the tick-list's: "M", "F" or blank.
    MultiAnimalCriteriaDialog(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent = nullptr);
    ~MultiAnimalCriteriaDialog() override;

    const MultiAnimalCriteria& criteria() const { return c_; }
    QCheckBox* tickBox(MultiAnimalFilter f) const { return ticks_[f]; }
    QLineEdit* flockEntry() const { return flock_; }
    QLineEdit* breedEntry() const { return breed_; }
    QLineEdit* minimumEntry() const { return minimum_; }
    QLineEdit* maximumEntry() const { return maximum_; }
    QLineEdit* genderEntry() const { return gender_; }
    QCheckBox* fertileActiveBox() const { return fertAct_; }
    QLabel* fertileActiveLabel() const { return fertActLabel_; }
    QPushButton* compileButton() const { return compile_; }
    QPushButton* cancelButton() const { return cancel_; }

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
    bool compilePressed();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeValues();
    void redisplay();
    // True when the flock was still 0 and the focus went there; else GBL.FLKNUMB holds it.
    bool sentToFlock();
    void focusMoved(QWidget* old, QWidget* now);

    DataContext& ctx_;
    UserPort& port_;
    MultiAnimalCriteria c_;
    std::array<QCheckBox*, 9> ticks_{};
    QLineEdit* flock_ = nullptr;
    QLineEdit* flockName_ = nullptr;
    QLineEdit* breed_ = nullptr;
    QLineEdit* breedName_ = nullptr;
    QLineEdit* minimum_ = nullptr;
    QLineEdit* maximum_ = nullptr;
    QLineEdit* gender_ = nullptr;
    QLineEdit* genderDesc_ = nullptr;
    QCheckBox* fertAct_ = nullptr;
    QLabel* fertActLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* compile_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool fertActFixed_ = false;
    // The gender code the fertile/active label was last set for: a code
    // chosen with F4 leaves the label until the entry is accepted.
    std::string labelCode_;
    bool busy_ = false;
    bool closed_ = false;
    // Following the focus; cut before the controls go, whose going moves it.
    QMetaObject::Connection focusWatch_;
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
