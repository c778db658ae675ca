/*
 * Loads one record into the table buffer the context keeps for its table, so that the caller can
 * then read fields from that buffer. primeStatistic is the dispatcher: it finds the statistic's
 * row in kStatistics and either walks the animal's range along the row's key or hands over to a
 * primer that chains several reads. The answer is only true or false, and the data itself stays in
 * the shared buffer. Statistics with the same table therefore overwrite each other, and a caller
 * must take its values before priming the next one.
 */
#include "udr/primers.h"

#include <array>
#include <charconv>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADGEN01A.h"
#include "dictionary/generated/ADGEN01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW05A.h"
#include "dictionary/generated/ADGRW06A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The key's number as its field holds it; nullopt for a value the field
// cannot hold, which therefore names no record.
std::optional<std::int64_t> keyNumber(const FieldValue& value, const FieldDecl& field)
{
    std::int64_t n = 0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        n = *i;
    } else if (const auto* d = std::get_if<Decimal>(&value)) {
        n = d->truncated();
    } else if (const auto* r = std::get_if<double>(&value)) {
        n = static_cast<std::int64_t>(*r);
    } else {
        const std::string_view text = trimmed(std::get<std::string>(value));
        // A blank text counts as key 0 and is still looked up, unlike a text that is no number.
        if (text.empty()) return 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The whole text has to be digits: "12" gives 12, while "12A" stops at the A and names no
        // record. A minus sign parses, but the range check below refuses it.
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    }
    std::int64_t high = 0;
    switch (field.type) {
    case FieldType::BYTE: high = 0xff; break;
    case FieldType::USHORT: high = 0xffff; break;
    case FieldType::ULONG: high = 0xffffffffLL; break;
    default: high = 0x7fffffffLL; break;
    }
    // The limit follows the key field's type, so 300 for a BYTE key is refused here instead of
    // being handed on to a field that ends at 255.
    if (n < 0 || n > high) return std::nullopt;
    return n;
}

// The first record of `table` along `key` whose first `fixed` components
// equal what the buffer holds, or false with the buffer cleared.
bool firstOfRange(TableManager& t, KeyId key, int fixed)
{
    // The caller must have put the first `fixed` key components into the buffer before this call,
    // because the range is taken from them. The range stays open afterwards, which lets
    // primeAtPosition step on through it.
    t.setRange(key, fixed);
    if (t.next() == 0) return true;
    t.clear();
    return false;
}

// Which record comes first depends wholly on the key: with a newest-first date behind the animal
// it is the newest one, with a key of the animal alone it is simply the animal's record.
bool newest(DataContext& ctx, const TableDecl& table, KeyId key, std::uint32_t animal)
{
    TableManager& t = ctx.manager(table);
    t.clear();
    // The animal goes into whatever field leads the key, found through the declaration, so one
    // function serves tables with different record types.
    setFieldValue(table, t.record(), table.keys[static_cast<std::size_t>(key.index)].components[0].field, 0,
                  FieldValue{std::int64_t{animal}});
    return firstOfRange(t, key, 1);
}

// One row ties a statistic to its catalogue name and to the table it fills. primeStatistic uses
// the key only for statistics read by newest or primeAtPosition; the others name their keys inside
// their own primers, so a changed key must be changed there.
struct Shape {
    std::string_view name;
    Statistic statistic;
    const TableDecl* table;
    KeyId key;   // the animal, its date newest first
};
// The size must follow the rows: too many do not compile, and too few leave rows with a null table
// at the end.
constexpr std::array<Shape, 25> kStatistics{{
    {"RATCONDSCORESTATISTICS", Statistic::ConditionScore, &ADCDSC99_decl, ADACSZ::ANIMNUMBEVALDATEDK},
    {"RATEMBRECOMSIRESTATISTICS", Statistic::EmbryoRecommendation, &ADRSIRE99_decl, ADRESZ::ANIMNUMBRECOTYPEDATEDK},
    {"RATFAECALCONSISSTATISTICS", Statistic::FaecalConsistency, &ADFCST99_decl, ADAFCZ::ANIMNUMBEVALDATEDK},
    {"RATFAECALDIGESTSTATISTICS", Statistic::FaecalDigestibility, &ADFDST99_decl, ADAFDZ::ANIMNUMBEVALDATEDK},
    {"RATFAMACHASTATISTICS", Statistic::Famacha, &ADGRW08AZ_decl, ADAFSZ::ANIMNUMBEVALDATEDK},
    {"RATHEATREPRODUCTIONSTATISTICS", Statistic::Heat, &ADOEST99_decl, ADOESZ::ANIMLACTNUMBOESDATETIME2DK},
    {"RATHEIGHTSTATISTICS", Statistic::Height, &ADHGHT99_decl, ADAHSZ::ANIMNUMBMEASDATEDK},
    {"RATHISTORICALSTATISTICS", Statistic::Historical, &ADHIST99_decl, ADHISZ::ANIMNUMBTRNDATEDK},
    {"RATJAWSOFTSWELLINGSTATISTICS", Statistic::JawSoftSwelling, &ADGRW11AZ_decl, ADJSSZ::ANIMNUMBEVALDATEDK},
    {"RATLAMBINGSTATISTICS", Statistic::Lambing, &ADCALF99_decl, ADREPZ::ANIMNUMBCALFDATEPROGIDENDK},
    {"RATMATINGREPRODUCTIONSTATISTICS", Statistic::Mating, &ADOEST99_decl, ADOESZ::ANIMLACTNUMBMATDATETIME2DK},
    {"RATMEDICALSTATISTICS", Statistic::Medical, &ADMAHS99_decl, ADMEDZ::ANIMNUMBAILDATEDK},
    {"RATNORRECOMSIRESTATISTICS", Statistic::NormalRecommendation, &ADRSIRE99_decl, ADRESZ::ANIMNUMBRECOTYPEDATEDK},
    {"RATNOSEDISCHARGESTATISTICS", Statistic::NoseDischarge, &ADGRW10AZ_decl, ADNDSZ::ANIMNUMBEVALDATEDK},
    {"RATPDREPRODUCTIONSTATISTICS", Statistic::Diagnosis, &ADOEST99_decl, ADOESZ::ANIMLACTNUMBPDDATE1DK},
    {"RATRUMENFILLSTATISTICS", Statistic::RumenFill, &ADRFST99_decl, ADARFZ::ANIMNUMBEVALDATEDK},
    {"RATSEMENSTATISTICS", Statistic::Semen, &ADCSS02AZ_decl, ADSSAZ::ANIMNUMBK},
    {"RATTAILSOILINGSTATISTICS", Statistic::TailSoiling, &ADGRW09AZ_decl, ADDAGZ::ANIMNUMBEVALDATEDK},
    {"RATWEIGHTSTATISTICS", Statistic::Weight, &ADWGHT99_decl, ADAWSZ::ANIMNUMBMEASDATEDK},
    {"RATMATERNALDAMIDENTITY", Statistic::MaternalGrandDam, &ZADATA01AZ_decl, ADAMDZ::ANIMNUMBK},
    {"RATMATERNALSIREIDENTITY", Statistic::MaternalGrandSire, &ZADATA01AZ_decl, ADAMDZ::ANIMNUMBK},
    {"RATPATERNALDAMIDENTITY", Statistic::PaternalGrandDam, &ZADATA01AZ_decl, ADAMDZ::ANIMNUMBK},
    {"RATPATERNALSIREIDENTITY", Statistic::PaternalGrandSire, &ZADATA01AZ_decl, ADAMDZ::ANIMNUMBK},
    {"RATLINEARCLASSIFICATIONS", Statistic::LinearClassification, &ADGEN01AZ_decl, ADLCHZ::ANIMNUMBCLSDATEDK},
    {"RATCLASSIFICATIONTRAITS", Statistic::ClassificationTrait, &ADGEN01BZ_decl, ADLCDZ::CLASSTRAITNUMBK},
}};

const Shape& shapeOf(Statistic statistic)
{
    for (const Shape& s : kStatistics)
        if (s.statistic == statistic) return s;
    // Each Statistic has a row today. One added to the enum without a row would silently get the
    // name and table of the first row.
    return kStatistics[0];
}

}  // namespace

bool primeLookUp(DataContext& ctx, const ReportLookUp& lookUp, const FieldValue& key)
{
    const TableDecl& table = *lookUp.table;
    TableManager& t = ctx.manager(table);
    // Cleared before the key is checked, so that a refused key also leaves an empty buffer behind.
    t.clear();
    const int field = table.keys[static_cast<std::size_t>(lookUp.key.index)].components[0].field;
    const auto number = keyNumber(key, table.fields[static_cast<std::size_t>(field)]);
    if (!number) return false;
    setFieldValue(table, t.record(), field, 0, FieldValue{*number});
    if (t.fetch(lookUp.key) == 0) return true;
    t.clear();
    return false;
}

std::optional<Statistic> statisticNamed(std::string_view name)
{
    name = clip(name);
    for (const Shape& s : kStatistics)
        if (s.name == name) return s.statistic;
    return std::nullopt;
}

std::string_view statisticName(Statistic statistic) { return shapeOf(statistic).name; }

const TableDecl& statisticTable(Statistic statistic) { return *shapeOf(statistic).table; }

bool primeAtPosition(DataContext& ctx, const TableDecl& table, KeyId key, std::uint32_t animal, std::uint32_t position)
{
    if (!newest(ctx, table, key, animal)) return false;
    TableManager& t = ctx.manager(table);
    // newest has already read position 0, so position 2 takes two more steps to the third record.
    // The range is fixed to the animal, so an animal with two records fails on the second step
    // instead of running on into another animal's records.
    for (std::uint32_t i = 0; i < position; ++i)
        if (t.next() != 0) {
            t.clear();
            return false;
        }
    return true;
}

bool PRIMEADOEST99(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::string_view kind)
{
    auto s = ctx.access<ADOEST99>();
    // Cleared ahead of the kind check, so an unknown kind answers false with no old record left
    // over.
    s->clear();
    KeyId key{-1};
    if (kind == "H") key = ADOESZ::ANIMLACTNUMBOESDATETIME2DK;
    else if (kind == "M") key = ADOESZ::ANIMLACTNUMBMATDATETIME2DK;
    else if (kind == "P") key = ADOESZ::ANIMLACTNUMBPDDATE1DK;
    else return false;
    s.rec().ANIMNUMB = animal;
    s.rec().LACTNUMB = lactation;
    // Two components are fixed, the animal and the lactation, which leaves the date to decide the
    // order within them.
    if (!firstOfRange(s.manager(), key, 2)) return false;
    // Records without the kind's date sort behind every dated one.
    const Date dated = kind == "H" ? s.rec().OESDATE : kind == "M" ? s.rec().MATDATE : s.rec().PDDATE;
    // Only the first record needs a look: if it has no date of this kind, no other record of the
    // lactation has one either.
    if (!dated.isNull()) return true;
    s->clear();
    return false;
}

bool PRIMEADRSIRE99(DataContext& ctx, std::uint32_t animal, std::string_view type)
{
    auto r = ctx.access<ADRSIRE99>();
    r->clear();
    r.rec().ANIMNUMB = animal;
    r.rec().RECOTYPE = std::string(type);
    return firstOfRange(r.manager(), ADRESZ::ANIMNUMBRECOTYPEDATEDK, 2);
}

// Walks two generations through the pedigree and then reads the master table. For side "M" and who
// "S", animal 10 with GDAMNUMB 7 leads to pedigree record 7, and its SIRENUMB 3 leads to master
// record 3.
bool PRIMEADMAST99(DataContext& ctx, std::uint32_t animal, std::string_view side, std::string_view who)
{
    TableManager& own = ctx.manager(side == "M" ? ZADATA01BB_decl : ZADATA01BA_decl);
    // This refers to the buffer itself, so it shows the fetched values after the fetch below. Both
    // aliases must keep the ADPED record layout for the cast to hold.
    auto& pedigree = *static_cast<ADPED::Record*>(own.record());
    auto parent = ctx.access<ZADATA01BZ>();
    auto grandparent = ctx.access<ZADATA01AZ>();
    // The later buffers are emptied before the first read, so an early return at any step cannot
    // leave a grandparent from a previous row.
    parent->clear();
    grandparent->clear();
    own.clear();
    pedigree.ANIMNUMB = animal;
    if (own.fetch(ADPED::ANIMNUMBK) != 0) {
        own.clear();
        return false;
    }
    const std::uint32_t parentNumber = side == "M" ? pedigree.GDAMNUMB : pedigree.SIRENUMB;
    // Zero means that no parent is recorded, which ends the walk without a read.
    if (parentNumber == 0) return false;
    parent.rec().ANIMNUMB = parentNumber;
    if (parent->fetch(ADPEDZ::ANIMNUMBK) != 0) {
        parent->clear();
        return false;
    }
    const std::uint32_t grandparentNumber = who == "D" ? parent.rec().GDAMNUMB : parent.rec().SIRENUMB;
    if (grandparentNumber == 0) return false;
    grandparent.rec().ANIMNUMB = grandparentNumber;
    if (grandparent->fetch(ADAMDZ::ANIMNUMBK) == 0) return true;
    grandparent->clear();
    return false;
}

bool PRIMEADGEN01BZ(DataContext& ctx, std::uint32_t animal, std::uint32_t trait)
{
    auto value = ctx.access<ADGEN01BZ>();
    value->clear();
    // Loads the newest classification into ADGEN01AZ, whose CLASSNUMB then keys the trait read.
    // Priming a trait therefore also replaces what a LinearClassification prime left in that
    // buffer.
    if (!newest(ctx, ADGEN01AZ_decl, ADLCHZ::ANIMNUMBCLSDATEDK, animal)) return false;
    value.rec().CLASSNUMB = ctx.access<ADGEN01AZ>().rec().CLASSNUMB;
    // The trait is keyed as text without leading zeros, so trait 12 is looked up as "12".
    value.rec().TRAITNUMB = std::to_string(trait).substr(0, 8);
    if (value->fetch(ADLCDZ::CLASSTRAITNUMBK) == 0) return true;
    value->clear();
    return false;
}

bool primeStatistic(DataContext& ctx, Statistic statistic, std::uint32_t animal, std::uint16_t lactation,
                    std::uint32_t parameter)
{
    const Shape& s = shapeOf(statistic);
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new Statistic that is missing here.
    switch (statistic) {
    case Statistic::ConditionScore:
    case Statistic::Famacha:
    case Statistic::Height:
    case Statistic::JawSoftSwelling:
    case Statistic::NoseDischarge:
    case Statistic::TailSoiling:
    // For this group `parameter` is a position behind the newest record, whereas
    // ClassificationTrait takes it as a trait number.
    case Statistic::Weight: return primeAtPosition(ctx, *s.table, s.key, animal, parameter);
    case Statistic::FaecalConsistency:
    case Statistic::FaecalDigestibility:
    case Statistic::Historical:
    case Statistic::Lambing:
    case Statistic::RumenFill:
    case Statistic::Semen:
    // These take the first record along their key and ignore both the lactation and the parameter.
    case Statistic::LinearClassification: return newest(ctx, *s.table, s.key, animal);
    case Statistic::Medical: {
        if (!newest(ctx, *s.table, s.key, animal)) return false;
        // The first record counts only if it has an ailment date; without one the buffer is
        // emptied again and the animal has no medical statistic.
        if (!ctx.access<ADMAHS99>().rec().AILDATE.isNull()) return true;
        ctx.manager(*s.table).clear();
        return false;
    }
    case Statistic::Heat: return PRIMEADOEST99(ctx, animal, lactation, "H");
    case Statistic::Mating: return PRIMEADOEST99(ctx, animal, lactation, "M");
    case Statistic::Diagnosis: return PRIMEADOEST99(ctx, animal, lactation, "P");
    case Statistic::NormalRecommendation: return PRIMEADRSIRE99(ctx, animal, "N");
    case Statistic::EmbryoRecommendation: return PRIMEADRSIRE99(ctx, animal, "F");
    case Statistic::MaternalGrandDam: return PRIMEADMAST99(ctx, animal, "M", "D");
    case Statistic::MaternalGrandSire: return PRIMEADMAST99(ctx, animal, "M", "S");
    case Statistic::PaternalGrandDam: return PRIMEADMAST99(ctx, animal, "P", "D");
    case Statistic::PaternalGrandSire: return PRIMEADMAST99(ctx, animal, "P", "S");
    case Statistic::ClassificationTrait: return PRIMEADGEN01BZ(ctx, animal, parameter);
    }
    return false;
}

}  // namespace vlk::udr
