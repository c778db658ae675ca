// The treatment form (UpdTreatmentStatistics) without its window: one
// dispensary item given for an ailment. A new treatment takes the item's
// dosage, withdrawal and follow-up by where the animal stands in the item's
// course, asks when the stock is below the dose, is priced at the latest
// purchase, and debits the stock by its dose in the write scope that stores
// it. A change gives the stored dose back to its item and takes the dose
// written; a delete gives the dose back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/generated/ADMED01B.h"
#include "health/healthrecords.h"

namespace vlk::health {

inline constexpr std::string_view TreatmentProcedure = "UpdTreatmentStatistics";

// The controls the rules put the focus on; Cancel: the user gave up the form.
enum class TreatmentField { None, TreatmentDate, Item, Dosage, Half, Operator, Cancel };

struct TreatmentForm {
    Request request = Request::Insert;
    dict::ADAMD::Record animal;
    dict::HDHBT::Record params;
    Ailment ailment;
    dict::ADMTS::Record rec;
    dict::ADMTS::Record asRead;  // the row as a change read it
    std::string itemCode;
    std::string itemDescription;
    CodeValue half;  // "UQTC" code
    Operator treatedBy;
    // What the chosen item and its price last put in the record, so that a
    // value the user has not typed over follows another item or dose.
    struct Proposed {
        std::uint32_t item = 0;
        std::optional<Decimal> dosage;
        std::optional<std::uint16_t> withdrawal;
        std::optional<std::pair<Date, Time>> followUp;
        std::optional<Decimal> cost;
    };
    Proposed proposed;
    // The stock below its dose at which the user said to give the dose of
    // that item anyway: OK asks again when the stock as stored is lower.
    struct BelowStock {
        std::uint32_t item = 0;
        Decimal dosage;
        Decimal stock;
    };
    std::optional<BelowStock> belowStock;
    bool okPressed = false;
    bool inserting() const { return request == Request::Insert; }
    bool viewing() const { return request == Request::View; }
};

// The form on a new treatment of the ailment (dated `date` when given, else
// on the ailment; the flock's medical operator; "999" for an ailment that is
// no mastitis or udder one), or on the stored treatment `number` for a change
// or a view. Nothing when the animal or ailment is 0 or cannot be read (told).
std::optional<TreatmentForm> openTreatment(DataContext& ctx, Request request, std::uint32_t animal,
                                           std::uint32_t ailment, std::optional<Date> date, std::uint32_t number,
                                           UserPort& port);
std::string treatmentCaption(const TreatmentForm& form);

// Leaving the date: one after today or before the ailment is refused (told).
TreatmentField acceptTreatmentDate(const TreatmentForm& form, UserPort& port);
// Leaving the item: the item the entry found (0: none). A new treatment's
// item, before OK, brings its dosage, withdrawal and follow-up, and the
// course: the last application is told, one beyond it asked about. Another
// item chosen instead brings its own in place of those the first brought
// (a value the user typed stays).
TreatmentField acceptItem(DataContext& ctx, TreatmentForm& form, std::uint32_t item, UserPort& port);
// Leaving the dosage before OK: a stock below what the dose takes (of a
// change, what it grew by, or the whole dose of another item) is asked
// about; of a new treatment, a cost not typed is the dose at the latest
// price (priced again for another dose or item).
TreatmentField acceptDosage(DataContext& ctx, TreatmentForm& form, UserPort& port);
// Leaving the udder half: the "UQTC" code the entry found; none refuses.
TreatmentField acceptHalf(DataContext& ctx, TreatmentForm& form, std::uint16_t half);
// Leaving the operator: the operator found (0: none); one without the
// medical-treatment responsibility is told and refused.
TreatmentField acceptTreatmentOperator(DataContext& ctx, TreatmentForm& form, std::uint16_t flockOperator,
                                       UserPort& port);

struct TreatmentOutcome {
    bool passed = false;
    TreatmentField focus = TreatmentField::None;
};
// OK's checks: every field's check again, without the defaults and questions;
// the stock as stored then asked about once more when another treatment
// meanwhile left it below what the dose takes, at a stock the user had not
// accepted it at.
TreatmentOutcome treatmentOkChecks(DataContext& ctx, TreatmentForm& form, UserPort& port);
// OK's writes in one scope: a new treatment numbered and stored with its
// dose taken off the item's stock as stored then; a change written while the
// stored row is as read, its stored dose given back to its item and the dose
// written taken; an item another station deleted meanwhile refuses either
// (told). 0 when written; otherwise the failure's code with nothing
// stored.
int saveTreatment(DataContext& ctx, TreatmentForm& form, std::string_view login);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question; the dose goes back to the item's stock in the
// delete's scope.
Response deleteTreatment(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number);

}  // namespace vlk::health
