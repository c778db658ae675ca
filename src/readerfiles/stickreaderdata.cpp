/*
 * Reads a stick reader's CSV file into the work tables, one work row for each reading whose animal
 * is found and one error log entry for each that is refused. importStickReaderData opens the outer
 * write scope and readStickReaderFile checks the whole file before it empties the tables. Each
 * line then goes through readingOf, matchAnimal and addWorkRow, with a shared BlockCommits holding
 * rows and log entries alike. Problems with a single value do not drop the row: they are recorded
 * in it against their category, so its other values stay usable. The counts in the result are
 * raised along the way, and imported and skipped together make up the number read.
 */
#include "readerfiles/stickreaderdata.h"

#include <cmath>
#include <optional>

#include "common/animal/growth.h"
#include "common/animal/mastitishalves.h"
#include "common/animal/parentinformation.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/animalagetext.h"
#include "readerfiles/blockcommits.h"
#include "readerfiles/headedcsv.h"
#include "readerfiles/importerrorlog.h"
#include "readerfiles/stickreaderposting.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProc = kStickReaderProcedure;

// A reading's value with one decimal; an empty one is 0. One that is no number,
// or more than its field holds, is no reading: rather than taken as 0, its
// category of the row is refused with what was read.
Decimal oneDecimal(WRK2::Record& row, ReaderCategory category, std::string_view what, std::string_view text,
                   int digits)
{
    // Zero with one decimal is returned for an empty value as well as for a refused one. The two
    // are told apart only by the rejection recorded in the row.
    const Decimal none = Decimal::fromUnits(0, 1);
    if (text.empty()) return none;
    const std::string read(text);
    const auto d = Decimal::parse(text);
    if (!d) {
        recordRejection(row, category, "The " + std::string(what) + " Read is not a Number (" + read + ")");
        return none;
    }
    const auto fitted = d->tryFitted({digits, 1});
    if (!fitted) {
        // The limit quoted to the user follows from the field's size: 5 digits with one decimal
        // give 9999.9, and 3 digits give 99.9.
        const std::string most = std::string(static_cast<std::size_t>(digits - 1), '9') + ".9";
        recordRejection(row, category,
                        "The " + std::string(what) + " Read (" + read + ") is out of Range (-" + most + " to " + most + ")");
        return none;
    }
    return *fitted;
}

// Adds a pregnancy problem to the row's memo on a new line and withdraws its selection. The memo
// is cut at 1000 characters, so the earliest messages survive. Each call raises the warnings by
// one, so a row with no mating and a result of 7 adds two.
void warn(WRK2::Record& row, StickReaderCounts& counts, const std::string& text)
{
    std::string memo = row.Rejections;
    if (!memo.empty()) memo += "\r\n";
    memo += text;
    row.Rejections = memo.substr(0, 1000);
    row.PDE_SELECT = 0;
    row.PDEWARNERR = 1;
    ++counts.warnings;
}

void diagnosis(DataContext& ctx, const ADAMD::Record& animal, WRK2::Record& row, const std::string& result,
               StickReaderCounts& counts)
{
    // Ticked first because warn takes the tick away; set at the end, it would select a refused row
    // again.
    row.PDE_SELECT = 1;
    auto cycle = ctx.access<ADREP02A>();
    cycle->clear();
    cycle.rec().ANIMNUMB = animal.ANIMNUMB;
    cycle.rec().LACTNUMB = animal.LACTNUMB;
    // The range covers this animal in its current lactation, and only the first record found in it
    // is used. A mating of an earlier lactation is never taken for the result.
    cycle->setRange(ADOES::ANIMLACTNUMBMATDATETIME2DK, 2);
    std::string label;
    if (cycle->next() == 0 && !cycle.rec().MATDATE.isNull()) {
        const ADOES::Record& m = cycle.rec();
        row.MATDATE = m.MATDATE;
        row.OESNUMB = m.OESNUMB;
        row.SRVSIREIDENNUMB = common::identityOfAnimal(ctx, m.SIRENUMB);
        // The first empty diagnosis date decides which diagnosis this will be: with PDDATE filled
        // and PDDATE2 empty the label is 2PD and SEQNUMB below becomes 2. With all three filled
        // the label stays empty and SEQNUMB is 0.
        if (m.PDDATE.isNull()) label = "1PD";
        else if (m.PDDATE2.isNull()) label = "2PD";
        else if (m.PDDATE3.isNull()) label = "3PD";
        else warn(row, counts, "There is already 3-PD Results Associate with the Latest Mating of this Animal");
        row.MATINGS = reproduction::matingsOfLactation(ctx, animal.ANIMNUMB, animal.LACTNUMB);
    } else {
        warn(row, counts, "This Animal does Not have a Mating Record to be Associated with the PDE Result");
    }
    // A result that is no number is as invalid as one out of range.
    const std::optional<long> n = readWhole(result);
    // 0 gives O, 1 to 6 give P and 9 gives R. The results 7 and 8 and anything that is no number
    // fall through to the warning, which leaves the status unset, so maySelect refuses the row as
    // well.
    if (n && *n == 0) {
        row.PREGSTS = "O";
        row.SELECTED = 2;
    } else if (n && *n >= 1 && *n <= 6) {
        row.PREGSTS = "P";
        row.SELECTED = 1;
        // Needs EVALDATE, which addWorkRow sets before it calls diagnosis, and the mating date
        // found above. A mating on 1 March read on 10 April gives 40 days. A reading dated before
        // the mating gives 0, as a negative number would wrap in the unsigned field.
        if (!row.MATDATE.isNull() && !row.EVALDATE.isNull())
            row.DAYSINLAMB = static_cast<std::uint16_t>(std::max(0, row.EVALDATE - row.MATDATE));
    } else if (n && *n == 9) {
        row.PREGSTS = "R";
        row.SELECTED = 3;
    } else {
        warn(row, counts, "The Number of Potensial Siblings (Pregnancy Status) is Invalid (" + result + ")");
    }
    row.ATTCODE = label;
    row.SEQNUMB = label == "1PD" ? 1 : label == "2PD" ? 2 : label == "3PD" ? 3 : 0;
}

// Fills in the newest stored weight and scores beside the new reading. Each lookup is ranged on
// the animal alone and takes the first record; where there is none, the fields stay as they were
// when the row was cleared.
void previousMeasurements(DataContext& ctx, std::uint32_t animal, WRK2::Record& row)
{
    auto mass = ctx.access<ADWGHT99>();
    mass->clear();
    mass.rec().ANIMNUMB = animal;
    mass->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    if (mass->next() == 0) {
        row.PREVMASS = mass.rec().WEIGHT;
        row.PRVWGHTYPE = common::ReturnExtWeighType(mass.rec().WGHTYPE);
        row.PRVWMDATE = mass.rec().MEASDATE;
    }
    auto bcs = ctx.access<ADCDSC99>();
    bcs->clear();
    bcs.rec().ANIMNUMB = animal;
    bcs->setRange(ADACSZ::ANIMNUMBEVALDATEDK, 1);
    if (bcs->next() == 0) {
        row.PRVCONDSCORE = bcs.rec().CONDSCORE;
        row.PRVBCSEDATE = bcs.rec().EVALDATE;
    }
    auto fam = ctx.access<ADGRW08AZ>();
    fam->clear();
    fam.rec().ANIMNUMB = animal;
    fam->setRange(ADAFSZ::ANIMNUMBEVALDATEDK, 1);
    if (fam->next() == 0) {
        row.PRVFAMACHA = fam.rec().FAMACHA;
        row.PRVFAMEDATE = fam.rec().EVALDATE;
    }
    auto dag = ctx.access<ADGRW09AZ>();
    dag->clear();
    dag.rec().ANIMNUMB = animal;
    dag->setRange(ADDAGZ::ANIMNUMBEVALDATEDK, 1);
    if (dag->next() == 0) {
        row.PRVDAGSCORE = dag.rec().DAGSCORE;
        row.PRVDAGEDATE = dag.rec().EVALDATE;
    }
}

// Copies the animal's parents and groups into the row. A group's text is looked up only when its
// number is not 0, while number and date are copied in either case, so a row without a group keeps
// an empty text beside a 0.
void linksOf(DataContext& ctx, const ADAMD::Record& animal, WRK2::Record& row)
{
    const common::ParentIdentities parents = common::parentIdentities(ctx, animal.ANIMNUMB);
    row.SIREIDENNUMB = parents.sire;
    row.BDAMIDENNUMB = parents.dam;
    if (animal.BRDGNUMB != 0) row.BRD_GROUP = common::GetExtBreedingGroup(ctx, animal.BRDGNUMB);
    row.BGNUMB = animal.BRDGNUMB;
    row.BGRPDATE = animal.BGDATE;
    if (animal.PRODNUMB != 0) row.PRODGROUP = common::GetExtProductionGroup(ctx, animal.PRODNUMB);
    row.PGNUMB = animal.PRODNUMB;
    row.PRODDATE = animal.PGDATE;
    if (animal.FEEDNUMB != 0) row.FEEDGROUP = common::GetExtFeedingGroup(ctx, animal.FEEDNUMB);
    row.FGNUMB = animal.FEEDNUMB;
    row.FEEDDATE = animal.FGDATE;
    if (animal.WISA != 0) row.WISACODE = common::GetExtUserCodeData(ctx, animal.WISA);
    row.WISANUMB = animal.WISA;
    row.WISADATE = animal.WISADATE;
}

// One line of the file, still as text, so that an empty value can be told from a 0 and a refusal
// can quote what was read.
struct Reading {
    std::string eid, vid, date, pd, type, mass, score, famacha, dag;
};

Reading readingOf(const HeadedCsvFile& f)
{
    // The values are matched to the members of Reading by position, so both lists must keep the
    // same order. All members are strings, and a swap would compile without complaint.
    return {f.value("EID", 24),     f.value("VID", 14),    f.value("DATE", 10),
            f.value("PD RESULT", 1), f.value("W-TYPE", 1), f.value("W-MASS", 7),
            f.value("C.SCORE", 4),  f.value("FAMACHA", 1), f.value("DAG SCORE", 1)};
}

// The animal of the reading, or the refusal held for the error log.
std::optional<ADAMD::Record> matchAnimal(DataContext& ctx, BlockCommits& blocks, const Reading& r, Date today)
{
    // The tests run from the tag to the animal to the date, and the first that fails supplies the
    // message. `identity` is the name the log shows: the reader's VID before an animal is found,
    // and the stored identity afterwards. When no animal has the tag it stays empty, and the VID
    // appears in the message instead.
    std::string identity, message;
    std::optional<ADAMD::Record> found;
    if (r.eid.empty()) {
        identity = r.vid;
        message = "A RFID Number was Not Supplied";
    } else if (!isAllDigits(r.eid)) {
        identity = r.vid;
        message = "The RFID Tag Number is not Numeric: " + r.eid;
    } else {
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ELTNUMB = r.eid;
        if (a->fetch(ADAMD::ELTNUMBK) != 0) {
            message = "Cannot Locate an Animal with EID Number: " + r.eid + " (" + r.vid + ")";
        } else if (clip(a.rec().IDENNUMB) != clip(r.vid)) {
            // Both numbers must agree: a tag that leads to an animal with another visible number
            // is refused, so that the reading is not booked on the wrong animal.
            identity = a.rec().IDENNUMB;
            message = "The VLK VID is not the same as the Tru-Test VID (" + r.vid + ")";
        } else if (!trimmed(r.date).empty() && readDayMonthYear(r.date).isNull()) {
            // A date given that is no day (31/02) is refused, not taken as none.
            identity = a.rec().IDENNUMB;
            message = "The Date Recorded is not a Valid Date (dd/mm/yyyy): " + r.date;
        } else if (readDayMonthYear(r.date) > today) {
            // A reading of a day still to come would stand before every
            // later weighing, score and diagnosis of the animal.
            identity = a.rec().IDENNUMB;
            message = "The Date Recorded cannot be a Date in the Future: " + r.date;
        } else {
            // The optional holds its own copy of the record, so it remains valid after the table
            // access ends with this block.
            found = a.rec();
        }
    }
    if (!found) addImportError(blocks, ctx, {0, identity, message, {}}, kProc, 6, 7);
    return found;
}

// The animal's work row, held for the block.
void addWorkRow(DataContext& ctx, BlockCommits& blocks, const HeadedCsvFile& f, const Reading& r,
                const ADAMD::Record& animal, Date today, std::uint16_t ewes, StickReaderCounts& counts)
{
    auto work = ctx.access<WRK02TAB>();
    work->clear();
    WRK2::Record& row = work.rec();
    // The walks that count and refresh the work table follow INTNUMBK, so with the animal's number
    // here they meet the rows in that order.
    row.INTNUMB = animal.ANIMNUMB;
    row.ANIMNUMB = animal.ANIMNUMB;
    row.STRSORT = animal.IDENNUMB;
    row.IDENNUMB = animal.IDENNUMB;
    row.FLKNUMB = animal.HRDNUMB;
    row.BRDCODE = animal.BRDCODE;
    row.BRTDATE = animal.BRTDATE;
    row.LAMBDATE = animal.LASTCALFDATE;
    row.LACTNUMB = animal.LACTNUMB;
    // Without a birth date the age is 0. The clamp does the same for a birth date after today and
    // stops at 65535, the most an unsigned 16-bit value holds, before the cast could wrap.
    row.AGEDAYS = animal.BRTDATE.isNull() ? 0 : static_cast<std::uint16_t>(std::clamp(today - animal.BRTDATE, 0, 65535));
    row.AGE = assignString(animalAgeText(ctx, animal, today, ewes, 0, kProc, 14), 5);
    // Must come before diagnosis, which subtracts the mating date from it.
    row.EVALDATE = readDayMonthYear(r.date);
    // Text that is no whole number becomes 0 here. diagnosis is given the text itself and not this
    // number, or an unreadable result would pass for a true 0.
    row.MULTPROG = static_cast<std::uint8_t>(readWhole(r.pd).value_or(0));
    row.WGHTYPE = static_cast<std::uint8_t>(readWhole(r.type).value_or(0));
    row.FAMACHA = static_cast<std::uint8_t>(readWhole(r.famacha).value_or(0));
    row.DAGSCORE = static_cast<std::uint8_t>(readWhole(r.dag).value_or(0));
    // A reading without a PD result (the animal only weighed or scored) is
    // no diagnosis: read as 0 it would post the ewe as open.
    if (f.has("PD RESULT") && !trimmed(r.pd).empty()) diagnosis(ctx, animal, row, r.pd, counts);
    previousMeasurements(ctx, animal.ANIMNUMB, row);
    linksOf(ctx, animal, row);
    row.RFQSTATUS = animal.RFQSTATUS;
    row.LFQSTATUS = animal.LFQSTATUS;
    const common::MastitisHalves halves =
        common::newestMastitisHalves(ctx, animal.ANIMNUMB, animal.LACTNUMB, kProc, 3, 4);
    // Set after the statuses were copied from the animal, so that a half found to have mastitis
    // replaces the copied value. Each half is judged by itself, and the other keeps its copied
    // status.
    if (halves.right) row.RFQSTATUS = "M";
    if (halves.left) row.LFQSTATUS = "M";
    row.WGH_SELECT = f.has("W-MASS") ? 1 : 0;
    row.BCS_SELECT = f.has("C.SCORE") ? 1 : 0;
    row.FAM_SELECT = f.has("FAMACHA") ? 1 : 0;
    row.DAG_SELECT = f.has("DAG SCORE") ? 1 : 0;
    row.WEIGHT = oneDecimal(row, ReaderCategory::Weight, "Mass", r.mass, 5);
    row.CONDSCORE = oneDecimal(row, ReaderCategory::Condition, "Body Condition Score", r.score, 3);
    // The row is given to the block and not written on its own, which makes it part of the same
    // block as the log entries.
    blocks.hold(work.manager(), 5, "WRKTAB02", "Unable to Add Work Table record");
    ++counts.imported;
}

}  // namespace

// Takes day, month and year in that order, with one or two digits for the day and month: 5/3/2024
// is 5 March 2024. Text without two slashes, or with a part that is no whole number, gives a null
// date, and so does empty text.
Date readDayMonthYear(std::string_view text)
{
    text = trimmed(text);
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) return Date();
    const auto day = readWhole(text.substr(0, first));
    const auto month = readWhole(text.substr(first + 1, second - first - 1));
    const auto year = readWhole(text.substr(second + 1));
    // The year must be four characters long. In 05/03/2024 the second slash is at index 5 of 10
    // characters, leaving 10 - 5 - 1 = 4; 05/03/24 leaves 2 and is refused. A third slash makes
    // the last part too long or unreadable.
    if (!day || !month || !year || text.size() - second - 1 != 4) return Date();
    return Date::fromYmd(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
}

namespace {

void readStickReaderFile(DataContext& ctx, const std::filesystem::path& file, Date today,
                         const std::function<void(int)>& progress, StickReaderImport& result)
{
    HeadedCsvFile f;
    if (!f.open(file)) {
        result.fileError = f.error();
        return;
    }
    // The first list names the tag columns, the second the further columns; addWorkRow asks with
    // has which of the measurement columns the file brought.
    const HeadingSearch search{{"EID", "VID"},
                               {"DATE", "TIME", "PD RESULT", "W-TYPE", "W-MASS", "C.SCORE", "FAMACHA", "DAG SCORE"},
                               true, 10, 80};
    if (!f.findHeadings(search)) {
        result.fileError = f.error();
        return;
    }
    result.headingsFound = true;
    // A file that cannot be read to its end imports no reading at all, and
    // the readings imported before stay in the window; a file that passed
    // its check replaces them.
    if (!f.readsThrough()) {
        result.fileError = unreadableFileText(f.error());
        return;
    }
    // Both tables are emptied only after the file has passed every check above. Earlier returns
    // leave the window's rows and log untouched.
    common::EMPTYWORKTABLE01(ctx, kProc);
    common::EMPTYWORKTABLE02(ctx, kProc);
    const std::uint16_t ewes = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    // One BlockCommits serves both tables, so log entries and work rows are committed in the same
    // blocks.
    BlockCommits blocks(ctx, Writes::WorkOnly, kProc, 1, 2, "WRKTAB01,WRK02TAB", static_cast<int>(kReaderBlock));
    while (f.next()) {
        const int block = blocks.nextRow();
        if (progress) progress(block);
        ++result.counts.read;
        const Reading r = readingOf(f);
        if (const auto animal = matchAnimal(ctx, blocks, r, today))
            addWorkRow(ctx, blocks, f, r, *animal, today, ewes, result.counts);
        else
            ++result.counts.skipped;
    }
    // The last block is usually not full, and its held rows are written by this call.
    blocks.finish();
    // A fault on this second pass still sets the file error, which keeps runStickReaderImport from
    // archiving the file.
    if (f.failed()) result.fileError = unreadableFileText(f.error());
    // Position 0 puts the bar back after the last block.
    if (progress) progress(0);
}

}  // namespace

StickReaderImport importStickReaderData(DataContext& ctx, const std::filesystem::path& file, Date today,
                                        const std::function<void(int)>& progress)
{
    StickReaderImport result;
    // Declared before the scope and so destroyed after it: the larger page caches stay held until
    // the scope has closed.
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    // The run's blocks are savepoints of one scope of the work rows, which
    // lock nothing of the data set: a cancel rolls the rows and the log
    // back to what the window held before.
    WriteScope whole(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(whole, ctx, kProc, 8, "WRKTAB01,WRK02TAB");
    // A file error comes back in `result` and not as an exception, so the commit below is reached
    // in that case too. Only a throw, such as a cancel from `progress`, passes it by.
    readStickReaderFile(ctx, file, today, progress, result);
    common::commitOrHalt(whole, ctx, kProc, 9, "WRKTAB01,WRK02TAB");
    return result;
}

}  // namespace vlk::readerfiles
