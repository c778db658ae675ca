/*
 * Opens, checks, saves and deletes one claw finding under a stored trimming. openHoofDetail fills
 * the form, the accept functions judge single entries and run again from hoofDetailOkChecks, and
 * saveHoofDetail expects those checks to have passed. Zone flags, diagnoses and severities live
 * beside the record and are merged into a copy of it only when saving.
 */
#include "health/hoofdetail.h"

#include "common/errorhandler.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

constexpr std::string_view kHoofDetailTables = "ADMED11A,ADMED11B";

// Empties the finding but leaves request, header, trimDate and animal alone, so the same form can
// take the next claw of the same trimming.
void prime(HoofDetailForm& form)
{
    form.rec = {};
    form.rec.HHNUMB = form.header;
    form.foot.clear();
    form.claw.clear();
    form.diagnoses = {};
    form.severities.fill(std::string(NoSeverity));
    form.zones = {};
}

// Runs inside the caller's open write scope, before the commit. The fetch and the update share one
// rc, so a header that cannot be read and one that cannot be written end in the same error call.
void stampHeader(DataContext& ctx, std::uint32_t header, std::string_view login)
{
    auto h = ctx.access<ADMED11AZ>();
    h->clear();
    h.rec().HHNUMB = header;
    int rc = h->fetch(ADHCHZ::HHNUMBK);
    if (rc == 0) {
        stamp(h.rec().USERNAME, h.rec().USERDATE, h.rec().USERTIME, login);
        rc = h->tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, HoofDetailProcedure, 2, 1, rc, ADMED11A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Hoof Care Header Record");
}

}  // namespace

std::optional<HoofDetailForm> openHoofDetail(DataContext& ctx, Request request, std::uint32_t animal,
                                             std::uint32_t header, std::string_view foot, std::string_view claw,
                                             UserPort& port)
{
    if (header == 0) return std::nullopt;
    const auto a = readAnimal(ctx, animal, port, "Unable to read Dam record:");
    if (!a) return std::nullopt;
    // The parameters themselves are dropped; the read only proves that they can be had. An animal
    // with a blank breed code skips it and opens anyway.
    if (!trimmed(a->BRDCODE).empty() &&
        !readFlockBreed(ctx, *a, port, "Unable to read Flock/Breed Parameter record:"))
        return std::nullopt;
    auto h = ctx.access<ADMED11AZ>();
    h->clear();
    h.rec().HHNUMB = header;
    common::fetchOrHalt(h.manager(), ADHCHZ::HHNUMBK, HoofDetailProcedure, 1, "Unable to Read Hoof Care Header Record");

    HoofDetailForm form;
    form.request = request;
    form.header = header;
    form.trimDate = h.rec().TRIMDATE;
    form.animal = *a;
    if (request == Request::Insert) {
        prime(form);
        return form;
    }
    auto f = ctx.access<ADMED11BZ>();
    f->clear();
    f.rec().HHNUMB = header;
    f.rec().FOOTID = std::string(foot);
    f.rec().CLAWID = std::string(claw);
    if (f->fetch(ADHCDZ::HHNUMBFOOTCLAWIDK) != 0) return std::nullopt;
    form.rec = form.asRead = f.rec();
    form.zones = form.rec.CLAWZONE;
    form.foot = std::string(clip(form.rec.FOOTID));
    form.claw = std::string(clip(form.rec.CLAWID));
    const std::uint16_t numbers[] = {form.rec.DIAGNOSIS1, form.rec.DIAGNOSIS2, form.rec.DIAGNOSIS3};
    const std::string severities[] = {form.rec.SEVERITY1, form.rec.SEVERITY2, form.rec.SEVERITY3};
    for (std::size_t i = 0; i < 3; ++i) {
        form.severities[i] = std::string(clip(severities[i]));
        // A view keeps its diagnosis entries at their default and loads only the severities;
        // number 0 means no diagnosis and needs no lookup.
        if (numbers[i] != 0 && !form.viewing()) form.diagnoses[i] = storedDiagnosis(ctx, numbers[i]);
    }
    return form;
}

std::string hoofDetailCaption(const HoofDetailForm& form)
{
    return animalCaption(form.inserting() ? "Add a Hoof Trim Record for: " : "Edit Hoof Trim Record for: ",
                         form.animal);
}

bool acceptFootAndClaw(DataContext& ctx, HoofDetailForm& form, UserPort& port)
{
    // An incomplete pair cannot clash yet, so it passes; a change passes too, as it would
    // otherwise find its own row.
    if (!form.inserting() || trimmed(form.foot).empty() || trimmed(form.claw).empty()) return true;
    auto f = ctx.access<ADMED11BZ>();
    f->clear();
    f.rec().HHNUMB = form.header;
    f.rec().FOOTID = form.foot;
    f.rec().CLAWID = form.claw;
    // Any nonzero code counts as no clash here, which leaves the table's unique key to decide when
    // the finding is written.
    if (f->fetch(ADHCDZ::HHNUMBFOOTCLAWIDK) != 0) return true;
    port.message("There is Already a Record for the Foot & Claw", "Warning...", Icon::Information, Button::Ok);
    form.foot.clear();
    form.claw.clear();
    return false;
}

bool acceptDetailDiagnosis(DataContext& ctx, HoofDetailForm& form, std::size_t row, std::uint16_t diagnosis)
{
    const auto code = diagnosisCode(ctx, diagnosis);
    // A refused number is not kept: the entry falls back to 0 and its severity to NoSeverity.
    // Number 0 ends the same way but passes.
    form.diagnoses.at(row) = code ? *code : CodeValue{};
    if (!code) form.severities.at(row) = std::string(NoSeverity);
    return diagnosis == 0 || code.has_value();
}

DetailStop tabFromDiagnosis(const HoofDetailForm& form, std::size_t row, bool forward)
{
    using Kind = DetailStop::Kind;
    const auto filled = [&](std::size_t r) { return form.diagnoses.at(r).number != 0; };
    // With only row 0 filled, Tab from row 0 goes to severity 0, from row 1 to diagnosis 2 and
    // from row 2 to zone box 0; Shift+Tab from row 1 goes to severity 0 and from row 2 to
    // diagnosis 1.
    if (forward) {
        if (filled(row)) return {Kind::Severity, row};
        return row < 2 ? DetailStop{Kind::Diagnosis, row + 1} : DetailStop{Kind::ZoneZero, 0};
    }
    if (row == 0) return {Kind::Claw, 0};
    return {filled(row - 1) ? Kind::Severity : Kind::Diagnosis, row - 1};
}

DetailOutcome hoofDetailOkChecks(DataContext& ctx, HoofDetailForm& form, UserPort& port)
{
    if (form.viewing()) return {true};
    // A foot or claw left unchosen is asked for, never just the focus put there.
    if (trimmed(form.foot).empty()) {
        tellRequired(port, "Foot Identity");
        return {false, DetailField::Foot};
    }
    if (trimmed(form.claw).empty()) {
        tellRequired(port, "Claw Identity");
        return {false, DetailField::Claw};
    }
    if (!acceptFootAndClaw(ctx, form, port)) return {false, DetailField::Foot};
    // Each entry is looked up again, so a code taken off file since it was chosen is caught; the
    // first refusal ends the loop and gives its row for the focus.
    for (std::size_t row = 0; row < 3; ++row)
        if (!acceptDetailDiagnosis(ctx, form, row, form.diagnoses[row].number))
            return {false, DetailField::Diagnosis, row};
    return {true};
}

int saveHoofDetail(DataContext& ctx, HoofDetailForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    ADHCD::Record r = form.rec;
    if (form.inserting()) {
        r.HHNUMB = form.header;
        r.FOOTID = form.foot;
        r.CLAWID = form.claw;
    }
    putDiagnoses(r, form.diagnoses, form.severities);
    r.CLAWZONE = form.zones;
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, HoofDetailProcedure, 3, kHoofDetailTables);
        // A hoof-care record another station deleted (with its animal) takes no detail.
        if (form.inserting())
            if (const int gone = parentStillStored(ctx, ParentRecord{&ADMED11A::decl(), ADHCH::HHNUMBK, ADHCD::HHNUMB},
                                                   form.header);
                gone != 0)
                return gone;
        rc = writeRecord(ctx, ADMED11B::decl(), &r, &form.asRead, form.inserting());
        // Stamping waits for rc 0 and the commit comes last, so the finding and its header's stamp
        // are stored together.
        if (rc == 0) {
            stampHeader(ctx, form.header, login);
            common::commitOrHalt(scope, ctx, HoofDetailProcedure, 3, kHoofDetailTables);
        }
    }
    if (rc != 0) return rc;
    // An insert stays an insert with its entries cleared; a change takes the saved row as its new
    // asRead, so a second OK starts from what was just stored.
    if (form.inserting())
        prime(form);
    else
        form.rec = form.asRead = r;
    return 0;
}

Response deleteHoofDetail(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t header,
                          std::string_view foot, std::string_view claw)
{
    return deleteStoredBy<ADMED11B>(ctx, access, list, ADHCD::HHNUMBFOOTCLAWIDK, HoofDetailProcedure,
                                    [&](ADHCD::Record& r) {
                                        r.HHNUMB = header;
                                        r.FOOTID = std::string(foot);
                                        r.CLAWID = std::string(claw);
                                    });
}

}  // namespace vlk::health
