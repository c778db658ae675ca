// NewPregnancyRecords and UpdPregnancyRecords: a ewe's pregnancy diagnosis
// on the kit's update form, its rules the area's
// (reproduction/pregnancyrecord.h). A new diagnosis brings the heat and
// mating it implies, with the straws of the mating; a stored row's first or
// re-check diagnosis is captured with every effect on the ewe, and a final
// one is changed or viewed on the row alone; an open ewe's shows her health
// activities of the diagnosis day with their ovary examinations, and her
// comment.
#include "reproduction/pregnancyrecord.h"

#include <memory>

#include "common/animalparent.h"
#include "common/ui/codelookups.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/globals.h"
#include "reproduction/matingchecks.h"
#include "reproduction/matingrecord.h"
#include "reproduction/semenstock.h"
#include "reproduction/ui/formparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

// The insert form has this single tab; a stored diagnosis has the results and the ovary tab
// instead. The comment's fields and the health tab both use kOvary and so share one tab, and
// tabShown compares with the same text to hide it.
constexpr const char* kInsertTab = "Tab 1";
constexpr const char* kResults = "&PD Results";
constexpr const char* kOvary = "O&vary Statistics";

// Shown when the impregnation is left with code 004; the focus goes back to the code, and nothing
// is set up from it.
constexpr std::string_view EmbryoTransferNotice =
    "Due to the fact that the period between the Heat date\rand Transplant date could be anything from 4 to 9 "
    "days\rit would be very inaccurate to create a default Heat record.\r\rFirst \"Insert\" a Heat record, \"Edit\" "
    "under Matings to Data\rCapture the Embryo Transplant Particulars accurately and then\r\"Edit\" under Pregnancy "
    "Determinations to enter the PD Results!\r";
// The same for code 007, tested right after 004.
constexpr std::string_view FlushingNotice =
    "The Embryo Flushing Impregnation code is not allowed.\r\r     Use the Mating Insert or Edit functions\r     to "
    "create Embryo Flushing Transactions...";

// Numbers for what the window holds outside the record's columns. HeldFlask, HeldCanister and
// HeldComment also key the texts typed. HeldComment comes to 5, the semen fields take 19 and shown
// values start at 20, which leaves 6 to 18 for new entries.
enum DiagnosisHeld { HeldSire = 0, HeldDam, HeldFlask, HeldCanister, HeldCommentSlot, HeldComment, HeldFirstShown = 20 };

constexpr SemenIds kDiagnosisSemen{HeldFlask, HeldCanister, HeldFirstShown - 1, ui::heldField(HeldSire)};

DiagnosisForm& diagnosisOf(ui::FormAccess& f)
{
    return stateOf<DiagnosisForm>(f).form;
}

// Used in two places: with diagnosisOkChecks when the form is saved, and by the leave step of the
// mating date for the field acceptMatingDate names. The mating's fields among these are built on
// the insert form alone.
void focusDiagnosis(UpdateForm& f, DiagnosisField field)
{
    switch (field) {
        case DiagnosisField::None: return;
        case DiagnosisField::PdDate: return f.focusField(ADOES::PDDATE);
        case DiagnosisField::DaysInLamb: return f.focusField(ADOES::DAYSCIC);
        case DiagnosisField::Progeny: return f.focusField(ADOES::MULTPROG);
        case DiagnosisField::ProductionGroupDate: return f.focusField(ADOES::PGDATE);
        case DiagnosisField::FeedingGroupDate: return f.focusField(ADOES::FGDATE);
        case DiagnosisField::MatingDate: return f.focusField(ADOES::MATDATE);
        case DiagnosisField::MatingTime: return f.focusField(ADOES::MATTIME);
        case DiagnosisField::Impregnation: return f.focusField(ADOES::IMPREGNATION);
        case DiagnosisField::Sire: return f.focusField(ui::heldField(HeldSire));
        case DiagnosisField::BiologicalDam: return f.focusField(ui::heldField(HeldDam));
        case DiagnosisField::Inspector: return f.focusField(ADOES::PDHOPRNUMB);
        case DiagnosisField::Operator: return f.focusField(ADOES::MATHOPRNUMB);
        case DiagnosisField::Straws: return f.focusField(ADOES::NOSTRAWS);
        case DiagnosisField::Canister: return f.focusField(ui::heldField(HeldCanister));
    }
}


std::vector<std::pair<QString, QString>> progenyOptions()
{
    // The first text of each pair stands for the value in MULTPROG, 0 to 6, and the second is what
    // the user reads, so twins are stored as 2.
    return {{QStringLiteral("0"), QStringLiteral(" Not Applicable")}, {QStringLiteral("1"), QStringLiteral(" Single (1)")},
            {QStringLiteral("2"), QStringLiteral(" Twin (2)")},      {QStringLiteral("3"), QStringLiteral(" Triplet (3)")},
            {QStringLiteral("4"), QStringLiteral(" Quadruplet (4)")}, {QStringLiteral("5"), QStringLiteral(" Quintuplet (5)")},
            {QStringLiteral("6"), QStringLiteral(" Sextuplet (6)")}};
}

// The result ticked or not, as its rule takes it.
FormField resultField(const char* tab)
{
    FormField f{ADOES::PDRESULT, QStringLiteral("PD Result .:"),
                QStringLiteral("Pregnancy status {Marked = Pregnant}\nIt is assumde that 'Inserting' a Pregnancy\n"
                               "Determination function will be used when\nthe animal is confirmed pregnant only.")};
    f.tab = q(tab);
    f.checkBox = true;
    // takeDiagnosisResult runs as soon as the tick is left and not at saving, because much hangs
    // on the result: diagnosisLook swaps which of days in lamb and mating date is open, and on a
    // stored row the ovary tab comes or goes.
    f.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        withForm<DiagnosisForm>(f, [](DataContext& ctx, DiagnosisForm& form) { takeDiagnosisResult(ctx, form); });
        return true;
    };
    return f;
}

// Serves both the insert form and the stored row, so its steps ask for the mode. Leaving it runs
// in a fixed order: refuse a future date, derive the mating, let a capture accept the days in
// lamb, then propose the groups.
FormField pdDateField(const char* tab)
{
    FormField date = recordField(ADOES::PDDATE, "PD Date .:", "", "@d06B", tab);
    date.history = true;
    // A capture's empty date is today's, with the days in lamb it makes.
    date.enter = [](UpdateForm& f) {
        // An insert and a final diagnosis get no proposal here, and a date already given stays.
        if (diagnosisOf(f).mode != DiagnosisMode::Capture || !bufferOf<DiagnosisForm>(f).PDDATE.isNull()) return;
        withForm<DiagnosisForm>(f, [](DataContext& ctx, DiagnosisForm& form) {
            form.rec.PDDATE = Date::today();
            deriveImpliedMating(ctx, form);
        });
    };
    date.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        const ADOES::Record& r = bufferOf<DiagnosisForm>(f);
        // An empty date may be left here; diagnosisLook marks it as required.
        if (r.PDDATE.isNull()) return true;
        // Tested before anything is derived, so a date in the future changes neither the mating
        // nor the groups.
        if (r.PDDATE > Date::today()) return refuse(f, "PD Date cannot be a date in the future", ADOES::PDDATE);
        // The verdict is found inside withForm and acted on after it, once the form's changes have
        // been taken in.
        DaysInLambVerdict verdict = DaysInLambVerdict::Accepted;
        withForm<DiagnosisForm>(f, [&](DataContext& ctx, DiagnosisForm& form) {
            // The order matters for a capture: its days in lamb cannot be typed but come from this
            // date, so they are worked out first and judged next. On an insert they are typed in a
            // field with its own leave step, which does the judging there.
            deriveImpliedMating(ctx, form);
            if (form.mode == DiagnosisMode::Capture) verdict = acceptDaysInLamb(form, ctx.errors().port());
            // Groups are proposed for a diagnosis that stands; when the user is sent back to the
            // date, none are filled in from it.
            if (verdict == DaysInLambVerdict::Accepted) proposeGroups(ctx, form);
        });
        if (verdict == DaysInLambVerdict::Cancel) {
            f.reject();
            return false;
        }
        // The empty text sends the focus back to the date without a message of its own, since
        // acceptDaysInLamb was already given the port to speak through.
        if (verdict == DaysInLambVerdict::PdDate) return refuse(f, {}, ADOES::PDDATE);
        return true;
    };
    return date;
}

FormField inspectorField(const char* label, const char* tab)
{
    FormField op = operatorField(ADOES::PDHOPRNUMB, label, "", tab);
    op.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        // The operator is tested by his number each time the field is left. Both forms use this
        // field under different labels with the same responsibility, "006".
        const auto refusal =
            responsibilityRefusal(f.context(), bufferOf<DiagnosisForm>(f).PDHOPRNUMB, "006",
                                  "This Operator does not have the Pregnancy Determination Responsibility");
        return !refusal || refuse(f, *refusal, ADOES::PDHOPRNUMB);
    };
    return op;
}

// A group given is dated from the diagnosis as it is left (the rule's).
FormField diagnosisGroupField(FieldId field, const char* label, bool production, const char* tab)
{
    FormField group = groupField(field, label, "", production, tab);
    // The flag is captured by value because the closure is called long after this function has
    // returned. It must be the one given to groupField, or leaving a production group would date
    // the feeding group.
    group.leave = [production](UpdateForm& f) {
        if (f.completing()) return true;
        withForm<DiagnosisForm>(f, [production](DataContext&, DiagnosisForm& form) { takeGroupDate(form, production); });
        return true;
    };
    return group;
}

// Each group stands just before its date, so the date that takeGroupDate sets on leaving the group
// is in place when the user reaches it and may still be changed.
void addGroups(std::vector<FormField>& fields, const char* tab)
{
    fields.push_back(diagnosisGroupField(ADOES::PGNUMB, "Production Group .:", true, tab));
    FormField pgDate = recordField(ADOES::PGDATE, "Group Date .:", "", "@d06B", tab);
    pgDate.history = true;
    pgDate.sameRow = true;
    fields.push_back(std::move(pgDate));
    fields.push_back(diagnosisGroupField(ADOES::FGNUMB, "Feeding Group .:", false, tab));
    FormField fgDate = recordField(ADOES::FGDATE, "Group Date .:", "", "@d06B", tab);
    fgDate.history = true;
    fgDate.sameRow = true;
    fields.push_back(std::move(fgDate));
}

FormField progenyField(const char* tab)
{
    FormField progeny{ADOES::MULTPROG, QStringLiteral("Potential Multiple Progeny Indicator"), QString()};
    progeny.tab = q(tab);
    progeny.options = progenyOptions();
    progeny.history = true;
    return progeny;
}

// One of the ewe's three comments set at the diagnosis: which one, and its
// code (a user code of category "BLK").
std::uint16_t commentOf(const ADAMD::Record& ewe, int slot)
{
    // The slot is the index, with 0 for no comment: slot 2 gives BLACKMARK2. It is not checked
    // here and must be 0 to 3, which the four choices of the selection keep to.
    const std::uint16_t marks[] = {0, ewe.BLACKMARK1, ewe.BLACKMARK2, ewe.BLACKMARK3};
    return marks[slot];
}

// One lookup serves both the code for the field and the description beside it, by the last
// argument. A number that finds no code gives an empty text.
QString userCodeOf(DataContext& ctx, std::uint16_t number, bool description)
{
    const RecordPtr found = ui::findNumber(ctx, common::SelUserCode(), number);
    if (!found) return {};
    const auto& code = *static_cast<const GUUCD::Record*>(found.get());
    return q(clip(description ? code.UCDESCRIP : code.USERCODE));
}

// The comment's prompt names the one chosen ("Comment No 0 .:" for none).
QString commentPrompt(int slot)
{
    return QStringLiteral("Comment No %1 .:").arg(slot);
}

// Two fields work as one: the first chooses which of the ewe's comments is meant, the second gives
// its code. The number chosen is kept in DiagnosisForm::comment and the text typed in the window's
// texts, and each step that changes the number sets the text as well.
void addComment(std::vector<FormField>& fields)
{
    FormField slot{ui::heldField(HeldCommentSlot), QStringLiteral(" Comment Selection "), QString()};
    slot.tab = q(kOvary);
    slot.options = {{QStringLiteral("N"), QStringLiteral(" None")},
                    {QStringLiteral("1"), QStringLiteral(" 1st Comment")},
                    {QStringLiteral("2"), QStringLiteral(" 2nd Comment")},
                    {QStringLiteral("3"), QStringLiteral(" 3rd Comment")}};
    slot.optionsAcross = true;
    slot.held = ui::HeldValue{[](UpdateForm& f) {
                                  const int n = diagnosisOf(f).commentSlot;
                                  return n == 0 ? QStringLiteral("N") : QString::number(n);
                              },
                              [](UpdateForm& f, const QString& text) {
                                  DiagnosisForm& form = diagnosisOf(f);
                                  // "N" stands for slot 0. Any other text is read as a number, and
                                  // toInt gives 0 for one it cannot read, so that too means no
                                  // comment.
                                  const int n = text.trimmed() == QStringLiteral("N") ? 0 : text.trimmed().toInt();
                                  // Taking in the same choice again must change nothing, or a code
                                  // already typed for this slot would be replaced by the comment
                                  // the ewe had before.
                                  if (n == form.commentSlot) return;
                                  // The comment chosen starts from what the ewe has.
                                  form.commentSlot = n;
                                  form.comment = commentOf(form.ewe.animal, n);
                                  // Number and text change together. If the text stayed behind,
                                  // leaving the code's field would look up the previous slot's
                                  // code and store it under the new one.
                                  stateOf<DiagnosisForm>(f).texts[HeldComment] = userCodeOf(f.context(), form.comment, false);
                              },
                              1};
    slot.leave = [](UpdateForm& f) {
        // The comment of the slot chosen is shown with what was typed and
        // clicked elsewhere kept: a plain refresh would show the record as
        // it was, and a choice of progeny not yet taken in went back.
        if (f.completing()) return true;
        f.apply([](DataContext&, void*) {});
        // The prompt was built for slot 0 and is not worked out again by itself, so it has to be
        // set to the slot now chosen.
        setPrompt(f, ui::heldField(HeldComment), commentPrompt(diagnosisOf(f).commentSlot));
        return true;
    };
    fields.push_back(std::move(slot));

    FormField code{ui::heldField(HeldComment), commentPrompt(0), QString()};
    code.tab = q(kOvary);
    code.held = ui::HeldValue{[](UpdateForm& f) { return stateOf<DiagnosisForm>(f).texts[HeldComment]; },
                              [](UpdateForm& f, const QString& text) {
                                  stateOf<DiagnosisForm>(f).texts[HeldComment] = text.trimmed();
                              },
                              3};
    // The description follows the number stored, so it still belongs to the last code resolved
    // while a new one is being typed.
    code.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return userCodeOf(f.context(), diagnosisOf(f).comment, true);
    };
    // Works on a copy of the current context, so the category "BLK" holds for this lookup and
    // leaves the context of others alone. The search for a typed code and both lists go through
    // it, so they agree on which codes count.
    const auto blackMarks = [](UpdateForm& f) {
        ui::LookupContext context = common::currentLookupContext();
        context.category = "BLK";
        return ui::callFrom(f.context(), &f, context);
    };
    const auto take = [](UpdateForm& f, std::uint16_t number) {
        diagnosisOf(f).comment = number;
        stateOf<DiagnosisForm>(f).texts[HeldComment] = userCodeOf(f.context(), number, false);
        f.refresh();
    };
    // Closing this list without a choice leaves the comment as it is.
    code.lookupKey = [blackMarks, take](UpdateForm& f) {
        if (const auto chosen = ui::choose<GUSER01A>(blackMarks(f), common::SelUserCode(), &f)) take(f, chosen->UCNUMBER);
    };
    code.leave = [blackMarks, take](UpdateForm& f) {
        if (f.completing()) return true;
        // The text goes through threeDigitCode before the search, so the code looked for is the
        // one that gives. When it comes back empty, the comment is set to 0 and the field is left
        // without a refusal.
        const std::string typed = ui::threeDigitCode(stateOf<DiagnosisForm>(f).texts[HeldComment].toStdString());
        if (typed.empty()) {
            take(f, 0);
            return true;
        }
        RecordPtr found = ui::findCode(f.context(), common::SelUserCode(), blackMarks(f).context, typed);
        if (found) {
            take(f, static_cast<const GUUCD::Record*>(found.get())->UCNUMBER);
            return true;
        }
        // A code not on file opens the list. If that is closed too, the comment becomes 0 and the
        // focus stays, so an unknown code is never stored; a choice is taken and the field is
        // left.
        const auto chosen = ui::choose<GUSER01A>(blackMarks(f), common::SelUserCode(), &f);
        take(f, chosen ? chosen->UCNUMBER : 0);
        return chosen || refuse(f, {}, ui::heldField(HeldComment));
    };
    fields.push_back(std::move(code));
}

// Builds the single tab of a new diagnosis. Which way the facts flow depends on the result: for a
// pregnant ewe the days in lamb are typed and the mating is worked out from them, for an open one
// the mating is typed. In both cases deriveImpliedMating fills in what follows.
std::vector<FormField> insertFields()
{
    std::vector<FormField> fields;
    int id = HeldFirstShown;
    const char* tab = kInsertTab;
    addEwePanel(fields, id, [](UpdateForm& f) -> const ADAMD::Record& { return diagnosisOf(f).ewe.animal; }, tab,
                ADOES::LACTNUMB);
    // Run at this point so that the ewe's panel alone is grouped; fields added below keep their
    // own place.
    for (FormField& f : fields) f.group = QStringLiteral("Ewe");

    fields.push_back(resultField(tab));
    fields.push_back(pdDateField(tab));
    FormField days = recordField(ADOES::DAYSCIC, "Days Ewe in Lamb .:", "Number of days Ewe-in-Lamb according to vet",
                                 "@n6", tab);
    days.history = true;
    days.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        DaysInLambVerdict verdict = DaysInLambVerdict::Accepted;
        withForm<DiagnosisForm>(f, [&](DataContext& ctx, DiagnosisForm& form) {
            // Here the days are judged first and the mating derived after, the reverse of the PD
            // date's step, because the days are what the user typed and the mating follows from
            // them. Days that are not accepted leave the mating alone.
            verdict = acceptDaysInLamb(form, ctx.errors().port());
            if (verdict == DaysInLambVerdict::Accepted) deriveImpliedMating(ctx, form);
        });
        // The same three ways out as on the PD date: go on, give the form up, or return to the PD
        // date, since date and days are judged together.
        if (verdict == DaysInLambVerdict::Cancel) {
            f.reject();
            return false;
        }
        if (verdict == DaysInLambVerdict::PdDate) return refuse(f, {}, ADOES::PDDATE);
        return true;
    };
    fields.push_back(std::move(days));
    FormField services = recordField(ADOES::NOSERVICES, "No Services/AI's .:", "Number of AI's services", "@n6", tab);
    services.history = true;
    fields.push_back(std::move(services));
    fields.push_back(progenyField(tab));
    fields.push_back(inspectorField("PD Inspector Iden .:", tab));

    // An open ewe's mating is typed: its heat follows it.
    const auto derive = [](UpdateForm& f) {
        if (f.completing()) return true;
        withForm<DiagnosisForm>(f, [](DataContext& ctx, DiagnosisForm& form) { deriveImpliedMating(ctx, form); });
        return true;
    };
    FormField mating = recordField(ADOES::MATDATE, "Mating Date .:", "", "@d06B", tab);
    mating.history = true;
    // The date must be accepted before anything is derived from it. When it is refused, the focus
    // goes to the field that acceptMatingDate names, which need not be this one, and the heat is
    // left as it was.
    mating.leave = [derive](UpdateForm& f) {
        if (f.completing()) return true;
        DiagnosisField refused = DiagnosisField::None;
        withForm<DiagnosisForm>(f, [&](DataContext& ctx, DiagnosisForm& form) {
            refused = acceptMatingDate(form, ctx.errors().port());
        });
        if (refused != DiagnosisField::None) {
            focusDiagnosis(f, refused);
            return false;
        }
        return derive(f);
    };
    fields.push_back(std::move(mating));
    FormField time = recordField(ADOES::MATTIME, "Mating Time .:", "", "@t01B", tab);
    time.history = true;
    time.leave = derive;
    time.sameRow = true;
    fields.push_back(std::move(time));

    FormField impregnation = systemCodeField(ADOES::IMPREGNATION, "Impregnation .:", "The Impregnation Code", "IMPC", tab);
    impregnation.leave = [derive](UpdateForm& f) {
        if (f.completing()) return true;
        // Read from the record before anything is set up, so the two refused codes return without
        // touching the form.
        const std::string code = codeOf(f.context(), bufferOf<DiagnosisForm>(f).IMPREGNATION);
        // An embryo transfer or a flushing is no mating a diagnosis may imply.
        if (code == "004") return refuse(f, EmbryoTransferNotice, ADOES::IMPREGNATION);
        if (code == "007") return refuse(f, FlushingNotice, ADOES::IMPREGNATION);
        // With no code there is nothing to set up, but the date and time may still imply a heat,
        // so that is derived all the same.
        if (code.empty()) return derive(f);
        withForm<DiagnosisForm>(f, [&](DataContext& ctx, DiagnosisForm& form) {
            // Setting up comes first because the derived mating and heat must rest on the form as
            // the new code leaves it.
            setUpImpregnation(ctx, form);
            deriveImpliedMating(ctx, form);
            // A code without straws takes them from no flask or canister.
            if (impliedMatingFields(code).canister == Entry::Cleared) {
                // These texts lie in the window's state beside the form, where setUpImpregnation,
                // which is given the form, does not reach them. Left in place, they would go on
                // showing a flask and canister that the code does not use.
                stateOf<DiagnosisForm>(f).texts[HeldFlask].clear();
                stateOf<DiagnosisForm>(f).texts[HeldCanister].clear();
            }
        });
        // A mating with a sire goes on to him, one without to the recommendation.
        if (impliedMatingFields(code).sire != Entry::Cleared)
            f.focusField(ui::heldField(HeldSire));
        else if (codeIn(code, {"002", "005"}))
            f.focusField(ADOES::RECOCODE);
        // A code with neither a sire nor one of 002 and 005 moves the focus nowhere itself.
        return true;
    };
    fields.push_back(std::move(impregnation));
    // The condition is true for each call because a new diagnosis brings its own mating; the
    // mating form has to ask newMating here instead. The semen fields below follow the same rule.
    addMatingParties<DiagnosisForm>(fields, HeldSire, HeldDam, kDiagnosisSemen, tab, [](UpdateForm&) { return true; }, true);
    FormField batch = recordField(ADOES::BATNUMB, "Batch Number .:", "Test bull semen batch number", "@s20", tab);
    batch.history = true;
    addSemenFields<DiagnosisForm>(fields, kDiagnosisSemen, tab, [](UpdateForm&) { return true; }, std::move(batch));
    fields.push_back(systemCodeField(ADOES::RECOCODE, "Sire Recommendation .:", "", "SIRC", tab));
    addGroups(fields, tab);
    return fields;
}

// Builds the form of a stored row, for a capture as well as a final diagnosis; the differences
// between the two lie in diagnosisLook and in the steps that test the mode. The mating is shown
// and cannot be typed, and the days in lamb follow from the PD date.
std::vector<FormField> changeFields()
{
    std::vector<FormField> fields;
    int id = HeldFirstShown;
    const char* tab = kResults;
    addEwePanel(fields, id, [](UpdateForm& f) -> const ADAMD::Record& { return diagnosisOf(f).ewe.animal; }, tab,
                ADOES::LACTNUMB);
    fields.push_back(shownRecord(ADOES::OESDATE, "Heat Date .:", "@d06B", tab));
    fields.push_back(shownRecord(ADOES::OESTIME, "Time .:", "@t01B", tab));
    fields.back().sameRow = true;
    // The mating of the row, or the one its post-diagnosis heat belongs to.
    const auto mating = [](UpdateForm& f) -> const ADOES::Record& {
        const DiagnosisForm& form = diagnosisOf(f);
        // When borrowed is set, the mating's date and time come from that other row, while the
        // heat's date and time above are still those of the row being edited. The declared return
        // type keeps this a reference, so no record is copied for each value shown.
        return form.borrowed ? *form.borrowed : bufferOf<DiagnosisForm>(f);
    };
    fields.push_back(shownValue(
        id++, "Mating Date .:", [mating](UpdateForm& f) { return pictured("@d06B", mating(f).MATDATE); }, tab, false,
        "@s10"));
    fields.push_back(shownValue(
        id++, "Time .:", [mating](UpdateForm& f) { return pictured("@t01B", std::int64_t{mating(f).MATTIME.count()}); },
        tab, true, "@s5"));
    for (FormField& f : fields) f.group = QStringLiteral("Ewe");

    fields.push_back(resultField(tab));
    FormField recheck{ADOES::RECHECK, QStringLiteral("PD Re-Check .:"),
                      QStringLiteral("Pregnancy Re-Check flag {Marked = Re-Check}")};
    recheck.tab = q(tab);
    recheck.checkBox = true;
    recheck.history = true;
    fields.push_back(std::move(recheck));
    fields.push_back(pdDateField(tab));
    // Shown and not typed: on a capture, entering or leaving the PD date works the days out.
    fields.push_back(shownRecord(ADOES::DAYSCIC, "Days Ewe in Lamb .:", "@n6", tab));
    fields.back().sameRow = true;
    // Pairs each earlier date with its result, so the two loops below cannot get out of step.
    const std::pair<FieldId, FieldId> earlier[] = {
        {ADOES::PDDATE1, ADOES::PDRESULT1}, {ADOES::PDDATE2, ADOES::PDRESULT2}, {ADOES::PDDATE3, ADOES::PDRESULT3}};
    // Two loops and not one, because fields follow each other along a row: first the three dates,
    // then the three results beneath them. The first of each carries the label and starts the row.
    for (int i = 0; i < 3; ++i) {
        FormField date = shownRecord(earlier[i].first, i == 0 ? "Dates .:" : "", "@d06B", tab);
        date.sameRow = i > 0;
        date.group = QStringLiteral("1st PD, 2nd PD, 3rd PD");
        fields.push_back(std::move(date));
    }
    for (int i = 0; i < 3; ++i) {
        // The closure copies the two field ids, since the array they come from is gone when the
        // value is shown.
        const auto [dateField, resultField] = earlier[i];
        FormField result = shownValue(
            id++, i == 0 ? "Results .:" : "",
            [dateField, resultField](UpdateForm& f) {
                const ADOES::Record& r = bufferOf<DiagnosisForm>(f);
                // A result of 0 would also be found where no such diagnosis was made, so the date
                // decides: without one the field is blank. With a date, result 1 reads "Preg" and
                // any other "Open".
                if (numberIn(ADREP02A::decl(), &r, dateField) == 0) return QString();
                return numberIn(ADREP02A::decl(), &r, resultField) == 1 ? QStringLiteral("Preg")
                                                                        : QStringLiteral("Open");
            },
            tab, i > 0, "@s4");
        result.group = QStringLiteral("1st PD, 2nd PD, 3rd PD");
        fields.push_back(std::move(result));
    }
    FormField services = recordField(ADOES::NOSERVICES, "Matings .:", "", "@n6", tab);
    services.history = true;
    fields.push_back(std::move(services));
    fields.push_back(inspectorField("PD Inspector .:", tab));
    addGroups(fields, tab);
    fields.push_back(progenyField(tab));
    addComment(fields);

    addStamps(fields, ADOES::PDUSERNAME, ADOES::PDUSERDATE, ADOES::PDUSERTIME, nullptr);
    return fields;
}

// Gives the look of one field for all three modes. The PD date and the groups follow the same rule
// in each; after that a stored row has its own few locks and returns, and the rest concerns the
// insert form.
FieldLook diagnosisLook(UpdateForm& f, const FormField& field)
{
    FieldLook look;
    const DiagnosisForm& form = diagnosisOf(f);
    const ADOES::Record& r = bufferOf<DiagnosisForm>(f);
    const int index = field.field.index;
    const auto is = [&](FieldId id) { return index == id.index; };
    const bool pregnant = r.PDRESULT != 0;
    if (is(ADOES::PDDATE)) look.required = true;
    // The group and its date are required together, so one cannot be given without the other when
    // productionGroupRequired asks for them. A feeding group is optional, and its date is required
    // once a group is chosen.
    if (is(ADOES::PGNUMB) || is(ADOES::PGDATE)) look.required = productionGroupRequired(form.ewe, r.PGNUMB);
    if (is(ADOES::FGDATE)) look.required = r.FGNUMB != 0;
    if (form.mode != DiagnosisMode::Insert) {
        // A pregnant ewe needs no re-check; only a capture sets a comment.
        if (is(ADOES::RECHECK)) look.locked = pregnant;
        if (index == ui::heldField(HeldCommentSlot).index) look.locked = form.mode != DiagnosisMode::Capture;
        // The code needs a slot to go into, so it stays locked until one of the three comments is
        // chosen, even in a capture.
        if (index == ui::heldField(HeldComment).index)
            look.locked = form.mode != DiagnosisMode::Capture || form.commentSlot == 0;
        return look;
    }
    // Days in lamb and mating date are opened by turns: with PDRESULT 1 the days are open and the
    // mating locked, with 0 the days are locked and the mating date and time are open and
    // required.
    if (is(ADOES::DAYSCIC)) look.locked = !pregnant;
    // A pregnant ewe's mating is worked out from the days in lamb.
    if (is(ADOES::MATDATE) || is(ADOES::MATTIME)) {
        look.locked = pregnant;
        look.required = !pregnant;
    }
    // Until a code is set up every mating field is open.
    if (form.setUpCode == 0) return look;
    // Goes by the code last set up and not by the one in the record, so the fields change once the
    // impregnation is left and its values are in place, not while a code is still being chosen or
    // after one was refused.
    matingEntryLook(look, impliedMatingFields(codeOf(f.context(), form.setUpCode)), field, HeldSire, HeldDam, kDiagnosisSemen);
    return look;
}

// Used to open a stored diagnosis, for its definition and for its health tab. The six names after
// "Access" are repeated as the entries in diagnosisHealth and must match them.
RightsList diagnosisRights(std::string_view procedure)
{
    return formRights(std::string(procedure),
                      {"Access", "AHInsBtn", "AHEdtBtn", "AHDelBtn", "OVInsBtn", "OVEdtBtn", "OVDelBtn"});
}

// The ewe's health activities of the diagnosis day and their ovary
// examinations, beside her comment.
HealthTab diagnosisHealth()
{
    HealthTab tab;
    tab.tab = q(kOvary);
    tab.rights = diagnosisRights(DiagnosisProcedure);
    tab.entries = {"AHInsBtn", "AHEdtBtn", "AHDelBtn", "OVInsBtn", "OVEdtBtn", "OVDelBtn"};
    // Makes the detail of each activity its ovary examinations; the mating form leaves this unset
    // and shows treatments.
    tab.detail = AilmentDetail::Ovary;
    tab.category = "OVA";
    tab.lactationHeading = "Lact";
    // Taken from the record as it is edited, so once a capture has its date proposed, the
    // activities are those of that day.
    tab.day = [](UpdateForm& f) { return bufferOf<DiagnosisForm>(f).PDDATE; };
    tab.ewe = [](UpdateForm& f) { return diagnosisOf(f).ewe.animal.ANIMNUMB; };
    tab.takesBack = [](UpdateForm& f) { return diagnosisOf(f).mode == DiagnosisMode::Capture; };
    tab.procedure = std::string(DiagnosisProcedure);
    return tab;
}

// Assembles the window for all three modes. The insert form is finished early; a stored row also
// gets the rule that hides the ovary tab, and the health tab that fills it.
ReproductionForm diagnosisForm(std::shared_ptr<const DiagnosisForm> opened, AccessControl* access)
{
    // Read while the pointer still holds the form; keepOpened takes it over further down.
    const bool insert = opened->mode == DiagnosisMode::Insert;
    ReproductionForm made;
    ui::FormDefinition& def = made.def;
    def.member.table = &ADREP02A::decl();
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(insert ? NewDiagnosisProcedure : DiagnosisProcedure);
    def.member.rights = insert ? RightsList{} : diagnosisRights(DiagnosisProcedure);
    def.fields = insert ? insertFields() : changeFields();
    def.memos = {ui::MemoField{ADOES::PDRemarks, QStringLiteral("Remarks .:"),
                               QStringLiteral("Any remarks with regard to the pregnancy determination"),
                               q(insert ? kInsertTab : kResults), true}};
    keepOpened(def, std::move(opened));
    def.looks = diagnosisLook;
    def.lockedView = true;
    checkAndSave<DiagnosisForm>(def, diagnosisOkChecks, focusDiagnosis, saveDiagnosis);
    // A capture works on a stored row but adds its diagnosis, so anything not final reads "Add a
    // PD Record for: ". The request matters for a final diagnosis alone, to tell editing from
    // viewing.
    def.caption = [](UpdateForm& f) {
        const DiagnosisForm& form = diagnosisOf(f);
        const std::string_view prefix = form.mode != DiagnosisMode::Final ? "Add a PD Record for: "
                                        : f.request() == Request::Change  ? "Edit PD Record for: "
                                                                          : "View PD Record for: ";
        return eweCaption(prefix, form.ewe.animal);
    };
    // The insert form has neither ovary tab nor health activities, so what follows does not
    // concern it.
    if (insert) return made;
    // An open ewe's ovaries are examined: a pregnant one's tab is hidden.
    def.tabShown = [](UpdateForm& f, const QString& tab) {
        return tab != q(kOvary) || bufferOf<DiagnosisForm>(f).PDRESULT == 0;
    };
    addHealthTab(made, diagnosisHealth(), access);
    return made;
}

}  // namespace

Response NewPregnancyRecords(DataContext& ctx, std::uint32_t ewe, const FormPlace& place, std::int64_t* written)
{
    // The globals say cancelled from the start, so a diagnosis that cannot be opened needs no
    // clearing up before the return.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    const auto opened = openNewDiagnosis(ctx, ewe, ctx.errors().port());
    if (!opened) return Response::Cancelled;
    // There is no row yet, hence 0. The window works from a const copy of the opened form.
    return runForm(ctx, diagnosisForm(std::make_shared<const DiagnosisForm>(*opened), place.access), Request::Insert, 0,
                   place, written);
}

Response UpdPregnancyRecords(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                             const FormPlace& place, std::int64_t* written)
{
    // Runs a stored row through the same cycle as a mating. openDiagnosisChange supplies the form,
    // whose mode decides between capture and final, and the builder turns it into a window. It
    // refers to place, which has to outlive it.
    return runCycleForm<DiagnosisForm>(ctx, request, ewe, row, place, written, diagnosisRights(DiagnosisProcedure),
                                       deleteDiagnosis, openDiagnosisChange,
                                       [&place](std::shared_ptr<const DiagnosisForm> opened) {
                                           return diagnosisForm(std::move(opened), place.access);
                                       });
}

}  // namespace vlk::reproduction
