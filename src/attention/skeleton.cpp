#include "attention/skeleton.h"

#include <algorithm>
#include <unordered_map>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

std::optional<std::string> systemCode(DataContext& ctx, std::uint16_t number, std::string* error)
{
    auto code = ctx.access<GDSCDE99>();
    code->clear();
    code.rec().SCNUMBER = number;
    const int rc = code->fetch(GDSCDZ::SCNUMBERK);
    if (rc != 0) {
        if (error) *error = std::string(trimmed(common::readErrorText(ctx, rc)));
        return std::nullopt;
    }
    return std::string(code.rec().SYSCODE);
}

std::optional<std::string> systemCode(RuleRun& run, std::uint16_t number, std::string* error)
{
    auto it = run.cache.codes.find(number);
    if (it == run.cache.codes.end()) {
        std::string text;
        it = run.cache.codes.emplace(number, systemCode(run.ctx, number, &text)).first;
        if (!it->second) run.cache.codeErrors[number] = text;
    }
    if (!it->second && error) *error = run.cache.codeErrors[number];
    return it->second;
}

std::uint16_t femaleCode(DataContext& ctx) { return common::GetIntSystemCodeData(ctx, "GENC", "000", "001"); }
std::uint16_t maleCode(DataContext& ctx) { return common::GetIntSystemCodeData(ctx, "GENC", "000", "002"); }

namespace {

// The value of the walk key's only component.
std::int64_t keyField(KeyId key, const ADAMD::Record& r)
{
    const auto is = [key](KeyId k) { return key.index == k.index; };
    if (is(ADAMD::GENDERK)) return r.GENDER;
    if (is(ADAMD::PREGSTATUSK)) return r.PREGSTATUS;
    if (is(ADAMD::LACTSTATUSK)) return r.LACTSTATUS;
    if (is(ADAMD::BLACKMARK1K)) return r.BLACKMARK1;
    if (is(ADAMD::BLACKMARK2K)) return r.BLACKMARK2;
    return r.BLACKMARK3;
}

// Every animal, read once in the order of their numbers, before any walk
// goes through them.
const std::vector<ADAMD::Record>& allAnimals(RuleRun& run)
{
    RunCache& cache = run.cache;
    if (!cache.animalsRead) {
        cache.animalsRead = true;
        auto a = run.ctx.access<ADATA01A>();
        a->clear();
        a->setOrder(ADAMD::ANIMNUMBK);
        while (a->next() == 0) {
            cache.animals.push_back(a.rec());
            cache.animalRowids.push_back(a->currentRowid());
        }
    }
    return cache.animals;
}

// A text key's order: its ASCII letters without regard to their case, then
// its bytes; ties by the record's place in the table.
bool identityBefore(const std::string& a, std::int64_t aRowid, const std::string& b, std::int64_t bRowid)
{
    const auto folded = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return aRowid < bRowid;
}

void visitPlaces(RuleRun& run, const std::vector<std::uint32_t>& places, const AnimalVisit& visit)
{
    const std::vector<ADAMD::Record>& animals = run.cache.animals;
    for (const std::uint32_t at : places) visit(animals[at]);
}

}  // namespace

void walkAnimals(RuleRun& run, KeyId key, std::int64_t value, const AnimalVisit& visit)
{
    const std::vector<ADAMD::Record>& animals = allAnimals(run);
    auto [it, added] = run.cache.walks.try_emplace({key.index, value});
    if (added) {
        // Along a key of one component the records of one value stand in
        // the order they were added.
        std::vector<std::uint32_t>& places = it->second;
        for (std::uint32_t at = 0; at < animals.size(); ++at)
            if (keyField(key, animals[at]) == value) places.push_back(at);
        const std::vector<std::int64_t>& rowids = run.cache.animalRowids;
        std::sort(places.begin(), places.end(), [&](std::uint32_t x, std::uint32_t y) { return rowids[x] < rowids[y]; });
    }
    visitPlaces(run, it->second, visit);
}

void walkAnimalsOfGender(RuleRun& run, std::uint16_t gender, const AnimalVisit& visit)
{
    walkAnimals(run, ADAMD::GENDERK, gender, visit);
}

void walkAllAnimals(RuleRun& run, const AnimalVisit& visit)
{
    for (const auto& animal : allAnimals(run)) visit(animal);
}

void walkAnimalsByIdentity(RuleRun& run, const AnimalVisit& visit)
{
    const std::vector<ADAMD::Record>& animals = allAnimals(run);
    auto [it, added] = run.cache.walks.try_emplace({ADAMD::IDENNUMBK.index, 0});
    if (added) {
        std::vector<std::uint32_t>& places = it->second;
        for (std::uint32_t at = 0; at < animals.size(); ++at) places.push_back(at);
        const std::vector<std::int64_t>& rowids = run.cache.animalRowids;
        std::sort(places.begin(), places.end(), [&](std::uint32_t x, std::uint32_t y) {
            return identityBefore(animals[x].IDENNUMB, rowids[x], animals[y].IDENNUMB, rowids[y]);
        });
    }
    visitPlaces(run, it->second, visit);
}

const HDHBT::Record* flockBreedParameters(RuleRun& run, const ADAMD::Record& animal)
{
    const auto key = std::make_pair(animal.HRDNUMB, std::string(clip(animal.BRDCODE)));
    auto it = run.cache.parameters.find(key);
    if (it == run.cache.parameters.end()) {
        auto p = run.ctx.access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = animal.HRDNUMB;
        p.rec().BRDCODE = animal.BRDCODE;
        const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK);
        std::shared_ptr<const void> found;
        if (rc == 0) found = std::make_shared<const HDHBT::Record>(p.rec());
        else run.cache.parameterErrors[key] = std::string(trimmed(common::readErrorText(run.ctx, rc)));
        it = run.cache.parameters.emplace(key, std::move(found)).first;
    }
    if (!it->second) {
        run.warn("Unable to read Flock/Breed Parameter record for: " + std::string(clip(animal.IDENNUMB)) + "\r" +
                 run.cache.parameterErrors[key]);
        return nullptr;
    }
    return static_cast<const HDHBT::Record*>(it->second.get());
}

namespace {

std::optional<ADOES::Record> newestAlong(DataContext& ctx, KeyId key, std::uint32_t animal, std::uint16_t lactation)
{
    auto h = ctx.access<ADREP02A>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().LACTNUMB = lactation;
    h->setRange(key, 2);
    if (h->next() != 0 || h.rec().ANIMNUMB != animal || h.rec().LACTNUMB != lactation) return std::nullopt;
    return h.rec();
}

}  // namespace

namespace {

// The rules ask for the current lactation's records animal by animal; one
// walk along the table's animal, lactation and date key takes them all at
// once, each animal's newest first.
template <class Table, class Record>
void readCurrentLactations(RuleRun& run, KeyId key,
                           std::map<std::pair<std::uint32_t, std::uint16_t>, std::vector<Record>>& into)
{
    std::unordered_map<std::uint32_t, std::pair<std::uint16_t, std::vector<Record>*>> current;
    walkAllAnimals(run, [&](const ADAMD::Record& a) {
        current[a.ANIMNUMB] = {a.LACTNUMB, &into[{a.ANIMNUMB, a.LACTNUMB}]};
    });
    auto t = run.ctx.access<Table>();
    t->clear();
    t->setOrder(key);
    while (t->next() == 0) {
        const auto it = current.find(t.rec().ANIMNUMB);
        if (it != current.end() && it->second.first == t.rec().LACTNUMB) it->second.second->push_back(t.rec());
    }
}

}  // namespace

const std::vector<ADOES::Record>& heatsOf(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    if (!run.cache.currentHeatsRead) {
        run.cache.currentHeatsRead = true;
        readCurrentLactations<ADOEST99>(run, ADOESZ::ANIMLACTNUMBOESDATETIME2DK, run.cache.heats);
    }
    auto [it, added] = run.cache.heats.try_emplace({animal, lactation});
    if (!added) return it->second;
    auto h = run.ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().LACTNUMB = lactation;
    h->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    while (h->next() == 0 && h.rec().ANIMNUMB == animal && h.rec().LACTNUMB == lactation) it->second.push_back(h.rec());
    return it->second;
}

std::optional<ADOES::Record> latestHeat(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    const auto& heats = heatsOf(run, animal, lactation);
    if (heats.empty()) return std::nullopt;
    return heats.front();
}

// Descending, a heat without a mating (date 0) sorts last, so the first
// record is unmated only when none of the lactation is mated.
const std::optional<ADOES::Record>& latestMating(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    auto [it, added] = run.cache.matings.try_emplace({animal, lactation});
    if (!added) return it->second;
    // The lactation's heats are at hand: one newest mating among them is the
    // answer; ties (and no mating at all) go by the key's own order.
    const auto& heats = heatsOf(run, animal, lactation);
    if (heats.empty()) return it->second;
    const auto later = [](const ADOES::Record& x, const ADOES::Record& y) {
        return std::pair(x.MATDATE, x.MATTIME) > std::pair(y.MATDATE, y.MATTIME);
    };
    const ADOES::Record* newest = &heats.front();
    bool tied = false;
    for (const auto& h : heats) {
        if (&h == newest) continue;
        if (later(h, *newest)) {
            newest = &h;
            tied = false;
        } else if (!later(*newest, h)) {
            tied = true;
        }
    }
    if (!tied && !newest->MATDATE.isNull()) it->second = *newest;
    else it->second = newestAlong(run.ctx, ADOES::ANIMLACTNUMBMATDATETIME2DK, animal, lactation);
    return it->second;
}

void walkHeatsDown(RuleRun& run, std::uint32_t animal, std::uint16_t lactation, Date from,
                   const std::function<bool(const ADOES::Record&)>& visit)
{
    for (const auto& h : heatsOf(run, animal, lactation)) {
        if (!from.isNull() && h.OESDATE > from) continue;
        if (!visit(h)) return;
    }
}

const std::vector<ADMED::Record>& healthRecordsOf(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    if (!run.cache.currentHealthRecordsRead) {
        run.cache.currentHealthRecordsRead = true;
        readCurrentLactations<ADMAHS99>(run, ADMEDZ::ANIMLACTNUMBAILDATEDK, run.cache.healthRecords);
    }
    auto [it, added] = run.cache.healthRecords.try_emplace({animal, lactation});
    if (!added) return it->second;
    auto m = run.ctx.access<ADMAHS99>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    m.rec().LACTNUMB = lactation;
    m->setRange(ADMEDZ::ANIMLACTNUMBAILDATEDK, 2);
    while (m->next() == 0 && m.rec().ANIMNUMB == animal && m.rec().LACTNUMB == lactation) it->second.push_back(m.rec());
    return it->second;
}

std::optional<std::uint16_t> activityCategory(RuleRun& run, std::uint32_t activity)
{
    auto [it, added] = run.cache.activityCategories.try_emplace(activity);
    if (added) {
        auto def = run.ctx.access<GUSER02A>();
        def->clear();
        def.rec().AHNUMBER = activity;
        if (def->fetch(GUAHA::AHNUMBERK) == 0) it->second = def.rec().AHACODE;
    }
    return it->second;
}

}  // namespace vlk::attention
