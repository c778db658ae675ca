// The flock operators with their responsibilities, the RFID tag reader
// registry and the scheduled visit dates: their browses (menu entries of the
// frame) and the forms that need more than the kit's.
#pragma once

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/datacontext.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vlk {
class AccessControl;
}

namespace vlk::ui {
class BrowseModel;
class BrowseView;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::masterdata {

void registerScheduledDateProcedures(ui::ProcedureRegistry& registry);  // scheduleddatewindows.cpp
void registerReaderProcedures(ui::ProcedureRegistry& registry);         // readerwindows.cpp

ui::BrowseMember BrwScheduledDates(AccessControl* access);
ui::BrowseMember BrwRFIDTagReaderLocation(AccessControl* access);
ui::BrowseMember BrwRFIDTagReaderNumbers(AccessControl* access);
ui::BrowseMember BrwFlockOperators(AccessControl* access);

// A system code of `category` (breed "000") entered by its code, the record
// keeping its internal number.
ui::LookupField systemCodeNumberLookup(std::string_view category);

// ---------------------------------------------------------------- forms

// A visit date: a new one cannot lie in the past.
class UpdVetVisitDates : public ui::UpdateForm {
public:
    UpdVetVisitDates(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                     const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* dateEdit() const;

private:
    DataContext& ctx_;
};

// A location: its code holds digits only, kept with two places.
class UpdRFIDTagReaderLocation : public ui::UpdateForm {
public:
    UpdRFIDTagReaderLocation(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                             const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* codeEdit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkCode();

    DataContext& ctx_;
    bool checking_ = false;
};

// A reader: its serial number checked against its range; its location a
// lookup field (two digits).
class UpdRFIDTagReaderNumbers : public ui::UpdateForm {
public:
    UpdRFIDTagReaderNumbers(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                            const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* numberEdit() const;
    QLineEdit* locationEdit() const;
    QLabel* locationDescription() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkNumber();

    DataContext& ctx_;
    bool checking_ = false;
};

// Runs the batch allocation for the operator: nothing for operator 0; the
// response, Completed after Post (which checks the logged-in user's rights
// in `access`).
Response SelMultipleResponsibilities(DataContext& ctx, AccessControl& access, std::uint16_t flockOperator,
                                     QWidget* parent = nullptr);

// The batch allocation of the operators' browse for the highlighted
// operator (its button's work): Cancelled without the rights to insert and
// delete responsibilities, or without an operator.
Response batchAllocate(ui::MaintenanceBrowse& browse, AccessControl* access);

}  // namespace vlk::masterdata
