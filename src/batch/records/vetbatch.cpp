/*
 * Holds the rules of the veterinary batch: one health activity, with optional treatments, recorded
 * for the marked animals. The header's dates, follow-up and activity live in a VetHeader that the
 * accept, take and choose functions edit, while the treatment lines live in the work table
 * WRKTAB08 and follow the header's treatment date and time. checkBeforePosting looks at header,
 * lines and selection before a post. vetPass then hands runPostingPass a check and a write:
 * checkRow decides whether an animal may have the activity and leaves its findings in a RowPlan,
 * from which writeRow adds the activity, its treatments and the stock changes.
 */
#include "batch/records/vetbatch.h"

#include "batch/frame/batchrows.h"
#include "batch/records/vetbatchfilter.h"
#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "common/animal/animalchecks.h"
#include "common/codes/codes.h"
#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "health/followup.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The texts are clipped here so that later tests, such as units against "D" or repeatCategory
// against "L", can compare straight with literals.
VetActivity activityOf(const GUAHA::Record& r)
{
    return {r.AHNUMBER, std::string(clip(r.ACTCODE)), std::string(clip(r.ACTDESC)), std::string(clip(r.REPCATEG)),
            r.TREATGROUP, std::string(clip(r.REPUNITS)), r.REPINTER, r.NOREPEATS};
}

void failVetBatch(DataContext& ctx, int rc, std::string_view table, std::uint16_t step, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, VetProcedure, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

// The result depends on the header's treatment date and time as well as on the line's own unit and
// interval, so it has to be worked out again when either side changes. The line is changed in
// memory only.
void setLineFollowUp(const VetHeader& h, WRK8::Record& line)
{
    const health::FollowUp next = health::treatmentFollowUp(h.treatmentDate, h.treatmentTime, line.REPUNITS,
                                                            line.REPINTER);
    line.FUPDATE = next.date;
    line.FUPTIME = next.time;
}

// Brings the stored lines back in step with a changed treatment date or time. `step` is only the
// number reported when an update fails, which tells the callers apart: 9 for the date, 10 for the
// time.
void refreshFollowUps(DataContext& ctx, const VetHeader& h, std::uint16_t step)
{
    auto lines = ctx.access<WRKTAB08>();
    std::vector<std::int64_t> rows;
    lines->clear();
    lines->setOrder(WRK8::DPENCODEK);
    while (lines->next() == 0) rows.push_back(lines->currentRowid());
    // The row ids are gathered first, so the walk along the item codes is over before the first
    // row is updated. A row that can no longer be fetched is passed over.
    for (const std::int64_t rowid : rows) {
        if (lines->fetchRowid(rowid) != 0) continue;
        setLineFollowUp(h, lines.rec());
        if (const int rc = lines->update(); rc != 0) failVetBatch(ctx, rc, "WRKTAB08", step, "Unable to Update Work Table record");
    }
}

// The udder half code proposed for a new line: "003" for the udder and mastitis categories, "999"
// (not applicable) for the others. The user can change it through acceptLineHalf.
std::string halfFor(std::string_view category)
{
    const std::string_view code = clip(category);
    return code == health::UdderCategory || code == health::MastitisCategory ? "003" : "999";
}

}  // namespace

// Number 0 stands for no activity and is answered without a read.
std::optional<VetActivity> readActivity(DataContext& ctx, std::uint32_t number)
{
    if (number == 0) return std::nullopt;
    auto a = ctx.access<GUAHAC99>();
    a->clear();
    a.rec().AHNUMBER = number;
    if (a->fetch(GUAHAZ::AHNUMBERK) != 0) return std::nullopt;
    return activityOf(a.rec());
}

// Looks the activity up by its category and its code together, the code brought to the key's 6
// characters. A category of 0 gives nullopt before the fetch is tried.
std::optional<VetActivity> findActivity(DataContext& ctx, std::uint16_t category, std::string_view code)
{
    auto a = ctx.access<GUAHAC99>();
    a->clear();
    a.rec().AHACODE = category;
    a.rec().ACTCODE = assignString(clip(code), 6);
    if (category == 0 || a->fetch(GUAHAZ::AHACODEACTCODEK) != 0) return std::nullopt;
    return activityOf(a.rec());
}

// Sets type, repeats and date together from the activity's unit. With unit "W" and 3 repeats the
// header becomes type 'R' with 3 repeats; with a unit such as "N" it becomes type 'N' with 0
// repeats and no date.
void proposeActivityFollowUp(VetHeader& h)
{
    const std::string_view unit = h.activity.units;
    if (unit == "D" || unit == "W" || unit == "M" || unit == "Y") {
        h.followUpType = 'R';
        h.repeats = h.activity.repeats;
        // A follow-up date already in the header is kept; only a null one is worked out. To have
        // it reckoned afresh, set it to null first, as acceptActivityDate does.
        if (h.followUpDate.isNull())
            h.followUpDate = health::activityFollowUp(h.activityDate, unit, h.activity.interval);
    } else {
        h.followUpType = 'N';
        h.repeats = 0;
        h.followUpDate = Date();
    }
}

// With the type locked, only the activity changes: type, repeats and follow-up date stay as they
// were, even if the new activity has another unit.
void takeActivity(VetHeader& h, const VetActivity& activity)
{
    h.activity = activity;
    if (!h.followUpTypeLocked) proposeActivityFollowUp(h);
}

// The type chosen by hand. Anything but 'R' drops the date and the repeats, so a header without
// repeats carries no leftovers of an earlier choice into the post.
void chooseFollowUpType(VetHeader& h, char type)
{
    h.followUpType = type;
    if (type != 'R') {
        h.followUpDate = Date();
        h.repeats = 0;
        return;
    }
    const std::string_view unit = h.activity.units;
    // Without an activity, or with a unit of "N" or "S", there is no interval to reckon from: the
    // type 'R' stands and the repeats and date are left as they are.
    if (h.activity.number == 0 || unit == "N" || unit == "S") return;
    h.repeats = h.activity.repeats;
    if (h.followUpDate.isNull()) h.followUpDate = health::activityFollowUp(h.activityDate, unit, h.activity.interval);
}

// Returns the message to show, or nullopt when the date is accepted. A future date is not just
// refused but replaced by today.
std::optional<std::string> acceptActivityDate(VetHeader& h, Date asEntered, Date today)
{
    if (h.activityDate > today) {
        h.activityDate = today;
        h.followUpDate = Date();
        return "The Activity/Ailment Data cannot be a Date in the Future";
    }
    // The follow-up date was reckoned from the old activity date, so a changed one drops it. A
    // null date lets the follow-up functions work out a new one.
    if (h.activityDate != asEntered) h.followUpDate = Date();
    return std::nullopt;
}

// The follow-up has to fall strictly later: the activity's own day is refused. No follow-up date
// at all is accepted.
std::optional<std::string> acceptFollowUpDate(const VetHeader& h)
{
    if (!h.followUpDate.isNull() && h.followUpDate <= h.activityDate)
        return "The Follow-up date must be a date after the Activity/Ailment date";
    return std::nullopt;
}

// A null date passes here unchecked. A refused date stays in the header, unlike a future activity
// date, and the lines keep their follow-ups. The day of the activity itself is accepted.
std::optional<std::string> acceptTreatmentDate(DataContext& ctx, VetHeader& h, Date asEntered, Date today)
{
    if (h.treatmentDate.isNull()) return std::nullopt;
    if (h.treatmentDate > today) return "The Treatment Date cannot be a date in the future";
    if (h.treatmentDate < h.activityDate)
        return "The Treatment Date cannot be before the Activity/Ailment Date (" + health::messageDate(h.activityDate) +
               ")";
    // The lines' follow-ups are reckoned from the treatment date, so they are rewritten only when
    // it differs from `asEntered`.
    if (h.treatmentDate != asEntered) refreshFollowUps(ctx, h, 9);
    return std::nullopt;
}

std::optional<std::string> acceptTreatmentTime(DataContext& ctx, VetHeader& h, Time asEntered, Date today, Time now)
{
    if (h.treatmentTime.isNull()) return std::nullopt;
    // The time is compared with the clock only for a treatment dated today: 18:00 entered at 10:00
    // is refused for today but accepted for yesterday. A refused time is set to null.
    if (h.treatmentDate == today && h.treatmentTime > now) {
        h.treatmentTime = Time();
        return "The Treatment Time cannot be in the Future";
    }
    if (h.treatmentTime != asEntered) refreshFollowUps(ctx, h, 10);
    return std::nullopt;
}

// Unticking also empties the stored treatment lines, not only the header's treatment fields, and
// ticking again does not bring them back. postVeterinary relies on this to reset the treatment
// after a post.
void tickAddTreatment(DataContext& ctx, VetHeader& h, bool ticked)
{
    h.addTreatment = ticked;
    if (ticked) return;
    h.treatmentDate = Date();
    h.treatmentTime = Time();
    h.treatedBy = {};
    clearTreatmentLines(ctx);
}

// Copies the lines out in item code order. The posting pass works on such a copy, and
// RowPlan::given is matched to it by position.
std::vector<WRK8::Record> treatmentLines(DataContext& ctx)
{
    std::vector<WRK8::Record> lines;
    auto t = ctx.access<WRK08TAB>();
    t->clear();
    t->setOrder(WRK8Z::DPENCODEK);
    while (t->next() == 0) lines.push_back(t.rec());
    return lines;
}

void clearTreatmentLines(DataContext& ctx)
{
    common::EMPTYWORKTABLE08(ctx, VetProcedure);
}

// The cost depends on the item, the header's treatment date and the dosage, so the line needs its
// DPENNUMB and DOSAGE before the call.
void priceLine(DataContext& ctx, const VetHeader& h, WRK8::Record& line)
{
    line.TRTCOST = health::treatmentCost(ctx, line.DPENNUMB, h.treatmentDate, line.DOSAGE);
}

// Copies the item's defaults into a new line and stores it. The two step numbers let each caller
// report its own place when the read or the insert fails; a missing item ends in the halt of
// fetchOrHalt rather than in a skipped line.
void addTreatmentLine(DataContext& ctx, const VetHeader& h, std::uint32_t item, std::uint16_t readStep,
                      std::uint16_t addStep)
{
    auto i = ctx.access<GUDITD99>();
    i->clear();
    i.rec().DPENNUMB = item;
    common::fetchOrHalt(i.manager(), GUDIDZ::DPENNUMBK, VetProcedure, readStep,
                        "Unable to Read Dispensary Item (" + std::to_string(item) + ")");
    const GUDID::Record& d = i.rec();
    auto lines = ctx.access<WRKTAB08>();
    lines->clear();
    WRK8::Record& line = lines.rec();
    line.DPENNUMB = d.DPENNUMB;
    line.DPENCODE = d.DPENCODE;
    line.DPENDESC = d.DPENDESC;
    line.DOSAGE = d.DOSAGE;
    line.REPUNITS = d.REPUNITS;
    line.NOREPEATS = d.NOREPEATS;
    line.REPINTER = d.REPINTER;
    line.MEATWDRAW = d.MEATWDRAW;
    // Both calls read fields copied just above: the follow-up needs the unit and interval, the
    // price needs the item number and dosage. They have to come after the copying and before the
    // insert.
    setLineFollowUp(h, line);
    priceLine(ctx, h, line);
    // If the code is not found the line is still added, without a half. checkBeforePosting turns
    // back a line whose TREATLOC is 0.
    if (const auto half = health::findSystemCode(ctx, "UQTC", halfFor(h.category.code))) {
        line.TLOCCODE = half->code;
        line.TREATLOC = half->number;
    }
    if (const int rc = lines->insert(); rc != 0) failVetBatch(ctx, rc, "WRKTAB08", addStep, "Unable to Add Work Table record");
}

void replaceTreatmentLines(DataContext& ctx, const VetHeader& h, const std::vector<std::uint32_t>& items)
{
    // An empty choice leaves the present lines in place rather than clearing them.
    if (items.empty()) return;
    clearTreatmentLines(ctx);
    for (const std::uint32_t item : items) addTreatmentLine(ctx, h, item, 14, 13);
}

// Three answers: nullopt when the half is accepted, a text when nothing was typed, and an empty
// string when the code typed does not exist. The line changes only on acceptance and only in
// memory; storeLine writes it.
std::optional<std::string> acceptLineHalf(DataContext& ctx, const VetHeader& h, WRK8::Record& line,
                                          std::string_view typed)
{
    const std::string code = health::zeroFilled(typed);
    if (code.empty()) {
        const std::string_view category = clip(h.category.code);
        if (category == health::MastitisCategory)
            return "Please Select one of the Udder Side Options\rWhen the Treatment is Applicable to Mastitis.";
        if (category == health::UdderCategory)
            return "Please Select any one of the Udder Side Options\rWhen the Treatment is Applicable to the Udder.";
        return "Please Select \"999 - Not Applicable\" when the\rTreatment is Not Applicable to the Udder or Mastitis.";
    }
    const auto half = health::findSystemCode(ctx, "UQTC", code);
    if (!half) return std::string();
    line.TLOCCODE = half->code;
    line.TREATLOC = half->number;
    return std::nullopt;
}

void storeLine(DataContext& ctx, std::int64_t rowid, const WRK8::Record& line)
{
    auto lines = ctx.access<WRKTAB08>();
    // The fetch puts the table on the row before its buffer is overwritten with the whole line, so
    // that the update hits that row. If the row is gone, nothing is written.
    if (lines->fetchRowid(rowid) != 0) return;
    lines.rec() = line;
    if (const int rc = lines->update(); rc != 0) failVetBatch(ctx, rc, "WRKTAB08", 9, "Unable to Update Work Table record");
}

// Lines left from an earlier update block a new compile; nullopt means that the table is empty and
// the compile may go on.
std::optional<std::string> compileRefusal(DataContext& ctx)
{
    if (ctx.access<WRKTAB08>()->recordCount() == 0) return std::nullopt;
    return "There is Treatment/Dispensary Items from a Previous Update.\rClear the Treatment/Dispensary Items List "
           "and then Compile.";
}

// Gives the first thing that stands in the way of a post, with the field it belongs to. The header
// comes first, then the lines, the selection last; the lines count only while treatment is ticked.
std::optional<VetRefusal> checkBeforePosting(DataContext& ctx, const VetHeader& h)
{
    if (h.activityDate.isNull()) return VetRefusal{"Please enter the Activity/Ailment Date", VetField::ActivityDate};
    if (h.activity.number == 0) return VetRefusal{"Please select the Animal Health Activity", VetField::Activity};
    if (h.addTreatment) {
        const std::vector<WRK8::Record> lines = treatmentLines(ctx);
        if (lines.empty()) return VetRefusal{"At least one Treatment/Dispensary Item is Required", VetField::InsertItems};
        for (const WRK8::Record& line : lines)
            if (line.TREATLOC == 0)
                return VetRefusal{"There is not a Udder Half Code for the Treatment Record\rof Dispensary Item: " +
                                      std::string(clip(line.DPENCODE)) + " - " + std::string(clip(line.DPENDESC)),
                                  VetField::TreatmentLines};
    }
    if (countSelected(ctx, VetProcedure) == 0) return VetRefusal{"You did not select any Animals", VetField::List};
    return std::nullopt;
}

std::string postQuestion(std::uint32_t selected)
{
    return std::to_string(selected) +
           " Animal Record(s) is/are Selected\r\rAre you satisfied that you selected the animals who\rmust receive "
           "the Animal Health Activity and Treatment\r";
}

namespace {

// What a row's checks found, for its writes.
struct RowPlan {
    ADAMD::Record animal;                // what the pass reads of it (PassReads)
    std::uint32_t existing = 0;          // the activity already recorded that day
    std::uint32_t activityCount = 0;     // the animal's records of the activity
    std::vector<std::uint32_t> given;    // per line, the applications of its item
};

// What a pass reads of the animals, their activities and the items' stock,
// each in buffers of its own: the fields its checks use and its writes change.
struct PassReads {
    // Each table reads only the fields named here, so a field that a check or a write newly needs
    // from one of these buffers has to be added to its list.
    explicit PassReads(DataContext& ctx)
        : animal(ctx, ADATA01A::decl()), activities(ctx, ADMED01A::decl()), items(ctx, GUSER02B::decl())
    {
        animal.readsOnly({ADAMD::ANIMNUMB, ADAMD::LACTNUMB});
        activities.readsOnly({ADMED::ANIMNUMB, ADMED::AHNUMBER, ADMED::LACTNUMB, ADMED::AILDATE, ADMED::AILNUMB});
        items.readsOnly({GUDID::DPENUNITS});
    }
    TableManager animal;
    TableManager activities;
    TableManager items;
};

// Counts how often the animal has had the activity. Category "L" counts over all her lactations,
// any other only the present one: with one record in lactation 1 and two in lactation 2, an animal
// now in lactation 2 gives 3 or 2.
std::uint32_t activityRecords(PassReads& reads, const VetHeader& h, const ADAMD::Record& a)
{
    const bool lifetime = h.activity.repeatCategory == "L";
    // This buffer is shared with activityOn, so neither walk may start while the other is under
    // way. Both clear it and set their own range first.
    TableManager& t = reads.activities;
    auto& r = *static_cast<ADMED::Record*>(t.record());
    t.clear();
    r.ANIMNUMB = a.ANIMNUMB;
    t.setRange(ADMED::ANIMLACTNUMBAILDATEK, 1);
    std::uint32_t count = 0;
    while (t.next() == 0)
        if (r.AHNUMBER == h.activity.number && (lifetime || r.LACTNUMB == a.LACTNUMB)) ++count;
    return count;
}

// The number of the activity record on the header's activity date, or 0 when there is none. The
// range fixes animal and activity, and the date is compared row by row until the first match.
std::uint32_t activityOn(PassReads& reads, const VetHeader& h, std::uint32_t animal)
{
    TableManager& t = reads.activities;
    auto& r = *static_cast<ADMED::Record*>(t.record());
    t.clear();
    r.ANIMNUMB = animal;
    r.AHNUMBER = h.activity.number;
    t.setRange(ADMED::ANIMAHNUMBAILDATEDK, 2);
    while (t.next() == 0)
        if (r.AILDATE == h.activityDate) return r.AILNUMB;
    return 0;
}

// Counts the treatments with this item under one activity record, so doses given under other
// activity records do not count. Ailment 0, an activity not yet recorded, has none.
std::uint32_t itemApplications(DataContext& ctx, std::uint32_t ailment, std::uint32_t item)
{
    if (ailment == 0) return 0;
    auto t = ctx.access<ADMTRT99>();
    t->clear();
    t.rec().AILNUMB = ailment;
    t->setRange(ADMTSZ::AILNUMBTREATDATETIMEK, 1);
    std::uint32_t count = 0;
    while (t->next() == 0)
        if (t.rec().DPENNUMB == item) ++count;
    return count;
}

// `group`: the activity's treatment group code, the same for every row.
std::vector<std::string> checkRow(DataContext& ctx, PassReads& reads, const VetHeader& h,
                                  const std::vector<WRK8::Record>& lines, const std::string& group,
                                  const WRK2::Record& row, RowPlan& plan)
{
    // One plan serves all rows of the pass, so what the previous animal left is cleared before
    // anything can return early.
    plan.existing = 0;
    plan.activityCount = 0;
    plan.given.clear();
    TableManager& a = reads.animal;
    a.clear();
    static_cast<ADAMD::Record*>(a.record())->ANIMNUMB = row.ANIMNUMB;
    if (!readRowAnimal(a, ADAMD::ANIMNUMBK, VetProcedure, 17)) return {std::string(RecordDeletedText)};
    a.copyReadTo(&plan.animal);
    std::string reason;
    if (common::CheckTreatmentGroup(ctx, plan.animal.ANIMNUMB, group, reason) < 0)
        return {"The Treatment Group (" + group + " - " + std::string(clip(reason)) +
                ") for the Animal Health Activity is not Compatible with the Status of the Animal"};
    // The first application comes on top of the repeats: with 2 repeats, animals with 0, 1 or 2
    // records pass and one with 3 is refused.
    if (h.followUpType == 'R') {
        plan.activityCount = activityRecords(reads, h, plan.animal);
        if (plan.activityCount >= std::uint32_t{h.repeats} + 1)
            return {"This Animal has already received (1st + " + std::to_string(plan.activityCount) +
                    " repeats) all the Applications for the Selected Activity"};
    }
    // An activity already recorded that day is a refusal only when no treatment is added. With
    // treatment, its number stays in the plan and writeRow hangs the new treatments on it.
    plan.existing = activityOn(reads, h, plan.animal.ANIMNUMB);
    if (plan.existing != 0 && !h.addTreatment)
        return {"There is already a Animal Health Activity record for: " + health::messageDate(h.activityDate)};
    if (!h.addTreatment) return {};
    for (const WRK8::Record& line : lines) {
        if (auto gone = common::deletedItemRefusal(ctx, line.DPENNUMB, line.DPENCODE, VetProcedure, 25))
            return {*gone};
        // The doses of the rows posted before this one are off the stock already.
        if (auto full = common::stockUnitsRefusal(ctx, line.DPENNUMB, -line.DOSAGE)) return {*full};
        // Here NOREPEATS is the total number of applications, the first included, unlike the
        // activity's repeats: with 3, an animal given 2 passes and one given 3 is refused. A unit
        // of "N" has no such limit.
        const std::uint32_t given = itemApplications(ctx, plan.existing, line.DPENNUMB);
        if (clip(line.REPUNITS) != "N" && given >= line.NOREPEATS)
            return {"This Animal has already received (" + std::to_string(given) +
                    ") all the Applications for the Selected Dispensary Item (" + std::string(clip(line.DPENCODE)) +
                    ")"};
        // One entry is added per line in the order of `lines`, since writeRow looks the count up
        // by the line's index. A row that passes has an entry for every line.
        plan.given.push_back(given);
    }
    return {};
}

// The numbers the next activity and treatment added take, 0 until the first
// of each is taken: the pass's scope holds the write lock, so nobody else
// takes one meanwhile.
struct NextNumbers {
    std::uint32_t ailment = 0;
    std::uint32_t treatment = 0;
};

// Writes what checkRow has approved and planned for the same row. A failed insert or stock update
// goes to the error handler.
void writeRow(DataContext& ctx, PassReads& reads, const VetHeader& h, const std::vector<WRK8::Record>& lines,
              const RowPlan& plan, std::string_view login, NextNumbers& next)
{
    std::uint32_t ailment = plan.existing;
    if (ailment == 0) {
        auto t = ctx.access<ADMED01A>();
        t->clear();
        ADMED::Record& r = t.rec();
        // The number is read from the table once in a pass and counted up in memory after that: if
        // the first one taken is 501, the next new activity gets 502.
        if (next.ailment == 0)
            next.ailment = health::takeNumber<ADMAHS99>(ctx, ADMEDZ::AILNUMBK, &ADMED::Record::AILNUMB, VetProcedure,
                                                        21, "Unable to read ADMAHS99 Table");
        r.AILNUMB = next.ailment++;
        r.ANIMNUMB = plan.animal.ANIMNUMB;
        r.AILDATE = h.activityDate;
        r.LACTNUMB = plan.animal.LACTNUMB;
        r.AHNUMBER = h.activity.number;
        // activityCount does not include the record being added. With 2 repeats, animals with 0 or
        // 1 earlier records get a follow-up date; one with 2 is having the last application, so
        // its type becomes "N" and no date is set.
        const bool repeatDue = h.followUpType == 'R' && plan.activityCount < h.repeats;
        r.FUPTYPE = repeatDue ? "R" : (h.followUpType == 'E' ? "E" : "N");
        if (repeatDue) r.FUPDATE = h.followUpDate;
        health::stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
        // Kept because the treatments below need the number of the new record as their AILNUMB.
        ailment = r.AILNUMB;
        if (const int rc = t->insert(); rc != 0)
            failVetBatch(ctx, rc, "ADMED01A", 22, "Unable to Add Animal Health Activity record");
    }
    if (!h.addTreatment) return;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const WRK8::Record& line = lines[n];
        auto t = ctx.access<ADMED01B>();
        t->clear();
        ADMTS::Record& r = t.rec();
        // A failed read of the highest number ends the procedure like every other failure.
        if (next.treatment == 0)
            next.treatment = health::takeNumber<ADMTRT99>(ctx, ADMTSZ::TRTNUMBK, &ADMTS::Record::TRTNUMB, VetProcedure,
                                                          31, "Unable to Read Last Treatment Record");
        r.TRTNUMB = next.treatment++;
        r.AILNUMB = ailment;
        r.TREATDATE = h.treatmentDate;
        r.TREATTIME = h.treatmentTime;
        r.TREATLOC = line.TREATLOC;
        r.DPENNUMB = line.DPENNUMB;
        r.DOSAGE = line.DOSAGE;
        r.TRTCOST = line.TRTCOST;
        r.HOPRNUMB = h.treatedBy.number;
        r.MEATWDRAW = line.MEATWDRAW;
        // The application being written is counted too: with NOREPEATS 3, a count of 0 or 1 before
        // it still leaves one to come and gets the follow-up, while a count of 2 makes this the
        // last.
        if (clip(line.REPUNITS) != "N" && plan.given[n] + 1 < line.NOREPEATS) {
            r.FUPDATE = line.FUPDATE;
            r.FUPTIME = line.FUPTIME;
        }
        r.Remarks = std::string(trimmed(line.Remarks));
        health::stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
        if (const int rc = t->insert(); rc != 0) failVetBatch(ctx, rc, "ADMED01B", 24, "Unable to Add Animal Treatment record");
        // The dose is passed as a negative number of units, as in the stock check of checkRow, and
        // comes off for each line and animal, so the next animal's check meets the lowered stock.
        const int rc = common::addDispensaryUnits(reads.items, line.DPENNUMB, -line.DOSAGE);
        if (rc != 0) failVetBatch(ctx, rc, "GUSER02B", 25, "Unable to Update Dispensary record");
    }
}

PassOutcome vetPass(DataContext& ctx, const VetHeader& h, std::string_view login,
                    const std::function<void(std::uint32_t, std::uint32_t)>& progress, const std::function<void()>& step)
{
    // The lines are read once and serve the whole pass. Without treatment the list is empty, and
    // neither the check nor the write touches treatments or stock.
    const std::vector<WRK8::Record> lines = h.addTreatment ? treatmentLines(ctx) : std::vector<WRK8::Record>{};
    const std::uint32_t marked = countSelected(ctx, VetProcedure, 16);
    RowPlan plan;
    NextNumbers next;
    PassReads reads(ctx);
    std::uint32_t done = 0;
    PostingPass pass;
    pass.procedure = std::string(VetProcedure);
    pass.tables = std::string(VetTables);
    pass.walk = PassWalk::Marked;
    pass.skip = MemberSkip::Nothing;
    pass.firstStep = 16;
    pass.step = step;
    pass.reads = {WRK2::ANIMNUMB};
    const std::string group = common::GetExtSystemCodeData(ctx, h.activity.treatmentGroup);
    // The check leaves its findings in `plan` and the write picks them up, so a row's write has to
    // follow its own check before another row is checked.
    pass.check = [&](DataContext& c, WRK2::Record& row) { return checkRow(c, reads, h, lines, group, row, plan); };
    pass.write = [&](DataContext& c, WRK2::Record&) { writeRow(c, reads, h, lines, plan, login, next); };
    // Stepped once a row walked, then once more as the pass ends.
    pass.progress = [&](std::uint32_t) {
        // With 3 marked rows the calls report 1, 2, 3 and then 0, the last one setting the
        // progress back as the pass ends.
        if (progress) progress(done < marked ? ++done : 0, marked);
    };
    return runPostingPass(ctx, pass);
}

}  // namespace

PassOutcome postVeterinary(DataContext& ctx, AccessControl& access, VetHeader& h, std::string_view login,
                           const std::function<void(std::uint32_t, std::uint32_t)>& progress)
{
    return postIfAllowed(ctx, access, VetProcedure, [&] {
        const PassOutcome outcome = vetPass(ctx, h, login, progress, {});
        // Done inside the allowed action and whatever the pass's outcome, so the same treatment
        // lines are not left for a second post.
        tickAddTreatment(ctx, h, false);
        return outcome;
    });
}

// The pass alone: it makes no access check, reports no progress, and leaves the header and the
// treatment lines as they are.
PassOutcome postVeterinaryPass(DataContext& ctx, const VetHeader& h, std::string_view login,
                               const std::function<void()>& step)
{
    return vetPass(ctx, h, login, {}, step);
}

// Adds one typed animal to the list, its row built by vetRow with today's date. The text returned
// is the refusal, such as that for an animal already listed.
std::optional<std::string> addVetAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    return listTypedAnimal(
        ctx, flock, identity, "There is already a Veterinary record for this Animal",
        [&ctx](const ADAMD::Record& a) { return vetRow(ctx, a, Date::today(), true, VetProcedure, 27); }, VetProcedure, 7);
}

}  // namespace vlk::batch
