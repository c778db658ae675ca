/*
 * Reads a tag file line by line and turns each line that has both a tag and an identity into a
 * selected row of WRKTAB02 or a refusal in WRKTAB01. The file is read twice, first to find out
 * whether it can be read to its end, then to build the rows. lineRefusal decides a line's fate
 * from the animal, its status and its tag; the animals themselves are only read. Writes go in
 * blocks, each with its own write scope, so a cancel has to empty the tables as well as drop the
 * open block. offerArchiveMove works apart from this, on the file alone.
 */
#include "batch/groups/tagfileimport.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <optional>

#include "batch/groups/groupbatchfilter.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/csvfile.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::size_t kTagRoom = 24;   // WRK2:ELTNUMB and ADAMD:ELTNUMB
constexpr std::uint32_t kBlock = 100;  // lines read between commits

// Blanks alone give an empty text. They are caught first because substr throws when it is started
// at npos.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Blanks go from anywhere in the tag, not just its ends: "982 000 12" becomes "98200012".
std::string withoutBlanks(std::string_view tag)
{
    std::string figures;
    for (const char c : tag)
        if (c != ' ') figures += c;
    return figures;
}

bool allFigures(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// n counts from 0. A line with too few fields gives an empty text here, which the import then
// skips like a blank one.
std::string field(const std::vector<std::string>& fields, std::size_t n)
{
    // Each field holds 80 characters at most.
    return n < fields.size() ? fields[n].substr(0, 80) : std::string();
}

std::optional<ADAMD::Record> animalOf(DataContext& ctx, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AA>();
    a->clear();
    // At most 14 characters take part in the lookup, so a longer identity is searched by its first
    // 14.
    a.rec().IDENNUMB = std::string(identity.substr(0, 14));
    if (a->fetch(ADAMDA::IDENNUMBK) != 0) return std::nullopt;
    // Returned as a copy, so the caller's animal stays as it was read when the alias is used for
    // the next line.
    return a.rec();
}

// Why the line is refused, or nullopt with its row built.
std::optional<std::string> lineRefusal(DataContext& ctx, const std::string& identity, const std::string& tag,
                                       WRK2::Record& row)
{
    // The tests run in the order animal, status, tag. A line that fails several is logged with the
    // first reason, and row is left untouched by a refusal.
    const std::optional<ADAMD::Record> animal = animalOf(ctx, identity);
    if (!animal) return "There is not a Master Animal Record for this Identity Number";
    const common::SystemCodeRead status = common::FindSystemCodeNumber(ctx, animal->INHRDSTATUS);
    if (status.code != "000" && status.code != "001")
        return "This Animal is not an Active Animal in the Flock (" + std::string(clip(status.description)) + ")";
    const std::optional<std::string> stored = importedTag(tag);
    if (!stored) return importedTagRefusal(tag);
    // This assigns the whole row, so the fields below have to be set after it or they would be
    // overwritten.
    row = tagBatchRow(ctx, *animal, Date::today());
    row.SELECTED = 1;
    row.ELTNUMB = *stored;
    // The animal's present tag is kept beside the new one for the change log, because posting
    // replaces it on the animal.
    row.ELTNUMB_ORIG = animal->ELTNUMB;
    row.SUBGRPNUM = 0;
    row.SUBGRPCDE.clear();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> importedTag(std::string_view tag)
{
    std::string figures = withoutBlanks(tag);
    // The length is taken after the blanks are gone: 24 figures written in groups fit, 25 do not.
    if (!allFigures(figures) || figures.size() > kTagRoom) return std::nullopt;
    return figures;
}

// Repeats importedTag's tests to tell its two refusals apart: 25 figures are called too long, 25
// characters with a letter among them not numeric. The message shows the tag with its inner
// blanks, as the file has it.
std::string importedTagRefusal(std::string_view tag)
{
    const std::string figures = withoutBlanks(tag);
    const std::string shown(clip(tag));
    // All figures, only too many of them: said as such, not as a tag that is not numeric.
    if (allFigures(figures) && figures.size() > kTagRoom)
        return "The RFID Tag Number for this Animal is longer than " + std::to_string(kTagRoom) + " Figures (" + shown +
               ")";
    return "The RFID Tag Number for this Animal is not Numeric (" + shown + ")";
}

TagImport ImportAgridentAPR600CSVFile(DataContext& ctx, const std::filesystem::path& file, WorkerProgress* progress)
{
    TagImport done;
    // A local, so the hold lasts until the import returns or throws.
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    // Emptied before the file is opened, so a file that fails leaves no earlier rows in the list.
    // WRKTAB01 is emptied only after the read-through, and keeps its lines when the file fails
    // before that.
    common::EMPTYWORKTABLE02(ctx, TagImportProcedure);
    CsvReader reader;
    if (!reader.open(file)) {
        done.fileError = reader.error();
        return done;
    }
    // Read through first: a file that cannot be read to its end puts none
    // of its tags in the list, however many lines came before the fault.
    std::vector<std::string> fields;
    while (reader.next(fields)) {
    }
    // Opening the file again brings the reader back to the first line for the second read.
    if (reader.failed() || !reader.open(file)) {
        done.fileError = reader.error();
        return done;
    }
    common::EMPTYWORKTABLE01(ctx, TagImportProcedure);
    auto rows = ctx.access<WRKTAB02>();
    auto lines = ctx.access<WRKTAB01>();
    // Optional so that one variable can carry a series of scopes: emplace destroys the scope just
    // committed and builds the next.
    std::optional<WriteScope> block;
    const auto begin = [&](std::uint16_t step) {
        block.emplace(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(*block, ctx, TagImportProcedure, step, "WRK02TAB");
    };
    begin(3);
    if (progress) progress->cycleAt(static_cast<int>(kBlock));
    std::uint32_t inBlock = 0;
    try {
        while (reader.next(fields)) {
            if (progress) progress->step();
            if (++inBlock == kBlock) {
                common::commitOrHalt(*block, ctx, TagImportProcedure, 4, "WRK02TAB");
                inBlock = 0;
                begin(4);
            }
            // Counted before the blank test, so received can be more than recorded and rejected
            // together.
            ++done.received;
            const std::string tag = field(fields, 3);
            const std::string identity = field(fields, 4);
            if (trimmed(tag).empty() || trimmed(identity).empty()) continue;
            WRK2::Record row;
            if (const auto refusal = lineRefusal(ctx, identity, tag, row)) {
                // The sort text built from this ends in 100000 plus the refusals so far. The tenth
                // refusal gets 100009 and the eleventh 100010, which sort correctly as text, where
                // a plain 9 would come after 10.
                const std::string logged = identity.substr(0, 15);
                lines->clear();
                lines.rec().IDENNUMB = logged.substr(0, 14);
                // The identity orders the lines, then the order they were logged in.
                lines.rec().STRSORT = logged + " " + std::to_string(100000 + done.rejected);
                lines.rec().ERRORMSG = refusal->substr(0, 125);
                if (const int rc = lines->tryInsert(); rc != 0)
                    common::GLOBALERRORHANDLER(ctx, TagImportProcedure, 7, 1, rc, "WRKTAB01",
                                               common::readErrorText(ctx, rc), "Unable to Add Memory Queue record");
                // Raised only after the line is stored, since the sort text above uses the count
                // as it stood before.
                ++done.rejected;
                continue;
            }
            rows->clear();
            rows.rec() = row;
            if (const int rc = rows->tryInsert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, TagImportProcedure, 5, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                           "Unable to Add Work Table Record");
            ++done.recorded;
        }
    } catch (const WorkCancelled&) {
        // The blocks already committed go too: a cancelled import lists nothing.
        block.reset();
        // The open scope is dropped first, so its uncommitted lines are gone and the emptying runs
        // outside it, as it does at the start of the import.
        common::EMPTYWORKTABLE02(ctx, TagImportProcedure);
        common::EMPTYWORKTABLE01(ctx, TagImportProcedure);
        throw;
    }
    // Commits what came after the last full block. A scope is open here even for a file without
    // lines, because begin ran before the loop.
    common::commitOrHalt(*block, ctx, TagImportProcedure, 4, "WRK02TAB");
    done.fileError = reader.error();
    return done;
}

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lowered(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void tellWarning(UserPort& port, const std::string& text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace

bool offerArchiveMove(UserPort& port, const std::filesystem::path& file, const std::filesystem::path& importFolder,
                      const std::filesystem::path& archiveFolder)
{
    namespace fs = std::filesystem;
    // Compared as normalised text, so "tags/./old" equals "tags/old". Nothing is asked when there
    // is nowhere to move the file.
    if (archiveFolder.empty() || fs::path(archiveFolder).lexically_normal() == fs::path(importFolder).lexically_normal())
        return false;
    if (!port.askYesNo("Can the Imported File be Moved to the Archive Folder", "Question", true)) return false;
    const fs::path name = file.filename();
    const fs::path destination = archiveFolder / name;
    // The two lengths are added up: a folder of 200 characters takes a name of 55, while one of 56
    // makes 256 and is refused.
    if (archiveFolder.string().size() + name.string().size() >= 256) {
        tellWarning(port, "The Destination Folder + File Name is more than 255 Characters\r\rThe Imported File was "
                          "therefore not moved to the Archive Folder");
        return false;
    }
    // Catches what the first comparison lets through, such as folders that differ only in letter
    // case or a relative path beside an absolute one. Without it the file could be moved onto
    // itself.
    if (lowered(fs::absolute(destination).lexically_normal().string()) ==
        lowered(fs::absolute(file).lexically_normal().string())) {
        tellWarning(port, "The Archive Folder is the same as the Import Folder.\r\rThe Imported file was NOT Moved to "
                          "the Archive Folder.");
        return false;
    }
    // An older file of the name is replaced as the new one takes its place:
    // removed first, it would be lost whenever the move then failed.
    if (const std::error_code ec = Folders::moveFileReplacing(file, destination)) {
        // The move reports failure through the error code, whose number and text are shown to the
        // user.
        tellWarning(port, "Unable to Move the Imported File to an Archive Folder:\rError: " + std::to_string(ec.value()) +
                              " - " + ec.message());
        return false;
    }
    return true;
}

}  // namespace vlk::batch
