/*
 * Imports the animals of a delimited text file into a flock. Each line is checked, cut to the
 * column widths and staged in WRKTAB12; then the master records are imported, the pedigrees linked
 * and the breed composition rebuilt, in that order. Rights, flock and heading are tested before
 * anything is written, and one outer write scope holds all the rest, so an import is kept whole or
 * not at all. Counts, refusals and the log of doubtful values travel through the passes in one
 * AnimalImportOutcome, which the summary text is made from.
 */
#include "exchange/animalinformation.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "batch/groups/breedcomposition.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "exchange/notificationexport.h"
#include "dictionary/generated/WRKTAB12.h"
#include "runtime/csvfile.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

namespace {

constexpr std::string_view kProcedure = kAnimalInformation;

// Digits with a sign and a decimal point, blanks around: what reads as a number.
bool numberText(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    // At least one digit is required, so a lone sign or point is no number. "12." and ".5" pass;
    // "1.2.3", "1e5" and "12 3" do not.
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Whether a registry number has more digits than the registry's ten before
// any decimal point, its sign and leading zeros left out: staged, it would
// be cut into another animal's number.
bool pastTheRegistryField(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    // Without a point, find gives npos and the whole text stays. "0012345678901.5" becomes
    // "0012345678901", whose first digit other than zero is at position 2; eleven digits remain,
    // which is one too many. A number of zeros alone is not too long.
    text = text.substr(0, text.find('.'));
    const std::size_t first = text.find_first_not_of('0');
    return first != std::string_view::npos && text.size() - first > 10;
}

// The first `width` characters of the field's left-justified text.
std::string taken(std::string_view field, std::size_t width)
{
    // Blanks are taken off before the cut, so leading blanks do not use up the width.
    const std::string_view text = trimmed(field);
    return std::string(text.substr(0, width));
}

double numberOf(std::string_view text)
{
    // The check comes first because strtod alone would also accept forms such as "1e5" or "nan";
    // those give zero here, as a blank does. The copy is needed since strtod wants a terminated
    // string and a view has none.
    return numberText(text) ? std::strtod(std::string(trimmed(text)).c_str(), nullptr) : 0.0;
}

// dd/mm/yyyy; anything else gives no date.
Date dateOf(std::string_view field)
{
    // The cut to ten characters lets a date with a time behind it pass: "31/12/2020 00:00" is read
    // as 31/12/2020.
    const std::string text = taken(field, 10);
    int d = 0;
    int m = 0;
    int y = 0;
    // Catches a character left over after the year: "01/02/20x1" reads the year as 20 and then
    // matches the x, which makes four values instead of three and so no date.
    char tail = 0;
    if (text.size() != 10 || text[2] != '/' || text[5] != '/'
        || std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &d, &m, &y, &tail) != 3)
        return {};
    const Date date = Date::fromYmd(y, m, d);
    // Day and month are compared with what was written, so a date such as 31/02 cannot pass as
    // some other day.
    return date.isValid() && date.day() == d && date.month() == m ? date : Date{};
}

// A date written that is no day (31/02, 00/13) is staged as none; the line
// says so, since an animal's leaving hangs on its dates.
void logDatesThatAreNoDay(const ResultRecord& f, const WRKC::Record& r, ImportLog& log)
{
    // The positions are those that stageLine reads with dateOf; a date column added there needs
    // its entry here to be logged. The line must be staged first, since the log entry carries the
    // staged registry number.
    static constexpr std::pair<std::size_t, std::string_view> kDates[] = {
        {12, "Ownership"}, {13, "Sold"}, {16, "Birth"}, {17, "Death"}, {42, "Inspection"}, {44, "Cancellation"}};
    for (const auto& [field, name] : kDates) {
        const std::string text = taken(f[field], 10);
        // An empty field is simply no date and is not logged.
        if (!text.empty() && !dateOf(text).isValid())
            log.push_back({std::string(clip(r.ANIMIDEN)),
                           "Invalid " + std::string(name) + " Date: " + text + " - the Date was Left Blank"});
    }
}

// A parent's registry number longer than its field would be staged cut into
// another animal's number, and the animal linked to that one: it is staged
// as none, and the line says so.
void leaveOutParentsPastTheirField(const ResultRecord& f, WRKC::Record& r, ImportLog& log)
{
    // Runs after stageLine, which has already put the shortened number into the record; this takes
    // it out again. The animal itself is still staged, just without that parent.
    for (const auto& [field, parent] : {std::pair<std::size_t, std::string_view>{25, "Sire"}, {28, "Dam"}}) {
        const std::string number(trimmed(f[field]));
        if (!pastTheRegistryField(number)) continue;
        if (field == 25)
            r.SIREREGNUMB = std::string();
        else
            r.BDAMREGNUMB = std::string();
        log.push_back({std::string(clip(r.ANIMIDEN)), "Invalid " + std::string(parent) +
                                                          " Registration Number: " + number + " - the " +
                                                          std::string(parent) + " was Left Blank"});
    }
}

// Copies the fields by their fixed positions, cutting each text to its width. Positions 9 and 48
// to 52 are not staged. The record must have been cleared beforehand, as those columns are not set
// here.
void stageLine(const ResultRecord& f, WRKC::Record& r)
{
    r.GENERASIE = taken(f[0], 1);
    r.ANIMIDEN = NormaliseRegistryNumber(taken(f[1], 10));
    r.BREEDCODE = taken(f[2], 3);
    r.GENDER = taken(f[3], 1);
    r.FDM = taken(f[4], 4);
    r.YEARCODE = taken(f[5], 4);
    // Blank or unreadable text gives 0 and a negative number is raised to 0. Four characters can
    // give 9999 at most, which fits the unsigned 16 bits.
    const double sequence = std::round(numberOf(taken(f[6], 4)));
    r.SEQNUMB = sequence < 0 ? 0 : static_cast<std::uint16_t>(sequence);
    r.REGCOMM = taken(f[7], 4);
    r.ANIMIDNUMB = taken(f[8], 15);
    // Through the same normalising as the animal's number: a breeder code that is no number is
    // staged as "0", an empty one as empty.
    r.BREEDER = NormaliseRegistryNumber(taken(f[10], 8));
    r.OWNER = NormaliseRegistryNumber(taken(f[11], 8));
    r.OWNDATE = dateOf(f[12]);
    r.SOLDDATE = dateOf(f[13]);
    r.PREFIX = taken(f[14], 18);
    r.NAME = taken(f[15], 28);
    r.BRTDATE = dateOf(f[16]);
    r.DIEDDATE = dateOf(f[17]);
    // Kept as a whole number: "4.75" is staged as 5.
    r.BRTMASS = Decimal::fromInt(static_cast<std::int64_t>(std::round(numberOf(taken(f[18], 4)))));
    r.BMRELIB = taken(f[19], 1);
    r.BRTSTATUS = taken(f[20], 3);
    r.TWINWITH = taken(f[21], 1);
    r.M_SECTION = taken(f[22], 3);
    {
        // Read as a number, as the registry's column is declared.
        char text[32] = "";
        // The %g form drops needless zeros, so "07.0" is staged as "7". A blank or a text that is
        // no number becomes "0", not empty.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(static_cast<float>(numberOf(f[23]))));
        r.S_SECTION = taken(text, 3);
    }
    r.SIREIDNUMB = taken(f[24], 15);
    r.SIREREGNUMB = NormaliseRegistryNumber(taken(f[25], 10));
    r.MSINDIC = taken(f[26], 2);
    r.BDAMIDNUMB = taken(f[27], 15);
    r.BDAMREGNUMB = NormaliseRegistryNumber(taken(f[28], 10));
    r.BLDDNANUMB = taken(f[29], 10);
    r.ANIMSTATUS = taken(f[30], 4);
    r.NFR = taken(f[31], 2);
    r.IDMETHOD1 = taken(f[32], 2);
    r.IDMETHOD2 = taken(f[33], 2);
    r.SERVCODE = taken(f[34], 2);
    r.LAMBSTATUS = taken(f[35], 2);
    r.LAMBEASE = taken(f[36], 2);
    r.ABNORMALITY1 = taken(f[37], 2);
    r.ABNORMALITY2 = taken(f[38], 2);
    r.ABNORMALITY3 = taken(f[39], 2);
    r.COLOUR = taken(f[40], 2);
    r.HORNPOLL = taken(f[41], 2);
    r.INSPECDATE = dateOf(f[42]);
    r.ACCEPTED = taken(f[43], 2);
    r.CANCELDATE = dateOf(f[44]);
    r.CANREASON = taken(f[45], 2);
    r.PERFRECORD = taken(f[46], 2);
    r.COUNTRY = taken(f[47], 4);
    r.FARMID = taken(f[53], 14);
    r.ANIMNUMB = 0;
}

// Returned by pointer so that stageAnimalInformation can replace its scope from batch to batch. It
// covers the work tables only, and a scope that cannot start halts the run under the given step.
std::unique_ptr<WriteScope> stagingScope(DataContext& ctx, std::uint16_t step)
{
    auto scope = std::make_unique<WriteScope>(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(*scope, ctx, kProcedure, step, "WRKTAB12");
    return scope;
}

bool animalHeading(const ResultRecord& first)
{
    // The second column decides, in capitals or not. The size is checked first because a line may
    // have a single field.
    return first.size() > 1 && upperAscii(first[1]).find("ANIMAL_NUMBER") != std::string::npos;
}

}  // namespace

// Brings a registry number to plain digits without sign, leading zeros or decimals: " +0012345.0"
// becomes "12345". Empty text, zero and negative numbers give an empty result, while text that is
// no number gives "0", so callers can tell the two apart.
std::string NormaliseRegistryNumber(std::string_view text)
{
    const std::string_view value = trimmed(text);
    if (value.empty()) return {};
    if (!numberText(value)) return "0";
    std::string_view digits = value;
    const bool negative = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+') digits.remove_prefix(1);
    digits = digits.substr(0, digits.find('.'));
    const std::size_t first = digits.find_first_not_of('0');
    if (negative || first == std::string_view::npos) return {};
    // Ten digits at most; what lies beyond is dropped without notice, which is why the import
    // tests the length separately with pastTheRegistryField.
    return std::string(digits.substr(first, 10));
}

std::string notAnimalInformationWarning(const std::filesystem::path& file)
{
    return "The Selected Animal Information Import File:\r\r" + file.string()
           + "\r\ris not an Animal Information File !!!";
}

// False means that the file was read and its first line is not the expected heading, and only then
// is there a warning. No file chosen, a file that does not open and an empty one all pass here;
// the import itself reports a file it cannot open.
bool CheckImportFileTypeANIMAL(const std::filesystem::path& file, std::string& warning)
{
    warning.clear();
    if (file.empty()) return true;
    CsvReader reader;
    if (!reader.open(file)) return true;
    ResultRecord first;
    if (!reader.next(first) || animalHeading(first)) return true;
    warning = notAnimalInformationWarning(file);
    return false;
}

std::string backupReminder(Date last, Date today)
{
    constexpr std::string_view proceed = "Proceed with Importing of the Animal Information ?\r";
    // Three cases: no backup known, one made today, and an earlier one, whose age is given in
    // days. For a last backup on 28/02/2023 and an import on 03/03/2023 the text says 3 days.
    if (!last.isValid())
        return "There is no Reference as to when the Last Backup was done?\r\rIt is Strongly Recommended that you do "
               "a Backup Before\ryou proceed with the Importing of the new Animal Data !!!\r\r    "
               + std::string(proceed);
    if (last == today)
        return "According to the System Parameter record the last Backup was Executed Today...\r\rIf it was not "
               "immediately before this function was started, it is Strongly Recommended\rthat you do a Backup Before "
               "you proceed with the Importing of the new Animal Data !!!\r\r                     "
               + std::string(proceed);
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", last.day(), last.month(), last.year());
    return "According to the System Parameter record the last Backup was\rExecuted on " + std::string(date)
           + " which is " + std::to_string(today.count() - last.count())
           + " Days ago...\r\rIt is Strongly Recommended that you do a Backup Before\ryou proceed with the Importing "
             "of the new Animal Data !!!\r\r    "
           + std::string(proceed);
}

std::string animalImportSummary(const AnimalImportOutcome& o)
{
    // The log's length is counted as it stands, so it takes in dates and parents left blank as
    // well as lines passed over.
    return "Animal Information Import Statistics\r\rImport Records = " + std::to_string(o.imported)
           + "\rNew Records Added = " + std::to_string(o.added) + "\rDuplicates Ignored = "
           + std::to_string(o.duplicates) + "\rTotal Records Posted = " + std::to_string(o.posted())
           + "\r\rError Log Records = " + std::to_string(o.errors.size());
}

// Expects the file to be open and WRKTAB12 to be empty. progress may be null, in which case the
// staging runs without reporting.
void stageAnimalInformation(DataContext& ctx, ResultFile& lines, AnimalImportOutcome& outcome,
                            WorkerProgress* progress)
{
    auto scope = stagingScope(ctx, 12);
    auto w = ctx.access<WRKTAB12>();
    std::uint32_t read = 0;
    if (progress) progress->cycleAt(100);
    ResultRecord line;
    while (lines.next(line)) {
        if (++read == 100) {
            read = 0;
            // The commit must come before the assignment: the new scope is started while the old
            // one still exists, and that one is destroyed only afterwards.
            common::commitOrHalt(*scope, ctx, kProcedure, 13, "WRKTAB12");
            scope = stagingScope(ctx, 13);
        }
        if (progress) progress->moveTo(static_cast<int>(read));
        // Passes over the heading, blank lines and whatever else has no number in the second
        // column, without a log entry and without counting them.
        if (line.size() < 2 || !numberText(taken(line[1], 10))) continue;
        // Counted before the length check, so a line refused for its number is among the imported
        // ones and also in the log.
        ++outcome.imported;
        // A registry number longer than its field would be staged cut into
        // another animal's number: the line is passed over with its reason.
        if (const std::string number(trimmed(line[1])); pastTheRegistryField(number)) {
            outcome.errors.push_back({number, "Invalid Registration Number: " + number});
            continue;
        }
        // Columns that stageLine does not set would otherwise keep values from the line before.
        w->clear();
        stageLine(line, w.rec());
        logDatesThatAreNoDay(line, w.rec(), outcome.errors);
        leaveOutParentsPastTheirField(line, w.rec(), outcome.errors);
        if (const int rc = w->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProcedure, 14, 1, rc, "WRKTAB12", ErrorManager::lastError().text,
                                       "Unable to Add Work Table record");
    }
    // Closes the last batch, which is usually a partial one.
    common::commitOrHalt(*scope, ctx, kProcedure, 13, "WRKTAB12");
}

bool importFlockChosen(DataContext& ctx, std::uint16_t flock)
{
    // Zero stands for no flock chosen; any other number must belong to a flock whose name can be
    // read.
    return flock != 0 && readFlockName(ctx, flock).has_value();
}

RightsList animalInformationRights()
{
    return standardRights(std::string(kAnimalInformationIntake));
}

// Each refusal returns before the write scope opens, so it leaves the work tables as they were.
// notAllowed marks missing rights, and refusal carries the text for the other cases. With progress
// given the run reports to it and can be cancelled there; without it a progress window is shown.
AnimalImportOutcome importAnimalInformation(DataContext& ctx, AccessControl& access, const std::filesystem::path& file,
                                            std::uint16_t flock, Date today, WorkerProgress* progress)
{
    AnimalImportOutcome outcome;
    if (!requireEntry(access, ctx.errors().port(), animalInformationRights(), AccessEntry)) {
        outcome.notAllowed = true;
        return outcome;
    }
    if (!importFlockChosen(ctx, flock)) {
        outcome.refusal = std::string(kNoImportFlockText);
        return outcome;
    }
    ResultFile lines(kAnimalInformationFields, 80);
    // Tells the two ways in which opening can fail apart: the flag is raised only when a first
    // line was read and turned down, otherwise the file itself was unreadable.
    bool headingRefused = false;
    if (progress) progress->setText("Transfer: " + file.string());
    if (!openResultFile(lines, file, [&](const ResultRecord& first) {
            headingRefused = !animalHeading(first);
            return !headingRefused;
        }, progress)) {
        outcome.refusal = headingRefused ? notAnimalInformationWarning(file) : unreadableImportFile(file, lines.error());
        return outcome;
    }
    // The staged rows and the passes over them touch every page of the flock:
    // held to small caches, the import's memory stays bounded by its rows.
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    // The passes' own blocks are savepoints of this one scope: an import
    // stopped anywhere, by a halt or the user's cancel, keeps nothing.
    WriteScope whole(ctx);
    common::haltUnlessStarted(whole, ctx, kProcedure, 12, "WRKTAB12");
    // Has to be set before the staging, which already adds entries; assigned later, it would throw
    // them away.
    outcome.errors = ImportLog(ctx, kProcedure);
    // Rows left by an earlier run would otherwise be imported along with this file's lines.
    common::EMPTYWORKTABLE12(ctx, kProcedure);
    common::EMPTYWORKTABLE01(ctx, kProcedure);
    // Both branches run the same passes in the same order and differ in how progress is shown, so
    // a pass added to one belongs in the other too.
    if (progress) {
        const auto phase = [progress](std::string_view text) {
            progress->setText(text);
            progress->reset();
        };
        phase("Transfer: " + file.string());
        stageAnimalInformation(ctx, lines, outcome, progress);
        // If no line had a number in its second column, the master, pedigree and breed composition
        // passes are skipped and the outcome reports zero records.
        if (outcome.imported != 0) {
            phase("Import the Master Animal Records");
            importMasterRecords(ctx, flock, today, outcome, progress);
            phase("Build the Pedigree Links...");
            linkImportedPedigrees(ctx, outcome, progress);
            phase("Clearing Breed Composition Table...");
            batch::rebuildBreedComposition(ctx, kProcedure, *progress);
            // A cancel asked as the rebuild wrote its rows is heard here.
            progress->moveTo(0);
        }
    } else {
        ProgressScope shown(ctx.errors().port(), "Import Animal Information...", 3, false);
        shown.step(0, "Transfer: " + file.string());
        stageAnimalInformation(ctx, lines, outcome);
        if (outcome.imported != 0) {
            shown.step(1, "Import the Master Animal Records");
            importMasterRecords(ctx, flock, today, outcome);
            shown.step(2, "Build the Pedigree Links...");
            linkImportedPedigrees(ctx, outcome);
            // The window's three steps end here; the breed composition is rebuilt after it has
            // finished.
            shown.finish();
            batch::rebuildBreedComposition(ctx, kProcedure);
        }
    }
    // Until this commit nothing of the import is final, the batches of the staging included.
    common::commitOrHalt(whole, ctx, kProcedure, 13, "WRKTAB12");
    return outcome;
}

}  // namespace vlk::exchange
