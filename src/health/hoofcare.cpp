/*
 * Opens, checks, saves and deletes one hoof trimming: a header row with a finding row for each
 * examined claw. openHoofCare fills a HoofCareForm, the accept functions correct and judge its
 * fields as they are left, hoofCareOkChecks runs them all again, and saveHoofCare writes the
 * result. The save itself validates only the header's animal and technician, so the trim date and
 * diagnoses rely on the OK checks having passed first. The form holds claws in screen order while
 * findings are written in kWriteOrder; screenIndex translates between the two.
 */
#include "health/hoofcare.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

constexpr std::string_view kTables = "ADMED11A,ADMED11B";

// The findings are written by foot, then claw.
constexpr std::array<ClawId, 8> kWriteOrder{{{"LF", "I"}, {"LF", "O"}, {"LR", "I"}, {"LR", "O"},
                                              {"RF", "I"}, {"RF", "O"}, {"RR", "I"}, {"RR", "O"}}};

// Titled "Warning...", where the shared tellWarning uses "Warning".
void tellHoofWarning(UserPort& port, std::string_view text)
{
    port.message(text, "Warning...", Icon::Information, Button::Ok);
}

// Needs form.rec.HHNUMB already filled, since that number selects the findings. A claw without a
// stored finding keeps its default, unexamined block.
void loadFindings(DataContext& ctx, HoofCareForm& form)
{
    auto f = ctx.access<ADMED11BZ>();
    f->clear();
    f.rec().HHNUMB = form.rec.HHNUMB;
    f->setRange(ADHCDZ::HHNUMBK, 1);
    while (f->next() == 0) {
        const ADHCD::Record& r = f.rec();
        const auto index = screenIndex(r.FOOTID, r.CLAWID);
        // Codes that name no claw have no block to go to, so the row is passed over.
        if (!index) continue;
        ClawBlock& block = form.claws[*index];
        block.examined = true;
        const std::uint16_t diagnoses[] = {r.DIAGNOSIS1, r.DIAGNOSIS2, r.DIAGNOSIS3};
        const std::string severities[] = {r.SEVERITY1, r.SEVERITY2, r.SEVERITY3};
        for (std::size_t i = 0; i < 3; ++i) {
            // An empty slot keeps the block's defaults, so its severity shows "N" whatever the row
            // stores beside diagnosis 0.
            if (diagnoses[i] == 0) continue;
            block.diagnoses[i] = storedDiagnosis(ctx, diagnoses[i]);
            block.severities[i] = std::string(clip(severities[i]));
        }
        block.zones = r.CLAWZONE;
    }
}

// The id must be one of ScreenClaws, because the index is used unchecked; each entry of
// kWriteOrder is. For example, "LF"/"I" comes from form.claws[1].
ADHCD::Record findingOf(const HoofCareForm& form, std::uint32_t header, const ClawId& id)
{
    const ClawBlock& block = form.claws[*screenIndex(id.foot, id.claw)];
    ADHCD::Record r;
    r.HHNUMB = header;
    r.FOOTID = std::string(id.foot);
    r.CLAWID = std::string(id.claw);
    putDiagnoses(r, block.diagnoses, block.severities);
    r.CLAWZONE = block.zones;
    return r;
}

// The header's own checks, with a technician of 0 taken as none.
int validateHeader(DataContext& ctx, const ADHCH::Record& r)
{
    auto t = ctx.access<ADMED11A>();
    t->clear();
    t.rec() = r;
    // validateField judges the table's own buffer, hence the copy above, and is given the field's
    // index plus one.
    if (const int rc = t->validateField(ADHCH::ANIMNUMB.index + 1, true); rc != 0) return rc;
    return r.HOPRNUMB == 0 ? 0 : t->validateField(ADHCH::HOPRNUMB.index + 1, true);
}

// Does nothing on 0; any other code ends the procedure. The step tells which write failed: 4 for
// removing old findings, 6 to 13 for adding a claw's.
void haltOnWrite(DataContext& ctx, int rc, std::uint16_t step, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, HoofCareProcedure, step, 1, rc, ADMED11B_decl.label,
                                   common::readErrorText(ctx, rc), message);
}

}  // namespace

// Only the codes' numbers are stored; a blank CodeValue gives 0, which loadFindings reads back as
// an empty slot.
void putDiagnoses(ADHCD::Record& finding, const std::array<CodeValue, 3>& diagnoses,
                  const std::array<std::string, 3>& severities)
{
    finding.DIAGNOSIS1 = diagnoses[0].number;
    finding.DIAGNOSIS2 = diagnoses[1].number;
    finding.DIAGNOSIS3 = diagnoses[2].number;
    finding.SEVERITY1 = severities[0];
    finding.SEVERITY2 = severities[1];
    finding.SEVERITY3 = severities[2];
}

std::optional<std::size_t> screenIndex(std::string_view foot, std::string_view claw)
{
    // Both codes are clipped so that padded stored values still match. "RF"/"I" gives 2.
    for (std::size_t i = 0; i < ScreenClaws.size(); ++i)
        if (ScreenClaws[i] == ClawId{clip(foot), clip(claw)}) return i;
    return std::nullopt;
}

std::optional<CodeValue> diagnosisCode(DataContext& ctx, std::uint16_t number)
{
    return systemCodeOf(ctx, "HCDC", number);
}

CodeValue storedDiagnosis(DataContext& ctx, std::uint16_t number)
{
    CodeValue v;
    v.number = number;
    v.code = common::GetExtSystemCodeData(ctx, number, &v.description);
    return v;
}

std::optional<HoofCareForm> openHoofCare(DataContext& ctx, Request request, std::uint32_t animal,
                                         std::uint32_t number, UserPort& port)
{
    // Refused before anything is read, and without a message.
    if (request != Request::Insert && number == 0) return std::nullopt;
    const auto a = readAnimal(ctx, animal, port, "Unable to read Dam record:");
    if (!a) return std::nullopt;
    // An animal with no breed code has no flock/breed record to look up and opens all the same.
    // The record is only required to exist; the form does not keep it.
    if (!trimmed(a->BRDCODE).empty() &&
        !readFlockBreed(ctx, *a, port, "Unable to read Flock/Breed Parameter record:"))
        return std::nullopt;
    HoofCareForm form;
    form.request = request;
    form.animal = *a;
    // A new trimming ignores `number` and leaves the header blank; saveHoofCare fills in the
    // animal and the header number.
    if (request == Request::Insert) return form;
    auto h = ctx.access<ADMED11AZ>();
    h->clear();
    h.rec().HHNUMB = number;
    if (h->fetch(ADHCHZ::HHNUMBK) != 0) return std::nullopt;
    // asRead must start equal to rec: acceptTrimDate uses it to see whether the date moved, and
    // writeRecord to see whether the stored header has changed since.
    form.rec = form.asRead = h.rec();
    form.technician = flockOperator(ctx, form.rec.HOPRNUMB);
    if (!form.viewing()) loadFindings(ctx, form);
    return form;
}

std::string hoofCareCaption(const HoofCareForm& form)
{
    // A view is captioned as an edit too.
    if (!form.inserting()) return animalCaption("Edit Hoof Trim Record(s) for: ", form.animal);
    if (trimmed(form.animal.NAME).empty())
        return "Add  Hoof Trim Record(s) for: " + std::string(clip(form.animal.IDENNUMB));
    return animalCaption("Add Hoof Trim Record(s) for: ", form.animal);
}

void setClawExamined(HoofCareForm& form, std::size_t claw, bool examined)
{
    ClawBlock& block = form.claws.at(claw);
    // Clearing resets the whole block, severities back to "N"; ticking a box that is already
    // ticked keeps its entries.
    if (!examined) block = {};
    block.examined = examined;
}

HoofField acceptTrimDate(DataContext& ctx, const HoofCareForm& form, UserPort& port)
{
    const Date date = form.rec.TRIMDATE;
    // An empty date passes here; hoofCareOkChecks decides whether one is required.
    if (date.isNull()) return HoofField::None;
    // A change may move the date: the new one must still fall in the
    // animal's life, while a date the change leaves as stored is not judged
    // again (the animal's birth may have been corrected since).
    if (!form.inserting() && date == form.asRead.TRIMDATE) return HoofField::None;
    if (date > Date::today()) {
        tellHoofWarning(port, "The Hoof Trimming Date Cannot be a Date in the Future");
        return HoofField::TrimDate;
    }
    if (form.inserting()) {
        auto other = ctx.access<ADMED11AZ>();
        other->clear();
        other.rec().ANIMNUMB = form.animal.ANIMNUMB;
        other.rec().TRIMDATE = date;
        // Only a successful fetch counts as a duplicate; any other result lets the date through.
        if (other->fetch(ADHCHZ::ANIMNUMBTRIMDATEK) == 0) {
            tellHoofWarning(port, "There is Already a Hoof Trimming Record\rfor this Animal on the Supplied Trim Date");
            return HoofField::TrimDate;
        }
    }
    // The day of birth itself is refused as well, and an animal without a birth date skips this
    // check.
    if (!form.animal.BRTDATE.isNull() && date <= form.animal.BRTDATE) {
        tellHoofWarning(port, "The Hoof Trimming Date Cannot be Before the Animal was Born");
        return HoofField::TrimDate;
    }
    return HoofField::None;
}

HoofField acceptTechnician(DataContext& ctx, HoofCareForm& form, std::uint16_t technician, UserPort& port)
{
    const bool taken = takeOperator(ctx, form.technician, technician,
                                    {"020", HoofCareProcedure, 1, "Unable to read the Hoof Trim Responsibility Code record",
                                     "This Operator does not have the Hoof Trim Responsibility"},
                                    port);
    // Copied even on refusal, so the header always agrees with the operator the form shows; the OK
    // checks then refuse him again.
    form.rec.HOPRNUMB = form.technician.number;
    return taken ? HoofField::None : HoofField::Technician;
}

bool acceptDiagnosis(DataContext& ctx, HoofCareForm& form, std::size_t claw, std::size_t row,
                     std::uint16_t diagnosis)
{
    ClawBlock& block = form.claws.at(claw);
    const auto code = diagnosisCode(ctx, diagnosis);
    // The slot is overwritten before the verdict, so a refused number is already blanked, its
    // severity back to "N", when false is returned.
    block.diagnoses.at(row) = code ? *code : CodeValue{};
    if (!code) block.severities.at(row) = std::string(NoSeverity);
    return diagnosis == 0 || code.has_value();
}

HoofOutcome hoofCareOkChecks(DataContext& ctx, HoofCareForm& form, UserPort& port)
{
    if (form.viewing()) return {true, {}};
    // A trimming is listed and reported by its date: one without is refused,
    // unless a change leaves it as it was stored.
    if (form.rec.TRIMDATE.isNull() && (form.inserting() || !form.asRead.TRIMDATE.isNull())) {
        tellRequired(port, "Trim Date");
        return {false, {HoofField::TrimDate}};
    }
    if (acceptTrimDate(ctx, form, port) != HoofField::None) return {false, {HoofField::TrimDate}};
    if (acceptTechnician(ctx, form, form.rec.HOPRNUMB, port) != HoofField::None)
        return {false, {HoofField::Technician}};
    // Unticked claws are checked too, but their empty slots hold 0 and pass. The first failure
    // sets the focus: claw 2, row 1 is the second diagnosis of the right front inner claw.
    for (std::size_t c = 0; c < form.claws.size(); ++c)
        for (std::size_t row = 0; row < 3; ++row)
            if (!acceptDiagnosis(ctx, form, c, row, form.claws[c].diagnoses[row].number))
                return {false, {HoofField::Diagnosis, c, row}};
    return {true, {}};
}

int saveHoofCare(DataContext& ctx, HoofCareForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    // Work is done on a copy, so a failed save leaves form.rec as the user entered it.
    ADHCH::Record r = form.rec;
    stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
    if (form.inserting()) r.ANIMNUMB = form.animal.ANIMNUMB;
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, HoofCareProcedure, 3, kTables);
        // The table's checks against the animal and operator as stored,
        // a refusal told once the scope has ended.
        rc = validateHeader(ctx, r);
        // Taken inside the scope, together with the insert that uses it: a highest stored number
        // of 41 gives 42.
        if (rc == 0 && form.inserting())
            r.HHNUMB = takeNumber<ADMED11AZ>(ctx, ADHCHZ::HHNUMBK, &ADHCH::Record::HHNUMB, HoofCareProcedure, 2,
                                             "Unable to Read Last Record");
        // The last argument turns off writeRecord's own field checks, which would not let a
        // technician of 0 through as validateHeader does.
        if (rc == 0) rc = writeRecord(ctx, ADMED11A::decl(), &r, &form.asRead, form.inserting(), false);
        if (rc == 0) {
            // Every finding of the header goes, then each examined claw's is
            // added again.
            auto f = ctx.access<ADMED11B>();
            // A failed lookup becomes DataError, which keeps the loop below from touching the
            // missing list and halts at step 4.
            const auto old = f->rowidsWhere(ADHCD::HHNUMBK.index, {SqlValue(std::int64_t{r.HHNUMB})});
            int removed = old ? 0 : ErrorCode::DataError;
            for (std::size_t i = 0; removed == 0 && i < old->size(); ++i) {
                removed = f->fetchRowid((*old)[i]);
                if (removed == 0) removed = f->remove();
            }
            haltOnWrite(ctx, removed, 4, "Unable to Delete Hoof Care Detail Record");
            // The step rises for unexamined claws too, so each number stands for a fixed claw: 6
            // is left front inner, 10 right front inner, 13 right rear outer.
            std::uint16_t step = 6;
            for (const ClawId& id : kWriteOrder) {
                if (form.claws[*screenIndex(id.foot, id.claw)].examined) {
                    f->clear();
                    f.rec() = findingOf(form, r.HHNUMB, id);
                    haltOnWrite(ctx, f->tryInsert(), step, "Unable to Add Hoof Care Detail Record");
                }
                ++step;
            }
            common::commitOrHalt(scope, ctx, HoofCareProcedure, 5, kTables);
        }
    }
    if (rc != 0) return rc;
    // The form now matches what is stored, and turning the request into a change makes a second OK
    // update this header instead of inserting another.
    form.rec = form.asRead = r;
    form.request = Request::Change;
    return 0;
}

// The lambda supplies only the key. The delete right is checked before the header is looked up,
// and a header that cannot be fetched gives Cancelled.
Response deleteHoofCare(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number)
{
    return deleteStoredBy<ADMED11A>(ctx, access, list, ADHCH::HHNUMBK, HoofCareProcedure,
                                    [number](ADHCH::Record& r) { r.HHNUMB = number; });
}

}  // namespace vlk::health
