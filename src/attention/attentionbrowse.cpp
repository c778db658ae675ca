#include "attention/attentionbrowse.h"

#include <algorithm>
#include <cctype>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// The filter names in option order, as the view keeps them.
constexpr std::array<std::string_view, kFilterCount> kFilterNames{
    "1stPDExamination", "2ndPDExamination", "3rdPDExamination", "FertilityRecheck", "HeatOverdue",
    "BreedingOverdue", "NotinLamb", "DuetoShowHeat21days", "DuetoShowHeat42days", "Irregular",
    "DueforBreeding", "DuetoLamb", "DuetoSteamUp", "Fertility", "Inoculation",
    "Management", "Endocrine", "FUPMedicalActivity", "FUPMedicalTreatment", "MedicalExamination",
    "PostPartumExamination", "DuetoWean", "AnimalMastitis", "MeatWithdrawal", "ProductionGroup",
    "FeedingGroup", "BarrenAnimals", "CommentAnimals", "SemenStock", "UserAttention",
    "AnimalNumber"};

}  // namespace

RightsList attentionBrowseRights()
{
    return RightsList{std::string(kBrowseProcedure),
                      paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn", kBuildRight, kClearRight,
                                         kPrintRight}),
                      RefusedControl::Hide, KitEntries{"InsertBtn", "EditBtn", "DeleteBtn", ""}};
}

std::vector<EntryFilter> BrowseFilters::inForce(const CodeNumbers& codes) const
{
    std::vector<EntryFilter> filters;
    for (std::size_t n = 0; n < kFilterCount; ++n) {
        if (options[n] != 1) continue;
        if (n < kCodeCount) filters.push_back({kFilterNames[n], ADATT::SATTCODE, codes[n]});
        else if (n == kCodeCount) filters.push_back({kFilterNames[n], ADATT::SATTCODE, 0});
        else filters.push_back({kFilterNames[n], ADATT::ANIMNUMB, animal});
    }
    return filters;
}

bool BrowseFilters::filtered() const
{
    return std::find(options.begin(), options.end(), std::uint8_t{1}) != options.end();
}

std::vector<CursorCondition> filterConditions(const std::vector<EntryFilter>& filters)
{
    std::vector<CursorCondition> conditions;
    for (const auto& f : filters) conditions.emplace_back(f.field, Compare::Equal, SqlValue(std::int64_t{f.value}));
    return conditions;
}

bool markEntry(DataContext& ctx, std::int64_t rowid, std::optional<std::uint8_t> mark)
{
    if (rowid == 0) return false;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kBrowseProcedure, 1, "ADATT01A");
    auto entry = ctx.access<ADATT01A>();
    if (entry->fetchRowid(rowid) != 0) return false;
    const std::uint8_t wanted = mark ? *mark : std::uint8_t(entry.rec().FULLPRNT == 1 ? 0 : 1);
    if (entry.rec().FULLPRNT != wanted) {
        entry.rec().FULLPRNT = wanted;
        const int rc = entry->update();
        common::GLOBALERRORHANDLER(ctx, kBrowseProcedure, mark ? (*mark == 1 ? 1 : 2) : 3, 1, rc, "ADATT01A",
                                   common::readErrorText(ctx, rc), "Unable to Update Attention Table record");
    }
    common::commitOrHalt(scope, ctx, kBrowseProcedure, 1, "ADATT01A");
    return true;
}

std::string userCodeAsTyped(std::string_view typed)
{
    std::string code(typed);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    while (!code.empty() && code.front() == ' ') code.erase(code.begin());
    const bool number = !code.empty() && code.size() <= 3 &&
                        std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (number) code.insert(code.begin(), 3 - code.size(), '0');
    return code;
}

bool mayBeListed(DataContext& ctx, std::uint32_t animal)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return true;
    const common::SystemCodeRead status = common::FindSystemCodeNumber(ctx, a.rec().INHRDSTATUS);
    if (!status.found()) return true;
    return status.code == "001" || status.code == "000";
}

bool compiledEntry(std::uint16_t systemCode)
{
    return systemCode != 0;
}

}  // namespace vlk::attention
