/*
 * Writes the animals that pass the filter to a CSV load file for the stick reader.
 * exportReaderFlockFile walks the whole master table in animal number order, lets `exported`
 * decide on each animal and turns codes, dates and tag into text with the small helpers. The
 * writer's commit comes last, and a failed write stops the loop. readerDictionaryRefusal is not
 * called from here, so the caller has to ask it first.
 */
#include "readerfiles/readerflockfile.h"

#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "readerfiles/headedcsv.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/textencoding.h"
#include "runtime/workerprogress.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

std::string dateText(Date d) { return d.isNull() ? std::string() : reproduction::messageDate(d); }

// An unknown or empty letter gives an empty field.
std::string statusText(std::string_view letter)
{
    if (letter == "P") return "Pregnant";
    if (letter == "O") return "Open";
    if (letter == "B") return "Barren";
    if (letter == "M") return "Mated";
    if (letter == "R") return "Re-Check";
    if (letter == "C") return "Cycle";
    return {};
}

template <class T>
bool outside(const std::optional<std::set<T>>& chosen, T value)
{
    // An absent set means no filter, but a set that is present and empty lets nothing through.
    return chosen && !chosen->contains(value);
}

bool exported(DataContext& ctx, const ADAMD::Record& a, const ReaderFlockFilter& f)
{
    // The tag is tested first, which spares the code lookup for animals that cannot be exported
    // anyway.
    if (clip(a.ELTNUMB).empty()) return false;
    const std::string inFlock(clip(common::GetExtSystemCodeData(ctx, a.INHRDSTATUS)));
    if (inFlock != "000" && inFlock != "001") return false;
    if (f.flock && a.HRDNUMB != *f.flock) return false;
    if (f.breed && !equalKeyText(a.BRDCODE, *f.breed)) return false;
    if (f.gender && a.GENDER != *f.gender) return false;
    return !outside(f.breedingGroups, a.BRDGNUMB) && !outside(f.productionGroups, a.PRODNUMB) &&
           !outside(f.feedingGroups, a.FEEDNUMB) && !outside(f.whereIsAnimal, a.WISA);
}

std::string groupCode(DataContext& ctx, const ADAMD::Record& a, ReaderGroup g)
{
    switch (g) {
    case ReaderGroup::Breeding: return a.BRDGNUMB ? common::GetExtBreedingGroup(ctx, a.BRDGNUMB) : std::string();
    case ReaderGroup::Production: return a.PRODNUMB ? common::GetExtProductionGroup(ctx, a.PRODNUMB) : std::string();
    case ReaderGroup::Feeding: return a.FEEDNUMB ? common::GetExtFeedingGroup(ctx, a.FEEDNUMB) : std::string();
    // Leaves the switch for the return below it, so each path out of the function returns a value;
    // a group number of 0 gives an empty field.
    case ReaderGroup::WhereIsAnimal: break;
    }
    return a.WISA ? common::GetExtUserCodeData(ctx, a.WISA) : std::string();
}

}  // namespace

std::string readerDictionaryRefusal(std::string_view code, std::string_view version)
{
    // The surrounding blanks are dropped, but the comparison is exact, so a code in lower case is
    // refused.
    const std::string c(trimmed(code));
    if (c != "TRU_TEST") return "The Dictionary: " + c + " is not supported by this function";
    const std::string v(trimmed(version));
    if (v != "XRS2") return "The Dictionary: " + c + " Version: " + v + " is not supported by this function";
    return {};
}

std::string readerEid(std::string_view tag)
{
    const std::string t(trimmed(tag));
    // No position is found both for an empty tag and for one of zeros only, so this one test turns
    // both away.
    const std::size_t figures = t.find_first_not_of('0');
    if (!isAllDigits(t) || figures == std::string::npos) return {};
    // The tag's number, not its first 15 characters: a cut would give
    // another tag's number, or only the zeros it was stored with.
    const std::string number = t.substr(figures);
    // Measured after the leading zeros are gone: 000123 becomes 123 and is padded to
    // 000000000000123, while a number of 16 figures gives an empty field.
    if (number.size() > ReaderEidFigures) return {};
    return common::LEFTPADSTRING(number, "0", ReaderEidFigures);
}

ReaderFlockExport exportReaderFlockFile(DataContext& ctx, const std::filesystem::path& file,
                                        const ReaderFlockFilter& filter, Date today, WorkerProgress* progress)
{
    ReaderFlockExport result;
    CsvWriter out;
    if (!out.open(file)) {
        result.error = out.error();
        return result;
    }
    // The order here has to match the values written per animal below; nothing else ties a value
    // to its column.
    for (std::string_view heading : {"VID", "EID", "BREED", "DOB", "GENDER", "GROUP", "LST LAM DATE", "PREG STATUS",
                                     "EXP LAM DATE", "Alert"})
        out.addField(heading, false);
    bool ok = out.endRecord();
    if (progress) progress->setText(kReaderFlockProgressText);
    const std::uint16_t ewes = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (ok && a->next() == 0) {
        // A Cancel unwinds from here: the writer, never committed, drops its file.
        if (progress) progress->step();
        // A copy, so the lookups that follow cannot disturb the values through the shared table
        // buffer.
        const ADAMD::Record animal = a.rec();
        if (!exported(ctx, animal, filter)) continue;
        std::string description;
        common::GetExtSystemCodeData(ctx, animal.GENDER, &description);
        // Only ewes are asked for a pregnancy status, and just its first letter is translated;
        // other animals get an empty field.
        const std::string status =
            animal.GENDER == ewes ? statusText(common::GetPregnancyStatus(ctx, animal.ANIMNUMB, today).substr(0, 1))
                                  : std::string();
        // Ten values for ten headings; the empty one at the end holds the place of the Alert
        // column.
        for (const std::string& value :
             {std::string(clip(animal.IDENNUMB)), readerEid(animal.ELTNUMB), std::string(clip(animal.BRDCODE)),
              dateText(animal.BRTDATE), std::string(clip(utf8Prefix(description, 12))),
              std::string(clip(groupCode(ctx, animal, filter.group))), dateText(animal.LASTCALFDATE), status,
              dateText(animal.EXPCALFDATE), std::string()})
            out.addField(value, false);
        ok = out.endRecord();
        // Counted only once the line has been written without error.
        if (ok) ++result.lines;
    }
    // The commit is tried only after a faultless loop. The error text is taken before the writer
    // is abandoned, and the count goes back to 0 because no new file stands.
    if (!ok || !out.commit()) {
        result.error = out.error();
        result.lines = 0;
        out.abandon();
    }
    return result;
}

}  // namespace vlk::readerfiles
