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
#include "runtime/picture.h"
#include "runtime/readscope.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr std::string_view kFertilityProcedure = FertilityCompileProcedure;

// What the compile reads of the flock before it analyses anyone.
struct FlockRecords : ServiceNames {
    std::vector<std::string> codes;   // by the code's internal number
    std::map<std::pair<std::uint16_t, std::string>, FemaleParameters> parameters;
    std::unordered_map<std::uint16_t, std::string> operators;
    std::vector<std::pair<std::uint32_t, std::string>> identities;   // by animal number
    std::vector<FemaleHistory> females;
    std::vector<FemaleParameters> femaleParameters;
    std::unordered_map<std::uint32_t, std::size_t> femaleAt;

    const std::string& code(std::int64_t number) const
    {
        static const std::string blank;
        return number > 0 && static_cast<std::size_t>(number) < codes.size() ? codes[static_cast<std::size_t>(number)]
                                                                              : blank;
    }
    FemaleHistory* female(std::int64_t animal)
    {
        const auto at = femaleAt.find(static_cast<std::uint32_t>(animal));
        return at == femaleAt.end() ? nullptr : &females[at->second];
    }
    std::string sireIdentity(std::uint32_t sire) const override
    {
        const auto at = std::lower_bound(identities.begin(), identities.end(), std::make_pair(sire, std::string()));
        return at != identities.end() && at->first == sire ? at->second : std::string();
    }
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
    const FieldId params[] = {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::DAYSPD1, HDHBT::MINVWP};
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
    common::fetchOrHalt(c.manager(), GDSCDZ::CATEGORYBREEDSYSCODEK, kFertilityProcedure, 23, "Unable to Read Female System Code Record");
    return c.rec().SCNUMBER;
}

bool chosen(const FertilityChoice& choice, std::uint16_t flock, std::string_view breed)
{
    return (choice.breed == "000" || breed == choice.breed) && (choice.flock == 0 || flock == choice.flock);
}

// The live females of the choice, with the identities of every animal (the
// sires' among them); a female without her flock/breed parameters is left
// out with a warning.
void readFemales(DataContext& ctx, const FertilityChoice& choice, FlockRecords& r, WorkerProgress& progress,
                 std::vector<std::string>& warnings)
{
    const std::int64_t female = femaleGenderNumber(ctx);
    const FieldId fields[] = {ADAMD::ANIMNUMB,     ADAMD::IDENNUMB, ADAMD::GENDER,   ADAMD::HRDNUMB,
                              ADAMD::BRDCODE,      ADAMD::INHRDSTATUS, ADAMD::BRTDATE, ADAMD::LACTNUMB,
                              ADAMD::LASTCALFDATE, ADAMD::EXPCALFDATE, ADAMD::PREGSTATUS};
    scanOrHaltFertility(ctx, ADATA01A::decl(), fields, 23, [&](const ScanRow& row) {
        progress.step();
        const auto number = static_cast<std::uint32_t>(row.integer(0));
        r.identities.emplace_back(number, std::string(row.text(1)));
        const auto flock = static_cast<std::uint16_t>(row.integer(3));
        if (row.integer(2) != female || !chosen(choice, flock, row.text(4))) return;
        const std::string& status = r.code(row.integer(5));
        if (status != "000" && status != "001") return;
        const auto params = r.parameters.find({flock, std::string(row.text(4))});
        if (params == r.parameters.end()) {
            warnings.push_back("Unable to Read Flock/Breed Parameter record for: " + std::string(row.text(1)) + "\r" +
                               common::readErrorText(ctx, ErrorCode::NoRecord));
            return;
        }
        FemaleHistory f;
        f.animal = number;
        f.identity = std::string(row.text(1));
        f.birth = Date(static_cast<std::int32_t>(row.integer(6)));
        f.lactation = static_cast<std::uint16_t>(row.integer(7));
        f.lastLambing = Date(static_cast<std::int32_t>(row.integer(8)));
        f.expectedLambing = Date(static_cast<std::int32_t>(row.integer(9)));
        f.pregnant = row.integer(10) != 0;
        r.femaleAt[number] = r.females.size();
        r.females.push_back(std::move(f));
        r.femaleParameters.push_back(params->second);
    });
    std::sort(r.identities.begin(), r.identities.end());
}

Date dateOfFertility(const ScanRow& row, std::size_t field)
{
    return Date(static_cast<std::int32_t>(row.integer(field)));
}

// Her heat/service records that the analysis can meet: those of her current
// and previous lactations, and of other lactations those of the period.
void readHeats(DataContext& ctx, const FertilityChoice& choice, FlockRecords& r, WorkerProgress& progress)
{
    const FieldId fields[] = {ADOES::ANIMNUMB,    ADOES::LACTNUMB,  ADOES::OESDATE,      ADOES::OESTIME,
                              ADOES::OESCODE,     ADOES::OESHOPRNUMB, ADOES::MATDATE,    ADOES::MATTIME,
                              ADOES::IMPREGNATION, ADOES::SIRENUMB, ADOES::MATHOPRNUMB, ADOES::NOSTRAWS,
                              ADOES::PDDATE,      ADOES::PDRESULT,  ADOES::RECHECK};
    const auto inPeriod = [&](Date d) { return d >= choice.start && d <= choice.end; };
    scanOrHaltFertility(ctx, ADREP02A::decl(), fields, 23, [&](const ScanRow& row) {
        progress.step();
        FemaleHistory* f = r.female(row.integer(0));
        if (!f) return;
        HeatRecord h;
        h.lactation = static_cast<std::uint16_t>(row.integer(1));
        h.heatDate = dateOfFertility(row, 2);
        h.matingDate = dateOfFertility(row, 6);
        if (h.lactation + 1 < f->lactation && !inPeriod(h.heatDate) && !inPeriod(h.matingDate)) return;
        h.heatTime = static_cast<std::int32_t>(row.integer(3));
        h.heatCode = r.code(row.integer(4));
        h.spotter = static_cast<std::uint16_t>(row.integer(5));
        h.matingTime = static_cast<std::int32_t>(row.integer(7));
        h.impregnation = r.code(row.integer(8));
        h.sire = static_cast<std::uint32_t>(row.integer(9));
        h.inseminator = static_cast<std::uint16_t>(row.integer(10));
        h.straws = row.decimal(11);
        h.pdDate = dateOfFertility(row, 12);
        h.pregnant = row.integer(13) != 0;
        h.recheck = row.integer(14) != 0;
        f->heats.push_back(std::move(h));
    });
}

void readLambingsAndMeasures(DataContext& ctx, FlockRecords& r, WorkerProgress& progress)
{
    const FieldId lambings[] = {ADREP::ANIMNUMB, ADREP::LACTNUMB, ADREP::CALFDATE, ADREP::BRTSTATUS};
    scanOrHaltFertility(ctx, ADREP01A::decl(), lambings, 23, [&](const ScanRow& row) {
        progress.step();
        if (FemaleHistory* f = r.female(row.integer(0)))
            f->lambings.push_back(
                {static_cast<std::uint16_t>(row.integer(1)), dateOfFertility(row, 2), r.code(row.integer(3))});
    });
    const FieldId scores[] = {ADACS::ANIMNUMB, ADACS::EVALDATE, ADACS::CONDSCORE};
    scanOrHaltFertility(ctx, ADGRW03A::decl(), scores, 23, [&](const ScanRow& row) {
        progress.step();
        if (FemaleHistory* f = r.female(row.integer(0))) f->scores.push_back({dateOfFertility(row, 1), row.decimal(2)});
    });
    const FieldId masses[] = {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT};
    scanOrHaltFertility(ctx, ADGRW01A::decl(), masses, 23, [&](const ScanRow& row) {
        progress.step();
        if (FemaleHistory* f = r.female(row.integer(0)))
            f->weighings.push_back({dateOfFertility(row, 1), row.decimal(2)});
    });
}

}  // namespace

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
    const std::int32_t days = end - start;
    if (days < 90 || days > 366)
        return FertilityRefusal{"The Analysis Period (" + std::to_string(days) + ") Should be Between 90 and 366 days",
                                FertilityField::Start};
    return std::nullopt;
}

FertilityAnalysis compileFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, WorkerProgress& progress)
{
    FlockRecords records;
    std::vector<std::string> warnings;
    progress.setText("Analyse Flock Fertility Status...");
    {
        ReadScope read(ctx.db());
        readCodes(ctx, records);
        readFemales(ctx, choice, records, progress, warnings);
        readHeats(ctx, choice, records, progress);
        readLambingsAndMeasures(ctx, records, progress);
    }
    FertilityAnalysis a;
    try {
        a = analyseFlock(choice, records.females, records.femaleParameters, records, progress);
    } catch (const DateOutsideBuckets& outside) {
        common::GLOBALERRORHANDLER(ctx, kFertilityProcedure, 72, 1, -999, "",
                                   "The Date: " + formatPicture(outside.date, "@d06") + " is not in the Forecast Period",
                                   "Animal Being Processed is: " + outside.identity);
    }
    a.warnings = std::move(warnings);
    return a;
}

}  // namespace vlk::analyses
