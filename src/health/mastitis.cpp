/*
 * Handles one udder examination of a mastitis ailment from opening to delete, and holds the rules
 * by which a dead half passes between an animal and its examinations. startingHalf brings the
 * animal's dead halves into a new examination, while markDeadHalves writes newly found ones back,
 * which saveMastitis does for inserts alone. The date and examiner rules are separate functions
 * that mastitisOkChecks runs again, and a save expects them to have passed.
 */
#include "health/mastitis.h"

#include "common/animalparent.h"
#include "common/errorhandler.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// Clipping first lets a space-padded stored value compare equal to the single letter.
bool dead(std::string_view half)
{
    return clip(half) == "D";
}

}  // namespace

RightsList mastitisRights()
{
    return {std::string(MastitisProcedure), paddedControlList({AccessEntry, TreatmentInsertEntry, TreatmentEditEntry, TreatmentDeleteEntry})};
}

// The animal's dead half wins over the latest examination. For a live half, a latest "C" gives "C"
// normally but "H" under mastitisOnly, a latest "M" gives "M" either way, and an empty latest
// gives "H".
UdderHalf startingHalf(std::string_view animalHalf, std::string_view latestHalf, bool mastitisOnly)
{
    if (dead(animalHalf)) return {"D", true};
    const std::string_view latest = clip(latestHalf);
    if (mastitisOnly) return {latest == "M" ? "M" : "H", false};
    return {latest.empty() ? "H" : std::string(latest), false};
}

void markDeadHalves(DataContext& ctx, std::uint32_t animal, std::string_view right, std::string_view left,
                    std::string_view procedure, std::uint16_t step)
{
    if (!dead(right) && !dead(left)) return;
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    int rc = a->fetch(ADAMD::ANIMNUMBK);
    if (rc == 0) {
        bool changed = false;
        // Marking goes one way: a half already dead on the animal is left as it is, and a live
        // status in the examination never revives it.
        if (dead(right) && !dead(a.rec().RFQSTATUS)) {
            a.rec().RFQSTATUS = "D";
            changed = true;
        }
        if (dead(left) && !dead(a.rec().LFQSTATUS)) {
            a.rec().LFQSTATUS = "D";
            changed = true;
        }
        if (!changed) return;
        rc = a->tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, ADATA01A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Update Animal record");
}

std::optional<MastitisForm> openMastitis(DataContext& ctx, const WindowRights& rights, Request request,
                                         std::uint32_t animal, std::uint32_t ailment, Date date, UserPort& port)
{
    if (!openAllowed(ctx, rights)) return std::nullopt;
    if (animal == 0 || ailment == 0) return std::nullopt;
    const auto a = readAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    auto found = readAilment(ctx, ailment, port, {MastitisProcedure, 2, "Unable to read Animal Health record:", 2});
    if (!found) return std::nullopt;
    if (found->category != MastitisCategory) {
        tellWarning(port, "The Associated Ailment record is not Mastitis related");
        return std::nullopt;
    }
    const auto params = readFlockBreed(ctx, *a, port);
    if (!params) return std::nullopt;

    MastitisForm form;
    form.request = request;
    form.animal = *a;
    form.params = *params;
    form.ailment = std::move(*found);
    auto exams = ctx.access<ZADMED01C>();
    exams->clear();
    exams.rec().AILNUMB = ailment;
    if (request == Request::Insert) {
        ADMAS::Record& r = form.rec;
        r.AILNUMB = ailment;
        // The first row in this key's order serves as the latest examination; a nonzero code is
        // taken as none, and then the ailment's own date and healthy starting halves are used.
        exams->setRange(ADMASZ::AILNUMBMASTDATEDK, 1);
        const bool latest = exams->next() == 0;
        // A latest examination on 10 March proposes 11 March, which keeps the pair of ailment and
        // date that identifies a record from repeating.
        r.MASTDATE = latest ? exams.rec().MASTDATE.addDays(1) : form.ailment.rec.AILDATE;
        const UdderHalf right = startingHalf(a->RFQSTATUS, latest ? exams.rec().RFQSTATUS : "", false);
        const UdderHalf left = startingHalf(a->LFQSTATUS, latest ? exams.rec().LFQSTATUS : "", false);
        r.RFQSTATUS = right.status;
        r.LFQSTATUS = left.status;
        form.rightLocked = right.locked;
        form.leftLocked = left.locked;
        form.examiner = flockOperator(ctx, form.params.MEDHOPRNUMB);
        r.HOPRNUMB = form.examiner.number;
        return form;
    }
    exams.rec().MASTDATE = date;
    if (exams->fetch(ADMASZ::AILNUMBMASTDATEK) != 0) return std::nullopt;
    form.rec = form.asRead = exams.rec();
    form.examiner = flockOperator(ctx, form.rec.HOPRNUMB);
    // The stored number is put back after the lookup, so the entry holds what the record holds
    // whatever the lookup returned.
    form.examiner.number = form.rec.HOPRNUMB;
    // A half locks only when record and animal agree that it is dead; a "D" recorded against a
    // live half of the animal can still be changed.
    form.rightLocked = dead(form.rec.RFQSTATUS) && dead(a->RFQSTATUS);
    form.leftLocked = dead(form.rec.LFQSTATUS) && dead(a->LFQSTATUS);
    return form;
}

std::string mastitisCaption(const MastitisForm& form)
{
    if (form.viewing()) return "View Record";
    return animalCaption(form.inserting() ? "Add a Mastitis Record for: " : "Edit Mastitis Record for: ",
                         form.animal);
}

MastitisField acceptMastitisDate(const MastitisForm& form, UserPort& port)
{
    const Date date = form.rec.MASTDATE;
    // A null date is let through untold, so the comparisons below see real dates only.
    if (date.isNull()) return MastitisField::None;
    if (date > Date::today()) {
        tellWarning(port, "The Mastitis Date cannot be a date in the future");
        return MastitisField::ExamDate;
    }
    // The ailment's own day is allowed: with an ailment of 5 May, 5 May passes and 4 May is
    // refused.
    if (date < form.ailment.rec.AILDATE) {
        tellWarning(port, "The Mastitis Date cannot be before the Ailment Date (" +
                              messageDate(form.ailment.rec.AILDATE) + ")");
        return MastitisField::ExamDate;
    }
    return MastitisField::None;
}

MastitisField acceptMastitisExaminer(DataContext& ctx, MastitisForm& form, std::uint16_t examiner, UserPort& port)
{
    const bool taken = takeOperator(ctx, form.examiner, examiner,
                                    {"007", MastitisProcedure, 3, MedicalTreatmentCodeMessage, NoMedicalTreatmentText},
                                    port);
    // Copied whether or not the operator was taken, so the record and the entry hold the same
    // number.
    form.rec.HOPRNUMB = form.examiner.number;
    return taken ? MastitisField::None : MastitisField::Examiner;
}

MastitisOutcome mastitisOkChecks(DataContext& ctx, MastitisForm& form, UserPort& port)
{
    if (form.viewing()) return {true, MastitisField::None};
    // This only warns and the checks go on; it concerns changes because saveMastitis marks the
    // animal on an insert alone.
    if (!form.inserting() && ((dead(form.rec.RFQSTATUS) && !dead(form.animal.RFQSTATUS)) ||
                              (dead(form.rec.LFQSTATUS) && !dead(form.animal.LFQSTATUS))))
        tellWarning(port, DeadOnEditText);
    if (const MastitisField f = acceptMastitisDate(form, port); f != MastitisField::None) return {false, f};
    if (const MastitisField f = acceptMastitisExaminer(ctx, form, form.rec.HOPRNUMB, port); f != MastitisField::None)
        return {false, f};
    return {true, MastitisField::None};
}

int saveMastitis(DataContext& ctx, MastitisForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    // The stamp goes on a copy, so a refused write leaves the form's record unstamped.
    ADMAS::Record r = form.rec;
    stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, MastitisProcedure, 4, "ADATA01A,ADMED01C");
        if (form.inserting()) {
            if (const int gone = common::animalStillStored(ctx, form.animal.ANIMNUMB); gone != 0)
                return gone;
            // The animal is marked before the examination is written, yet both hang on the one
            // commit below, which is reached only with rc 0.
            markDeadHalves(ctx, form.animal.ANIMNUMB, r.RFQSTATUS, r.LFQSTATUS, MastitisProcedure, 5);
        }
        rc = writeRecord(ctx, ADMED01C::decl(), &r, &form.asRead, form.inserting());
        if (rc == 0) common::commitOrHalt(scope, ctx, MastitisProcedure, 4, "ADATA01A,ADMED01C");
    }
    if (rc != 0) return rc;
    form.rec = form.asRead = r;
    // A saved insert becomes a change on its own row, so a second OK updates that row instead of
    // adding another.
    form.request = Request::Change;
    return 0;
}

Response deleteMastitis(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t ailment,
                        Date date)
{
    return deleteStoredBy<ADMED01C>(ctx, access, list, ADMAS::AILNUMBMASTDATEK, MastitisProcedure,
                                    [&](ADMAS::Record& r) {
                                        r.AILNUMB = ailment;
                                        r.MASTDATE = date;
                                    });
}

}  // namespace vlk::health
