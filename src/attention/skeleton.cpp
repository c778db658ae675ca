/*
 * Answers the questions the rules ask again and again: which animals lie along a key, which
 * parameters, heats, matings and health records belong to one of them, and what a code number
 * stands for. Lookups that take a RuleRun mostly read a table once and keep the answer in
 * run.cache, so a change made to a table after that is not seen by the same question. heatsOf is
 * the base of latestHeat, latestMating and walkHeatsDown, which work on the list it holds.
 */
#include "attention/skeleton.h"

#include <optional>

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
    // Any nonzero result counts as no code, not just a missing record; the text of the result
    // tells the caller which it was.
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
        // The text is taken even when this caller passed no `error`, because the failed number is
        // cached as an empty entry and a later caller may ask why.
        std::string text;
        it = run.cache.codes.emplace(number, systemCode(run.ctx, number, &text)).first;
        if (!it->second) run.cache.codeErrors[number] = text;
    }
    // On success `error` is left untouched, so the returned optional is the test, not the text.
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
    // A key not named above is taken for BLACKMARK3. Another key walked by value needs a line of
    // its own both here and in walkAlong.
    return r.BLACKMARK3;
}

// Every animal whose `key` (one component) holds `value`, or every animal
// along `key`, each read as the walk comes to it.
void walkAlong(RuleRun& run, KeyId key, std::optional<std::int64_t> value, const AnimalVisit& visit)
{
    auto a = run.ctx.access<ADATA01A>();
    a->clear();
    auto& r = a.rec();
    // The value has to be in the record buffer before setRange, which takes the one key component
    // from there.
    if (value) {
        const auto is = [key](KeyId k) { return key.index == k.index; };
        if (is(ADAMD::GENDERK)) r.GENDER = static_cast<std::uint16_t>(*value);
        else if (is(ADAMD::PREGSTATUSK)) r.PREGSTATUS = static_cast<std::uint8_t>(*value);
        else if (is(ADAMD::LACTSTATUSK)) r.LACTSTATUS = static_cast<std::uint8_t>(*value);
        else if (is(ADAMD::BLACKMARK1K)) r.BLACKMARK1 = static_cast<std::uint16_t>(*value);
        else if (is(ADAMD::BLACKMARK2K)) r.BLACKMARK2 = static_cast<std::uint16_t>(*value);
        else r.BLACKMARK3 = static_cast<std::uint16_t>(*value);
        a->setRange(key, 1);
    } else {
        a->setOrder(key);
    }
    while (a->next() == 0) {
        // Equal values lie together along the key, so the first other value ends the walk: 2, 2, 3
        // walked for 2 gives two visits. The comparison is in 64 bits, so a value too large for
        // its field, cut down when stored above, matches no record.
        if (value && keyField(key, r) != *value) break;
        run.step();
        // The visit may read other animals through the same table.
        const ADAMD::Record animal = r;
        visit(animal);
    }
}

}  // namespace

void walkAnimals(RuleRun& run, KeyId key, std::int64_t value, const AnimalVisit& visit)
{
    walkAlong(run, key, value, visit);
}

void walkAnimalsOfGender(RuleRun& run, std::uint16_t gender, const AnimalVisit& visit)
{
    walkAnimals(run, ADAMD::GENDERK, gender, visit);
}

void walkAllAnimals(RuleRun& run, const AnimalVisit& visit)
{
    walkAlong(run, ADAMD::ANIMNUMBK, std::nullopt, visit);
}

void walkAnimalsByIdentity(RuleRun& run, const AnimalVisit& visit)
{
    walkAlong(run, ADAMD::IDENNUMBK, std::nullopt, visit);
}

const HDHBT::Record* flockBreedParameters(RuleRun& run, const ADAMD::Record& animal)
{
    // Keyed by flock and breed, not by animal, so animals that share both cost one read.
    const auto key = std::make_pair(animal.HRDNUMB, std::string(clip(animal.BRDCODE)));
    auto it = run.cache.parameters.find(key);
    if (it == run.cache.parameters.end()) {
        auto p = run.ctx.access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = animal.HRDNUMB;
        p.rec().BRDCODE = animal.BRDCODE;
        const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK);
        std::shared_ptr<const void> found;
        // A copy is kept because the table's buffer is reused. The cache holds it as const void,
        // so the cast at the end is right only while HDHBT::Record is what goes in here.
        if (rc == 0) found = std::make_shared<const HDHBT::Record>(p.rec());
        else run.cache.parameterErrors[key] = std::string(trimmed(common::readErrorText(run.ctx, rc)));
        it = run.cache.parameters.emplace(key, std::move(found)).first;
    }
    if (!it->second) {
        // Warns on every call, also when the failure comes from the cache, since the message names
        // the animal at hand.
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
    // The first record along the key is the answer; comparing both fields turns away a
    // neighbouring lactation's record when this one has none.
    if (h->next() != 0 || h.rec().ANIMNUMB != animal || h.rec().LACTNUMB != lactation) return std::nullopt;
    return h.rec();
}

}  // namespace

const std::vector<ADOES::Record>& heatsOf(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    // A lactation without heats keeps its empty list, so it too is read once.
    const auto [heats, added] = run.cache.heats.slot(animal, lactation);
    if (!added) return *heats;
    auto h = run.ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().LACTNUMB = lactation;
    // Two components bind animal and lactation; the descending rest of the key gives the
    // newest-first order that latestHeat and walkHeatsDown rely on.
    h->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    while (h->next() == 0 && h.rec().ANIMNUMB == animal && h.rec().LACTNUMB == lactation) heats->push_back(h.rec());
    return *heats;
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
    const auto [mating, added] = run.cache.matings.slot(animal, lactation);
    if (!added) return *mating;
    // The lactation's heats are at hand: one newest mating among them is the
    // answer; ties (and no mating at all) go by the key's own order.
    const auto& heats = heatsOf(run, animal, lactation);
    // Without heats there can be no mating, so the new slot stays empty and the second read is
    // spared.
    if (heats.empty()) return *mating;
    const auto later = [](const ADOES::Record& x, const ADOES::Record& y) {
        return std::pair(x.MATDATE, x.MATTIME) > std::pair(y.MATDATE, y.MATTIME);
    };
    const ADOES::Record* newest = &heats.front();
    bool tied = false;
    for (const auto& h : heats) {
        if (&h == newest) continue;
        if (later(h, *newest)) {
            // A later mating clears a tie among older ones: dates 10, 10, 12 end untied on 12,
            // while 12, 12, 10 stays tied and goes to the key.
            newest = &h;
            tied = false;
        } else if (!later(*newest, h)) {
            tied = true;
        }
    }
    if (!tied && !newest->MATDATE.isNull()) *mating = *newest;
    else *mating = newestAlong(run.ctx, ADOES::ANIMLACTNUMBMATDATETIME2DK, animal, lactation);
    return *mating;
}

void walkHeatsDown(RuleRun& run, std::uint32_t animal, std::uint16_t lactation, Date from,
                   const std::function<bool(const ADOES::Record&)>& visit)
{
    for (const auto& h : heatsOf(run, animal, lactation)) {
        // Heats after `from` are skipped rather than ending the walk: 30, 20, 10 with `from` 25
        // visits 20, then 10.
        if (!from.isNull() && h.OESDATE > from) continue;
        if (!visit(h)) return;
    }
}

const std::vector<ADMED::Record>& healthRecordsOf(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    const auto [records, added] = run.cache.healthRecords.slot(animal, lactation);
    if (!added) return *records;
    auto m = run.ctx.access<ADMAHS99>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    m.rec().LACTNUMB = lactation;
    m->setRange(ADMEDZ::ANIMLACTNUMBAILDATEDK, 2);
    while (m->next() == 0 && m.rec().ANIMNUMB == animal && m.rec().LACTNUMB == lactation) records->push_back(m.rec());
    return *records;
}

std::optional<std::uint16_t> activityCategory(RuleRun& run, std::uint32_t activity)
{
    // The empty entry is made before the read, so an activity that cannot be fetched is remembered
    // as nullopt and not read again.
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
