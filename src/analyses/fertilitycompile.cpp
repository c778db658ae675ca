/*
 * Gathers each chosen female's breeding history and feeds it to the analyser that produces the
 * flock's fertility figures. Codes, flock/breed parameters and operators are loaded first; then
 * the animals and four record tables are walked side by side, so one female's history is in memory
 * at a time. The reading happens inside one read scope, which is ended before the analyser
 * finishes and before errors are reported. Females without parameters become warnings, and a date
 * outside the forecast period ends the analysis with an error. The checks of the period and the
 * typed breed code stand apart from the compile.
 */
#include "analyses/fertilitycompile.h"
#include "analyses/compilescan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <utility>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/readscope.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr std::string_view kFertilityProcedure = FertilityCompileProcedure;

// What the compile reads of the flock before it analyses anyone, and the
// sires' identities as the services name them, each read once.
struct FlockRecords : ServiceNames {
    explicit FlockRecords(DataContext& c, ReadScope& r) : ctx(c), read(r) {}
    DataContext& ctx;
    ReadScope& read;
    std::vector<std::string> codes;   // by the code's internal number
    // Keyed by flock number and breed code together, since the waiting period and pregnancy-check
    // days are set per flock and breed.
    std::map<std::pair<std::uint16_t, std::string>, FemaleParameters> parameters;
    std::unordered_map<std::uint16_t, std::string> operators;
    // Filled on demand by sireIdentity, which is const for the analyser's sake, hence mutable.
    mutable std::unordered_map<std::uint32_t, std::string> sires;

    // A number that is zero, negative or past the end of the list gives a blank instead of reading
    // outside it. The blank is static because a reference to it is returned.
    const std::string& code(std::int64_t number) const
    {
        static const std::string blank;
        return number > 0 && static_cast<std::size_t>(number) < codes.size() ? codes[static_cast<std::size_t>(number)]
                                                                              : blank;
    }
    // Reads a sire the first time he is asked for and remembers him. One that is not on file is
    // remembered as a blank, so he is not looked up again.
    std::string sireIdentity(std::uint32_t sire) const override
    {
        const auto known = sires.find(sire);
        if (known != sires.end()) return known->second;
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = sire;
        const int rc = a->fetch(ADAMD::ANIMNUMBK);
        // A missing record is an ordinary answer; any other result is a failed read and halts the
        // compile. The read scope is ended first, so that it is not held while the error is
        // reported.
        if (rc != 0 && rc != ErrorCode::NoRecord) {
            read.end();
            common::haltOnFailedRead(a.manager(), kFertilityProcedure, 23, rc, "Unable to Read Animal record");
        }
        return sires.emplace(sire, rc == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string()).first->second;
    }
    // Answers from the list loaded by readCodes, without a read; an unknown number gives a blank.
    std::string operatorCode(std::uint16_t number) const override
    {
        const auto at = operators.find(number);
        return at == operators.end() ? std::string() : at->second;
    }
};

void scanOrHaltFertility(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields, std::uint16_t step,
                         const std::function<void(const ScanRow&)>& each)
{
    scanRowsOrHalt(ctx, kFertilityProcedure, step, decl, fields, each);
}

void readCodes(DataContext& ctx, FlockRecords& r)
{
    r.codes = readSystemCodeTexts(ctx, kFertilityProcedure, 71).codes;
    // row.integer and row.text take a position in this list, so 0 is the flock, 1 the breed, and 2
    // and 3 the two parameters. Reordering the list means changing the indexes below.
    const FieldId params[] = {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::DAYSPD1, HDHBT::MINVWP};
    // The breed text becomes half of the map key and is later looked up with the text of the
    // animal's own breed code, so both must be taken from their rows in the same way.
    scanOrHaltFertility(ctx, HDATA01B::decl(), params, 23, [&](const ScanRow& row) {
        r.parameters[{static_cast<std::uint16_t>(row.integer(0)), std::string(row.text(1))}] =
            FemaleParameters{static_cast<std::uint16_t>(row.integer(2)), static_cast<std::uint16_t>(row.integer(3))};
    });
    const FieldId operators[] = {GUHOP::HOPRNUMB, GUHOP::HOPRIDEN};
    scanOrHaltFertility(ctx, GUSER06A::decl(), operators, 23, [&](const ScanRow& row) {
        r.operators[static_cast<std::uint16_t>(row.integer(0))] = std::string(row.text(1));
    });
}

// The female gender's number ("GENC", "000", "001").
std::int64_t femaleGenderNumber(DataContext& ctx)
{
    auto c = ctx.access<GDSCDE99>();
    c->clear();
    c.rec().CATEGORY = "GENC";
    c.rec().BRDCODE = "000";
    c.rec().SYSCODE = "001";
    // Halts when the code record cannot be read, since no animal could be recognised as female
    // without its number.
    common::fetchOrHalt(c.manager(), GDSCDZ::CATEGORYBREEDSYSCODEK, kFertilityProcedure, 23, "Unable to Read Female System Code Record");
    return c.rec().SCNUMBER;
}

// Breed "000" and flock 0 each stand for all: breed "000" with flock 3 takes every breed of flock
// 3.
bool chosen(const FertilityChoice& choice, std::uint16_t flock, std::string_view breed)
{
    return (choice.breed == "000" || breed == choice.breed) && (choice.flock == 0 || flock == choice.flock);
}

Date dateOf(const KeyOrderScan& row, std::size_t field)
{
    return Date(static_cast<std::int32_t>(row.integer(field)));
}

// The animals and the females' heats, lambings, condition scores and masses,
// each read along a key that begins with the animal's number and walked side
// by side: a female's records are read as the walk comes to her, in the
// order they were stored, and only hers are held.
class FemaleWalk {
public:
    // The walk keeps references to the choice and the records, so both must outlive it. The
    // callback given to `side_` ends the read scope through those records.
    FemaleWalk(DataContext& ctx, const FertilityChoice& choice, const FlockRecords& r)
        : ctx_(ctx), choice_(choice), r_(r), side_(ctx, kFertilityProcedure, 23, [&r] { r.read.end(); }),
          female_(femaleGenderNumber(ctx)),
          animals_(ctx, ADATA01A::decl(), ADAMD::ANIMNUMBK, kAnimalFields),
          heats_(ctx, ADREP02A::decl(), ADOES::ANIMLACTNUMBOESDATETIMEK, kHeatFields),
          lambings_(ctx, ADREP01A::decl(), ADREP::ANIMNUMBCALFDATEK, kLambingFields),
          scores_(ctx, ADGRW03A::decl(), ADACS::ANIMNUMBEVALDATEK, kScoreFields),
          masses_(ctx, ADGRW01A::decl(), ADAWS::ANIMNUMBMEASDATEK, kMassFields)
    {
        // Puts each scan on its first row; next and rowsOf work from a scan's current row.
        for (KeyOrderScan* s : {&animals_, &heats_, &lambings_, &scores_, &masses_})
            side_.next(*s);
    }

    // The next live female of the choice, with her flock/breed parameters in
    // `parameters`; one without them is left out with a warning. False past
    // the last animal.
    bool next(WorkerProgress& progress, std::vector<std::string>& warnings)
    {
        // Animals that are not taken are passed over inside this loop, so progress counts them
        // too.
        while (animals_.atRow()) {
            progress.step();
            const bool taken = take(warnings);
            // The scan moves on only after `take` has read the current row, and before returning,
            // so the next call starts at the following animal.
            side_.next(animals_);
            if (taken) return true;
        }
        return false;
    }

    // Overwritten as the walk goes on, so the caller must use `female` and `parameters` before
    // calling next again.
    FemaleHistory female;
    FemaleParameters parameters;

private:
    // `take` reads these columns by position, for example 3 for the flock and 4 for the breed. The
    // same holds for the four lists below, where position 0 is the animal's number that the scans
    // are matched on.
    static constexpr FieldId kAnimalFields[] = {
        ADAMD::ANIMNUMB,     ADAMD::IDENNUMB,    ADAMD::GENDER,  ADAMD::HRDNUMB,  ADAMD::BRDCODE,   ADAMD::INHRDSTATUS,
        ADAMD::BRTDATE,      ADAMD::LACTNUMB,    ADAMD::LASTCALFDATE, ADAMD::EXPCALFDATE, ADAMD::PREGSTATUS};
    static constexpr FieldId kHeatFields[] = {
        ADOES::ANIMNUMB,     ADOES::LACTNUMB,    ADOES::OESDATE,  ADOES::OESTIME,  ADOES::OESCODE,
        ADOES::OESHOPRNUMB,  ADOES::MATDATE,     ADOES::MATTIME,  ADOES::IMPREGNATION, ADOES::SIRENUMB,
        ADOES::MATHOPRNUMB,  ADOES::NOSTRAWS,    ADOES::PDDATE,   ADOES::PDRESULT, ADOES::RECHECK};
    static constexpr FieldId kLambingFields[] = {ADREP::ANIMNUMB, ADREP::LACTNUMB, ADREP::CALFDATE, ADREP::BRTSTATUS};
    static constexpr FieldId kScoreFields[] = {ADACS::ANIMNUMB, ADACS::EVALDATE, ADACS::CONDSCORE};
    static constexpr FieldId kMassFields[] = {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT};

    // The rows of `s` before the animal `number`'s passed over, then each of
    // hers, when `keep`, handed to `each` and her records put back in the
    // order they were stored (a key's ties are in that order already).
    template <class Record, class Each>
    void rowsOf(KeyOrderScan& s, std::uint32_t number, bool keep, std::vector<Record>& out, Each each)
    {
        out.clear();
        order_.clear();
        // Each entry pairs a row's id with its index in `out`. The index is right only if `each`
        // returns true exactly when it has appended one record.
        side_.rowsOf(s, number, keep, [&](const KeyOrderScan& row) {
            if (each(row)) order_.emplace_back(row.rowid(), order_.size());
        });
        if (!keep) return;
        if (std::is_sorted(order_.begin(), order_.end())) return;
        // Row ids 40, 12 and 31 give the pairs (40,0), (12,1), (31,2), which sort to (12,1),
        // (31,2), (40,0); `out` is then rebuilt from its elements 1, 2 and 0.
        std::sort(order_.begin(), order_.end());
        std::vector<Record> stored;
        stored.reserve(out.size());
        for (const auto& [rowid, at] : order_) stored.push_back(std::move(out[at]));
        out.swap(stored);
    }

    // Decides whether the current animal is analysed and moves the four record scans past her
    // number in either case. Returning early for an animal that is not kept would skip that step.
    bool take(std::vector<std::string>& warnings)
    {
        const KeyOrderScan& row = animals_;
        const auto number = static_cast<std::uint32_t>(row.integer(0));
        const auto flock = static_cast<std::uint16_t>(row.integer(3));
        bool keep = row.integer(2) == female_ && chosen(choice_, flock, row.text(4));
        if (keep) {
            const std::string& status = r_.code(row.integer(5));
            // A status number without a code gives a blank, which matches neither value, so such
            // an animal is left out.
            keep = status == "000" || status == "001";
        }
        // The end iterator for an animal already refused only fills the variable; `keep` is tested
        // with it below, so she gives no warning.
        const auto params = keep ? r_.parameters.find({flock, std::string(row.text(4))}) : r_.parameters.end();
        if (keep && params == r_.parameters.end()) {
            warnings.push_back("Unable to Read Flock/Breed Parameter record for: " + std::string(row.text(1)) + "\r" +
                               common::readErrorText(ctx_, ErrorCode::NoRecord));
            // Only the flag is cleared: the calls below still have to pass over her records.
            keep = false;
        }
        FemaleHistory& f = female;
        if (keep) {
            // The female's own fields change only for one that is kept, while the rowsOf calls
            // clear the record lists for any animal.
            parameters = params->second;
            f.animal = number;
            f.identity.assign(row.text(1));
            f.birth = dateOf(row, 6);
            f.lactation = static_cast<std::uint16_t>(row.integer(7));
            f.lastLambing = dateOf(row, 8);
            f.expectedLambing = dateOf(row, 9);
            f.pregnant = row.integer(10) != 0;
        }
        // Her heats that the analysis can meet: those of her current and
        // previous lactations, and of other lactations those of the period.
        const auto inPeriod = [&](Date d) { return d >= choice_.start && d <= choice_.end; };
        rowsOf(heats_, number, keep, f.heats, [&](const KeyOrderScan& c) {
            HeatRecord h;
            h.lactation = static_cast<std::uint16_t>(c.integer(1));
            h.heatDate = dateOf(c, 2);
            h.matingDate = dateOf(c, 6);
            // For a female in lactation 5, heats of lactations 4 and 5 are kept whatever their
            // dates, while one of lactation 3 needs its heat or mating date in the period. The
            // test needs only three columns, so the others are read after it.
            if (h.lactation + 1 < f.lactation && !inPeriod(h.heatDate) && !inPeriod(h.matingDate)) return false;
            h.heatTime = static_cast<std::int32_t>(c.integer(3));
            h.heatCode = r_.code(c.integer(4));
            h.spotter = static_cast<std::uint16_t>(c.integer(5));
            h.matingTime = static_cast<std::int32_t>(c.integer(7));
            h.impregnation = r_.code(c.integer(8));
            h.sire = static_cast<std::uint32_t>(c.integer(9));
            h.inseminator = static_cast<std::uint16_t>(c.integer(10));
            h.straws = c.decimal(11);
            h.pdDate = dateOf(c, 12);
            h.pregnant = c.integer(13) != 0;
            h.recheck = c.integer(14) != 0;
            f.heats.push_back(std::move(h));
            return true;
        });
        // Lambings, scores and masses are kept whatever their dates; only the heats are narrowed.
        rowsOf(lambings_, number, keep, f.lambings, [&](const KeyOrderScan& l) {
            f.lambings.push_back({static_cast<std::uint16_t>(l.integer(1)), dateOf(l, 2), r_.code(l.integer(3))});
            return true;
        });
        rowsOf(scores_, number, keep, f.scores, [&](const KeyOrderScan& c) {
            f.scores.push_back({dateOf(c, 1), c.decimal(2)});
            return true;
        });
        rowsOf(masses_, number, keep, f.weighings, [&](const KeyOrderScan& w) {
            f.weighings.push_back({dateOf(w, 1), w.decimal(2)});
            return true;
        });
        return keep;
    }

    DataContext& ctx_;
    const FertilityChoice& choice_;
    const FlockRecords& r_;
    AnimalSideWalk side_;
    const std::int64_t female_;
    KeyOrderScan animals_, heats_, lambings_, scores_, masses_;
    // One buffer reused for every table and female; rowsOf clears it at its start.
    std::vector<std::pair<std::int64_t, std::size_t>> order_;
};

}  // namespace

// Outer blanks go first, then digits alone are filled up to three places: " 7 " becomes "007",
// while "AB" and "1234" stay as typed. An entry of blanks only becomes "000", which `chosen` takes
// as all breeds.
std::string typedBreedCode(std::string_view typed)
{
    std::string code(typed);
    code.erase(0, code.find_first_not_of(' '));
    code.erase(code.find_last_not_of(' ') + 1);
    if (code.empty()) return "000";
    if (std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }) && code.size() < 3)
        code.insert(0, 3 - code.size(), '0');
    return code;
}

// A blank date is refused with an empty warning, so the caller learns only which field is at
// fault. The blanks are tested first because the comparisons need both dates. A period of one day,
// or one ending today, passes.
std::optional<FertilityRefusal> analysisPeriodRefusal(Date start, Date end, Date today)
{
    if (start.isNull()) return FertilityRefusal{"", FertilityField::Start};
    if (end.isNull()) return FertilityRefusal{"", FertilityField::End};
    if (end < start) return FertilityRefusal{"The Start Date must be before the End Date", FertilityField::Start};
    if (end > today) return FertilityRefusal{"The End Date cannot be a Date in the Future", FertilityField::End};
    return std::nullopt;
}

std::optional<FertilityRefusal> fertilityPeriodRefusal(Date start, Date end, Date today)
{
    if (auto refusal = analysisPeriodRefusal(start, end, today)) return refusal;
    // The plain difference, not counting both end days: 1 January to 1 April in a common year is
    // 31 + 28 + 31 = 90 and passes, while ending on 31 March gives 89 and is refused.
    const std::int32_t days = end - start;
    if (days < 90 || days > 366)
        return FertilityRefusal{"The Analysis Period (" + std::to_string(days) + ") Should be Between 90 and 366 days",
                                FertilityField::Start};
    return std::nullopt;
}

FertilityAnalysis compileFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, WorkerProgress& progress)
{
    // Declared outside the try block, so warnings gathered before an exception can still be
    // attached to the result.
    std::vector<std::string> warnings;
    progress.setText("Analyse Flock Fertility Status...");
    FertilityAnalysis a;
    try {
        // One snapshot of the flock, let go before anything is said.
        ReadScope read(ctx.db());
        FlockRecords records(ctx, read);
        // Must run before the walk, which looks up codes and parameters in `records` for each
        // animal.
        readCodes(ctx, records);
        FlockAnalyser analyser(choice);
        {
            // The inner block destroys the walk and its scans before the read scope they work
            // under is ended.
            FemaleWalk walk(ctx, choice, records);
            while (walk.next(progress, warnings)) analyser.add(walk.female, walk.parameters, records);
        }
        read.end();
        // `finish` is given neither the context nor the records, so it works from what `add` has
        // gathered and can run after the read scope has ended.
        a = analyser.finish(progress);
    } catch (const DateOutsideBuckets& outside) {
        // Leaving the try block has already destroyed the read scope, so it is not held while this
        // message is handled. The exception carries both the date and the identity of the animal
        // it came from.
        common::GLOBALERRORHANDLER(ctx, kFertilityProcedure, 72, 1, -999, "",
                                   "The Date: " + formatPicture(outside.date, "@d06") + " is not in the Forecast Period",
                                   "Animal Being Processed is: " + outside.identity);
    }
    a.warnings = std::move(warnings);
    return a;
}

}  // namespace vlk::analyses
