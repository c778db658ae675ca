/*
 * Carries a heat from opening its form to saving or deleting it. openHeat fills a HeatForm, the
 * accept functions check single fields as they are entered, and heatOkChecks repeats and completes
 * those checks before the save. The form's validated flag ties them together: once set, questions
 * already answered are not put again, and a failed save clears it. saveHeat and deleteHeat ask
 * their questions before opening the write scope. Inside the scope they change the ewe and the
 * cycle row together, ending in one commit.
 */
#include "reproduction/heatrecord.h"

#include "common/animal/animalchecks.h"
#include "common/animalparent.h"
#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "reproduction/deletecheck.h"
#include "reproduction/reproductionbrowse.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

constexpr std::string_view kEweTables = "ADATA01A";

// An empty text refuses without a message, for cases where the called check has already told the
// user or where moving the focus is enough. The last member stays false here; heatOkChecks sets it
// true for a heat of a previous lactation.
HeatOutcome refused(UserPort& port, std::string_view text, HeatField focus)
{
    if (!text.empty()) tellWarning(port, text);
    return {false, focus, false};
}

bool pregnant(const HeatForm& form)
{
    return form.ewe.animal.PREGSTATUS != 0;
}

// The record stores a code number, while the rules in this code compare the code's text, such as
// "003". An empty result means the number gave no code.
std::string heatCode(DataContext& ctx, const HeatForm& form)
{
    return codeOf(ctx, form.rec.OESCODE);
}

}  // namespace

// An insert builds a new record from the ewe and the system parameters; any other request loads
// the stored row. No form comes back for ewe 0, an unreadable ewe, or a row that is missing or
// belongs to another ewe.
std::optional<HeatForm> openHeat(DataContext& ctx, Request request, std::uint32_t ewe, std::uint32_t row,
                                 UserPort& port)
{
    if (ewe == 0) return std::nullopt;
    auto found = readEwe(ctx, ewe, port);
    if (!found) return std::nullopt;
    HeatForm form;
    form.request = request;
    form.ewe = std::move(*found);
    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    if (request == Request::Insert) {
        form.rec.LACTNUMB = a.LACTNUMB;
        // The default observer and heat code are taken over when they can still be found on file;
        // otherwise the fields keep their initial values.
        if (operatorOnFile(ctx, p.HEATHOPRNUMB))
            form.rec.OESHOPRNUMB = p.HEATHOPRNUMB;
        if (!codeOf(ctx, p.HEATOBS).empty()) form.rec.OESCODE = p.HEATOBS;
        // Must follow the default code, since it replaces it: a pregnant ewe starts with "003",
        // the heat code that keeps her pregnancy. If that code is not on file, the default stands.
        if (a.PREGSTATUS != 0)
            if (const std::uint16_t postPd = codeNumberOf(ctx, "OESC", "003")) form.rec.OESCODE = postPd;
        form.matings = matingsOfLactation(ctx, ewe, a.LACTNUMB);
        return form;
    }
    const auto stored = cycleRow(ctx, row);
    if (!stored || stored->ANIMNUMB != ewe) {
        tellWarning(port, "Unable to read Oestrus record:\r" + common::readErrorText(ctx, ErrorCode::NoRecord));
        return std::nullopt;
    }
    // asRead keeps the row as it was loaded, and saveHeat hands it to writeCycleRow beside the
    // edited record. It must not follow the user's edits.
    form.rec = form.asRead = *stored;
    // Matings are counted for the lactation and heat date of the stored row, which may differ from
    // the ewe's current lactation.
    form.matings = matingsOfLactation(ctx, ewe, stored->LACTNUMB, stored->OESDATE);
    return form;
}

// Returns the field that needs attention, or None when the date is accepted. The days in milk are
// refreshed for new and existing rows alike, while the interval and the suggested code concern a
// new heat that has not passed the OK checks yet.
HeatField acceptHeatDate(DataContext& ctx, HeatForm& form, UserPort& port)
{
    ADOES::Record& r = form.rec;
    if (r.OESDATE.isNull()) return HeatField::HeatDate;
    if (r.OESDATE > Date::today()) {
        tellWarning(port, "The Oestrus Date cannot be a date in the future");
        return HeatField::HeatDate;
    }
    const ADAMD::Record& a = form.ewe.animal;
    r.OESDIM = daysInMilk(a.LASTCALFDATE, a.BRTDATE, r.OESDATE);
    if (!form.inserting() || form.validated) return HeatField::None;
    // Without an earlier heat in this lactation there is nothing to measure from, so OESINTER and
    // the code are left as they are.
    const auto previous = newestHeat(ctx, a.ANIMNUMB, r.LACTNUMB);
    if (!previous) return HeatField::None;
    r.OESINTER = heatInterval(previous->OESDATE, r.OESDATE);
    // A heat this long after the last one in a ewe recorded as pregnant is proposed as code "005".
    // Were RESGESTATION 40, an interval of 41 would change the code and 40 would not.
    if (a.PREGSTATUS != 0 && r.OESINTER > form.ewe.params.RESGESTATION)
        if (const std::uint16_t abortion = codeNumberOf(ctx, "OESC", "005")) r.OESCODE = abortion;
    return HeatField::None;
}

HeatField acceptHeatTime(const HeatForm& form, UserPort& port)
{
    const ADOES::Record& r = form.rec;
    // The clock matters for today's heats alone: at 13:30 a time of 14:00 is refused for today but
    // accepted for yesterday. Future dates are left to the date check.
    if (r.OESDATE != Date::today() || r.OESTIME <= Time::now()) return HeatField::None;
    tellWarning(port, "The Oestrus Time cannot be a time in the future");
    return HeatField::HeatTime;
}

// Checks the code of a new heat against the ewe's pregnancy, diagnosis and matings. It is called
// again by heatOkChecks, so it has to be repeatable without putting an accepted question twice.
HeatField checkObservationCode(DataContext& ctx, HeatForm& form, UserPort& port)
{
    const ADOES::Record& r = form.rec;
    const std::string code = heatCode(ctx, form);
    if (!form.inserting() || form.validated || code.empty()) return HeatField::None;
    // The accepted code is remembered in pregnancyCleared. Confirming the same code again passes
    // silently, while choosing another code other than "003" brings the question back.
    if (pregnant(form) && code != "003" && form.pregnancyCleared != r.OESCODE) {
        if (!askWarning(port,
                        "This Animal was confirmed pregnant !!\rIf the Heat information is accepted\rthe pregnancy "
                        "status will be cleared\r\rUse the Post PD Heat Code \"003\" to retain the\rpregnancy status "
                        "and have the animal re-examinated\r\rAccept the entered Heat Information"))
            return HeatField::Code;
        form.pregnancyCleared = r.OESCODE;
    }
    // "003" needs a positive diagnosis in this lactation to follow. Without one the code gets the
    // focus; a heat dated before the diagnosis sends the user to the date instead.
    if (code == "003") {
        const auto pd = newestPositiveDiagnosis(ctx, form.ewe.animal.ANIMNUMB, r.LACTNUMB);
        if (!pd)
            return refused(port,
                           "Unable to locate an Associated PD record\rA Post PD Heat has no relevance in this case",
                           HeatField::Code)
                .focus;
        if (r.OESDATE < pd->PDDATE)
            return refused(port, "The Post PD Heat Date must be after\rthe Last PD Date: " + messageDate(pd->PDDATE),
                           HeatField::HeatDate)
                .focus;
    }
    // Both codes presuppose a mating, so they are refused while the form counts none for the
    // lactation.
    if (codeIn(code, {"004", "005"}) && form.matings == 0)
        return refused(port,
                       "The use of the Resorption or Abortion Heat Observation\rCodes cannot be used if the animal "
                       "was not mated yet...",
                       HeatField::Code)
            .focus;
    return HeatField::None;
}

// Runs the full set of checks for OK, stopping at the first refusal with the field to return to.
// Plain field checks come first, so the comparisons with earlier heats further down work on a date
// that is present and not in the future.
HeatOutcome heatOkChecks(DataContext& ctx, HeatForm& form, UserPort& port)
{
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    // Heats of an earlier lactation are closed to editing, so no field gets the focus and the
    // outcome's last member is true.
    if (r.LACTNUMB != a.LACTNUMB) {
        tellWarning(port, "The Heat/Oestrus Transactions of a Previous Lactation Cannot be Edited");
        return {false, HeatField::None, true};
    }
    if (r.OESDATE.isNull()) return refused(port, {}, HeatField::HeatDate);
    // The validity of the time is settled before acceptHeatTime compares it with the clock. A null
    // time is let through here.
    if (!r.OESTIME.isNull() && !r.OESTIME.isValid())
        return refused(port, "The Oestrus Time must be a time from 00:00 to 23:59", HeatField::HeatTime);
    if (r.OESDATE > Date::today())
        return refused(port, "The Oestrus Date cannot be a date in the future", HeatField::HeatDate);
    if (const HeatField focus = acceptHeatTime(form, port); focus != HeatField::None) return refused(port, {}, focus);
    if (!a.BRTDATE.isNull() && r.OESDATE < a.BRTDATE)
        return refused(port, "The Oestrus Date cannot be before the Birth Date of the Animal", HeatField::HeatDate);
    // A ewe that has not lambed is held to the puberty age on the heat date. One that has lambed
    // is held to her last lambing date instead, and a heat on that very day passes.
    if (a.LASTCALFDATE.isNull()) {
        if (youngerThanMonths(a.BRTDATE, r.OESDATE, p.PUBERTYFEM))
            return refused(port, "This animal has not reached puberty on the Heat Date", HeatField::HeatDate);
    } else if (r.OESDATE < a.LASTCALFDATE) {
        return refused(port, "The animal cannot be on heat before the last Lamb Date", HeatField::HeatDate);
    }

    const std::string code = heatCode(ctx, form);
    // A code number of 0 means no code was entered and is allowed; a number that gives no code
    // text is refused.
    if (r.OESCODE != 0 && code.empty()) return refused(port, {}, HeatField::Code);
    if (const HeatField focus = checkObservationCode(ctx, form, port); focus != HeatField::None)
        return refused(port, {}, focus);
    if (r.OESHOPRNUMB != 0 && common::CheckFOprResponsibility(ctx, r.OESHOPRNUMB, "002") == 0)
        return refused(port, "This Operator does not have the Oestrus Spotter Responsibility", HeatField::Observer);

    if (form.inserting()) {
        // New heats must come in time order within the lactation. With the newest heat on 10 March
        // 08:00, another at 08:00 that day is refused and one at 08:01 goes on to the interval
        // questions.
        if (const auto previous = newestHeat(ctx, a.ANIMNUMB, r.LACTNUMB)) {
            if (previous->OESDATE > r.OESDATE || (previous->OESDATE == r.OESDATE && previous->OESTIME >= r.OESTIME))
                return refused(port,
                               "There is already a recorded Heat on:\r" + messageDate(previous->OESDATE) + " - " +
                                   messageTime(previous->OESTIME),
                               HeatField::HeatDate);
            // The order check above runs on every OK, because another station may have added a
            // heat meanwhile. The questions below are put until the form has once been validated.
            if (!form.validated) {
                const std::uint16_t interval = heatInterval(previous->OESDATE, r.OESDATE);
                const std::string n = std::to_string(p.ABOGESTATION);
                // This question replaces the two cycle length questions. A pregnant ewe with a
                // heat other than "003" and an interval past ABOGESTATION is asked about a
                // possible abortion; all other cases are measured against the normal cycle.
                if (pregnant(form) && code != "003" && interval > p.ABOGESTATION) {
                    if (!askWarning(port, "There is more than " + n +
                                              " Days since the previous mating !\r\rAccording to the System "
                                              "Parameter an abortion after " +
                                              n +
                                              "\rdays in Lamb as the end of the current lactation and the\rstart of "
                                              "a new lactation, in which case you should abort\rthe recording of the "
                                              "Heat and add a Lambing Record first.\r\r                  Accept the "
                                              "entered Heat Date?\r"))
                        return refused(port, {}, HeatField::HeatDate);
                } else {
                    // Both limits count as normal. Were MINCYCLE 14 and MAXCYCLE 19, intervals of
                    // 13 and 20 would ask, and 14 to 19 would pass without a question.
                    if (interval < p.MINCYCLE &&
                        !askWarning(port, "There is less than " + std::to_string(p.MINCYCLE) +
                                              " days between this\r  Heat and the last recorded Heat\rAccept the "
                                              "entered Heat Information"))
                        return refused(port, {}, HeatField::HeatDate);
                    if (interval > p.MAXCYCLE &&
                        !askWarning(port, "There is more than " + std::to_string(p.MAXCYCLE) +
                                              " days between this\r  Heat and the last recorded Heat\rAccept the "
                                              "entered Heat Information"))
                        return refused(port, {}, HeatField::HeatDate);
                }
            }
        }
    }
    acceptObservationCode(ctx, form);
    if (r.NSSIRENUMB != 0) {
        // A sire another station deleted since he was nominated is told as deleted.
        if (common::animalStillStored(ctx, r.NSSIRENUMB) != 0) return refused(port, {}, HeatField::NominatedSire);
        const auto sire = readAnimal(ctx, r.NSSIRENUMB);
        if (!sire) return refused(port, {}, HeatField::NominatedSire);
        std::string message;
        // The text filled in by the species check becomes the refusal's message.
        if (common::CheckSpecieCode(ctx, sire->BRDCODE, a.BRDCODE, message) == 0)
            return refused(port, message, HeatField::NominatedSire);
    }
    // Set after the last check, so a form refused anywhere above has its questions put again on
    // the next OK.
    form.validated = true;
    return {true, HeatField::None, false};
}

// Brings the form in line when the ewe's record has changed since it was read. Any answer other
// than Changed goes straight back to the caller, with no figures worked out again here.
EweNow eweAsStored(DataContext& ctx, HeatForm& form, std::string_view* changed)
{
    const EweNow now = takeEweAsStored(ctx, form, changed);
    if (now != EweNow::Changed) return now;
    const ADAMD::Record& a = form.ewe.animal;
    ADOES::Record& r = form.rec;
    // An existing heat keeps its lactation, and only its days in milk depend on the ewe's dates.
    if (!form.inserting()) {
        if (!r.OESDATE.isNull()) r.OESDIM = daysInMilk(a.LASTCALFDATE, a.BRTDATE, r.OESDATE);
        return now;
    }
    // A new heat moves to the ewe's lactation as now stored, so its mating count and the figures
    // that depend on its date are worked out again. The lactation must be set first, as those
    // figures are taken for it.
    r.LACTNUMB = a.LACTNUMB;
    form.matings = matingsOfLactation(ctx, a.ANIMNUMB, a.LACTNUMB);
    if (!r.OESDATE.isNull()) newHeatFigures(ctx, a, r);
    return now;
}

SaveAnswers heatQuestions(DataContext& ctx, HeatForm& form, UserPort& port)
{
    SaveAnswers asked;
    // Re-checks are offered for clearing with a new heat, except for a pregnant ewe with code
    // "003", whose pregnancy stands.
    if (form.inserting() && (!pregnant(form) || heatCode(ctx, form) != "003"))
        asked.rechecks = askRechecksToClear(ctx, port, form.ewe.animal.ANIMNUMB, form.rec.LACTNUMB);
    return asked;
}

// Saves an insert or a change and returns 0 when it is written; for any other request it returns 0
// without writing. The work is a callback given to writeAsTyped, which supplies the form it works
// on.
int saveHeat(DataContext& ctx, HeatForm& typed, std::string_view login, UserPort& port)
{
    if (!typed.inserting() && typed.request != Request::Change) return 0;
    const int rc = writeAsTyped(typed, [&](HeatForm& form) {
        ADOES::Record& r = form.rec;
        // The login is cut to 12 characters, and the user, date and time are stamped on each
        // attempt.
        r.OESUSERNAME = assignString(login, 12);
        r.OESUSERDATE = Date::today();
        r.OESUSERTIME = Time::now();

        // Asked before anything is locked: the re-check flags of a ewe this heat
        // leaves open.
        const std::vector<std::uint32_t> rechecks =
            (form.answers ? *form.answers : heatQuestions(ctx, form, port)).rechecks;

        // Warnings that come up inside the write scope are collected here and shown after it has
        // closed, so no message waits for the user while the scope is open.
        std::vector<std::string> notices;
        int written = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, HeatProcedure, 16, "ADATA01A,ADREP02A");
            const auto sire = r.NSSIRENUMB != 0 ? readAnimal(ctx, r.NSSIRENUMB) : std::nullopt;
            SireRemarks remarks = nominatedSireRemarks(r.OesRemarks, sire ? &*sire : nullptr);
            r.OesRemarks = remarks.remarks;
            if (remarks.warning) notices.push_back(*remarks.warning);
            const bool postPd = heatCode(ctx, form) == "003";
            if (form.inserting()) {
                // The row number is taken inside the scope, so it belongs to the same commit as
                // the row that uses it.
                r.OESNUMB = takeCycleNumber(ctx, HeatProcedure, 15);
                r.ANIMNUMB = form.ewe.animal.ANIMNUMB;
                // A new heat other than "003" ends the pregnancy. Changing an existing heat leaves
                // the ewe's pregnancy untouched.
                if (!postPd)
                    updateEwe(ctx, r.ANIMNUMB, HeatProcedure, 17, [](ADAMD::Record& ewe) {
                        if (ewe.PREGSTATUS != 0) clearPregnancy(ewe);
                    });
            }
            written = writeCycleRow(ctx, r, form.asRead, form.inserting());
            // Re-checks are cleared and the scope committed when the row was written. On any other
            // result the block is left without a commit, and the code goes back to the caller.
            if (written == 0) clearRechecks(ctx, rechecks, HeatProcedure, 18);
            if (written == 0) common::commitOrHalt(scope, ctx, HeatProcedure, 16, "ADATA01A,ADREP02A");
        }
        for (const std::string& notice : notices) tellWarning(port, notice);
        // The record just written becomes the base for the next save from the same form.
        if (written == 0) form.asRead = r;
        return written;
    });
    // After a failed save the form counts as unchecked, so the next OK puts the interval questions
    // again.
    if (rc != 0) typed.validated = false;
    return rc;
}

// Rights, row, references and the user's answer are settled before the write scope opens. True
// means the heat was deleted and committed; each false return leaves the row in place.
bool deleteHeat(DataContext& ctx, AccessControl& access, std::uint32_t number, UserPort& port)
{
    if (!requireEntry(access, port, reproductionBrowseRights(), HeatDeleteEntry)) return false;
    const auto row = cycleRow(ctx, number);
    if (!row) return false;
    if (ChkMatingRefInt(ctx, DeleteKind::Heat, row->OESDATE, row->MATDATE, row->PDDATE, row->ANIMNUMB, row->OESNUMB,
                        row->LACTNUMB) == 3)
        return false;
    if (port.message(DeleteQuestionText, DeleteQuestionCaption, Icon::Question, Button::Yes | Button::No, Button::No) !=
        Button::Yes)
        return false;
    // Warns when the row holds a mating with one of these impregnation codes. It is shown before
    // the scope opens, since it waits for the user.
    if (!row->MATDATE.isNull() && codeIn(codeOf(ctx, row->IMPREGNATION), {"003", "006", "007"}))
        tellWarning(port, StockNotAdjustedText);
    // The ewe's data is not used further; the read makes sure she can be read before anything is
    // locked.
    if (!readEwe(ctx, row->ANIMNUMB, port)) return false;

    // Looked up before the scope opens. A result of 0 means the code is not on file, and the
    // pregnancy is then left alone below.
    const std::uint16_t postPd = codeNumberOf(ctx, "OESC", "003");
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, HeatProcedure, 1, kEweTables);
    // Searched again as stored, for a reference another station added since the question.
    if (referencedAsStored(ctx, DeleteKind::Heat, number)) return false;
    // The row as asked about: what another station changed since is not cleared unseen.
    if (!cycleRowAsAsked(ctx, *row, "the heat")) return false;
    // A diagnosis stored on this row goes with it, so the pregnancy it may have set is cleared
    // too. A "003" heat is passed over, as it leaves an existing pregnancy standing when it is
    // recorded.
    if (postPd != 0 && row->OESCODE != postPd && !row->PDDATE.isNull())
        updateEwe(ctx, row->ANIMNUMB, HeatProcedure, 2, [](ADAMD::Record& ewe) {
            if (ewe.PREGSTATUS != 0) clearPregnancy(ewe);
        });
    // Fetched afresh by its number, because remove() works on the row held by this access.
    auto stored = ctx.access<ADREP02A>();
    stored->clear();
    stored.rec().OESNUMB = number;
    int rc = stored->fetch(ADOES::OESNUMBK);
    if (rc == 0) rc = stored->remove();
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, HeatProcedure, 3, 1, rc, ADREP02A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Delete Mating record");
    // The ewe's change and the row's delete take effect together here; the early returns above
    // leave the scope without reaching this commit.
    common::commitOrHalt(scope, ctx, HeatProcedure, 1, kEweTables);
    return true;
}

}  // namespace vlk::reproduction
