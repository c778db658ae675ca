// BrwReproductionStats: the animal frame's member for a ewe's heats, matings
// and pregnancy diagnoses, one list of her rows with a box of buttons for
// each part, every button running the form of its part.
#include <QString>

#include "common/animal/animalframe.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADREP02A.h"
#include "reproduction/heatrecord.h"
#include "reproduction/reproductionbrowse.h"
#include "reproduction/reproductioncycle.h"
#include "reproduction/ui/reproductionlists.h"
#include "reproduction/ui/reproductionwindows.h"
#include "runtime/tablemanager.h"
#include "ui/procedureregistry.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using common::AnimalFrame;
using common::FrameButton;

namespace {

constexpr std::string_view kProcedure = ReproductionBrowseProcedure;

constexpr std::string_view PdOnLatestHeatText =
    "There is a PD Transaction on the latest Reproduction record.\r\rIf the pregnancy status of the Animal is not "
    "correct\rafter the Heat record was deleted, delete and re-insert\rthe Pregnancy Determination transaction to "
    "correct it!";

// The returned button keeps a reference to host inside its action, so host must outlive every
// button made here. The form itself is moved into the action, which lets one lambda be handed to
// several buttons, each holding its own copy.
FrameButton button(const char* text, const char* tip, Request request, const char* entry,
                   std::function<Response(AnimalFrame&, Request, std::int64_t, const FormPlace&)> form,
                   ui::ProcedureHost& host)
{
    return FrameButton{QString::fromUtf8(text), QString::fromUtf8(tip), request, entry,
                       [form = std::move(form), &host](AnimalFrame& frame, Request r, std::int64_t rowid) {
                           // The place is built anew for each press, from the frame that was
                           // pressed: access control from the host, settings file and parent from
                           // the frame, and a callback for the rights of the form's window. It is
                           // a local of this call, so a form may use it only until it returns.
                           const FormPlace place{host.accessControl(), frame.procedure().settingsFile(), &frame,
                                                 [&host](QWidget& window, const RightsList& rights) {
                                                     host.setUpRights(window, rights);
                                                 }};
                           return form(frame, r, rowid, place);
                       }};
}

// A new heat, mating or diagnosis is for a living ewe of the flock; each
// insert reads her status at a step of its own.
FrameButton guarded(FrameButton insert, std::uint16_t step)
{
    // The step is captured by value because the guard runs long after this function has returned.
    // The animal is taken from the frame at the time of the press, so the test is about the ewe
    // then on show and not the one shown when the button was made.
    insert.guard = [step](AnimalFrame& frame) {
        if (common::inFlockForInsert(frame.context(), frame.shown().number, kProcedure, step)) return true;
        // The guard gives its own warning before it answers false, so the reason for the refusal
        // is told here and not left to the caller.
        tellWarning(frame.context().errors().port(), "Only Animal's that is Alive can be bred");
        return false;
    };
    return insert;
}

// After a heat's delete, whether or not it went: a diagnosis on the newest
// heat may have left the ewe's pregnancy as it was.
void warnOfLatestDiagnosis(AnimalFrame& frame)
{
    DataContext& ctx = frame.context();
    // The lactation comes from the ewe's own record and not from the deleted row. Deleting a heat
    // of lactation 2 while she is in lactation 3 therefore tests the newest heat of lactation 3.
    const auto ewe = readAnimal(ctx, frame.shown().number);
    if (!ewe) return;
    // There is no warning when she has no heat left in this lactation, or when the newest one
    // carries no diagnosis date.
    if (const auto latest = newestHeat(ctx, ewe->ANIMNUMB, ewe->LACTNUMB); latest && !latest->PDDATE.isNull())
        tellWarning(ctx.errors().port(), PdOnLatestHeatText);
}

}  // namespace

// Returns the definition by value; host is used again at each press, through the reference kept in
// the buttons.
common::AnimalFrameDefinition BrwReproductionStats(ui::ProcedureHost& host)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(kProcedure);
    def.caption = QStringLiteral("Update Reproduction Statistic for: xxxx-ccyy-nnnn");
    def.rights = reproductionBrowseRights();
    def.femaleOnly = true;
    // This is the procedure name that reproductionList(false) gives to the narrower list over the
    // same table, the counterpart of the browse list added below.
    def.viewsLeftOut = {"ViewReproductionStatistics"};
    def.widthDlu = 560;
    def.heightDlu = 340;

    common::AnimalFrameList list;
    // True asks for the wide column set, with the batch capture's three diagnoses and the counts.
    list.member = reproductionList(true);
    // Rows are changed through the buttons of the three groups, each with a form of its own, and
    // not through the member's own updating.
    list.member.updates = false;
    list.member.levelTest = true;
    list.animal = ADOES::ANIMNUMB;

    // One form serves all four requests, Insert included. The response is held while the warning
    // is given, so the caller still receives the form's own answer. The warning must come after
    // the form, since it looks at the heats that remain.
    const auto heat = [](AnimalFrame& frame, Request request, std::int64_t rowid, const FormPlace& place) {
        const Response response = UpdOestrusRecord(frame.context(), request, frame.shown().number, rowid, place);
        if (request == Request::Delete) warnOfLatestDiagnosis(frame);
        return response;
    };
    // Insert goes to a separate form and drops the rowid: it starts from the ewe alone, whichever
    // row is highlighted. Edit, View and Delete need the rowid to find their record.
    const auto mating = [](AnimalFrame& frame, Request request, std::int64_t rowid, const FormPlace& place) {
        if (request == Request::Insert) return NewMatingRecords(frame.context(), frame.shown().number, place);
        return UpdMatingRecords(frame.context(), request, frame.shown().number, rowid, place);
    };
    // Split in the same way as the matings. No pregnancy warning follows a delete here; that
    // belongs to heats only.
    const auto diagnosis = [](AnimalFrame& frame, Request request, std::int64_t rowid, const FormPlace& place) {
        if (request == Request::Insert) return NewPregnancyRecords(frame.context(), frame.shown().number, place);
        return UpdPregnancyRecords(frame.context(), request, frame.shown().number, rowid, place);
    };
    // Only the first group's captions carry an ampersand. The same captions come back in the other
    // two groups, and in Qt a mnemonic letter shared by several buttons no longer presses one of
    // them directly. The View buttons have an empty entry and no guard; each Insert is guarded
    // with its own step, 2, 3 or 4.
    list.groups = {
        {QStringLiteral("Heats"),
         {button("&View", "View the Highlighted Oestrus record", Request::View, "", heat, host),
          guarded(button("&Insert", "Add a new Oestrus record", Request::Insert, "HeatInser", heat, host), 2),
          button("&Edit", "Edit the Highlighted Oestrus record", Request::Change, "HeatEdit", heat, host),
          button("&Delete", "Delete the Highlighted Oestrus record", Request::Delete, "HeatDelet", heat, host)}},
        {QStringLiteral("Matings"),
         {button("View", "View the Highlighted Mating record", Request::View, "", mating, host),
          guarded(button("Insert",
                         "Add a default Oestrus and Mating record.\nThis function can be used if the breeder does not "
                         "record\nthe heats. It will generate a default heat record as well as\nthe mating record.",
                         Request::Insert, "MatInsert", mating, host),
                  3),
          button("Edit", "Edit the Highlighted Mating record", Request::Change, "MatEdit", mating, host),
          button("Delete", "Delete the Highlighted Mating record", Request::Delete, "MatDelete", mating, host)}},
        {QStringLiteral("PD's"),
         {button("View", "View the Highlighted Pregnancy Determination record", Request::View, "", diagnosis, host),
          guarded(button("Insert",
                         "Add a new Oestrus, Mating and Pregnancy Determination record.\nThis function must be used "
                         "when the breeder does not record the \nHeats and Matings. It will create a default heat "
                         "record as well as the\nmating record but the mating date will default to the PD Date "
                         "minus\nthe Days Ewe in Lamb supplied.\n\nThis function must only be used for animals "
                         "confirmed pregnant.",
                         Request::Insert, "PDInsert", diagnosis, host),
                  4),
          button("Edit", "Edit the Highlighted Pregnancy Determination record", Request::Change, "PDEdit", diagnosis,
                 host),
          button("Delete", "Delete the Highlighted Pregnancy Determination record", Request::Delete, "PDDelete",
                 diagnosis, host)}},
    };
    // The list is moved from here, so its member, animal field and groups must be complete before
    // this line.
    def.lists.push_back(std::move(list));
    return def;
}

}  // namespace vlk::reproduction
