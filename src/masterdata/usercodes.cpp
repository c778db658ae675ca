#include "masterdata/usercodes.h"

#include <algorithm>

#include "common/codes/codes.h"
#include "dictionary/generated/tables.h"
#include "masterdata/sellersbuyers.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

struct Search {
    std::string_view category;
    const TableDecl& (*table)();
    KeyId key;
    std::string_view message;
};

template <class Tag>
const TableDecl& declOf()
{
    return Tag::decl();
}

constexpr std::string_view kClsOvary = "The Corpus Luteam Status Code is Referenced in the Ovary Statistics table";
constexpr std::string_view kClsPost = "The Corpus Luteam Status Code is Referenced in the Post Partum Statistics table";
constexpr std::string_view kFolOvary = "The Follicle Status Code is Referenced in the Ovary Statistics table";
constexpr std::string_view kFolPost = "The Follicle Status Code is Referenced in the Post Partum Statistics table";
constexpr std::string_view kOvaOvary = "The Ovary Status Code is Referenced in the Ovary Statistics table";
constexpr std::string_view kOvaPost = "The Ovary Status Code is Referenced in the Post Partum Statistics table";
constexpr std::string_view kUtsOvary = "The Uterus Status Code is Referenced in the Ovary Statistics table";
constexpr std::string_view kUtsPost = "The Uterus Status Code is Referenced in the Post Partum Statistics table";
constexpr std::string_view kMortality = "The Mortality User Code is Referenced in the Cancellation/Mortality table";

// In the order they run within a category.
const Search kSearches[] = {
    {"ATT", declOf<ADATT01A>, ADATT::UATTCODEK, "The User Attention Code is Referenced in the Animal Attention table"},
    {"BLK", declOf<ADATA01A>, ADAMD::BLACKMARK1K, "The User Black Mark Code is Referenced in the Master Animal table"},
    {"BLK", declOf<ADATA01A>, ADAMD::BLACKMARK2K, "The User Black Mark Code is Referenced in the Master Animal table"},
    {"BLK", declOf<ADATA01A>, ADAMD::BLACKMARK3K, "The User Black Mark Code is Referenced in the Master Animal table"},
    {"CLS", declOf<ADMED01D>, ADOVA::LOCLSTSK, kClsOvary},
    {"CLS", declOf<ADMED01D>, ADOVA::ROCLSTSK, kClsOvary},
    {"CLS", declOf<ADMED01F>, ADPPE::LOCLSTSK, kClsPost},
    {"CLS", declOf<ADMED01F>, ADPPE::ROCLSTSK, kClsPost},
    {"FOL", declOf<ADMED01D>, ADOVA::LOFOLSTSK, kFolOvary},
    {"FOL", declOf<ADMED01D>, ADOVA::ROFOLSTSK, kFolOvary},
    {"FOL", declOf<ADMED01F>, ADPPE::LOFOLSTSK, kFolPost},
    {"FOL", declOf<ADMED01F>, ADPPE::ROFOLSTSK, kFolPost},
    {"OVA", declOf<ADMED01D>, ADOVA::LOVARYSTSK, kOvaOvary},
    {"OVA", declOf<ADMED01D>, ADOVA::ROVARYSTSK, kOvaOvary},
    {"OVA", declOf<ADMED01F>, ADPPE::LOVARYSTSK, kOvaPost},
    {"OVA", declOf<ADMED01F>, ADPPE::ROVARYSTSK, kOvaPost},
    {"UTS", declOf<ADMED01D>, ADOVA::UTERUSSTSK, kUtsOvary},
    {"UTS", declOf<ADMED01F>, ADPPE::UTERUSSTSK, kUtsPost},
    {"WIA", declOf<ADATA01A>, ADAMD::WISAK, "The Where-is-Animal Code is Referenced in the Master Animal table"},
    {"WIA", declOf<ADREP01A>, ADREP::PROGWISAK, "The Where-is-Animal Code is Referenced in the Lambings table"},
    {"WIA", declOf<ADREP01A>, ADREP::DAMWISAK, "The Where-is-Animal Code is Referenced in the Lambings table"},
    {"WIA", declOf<ADREP01B>, ADMPL::PROGWISAK,
     "The Where-is-Animal Code is Referenced in the Multiple-Lambings table"},
    {"WIA", declOf<HDATA06A>, HDPGT::PGWISAK, "The Where-is-Animal Code is Referenced in the Production Group table"},
};

constexpr std::string_view kMortalityCategories[] = {"CIR", "DIG", "EAE", "END", "GEN", "IMM", "ITG",
                                                     "MET", "MUS", "NER", "REP", "RES", "URN"};

constexpr std::string_view kRatingMessage = "The Classification Rating is Referenced in the Master Animal table";

// The category as its searches name it: a code stored in small letters
// before is the same category.
std::string categoryKey(std::string_view category)
{
    return upperAscii(clip(category));
}

// 1 to 6 for "CR1" to "CR6", else 0.
int ratingOf(std::string_view category)
{
    const std::string c = categoryKey(category);
    if (c.size() != 3 || c.substr(0, 2) != "CR" || c[2] < '1' || c[2] > '6') return 0;
    return c[2] - '0';
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The animals that carry a rating, walked along their rating key: any of the
// six may be blank while others are set, so each animal's own element decides.
bool ratingInUse(DataContext& ctx, int rating, std::uint16_t number)
{
    auto animals = ctx.access<ADATA01A>();
    animals->clear();
    animals->setOrder(ADAMD::CLSRATINGK);
    while (animals->next() == 0) {
        if (clip(animals.rec().CLSRATING).empty()) continue;
        if (animals.rec().CLSRATECDE[static_cast<std::size_t>(rating - 1)] == number) return true;
    }
    return false;
}

int writeStoredCode(DataContext& ctx, void* record, void* asRead)
{
    auto& r = *static_cast<GUUCD::Record*>(record);
    // The category as its system code holds it, however it was typed.
    if (const common::SystemCodeRead read =
            common::FindSystemCode(ctx, UserCodeCategories, AllBreeds, clip(r.CATEGORY));
        read.found())
        r.CATEGORY = read.code;
    r.USERCODE = storedUserCode(r.CATEGORY, r.USERCODE);
    if (!asRead) return ctx.manager(GUSER01A::decl()).insert();
    return ctx.relation(GUSER01A::decl()).updateIfUnchanged(asRead);
}

}  // namespace

std::string storedUserCode(std::string_view category, std::string_view typed)
{
    if (categoryKey(category).substr(0, 2) == "CR") {
        const std::string_view code = trimmed(typed);
        return code.empty() ? std::string() : std::string(1, code.front());
    }
    const std::string_view code = clip(trimmed(typed));
    if (allDigits(code) && code.size() < 3) return std::string(3 - code.size(), '0') + std::string(code);
    return std::string(code);
}

std::optional<std::string> userCodeCategory(DataContext& ctx, std::string_view category)
{
    if (clip(category).empty()) return std::nullopt;
    const common::SystemCodeRead read = common::FindSystemCode(ctx, UserCodeCategories, AllBreeds, clip(category));
    if (!read.found()) return std::nullopt;
    return std::string(clip(read.description));
}

std::vector<ReferenceSearch> userCodeReferences(std::string_view category)
{
    const std::string clipped = categoryKey(category);
    std::vector<ReferenceSearch> searches;
    for (const Search& s : kSearches)
        if (s.category == clipped) searches.push_back({&s.table(), s.key, GUUCD::UCNUMBER, std::string(s.message)});
    if (std::find(std::begin(kMortalityCategories), std::end(kMortalityCategories), clipped) !=
        std::end(kMortalityCategories))
        searches.push_back({&ADHIS01B::decl(), ADCUL::MORTREASONK, GUUCD::UCNUMBER, std::string(kMortality)});
    return searches;
}

ReferenceResult ChkUserCodeRefInt(DataContext& ctx, std::uint16_t number, std::string_view /*code*/,
                                  std::string_view category)
{
    if (const int rating = ratingOf(category)) {
        if (!ratingInUse(ctx, rating, number)) return ReferenceResult::Free;
        ctx.errors().port().message(std::string(kRatingMessage) + std::string(ReferenceTail), "Warning",
                                    Icon::Exclamation, Button::Ok);
        return ReferenceResult::Referenced;
    }
    GUUCD::Record record;
    record.UCNUMBER = number;
    return checkReferences(ctx, GUSER01A::decl(), userCodeReferences(category), &record);
}

FormMember userCodeMember()
{
    FormMember m = common::numberedMember(GUSER01A::decl(), "UpdUserCodes", GUSCDE99::decl(), GUUCDZ::UCNUMBERK, GUUCD::UCNUMBER,
                                          "Unable to read User Code Table");
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = severalDataSetsQuestion("User Code");
    m.rights = standardRights("BrwUserCodes");
    m.recordCheck = blankCodeRefused(GUSER01A::decl(), GUUCD::USERCODE, "The User Code cannot be blank");
    m.insert = [](DataContext& ctx, void* record) { return writeStoredCode(ctx, record, nullptr); };
    m.change = [](DataContext& ctx, void* record, void* asRead) { return writeStoredCode(ctx, record, asRead); };
    m.referencedBy = [](DataContext& ctx, const void* record) {
        const auto& r = *static_cast<const GUUCD::Record*>(record);
        return ChkUserCodeRefInt(ctx, r.UCNUMBER, r.USERCODE, r.CATEGORY) == ReferenceResult::Referenced;
    };
    return m;
}

Response deleteUserCode(DataContext& ctx, AccessControl& access, std::int64_t rowid)
{
    const FormMember member = userCodeMember();
    if (!requireEntry(access, ctx.errors().port(), member.rights, member.rights.entries.remove))
        return Response::Cancelled;
    return deleteRecord(ctx, member, WindowRights(&access, member.rights), rowid);
}

}  // namespace vlk::masterdata
