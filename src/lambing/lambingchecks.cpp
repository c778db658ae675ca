// The lambing form's checks at OK: CheckLambingOnOk (also run before the
// Multiple Lambs list opens a row), then OK's own: the genetic dam, the
// identity's stored parts, the duplicates, the number of lambs captured and
// the fertility question. Every question is asked here, before the
// completion opens its write scope.
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP01B.h"
#include "lambing/lambduplicates.h"
#include "lambing/lambingfields.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;
using common::IdentityPart;

namespace {

// Refuses without a message; used where the user has just answered No or where moving the focus is
// enough.
OkOutcome refuse(LambField focus)
{
    return {false, focus};
}

// The warning is shown before the outcome is returned, so the focus moves after the user has read
// it.
OkOutcome refuse(UserPort& port, std::string_view text, LambField focus)
{
    tellWarning(port, text);
    return {false, focus};
}

// Younger than `months` of 30.4375 days, compared exactly.
bool youngerThan(Date birth, Date on, std::uint16_t months)
{
    // Scaling both sides by 10000 keeps the sum in whole numbers. For 10 months the limit is
    // 304.375 days: 304 days gives 3040000 against 3043750 and is younger, 305 days gives 3050000
    // and is not. The 64-bit casts matter because a large month count times 304375 does not fit in
    // 32 bits.
    return static_cast<std::int64_t>(on - birth) * 10000 < static_cast<std::int64_t>(months) * 304375;
}

// Positions count from 1, and anything other than 1 or 2 lands on the third part, so the caller
// checks the range first.
LambField partField(std::uint8_t position)
{
    return position == 1 ? LambField::IdentityPart1 : position == 2 ? LambField::IdentityPart2 : LambField::IdentityPart3;
}

// Holds the lamb status against the length of gestation; nullopt means the two agree. With limits
// of, say, 100 (abortion), 140 (minimum) and 155 (maximum), a lamb that is no abortion is sent to
// "011" up to day 100, and needs a premature code for 101 to 139, a normal one for 140 to 155 and
// an overmature one from 156.
std::optional<OkOutcome> gestationChecks(LambingForm& form, UserPort& port)
{
    const LambingLocals& L = form.LOC;
    const std::uint16_t gestation = form.rec.GESTATION;
    const std::string n = std::to_string(L.ABOGESTATION);
    const std::string status(clip(L.BRS.code));
    // The limit day itself belongs to "011": with a limit of 100, day 100 passes here and day 101
    // is refused. The "012" test below is the exact complement.
    if (status == "011" && gestation > L.ABOGESTATION)
        return refuse(port, "The Abortion was after " + n + " Days...\ruse Lamb Status code \"012\" if the Lamb Date is correct",
                      LambField::LambStatus);
    if (status == "012" && gestation <= L.ABOGESTATION)
        return refuse(port, "The Abortion was before " + n + " Days...\ruse Lamb Status code \"011\" if the Lamb Date is correct",
                      LambField::LambStatus);
    // A known gender or horn status is merely questioned for so early an abortion. Yes keeps the
    // code and goes on; No puts the focus on the field without another message.
    if (status == "011") {
        if (clip(L.GEN.code) != "000" &&
            !askWarning(port, "This is an Abortion before " + n +
                                  " Days...\r are you Positive about the Gender...\r\r      Accept the Gender Code"))
            return refuse(LambField::Gender);
        if (clip(L.HOR.code) != "999" &&
            !askWarning(port, "   This is an Abortion before " + n +
                                  " Days...\r are you Positive about the Horn/Poll status...\r\r   Accept the Horn/Poll "
                                  "status Code"))
            return refuse(LambField::HornPoll);
    }
    // Abortion codes end here, since the premature, normal and overmature bands below apply to
    // other births.
    if (abortionStatus(status)) return std::nullopt;
    if (gestation < L.MINGESTATION) {
        // Tested before the premature codes, so even a premature status is refused when the
        // gestation is within the abortion limit.
        if (gestation <= L.ABOGESTATION)
            return refuse(port, "The Gestation Period was less than " + n +
                                    " Days...\ruse Lamb Status code \"011\" if the Lamb Date is correct",
                          LambField::LambStatus);
        if (!prematureStatus(status))
            return refuse(port, "This is a Premature Lamb (Smaller Min. Gestation)...\ruse one of the Premature codes if "
                                "the Lamb Date is correct",
                          LambField::LambStatus);
    } else if (gestation <= L.MAXGESTATION) {
        // Both ends of the band count as normal: a gestation equal to the minimum or the maximum
        // comes here.
        if (!normalStatus(status))
            return refuse(port, "The Gestation Period was Normal...\ruse Lamb Status code \"001\", \"004\",\r\"021\", "
                                "\"024\", \"031\" or \"034\"if the Lamb Date is correct",
                          LambField::LambStatus);
    } else if (!overmatureStatus(status)) {
        return refuse(port, "This is a Overmature Lamb (Bigger Max. Gestation)...\ruse one of the Overmature codes if "
                            "the Lamb Date is correct",
                      LambField::LambStatus);
    }
    return std::nullopt;
}

// Checks the sire, and for service "004" the donor dam, against the mating date. It reads them
// afresh because the form may have been open for some time.
std::optional<OkOutcome> parentChecks(DataContext& ctx, LambingForm& form, UserPort& port)
{
    ADREP::Record& r = form.rec;
    const LambingLocals& L = form.LOC;
    // A lambing with this number set skips the sire and donor checks altogether.
    if (r.OESNUMB != 0) return std::nullopt;
    // A sire or donor another station deleted since it was chosen is told as
    // deleted, the field to mend in focus.
    if (r.SIRENUMB != 0) {
        if (common::animalStillStored(ctx, r.SIRENUMB) != 0) return refuse(LambField::Sire);
        const auto sire = animalOf(ctx, r.SIRENUMB);
        if (!sire)
            common::GLOBALERRORHANDLER(ctx, LambingProcedure, 2, 1, ErrorCode::NoRecord, ADATA01A_decl.label,
                                       common::readErrorText(ctx, ErrorCode::NoRecord), "Unable to read Sire record");
        // The age limit for the sire comes from the dam's parameters, not from a lookup for the
        // sire himself.
        if (youngerThan(sire->BRTDATE, L.MATDATE, form.damParams.PUBERTYMALE))
            return refuse(port, "This Sire has not reached puberty on the Mating Date", LambField::Sire);
        if (clip(L.IMP.code) == "001") {
            const common::SystemCodeRead alive = common::FindSystemCodeNumber(ctx, sire->INHRDSTATUS);
            if (!alive.found())
                common::haltOnFailedRead(ctx, alive, LambingProcedure, 3, "Unable to read Sire's Alive Status code");
            // A sire no longer in the flock is still accepted if he left on or after the mating
            // date: out on 10 May passes for a mating on 10 May and is refused for 11 May.
            if (!codeIn(alive.code, {"000", "001"}) && sire->OUTDATE < L.MATDATE)
                return refuse(port, "The Sire was not Alive and in the Flock on the Mating Date", LambField::Sire);
        }
    }
    // The donor is looked at for service "004" alone; for the other services lambingOkChecks later
    // overwrites this number with the lambing ewe's.
    if (clip(L.IMP.code) == "004" && r.GDAMNUMB != 0) {
        if (common::animalStillStored(ctx, r.GDAMNUMB) != 0) return refuse(LambField::GeneticDam);
        const auto donor = animalOf(ctx, r.GDAMNUMB);
        if (!donor)
            common::GLOBALERRORHANDLER(ctx, LambingProcedure, 4, 1, ErrorCode::NoRecord, ADATA01A_decl.label,
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable to read Biological Dam record");
        // The ewe being her own donor is possible, so it is asked and not refused. Accepting it
        // also passes over the puberty test, which sits in the other branch.
        if (r.GDAMNUMB == r.ANIMNUMB) {
            if (!askWarning(port, "The Lambing and donor dam's is the same animal\r\r   Accept the entered Lambing "
                                  "Information"))
                return refuse(LambField::MatingDate);
        } else if (youngerThan(donor->BRTDATE, L.MATDATE, form.damParams.PUBERTYFEM)) {
            return refuse(port, "The Biological Dam has not reached puberty on the Mating Date", LambField::GeneticDam);
        }
    }
    return std::nullopt;
}

// Runs the duplicate searches for an insert or a change. An insert excepts nothing, as the lamb
// has no records yet; a change has to pass over the lamb's own. It relies on the identity parts
// having been stored in the record beforehand.
std::optional<OkOutcome> duplicateChecks(DataContext& ctx, LambingForm& form, UserPort& port)
{
    const ADREP::Record& r = form.rec;
    const LambingLocals& L = form.LOC;
    // Either of the two identification methods being "001" is enough.
    const bool byTattoo = clip(L.MIDM.code) == "001" || clip(L.CIDM.code) == "001";
    const bool structuredIdentity = clip(r.STRUCTIDNO) == "S";
    if (form.inserting()) {
        const Except none{};
        // Identity and triple matter when a master record will be made; the tattoo, the tags and
        // the lamb count below are checked on an insert whatever the registration.
        if (makesMasterRecord(L.REQ.code)) {
            if (const auto d = identityHeld(ctx, r.PROGHRDNUMB, r.PROGIDEN, none))
                return refuse(port, identityHeldText(d->holder), LambField::Structure);
            // The focus depends on the holder: a clash with a multiple-lamb row leads to the
            // registration code, another clash to the identity structure.
            if (structuredIdentity && byTattoo)
                if (const auto d = tripleHeld(ctx, r.PROGHDM, r.PROGYEAR, r.PROGSEQNUMB, none))
                    return refuse(port, tripleHeldText(*d),
                                  d->holder == Holder::MultiLamb ? LambField::ReqCode : LambField::Structure);
        }
        if (const auto d = tattooHeld(ctx, r.TATNUMB, none)) return refuse(port, tattooHeldText(*d), LambField::Tattoo2);
        // The ewe's tag and the lamb's are entered on the same form, so they are compared with
        // each other before the tables are searched.
        if (!clip(r.DAMELTNUMB).empty()) {
            if (equalKeyText(r.DAMELTNUMB, r.PROGELTNUMB))
                return refuse(port, SameTagText, LambField::DamTag);
            // A tag equal to the one the ewe already carries needs no search. Otherwise her own
            // record is excepted, the rows are left out and just an animal counts as holder; a
            // lambing can be returned only when no other animal has the tag, as animals are
            // searched first.
            if (!equalKeyText(r.DAMELTNUMB, form.dam.ELTNUMB))
                if (const auto d = tagHeld(ctx, r.DAMELTNUMB, {form.dam.ANIMNUMB, 0, 0, false});
                    d && d->holder == Holder::Animal)
                    return refuse(port, tagHeldText(*d), LambField::DamTag);
        }
        if (const auto d = tagHeld(ctx, r.PROGELTNUMB, none)) return refuse(port, tagHeldText(*d), LambField::LambTag);
        // Rows left from an earlier count are refused as well: a single lamb
        // has none to become lambings of their own.
        const std::uint32_t count = 1 + workingRowCount(ctx, form);
        // The lambing itself holds the first lamb, hence the 1 added to the rows. Three born with
        // two rows gives 3 and passes; with one row it gives 2 and the focus goes to inserting a
        // lamb; with three rows it gives 4 and goes to the number born. For one or none born, a
        // single row is already too many.
        if ((r.PROGBORN > 1 && count != r.PROGBORN) || (r.PROGBORN <= 1 && count > 1))
            return refuse(port, "The number of Lamb Transactions is not\rthe same as the Progeny Born amount?..",
                          count < r.PROGBORN ? LambField::MultiLambInsert : LambField::ProgenyBorn);
        return std::nullopt;
    }
    // A change that makes no master record has nothing to search here.
    if (!form.changing() || !makesMasterRecord(L.REQ.code)) return std::nullopt;
    // Passes over the lamb's master record and this lambing, which hold the same values and would
    // otherwise be reported as duplicates of themselves.
    const Except own{r.PROGNUMB, r.BNOTNUMB, 0, false};
    if (const auto d = identityHeld(ctx, r.PROGHRDNUMB, r.PROGIDEN, own))
        return refuse(port, identityHeldText(d->holder), LambField::Structure);
    const common::IdentityStructure& s = form.progeny.settings.identity;
    // On a change the triple is searched when the identity structure uses at least one of its
    // parts, whereas an insert goes by the identification method.
    if (structuredIdentity &&
        (s.uses(IdentityPart::Mark) || s.uses(IdentityPart::Year) || s.uses(IdentityPart::Sequence)))
        if (const auto d = tripleHeld(ctx, r.PROGHDM, r.PROGYEAR, r.PROGSEQNUMB, own))
            return refuse(port, tripleHeldText(*d), LambField::Structure);
    if (const auto d = tattooHeld(ctx, r.TATNUMB, own)) return refuse(port, tattooHeldText(*d), LambField::Tattoo2);
    return std::nullopt;
}

}  // namespace

// Counts the further lambs captured for this lambing, not including the first lamb, which is in
// the lambing record.
std::uint32_t workingRowCount(DataContext& ctx, const LambingForm& form)
{
    const std::uint32_t number = form.workingRowsNumber();
    // No number means no rows have been started; searching on 0 would count rows that belong to no
    // lambing of this form.
    if (number == 0) return 0;
    auto rows = ctx.access<ADCALM99>();
    rows->clear();
    rows.rec().BNOTNUMB = number;
    rows->setRange(ADMPLZ::BNOTNUMBPROGIDENK, 1);
    std::uint32_t count = 0;
    while (rows->next() == 0) ++count;
    return count;
}

// Stops at the first refusal, so the user mends one thing at a time, and the order below decides
// which. Cheap tests on the form come before those that read other animals. It may be called more
// than once for the same form, so it leaves the lambing's own values alone.
OkOutcome CheckLambingOnOk(DataContext& ctx, LambingForm& form, UserPort& port)
{
    ADREP::Record& r = form.rec;
    const LambingLocals& L = form.LOC;
    // The order of the table is the order in which empty fields get the focus.
    const struct {
        std::uint16_t number;
        LambField field;
    } required[] = {
        {r.REQREGSTS, LambField::ReqCode},   {r.IMPREGNATION, LambField::Service},
        {r.BRTSTATUS, LambField::LambStatus}, {r.DYSTOKIA, LambField::Dystokia},
        {r.COUNTRY, LambField::Country},      {r.GENDER, LambField::Gender},
        {r.COLOUR, LambField::Colour},        {r.CALFIDM, LambField::FarmIdm},
        {r.MATIDM, LambField::OfficialIdm},   {r.HORNPOLL, LambField::HornPoll},
        {r.EYEPIGMENT, LambField::EyePigment},
    };
    // A zero code number means nothing was chosen; the focus moves to the field without a message.
    for (const auto& c : required)
        if (c.number == 0) return refuse(c.field);
    // The date is required only when its number is filled in; the same holds for the pair below.
    if (r.DAMPGNUMB != 0 && r.DAMPGDATE.isNull()) return refuse(LambField::DamPgDate);
    if (r.DAMFGNUMB != 0 && r.DAMFGDATE.isNull()) return refuse(LambField::DamFgDate);

    if (makesMasterRecord(L.REQ.code)) {
        // The flock and breed must have parameters together; either one existing alone is not
        // enough.
        if (!flockBreedParams(ctx, r.PROGHRDNUMB, r.BRDCODE))
            return refuse(port, noFlockBreedText(r.PROGHRDNUMB, r.BRDCODE), LambField::ProgenyFlock);
        const common::IdentityStructure& s = form.progeny.settings.identity;
        const std::uint8_t at = s.positionOf(IdentityPart::Year);
        // The position counts from 1 while the parts array counts from 0. The range test keeps `at
        // - 1` inside the array when the structure has no usable year position.
        if (clip(r.STRUCTIDNO) == "S" && at >= 1 && at <= common::IdentityPositions) {
            // The expected year is cut to the length the structure gives it, so the comparison
            // follows the lamb date in whatever length the flock uses.
            if (!equalKeyText(identityYear(r.CALFDATE, s.lengthOf(IdentityPart::Year)), form.progeny.parts[at - 1]))
                return refuse(port, YearComponentText, partField(at));
        }
        if (clip(L.REQ.code) == "001" && equalKeyText(r.BRDCODE, "SIM") && clip(L.EYE.code) == "999" &&
            !abortionStatus(L.BRS.code))
            return refuse(port, EyeAbortionText, LambField::EyePigment);
    }
    // Applies when no mating was found, so the mating date is an estimate and has to be plausible
    // for the ewe. A change or a recorded mating skips it.
    if (form.inserting() && L.MATINGSFOUND == 0) {
        const ADAMD::Record& dam = form.dam;
        // A ewe that has lambed before is measured from her last lamb date, one that has not from
        // her birth date.
        if (dam.LACTNUMB > 0) {
            if (L.MATDATE < dam.LASTCALFDATE)
                return refuse(port, "The Estimated Mating Date is before the\rLast Lamb Date... Please Help me with this",
                              LambField::MatingDate);
            // With a last lamb date of 1 March and a waiting period of 40 days, an estimate in
            // February is refused above, 1 March to 9 April is asked here, and 10 April passes.
            if (L.MATDATE < dam.LASTCALFDATE.addDays(form.damParams.MINVWP) &&
                !askWarning(port, "The Estimated Mating Date is before\r the Voluntarily Waiting period...\r\rAccept the "
                                  "Lambing/Mating Dates?"))
                return refuse(LambField::MatingDate);
        } else if (youngerThan(dam.BRTDATE, L.MATDATE, form.damParams.PUBERTYFEM) &&
                   !askWarning(port, "Wumba had a Cast Iron Ewe, she bought it\rfrom a Tanner and every time she "
                                     "wanted\r a Lamb, she had to use a Spanner !!!\r\rThe Theave has not reached "
                                     "puberty\r  on the Estimated Mating Date...\r\rAccept the Lambing/Mating Dates?")) {
            return refuse(LambField::MatingDate);
        }
    }
    // From here on the mating date and the codes have been accepted, possibly by an answer to a
    // question.
    if (const auto refused = gestationChecks(form, port)) return *refused;
    // Gender "000" is allowed only with the statuses that statusOfNoGender accepts.
    if (clip(L.GEN.code) == "000" && !statusOfNoGender(L.BRS.code))
        return refuse(port, NoGenderStatusText, LambField::LambStatus);
    if (makesMasterRecord(L.REQ.code) && !liveStatus(L.BRS.code)) {
        // A lamb not born alive gets no master record: the registration,
        // locked since it was chosen before the lamb's status was known,
        // opens again, for "003".
        if (form.inserting()) {
            // Without unlocking, the focus would go to a field the user cannot change. A change of
            // an existing lambing leads to the status instead.
            form.state(LambField::ReqCode).locked = false;
            return refuse(port, LiveStatusText, LambField::ReqCode);
        }
        return refuse(port, LiveStatusText, LambField::LambStatus);
    }
    if (const auto refused = parentChecks(ctx, form, port)) return *refused;
    // Parents of one breed must give that breed; parents of two breeds need "GXG" or "SXS". The
    // sire's breed is compared as held in the lambing, not read from his record.
    if (equalKeyText(r.DAMBRDCODE, r.SIREBRDCODE)) {
        if (!equalKeyText(r.BRDCODE, r.DAMBRDCODE))
            return refuse(port, "The Progeny's Breed Code should be the\rsame as the Parent's", LambField::Breed);
    } else if (!codeIn(r.BRDCODE, {"GXG", "SXS"})) {
        return refuse(port, "The Progeny's Breed Code should be one\rof the Cross Breed Codes", LambField::Breed);
    }
    return {true, LambField::None};
}

// Gives the lamb new numbers in `into`, which need not be the form's own record. Returns false,
// leaving the identity parts as they were, when nothing was retaken.
bool retakeProposedNumbers(DataContext& ctx, LambingForm& form, ADREP::Record& into)
{
    const LambingLocals& L = form.LOC;
    // Decides whether a candidate identity is free in the lamb's flock. Nothing is excepted, so
    // this suits a lamb that is not yet on file.
    const auto held = [&](std::string_view identity) {
        return identityHeld(ctx, into.PROGHRDNUMB, identity, Except{}).has_value();
    };
    if (!RetakeProposedSequences(ctx, form.progeny, form.facts(),
                                 {&into.STRUCTIDNO, &into.PROGIDEN, &into.TATNUMB, &into.PROGNAME}, held))
        return false;
    // The identity may have just changed, so its separate parts are written again; otherwise the
    // triple would still describe the old number.
    StoreProgenyIdentityParts(form.progeny, L.REQ.code, clip(L.MIDM.code) == "001" || clip(L.CIDM.code) == "001",
                              clip(into.STRUCTIDNO) == "S",
                              {&into.PROGIDEN, &into.PROGHDM, &into.PROGYEAR, &into.PROGSEQNUMB, &into.PROGSEQNOHRD});
    return true;
}

// The whole of OK in order: the form's checks, values filled in, duplicates, then the fertility
// question. Values set on the way stay in the form even if a later step refuses, and are worked
// out again at the next OK.
OkOutcome lambingOkChecks(DataContext& ctx, LambingForm& form, UserPort& port)
{
    if (const OkOutcome checked = CheckLambingOnOk(ctx, form, port); !checked.passed) return checked;
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    // Unless the service is "004", the lambing ewe is the genetic mother too, so her number, name
    // and breed replace whatever the donor fields held.
    if (clip(L.IMP.code) != "004") {
        r.GDAMNUMB = form.dam.ANIMNUMB;
        L.GDAMIDENNUMB = std::string(clip(form.dam.IDENNUMB));
        L.GDAMNAME = nameOf(form.dam);
        r.DAMBRDCODE = form.dam.BRDCODE;
    }
    // A number the form proposed that another lamb took since is not the
    // user's to mend: the lamb takes the next one.
    if (form.inserting() && makesMasterRecord(L.REQ.code)) retakeProposedNumbers(ctx, form, r);
    // Must come before duplicateChecks, which searches by the mark, year and sequence stored here.
    // It runs whether or not numbers were retaken, which is why the result of the retake can be
    // ignored.
    StoreProgenyIdentityParts(form.progeny, L.REQ.code, clip(L.MIDM.code) == "001" || clip(L.CIDM.code) == "001",
                              clip(r.STRUCTIDNO) == "S",
                              {&r.PROGIDEN, &r.PROGHDM, &r.PROGYEAR, &r.PROGSEQNUMB, &r.PROGSEQNOHRD});
    // For an insert marked as aborted, registration "003" comes first and an abortion status
    // second. The registration is unlocked so that the user can correct it.
    if (form.inserting() && L.ABORTED) {
        if (clip(L.REQ.code) != "003") {
            form.state(LambField::ReqCode).locked = false;
            return refuse(port, LactatingRegistrationText, LambField::ReqCode);
        }
        if (!abortionStatus(L.BRS.code))
            return refuse(port, LactatingStatusText, LambField::LambStatus);
    }
    if (const auto refused = duplicateChecks(ctx, form, port)) return *refused;
    // Asked last, so the user is not questioned about a lambing that is then refused. Yes stores
    // 2, another answer stores 4, and No is the default button; with the flag on, the value is
    // left as it was.
    if (form.dam.FERTSTATUS == 0)
        L.CLEARBARREN = port.message("           The Animal's Fertility Status Flag is Off!\rIn other words, she was "
                                     "marked Barren and/or Due for Culling.\r\r            Must the Barren/Culling "
                                     "Status be Cleared?\r",
                                     "Warning/Question", Icon::Question, Button::Yes | Button::No,
                                     Button::No) == Button::Yes
                            ? 2
                            : 4;
    // Set only on the path where nothing was refused; an earlier return does not touch it.
    L.OKCHECKED = true;
    return {true, LambField::None};
}

}  // namespace vlk::lambing
