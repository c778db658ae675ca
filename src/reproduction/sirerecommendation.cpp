/*
 * Opens, checks and saves a ewe's ranked sire recommendations on a RecommendationForm, and deletes
 * stored ones. The form's rec is what the user edits, while asRead keeps the record as opened,
 * whose key finds the stored row again and whose contents show whether another user changed it.
 * The validated flag ties the steps together: recommendationOkChecks sets it,
 * acceptRecommendedSire then stops asking, and a failed save or a changed ewe clears it.
 * saveRecommendation does not run those checks itself, so they have to pass before it is called.
 */
#include "reproduction/sirerecommendation.h"

#include "common/animal/animalchecks.h"
#include "common/animal/inbreeding.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADCSS02A.h"
#include "reproduction/sirerecommendationbrowse.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

using Kind = RecommendationFocus::Kind;

RecommendationOutcome focusOn(Kind kind, int choice = 0)
{
    return {false, {kind, choice}};
}

// An empty field OK cannot pass is named, never just given the focus.
RecommendationOutcome wanted(UserPort& port, Kind kind, int choice = 0)
{
    static constexpr const char* kChoices[] = {"1st", "2nd", "3rd", "4th"};
    const std::string sire = choice > 0 ? std::string(kChoices[choice - 1]) + " Choice Sire" : std::string();
    // For Kind::Code and choice 2 this names the "Recommendation Code of the 2nd Choice Sire"; the
    // date comes with choice 0 and needs no sire text.
    tellWarning(port, requiredText(kind == Kind::Date   ? std::string("Recommendation Date")
                                   : kind == Kind::Sire ? sire + " Identity No"
                                                        : "Recommendation Code of the " + sire));
    return focusOn(kind, choice);
}

// The stored recommendation the form read, found by its key as read.
int fetchAsRead(DataContext& ctx, const ADRES::Record& asRead)
{
    auto stored = ctx.access<ADREP03A>();
    stored->clear();
    // The key comes from the record as opened, because the date may since have been edited in the
    // form and would find another row or none.
    stored.rec().RECOTYPE = asRead.RECOTYPE;
    stored.rec().ANIMNUMB = asRead.ANIMNUMB;
    stored.rec().RECODATE = asRead.RECODATE;
    return stored->fetch(ADRES::RECOTYPEANIMNUMBRECODATEK);
}

}  // namespace

// Gives the form's own field, so assigning to the result changes rec. The choice must be 1 to 4,
// as it is not checked here.
std::uint32_t& RecommendationForm::sire(int choice)
{
    std::uint32_t* sires[] = {&rec.SIRENUMB1, &rec.SIRENUMB2, &rec.SIRENUMB3, &rec.SIRENUMB4};
    return *sires[choice - 1];
}

std::uint16_t& RecommendationForm::code(int choice)
{
    std::uint16_t* codes[] = {&rec.RECOCODE1, &rec.RECOCODE2, &rec.RECOCODE3, &rec.RECOCODE4};
    return *codes[choice - 1];
}

std::optional<RecommendationForm> openRecommendation(DataContext& ctx, Request request, std::uint32_t ewe,
                                                     const ADRES::Record* stored, UserPort& port)
{
    if (ewe == 0) return std::nullopt;
    const auto found = readEwe(ctx, ewe, port);
    if (!found) return std::nullopt;
    RecommendationForm form;
    form.request = request;
    form.ewe = found->animal;
    if (stored) {
        // Both copies start equal; edits go to rec, and asRead must stay untouched until a save
        // succeeds.
        form.rec = form.asRead = *stored;
    } else {
        form.rec.RECOTYPE = "N";
    }
    return form;
}

bool acceptRecommendationDate(RecommendationForm& form, UserPort& port)
{
    const Date date = form.rec.RECODATE;
    // Leaving the date empty is allowed here; recommendationOkChecks asks for it at OK.
    if (date.isNull()) return true;
    std::string_view refusal;
    // The limits themselves are allowed: today, the birth date and the day of the last lambing all
    // pass.
    if (date > Date::today())
        refusal = "The Recommendation Date cannot be a date in the Future";
    else if (date < form.ewe.BRTDATE)
        refusal = "The Recommendation Date cannot be before the Birth Date of the Animal";
    else if (!form.ewe.LASTCALFDATE.isNull() && date < form.ewe.LASTCALFDATE)
        refusal = "The Recommendation Date cannot be before the Last Lamb Date of the Animal";
    if (refusal.empty()) return true;
    tellWarning(port, refusal);
    return false;
}

bool acceptRecommendedSire(DataContext& ctx, RecommendationForm& form, int choice, UserPort& port)
{
    std::uint32_t& number = form.sire(choice);
    if (number == 0) {
        form.code(choice) = 0;
        return true;
    }
    if (form.validated) return true;
    const auto sire = readAnimal(ctx, number);
    if (!sire || !isMale(ctx, *sire)) {
        tellWarning(port, "The Selected Sire is not a Male Animal");
        // number refers to the form's field, so this empties the choice, whereas the species
        // refusal below leaves the number standing.
        number = 0;
        return false;
    }
    std::string message;
    if (common::CheckSpecieCode(ctx, sire->BRDCODE, form.ewe.BRDCODE, message) == 0) {
        tellWarning(port, message);
        return false;
    }
    // A result other than 0 does not refuse the sire by itself; the user's answer to the question
    // is what the caller gets.
    if (const auto bits = common::CheckInbreedingLevel(ctx, form.ewe.ANIMNUMB, number); bits != 0)
        return askWarning(port,
                          "Potential In-Breeding Problem with: " + std::string(clip(sire->IDENNUMB)) + "\r\r" +
                              common::BUILDINBREEDINGMESSAGE(static_cast<std::uint32_t>(bits), clip(form.ewe.IDENNUMB)) +
                              "\r\rAccept him as a recommended Sire",
                          Icon::Exclamation);
    return true;
}

Decimal currentSemenPrice(DataContext& ctx, std::uint32_t sire)
{
    // Starting from 0.00 gives a sire without agents that price; agents asking 12.50, 15.00 and
    // 9.00 give 15.00.
    Decimal price = Decimal::fromUnits(0, 2);
    auto agents = ctx.access<ADCSS02AZ>();
    agents->clear();
    agents.rec().ANIMNUMB = sire;
    agents->setRange(ADSSAZ::ANIMNUMBK, 1);
    while (agents->next() == 0)
        if (agents.rec().CURSEMPRICE > price) price = agents.rec().CURSEMPRICE;
    return price;
}

// Stops at the first thing that is wrong and returns the field to go back to. Empty fields are
// dealt with before the sires are read, so no question is put about a form that is still
// incomplete.
RecommendationOutcome recommendationOkChecks(DataContext& ctx, RecommendationForm& form, UserPort& port)
{
    for (int choice = 2; choice <= 4; ++choice)
        if (form.sire(choice) != 0 && form.code(choice) == 0) return wanted(port, Kind::Code, choice);
    if (form.rec.RECODATE.isNull()) return wanted(port, Kind::Date);
    if (!acceptRecommendationDate(form, port)) return focusOn(Kind::Date);
    if (form.rec.SIRENUMB1 == 0) return wanted(port, Kind::Sire, 1);
    if (form.rec.RECOCODE1 == 0) return wanted(port, Kind::Code, 1);
    // A code left behind by an emptied sire would otherwise be stored with the record.
    for (int choice = 2; choice <= 4; ++choice)
        if (form.sire(choice) == 0) form.code(choice) = 0;
    for (int choice = 1; choice <= 4; ++choice) {
        const std::uint32_t number = form.sire(choice);
        bool repeated = false;
        // A sire given twice is examined once, so his questions are not repeated. With sires 12,
        // 7, 12 and 0, just 12 and 7 are read. Records whose gaps fillChoiceGaps has filled hold
        // such repeats.
        for (int earlier = 1; earlier < choice; ++earlier) repeated = repeated || form.sire(earlier) == number;
        if (number == 0 || repeated) continue;
        const auto sire = readAnimal(ctx, number);
        if (!sire || !isMale(ctx, *sire)) {
            tellWarning(port, "The Selected Sire is not a Male Animal");
            return focusOn(Kind::Sire, choice);
        }
        const std::string identity(clip(sire->IDENNUMB));
        if (sire->ACTSTATUS == 0 && !askWarning(port, identity + " is not an Active Breeding Animal\r\rAccept him as "
                                                                 "a recommended Sire"))
            return focusOn(Kind::Sire, choice);
        if (sire->FERTSTATUS == 0 &&
            !askWarning(port, identity + " is marked Sterile\r\r     Accept him as a recommended Sire",
                        choice == 1 ? Icon::Exclamation : Icon::Question))
            return focusOn(Kind::Sire, choice);
        std::string message;
        if (common::CheckSpecieCode(ctx, sire->BRDCODE, form.ewe.BRDCODE, message) == 0) {
            tellWarning(port, message);
            return focusOn(Kind::Sire, choice);
        }
    }
    if (form.request == Request::Insert) form.rec.ANIMNUMB = form.ewe.ANIMNUMB;
    form.validated = true;
    return {true, {}};
}

EweNow eweAsStored(DataContext& ctx, RecommendationForm& form, std::string_view* changed)
{
    ADAMD::Record stored = form.ewe;
    const EweNow now = eweAsStored(ctx, stored, nullptr, changed);
    if (now != EweNow::Changed) return now;
    form.ewe = stored;
    // The checks judged the sires and the date against the ewe as she was, so their result no
    // longer holds.
    form.validated = false;
    return now;
}

void fillChoiceGaps(ADRES::Record& r)
{
    // The 4th choice is looked at first, because filling the 3rd is what makes the 2nd due. Sires
    // 5, 0, 0, 9 become 5, 5, 5, 9, and 5, 0, 7, 0 become 5, 5, 7, 0; empty choices at the end
    // stay empty.
    if (r.SIRENUMB3 == 0 && r.SIRENUMB4 != 0) {
        r.SIRENUMB3 = r.SIRENUMB1;
        r.RECOCODE3 = r.RECOCODE1;
    }
    if (r.SIRENUMB2 == 0 && r.SIRENUMB3 != 0) {
        r.SIRENUMB2 = r.SIRENUMB1;
        r.RECOCODE2 = r.RECOCODE1;
    }
}

int saveRecommendation(DataContext& ctx, RecommendationForm& typed, std::string_view login)
{
    if (typed.request != Request::Insert && typed.request != Request::Change) return 0;
    const int rc = writeAsTyped(typed, [&](RecommendationForm& form) {
        ADRES::Record& r = form.rec;
        r.USERNAME = assignString(login, 12);
        r.USERDATE = Date::today();
        r.USERTIME = Time::now();
        fillChoiceGaps(r);
        int written = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, SireRecommendationProcedure, 20, ADREP03A_decl.label);
            auto stored = ctx.access<ADREP03A>();
            if (form.request == Request::Insert) {
                stored->clear();
                stored.rec() = r;
                written = stored->validateRecord(true);
                if (written == 0) written = stored->insert();
            } else {
                // The row is read at its old key before the buffer takes the new values, so an
                // edited date changes this row instead of missing it.
                written = fetchAsRead(ctx, form.asRead);
                if (written != 0) {
                    MessageArgs args;
                    args.file = ADREP03A_decl.label;
                    args.message = "The record has been deleted by another user";
                    ctx.errors().throwMessage(Msg::PutError, args);
                } else {
                    stored.rec() = r;
                    written = stored->validateRecord(true);
                    // asRead is what the stored row is compared with: when another user has saved
                    // a change meanwhile, the update is refused and his change is kept.
                    if (written == 0) written = ctx.relate<ADREP03A>().updateIfUnchanged(&form.asRead);
                }
            }
            if (written == 0)
                common::commitOrHalt(scope, ctx, SireRecommendationProcedure, 20, ADREP03A_decl.label);
        }
        // The row now holds r, so a further save of the same form must search by it and compare
        // with it.
        if (written == 0) form.asRead = r;
        return written;
    });
    // After a failure the form stays open for editing, so leaving a sire has to check him again.
    if (rc != 0) typed.validated = false;
    return rc;
}

bool deleteRecommendation(DataContext& ctx, AccessControl& access, const ADRES::Record& stored, UserPort& port)
{
    const RightsList rights = sireRecommendationBrowseRights();
    if (!requireEntry(access, port, rights, rights.entries.remove)) return false;
    // The question comes before the write scope opens, so no scope is held while the user decides.
    if (port.message(ShortDeleteQuestion, vlk::ConfirmDeleteCaption, Icon::Question, Button::Yes | Button::No,
                     Button::No) != Button::Yes)
        return false;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, SireRecommendationProcedure, 21, ADREP03A_decl.label);
    if (fetchAsRead(ctx, stored) != 0) return false;  // gone meanwhile
    // Removes the row that fetchAsRead has just read; another fetch of ADREP03A in between would
    // move the buffer away from it.
    auto row = ctx.access<ADREP03A>();
    if (const int rc = row->remove(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, SireRecommendationProcedure, 22, 1, rc, ADREP03A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Delete Sire Recommendation record");
    common::commitOrHalt(scope, ctx, SireRecommendationProcedure, 21, ADREP03A_decl.label);
    return true;
}

}  // namespace vlk::reproduction
