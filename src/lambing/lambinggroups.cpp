// The lambing form's Groups, Growth and RFID Tags tab: the dam's and the
// lamb's groups and where-is-animal codes with their dates, the five
// measurements with their dates and operators, the scale and the tags.
#include "common/animal/grouphistory.h"
#include "lambing/lambingfields.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// One row of the groups block, with pointers straight into the form's record and locals, so the
// handlers below write through them. A dam's dates lie in the record, a lamb's in the locals. The
// pointers hold as long as the form they were taken from stays in place.
struct GroupSide {
    GroupKind kind;
    bool dam;
    CodeText* text;
    Date* date;
    LambField code;
    LambField dateField;
    // The focus for a blank code: it skips the date field, which is locked without a group.
    LambField nextWhenBlank;
    Date damPresent;  // the dam's present date of that group (dam's rows)
};

GroupSide sideOf(LambingForm& form, GroupRow row)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    // The lamb's production group follows the dam's where-is row, but while that field is locked
    // the focus goes on to the dam's mass instead.
    const bool progGroupOpen = !form.state(LambField::ProgPgCode).locked;
    switch (row) {
        case GroupRow::DamProduction:
            return {GroupKind::Production, true, &L.PG, &r.DAMPGDATE, LambField::DamPgCode, LambField::DamPgDate,
                    LambField::DamFgCode, form.dam.PGDATE};
        case GroupRow::DamFeeding:
            return {GroupKind::Feeding, true, &L.FG, &r.DAMFGDATE, LambField::DamFgCode, LambField::DamFgDate,
                    LambField::DamWaCode, form.dam.FGDATE};
        case GroupRow::DamWhereIs:
            return {GroupKind::WhereIs, true, &L.WA, &r.DAMWISADATE, LambField::DamWaCode, LambField::DamWaDate,
                    progGroupOpen ? LambField::ProgPgCode : LambField::DamMass, form.dam.WISADATE};
        case GroupRow::LambProduction:
            return {GroupKind::Production, false, &L.PPG, &L.PPGDATE, LambField::ProgPgCode, LambField::ProgPgDate,
                    LambField::ProgFgCode, Date()};
        case GroupRow::LambFeeding:
            return {GroupKind::Feeding, false, &L.PFG, &L.PFGDATE, LambField::ProgFgCode, LambField::ProgFgDate,
                    LambField::ProgWaCode, Date()};
        case GroupRow::LambWhereIs:
            break;
    }
    return {GroupKind::WhereIs, false, &L.PWA, &L.PWADATE, LambField::ProgWaCode, LambField::ProgWaDate,
            LambField::DamMass, Date()};
}

// Widens the row's number to 32 bits, so one handler can serve the production and feeding groups
// and the 16-bit where-is codes.
std::uint32_t groupNumberOf(const ADREP::Record& r, GroupRow row)
{
    switch (row) {
        case GroupRow::DamProduction: return r.DAMPGNUMB;
        case GroupRow::DamFeeding: return r.DAMFGNUMB;
        case GroupRow::DamWhereIs: return r.DAMWISA;
        case GroupRow::LambProduction: return r.PROGPGNUMB;
        case GroupRow::LambFeeding: return r.PROGFGNUMB;
        case GroupRow::LambWhereIs: break;
    }
    return r.PROGWISA;
}

// The counterpart of groupNumberOf. The where-is numbers are narrowed to the 16 bits the record
// holds for them.
void setGroupNumber(ADREP::Record& r, GroupRow row, std::uint32_t number)
{
    switch (row) {
        case GroupRow::DamProduction: r.DAMPGNUMB = number; return;
        case GroupRow::DamFeeding: r.DAMFGNUMB = number; return;
        case GroupRow::DamWhereIs: r.DAMWISA = static_cast<std::uint16_t>(number); return;
        case GroupRow::LambProduction: r.PROGPGNUMB = number; return;
        case GroupRow::LambFeeding: r.PROGFGNUMB = number; return;
        case GroupRow::LambWhereIs: r.PROGWISA = static_cast<std::uint16_t>(number); return;
    }
}

// One measurement with its date, operator and follow-up fields. The pointers are live, but "set"
// and the default date are taken when measureOf runs, so a Measure must be fetched again after the
// value or the lambing date changes.
struct Measure {
    bool set;
    Date* date;
    std::uint16_t* op;
    CodeText* opText;
    std::uint16_t defaultOperator;
    Date defaultDate;
    LambField value, dateField, opField, nextWhenZero;
    int fieldNumber;  // the lambing table's field, for its range
    std::string_view responsibility;
    bool evaluation;
    std::uint16_t step;
    std::string_view missingText;
    std::string_view refusal;
};

constexpr std::string_view kMassText = "This Operator does not have the Mass Measurement Responsibility";
constexpr std::string_view kHeightText = "This Operator does not have the Height Measurement Responsibility";

Measure measureOf(LambingForm& form, MeasureRow row)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    // Height and score are presumed taken on the day of weighing. With a lambing on 3 May and a
    // weighing on 5 May the dam's height defaults to 5 May; without a weighing date it defaults to
    // 3 May.
    const Date afterWeighing = r.DAMWMEASDATE.isNull() ? r.CALFDATE : r.DAMWMEASDATE;
    switch (row) {
        case MeasureRow::DamMass:
            return {!r.DAMMASS.isZero(), &r.DAMWMEASDATE, &r.DAMMHOPRNUMB, &L.DAMMHOPR, form.damParams.GRWHOPRNUMB,
                    r.CALFDATE, LambField::DamMass, LambField::DamMassDate, LambField::DamMassOperator,
                    LambField::DamHeight, ADREP::DAMMASS.index + 1, "012", false, 18,
                    "Unable the read Mass Measurement System Code record", kMassText};
        case MeasureRow::DamHeight:
            return {r.DAMHEIGHT != 0, &r.DAMHMEASDATE, &r.DAMHHOPRNUMB, &L.DAMHHOPR, form.damParams.HGTHOPRNUMB,
                    afterWeighing, LambField::DamHeight, LambField::DamHeightDate, LambField::DamHeightOperator,
                    LambField::DamScore, ADREP::DAMHEIGHT.index + 1, "013", false, 19,
                    "Unable the read Height Measurement System Code record", kHeightText};
        case MeasureRow::DamScore:
            return {!r.DAMCONDS.isZero(), &r.DAMCSEVALDATE, &r.DAMCSHOPRNUMB, &L.DAMCSHOPR,
                    form.damParams.CONHOPRNUMB, afterWeighing, LambField::DamScore, LambField::DamScoreDate,
                    LambField::DamScoreOperator, LambField::LambMass, ADREP::DAMCONDS.index + 1, "014", true, 20,
                    "Unable the read Condition Score System Code record",
                    "This Operator does not have the Condition Score Responsibility"};
        case MeasureRow::LambMass:
            return {!r.BRTMASS.isZero(), &r.BRTWMEASDATE, &r.BRTMHOPRNUMB, &L.BRTMHOPR, form.lambParams.GRWHOPRNUMB,
                    r.CALFDATE, LambField::LambMass, LambField::LambMassDate, LambField::LambMassOperator,
                    LambField::LambHeight, ADREP::BRTMASS.index + 1, "012", false, 21,
                    "Unable the read Mass Measurement System Code record", kMassText};
        case MeasureRow::LambHeight:
            break;
    }
    return {r.BRTHEIGHT != 0, &r.BRTHMEASDATE, &r.BRTHHOPRNUMB, &L.BRTHHOPR, form.lambParams.HGTHOPRNUMB,
            r.BRTWMEASDATE.isNull() ? r.CALFDATE : r.BRTWMEASDATE, LambField::LambHeight, LambField::LambHeightDate,
            LambField::LambHeightOperator, LambField::None, ADREP::BRTHEIGHT.index + 1, "013", false, 22,
            "Unable the read Heigh Measurement System Code record", kHeightText};
}

}  // namespace

// Settles a typed or chosen group code, then derives the date, the date field's state and the next
// focus from the resulting number, where 0 means no group.
FieldOutcome acceptGroupCode(DataContext& ctx, LambingWindows& windows, LambingForm& form, GroupRow row)
{
    const GroupSide side = sideOf(form, row);
    std::uint32_t number = groupNumberOf(form.rec, row);
    const bool blank = clip(side.text->code).empty();
    // An emptied code may stay empty, so the required mark is dropped before the code is looked
    // up.
    if (blank) form.state(side.code).required = false;
    const bool chosen = lambing::acceptGroupCode(ctx, windows, side.kind, *side.text, number);
    // Stored before the refusal is tested, so the record holds the number the lookup left, whether
    // or not a group was chosen.
    setGroupNumber(form.rec, row, number);
    if (!chosen) return FieldOutcome::refuse(side.code);
    if (number == 0) {
        *side.date = Date();
    } else if (side.dam) {
        // A date the user typed for the dam is kept; a blank one, or one still equal to her
        // present group's date, becomes the lambing date. If she joined on 1 March and lambs on 10
        // April, 1 March turns into 10 April, while a typed 12 April stays. The lamb's production
        // and feeding dates are set afresh, and its where-is date only when blank.
        if (side.date->isNull() || *side.date == side.damPresent) *side.date = form.rec.CALFDATE;
    } else if (side.kind != GroupKind::WhereIs || side.date->isNull()) {
        *side.date = form.rec.CALFDATE;
    }
    // The first value locks the field, the second makes it required: without a group there is no
    // date, with one there must be.
    form.state(side.dateField) = {number == 0, number != 0};
    return FieldOutcome::moveTo(number != 0 ? side.dateField : side.nextWhenBlank);
}

// Checks the date against the lambing date first. On a new lambing the dam's production and
// feeding dates are then also held against her group history.
FieldOutcome acceptGroupDate(DataContext& ctx, LambingForm& form, UserPort& port, GroupRow row)
{
    const GroupSide side = sideOf(form, row);
    if (const auto refusal = groupDateRefusal(side.kind, *side.date, form.rec.CALFDATE)) {
        tellWarning(port, *refusal);
        return FieldOutcome::refuse(side.dateField);
    }
    // The history check needs a date and a dam's group change that is still to be recorded. The
    // lamb's rows and the where-is codes have no such check here.
    if (side.date->isNull() || !form.inserting() || !side.dam || side.kind == GroupKind::WhereIs) return {};
    const bool production = side.kind == GroupKind::Production;
    const Date last = production ? common::GetLastPGChangeDate(ctx, form.dam.ANIMNUMB)
                                 : common::GetLastFGChangeDate(ctx, form.dam.ANIMNUMB);
    // The same day passes: after a last change on 5 May, a new date of 5 May is accepted and 4 May
    // is refused.
    if (!last.isNull() && *side.date < last) {
        tellWarning(port, std::string(production ? "The Last Production Group Change was on "
                                                 : "The Last Feeding Group Change was on ") +
                              messageDate(last) + "\rThe New Date must be On or After the Last Date.");
        return FieldOutcome::refuse(side.dateField);
    }
    return {};
}

// Offers the lambing date when the cursor enters an empty date of the dam's production or feeding
// group. A row without a group number stays without a date.
void selectGroupDate(LambingForm& form, GroupRow row)
{
    if (!form.inserting() || (row != GroupRow::DamProduction && row != GroupRow::DamFeeding)) return;
    const GroupSide side = sideOf(form, row);
    if (groupNumberOf(form.rec, row) != 0 && side.date->isNull()) *side.date = form.rec.CALFDATE;
}

// Opens or clears the date and operator according to whether the value is non-zero, then has the
// table check the value's range. The date and operator changes stay in the form even if the range
// check refuses the value.
FieldOutcome acceptMeasurement(DataContext& ctx, LambingForm& form, MeasureRow row)
{
    const Measure m = measureOf(form, row);
    FieldOutcome outcome;
    if (m.set) {
        form.state(m.dateField) = {false, true};
        form.state(m.opField) = {false, true};
        // The default operator is offered for a new lambing that has none yet. Number and text are
        // taken together, and only when the operator is found, so the form doesn't show a number
        // without its name.
        if (*m.op == 0 && form.inserting() && m.defaultOperator != 0) {
            bool found = false;
            const CodeText text = operatorTextOf(ctx, m.defaultOperator, &found);
            if (found) {
                *m.op = m.defaultOperator;
                *m.opText = text;
            }
        }
        // The focus is moved to the date only when it was filled in here, so the user can confirm
        // it. A date already present leaves the outcome at its default.
        if (m.date->isNull()) {
            *m.date = m.defaultDate;
            outcome = FieldOutcome::moveTo(m.dateField);
        }
    } else {
        *m.date = Date();
        *m.op = 0;
        *m.opText = {};
        // A measurement of zero counts as not taken: date and operator were emptied above and are
        // locked here, so that none is left behind without a value.
        form.state(m.dateField) = {true, false};
        form.state(m.opField) = {true, false};
        outcome = FieldOutcome::moveTo(m.nextWhenZero);
    }
    // The check runs on a copy in the table's own buffer; the form's record is not written back
    // from it.
    auto l = ctx.access<ADREP01A>();
    l.rec() = form.rec;
    // A range refusal takes precedence over the focus worked out above and returns to the value
    // itself.
    if (l->validateField(m.fieldNumber, false) != 0) return FieldOutcome::refuse(m.value);
    return outcome;
}

// The evaluation flag selects how measureDateRefusal treats the date; of the five rows, the
// condition score alone sets it.
FieldOutcome acceptMeasureDate(LambingForm& form, UserPort& port, MeasureRow row)
{
    const Measure m = measureOf(form, row);
    if (const auto refusal = measureDateRefusal(m.evaluation, *m.date, form.rec.CALFDATE)) {
        tellWarning(port, *refusal);
        return FieldOutcome::refuse(m.dateField);
    }
    return {};
}

FieldOutcome acceptMeasureOperator(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port,
                                   MeasureRow row)
{
    const Measure m = measureOf(form, row);
    // The operator's number may be changed by this call, through the pointer into the record, so
    // the responsibility is tested afterwards on the settled number.
    if (!acceptOperator(ctx, windows, *m.opText, *m.op, form.state(m.opField).required))
        return FieldOutcome::refuse(m.opField);
    // No operator, number 0, passes here; whether one is needed was handed to acceptOperator
    // through the required flag.
    if (*m.op != 0 && !holdsResponsibility(ctx, *m.op, m.responsibility, LambingProcedure, m.step, m.missingText)) {
        tellWarning(port, m.refusal);
        return FieldOutcome::refuse(m.opField);
    }
    return {};
}

// Without a reading from the scale the mass stays as it was. The focus goes to the mass field
// either way, where its normal acceptance can follow.
FieldOutcome applyScaleMass(LambingForm& form, MeasureRow row, std::optional<Decimal> mass)
{
    const bool dam = row == MeasureRow::DamMass;
    if (mass) (dam ? form.rec.DAMMASS : form.rec.BRTMASS) = *mass;
    return FieldOutcome::moveTo(dam ? LambField::DamMass : LambField::LambMass);
}

// No read empties the tag field.
FieldOutcome applyTagRead(LambingForm& form, bool lamb, const std::optional<TagRead>& read)
{
    std::string& tag = lamb ? form.rec.PROGELTNUMB : form.rec.DAMELTNUMB;
    if (!read) {
        tag.clear();
    } else {
        // A sequence delivered with the tag replaces the lamb's identity; a blank one leaves it
        // alone. For the dam only the tag is taken.
        if (lamb && !clip(read->sequence).empty()) form.rec.PROGIDEN = assignString(read->sequence, 14);
        tag = assignString(read->tag, 24);
    }
    return FieldOutcome::moveTo(lamb ? LambField::LambTag : LambField::DamTag);
}

}  // namespace vlk::lambing
