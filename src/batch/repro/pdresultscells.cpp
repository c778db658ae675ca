/*
 * Loads the status code lists for the examination batches, checks what is typed into a row's
 * cells, and keeps a ewe's treatment lines in WRKTAB08. The accept functions work on a row in
 * memory: good text changes it, while bad text brings back a refusal or false and leaves it
 * untouched, so storing the row is the caller's part. The treatment functions write to the table
 * themselves. They take follow-ups and costs from the batch's treatment date and time, which must
 * therefore be set first.
 */
#include "batch/repro/pdresultscells.h"

#include "batch/repro/pdtreatments.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB08.h"
#include "health/healthrecords.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// One list to load: its user code category, the most entries it takes, and the warning shown when
// the table holds more.
struct ListSource {
    std::string_view category;
    std::size_t most;
    std::string_view fullText;
};
// The order must follow StatusList, because the lists are filled by position here and read by the
// enum's value: "UTS" at 0 is Uterus, "CLS" at 3 is Corpus.
constexpr std::array<ListSource, 4> kSources{{
    {"UTS", 30, "The Program can Handle a Maximum of 30 Uterus Status Codes"},
    {"OVA", 15, "The Program can Handle a Maximum of 15 Ovary Status Codes"},
    {"FOL", 15, "The Program can Handle a Maximum of 15 Follicle Status Codes"},
    {"CLS", 15, "The Program can Handle a Maximum of 15 Corpus Luteam Status Codes"},
}};

// Takes the return code of a table call directly, so remove(), insert() and update() can be
// wrapped in it; 0 passes silently.
void failed(DataContext& ctx, int rc, std::string_view procedure, std::uint16_t step, std::string_view table,
            std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

}  // namespace

// The pointer leads into the list's own vector, so it holds only while the queues live and that
// list is unchanged. Loaded ranks start at 1, so index 0 finds nothing.
const StatusCode* StatusCodeQueues::byIndex(StatusList list, std::uint8_t index) const
{
    for (const StatusCode& c : of(list))
        if (c.index == index) return &c;
    return nullptr;
}

const StatusCode* StatusCodeQueues::byNumber(StatusList list, std::uint16_t number) const
{
    for (const StatusCode& c : of(list))
        if (c.number == number) return &c;
    return nullptr;
}

StatusCodeQueues loadStatusCodeQueues(DataContext& ctx)
{
    StatusCodeQueues queues;
    for (std::size_t i = 0; i < kSources.size(); ++i) {
        auto u = ctx.access<GUSCDE99>();
        u->clear();
        u.rec().CATEGORY = kSources[i].category;
        // Fixing the first key field ends the walk where the category ends.
        u->setRange(GUUCDZ::CATEGORYUSERCODEK, 1);
        std::vector<StatusCode>& list = queues.lists[i];
        while (u->next() == 0) {
            // Tested before the entry is added, so exactly 30 uterus codes load without a warning.
            // A 31st record raises it and ends this list, and the loop goes on to the next
            // category.
            if (list.size() == kSources[i].most) {
                ctx.errors().port().message(kSources[i].fullText, "Warning", Icon::Exclamation, Button::Ok);
                break;
            }
            list.push_back({static_cast<std::uint8_t>(list.size() + 1), u.rec().UCNUMBER,
                            std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP))});
        }
    }
    return queues;
}

CellStart startPDCell(const WRK2::Record& row, bool remarks, bool& skipEdit)
{
    // The skip flag serves one cell start and is used up here, so the next start on a marked row
    // edits as usual.
    if (row.SELECTED == Unmarked || skipEdit) {
        skipEdit = false;
        return CellStart::Abandon;
    }
    // Must come before the test of the mark, or the remarks of a pregnant or re-check row could
    // not be reached.
    if (remarks) return CellStart::Edit;
    if (row.SELECTED != NotPregnant) {
        skipEdit = false;
        return CellStart::MoveOn;
    }
    return CellStart::Edit;
}

std::string resultBefore(std::string_view current)
{
    return clip(current).empty() ? std::string("C") : std::string(clip(current));
}

Refusal acceptResult(WRK2::Record& row, std::string_view text, std::string_view cleanText)
{
    std::string message = "Use one of the following PPE Result Codes:-\r\r\t\"C\" - " + std::string(cleanText) +
                          ",\r\t\"R\" (Recheck - Next Vet Visit)";
    const std::array<std::uint16_t, 4> days{row.PPRDAYS1, row.PPRDAYS2, row.PPRDAYS3, row.PPRDAYS4};
    std::string taken = "CR";
    // An option of 0 days is not offered. With days 14, 0, 28 and 0 the accepted letters become
    // "CR13", and the message names 1 and 3 but not 2.
    for (int n = 0; n < 4; ++n) {
        if (days[n] == 0) continue;
        taken += static_cast<char>('1' + n);
        message += ",\r\t\"" + std::to_string(n + 1) + "\" (Recheck in " + std::to_string(days[n]) + " Days)";
    }
    std::string value(trimmed(text));
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The length test is needed as well as the search: an empty value has no first character to
    // look up, and "C1" would otherwise pass on its first letter.
    if (value.size() != 1 || taken.find(value[0]) == std::string::npos) return message;
    row.PPRESULT = value;
    // Keeps the option's number, not its days: "3" stores 3 even when it means 28 days. "C" and
    // "R" store 0, which clears an earlier recheck option.
    row.PPRDAYS = value[0] >= '1' && value[0] <= '4' ? static_cast<std::uint8_t>(value[0] - '0') : 0;
    return std::nullopt;
}

std::string examTypeBefore(DataContext& ctx, const WRK2::Record& row)
{
    if (!clip(row.EXAMTYPE).empty()) return std::string(clip(row.EXAMTYPE));
    auto b = ctx.access<HDHBRB99>();
    b->clear();
    b.rec().HRDNUMB = row.FLKNUMB;
    b.rec().BRDCODE = row.BRDCODE;
    // "R" is the answer when the flock and breed have no parameter record; a record with a blank
    // type gives an empty text.
    if (b->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) return "R";
    return std::string(clip(b.rec().UTERUSEXAM));
}

Refusal acceptExamType(WRK2::Record& row, std::string_view text)
{
    const std::string value(trimmed(text));
    // Letters are compared as typed, without upper-casing, so "r" is refused here although the
    // result cell takes "c".
    if (value.size() != 1 || std::string_view("RUBST").find(value[0]) == std::string_view::npos)
        return std::string("    Use \"R\" (Rectal), \"U\" (Ult. Scan), \"B\" (Rectal & Ult.Scan),\r\"S\" (Speculum) or "
                           "\"T\" (Speculum & Rectal) for the Examination Type");
    row.EXAMTYPE = value;
    return std::nullopt;
}

Refusal acceptHeatSpot(WRK2::Record& row, std::string_view text)
{
    const std::string value(trimmed(text));
    if (value != "Y" && value != "N") return std::string("Use \"Y\" (Yes) or \"N\" (No) for Heat Detection Aid");
    row.HEATSPOT = value;
    return std::nullopt;
}

// The uterus has one cell and the other three lists serve two cells apiece, so seven cells share
// four lists. The array is static, so the reference stays valid.
const std::array<StatusCell, 7>& statusCells()
{
    static const std::array<StatusCell, 7> cells{{
        {WRK2::UTERUSSTATUS, WRK2::UTERUSSTS, "UTS", StatusList::Uterus},
        {WRK2::ROCORPUSSTATUS, WRK2::ROCLSTS, "CLS", StatusList::Corpus},
        {WRK2::ROFOLLICLESTATUS, WRK2::ROFOSTS, "FOL", StatusList::Follicle},
        {WRK2::ROVARYSTATUS, WRK2::ROVARYSTS, "OVA", StatusList::Ovary},
        {WRK2::LOCORPUSSTATUS, WRK2::LOCLSTS, "CLS", StatusList::Corpus},
        {WRK2::LOFOLLICLESTATUS, WRK2::LOFOSTS, "FOL", StatusList::Follicle},
        {WRK2::LOVARYSTATUS, WRK2::LOVARYSTS, "OVA", StatusList::Ovary},
    }};
    return cells;
}

bool acceptStatusCode(DataContext& ctx, WRK2::Record& row, const StatusCell& cell, std::string_view text)
{
    // Writes code and number together through the field indexes in `cell`, which lets one routine
    // serve all seven cells and keeps the pair in step.
    const auto put = [&](std::string_view code, std::uint16_t number) {
        setElementFromSql(WRKTAB02::decl(), &row, cell.code.index, 0, SqlValue(std::string(code)));
        setElementFromSql(WRKTAB02::decl(), &row, cell.number.index, 0, SqlValue(std::int64_t{number}));
    };
    if (trimmed(text).empty()) {
        put("", 0);
        return true;
    }
    const auto code = health::findUserCode(ctx, cell.category, text);
    if (!code) return false;
    // Stores the code as found in the table, not the text typed, which may have been a number.
    put(code->code, code->number);
    return true;
}

Refusal pdMayTreat(const WRK2::Record& row)
{
    if (row.SELECTED == NotPregnant) return std::nullopt;
    return std::string("The Highlighted Animal record is NOT Marked as \"Not Pregnant\"!\r\rOnly Animals marked as Not "
                       "Pregnant can Receive Treatment Data.");
}

// Opens no write scope of its own; insertTreatmentLines calls it inside the one it has started.
void deleteTreatmentLines(DataContext& ctx, std::uint32_t ewe, std::string_view procedure)
{
    auto t = ctx.access<WRKTAB08>();
    t->clear();
    t.rec().ANIMNUMB = ewe;
    t->setRange(WRK8::ANIMNUMBDPENCODEK, 1);
    // The row ids are gathered before anything is removed, so that deleting does not disturb the
    // walk over the same range. A line that can no longer be fetched is passed over.
    std::vector<std::int64_t> lines;
    while (t->next() == 0) lines.push_back(t->currentRowid());
    for (const std::int64_t line : lines)
        if (t->fetchRowid(line) == 0)
            failed(ctx, t->remove(), procedure, 31, "WRKTAB08", "Unable to Delete Work Table record");
}

void insertTreatmentLines(DataContext& ctx, const ExaminationBatch& p, std::string_view category, std::uint32_t ewe,
                          const std::vector<std::uint32_t>& items, std::string_view procedure)
{
    // Choosing nothing is not a request to clear: the ewe keeps the lines she has.
    if (items.empty()) return;
    const TreatmentLocation location = GetTreatmentLocation(ctx, category);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 40, "WRKTAB08");
    // Deleting in the same scope as the inserts ties the old lines' removal to the arrival of the
    // new ones.
    deleteTreatmentLines(ctx, ewe, procedure);
    for (const std::uint32_t number : items) {
        auto i = ctx.access<GUDITD99>();
        i->clear();
        i.rec().DPENNUMB = number;
        if (const int rc = i->fetch(GUDIDZ::DPENNUMBK); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 41, 1, rc, "GUSER02B", common::readErrorText(ctx, rc),
                                       "Unable to Read Dispensary Item (" + std::to_string(number) + ")");
        const GUDID::Record item = i.rec();
        auto t = ctx.access<WRKTAB08>();
        t->clear();
        WRK8::Record& l = t.rec();
        l.ANIMNUMB = ewe;
        l.DPENNUMB = item.DPENNUMB;
        l.DPENCODE = item.DPENCODE;
        l.DPENDESC = item.DPENDESC;
        l.DOSAGE = item.DOSAGE;
        l.REPUNITS = item.REPUNITS;
        l.NOREPEATS = item.NOREPEATS;
        l.REPINTER = item.REPINTER;
        l.MEATWDRAW = item.MEATWDRAW;
        const FollowUpMoment f = CalcFollowUpDateTime(item.REPUNITS, item.REPINTER, p.treatDate, p.treatTime, {});
        l.FUPDATE = f.date;
        l.FUPTIME = f.time;
        l.TRTCOST = CalcTreatmentCost(ctx, item.DPENNUMB, p.treatDate, item.DOSAGE);
        l.TLOCCODE = location.code;
        l.TREATLOC = location.number;
        failed(ctx, t->insert(), procedure, 42, "WRKTAB08", "Unable to Add Work Table record");
    }
    common::commitOrHalt(scope, ctx, procedure, 40, "WRKTAB08");
}

void costDosage(DataContext& ctx, const ExaminationBatch& p, WRK8::Record& line)
{
    if (line.DPENNUMB != 0) line.TRTCOST = CalcTreatmentCost(ctx, line.DPENNUMB, p.treatDate, line.DOSAGE);
}

void changeDosage(DataContext& ctx, const ExaminationBatch& p, std::int64_t line, const Decimal& dose,
                  std::string_view procedure)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 43, "WRKTAB08");
    auto t = ctx.access<WRKTAB08>();
    if (t->fetchRowid(line) != 0) return;
    // Rounded before it is costed, so the stored cost belongs to the stored dose. The follow-up
    // does not depend on the dose and is left alone.
    t.rec().DOSAGE = dose.rounded(1);
    costDosage(ctx, p, t.rec());
    failed(ctx, t->update(), procedure, 44, "WRKTAB08", "Unable to Update Work Table record");
    common::commitOrHalt(scope, ctx, procedure, 43, "WRKTAB08");
}

}  // namespace vlk::batch
