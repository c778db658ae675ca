/*
 * Guards system codes against deletion while records still use them, and supplies the categories
 * their form offers. A fixed array pairs each category with the child keys that may hold its
 * codes; a second list is derived from the dictionary's own relations and leaves out the keys the
 * array already reads. systemCodeMember joins the two for the record at hand, the category's
 * searches first. The category functions share one sorted list that is built on first use, and the
 * texts passed in are clipped before they are compared.
 */
#include "codes/systemcodes.h"

#include <algorithm>

#include "common/numberingfailure.h"
#include "common/codes/codes.h"
#include "dictionary/catalogue.h"
#include "dictionary/generated/tables.h"
#include "runtime/fixedstring.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

// One row stands for one key of one child table. A category whose codes can sit in several tables,
// or in several fields of one table, has a row for each: HCDC has three rows over the same table,
// one for each diagnosis key.
struct Search {
    std::string_view category;
    // Held as a function, not as a reference to the declaration, so that filling the array calls
    // no decl(). The declaration is fetched when a search is built or compared.
    const TableDecl& (*table)();
    // The child key that is looked up. Its index means something only together with the row's
    // table, which is why searchedByCategory compares both.
    KeyId key;
    // The code itself, not its number, is what a few tables store.
    bool byCode;
    // Points at a string literal, which lives as long as the program; systemCodeReferences copies
    // it into each search it hands out.
    std::string_view message;
};

// Turns a table tag, which is a type, into a plain function of one signature, so that rows for
// different tables fit in the same array.
template <class Tag>
const TableDecl& declOf()
{
    return Tag::decl();
}

// In the order they run within a category.
const Search kSearches[] = {
    {"AHAC", declOf<GUSER02A>, GUAHA::AHACODEACTCODEK, false,
     "The Animal Health Category is Referenced in the Animal Health Activities table"},
    {"ATTC", declOf<ADATT01A>, ADATT::SATTCODEK, false, "The System Attention Code is Referenced in the Attention table"},
    {"BRNC", declOf<ADREP01C>, ADLNL::BNOTSTSK, false,
     "The Lamb Notification Code is Referenced in the Lamb Notification Log table"},
    {"BRSC", declOf<ADREP01A>, ADREP::BRTSTATUSK, false, "The Lamb Status Code is Referenced in the Progeny Record table"},
    {"BRSC", declOf<ADREP01B>, ADMPL::BRTSTATUSK, false,
     "The Lamb Status Code is Referenced in the Multi-Progeny Record table"},
    {"BRSC", declOf<HDATA01B>, HDHBT::BRTSTATUSK, false,
     "The Lamb Status Code is Referenced in the Flock/Breed Parameters table"},
    {"CANC", declOf<ADATA01A>, ADAMD::ALIVESTATUSK, false,
     "The Cancellation Code is Referenced in the Master Animal table"},
    {"CANC", declOf<ADHIS01A>, ADHIS::CANCODEK, false, "The Cancellation Code is Referenced in the Animal History table"},
    {"COLC", declOf<ADATA01A>, ADAMD::COLOURK, false, "The Colour Code is Referenced in the Master Animal table"},
    {"COLC", declOf<ADREP01A>, ADREP::COLOURK, false, "The Colour Code is Referenced in the Progeny Record table"},
    {"COLC", declOf<ADREP01B>, ADMPL::COLOURK, false, "The Colour Code is Referenced in the Multi-Progeny Record table"},
    {"COLC", declOf<HDATA01B>, HDHBT::COLOURK, false,
     "The Colour Code is Referenced in the Flock/Breed Parameters table"},
    {"CTYC", declOf<ADATA01A>, ADAMD::COUNTRYK, false, "The Country Code is Referenced in the Master Animal table"},
    {"CTYC", declOf<ADREP01A>, ADREP::COUNTRYK, false, "The Country Code is Referenced in the Progeny Record table"},
    {"CTYC", declOf<HDATA01B>, HDHBT::COUNTRYK, false,
     "The Country Code is Referenced in the Flock/Breed Parameters table"},
    {"CULC", declOf<ADHIS01B>, ADCUL::CULLREASONK, false,
     "The Culling Reason Code is Referenced in the Cancellation/Culling table"},
    {"DYSC", declOf<ADREP01A>, ADREP::DYSTOKIAK, false, "The Dystokia Code is Referenced in the Progeny Record table"},
    {"DYSC", declOf<HDATA01B>, HDHBT::DYSTOKIAK, false,
     "The Dystokia Code is Referenced in the Flock/Breed Parameters table"},
    {"EMSC", declOf<ADREP04B>, ADFLD::EMBSTATUSK, false,
     "The Embryo Status Code is Referenced in the Embryo Flushing Detail table"},
    {"EPMC", declOf<ADREP04B>, ADFLD::EMBPRESMETHK, false,
     "The Embryo Preserving code is Referenced in the Embryo Flushing Detail table"},
    {"EQGC", declOf<ADREP04B>, ADFLD::EMBQGRADEK, false,
     "The Embryo Quality Grade Code is Referenced in the Embryo Flushing Detail table"},
    {"EQTC", declOf<ADREP04B>, ADFLD::EMBQUALITYK, false,
     "The Embryo Quality Type Code is Referenced in the Embryo Flushing Detail table"},
    {"EYEC", declOf<ADATA01A>, ADAMD::EYEPIGMENTK, false,
     "The Eye Pigmentation Code is Referenced in the Master Animal table"},
    {"EYEC", declOf<ADREP01A>, ADREP::EYEPIGMENTK, false,
     "The Eye Pigmentation Code is Referenced in the Progeny record table"},
    {"EYEC", declOf<ADREP01B>, ADMPL::EYEPIGMENTK, false,
     "The Eye Pigmentation Code is Referenced in the Multi-Progeny record table"},
    {"EYEC", declOf<HDATA01B>, HDHBT::EYEPIGMENTK, false,
     "The Eye Pigmentation Code is Referenced in the Flock/Breed Paremeters table"},
    {"GENC", declOf<ADATA01A>, ADAMD::GENDERK, false, "The Gender Code is Referenced in the Master Animal table"},
    {"GENC", declOf<ADREP01A>, ADREP::GENDERK, false, "The Gender Code is Referenced in the Progeny Record table"},
    {"GENC", declOf<ADREP01B>, ADMPL::GENDERK, false, "The Gender Code is Referenced in the Multi-Progeny Record table"},
    {"GENC", declOf<HDATA01F>, HDGRC::GENDERK, false, "The Gender Code is Referenced in the Growth Standards table"},
    {"SECC", declOf<ADATA01A>, ADAMD::SECTIONK, false, "The Section Code is Referenced in the Master Animal table"},
    {"HCDC", declOf<ADMED11B>, ADHCD::DIAGNOSIS1K, false,
     "The Hoof Care Diagnosis Code is Referenced in the Hoof Care Statistics table"},
    {"HCDC", declOf<ADMED11B>, ADHCD::DIAGNOSIS2K, false,
     "The Hoof Care Diagnosis Code is Referenced in the Hoof Care Statistics table"},
    {"HCDC", declOf<ADMED11B>, ADHCD::DIAGNOSIS3K, false,
     "The Hoof Care Diagnosis Code is Referenced in the Hoof Care Statistics table"},
    {"HORC", declOf<ADATA01A>, ADAMD::HORNPOLLK, false,
     "The Horn/Poll Status Code is Referenced in the Master Animal table"},
    {"HORC", declOf<ADREP01A>, ADREP::HORNPOLLK, false,
     "The Horn/Poll Status Code is Referenced in the Progeny record table"},
    {"HORC", declOf<ADREP01B>, ADMPL::HORNPOLLK, false,
     "The Horn/Poll Status Code is Referenced in the Multi-Progeny record table"},
    {"HORC", declOf<HDATA01B>, HDHBT::HORNPOLLK, false,
     "The Lamb Horn/Poll Status Code is Referenced in the Flock/Breed Paremeters table"},
    {"IDMC", declOf<ADATA01A>, ADAMD::IDNMETHODK, false,
     "The Mature Iden Method Code is Referenced in the Master Animal table"},
    {"IDMC", declOf<ADREP01A>, ADREP::CALFIDMK, false,
     "The Lamb Iden Method Code is Referenced in the Progeny record table"},
    {"IDMC", declOf<ADREP01A>, ADREP::MATIDMK, false,
     "The Mature Iden Method Code is Referenced in the Progeny Record table"},
    {"IDMC", declOf<ADREP01B>, ADMPL::CALFIDMK, false,
     "The Lamb Iden Method Code is Referenced in the Multi-Progeny record table"},
    {"IDMC", declOf<ADREP01B>, ADMPL::MATIDMK, false,
     "The Mature Iden Method Code is Referenced in the Multi-Progeny Record table"},
    {"IDMC", declOf<HDATA01B>, HDHBT::CALFIDMK, false,
     "The Lamb Iden Method Code is Referenced in the Animal Paremeters table"},
    {"IDMC", declOf<HDATA01B>, HDHBT::MATIDMK, false,
     "The Mature Iden Method Code is Referenced in the Flock/Breed Parameters table"},
    {"IMPC", declOf<ADREP01A>, ADREP::IMPREGNATIONK, false,
     "The Impregnation Code is Referenced in the Progeny Record table"},
    {"IMPC", declOf<ADREP02A>, ADOES::IMPREGNATIONK, false,
     "The Impregnation Code is Referenced in the Reproduction Statistics table"},
    {"IMPC", declOf<HDATA01B>, HDHBT::IMPREGNATIONK, false,
     "The Impregnation Code is Referenced in the Flock/Breed Parameters table"},
    {"LANC", declOf<HDATA01A>, HDHBS::MGRLANGUAGEK, false, "The Language Code is Referenced in the Flock/Breeder table"},
    {"LANC", declOf<HDATA01A>, HDHBS::BDRLANGUAGEK, false, "The Language Code is Referenced in the Flock/Breeder table"},
    {"MOCC", declOf<GUSER01A>, GUUCD::CATEGORYUSERCODEK, true,
     "The Mortality Category is Referenced in the User Code Definition table"},
    {"OESC", declOf<ADREP02A>, ADOES::OESCODEK, false,
     "The Oestrus Code is Referenced in the Reproduction Statistics table"},
    {"OESC", declOf<HDATA01B>, HDHBT::HEATOBSK, false,
     "The Heat Observation Code is Referenced in the Flock/Breed Parameters table"},
    {"REGC", declOf<ADATA01A>, ADAMD::REGSTATUSK, false,
     "The Registration Status Code is Referenced in the Master Animal table"},
    {"REQC", declOf<ADREP01A>, ADREP::REQREGSTSK, false,
     "The Required Registration Code is Referenced in the Progeny Record table"},
    {"REQC", declOf<ADREP01B>, ADMPL::REQREGSTSK, false,
     "The Required Registration Code is Referenced in the Multi-Progeny Record table"},
    {"REQC", declOf<HDATA01B>, HDHBT::HEIFREQREGK, false,
     "The Required Registration Code is Referenced in the Flock/Breed Parameter table"},
    {"REQC", declOf<HDATA01B>, HDHBT::BULLREQREGK, false,
     "The Required Registration Code is Referenced in the Flock/Breed Parameter table"},
    {"RSPC", declOf<GUSER06B>, GUHOR::RESPCODEK, false,
     "The Responsibility Code is Referenced in the Flock Operator table"},
    {"SEMC", declOf<ADCSS02A>, ADSSA::SEMAVAILK, false,
     "The Semen Availability Code is Referenced in the Supplier/Agent table"},
    {"SIRC", declOf<ADREP02A>, ADOES::RECOCODEK, false,
     "The Recommendation Code is Referenced in the Reproduction Statistics table"},
    {"SIRC", declOf<ADREP02A>, ADOES::NRECOCODEK, false,
     "The Recommendation Code is Referenced in the Reproduction Statistics table"},
    {"SIRC", declOf<HDATA01B>, HDHBT::SIRERECOMMK, false,
     "The Recommendation Code is Referenced in the Flock/Breed Parameters table"},
    {"SIRC", declOf<ADREP03A>, ADRES::RECOCODE1K, false,
     "The Recommendation Code is Referenced in the Recommendation table"},
    {"SIRC", declOf<ADREP03A>, ADRES::RECOCODE2K, false,
     "The Recommendation Code is Referenced in the Recommendation table"},
    {"SIRC", declOf<ADREP03A>, ADRES::RECOCODE3K, false,
     "The Recommendation Code is Referenced in the Recommendation table"},
    {"SIRC", declOf<ADREP03A>, ADRES::RECOCODE4K, false,
     "The Recommendation Code is Referenced in the Recommendation table"},
    {"SPEC", declOf<GDATA01A>, GDBRD::SPECIECODEK, true, "The Specie Code is Referenced in the Breed Codes table"},
    {"SPEC", declOf<GDATA01C>, GDSPL::SPECDENUMK, false,
     "The Specie Code is Referenced in the Apllication/GS1 Specie Link Table table"},
    {"TEMC", declOf<ADATA01A>, ADAMD::TEMPERAMENTK, false,
     "The Temperament Code is Referenced in the Master Animal table"},
    {"TRFC", declOf<ADHIS01C>, ADBUY::TRFCODEK, false, "The Transfer Code is Referenced in the Sold History table"},
    {"TRFC", declOf<ADHIS01D>, ADSEL::TRFCODEK, false, "The Transfer Code is Referenced in the Bought History table"},
    {"TRGC", declOf<GUSER02A>, GUAHA::TREATGROUPK, false,
     "The Treatment Group Code is Referenced in the Animal Health Activities table"},
    {"UCDC", declOf<GUSER01A>, GUUCD::CATEGORYUSERCODEK, true,
     "The User Code Category is Referenced in the User Code Definition table"},
    {"UDRC", declOf<GUSER07A>, GUSRH::REPCATEGK, false,
     "The Report Category is Referenced in the User Defined Report table"},
    {"UDRC", declOf<GUSER08A>, GURSH::SELCATEGK, false,
     "The Report Category is Referenced in the Selection Criteria table"},
    {"UQTC", declOf<ADMED01B>, ADMTS::TREATLOCK, false,
     "The Udder Quarter is Referenced in the Medical Treatment table"},
    {"UTSC", declOf<ADREP02A>, ADOES::UTERUSSTATUSK, false,
     "The Uterus Status is Referenced in the Reproduction Statistics table"},
    {"UTSC", declOf<HDATA01B>, HDHBT::UTERUSSTATUSK, false,
     "The Uterus Status is Referenced in the Flock/Breed Parameters table"},
};

// What the message of a number search calls the table; its label where no
// name was given.
std::string tableName(const TableDecl& table)
{
    // Tables are recognised by the address of their declaration, which relies on decl() giving the
    // same object at every call. With this name the finished message reads "The System Code is
    // Referenced in the 3rd Party User Table Code table", so the names here leave out the closing
    // word "table".
    if (&table == &GDATA08C::decl()) return "3rd Party User Table Code";
    if (&table == &ADGEN01C::decl()) return "Linear Classification Deviation";
    return std::string(table.label);
}

// Tells whether a row of kSearches already reads this key, whatever the row's category. A row
// added there therefore also takes its key out of the searches by number, for codes of every
// category.
bool searchedByCategory(const TableDecl& table, std::uint16_t key)
{
    // Both halves are needed: two tables may use the same index for unrelated keys, and one table
    // can appear with several keys, as ADATA01A does.
    for (const Search& s : kSearches)
        if (&s.table() == &table && s.key.index == key) return true;
    return false;
}

}  // namespace

// Reads the relations of the dictionary instead of a list kept by hand, so a new restricting
// relation on the system code number gets its search and its message without a row being added
// here.
std::vector<ReferenceSearch> systemCodeNumberReferences()
{
    // Worked out once, at the first call, and kept for the rest of the run. The language makes
    // this first initialisation happen once even when several threads arrive together.
    static const std::vector<ReferenceSearch> searches = [] {
        std::vector<ReferenceSearch> out;
        for (const TableDecl* alias : allTables()) {
            // Relations are taken from the tables declared as aliases of GDATA02A, so several
            // aliases can each add searches to the one list.
            if (alias->aliasOf != &GDATA02A::decl()) continue;
            for (const RelationDecl& r : alias->relations) {
                // A relation that does not restrict the delete is no reason to refuse it. The
                // search built below compares one parent field, so a relation linked over two or
                // more fields cannot be expressed by it; the size test also has to come before
                // links[0] is read, as the list might be empty.
                if (r.onDelete != RelationRule::Restrict || r.links.size() != 1) continue;
                // A relation that goes by another field of the system code, not its number, is
                // passed over, because the search below compares SCNUMBER.
                if (r.links[0].parentField != GDSCD::SCNUMBER.index) continue;
                // Resolved with main() before the comparison, since searchedByCategory goes by the
                // address of the declaration and kSearches names its tables by their own tags.
                const TableDecl& child = r.child->main();
                if (searchedByCategory(child, r.childKey)) continue;
                out.push_back({&child, KeyId{r.childKey}, GDSCD::SCNUMBER,
                               "The System Code is Referenced in the " + tableName(child) + " table"});
            }
        }
        return out;
    }();
    // The caller gets a copy, so it can append or reorder without touching the kept list.
    return searches;
}

// The list is built at the first call and never changed afterwards, so the reference and the
// strings in it stay valid for the rest of the run.
const std::vector<SystemCodeCategory>& systemCodeCategories()
{
    static const std::vector<SystemCodeCategory> list = [] {
        std::vector<SystemCodeCategory> rows;
        for (const auto& [code, title] : common::systemCodeCategoryTitles())
            rows.push_back({std::string(code), std::string(title)});
        // The order of the titles at their source is not relied on. Codes compare character by
        // character, so "BRNC" comes before "BRSC".
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
        return rows;
    }();
    return list;
}

// Compares exactly once the text is clipped: "COLC" finds its title, "colc" does not. The
// description is returned as a copy.
std::optional<std::string> systemCodeCategory(std::string_view category)
{
    const std::string_view clipped = clip(category);
    for (const SystemCodeCategory& c : systemCodeCategories())
        if (c.code == clipped) return c.description;
    return std::nullopt;
}

// Has three outcomes: no value accepts the category, an empty string refuses it with nothing to
// show, and any other text refuses it with that warning. A caller must therefore test whether
// there is a value, not whether the text is empty. For "XXXX" the warning reads "The System Code
// Category: XXXX is not valid".
std::optional<std::string> checkSystemCodeCategory(std::string_view typed)
{
    const std::string_view clipped = clip(typed);
    // Has to come before the lookup; otherwise an empty category would reach the last line and
    // give a warning with a gap where the code belongs.
    if (clipped.empty()) return std::string();
    if (systemCodeCategory(clipped)) return std::nullopt;
    return "The System Code Category: " + std::string(clipped) + " is not valid";
}

// Collects the rows of the category in the order of the array, so moving a row there changes the
// order of the searches. "BRSC" gives three: ADREP01A, ADREP01B and then HDATA01B. A category
// without rows gives an empty list, not an error.
std::vector<ReferenceSearch> systemCodeReferences(std::string_view category)
{
    const std::string_view clipped = clip(category);
    std::vector<ReferenceSearch> searches;
    for (const Search& s : kSearches) {
        if (s.category != clipped) continue;
        // Chooses which field of the system code is compared with the child key. SPEC uses both
        // ways: its GDATA01A row compares the code text, its GDATA01C row the number. A wrong flag
        // would compare a number with a text, so it must follow what the child field stores.
        searches.push_back({&s.table(), s.key, s.byCode ? GDSCD::SYSCODE : GDSCD::SCNUMBER, std::string(s.message)});
    }
    return searches;
}

// Starts from the kit's numbered member and adds what is particular to system codes: searches that
// depend on the record, and the question about other data sets.
FormMember systemCodeMember()
{
    FormMember m = common::numberedMember(GDATA02A::decl(), "UpdSystemCodes", GDSCDE99::decl(), GDSCDZ::SCNUMBERK, GDSCD::SCNUMBER,
                                          "Unable to read System Code Table");
    // Given as a function and not as a fixed list, because the category that picks the searches is
    // known only once there is a record.
    m.referencesOf = [](const void* record) {
        // The record arrives untyped and the cast is not checked, so the member may be used only
        // with records of GDSCD.
        std::vector<ReferenceSearch> searches =
            systemCodeReferences(static_cast<const GDSCD::Record*>(record)->CATEGORY);
        // The function returns by value; binding the result to a const reference keeps that copy
        // alive until the lambda ends.
        const std::vector<ReferenceSearch>& byNumber = systemCodeNumberReferences();
        // Appended after the category's searches, so that their wording, which names the kind of
        // code, comes before the general "System Code" messages. A record whose category has no
        // rows still gets these.
        searches.insert(searches.end(), byNumber.begin(), byNumber.end());
        return searches;
    };
    m.dataSetTable = &GDATA00A::decl();
    // The constant is only a view, so the member is given a string of its own.
    m.severalDataSetsQuestion = std::string(SystemCodeSeveralDataSetsQuestion);
    return m;
}

}  // namespace vlk::codes
