/*
 * Turns an animal and its ancestors into box texts and hands the same animal to the printed
 * pedigree. ViewAnimalPedigree fills one text per ancestor position by reading that master record
 * and passing it to pedigreeText, which calls femaleLines for certain gender and status codes.
 * Printing takes only the animal's number from the view: printPedigree reads the record again and
 * leaves it as one row in WRKTAB09 before the report runs. Both paths work through the caller's
 * DataContext.
 */
#include "animals/pedigreeview.h"

#include "common/animal/animalstepping.h"
#include "common/animal/breedcomposition.h"
#include "animals/masterrecordcodes.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

constexpr std::array<std::string_view, 7> kPrompts{"Animal",       "Sire",          "Dam",         "Paternal Sire",
                                                   "Paternal Dam", "Maternal Sire", "Maternal Dam"};
constexpr std::string_view kLineEnd = "\r\n";

std::string dateText(Date date)
{
    // Static, so the picture is parsed on the first call only and reused for later dates.
    static const Picture picture = *Picture::parse("@d06B");
    return std::string(clip(picture.format(date)));
}

std::string clipped(std::string_view text)
{
    return std::string(clip(text));
}

struct Code {
    std::string code, description;
};
Code codeOf(DataContext& ctx, std::uint32_t number)
{
    // A number without a code gives two empty strings, so a line built from it shows its prompt
    // alone and comparisons with its code fail.
    const auto found = codeByNumber(ctx, CodeTable::System, number);
    return found ? Code{found->code, found->description} : Code{};
}

// The services of the animal's current lactation, newest mating first.
template <class Visit>
void services(DataContext& ctx, const ADAMD::Record& animal, Visit visit)
{
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    rows.rec().ANIMNUMB = animal.ANIMNUMB;
    rows.rec().LACTNUMB = animal.LACTNUMB;
    // The range takes its animal and lactation from the record buffer, so both are set first; it
    // keeps the loop from running into other lactations.
    rows->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    while (rows->next() == 0)
        if (!visit(rows.rec())) return;
}

void femaleLines(DataContext& ctx, const ADAMD::Record& a, Date today, std::string& text)
{
    const auto line = [&text](std::string_view prompt, const std::string& value) {
        text += std::string(prompt) + value + std::string(kLineEnd);
    };
    const std::string lactation = std::to_string(a.LACTNUMB);
    if (a.LACTSTATUS == 1) {
        line(" Lactation Status: ", "Lactating - Lact. No.: " + lactation);
    } else if (a.LACTNUMB != 0) {
        line(" Lactation Status: ", "Dry - Lact. No.: " + lactation);
    } else {
        line(" Lactation Status: ", "Theave");
    }
    if (a.LACTNUMB != 0) {
        std::string lambed = dateText(a.LASTCALFDATE);
        if (a.LACTSTATUS == 1) lambed += "  DL: " + std::to_string(today.count() - a.LASTCALFDATE.count());
        line(" Last Lamb Date: ", lambed);
    }
    if (a.PREGSTATUS != 0) {
        // Zero doubles as "no service found": the line then reads just "Pregnant", without a day
        // count.
        std::uint16_t daysInLamb = 0;
        services(ctx, a, [&](const ADOES::Record& r) {
            // Returning true moves on to the next older service; the first one with a mating date,
            // a PDDATE and a nonzero PDRESULT ends the walk. The days run from its OESDATE, not
            // from the mating date.
            if (r.MATDATE.isNull() || r.PDDATE.isNull() || r.PDRESULT == 0) return true;
            daysInLamb = common::dayDifference(r.OESDATE, today);
            return false;
        });
        line(" Pregnancy Status: ", daysInLamb != 0 ? "Pregnant  DiL: " + std::to_string(daysInLamb) : "Pregnant");
        line(" Exp Lamb Date: ", dateText(a.EXPCALFDATE));
        if (a.LACTSTATUS != 0) line(" Proj Dry Date: ", dateText(a.PROJDRYDATE));
    } else {
        int matings = 0;
        // Walks the whole lactation, counting only rows with a mating date: three rows, one of
        // them undated, give "Open (2m)".
        services(ctx, a, [&](const ADOES::Record& r) {
            if (!r.MATDATE.isNull()) ++matings;
            return true;
        });
        line(" Pregnancy Status: ", matings != 0 ? "Open (" + std::to_string(matings) + "m)" : "Open");
    }
    line(" Fertility Status: ", a.FERTSTATUS == 1 ? "Fertile" : "Barren");
}

}  // namespace

std::string_view pedigreePrompt(std::size_t position)
{
    // Positions start at 1 and the array at 0, so 2 gives "Sire"; 0 and anything from 8 up give an
    // empty prompt.
    return position >= 1 && position <= kPrompts.size() ? kPrompts[position - 1] : std::string_view();
}

std::string pedigreeBreedText(DataContext& ctx, const ADAMD::Record& animal)
{
    std::string text = clipped(animal.BRDCODE);
    if (common::crossBreedCode(text)) {
        // When no share is found, the cross-breed code itself stays as the text.
        if (const auto share = common::crossBreedShare(ctx, animal.ANIMNUMB)) {
            text = share->sireBreed ? share->breed + " (50%)"
                                    : share->breed + " (" + common::percentText(share->percentage) + "%)";
        }
    }
    return text.substr(0, 10);
}

std::string pedigreeText(DataContext& ctx, const ADAMD::Record& a, Date today)
{
    std::string text;
    const auto line = [&text](std::string_view prompt, const std::string& value) {
        text += std::string(prompt) + value + std::string(kLineEnd);
    };
    line(" Farm Identity: ", clipped(a.IDENNUMB));
    line(" Name: ", clipped(a.NAME));
    line(" Born: ", dateText(a.BRTDATE));
    line(" Flock: ", std::to_string(a.HRDNUMB) + std::string(8, ' ') + " Breed.: " + clipped(pedigreeBreedText(ctx, a)));
    // Kept whole because its description is shown here and its code decides further down whether
    // the female lines follow.
    const Code status = codeOf(ctx, a.INHRDSTATUS);
    line(" Active Status: ", clipped(status.description));
    line(" Registration Sts: ", clipped(codeOf(ctx, a.REGSTATUS).description));
    if (!clip(a.REGNUMB).empty()) line(" Registration No.: ", std::string(trimmed(a.REGNUMB)));
    const std::string gender = codeOf(ctx, a.GENDER).code;
    // Tests the looked-up code, not the number stored in GENDER. Codes 001 and 003 skip these two
    // lines and go on to the status test; with a status other than 000 or 001 their text ends at
    // the registration lines.
    if (gender != "001" && gender != "003") {
        line(" Fertility Status: ", a.FERTSTATUS == 1 ? "Fertile" : "Sterile");
        line(" Active Breeding Sire: ", a.ACTSTATUS == 1 ? "Active Breeding Sire" : "Not in Use");
    } else if (status.code == "000" || status.code == "001") {
        femaleLines(ctx, a, today, text);
    }
    return text;
}

std::optional<PedigreeView> ViewAnimalPedigree(DataContext& ctx, std::uint32_t animal, Date today, UserPort& port)
{
    const auto shownAnimal = common::readShownAnimal(ctx, animal, port, Icon::Information);
    if (!shownAnimal) return std::nullopt;
    PedigreeView view;
    view.animal = animal;
    view.identity = clipped(shownAnimal->IDENNUMB);
    view.name = clipped(shownAnimal->NAME);
    view.caption = common::animalCaption("View Pedigree for: ", *shownAnimal);
    auto a = ctx.access<ZADATA01AZ>();
    view.animals = common::ancestorsOf(ctx, animal);
    // The same index serves both arrays, so a text stays with its ancestor. An unknown ancestor
    // (0) or one whose fetch fails leaves only its own text empty, and the loop carries on.
    for (std::size_t p = 0; p < view.animals.size(); ++p) {
        if (view.animals[p] == 0) continue;
        a->clear();
        a.rec().ANIMNUMB = view.animals[p];
        if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) continue;
        // A copy, so the record stays as fetched while pedigreeText makes further reads through
        // the same context.
        const ADAMD::Record shown = a.rec();
        view.texts[p] = pedigreeText(ctx, shown, today);
    }
    return view;
}

Response printPedigree(DataContext& ctx, reports::ReportHost& host, const PedigreeView& view,
                       reports::LactationOption option, Date today)
{
    // Rows left from an earlier run must go first: the report is not given the animal's number, so
    // the work table is what tells it which animal to print.
    common::EMPTYWORKTABLE09(ctx, PedigreeProcedure);
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = view.animal;
    common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, PedigreeProcedure, 1, "Unable to read Master Animal record");
    auto row = ctx.access<WRKTAB09>();
    row->clear();
    row.rec().INTNUMB = view.animal;
    row.rec().STRSORT = clipped(a.rec().IDENNUMB);
    row.rec().IDENNUMB = clipped(a.rec().IDENNUMB);
    row.rec().GROUPDESC = clipped(a.rec().NAME);
    if (const int rc = row->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, PedigreeProcedure, 2, 1, rc, "WRKTAB09", ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
    // The response is held so that the table can be emptied after the report has used it and
    // before returning.
    const Response printed = reports::Print3GenPedigreeReport(ctx, host, option, today);
    common::EMPTYWORKTABLE09(ctx, PedigreeProcedure);
    return printed;
}

}  // namespace vlk::animals
