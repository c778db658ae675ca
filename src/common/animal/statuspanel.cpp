/*
 * Works out all that the status panel shows of one animal, as texts, dates, numbers and colours,
 * without touching a window. panelMember finds the settings of the calling window, and
 * AnimalStatusPanel builds the panel from the master record, helped by small readers for codes,
 * groups, parents, reproduction rows and measurements. The order inside AnimalStatusPanel matters:
 * the status code and the days in lamb found early are used again further down, and the udder
 * texts must stand before mastitis can override them. colourPair turns the colour names into
 * numbers for the window afterwards.
 */
#include "common/animal/statuspanel.h"

#include <array>

#include "common/animal/animalstepping.h"
#include "common/animal/ewestatus.h"
#include "common/animal/growth.h"
#include "common/animal/mastitishalves.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// The three trailing numbers are the status, activity and category steps passed on when a read
// fails; BrwReproductionStats, for one, uses 16, 18 and 19. Entries that leave them out take the
// defaults 5, 7 and 8 from PanelMember. Only BrwBreedingValues sets the shared udder prompt.
constexpr std::array kMembers{
    PanelMember{"BrwSireRecommendations", "Update Sire Recommendations for: ", "Alive", false, 5, 7, 8},
    PanelMember{"BrwReproductionStats", "Update Reproduction Statistic for: ", "Alive", false, 16, 18, 19},
    PanelMember{"BrwRuminantStats", "Update Ruminant Statistics for: ", "Alive"},
    PanelMember{"BrwInternalParisitesStats", "Update Internal Parasite Statistics for: ", "Alive"},
    PanelMember{"BrwHistoricalStats", "Update Historical Statistics for: ", "Alive", false, 5, 7, 8},
    PanelMember{"BrwGrowthStats", "Update Growth Statistics for: ", "Alive"},
    PanelMember{"BrwBreedingValues", "Update Breeding Values for: ", "Alive", true, 4, 6, 7},
    PanelMember{"BrwProgenyRecords", "Browse Progeny Information for: ", "Active"},
    PanelMember{"BrwMedicalStats", "Update Veterinary Statistics for: ", "Active"},
    PanelMember{"BrwHoofCareStats", "Update Hoof Care Information for: ", "Active"},
    PanelMember{"BrwLambingStats", "Update Lambings for: ", "ALive"},
};

// Makes a copy of its own, so the panel keeps its text after the record buffer has moved on to
// another row.
std::string text(std::string_view field)
{
    return std::string(clip(field));
}

// The in-flock status as the panel words it: the living codes in the
// member's word and green, every other red.
ShownText statusText(std::string_view code, const PanelMember& member)
{
    // Clipped first so that a padded code still matches. An empty code, which codeOrHalt returns
    // for number 0, matches none of the cases and ends as "Not Appl".
    code = clip(code);
    const auto red = [](std::string_view t) { return ShownText{std::string(t), PanelColour::Red}; };
    if (code == "000" || code == "001" || code == "020") return ShownText{std::string(member.aliveWord), PanelColour::Green};
    if (code == "002") return red("Test Stn");
    if (code == "011") return red("Died");
    if (code == "012" || code == "015") return red("Sold");
    if (code == "013") return red("Culled");
    if (code == "014") return red("Stolen");
    return red("Not Appl");
}

// Days from today to a stored date, or "-" where none is stored: a blank
// date is day 0, and counting to it reads as tens of thousands of days gone.
std::string daysUntil(Date date, Date today)
{
    // Negative once the date has passed: a date three days ago gives "-3".
    return date.isNull() ? std::string("-") : std::to_string(date.count() - today.count());
}

// A count of 0 or above 6 gives an empty text in the default colour.
ShownText lambsText(std::uint8_t lambs)
{
    switch (lambs) {
    case 1: return {"Single (1)", PanelColour::Green};
    case 2: return {"Twin (2)", PanelColour::Yellow};
    case 3: return {"Triplet (3)", PanelColour::Navy};
    case 4: return {"Quadruplet (4)", PanelColour::Purple};
    case 5: return {"Quintuplet (5)", PanelColour::Magenta};
    case 6: return {"Sextuplet (6)", PanelColour::Red};
    default: return {};
    }
}

// A status other than the three letters is shown as stored, uncoloured. The text is kept unchanged
// because mastitis tests it for "D" afterwards.
ShownText udderText(std::string_view status)
{
    const std::string s = text(status);
    if (s == "A") return {s, PanelColour::Green};
    if (s == "D") return {s, PanelColour::Red};
    if (s == "N") return {s, PanelColour::Yellow};
    return {s, PanelColour::Default};
}

// The system code of `number`; 0 is no code. A number no longer on file
// ends the procedure.
std::string codeOrHalt(DataContext& ctx, std::uint16_t number, const PanelMember& member, std::uint16_t step,
                       std::string_view message)
{
    if (number == 0) return {};
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    // Only a non-zero number that cannot be found gets here; the member supplies the procedure
    // name, so the failure is reported under the window that asked.
    if (!read.found()) common::haltOnFailedRead(ctx, read, member.procedure, step, message);
    return text(read.code);
}

// The reproduction rows of the animal's lactation along `key`, newest first.
template <class Visit>
void lactationRows(DataContext& ctx, const ADAMD::Record& animal, KeyId key, Visit visit)
{
    // Only rows of the animal's present lactation are seen. `visit` returns true to go on and
    // false to stop, and it is handed the live buffer, so it must copy whatever it wants to keep.
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    rows.rec().ANIMNUMB = animal.ANIMNUMB;
    rows.rec().LACTNUMB = animal.LACTNUMB;
    rows->setRange(key, 2);
    while (rows->next() == 0)
        if (!visit(rows.rec())) break;
}

// The first two records of the animal along a newest-first key.
template <class Alias, class Take>
void latestTwo(DataContext& ctx, std::uint32_t animal, KeyId key, Take take)
{
    // `take` gets 0 for the newest record and 1 for the one before it. With a single record it is
    // called once, and with none not at all, so the target fields keep their initial values.
    auto rows = ctx.access<Alias>();
    rows->clear();
    rows.rec().ANIMNUMB = animal;
    rows->setRange(key, 1);
    for (int i = 0; i < 2 && rows->next() == 0; ++i) take(i, rows.rec());
}

void parent(DataContext& ctx, std::uint32_t number, std::string& iden, std::string& name)
{
    // On number 0 or a failed fetch, both outputs are left as they were, which for a new panel
    // means empty.
    if (number == 0) return;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = number;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return;
    iden = text(a.rec().IDENNUMB);
    name = text(a.rec().NAME);
}

void userCode(DataContext& ctx, std::uint16_t number, std::string& code, std::string* description = nullptr)
{
    // The outputs are written only after a successful fetch. WISA is read without a description,
    // the black marks with one.
    if (number == 0) return;
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().UCNUMBER = number;
    if (u->fetch(GUUCDZ::UCNUMBERK) != 0) return;
    code = text(u.rec().USERCODE);
    if (description) *description = text(u.rec().UCDESCRIP);
}

// Serves the three group tables, which share the field names GROUPNUMB and GROUPCODE; the caller
// must pass the key that belongs to the same table as the alias.
template <class Alias>
std::string groupCode(DataContext& ctx, std::uint32_t number, KeyId key)
{
    if (number == 0) return {};
    auto g = ctx.access<Alias>();
    g->clear();
    g.rec().GROUPNUMB = number;
    return g->fetch(key) == 0 ? text(g.rec().GROUPCODE) : std::string();
}

// The newest udder examination of the lactation's newest mastitis case
// marks a half that had mastitis blue, unless it is recorded dead.
void mastitis(DataContext& ctx, const ADAMD::Record& animal, const PanelMember& member, StatusPanel& panel)
{
    // Needs LFQ and RFQ already filled from the master record, since their texts decide whether
    // "M" may replace them. An "A" or "N" gives way to it, a "D" stays.
    const common::MastitisHalves halves = common::newestMastitisHalves(
        ctx, animal.ANIMNUMB, animal.LACTNUMB, member.procedure, member.activityStep, member.categoryStep);
    if (halves.right && panel.RFQ.text != "D") panel.RFQ = {"M", PanelColour::Blue};
    if (halves.left && panel.LFQ.text != "D") panel.LFQ = {"M", PanelColour::Blue};
}

}  // namespace

std::optional<ColourPair> colourPair(PanelColour colour)
{
    // Bytes run blue, green, red, so 0x00FFFF is full green and red, which is yellow. The light
    // green and yellow grounds take black text, the others white.
    constexpr std::uint32_t black = 0x000000;
    constexpr std::uint32_t white = 0xFFFFFF;
    switch (colour) {
    case PanelColour::Default: return std::nullopt;
    case PanelColour::Green: return ColourPair{0x00FF00, black};
    case PanelColour::Yellow: return ColourPair{0x00FFFF, black};
    case PanelColour::Red: return ColourPair{0x0000FF, white};
    case PanelColour::Blue: return ColourPair{0xFF0000, white};
    case PanelColour::Navy: return ColourPair{0x800000, white};
    case PanelColour::Purple: return ColourPair{0x800080, white};
    case PanelColour::Magenta: return ColourPair{0xFF00FF, white};
    }
    // Reached only by a value outside the enumeration. With no default case in the switch, a
    // compiler can warn when a new colour is added without a pair.
    return std::nullopt;
}

// The match is exact, including case. The pointer leads into the constant table and stays valid
// for the life of the program.
const PanelMember* panelMember(std::string_view procedure)
{
    for (const PanelMember& m : kMembers)
        if (m.procedure == procedure) return &m;
    return nullptr;
}

std::string_view StatusPanel::expectedPrompt() const
{
    switch (expected) {
    case ExpectedField::SinceLastMating: return "Since Last Mating .:";
    case ExpectedField::SinceLastHeat: return "Since Last Heat .:";
    case ExpectedField::LambDate: break;
    }
    return "Expected Lamb Date .:";
}

StatusPanel AnimalStatusPanel(DataContext& ctx, const ADAMD::Record& animal, bool female, const PanelMember& member,
                              Date today)
{
    StatusPanel p;
    p.TATNUMB = text(animal.TATNUMB);
    p.LACTNUMB = animal.LACTNUMB;
    p.BRTDATE = animal.BRTDATE;
    // The master record's calving and drying-off dates fill the panel's lambing and weaning
    // fields. The expected date is copied even when `expected` later selects a day count.
    p.EXPLAMBDATE = animal.EXPCALFDATE;
    p.PROJWEANDATE = animal.PROJDRYDATE;
    p.LASTLAMBDATE = animal.LASTCALFDATE;
    p.NUMBSIBL = animal.NUMBSIBL;
    p.NUMBPROG = animal.NUMBPROG;
    p.NUMBEMBPROG = animal.NUMBEMBPROG;
    p.REMARKS = text(animal.Remarks);

    // Kept as a code, because the branch for an open ewe tests it again below.
    const std::string status = codeOrHalt(ctx, animal.INHRDSTATUS, member, member.statusStep,
                                          "Unable to read Animal's In-Flock Status Code");
    p.ACTSTATUS = statusText(status, member);

    // Stays 0 unless a positive diagnosis is found for a pregnant female; the lactation text
    // further down reads 0 as no days to show.
    std::int32_t daysInLamb = 0;
    if (female) {
        if (animal.FERTSTATUS == 0) p.FERTSTATUS = {"Barren", PanelColour::Red};
        if (animal.PREGSTATUS != 0) {
            // Takes the newest mating with a positive diagnosis and skips newer ones that are
            // undiagnosed or negative. The number of lambs comes from that same row.
            lactationRows(ctx, animal, ADOESZ::ANIMLACTNUMBMATDATETIME2DK, [&](const ADOES::Record& r) {
                if (r.MATDATE.isNull() || r.PDDATE.isNull() || r.PDRESULT == 0) return true;
                daysInLamb = today.count() - servedFrom(r).count();
                p.MULTPROG = lambsText(r.MULTPROG);
                return false;
            });
            // Served 100 days ago and due in 47 reads "DiL 100 DbL 47". A day count of 0, from a
            // service today or no matching row, reads "Pregnant".
            const std::string pregnant = daysInLamb != 0 ? "DiL " + std::to_string(daysInLamb) + " DbL " +
                                                               daysUntil(animal.EXPCALFDATE, today)
                                                         : std::string("Pregnant");
            // Shown whole: a text cut short would show a wrong number of days.
            p.PREGSTATUS = {pregnant, PanelColour::Green};
        } else {
            // Each row with a mating date counts here whatever its impregnation code, so the
            // figure can differ from that of GETNUMBERSERVICES, which leaves out "007".
            int matings = 0;
            Date lastService;   // the latest service's heat, or its mating when it has none
            lactationRows(ctx, animal, ADOESZ::ANIMLACTNUMBMATDATETIME2DK, [&](const ADOES::Record& r) {
                // The date test comes first, so rows without a mating do not advance the counter,
                // and only the newest mating sets lastService.
                if (!r.MATDATE.isNull() && matings++ == 0) lastService = servedFrom(r);
                return true;
            });
            p.PREGSTATUS = {matings != 0 ? "Open (" + std::to_string(matings) + "m)" : std::string("Open"),
                            PanelColour::Yellow};
            if (status == "000" || status == "001") {
                Date since;
                bool mated = false;
                // Both paths return false, so just the first row on the heat key is looked at. If
                // even that one has no heat date, `since` stays blank.
                lactationRows(ctx, animal, ADOESZ::ANIMLACTNUMBOESDATETIME2DK, [&](const ADOES::Record& r) {
                    if (r.OESDATE.isNull()) return false;
                    since = r.OESDATE;
                    mated = !r.MATDATE.isNull();
                    return false;
                });
                // A mating saved without its time derived no heat and comes
                // last on the heat key: when it is later than the newest
                // heat, the days run from it.
                if (lastService > since) {
                    // With the newest heat on 1 May and a mating on 4 May that has no heat, the
                    // days run from 4 May and count as since a mating.
                    since = lastService;
                    mated = true;
                }
                // With neither a heat nor a mating, `expected` stays at LambDate and no day count
                // is set.
                if (!since.isNull()) {
                    p.expected = mated ? ExpectedField::SinceLastMating : ExpectedField::SinceLastHeat;
                    p.sinceLastHeat = today.count() - since.count();
                }
            }
        }
        // Lactation number 0 gives "Theave", a higher one "Dry". The lactating text below requires
        // a non-zero LACTSTATUS, so it cannot overwrite this one.
        if (animal.LACTSTATUS == 0)
            p.LACTSTATUS = {animal.LACTNUMB != 0 ? "Dry" : "Theave", PanelColour::Yellow};
    } else if (animal.FERTSTATUS == 0) {
        p.FERTSTATUS = {"Sterile", PanelColour::Red};
    }

    auto pedigree = ctx.access<ZADATA01BA>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal.ANIMNUMB;
    if (pedigree->fetch(ADPSIRE::ANIMNUMBK) == 0) {
        // Both parent numbers are copied out of the buffer before the parents are read. Without a
        // pedigree record all four parent texts stay empty.
        const ADPED::Record link = pedigree.rec();
        parent(ctx, link.SIRENUMB, p.SIREIDEN, p.SIRENAME);
        parent(ctx, link.GDAMNUMB, p.DAMIDEN, p.DAMNAME);
    }

    // Needs a last lambing date as well as the status; without it a lactating animal gets no
    // lactation text.
    if (!animal.LASTCALFDATE.isNull() && animal.LACTSTATUS != 0) {
        const std::int32_t lactating = today.count() - animal.LASTCALFDATE.count();
        std::string t = "Lactating";
        if (lactating != 0) {
            // A ewe 60 days in milk, in lamb and due to be dried off in 25 days reads "DL 60 DbW
            // 25". The second part is left off when no days in lamb were found, and a ewe that
            // lambed today reads plain "Lactating".
            t = "DL " + std::to_string(lactating);
            if (daysInLamb != 0) t += " DbW " + daysUntil(animal.PROJDRYDATE, today);
        }
        p.LACTSTATUS = {t, PanelColour::Green};
    }

    p.BGCODE = groupCode<ZHDATA04A>(ctx, animal.BRDGNUMB, HDBGTZ::GROUPNUMBK);
    p.PGCODE = groupCode<HDGRTP99>(ctx, animal.PRODNUMB, HDPGTZ::GROUPNUMBK);
    p.FGCODE = groupCode<HDGRTF99>(ctx, animal.FEEDNUMB, HDFGTZ::GROUPNUMBK);
    userCode(ctx, animal.WISA, p.WISA);
    userCode(ctx, animal.BLACKMARK1, p.BLACKMARK1, &p.BMDESC1);
    userCode(ctx, animal.BLACKMARK2, p.BLACKMARK2, &p.BMDESC2);
    userCode(ctx, animal.BLACKMARK3, p.BLACKMARK3, &p.BMDESC3);

    // The newest reading goes to the current field and the next to the previous one, here and in
    // the three calls below. An animal weighed once shows 0 as its previous weight.
    latestTwo<ADWGHT99>(ctx, animal.ANIMNUMB, ADAWSZ::ANIMNUMBMEASDATEDK,
                        [&](int i, const ADAWS::Record& r) { (i == 0 ? p.CURWEIGHT : p.PRVWEIGHT) = r.WEIGHT; });
    latestTwo<ADCDSC99>(ctx, animal.ANIMNUMB, ADACSZ::ANIMNUMBEVALDATEDK,
                        [&](int i, const ADACS::Record& r) { (i == 0 ? p.CURCONDSC : p.PRVCONDSC) = r.CONDSCORE; });
    latestTwo<ADGRW08AZ>(ctx, animal.ANIMNUMB, ADAFSZ::ANIMNUMBEVALDATEDK,
                         [&](int i, const ADAFS::Record& r) { (i == 0 ? p.CURFAMACHA : p.PRVFAMACHA) = r.FAMACHA; });
    latestTwo<ADGRW09AZ>(ctx, animal.ANIMNUMB, ADDAGZ::ANIMNUMBEVALDATEDK,
                         [&](int i, const ADDAG::Record& r) { (i == 0 ? p.CURDAGSCORE : p.PRVDAGSCORE) = r.DAGSCORE; });
    common::Get7DayMassAverages(ctx, animal.ANIMNUMB, today, p.WGHT01_07, p.WGHT08_14, std::nullopt, std::nullopt,
                                &p.INCDEC3D, &p.INCDEC4D, &p.INCDEC5D);

    p.LFQ = udderText(animal.LFQSTATUS);
    p.RFQ = udderText(animal.RFQSTATUS);
    // Must follow the two assignments above, which would otherwise wipe out the mastitis mark.
    mastitis(ctx, animal, member, p);

    // The cut to 256 characters applies to the prefix and the animal's own part; the family name
    // is added after it and may make the caption longer.
    std::string caption = animalCaption(member.captionPrefix, animal).substr(0, 256);
    if (animal.FAMILY != 0) caption += " - " + text(common::GetEweFamilyName(ctx, animal.FAMILY));
    p.caption = text(caption);
    return p;
}

}  // namespace vlk::common
