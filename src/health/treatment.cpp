#include "health/treatment.h"

#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER02B.h"
#include "health/followup.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

constexpr std::string_view kTables = "ADMED01B,GUSER02B";

std::optional<GUDID::Record> itemOf(DataContext& ctx, std::uint32_t number)
{
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENNUMB = number;
    if (number == 0 || items->fetch(GUDIDZ::DPENNUMBK) != 0) return std::nullopt;
    return items.rec();
}

// The ailment's earlier treatments with the item.
std::uint32_t applications(DataContext& ctx, std::uint32_t ailment, std::uint32_t item)
{
    auto t = ctx.access<ADMTRT99>();
    t->clear();
    t.rec().AILNUMB = ailment;
    t->setRange(ADMTSZ::AILNUMBTREATDATETIMEK, 1);
    std::uint32_t n = 0;
    while (t->next() == 0)
        if (t.rec().DPENNUMB == item) ++n;
    return n;
}

// Another item than the one whose defaults the record holds: what that item
// put there and the user left as it was makes way for the new item's.
void dropProposed(TreatmentForm& form, std::uint32_t item)
{
    TreatmentForm::Proposed& p = form.proposed;
    if (p.item == 0 || p.item == item) return;
    ADMTS::Record& r = form.rec;
    if (p.dosage && r.DOSAGE == *p.dosage) r.DOSAGE = Decimal::fromUnits(0, 1);
    if (p.withdrawal && r.MEATWDRAW == *p.withdrawal) r.MEATWDRAW = 0;
    if (p.followUp && std::pair{r.FUPDATE, r.FUPTIME} == *p.followUp) {
        r.FUPDATE = Date();
        r.FUPTIME = Time();
    }
    if (p.cost && r.TRTCOST == *p.cost) r.TRTCOST = Decimal::fromUnits(0, 2);
    p = {};
}

TreatmentField courseDefaults(DataContext& ctx, TreatmentForm& form, const GUDID::Record& item, UserPort& port)
{
    ADMTS::Record& r = form.rec;
    if (r.DOSAGE.isZero()) r.DOSAGE = item.DOSAGE.rounded(1);
    if (r.MEATWDRAW == 0) r.MEATWDRAW = item.MEATWDRAW;
    if (!r.FUPDATE.isNull()) return TreatmentField::None;
    r.FUPDATE = Date();
    r.FUPTIME = Time();
    if (clip(item.REPUNITS) == "N") return TreatmentField::None;
    switch (courseOf(applications(ctx, r.AILNUMB, item.DPENNUMB), item.NOREPEATS)) {
    case Course::Continues: {
        const FollowUp due = treatmentFollowUp(r.TREATDATE, r.TREATTIME, item.REPUNITS, item.REPINTER);
        r.FUPDATE = due.date;
        r.FUPTIME = due.time;
        return TreatmentField::None;
    }
    case Course::LastApplication:
        tellWarning(port, "This is the Last Application for the\rSelected Dispensary Item of this Course...");
        return TreatmentField::None;
    case Course::Completed: break;
    }
    if (!askWarning(port, "This Animal has already recieved all the\rApplications for the Selected Dispensary Item "
                          "!\r\rDo you want to continue with the transaction"))
        return TreatmentField::Cancel;
    return TreatmentField::None;
}

TreatmentField itemDefaults(DataContext& ctx, TreatmentForm& form, const GUDID::Record& item, UserPort& port)
{
    dropProposed(form, item.DPENNUMB);
    if (form.proposed.item != 0) return courseDefaults(ctx, form, item, port);
    // What the item puts in the fields the user left empty.
    const ADMTS::Record before = form.rec;
    const TreatmentField answer = courseDefaults(ctx, form, item, port);
    const ADMTS::Record& r = form.rec;
    TreatmentForm::Proposed& p = form.proposed;
    p.item = item.DPENNUMB;
    if (r.DOSAGE != before.DOSAGE) p.dosage = r.DOSAGE;
    if (r.MEATWDRAW != before.MEATWDRAW) p.withdrawal = r.MEATWDRAW;
    if (r.FUPDATE != before.FUPDATE || r.FUPTIME != before.FUPTIME) p.followUp = std::pair{r.FUPDATE, r.FUPTIME};
    return answer;
}

// What writing the form takes off its item's stock: a new treatment its
// dose; a change what its dose grew by, or the whole dose of another item
// (the stored dose goes back to the item it came from).
Decimal stockTakenBy(const TreatmentForm& form)
{
    const ADMTS::Record& r = form.rec;
    if (form.inserting() || r.DPENNUMB != form.asRead.DPENNUMB) return r.DOSAGE;
    return r.DOSAGE - form.asRead.DOSAGE;
}

// Whether what the form takes may come off the item's stock as stored: a
// stock below it is asked about, unless the user already said Yes to taking
// that much of the item at that stock or a lower one.
bool stockTaken(DataContext& ctx, TreatmentForm& form, UserPort& port)
{
    const ADMTS::Record& r = form.rec;
    const Decimal taken = stockTakenBy(form);
    if (taken <= Decimal::fromInt(0)) return true;
    const auto item = itemOf(ctx, r.DPENNUMB);
    if (!item || item->DPENUNITS >= taken) return true;
    const auto& below = form.belowStock;
    if (below && below->item == r.DPENNUMB && below->dosage == taken && item->DPENUNITS >= below->stock) return true;
    if (!askWarning(port, "The Stock Level (" + plainNumber(item->DPENUNITS) +
                              ") is below the\rDosage being applied...  Accept the Enter Dosage"))
        return false;
    form.belowStock = TreatmentForm::BelowStock{r.DPENNUMB, taken, item->DPENUNITS};
    return true;
}

// Why the stock as stored cannot take what writing the form moves: the
// stored dose given back to its item and the dose written taken.
std::optional<std::string> stockRefusal(DataContext& ctx, const TreatmentForm& form)
{
    const ADMTS::Record& r = form.rec;
    if (form.inserting()) return common::stockUnitsRefusal(ctx, r.DPENNUMB, -r.DOSAGE);
    if (r.DPENNUMB == form.asRead.DPENNUMB)
        return common::stockUnitsRefusal(ctx, r.DPENNUMB, form.asRead.DOSAGE - r.DOSAGE);
    if (auto back = common::stockUnitsRefusal(ctx, form.asRead.DPENNUMB, form.asRead.DOSAGE)) return back;
    return common::stockUnitsRefusal(ctx, r.DPENNUMB, -r.DOSAGE);
}

// Inside the save's or the delete's scope: `units` added to the item's
// stock as stored. An item no longer stored has no stock to keep.
void moveStock(DataContext& ctx, std::uint32_t item, Decimal units)
{
    if (item == 0 || units.isZero()) return;
    const int rc = common::addDispensaryUnits(ctx, item, units);
    if (rc != 0 && rc != ErrorCode::NoRecord)
        common::GLOBALERRORHANDLER(ctx, TreatmentProcedure, 6, 1, rc, GUSER02B_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Dispensary record");
}

}  // namespace

std::optional<TreatmentForm> openTreatment(DataContext& ctx, Request request, std::uint32_t animal,
                                           std::uint32_t ailment, std::optional<Date> date, std::uint32_t number,
                                           UserPort& port)
{
    if (animal == 0 || ailment == 0) return std::nullopt;
    const auto a = readAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    auto found = readAilment(ctx, ailment, port, {TreatmentProcedure, 2, {}, 3});
    if (!found) return std::nullopt;
    const auto params = readFlockBreed(ctx, *a, port);
    if (!params) return std::nullopt;

    TreatmentForm form;
    form.request = request;
    form.animal = *a;
    form.params = *params;
    form.ailment = std::move(*found);
    ADMTS::Record& r = form.rec;
    if (request == Request::Insert) {
        r.AILNUMB = ailment;
        r.TREATDATE = date ? *date : form.ailment.rec.AILDATE;
        form.treatedBy = flockOperator(ctx, form.params.MEDHOPRNUMB);
        r.HOPRNUMB = form.treatedBy.number;
        const std::string& category = form.ailment.category;
        if (category != MastitisCategory && category != UdderCategory)
            if (const auto none = findSystemCode(ctx, "UQTC", "999")) {
                form.half = *none;
                r.TREATLOC = none->number;
            }
        return form;
    }
    auto stored = ctx.access<ADMTRT99>();
    stored->clear();
    stored.rec().TRTNUMB = number;
    if (number == 0 || stored->fetch(ADMTSZ::TRTNUMBK) != 0 || stored.rec().AILNUMB != ailment) return std::nullopt;
    r = form.asRead = stored.rec();
    if (const auto item = itemOf(ctx, r.DPENNUMB)) {
        form.itemCode = std::string(clip(item->DPENCODE));
        form.itemDescription = std::string(trimmed(item->DPENDESC));
    }
    form.half = systemCode(ctx, r.TREATLOC);
    form.treatedBy = flockOperator(ctx, r.HOPRNUMB);
    form.treatedBy.number = r.HOPRNUMB;
    return form;
}

std::string treatmentCaption(const TreatmentForm& form)
{
    if (form.viewing()) return "View Record";
    return animalCaption(form.inserting() ? "Add a Treatment Record for: " : "Edit Treatment Record for: ",
                         form.animal);
}

TreatmentField acceptTreatmentDate(const TreatmentForm& form, UserPort& port)
{
    const Date date = form.rec.TREATDATE;
    if (date.isNull()) return TreatmentField::None;
    if (date > Date::today()) {
        tellWarning(port, "The Treatment Date cannot be a date in the future");
        return TreatmentField::TreatmentDate;
    }
    if (date < form.ailment.rec.AILDATE) {
        tellWarning(port, "The Treatment Date cannot be before the Ailment Date (" +
                              messageDate(form.ailment.rec.AILDATE) + ")");
        return TreatmentField::TreatmentDate;
    }
    return TreatmentField::None;
}

TreatmentField acceptItem(DataContext& ctx, TreatmentForm& form, std::uint32_t number, UserPort& port)
{
    const auto item = itemOf(ctx, number);
    form.rec.DPENNUMB = item ? item->DPENNUMB : 0;
    form.itemCode = item ? std::string(clip(item->DPENCODE)) : std::string();
    form.itemDescription = item ? std::string(trimmed(item->DPENDESC)) : std::string();
    if (number != 0 && !item) return TreatmentField::Item;
    if (!item || !form.inserting() || form.okPressed) return TreatmentField::None;
    return itemDefaults(ctx, form, *item, port);
}

TreatmentField acceptDosage(DataContext& ctx, TreatmentForm& form, UserPort& port)
{
    ADMTS::Record& r = form.rec;
    r.DOSAGE = r.DOSAGE.rounded(1);
    if (form.viewing() || form.okPressed || r.DPENNUMB == 0) return TreatmentField::None;
    // Leaving the field asks each time; OK only of a stock fallen meanwhile.
    form.belowStock.reset();
    if (const auto why = stockRefusal(ctx, form)) {
        tellWarning(port, *why);
        return TreatmentField::Dosage;
    }
    if (!stockTaken(ctx, form, port)) return TreatmentField::Dosage;
    if (!form.inserting()) return TreatmentField::None;
    // A cost the form worked out follows the dose; one the user typed stays.
    std::optional<Decimal>& priced = form.proposed.cost;
    if (r.TRTCOST.isZero() || (priced && r.TRTCOST == *priced)) {
        const Decimal cost = treatmentCost(ctx, r.DPENNUMB, r.TREATDATE, r.DOSAGE);
        if (const auto why = treatmentCostRefusal(cost)) {
            tellWarning(port, *why);
            return TreatmentField::Dosage;
        }
        r.TRTCOST = cost;
        priced = r.TRTCOST;
    }
    return TreatmentField::None;
}

TreatmentField acceptHalf(DataContext& ctx, TreatmentForm& form, std::uint16_t half)
{
    const auto read = systemCodeOf(ctx, "UQTC", half);
    if (!read) {
        form.half = {};
        form.rec.TREATLOC = 0;
        return TreatmentField::Half;
    }
    form.half = *read;
    form.rec.TREATLOC = half;
    return TreatmentField::None;
}

TreatmentField acceptTreatmentOperator(DataContext& ctx, TreatmentForm& form, std::uint16_t flockOperator,
                                       UserPort& port)
{
    const bool taken =
        takeOperator(ctx, form.treatedBy, flockOperator,
                     {"007", TreatmentProcedure, 4, MedicalTreatmentCodeMessage, NoMedicalTreatmentText}, port);
    form.rec.HOPRNUMB = form.treatedBy.number;
    return taken ? TreatmentField::None : TreatmentField::Operator;
}

TreatmentOutcome treatmentOkChecks(DataContext& ctx, TreatmentForm& form, UserPort& port)
{
    if (form.viewing()) return {true, TreatmentField::None};
    // Every field once more, without its defaults and questions (but the
    // stock's, of the stock as stored now); a refusal gives the fields those back.
    form.okPressed = true;
    const ADMTS::Record& r = form.rec;
    TreatmentField f = acceptTreatmentDate(form, port);
    if (f == TreatmentField::None) f = acceptItem(ctx, form, r.DPENNUMB, port);
    if (f == TreatmentField::None)
        if (const auto why = stockRefusal(ctx, form)) {
            tellWarning(port, *why);
            f = TreatmentField::Dosage;
        }
    if (f == TreatmentField::None && !stockTaken(ctx, form, port))
        f = TreatmentField::Dosage;
    if (f == TreatmentField::None) {
        // The half is asked for, never just the focus put on it.
        f = acceptHalf(ctx, form, r.TREATLOC);
        if (f != TreatmentField::None) tellWarning(port, udderHalfWanted(form.ailment.category));
    }
    if (f == TreatmentField::None) f = acceptTreatmentOperator(ctx, form, r.HOPRNUMB, port);
    if (f != TreatmentField::None) form.okPressed = false;
    return {f == TreatmentField::None, f};
}

int saveTreatment(DataContext& ctx, TreatmentForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    ADMTS::Record r = form.rec;
    stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, TreatmentProcedure, 5, kTables);
        // An item another station deleted while the form was open takes no treatment.
        if (const int gone = itemStillStored(ctx, r.DPENNUMB); gone != 0) {
            form.okPressed = false;
            return gone;
        }
        if (form.inserting()) {
            r.TRTNUMB = takeNumber<ADMTRT99>(ctx, ADMTSZ::TRTNUMBK, &ADMTS::Record::TRTNUMB, TreatmentProcedure, 7,
                                             "Unable to Read Last Treatment Record");
        } else {
            // The dose stored goes back to its item before the dose written
            // is taken, so the stock holds what was given.
            moveStock(ctx, form.asRead.DPENNUMB, form.asRead.DOSAGE);
        }
        moveStock(ctx, r.DPENNUMB, -r.DOSAGE);
        rc = writeRecord(ctx, ADMED01B::decl(), &r, &form.asRead, form.inserting());
        if (rc == 0) common::commitOrHalt(scope, ctx, TreatmentProcedure, 5, kTables);
    }
    if (rc != 0) {
        form.okPressed = false;
        return rc;
    }
    form.rec = form.asRead = r;
    return 0;
}

Response deleteTreatment(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number)
{
    // A treatment deleted was never given: its dose goes back to the stock.
    const auto remove = [](DataContext& c, const void* record) {
        const ADMTS::Record stored = *static_cast<const ADMTS::Record*>(record);
        // Told once the scope has ended.
        if (const auto why = common::stockUnitsRefusal(c, stored.DPENNUMB, stored.DOSAGE)) {
            tellWarning(c.errors().port(), *why);
            return int{ErrorCode::InvalidValue};
        }
        if (const int rc = c.relation(ADMED01B::decl()).remove(); rc != 0) return rc;
        moveStock(c, stored.DPENNUMB, stored.DOSAGE);
        return 0;
    };
    return deleteStoredBy<ADMED01B>(ctx, access, list, ADMTS::TRTNUMBK, TreatmentProcedure,
                                    [number](ADMTS::Record& r) { r.TRTNUMB = number; }, remove);
}

}  // namespace vlk::health
