// UpdSireRecommendations: a ewe's sire recommendation on the kit's update
// form, its rules the area's (reproduction/sirerecommendation.h): up to four
// sires typed by their identity, each with his category, rating and current
// semen price shown and a recommendation code; the date, the HPR ranking and
// the kind of mating.
#include "reproduction/sirerecommendation.h"

#include <memory>

#include "common/animalparent.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/globals.h"
#include "reproduction/ui/formparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

// The tab name handed to the fields built below. One constant keeps the spelling the same for each
// of them, so that none lands on a tab of its own.
constexpr const char* kGeneral = "&General";
// First number given to a value that is shown but belongs to no field of the record. Two for the
// ewe and three for each of four choices count up from here, 10 to 23; the typed sire identities
// are numbered apart, 0 to 3.
constexpr int kFirstShown = 10;

// What was read before the window opened: the recommendation as it then stood and the parameters
// read with the ewe. The form's closures share it as a const object, so it outlives the function
// that made it and nothing typed changes it.
struct Opened {
    RecommendationForm form;
    HDHBT::Record params;
};

// The recommendation as it stands while the form is open, by reference: a change made through it
// stays in the form's state. The one in Opened keeps the values of the opening.
RecommendationForm& recommendationOf(ui::FormAccess& f)
{
    return stateOf<RecommendationForm>(f).form;
}

// The two arrays run in step: index choice - 1 gives the sire and the code of the same choice, so
// the third choice is SIRENUMB3 and RECOCODE3 at index 2. A change of order in one needs the same
// change in the other.
const FieldId kSires[] = {ADRES::SIRENUMB1, ADRES::SIRENUMB2, ADRES::SIRENUMB3, ADRES::SIRENUMB4};
const FieldId kCodes[] = {ADRES::RECOCODE1, ADRES::RECOCODE2, ADRES::RECOCODE3, ADRES::RECOCODE4};

// Turns the place a rule found wanting into the field to stand on. The choice counts from 1 and
// must be 1 to 4 for Sire and Code: Code with choice 3 goes to kCodes[2], RECOCODE3. A sire is
// reached through his held field, where the identity is typed, not through the number in the
// record.
void focusRecommendation(UpdateForm& f, const RecommendationFocus& focus)
{
    using Kind = RecommendationFocus::Kind;
    switch (focus.kind) {
        case Kind::None: return;
        case Kind::Date: f.focusField(ADRES::RECODATE); return;
        case Kind::Sire: f.focusField(ui::heldField(focus.choice - 1)); return;
        case Kind::Code: f.focusField(kCodes[focus.choice - 1]); return;
    }
}

// Builds the fields in the order they are pushed: two values of the ewe, five fields for each
// choice, then date, ranking, type and the stamps. The code fields hold on to `opened` for the
// default code, so the pointer is captured by value.
std::vector<FormField> recommendationFields(std::shared_ptr<const Opened> opened)
{
    std::vector<FormField> fields;
    int id = kFirstShown;
    fields.push_back(shownValue(
        id++, "Animal's Category .:", [](UpdateForm& f) { return q(clip(recommendationOf(f).ewe.CATEGORY)); },
        kGeneral, false, "@s4"));
    fields.push_back(shownValue(
        id++, "Animal's Classification Rating .:",
        [](UpdateForm& f) { return q(clip(recommendationOf(f).ewe.CLSRATING)); }, kGeneral, true, "@s6"));
    const char* ordinals[] = {"1st", "2nd", "3rd", "4th"};
    for (int choice = 1; choice <= 4; ++choice) {
        // A local of this pass, copied into the closures below, which run long after the loop has
        // ended.
        const FieldId sire = kSires[choice - 1];
        const std::string label = std::string(ordinals[choice - 1]) + " Choice Sire Identity No .:";
        const std::string tip = choice < 4 ? std::string(ordinals[choice - 1]) + " Choice Sire Identity Number" : "";
        const QString group = QString::fromUtf8(ordinals[choice - 1]) + QStringLiteral(" Choice Sire");
        FormField identity = animalField<RecommendationForm>(
            choice - 1, ADREP03A::decl(), sire, "", "", 'M', kGeneral, [choice](UpdateForm& f) {
                // The callback gives its verdict through this local. A refusal puts the cursor
                // back on the identity of the same choice and returns false, so the identity does
                // not count as accepted.
                bool accepted = true;
                withForm<RecommendationForm>(f, [&](DataContext& ctx, RecommendationForm& form) {
                    accepted = acceptRecommendedSire(ctx, form, choice, ctx.errors().port());
                });
                if (!accepted) f.focusField(ui::heldField(choice - 1));
                return accepted;
            });
        identity.label = q(label);
        identity.tip = q(tip);
        identity.group = group;
        fields.push_back(std::move(identity));
        // Reads the sire's number from the record each time a value is shown, so category, rating
        // and price follow the sire just typed instead of the one the form opened with.
        const auto sireOf = [sire](UpdateForm& f) { return numberIn(ADREP03A::decl(), f.record(), sire); };
        FormField category = shownValue(
            id++, "Category .:",
            [sireOf](UpdateForm& f) {
                // No animal found gives an empty text, so a choice without a sire shows blanks.
                const auto a = readAnimal(f.context(), sireOf(f));
                return a ? q(clip(a->CATEGORY)) : QString();
            },
            kGeneral, false, "@s4");
        category.group = group;
        fields.push_back(std::move(category));
        FormField rating = shownValue(
            id++, "Classification Rating .:",
            [sireOf](UpdateForm& f) {
                const auto a = readAnimal(f.context(), sireOf(f));
                return a ? q(clip(a->CLSRATING)) : QString();
            },
            kGeneral, true, "@s6");
        rating.group = group;
        fields.push_back(std::move(rating));
        FormField price = shownValue(
            id++, "Cur Semen Price .:",
            [sireOf](UpdateForm& f) {
                const std::uint32_t s = sireOf(f);
                // Number 0 means that no sire is chosen: the price then stays blank and none is
                // looked up.
                return s ? pictured("@n-11.2B", currentSemenPrice(f.context(), s)) : QString();
            },
            kGeneral, true, "@s11");
        price.group = group;
        fields.push_back(std::move(price));
        const std::string codeTip = choice < 4 ? std::string(ordinals[choice - 1]) + " Choice Sire Recommendation Code"
                                               : std::string();
        FormField code = systemCodeField(kCodes[choice - 1], "Recommendation Code .:", codeTip.c_str(), "SIRC", kGeneral);
        code.group = group;
        // A new recommendation's empty code is the flock's default.
        code.enter = [opened, choice](UpdateForm& f) {
            // The default is offered on an insert alone and only while the code is still 0.
            // Entering the field again after a code was picked changes nothing, and an edited
            // record keeps an empty code empty.
            if (f.request() != Request::Insert || recommendationOf(f).code(choice) != 0) return;
            withForm<RecommendationForm>(f, [&](DataContext& ctx, RecommendationForm& form) {
                // The flock's default is taken only when its code can be found; otherwise the
                // field stays at 0.
                if (!codeOf(ctx, opened->params.SIRERECOMM).empty()) form.code(choice) = opened->params.SIRERECOMM;
            });
        };
        fields.push_back(std::move(code));
    }

    FormField date = recordField(ADRES::RECODATE, "Recommendation Date .:", "Date on which the recommendation was made",
                                 "@d06B", kGeneral);
    date.history = true;
    date.leave = [](UpdateForm& f) {
        // While the form is completing, the field lets go without a check of its own; the checks
        // given to checkAndSave judge the form then.
        if (f.completing()) return true;
        RecommendationForm& form = recommendationOf(f);
        // The rule judges the form's own copy of the record, which must first be brought up to
        // date from the buffer; without this it would look at an earlier date.
        form.rec = bufferOf<RecommendationForm>(f);
        if (acceptRecommendationDate(form, f.context().errors().port())) return true;
        f.focusField(ADRES::RECODATE);
        return false;
    };
    fields.push_back(std::move(date));
    FormField ranking = recordField(ADRES::HPRRANKING, "HPR Ranking .:", "HPR Renking", "@n2", kGeneral);
    ranking.history = true;
    ranking.sameRow = true;
    fields.push_back(std::move(ranking));
    FormField type{ADRES::RECOTYPE, QStringLiteral("Recommendation Type"), QStringLiteral("Recommendation Type")};
    type.tab = q(kGeneral);
    type.options = {{QStringLiteral("F"), QStringLiteral(" Embryo Flushing")},
                    {QStringLiteral("N"), QStringLiteral(" Normal Service or AI")}};
    type.optionsAcross = true;
    type.history = true;
    fields.push_back(std::move(type));

    // The stamps must stay the last three fields: the tips below are set by counting back from the
    // end. With 25 fields before them they sit at 25, 26 and 27, and a field pushed in between
    // would get a tip meant for a stamp.
    addStamps(fields, ADRES::USERNAME, ADRES::USERDATE, ADRES::USERTIME, nullptr);
    const char* tips[] = {"Name of logged in user that last modify the record",
                          "Date on which the record was last modified", "Time on which the record was last modified"};
    for (int i = 0; i < 3; ++i) fields[fields.size() - 3 + static_cast<std::size_t>(i)].tip = q(tips[i]);
    return fields;
}

// Works out a field's look from the values now in the buffer, so a code becomes required once its
// sire is filled in and stops being so when he is cleared. The date is required in any case; the
// first choice's code is not marked here.
FieldLook recommendationLook(UpdateForm& f, const FormField& field)
{
    FieldLook look;
    const ADRES::Record& r = bufferOf<RecommendationForm>(f);
    if (field.field.index == ADRES::RECODATE.index) look.required = true;
    // A later choice that names a sire needs his code.
    for (int choice = 2; choice <= 4; ++choice)
        if (field.field.index == kCodes[choice - 1].index)
            look.required = numberIn(ADREP03A::decl(), &r, kSires[choice - 1]) != 0;
    return look;
}

// Puts the form together from the fields, the opened state, the area's checks and its save. The
// table is set first because the parent relation is derived from it.
ui::FormDefinition recommendationForm(std::shared_ptr<const Opened> opened)
{
    ui::FormDefinition def;
    def.member.table = &ADREP03A::decl();
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(SireRecommendationProcedure);
    def.insertCaption = QStringLiteral("Add a new Sire Recommendation");
    def.changeCaption = QStringLiteral("Edit the Sire Recommendation");
    def.fields = recommendationFields(opened);
    def.memos = {ui::MemoField{ADRES::Remarks, QString(),
                               QStringLiteral("Any remarks with regard to the recommendation"), QString(), true}};
    // This pointer leads to the form inside Opened but shares ownership of the whole Opened, so
    // the form is not copied and cannot go before its owner.
    keepOpened(def, std::shared_ptr<const RecommendationForm>(opened, &opened->form));
    reopenWith<RecommendationForm>(def, [ewe = opened->form.ewe.ANIMNUMB](UpdateForm& f) {
        // A copy of the buffer, so that the pointer handed on does not lead into the live record
        // while the recommendation is opened again.
        const ADRES::Record stored = bufferOf<RecommendationForm>(f);
        return openRecommendation(f.context(), f.request(), ewe, &stored, f.context().errors().port());
    });
    def.looks = recommendationLook;
    checkAndSave<RecommendationForm>(
        def, recommendationOkChecks, focusRecommendation,
        [](DataContext& ctx, RecommendationForm& form, std::string_view login, UserPort&) {
            return saveRecommendation(ctx, form, login);
        });
    // A view gets a plain caption; insert and edit name the ewe from the form's state.
    def.caption = [](UpdateForm& f) {
        if (f.request() == Request::View) return QStringLiteral("View Record");
        return eweCaption(f.request() == Request::Insert ? "Add a Sire Recommendation Record for: "
                                                         : "Edit Sire Recommendation Record for: ",
                          recommendationOf(f).ewe);
    };
    return def;
}

}  // namespace

// Runs one request from start to end. A delete is settled without a window; the other requests
// open the recommendation, read the ewe and hand both to the form.
Response UpdSireRecommendations(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                                const FormPlace& place, std::int64_t* written)
{
    // Set before the first early return, so that each way out that writes nothing leaves Cancelled
    // behind. The request came as an argument, and the global one is cleared.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    UserPort& port = ctx.errors().port();
    std::optional<ADRES::Record> stored;
    if (request != Request::Insert) {
        auto rows = ctx.access<ADREP03A>();
        // Anything but an insert needs its row: rowid 0 or a row that cannot be fetched ends here,
        // before a window opens.
        if (row == 0 || rows->fetchRowid(row) != 0) return Response::Cancelled;
        // Copied out, because the table access ends with this block while the record is needed
        // further down.
        stored = rows.rec();
    }
    if (request == Request::Delete) {
        // The access control is dereferenced here, so a caller asking for a delete must have set
        // place.access.
        const Response response =
            deleteRecommendation(ctx, *place.access, *stored, port) ? Response::Completed : Response::Cancelled;
        ctx.GLOBALRESPONSE = response;
        return response;
    }
    auto form = openRecommendation(ctx, request, ewe, stored ? &*stored : nullptr, port);
    if (!form) return Response::Cancelled;
    // Read for the parameters, which hold the default recommendation code that the code fields
    // offer.
    const auto found = readEwe(ctx, ewe, port);
    if (!found) return Response::Cancelled;
    auto opened = std::make_shared<const Opened>(Opened{std::move(*form), found->params});
    return runForm(ctx, recommendationForm(std::move(opened)), request, row, place, written);
}

}  // namespace vlk::reproduction
