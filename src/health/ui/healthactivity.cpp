// UpdAnimalHealthStatisticsAdvanced: a new ailment of an animal on the kit's
// update form, its rules the area's HealthActivityForm
// (health/healthactivity.h): the header on the first tab, the examination its
// category calls for on the one tab the category shows, and on the last the
// dispensary items given, a list the form keeps itself (no table's rows, so
// two forms open at once never share them) whose dosage, udder half and
// remarks are edited in the list. OK writes it all in one write scope.
#include "health/healthactivity.h"

#include <QTableView>

#include "common/animalparent.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/globals.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

using ActivityForm = HealthActivityForm;

// These numbers are handed to ui::heldField and must differ across the whole form, not just within
// a tab, because activityFocus and activityLooks recognise a field by them alone.
constexpr int kActivityCategory = 0;
constexpr int kActivityCode = 1;
constexpr int kUdderDate = 2;
constexpr int kUdderExaminer = 3;
constexpr int kRight = 4;
constexpr int kLeft = 5;
constexpr int kCellCount = 6;
constexpr int kConductivity = 7;
constexpr int kUdderRemarks = 8;
constexpr int kTreatmentDate = 9;
constexpr int kTreatmentTime = 10;
constexpr int kTreatmentOperator = 11;
constexpr int kOvary = 20;       // the ovary tab's fields, from here on
// Each examination tab adds offsets 0 to 6 and 10 to 16 to its base, so the ovary tab takes 20 to
// 36 and this one 40 to 56. An offset of 20 or more on the ovary tab would run into the
// post-partum numbers.
constexpr int kPostPartum = 40;  // the post-partum tab's
// Within an examination's tab.
constexpr int kExamType = 0;
constexpr int kExamDate = 1;
constexpr int kExamOperator = 2;
constexpr int kExamRecheck = 3;
constexpr int kExamDays = 4;
constexpr int kExamHeatAid = 5;
constexpr int kExamRemarks = 6;
// The ovary statuses get their offsets by position (right 10 to 12, left 13 to 15), while the
// uterus adds its Status value to 10. A change in the order of Status can therefore make two
// fields share a number.
constexpr int kExamStatus = 10;  // 10 to 16, in Status order

// The tab texts double as keys: fields, remarks and the treatment list are placed by them, and
// activityTabShown compares against them. Use the constants, as a differing text would name
// another tab.
const QString kHeader = QStringLiteral("Animal Health Activity");
const QString kMastitis = QStringLiteral("Mastitis");
const QString kOvaryTab = QStringLiteral("Ovary");
const QString kPostPartumTab = QStringLiteral("Post Partum");
const QString kTreatments = QStringLiteral("Treatments");

// The treatment list's columns.
enum Column { Code, Description, Interval, Units, Repeats, FollowUpDate, FollowUpTime, Withdrawal, Dosage, Cost,
              Half, Remarks };

// Treatments never gets here from settled, which handles it first, and None is passed by settle
// without asking. What is left over, the ailment date among it, goes to the ailment date.
FieldId activityFocus(ActivityField field)
{
    switch (field) {
    case ActivityField::Category: return ui::heldField(kActivityCategory);
    case ActivityField::Activity: return ui::heldField(kActivityCode);
    case ActivityField::FollowUpDate: return ADMED::FUPDATE;
    case ActivityField::MastitisOperator: return ui::heldField(kUdderExaminer);
    case ActivityField::OvaryOperator: return ui::heldField(kOvary + kExamOperator);
    case ActivityField::PostPartumOperator: return ui::heldField(kPostPartum + kExamOperator);
    case ActivityField::TreatmentOperator: return ui::heldField(kTreatmentOperator);
    case ActivityField::TreatmentTime: return ui::heldField(kTreatmentTime);
    default: return ADMED::AILDATE;
    }
}

// The focus where a rule's answer puts it: the treatment list is no field.
bool settled(UpdateForm& f, ActivityField field)
{
    // None also takes this way and comes back as true; every other answer refuses with false, just
    // as the list branch below does.
    if (field != ActivityField::Treatments) return settle(f, field, activityFocus);
    QTableView* list = f.rowList();
    // The list lies somewhere inside one of the tab pages, so the page that contains it is
    // searched for by ancestry. It has to come to the front before the list gets the focus, or the
    // user would be typing into a page out of sight.
    for (int i = 0; i < f.tabs()->count(); ++i)
        if (f.tabs()->widget(i)->isAncestorOf(list)) f.tabs()->setCurrentIndex(i);
    list->setFocus();
    return false;
}

// Gives a header field its tab, its box and the history flag. A field that is only shown, such as
// the lactation number, has to take the history flag off again.
FormField headerField(FieldId field, const char* label, const char* picture)
{
    FormField f{field, q(label), QString()};
    f.picture = picture;
    f.history = true;
    f.tab = kHeader;
    f.group = QStringLiteral("Animal Health Activity Header Record");
    return f;
}

// One builder for all four operators. `of` reaches the operator in the state and is captured by
// value, because the hooks run long after this call; the same function serves the typed identity
// and the name shown beside it. The code may be 6 characters long and is not padded to three
// digits.
FormField operatorField(int id, const char* label, OperatorEntry entry, Operator& (*of)(ActivityForm&))
{
    return heldCode<ActivityForm>(id, label, "",
                       CodeEntry<ActivityForm>{[](ActivityForm&) { return common::SelFlockOperator(); },
                                    [](ActivityForm&) { return ui::LookupContext{}; },
                                    [of](ActivityForm& s) -> std::string& { return of(s).identity; },
                                    [of](ActivityForm& s) { return of(s).name; },
                                    [entry](UpdateForm& f, DataContext& ctx, ActivityForm& s, std::uint32_t n) {
                                        // `entry` tells the shared rule which of the four
                                        // operators was typed. The number is 0 for a blank code or
                                        // a cancelled selection, and the rule is run for that as
                                        // well.
                                        return settled(f, acceptOperator(ctx, s, entry, static_cast<std::uint16_t>(n),
                                                                         ctx.errors().port()));
                                    },
                                    6, false});
}

// Returns a reference, as do the functions below, so that what is typed goes straight into the
// state and not into a copy.
Operator& udderExaminer(ActivityForm& s)
{
    return s.udder.examiner;
}
Operator& ovaryExaminer(ActivityForm& s)
{
    return s.ovary.examiner;
}
Operator& postPartumExaminer(ActivityForm& s)
{
    return s.postPartum.examiner;
}
Operator& treatmentOperator(ActivityForm& s)
{
    return s.treatmentOperator;
}
// A named function, like its post-partum twin, so that both have one type and examFields can
// choose between them in a conditional expression.
UterusExam& ovaryExam(ActivityForm& s)
{
    return s.ovary;
}
UterusExam& postPartumExam(ActivityForm& s)
{
    return s.postPartum;
}

// The letter is what the state stores, the text what the user sees. heldOptions takes its length
// from the longest letter, so the state keeps one character.
std::vector<std::pair<QString, QString>> halves()
{
    return {{QStringLiteral("H"), QStringLiteral(" Healthy")},
            {QStringLiteral("M"), QStringLiteral(" Mastitis")},
            {QStringLiteral("D"), QStringLiteral(" Dead")}};
}

std::vector<FormField> mastitisFields()
{
    // The date must stay first, because it is made display-only through front() below. Cell count
    // and conductivity are 16-bit values, for which heldPictured sets the range 0 to 65535: an
    // entry of 70000 is told to the user and not stored cut short.
    std::vector<FormField> fields{
        heldPictured<ActivityForm>(kUdderDate, "Mastitis Incident Date .:", "", [](ActivityForm& s) -> Date& { return s.udder.date; },
                        "@d06B"),
        operatorField(kUdderExaminer, "Herd Operator Identity .:", OperatorEntry::Mastitis, udderExaminer),
        heldOptions<ActivityForm>(kRight, "Right Quarter Status .:", halves(), [](ActivityForm& s) -> std::string& { return s.udder.right; }),
        heldOptions<ActivityForm>(kLeft, "Left Quarter Status .:", halves(), [](ActivityForm& s) -> std::string& { return s.udder.left; }),
        heldPictured<ActivityForm>(kCellCount, "Udder Somatic Cell Count {K} .:", "",
                        [](ActivityForm& s) -> std::uint16_t& { return s.udder.cellCount; }, "@n6"),
        heldPictured<ActivityForm>(kConductivity, "Udder Conductivity .:", "",
                        [](ActivityForm& s) -> std::uint16_t& { return s.udder.conductivity; }, "@n6"),
        heldText<ActivityForm>(kUdderRemarks, "Remarks .:", "Mastitis Incident Remarks",
                    [](ActivityForm& s) -> std::string& { return s.udder.remarks; }, 1024)};
    // The incident is of the ailment's day: shown, never typed.
    fields.front().displayOnly = true;
    for (FormField& f : fields) {
        f.tab = kMastitis;
        // Of these fields only the two quarter statuses have options, so only they are laid out
        // across.
        if (!f.options.empty()) f.optionsAcross = true;
    }
    return fields;
}

// The ovary or post-partum tab: the examination's type, date, examiner,
// statuses and re-check, as the examination forms have them.
std::vector<FormField> examFields(bool ovary)
{
    // The base number and the accessor are chosen together; from here on one body builds either
    // tab. Mixing them up would show one examination's values under the other's fields.
    const int at = ovary ? kOvary : kPostPartum;
    const auto exam = ovary ? ovaryExam : postPartumExam;
    FormField type = heldOptions<ActivityForm>(
        at + kExamType, ovary ? " PD Examination Type " : " Post Partum Examination Type ",
        ovary ? std::vector<std::pair<QString, QString>>{{QStringLiteral("R"), QStringLiteral(" Rectal (R)")},
                                                         {QStringLiteral("U"), QStringLiteral(" Ult. Scan (U)")},
                                                         {QStringLiteral("B"),
                                                          QStringLiteral(" Rectal && Ult. Scan (B)")},
                                                         {QStringLiteral("S"), QStringLiteral(" Speculum (S)")},
                                                         {QStringLiteral("T"),
                                                          QStringLiteral(" Rectal && Speculum (T)")}}
              : std::vector<std::pair<QString, QString>>{{QStringLiteral("S"), QStringLiteral(" Speculum (S)")},
                                                         {QStringLiteral("R"), QStringLiteral(" Rectal (R)")},
                                                         {QStringLiteral("T"),
                                                          QStringLiteral(" Speculum && Rectal (T)")}},
        [exam](ActivityForm& s) -> std::string& { return exam(s).type; });
    // The three post-partum types stand side by side, the five ovary types one below the other.
    type.optionsAcross = !ovary;
    FormField date = heldPictured<ActivityForm>(at + kExamDate, ovary ? "PD Examination Date .:" : "PP Examination Date .:", "",
                                     [exam](ActivityForm& s) -> Date& { return exam(s).date; }, "@d06B");
    // The examination is of the ailment's day: shown, never typed.
    date.displayOnly = true;
    // The OperatorEntry and the accessor must name the same examination: the first selects the
    // rule's case, the second the operator whose identity and name are shown.
    FormField examiner = operatorField(at + kExamOperator, "Herd Operator Identity .:",
                                       ovary ? OperatorEntry::Ovary : OperatorEntry::PostPartum,
                                       ovary ? ovaryExaminer : postPartumExaminer);
    FormField uterus = examStatusField<ActivityForm>(at + kExamStatus + static_cast<int>(Status::Uterus), Status::Uterus,
                                          "Uterus Status .:", "", exam);
    // The flock's intervals are offered until OK passed its checks once.
    FormField recheck = recheckField<ActivityForm>(at + kExamRecheck, "", exam, [](ActivityForm& s) { return !s.okPassed; });
    // Display only: the number comes from the re-check box's rule, and 0 days show as an empty
    // field.
    FormField days = recheckDaysField<ActivityForm>(at + kExamDays, exam);
    FormField remarks = heldText<ActivityForm>(at + kExamRemarks,
                                    ovary ? "PD Examination Remarks" : "Post Partum Examination Remarks", "",
                                    [exam](ActivityForm& s) -> std::string& { return exam(s).remarks; }, 1024);
    std::vector<FormField> fields{type, date, examiner};
    // Captures `fields` by reference, so the calls below append in the order they are made, and
    // that order differs between the two tabs.
    const auto add = [&](std::vector<FormField> more) { fields.insert(fields.end(), more.begin(), more.end()); };
    // On the ovary tab the right ovary gets 30 to 32 and the left 33 to 35. The right one has to
    // be added first, since the left one's box is marked to stand beside the box before it.
    const auto ovaries = [&](bool right) {
        add(ovaryStatuses<ActivityForm>(at + kExamStatus + (right ? 0 : 3), right, exam));
    };
    // The heat aid is built in this branch alone, and it reaches s.ovary directly instead of going
    // through `exam`.
    if (ovary) {
        ovaries(true);
        ovaries(false);
        FormField heat = heldCheck<ActivityForm>(at + kExamHeatAid, "Heat Detection Aid .:", "Heat Detection Aid e.g. K-Mar",
                                      [](ActivityForm& s) -> bool& { return s.ovary.heatAid; });
        add({uterus, recheck, days, heat, remarks});
    } else {
        add({uterus, recheck, days});
        ovaries(true);
        ovaries(false);
        add({remarks});
    }
    // Set last, when the list is complete, so that the statuses, which come from shared builders
    // without a tab, are placed too.
    for (FormField& f : fields) f.tab = ovary ? kOvaryTab : kPostPartumTab;
    return fields;
}

// The dispensary items ticked in their selection, as the list takes them.
void pickItems(UpdateForm& f)
{
    // Runs as one step on the state: what the fields hold is taken over first, so the day and time
    // just typed count when the rule asks for them.
    withState<ActivityForm>(f, [&](DataContext& ctx, ActivityForm& s) {
        // Without the day and time of the treatments nothing is offered: the user is told which is wanted.
        if (const ActivityField wanted = treatmentsWant(s, ctx.errors().port()); wanted != ActivityField::None) {
            settled(f, wanted);
            return;
        }
        std::vector<std::uint32_t> items;
        // The ticks come back in a global queue. It is emptied before the selection so that no
        // earlier ticks are taken as new ones, and again once the numbers are copied, so that none
        // are left for the next user of the queue.
        GQU.DPITEM.clear();
        if (common::SelMultipleDispensaryItem(ctx, "|N|H|D|W|M|Y|", &f) == Response::Completed)
            for (const DpItemRow& row : GQU.DPITEM) items.push_back(row.DPENNUMB);
        GQU.DPITEM.clear();
        // Also reached when the selection was cancelled; the rule then gets an empty list of
        // items.
        if (const ActivityField focus = pickTreatments(ctx, s, items); focus != ActivityField::None)
            settled(f, focus);
    });
    // Waits until withState has returned and the rule is done with the rows. With no list or no
    // rows nothing happens here and the focus stays where it is.
    if (QTableView* list = f.rowList(); list && list->model()->rowCount() > 0) {
        list->scrollToTop();
        list->setFocus();
    }
}

// Formats a dosage or cost for its cell; any blanks the picture pads with are trimmed off.
QString money(const Decimal& value, const char* picture)
{
    return q(trimmed(formatPicture(value, picture)));
}

QString cell(ActivityForm& s, int row, int column)
{
    // The index is not checked: `row` must be below the number of treatments, which is what
    // rows.count reports to the list.
    const TreatmentRow& r = s.treatments[static_cast<std::size_t>(row)];
    // `column` is a position in rows.columns, read as a Column. A missing follow-up date or time
    // gives an empty cell, while a number of zero is shown as 0. Remarks fall to the default.
    switch (column) {
    case Code: return q(r.code);
    case Description: return q(r.description);
    case Interval: return QString::number(r.interval);
    case Units: return q(r.units);
    case Repeats: return QString::number(r.repeats);
    case FollowUpDate: return r.followUpDate.isNull() ? QString() : q(formatPicture(r.followUpDate, "@d06"));
    case FollowUpTime: return r.followUpTime.isNull() ? QString() : q(formatPicture(r.followUpTime, "@t01"));
    case Withdrawal: return QString::number(r.withdrawal);
    case Dosage: return money(r.dosage, "@n8.1");
    case Cost: return money(r.cost, "@n-10.2");
    case Half: return q(r.half.code);
    default: return q(r.remarks);
    }
}

// A cell of the list left after editing: the dosage reprices the row, the
// udder half is a "UQTC" code (its selection when the code is not on file),
// the remarks are taken as typed.
bool edited(UpdateForm& f, int row, int column, const QString& text)
{
    ActivityForm& s = f.state<ActivityForm>();
    DataContext& ctx = f.context();
    UserPort& port = ctx.errors().port();
    // The return value is the verdict on the cell: true when the text was taken, false when it was
    // refused.
    const auto at = static_cast<std::size_t>(row);
    if (column == Dosage) {
        // The picture is the one the cell is shown with, so text that was left untouched can be
        // read back. An empty cell counts as a dosage of 0 and still goes through the rule.
        const auto picture = Picture::parse("@n8.1");
        const auto dosage = picture->deformatNumber(typed(text).empty() ? "0" : typed(text));
        if (!dosage) {
            // Told what the cell takes, never just kept in it.
            port.message(entryRefusalText("Dosage", picture->takes(), typed(text)), "Warning", Icon::Exclamation,
                         Button::Ok);
            return false;
        }
        // The rule answers with a text when it refuses the dosage and with nothing when it took
        // it, so a value here means failure.
        if (const auto why = editTreatmentDosage(ctx, s, at, *dosage)) {
            port.message(*why, "Warning", Icon::Exclamation, Button::Ok);
            return false;
        }
        return true;
    }
    // Surrounding blanks are dropped; the column's length of 255 is set in treatmentRows.
    if (column == Remarks) {
        editTreatmentRemarks(s, at, typed(text));
        return true;
    }
    // What is neither dosage nor remarks is taken as the udder half, since only those three
    // columns are editable. Another editable column needs a branch of its own above this line.
    const std::string code = zeroFilled(typed(text));
    // Three answers are possible: true and false are the rule's own verdict and end the edit,
    // while no value means that the code is not on file, and only then does the selection open.
    const auto taken = editTreatmentHalf(ctx, s, at, code, port);
    if (taken) return *taken;
    const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx, &f, common::systemCodesOf("UQTC", "000")),
                                             common::SelSystemCode(), &f);
    if (!chosen) return false;
    // The chosen code passes through the same rule as a typed one. If even that gives no verdict,
    // the cell is refused rather than the selection opened a second time.
    const auto again = editTreatmentHalf(ctx, s, at, clip(chosen->SYSCODE), port);
    return again.value_or(false);
}

ui::RowList treatmentRows()
{
    ui::RowList rows;
    rows.tab = kTreatments;
    rows.tip = QStringLiteral("Browsing Selected Treatment Records");
    // The entries stand in the order of Column, because cell and edited are given the position as
    // a number; a new column needs its enumerator at the same place. The first flag is set for
    // dosage, udder quarter and remarks, the three that edited deals with.
    rows.columns = {{QStringLiteral("Dispensary Item"), QStringLiteral("Code"), 6},
                    {QStringLiteral("Dispensary Item"), QStringLiteral("Description"), 24, false, false, 68},
                    {QStringLiteral("Repeat"), QStringLiteral("Inter"), 3, false, true},
                    {QStringLiteral("Repeat"), QStringLiteral("U"), 1},
                    {QStringLiteral("Repeat"), QStringLiteral("No R"), 3, false, true},
                    {QStringLiteral("Follow-Up"), QStringLiteral("Date"), 10},
                    {QStringLiteral("Follow-Up"), QStringLiteral("Time"), 5},
                    {QStringLiteral("WD"), QStringLiteral("Meat"), 4, false, true},
                    {QString(), QStringLiteral("Dosage"), 6, true, true},
                    {QStringLiteral("Total"), QStringLiteral("Cost"), 8, false, true},
                    {QStringLiteral("Udd"), QStringLiteral("Qtr"), 3, true},
                    {QStringLiteral("Treatment"), QStringLiteral("Remarks"), 20, true, false, 255}};
    // Counted from the state at each call, so rows the rules add or remove need no second count
    // kept in step.
    rows.count = [](UpdateForm& f) { return static_cast<int>(f.state<ActivityForm>().treatments.size()); };
    rows.text = [](UpdateForm& f, int row, int column) { return cell(f.state<ActivityForm>(), row, column); };
    rows.edited = edited;
    rows.buttons = {ui::RowButton{QStringLiteral("Insert Multiple Dispensary Item records"),
                                  QStringLiteral("Select Dispensary Items used"), pickItems},
                    ui::RowButton{QStringLiteral("Edit"), QStringLiteral("Edit Dispensary Item Records")},
                    ui::RowButton{QStringLiteral("Delete Listed Dispensary Item(s)"),
                                  QStringLiteral("Remove the Listed Dispensary Item(s)"), [](UpdateForm& f) {
                                      // No row is handed on: the rule works on the list as a
                                      // whole, whichever row is selected.
                                      withState<ActivityForm>(f, [&](DataContext& ctx, ActivityForm& s) {
                                          clearTreatments(s, ctx.errors().port());
                                      });
                                  }}};
    return rows;
}

// Refusals go through settled instead of the shared settle, so that an answer of Treatments
// reaches the list, for which there is no field to focus.
void writeActivity(ui::FormDefinition& def)
{
    // A new ailment only: nobody else's change of it can be met.
    writeChecked<ActivityForm>(
        def, healthActivityOkChecks, [](DataContext& ctx, ActivityForm& s) { return saveHealthActivity(ctx, s, login()); },
        [](DataContext&, ActivityForm&) {}, [](UpdateForm& form, const ActivityOutcome& out) { settled(form, out.focus); });
}

// A header date's rule as the date is left, settling where the focus goes.
template <typename Accept>
std::function<bool(UpdateForm&)> dateLeave(Accept accept)
{
    // Does what the shared onLeave does, but ends in settled. While OK is completing the rule is
    // skipped, as the OK checks cover the form then. `accept` is copied because the hook outlives
    // this call.
    return [accept](UpdateForm& f) {
        if (f.completing()) return true;
        ActivityField result = ActivityField::None;
        // withState passes no result on, hence the variable outside. The focus is moved only after
        // it has returned, with the rule's changes already back in the form's buffer.
        withState<ActivityForm>(f, [&](DataContext&, ActivityForm& s) { result = accept(s, f.context().errors().port()); });
        return settled(f, result);
    };
}

std::vector<FormField> headerFields()
{
    FormField date = headerField(ADMED::AILDATE, "Ailment Date .:", "@d06B");
    date.leave = dateLeave([](ActivityForm& s, UserPort& port) { return acceptAilmentDate(s, port); });
    FormField lactation = headerField(ADMED::LACTNUMB, "Lactation No .:", "@n6");
    lactation.displayOnly = true;
    // headerField switched the history on; a number that is only shown takes none.
    lactation.history = false;
    FormField category = categoryField<ActivityForm>(kActivityCategory, [](UpdateForm& f, DataContext& ctx, ActivityForm& s, std::uint32_t n) {
        return settled(f, acceptCategory(ctx, s, static_cast<std::uint16_t>(n), ctx.errors().port()));
    });
    FormField activity = activityField<ActivityForm>(kActivityCode, [](UpdateForm& f, DataContext& ctx, ActivityForm& s, std::uint32_t n) {
        return settled(f, acceptActivity(ctx, s, n, ctx.errors().port()));
    });
    // The shared builders for these two codes set neither tab nor box, unlike headerField. The
    // loop goes over pointers so that the fields themselves change, and it must run before they
    // are copied into the result.
    for (FormField* c : {&category, &activity}) {
        c->tab = kHeader;
        c->group = QStringLiteral("Animal Health Activity Header Record");
    }
    FormField type = headerField(ADMED::FUPTYPE, " Follow-up Type ", "");
    type.options = followUpTypes();
    type.optionsAcross = true;
    FormField due = headerField(ADMED::FUPDATE, "Follow-up Date .:", "@d06B");
    due.leave = dateLeave([](ActivityForm& s, UserPort& port) { return acceptFollowUpDate(s, port); });
    return {date, lactation, category, activity, type, due};
}

std::vector<FormField> treatmentFields()
{
    // Shown from the state and never typed here; a null date leaves the field empty.
    FormField treated = shownValue<ActivityForm>(
        kTreatmentDate, "Treatment Date .:",
        [](ActivityForm& s) { return s.treatmentDate.isNull() ? QString() : q(formatPicture(s.treatmentDate, "@d06")); }, "@d06");
    FormField time = heldPictured<ActivityForm>(kTreatmentTime, "Treatment Time .:", "",
                                     [](ActivityForm& s) -> Time& { return s.treatmentTime; }, "@t01B");
    FormField treater =
        operatorField(kTreatmentOperator, "Herd Operator Identity .:", OperatorEntry::Treatment, treatmentOperator);
    // Changes the three originals through pointers, before they are copied into the returned list.
    for (FormField* t : {&treated, &time, &treater}) t->tab = kTreatments;
    return {treated, time, treater};
}

// Only the detail tab the category calls for.
bool activityTabShown(UpdateForm& f, const QString& tab)
{
    // With DetailTab::Ovary in the state, the Mastitis and Post Partum tabs answer false and the
    // Ovary tab true. A tab that is none of these three, such as the header or the treatments, is
    // shown for each category.
    const DetailTab shown = f.state<ActivityForm>().tab;
    if (tab == kMastitis) return shown == DetailTab::Mastitis;
    if (tab == kOvaryTab) return shown == DetailTab::Ovary;
    if (tab == kPostPartumTab) return shown == DetailTab::PostPartum;
    return true;
}

// A male has no lactation, a quarter already lost is locked, and a treatment needs its time.
FieldLook activityLooks(UpdateForm& f, const FormField& field)
{
    const ActivityForm& s = f.state<ActivityForm>();
    FieldLook look;
    // Record fields and held fields are told apart by this index alone, so the tests below rely on
    // the two kinds never sharing a number.
    const int id = field.field.index;
    look.hidden = id == ADMED::LACTNUMB.index && !s.female;
    look.locked = (id == ui::heldField(kRight).index && s.udder.rightLocked) ||
                  (id == ui::heldField(kLeft).index && s.udder.leftLocked);
    // Depends on the list as it stands: with no items the time may stay empty, and from the first
    // item on it is required.
    look.required = id == ui::heldField(kTreatmentTime).index && !s.treatments.empty();
    return look;
}

ui::FormDefinition activityForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED01A::decl();
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(AdvancedProcedure);
    // The header, the three detail tabs, the treatments and the audit.
    def.fields = headerFields();
    // The fields of all three detail tabs are in the definition from the start; choosing a
    // category only changes which tab activityTabShown lets through, and no field is built later.
    for (FormField& f : mastitisFields()) def.fields.push_back(f);
    for (FormField& f : examFields(true)) def.fields.push_back(f);
    for (FormField& f : examFields(false)) def.fields.push_back(f);
    for (FormField& f : treatmentFields()) def.fields.push_back(f);
    for (FormField& f : auditFields(ADMED::USERNAME, ADMED::USERDATE, ADMED::USERTIME)) def.fields.push_back(f);
    def.memos = {ui::remarksMemo(ADMED::Remarks, QString(), true, kHeader)};
    def.rows = treatmentRows();
    // Both hooks read the state whenever they are called, so a new category or a first treatment
    // shows without touching the definition.
    def.tabShown = activityTabShown;
    def.looks = activityLooks;
    writeActivity(def);
    def.caption = [](UpdateForm& f) { return q(healthActivityCaption(f.state<ActivityForm>())); };
    def.okTip = QStringLiteral("Accept the Entered information and Update the table");
    return def;
}

}  // namespace

// Opens the state first and builds the window only if the rules allow it. When they refuse, the
// response is Cancelled and `written` is left untouched.
Response UpdAnimalHealthStatisticsAdvanced(DataContext& ctx, AccessControl* access, std::uint32_t animal,
                                           Date eventDate, std::optional<std::string_view> category, QWidget* parent,
                                           std::int64_t* written)
{
    // Taken before anything else runs, because it also clears the global request, which windows
    // opened from this form would otherwise find still set.
    const Request request = takeRequest(ctx);
    auto opened = openHealthActivity(ctx, request, animal, eventDate, category, ctx.errors().port());
    if (!opened) return answered(ctx, Response::Cancelled);
    // Row id 0, as there is no stored record to read. The state is moved into the form here, so
    // `opened` must not be used afterwards.
    auto form = stateForm(ctx, activityForm(), request, 0, std::move(*opened), access, parent);
    return runStateForm(ctx, *form, written);
}

}  // namespace vlk::health
