/*
 * Fills the work tables behind the printed animal lists of production, feeding and breeding
 * groups, a row per animal: females go to WRKTAB02 and males to WRKTAB01. The two compile
 * functions at the end of their sections share one course: empty both tables, sort the selection,
 * open one write scope, insert group by group, commit, and reset the progress bar. Lookups that
 * find no record do not stop a list; the main ones are noted in the Misses of the result, while
 * failed inserts go to the error handler. The age texts are also offered on their own, with a
 * cache of puberty ages for callers that work through many animals.
 */
#include "analyses/groupanimallists.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/animal/animalages.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// Indexed by the numeric value of ListKind in groupListTexts, so the order here (production,
// feeding, breeding) has to stay in step with that enum.
const GroupListTexts kTexts[] = {
    {"PrtProductionGroupAnimalList", "Print a List of Animals in Selected Production Group(s)...",
     "Extract Production Group(s) Statistics...", "At Least One Production Group Record must be Selected for Printing",
     "There is not any Female Production Group(s) Statistics", "There is not any Male Production Group(s) Statistics"},
    {"PrtFeedingGroupAnimalList", "Print a List of Animals in Selected Feeding Group(s)...",
     "Extract Feeding Group(s) Statistics...", "At Least One Feeding Group Record must be Selected for Printing",
     "There is not any Female Feeding Group(s) Statistics", "There is not any Male Feeding Group(s) Statistics"},
    {"PrtBreedingGroupAnimalList", "Print a List of Animals in Selected Breeding Group(s)...",
     "Extract Breeding Group(s) Statistics...",
     "At Least One Breeding Group/Sub-Group Record must be Selected for Printing",
     "There is not any Female Breeding Group(s) Statistics", "There is not any Male Breeding Group(s) Statistics"},
};

// Shortens only: a text of 4 characters cut to 5 comes back unchanged and is not padded.
std::string cutTo(std::string text, std::size_t width)
{
    if (text.size() > width) text.resize(width);
    return text;
}

// Months with one decimal and "m" in the five places the lists give an age.
std::string monthsText(Date birth, Date today, std::size_t width)
{
    return common::monthsAgeText(birth, today, 1, width);
}

// A group's, a feeding group's or a where-is code's code, description (the
// code where it has none) and number; blank when not on file.
struct Named {
    // An empty code is what fillCommon tests to decide that there is nothing to show, so a record
    // on file with a blank code is treated like one that is missing.
    std::string code, description;
};

// Works for a table whose record has GROUPNUMB, GROUPCODE and GROUPDESC; the key passed must be
// one of that table's own, looked up by GROUPNUMB.
template <class Tag>
Named groupNamed(DataContext& ctx, KeyId key, std::uint32_t number)
{
    auto g = ctx.access<Tag>();
    g->clear();
    g.rec().GROUPNUMB = number;
    // Number 0 means the animal has no group, and the test comes first so that no read is spent on
    // it.
    if (number == 0 || g->fetch(key) != 0) return {};
    const std::string code(clip(g.rec().GROUPCODE));
    const std::string desc(clip(g.rec().GROUPDESC));
    // With code "A1" and a blank description both members become "A1", so a printed description is
    // not left empty beside a code.
    return {code, desc.empty() ? code : desc};
}

// The same lookup as groupNamed, written out because this table names its columns differently.
Named wisaNamed(DataContext& ctx, std::uint16_t number)
{
    auto u = ctx.access<GUSER01A>();
    u->clear();
    u.rec().UCNUMBER = number;
    if (number == 0 || u->fetch(GUUCD::UCNUMBERK) != 0) return {};
    const std::string code(clip(u.rec().USERCODE));
    const std::string desc(clip(u.rec().UCDESCRIP));
    return {code, desc.empty() ? code : desc};
}

// The group, where-is and measurement fields both rows carry.
template <class Row>
void fillCommon(DataContext& ctx, ListKind kind, const ADAMD::Record& a, Row& r)
{
    r.INTNUMB = r.ANIMNUMB = a.ANIMNUMB;
    r.IDENNUMB = a.IDENNUMB;
    r.FLKNUMB = a.HRDNUMB;
    r.BRDCODE = a.BRDCODE;
    r.BRTDATE = a.BRTDATE;
    // Code, description, date and number are set together or not at all: an animal whose group
    // number no longer leads to a record shows no date or number for it either. The columns then
    // keep what the caller's clear() left, which is why the row must be cleared before it is
    // filled. Feeding group and where-is code below follow the same rule.
    const Named prod = groupNamed<HDATA06A>(ctx, HDPGT::GROUPNUMBK, a.PRODNUMB);
    if (!prod.code.empty()) {
        r.PRODGROUP = prod.code;
        r.PGDESC = prod.description;
        r.PRODDATE = a.PGDATE;
        r.PGNUMB = a.PRODNUMB;
    }
    const Named feed = groupNamed<HDATA07A>(ctx, HDFGT::GROUPNUMBK, a.FEEDNUMB);
    if (!feed.code.empty()) {
        r.FEEDGROUP = feed.code;
        r.FGDESC = feed.description;
        r.FEEDDATE = a.FGDATE;
        r.FGNUMB = a.FEEDNUMB;
    }
    const Named wisa = wisaNamed(ctx, a.WISA);
    if (!wisa.code.empty()) {
        r.WISACODE = wisa.code;
        r.WISADESC = wisa.description;
        r.WISADATE = a.WISADATE;
        r.WISANUMB = a.WISA;
    }
    // Every kind other than Production takes the feeding group here; breeding lists build their
    // rows in fillBreedingRow instead.
    const std::string& group = kind == ListKind::Production ? prod.code : feed.code;
    // Sorts by group, then identity: group "P2" and identity "1234" give "P2-1234". Without a
    // group code the text starts with the dash, "-1234".
    r.STRSORT = group + "-" + std::string(clip(a.IDENNUMB));
    r.GRPBREAK = group;

    // This and the four lookups after it follow one pattern: put the animal number in the cleared
    // record, limit the range to that one leading key field, and take just the first record in key
    // order. An animal without a record leaves the matching columns as they were cleared.
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = a.ANIMNUMB;
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    if (w->next() == 0) {
        r.MMEASDATE = w.rec().MEASDATE;
        r.WEIGHT = w.rec().WEIGHT;
        r.ADG = w.rec().ADG;
        r.ADA = w.rec().ADA;
    }
    auto h = ctx.access<ADGRW02A>();
    h->clear();
    h.rec().ANIMNUMB = a.ANIMNUMB;
    h->setRange(ADAHS::ANIMNUMBMEASDATEDK, 1);
    if (h->next() == 0) {
        r.HMEASDATE = h.rec().MEASDATE;
        r.HEIGHT = h.rec().HEIGHT;
    }
    auto c = ctx.access<ADGRW03A>();
    c->clear();
    c.rec().ANIMNUMB = a.ANIMNUMB;
    c->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
    if (c->next() == 0) {
        r.BCSEVDATE = c.rec().EVALDATE;
        r.CONDSCORE = c.rec().CONDSCORE;
    }
    auto f = ctx.access<ADGRW08A>();
    f->clear();
    f.rec().ANIMNUMB = a.ANIMNUMB;
    f->setRange(ADAFS::ANIMNUMBEVALDATEDK, 1);
    if (f->next() == 0) {
        r.FAMEVDATE = f.rec().EVALDATE;
        r.FAMACHA = f.rec().FAMACHA;
    }
    auto d = ctx.access<ADGRW09A>();
    d->clear();
    d.rec().ANIMNUMB = a.ANIMNUMB;
    d->setRange(ADDAG::ANIMNUMBEVALDATEDK, 1);
    if (d->next() == 0) {
        r.DAGEVDATE = d.rec().EVALDATE;
        r.DAGSCORE = d.rec().DAGSCORE;
    }
}

// The newest mastitis examination of the newest mastitis ailment of the
// ewe's lactation marks the udder halves it found.
void markMastitis(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& r, Misses& misses)
{
    auto ail = ctx.access<ADMED01A>();
    ail->clear();
    ail.rec().ANIMNUMB = a.ANIMNUMB;
    ail.rec().LACTNUMB = a.LACTNUMB;
    // Both leading key fields are fixed, animal and lactation, so ailments of earlier lactations
    // are not considered.
    ail->setRange(ADMED::ANIMLACTNUMBAILDATEDK, 2);
    auto activity = ctx.access<GUSER02A>();
    auto category = ctx.access<GDSCDE99>();
    while (ail->next() == 0) {
        activity->clear();
        activity.rec().AHNUMBER = ail.rec().AHNUMBER;
        // An ailment whose activity or category cannot be read cannot be told to be mastitis or
        // not, so it is noted and the search goes on to the next one.
        if (activity->fetch(GUAHA::AHNUMBERK) != 0) {
            misses.note("Animal Health Activity record");
            continue;
        }
        category->clear();
        category.rec().SCNUMBER = activity.rec().AHACODE;
        if (category->fetch(GDSCDZ::SCNUMBERK) != 0) {
            misses.note("Animal Health Activity Category record");
            continue;
        }
        if (clip(category.rec().SYSCODE) != "MAS") continue;
        auto exam = ctx.access<ADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = ail.rec().AILNUMB;
        exam->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        if (exam->next() == 0) {
            // Only ever sets a mark: an examination that did not find "M" leaves the status copied
            // from the animal's own record in place.
            if (clip(exam.rec().RFQSTATUS) == "M") r.RFQSTATUS = "M";
            if (clip(exam.rec().LFQSTATUS) == "M") r.LFQSTATUS = "M";
        }
        // The first mastitis ailment settles the matter, even when it has no examination or its
        // examination marks neither half. Older ones are not consulted.
        return;
    }
}

// Expects a cleared row. The order matters at one point: the udder statuses are copied from the
// animal first and markMastitis runs last, so that its marks are not overwritten.
void fillFemale(DataContext& ctx, ListKind kind, const ADAMD::Record& a, Date today, WRK2::Record& r,
                Misses& misses)
{
    r.PREGSTS = a.PREGSTATUS == 1 ? "P" : "O";
    // Two letters only: a female that has never lambed also gets "D" here, as the lactation number
    // is not looked at.
    r.LACTSTS = a.LACTSTATUS == 1 ? "L" : "D";
    r.LAMBDATE = a.LASTCALFDATE;
    r.LACTNUMB = a.LACTNUMB;
    r.RFQSTATUS = a.RFQSTATUS;
    r.LFQSTATUS = a.LFQSTATUS;
    r.AGE = femaleAgeText(a.BRTDATE, a.LACTNUMB, today);
    if (a.LACTSTATUS != 0) r.DAYSLACTAT = daysBetween(a.LASTCALFDATE, today);
    fillCommon(ctx, kind, a, r);
    auto m = ctx.access<ADREP02A>();
    m->clear();
    m.rec().ANIMNUMB = a.ANIMNUMB;
    m.rec().LACTNUMB = a.LACTNUMB;
    m->setRange(ADOES::ANIMLACTNUMBMATDATETIME2DK, 2);
    // Just the first record in key order for this lactation is looked at. If it has no mating
    // date, both the mating date and the days in lamb stay unset.
    if (m->next() == 0 && !m.rec().MATDATE.isNull()) {
        r.MATDATE = m.rec().MATDATE;
        // Counted from the heat date rather than the mating date, and only when the pregnancy
        // result is not 0.
        if (m.rec().PDRESULT != 0) r.DAYSINLAMB = daysBetween(m.rec().OESDATE, today);
    }
    markMastitis(ctx, a, r, misses);
}

// The flock breed's puberty age of its rams, in months; none when the flock
// breed is not on file.
std::optional<std::uint16_t> pubertyMonths(DataContext& ctx, const ADAMD::Record& a)
{
    // Reads the table for each call, without the cache of PubertyAges. An empty result means no
    // record, which is different from a puberty age of 0 on file.
    auto p = ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = a.HRDNUMB;
    p.rec().BRDCODE = a.BRDCODE;
    if (p->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    return p.rec().PUBERTYMALE;
}

// The system code numbers a compile compares animals with, two for each sex and the one for being
// in the flock.
struct Codes {
    std::uint16_t female[2], male[2], inFlock;
};

// Called once per compile, before the groups, so that the loop over the animals compares plain
// numbers and does not look codes up again.
Codes listCodes(DataContext& ctx)
{
    const auto n = [&](const char* category, const char* code) {
        return common::GetIntSystemCodeData(ctx, category, "000", code);
    };
    // The braces follow the member order of Codes: female pair, male pair, then the in-flock
    // status. Swapping the pairs would still compile and would exchange the two lists.
    return {{n("GENC", "001"), n("GENC", "003")}, {n("GENC", "002"), n("GENC", "004")}, n("CANC", "000")};
}

// One production or feeding group's in-flock animals into the rows, a step
// of the bar for each animal read: a group may hold the whole flock.
void listGroup(DataContext& ctx, ListKind kind, Genders genders, const Codes& codes, std::uint32_t group, Date today,
               ListCompiled& compiled, const std::string_view procedure, WorkerProgress& progress)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    const bool production = kind == ListKind::Production;
    // The range is built from the value in the record, so the group number has to be in the column
    // that belongs to the chosen key before setRange is called.
    if (production) a.rec().PRODNUMB = group;
    else a.rec().FEEDNUMB = group;
    a->setRange(production ? ADAMD::PRODNUMBK : ADAMD::FEEDNUMBK, 1);
    auto females = ctx.access<WRKTAB02>();
    auto males = ctx.access<WRKTAB01>();
    while (a->next() == 0) {
        // Stepped before the filters, so animals that are skipped move the bar too.
        progress.step();
        const ADAMD::Record animal = a.rec();
        if (animal.INHRDSTATUS != codes.inFlock) continue;
        // An animal whose gender matches none of the four codes gets no row and is not noted.
        const bool female = animal.GENDER == codes.female[0] || animal.GENDER == codes.female[1];
        const bool male = animal.GENDER == codes.male[0] || animal.GENDER == codes.male[1];
        if (genders.females && female) {
            females->clear();
            fillFemale(ctx, kind, animal, today, females.rec(), compiled.misses);
            common::haltOnFailure(ctx, females->insert(), procedure, 7, "WRKTAB02", "Unable to Add Work Table Record");
            ++compiled.females;
        }
        if (genders.males && male) {
            males->clear();
            const auto puberty = pubertyMonths(ctx, animal);
            // A ram whose flock breed has no parameters is still listed, with the miss noted and
            // its age left blank. animalAgeText handles the same case differently and falls back
            // to months.
            if (!puberty) compiled.misses.note("Flock Breed Parameter record");
            fillCommon(ctx, kind, animal, males.rec());
            if (puberty) males.rec().AGE = maleAgeText(animal.BRTDATE, *puberty, today);
            common::haltOnFailure(ctx, males->insert(), procedure, 9, "WRKTAB01", "Unable to Add Work Table Record");
            ++compiled.males;
        }
    }
}

}  // namespace

// The reference points into a static table, so it stays valid for callers that keep it through a
// whole compile.
const GroupListTexts& groupListTexts(ListKind kind)
{
    return kTexts[static_cast<int>(kind)];
}

// A ewe that has lambed is treated as grown whatever her age in days; with lactation 0 her age is
// given in months.
std::string femaleAgeText(Date birth, std::uint16_t lactation, Date today, std::size_t width)
{
    if (lactation > 0) return cutTo(std::string(clip(common::CALCANIMALSAGE(1, birth, today, 0))), width);
    return monthsText(birth, today, width);
}

std::string maleAgeText(Date birth, std::uint16_t pubertyMonths, Date today, std::size_t width)
{
    // Months become days at 30.4375 each, rounded to the nearest day: 24 months are 730.5 days and
    // give 731, 6 months are 182.625 and give 183. The comparison below is strict, so with 24
    // months a ram of 731 days is still shown in months and one of 732 days is not.
    const auto threshold = static_cast<std::int32_t>(std::lround(pubertyMonths * 30.4375));
    // The null test comes first so that no days are counted from a missing birth date; such an
    // animal goes to the months text.
    if (!birth.isNull() && today - birth > threshold)
        return cutTo(std::string(clip(common::CALCANIMALSAGE(1, birth, today, 0))), width);
    return monthsText(birth, today, width);
}

// Each flock and breed is read from the table once and then answered from the map. A change made
// to the table afterwards is not seen by the same object.
std::optional<std::uint16_t> PubertyAges::of(std::uint16_t flock, const std::string& breed)
{
    // Trailing blanks are taken off, so the same breed with and without padding shares one entry.
    const auto key = std::make_pair(flock, std::string(clip(breed)));
    const auto found = read_.find(key);
    if (found != read_.end()) return found->second;
    auto p = ctx_.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = key.second;
    std::optional<std::uint16_t> months;
    if (p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0) months = p.rec().PUBERTYMALE;
    // A failed lookup is stored as well, as an empty value, so a flock breed that is not on file
    // does not cost a read for each of its animals.
    return read_.emplace(key, months).first->second;
}

std::string animalAgeText(PubertyAges& ages, const ADAMD::Record& a, bool female, Date today, Misses& misses,
                          std::size_t width)
{
    if (female) return femaleAgeText(a.BRTDATE, a.LACTNUMB, today, width);
    const std::optional<std::uint16_t> puberty = ages.of(a.HRDNUMB, a.BRDCODE);
    if (!puberty) {
        // Noted for each animal concerned, even when the missing flock breed was answered from the
        // cache.
        misses.note("Flock Breed Parameter record");
        // Lactation 0 selects the months branch, so without a puberty age the animal is shown in
        // months however old it is.
        return femaleAgeText(a.BRTDATE, 0, today, width);
    }
    return maleAgeText(a.BRTDATE, *puberty, today, width);
}

ListCompiled compileGroupAnimalList(DataContext& ctx, ListKind kind, Genders genders,
                                    std::span<const std::uint32_t> groups, Date today, WorkerProgress& progress)
{
    const GroupListTexts& texts = groupListTexts(kind);
    // Both tables are emptied even when only one sex is asked for, so rows of an earlier list
    // cannot remain in the other. This happens before the write scope below is opened.
    common::EMPTYWORKTABLE01(ctx, texts.procedure);
    common::EMPTYWORKTABLE02(ctx, texts.procedure);
    const Codes codes = listCodes(ctx);
    // Sorted on a copy, as the span is read-only. Duplicates are kept: a group number given twice
    // has its animals listed twice.
    std::vector<std::uint32_t> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end());
    progress.setText(texts.extracting);
    ListCompiled compiled;
    // One scope spans all groups, so the rows are committed together after the last group and not
    // group by group.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, texts.procedure, 3, "WRKTAB01,WRKTAB02");
    for (std::uint32_t group : sorted)
        listGroup(ctx, kind, genders, codes, group, today, compiled, texts.procedure, progress);
    common::commitOrHalt(scope, ctx, texts.procedure, 3, "WRKTAB01,WRKTAB02");
    progress.reset();
    progress.setText({});
    return compiled;
}

namespace {

// Either text is empty when its record is not found.
struct SubGroupNames {
    std::string group, subGroup;
};

template <class Row>
void fillBreedingRow(DataContext& ctx, const SubGroupNames& names, const ADAMD::Record& a, Row& r)
{
    // Sorts by group, sub-group, then identity: "B1", "2" and "1234" give "B1-2-1234". The dashes
    // stay when a name is empty.
    r.STRSORT = names.group + "-" + names.subGroup + "-" + std::string(clip(a.IDENNUMB));
    r.GRPBREAK = names.subGroup;
    r.BRD_GROUP = names.group;
    r.SUBGRPCDE = names.subGroup;
    r.IDENNUMB = a.IDENNUMB;
    r.FLKNUMB = a.HRDNUMB;
    r.BRDCODE = a.BRDCODE;
    r.NUMBSIBL = a.NUMBSIBL;
    // A production group no longer on file leaves the code blank.
    r.PRODGROUP = groupNamed<HDATA06A>(ctx, HDPGT::GROUPNUMBK, a.PRODNUMB).code;
}

// Only the value 1 counts as set; any other number, 2 for instance, gives "FALSE".
const char* flag(std::uint8_t on)
{
    return on == 1 ? "TRUE" : "FALSE";
}

// The animal of a list entry; null, noted, when it is no longer on file.
const ADAMD::Record* listedAnimal(DataContext& ctx, std::uint32_t number, Misses& misses)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    if (a->fetch(ADAMD::ANIMNUMBK) == 0) return &a.rec();
    misses.note("Master Animal record");
    return nullptr;
}

// A step of the bar for each nomination read.
void listSubGroup(DataContext& ctx, Genders genders, std::uint32_t sub, const SubGroupNames& names,
                  ListCompiled& compiled, WorkerProgress& progress)
{
    // A sub-group's nominations come from two tables, ewes and rams, and each half runs only when
    // its sex is wanted. Unlike listGroup, there is no test of the animal's flock status or
    // gender: being nominated is enough.
    const std::string_view procedure = groupListTexts(ListKind::Breeding).procedure;
    if (genders.females) {
        auto ewes = ctx.access<HDATA04D>();
        auto rows = ctx.access<WRKTAB02>();
        ewes->clear();
        ewes.rec().SUBGRPNUM = sub;
        ewes->setRange(HDBGE::SUBGRPANIMNUMBK, 1);
        while (ewes->next() == 0) {
            progress.step();
            const ADAMD::Record* a = listedAnimal(ctx, ewes.rec().ANIMNUMB, compiled.misses);
            // A nomination without its animal adds no row and is not counted; listedAnimal has
            // already noted it.
            if (!a) continue;
            rows->clear();
            fillBreedingRow(ctx, names, *a, rows.rec());
            rows.rec().LACTNUMB = a->LACTNUMB;
            // The pregnancy status is the one held on the nomination, while the lactation number
            // above comes from the animal's record.
            rows.rec().PRGSTSCDE = ewes.rec().PREGSTATUS == 1 ? "Pregnant" : "Open";
            rows.rec().MULTPROG = ewes.rec().MULTPROG;
            rows.rec().WRNFLGCDE = flag(ewes.rec().WARNFLAG);
            rows.rec().ERRFLGCDE = flag(ewes.rec().ERRORFLAG);
            common::haltOnFailure(ctx, rows->insert(), procedure, 10, "WRKTAB02", "Unable to Add Work Table Record");
            ++compiled.females;
        }
    }
    if (genders.males) {
        auto rams = ctx.access<HDATA04C>();
        auto rows = ctx.access<WRKTAB01>();
        rams->clear();
        rams.rec().SUBGRPNUM = sub;
        rams->setRange(HDBGS::SUBGRPANIMNUMBK, 1);
        while (rams->next() == 0) {
            progress.step();
            const ADAMD::Record* a = listedAnimal(ctx, rams.rec().ANIMNUMB, compiled.misses);
            if (!a) continue;
            rows->clear();
            fillBreedingRow(ctx, names, *a, rows.rec());
            rows.rec().WRNFLGCDE = flag(rams.rec().WARNFLAG);
            rows.rec().ERRFLGCDE = flag(rams.rec().ERRORFLAG);
            common::haltOnFailure(ctx, rows->insert(), procedure, 12, "WRKTAB01", "Unable to Add Work Table Record");
            ++compiled.males;
        }
    }
}

// The two reads are independent: a missing group still leaves the sub-group's code filled in, and
// the other way round. Neither miss is noted.
SubGroupNames subGroupNames(DataContext& ctx, std::uint32_t group, std::uint32_t sub)
{
    SubGroupNames names;
    auto g = ctx.access<HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = group;
    if (g->fetch(HDBGT::GROUPNUMBK) == 0) names.group = std::string(clip(g.rec().GROUPCODE));
    auto s = ctx.access<HDATA04B>();
    s->clear();
    s.rec().SUBGRPNUM = sub;
    if (s->fetch(HDSBG::SUBGRPNUMK) == 0) names.subGroup = std::string(clip(s.rec().SUBGRPCDE));
    return names;
}

}  // namespace

ListCompiled compileBreedingGroupAnimalList(DataContext& ctx, Genders genders,
                                            std::span<const std::pair<std::uint32_t, std::uint32_t>> subGroups,
                                            WorkerProgress& progress)
{
    const GroupListTexts& texts = groupListTexts(ListKind::Breeding);
    common::EMPTYWORKTABLE01(ctx, texts.procedure);
    common::EMPTYWORKTABLE02(ctx, texts.procedure);
    // Pairs compare by group first, then sub-group: {2,1}, {1,9}, {1,3} are worked through as
    // {1,3}, {1,9}, {2,1}.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sorted(subGroups.begin(), subGroups.end());
    std::sort(sorted.begin(), sorted.end());
    progress.setText(texts.extracting);
    ListCompiled compiled;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, texts.procedure, 5, "WRKTAB01,WRKTAB02");
    // The names are looked up once per sub-group and shared by its rows. The group number serves
    // only for its name; the nominations are found by the sub-group number alone.
    for (const auto& [group, sub] : sorted)
        listSubGroup(ctx, genders, sub, subGroupNames(ctx, group, sub), compiled, progress);
    common::commitOrHalt(scope, ctx, texts.procedure, 5, "WRKTAB01,WRKTAB02");
    progress.reset();
    progress.setText({});
    return compiled;
}

}  // namespace vlk::analyses
