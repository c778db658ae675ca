#include "masterdata/operators.h"

#include <vector>

#include "common/calcsupport.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "common/selection/ticklists.h"
#include "common/selection/worktables.h"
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
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// Each field is searched for the operator itself: one key of the lambings
// is declared over another operator field than its name says.
ReferenceSearch search(const TableDecl& table, FieldId field, KeyId key, std::string_view name)
{
    ReferenceSearch s{&table, key, GUHOP::HOPRNUMB,
                      "The Flock Operator is Referenced in the " + std::string(name) + " table"};
    s.field = field;
    return s;
}

// In the order they run: the first reference found is the one told.
std::vector<ReferenceSearch> operatorSearches()
{
    return {
        search(ADGRW01A_decl, ADAWS::HOPRNUMB, ADAWS::HOPRNUMBK, "Animal Mass"),
        search(ADGRW02A_decl, ADAHS::HOPRNUMB, ADAHS::HOPRNUMBK, "Animal Height"),
        search(ADGRW03A_decl, ADACS::HOPRNUMB, ADACS::HOPRNUMBK, "Condition Score"),
        search(ADGRW04A_decl, ADARF::HOPRNUMB, ADARF::HOPRNUMBK, "Rumen Fill"),
        search(ADGRW05A_decl, ADAFC::HOPRNUMB, ADAFC::HOPRNUMBK, "Faecal Constituancy"),
        search(ADGRW06A_decl, ADAFD::HOPRNUMB, ADAFD::HOPRNUMBK, "Faecal Digestible"),
        search(ADGRW08A_decl, ADAFS::HOPRNUMB, ADAFS::HOPRNUMBK, "Famacha Score"),
        search(ADGRW09A_decl, ADDAG::HOPRNUMB, ADDAG::HOPRNUMBK, "DAG Score"),
        search(ADGRW10A_decl, ADNDS::HOPRNUMB, ADNDS::HOPRNUMBK, "Nose Discharge Score"),
        search(ADGRW11A_decl, ADJSS::HOPRNUMB, ADJSS::HOPRNUMBK, "Jaw Soft Swelling Score"),
        search(ADMED01B_decl, ADMTS::HOPRNUMB, ADMTS::HOPRNUMBK, "Treatment Statistics"),
        search(ADMED01C_decl, ADMAS::HOPRNUMB, ADMAS::HOPRNUMBK, "Mastitis Statistics"),
        search(ADMED01D_decl, ADOVA::HOPRNUMB, ADOVA::HOPRNUMBK, "Ovary Statistics"),
        search(ADMED01F_decl, ADPPE::HOPRNUMB, ADPPE::HOPRNUMBK, "Post Partum Statistics"),
        search(ADMED11A_decl, ADHCH::HOPRNUMB, ADHCH::HOPRNUMBK, "Hoof Care Statistics"),
        search(ADREP02A_decl, ADOES::OESHOPRNUMB, ADOES::OESHOPRNUMBK, "Oestrus Statistics"),
        search(ADREP02A_decl, ADOES::MATHOPRNUMB, ADOES::MATHOPRNUMBK, "Mating Statistics"),
        search(ADREP02A_decl, ADOES::PDHOPRNUMB, ADOES::PDHOPRNUMBK, "Pregnancy Determination"),
        search(ADREP01A_decl, ADREP::BRTMHOPRNUMB, ADREP::BRTMHOPRNUMBK, "Lambing"),
        search(ADREP01A_decl, ADREP::BRTHHOPRNUMB, ADREP::BRTHHOPRNUMBK, "Lambing"),
        search(ADREP01A_decl, ADREP::DAMMHOPRNUMB, ADREP::DAMMHOPRNUMBK, "Lambing"),
        search(ADREP01A_decl, ADREP::DAMHHOPRNUMB, ADREP::DAMHHOPRNUMBK, "Lambing"),
        search(ADREP01A_decl, ADREP::DAMCSHOPRNUMB, ADREP::DAMCSHOPRNUMBK, "Lambing"),
        search(ADREP01B_decl, ADMPL::BRTMHOPRNUMB, ADMPL::BRTMHOPRNUMBK, "Multi-Lambing"),
        search(ADREP01B_decl, ADMPL::BRTHHOPRNUMB, ADMPL::BRTHHOPRNUMBK, "Multi-Lambing"),
        search(ADREP04A_decl, ADFLH::MHOPRNUMB, ADFLH::MHOPRNUMBK, "Embryo Header"),
        search(ADREP04A_decl, ADFLH::FHOPRNUMB, ADFLH::FHOPRNUMBK, "Embryo Header"),
        search(ADREP04B_decl, ADFLD::THOPRNUMB, ADFLD::THOPRNUMBK, "Embryo Detail"),
        search(HDATA01B_decl, HDHBT::HEATHOPRNUMB, HDHBT::HEATHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::MATHOPRNUMB, HDHBT::MATHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::FLSHHOPRNUMB, HDHBT::FLSHHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::EMBHOPRNUMB, HDHBT::EMBHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::GRWHOPRNUMB, HDHBT::GRWHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::HGTHOPRNUMB, HDHBT::HGTHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::CONHOPRNUMB, HDHBT::CONHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::MEDHOPRNUMB, HDHBT::MEDHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::PDHOPRNUMB, HDHBT::PDHOPRNUMBK, "Flock/Breed"),
        search(HDATA01B_decl, HDHBT::TCHOPRNUMB, HDHBT::TCHOPRNUMBK, "Flock/Breed"),
    };
}

RightsList operatorRights()
{
    return {"BrwFlockOperators",
            paddedControlList({AccessEntry, InsOprEntry, EditOprEntry, DelOprEntry, InsRspEntry, EditRspEntry,
                               DelRspEntry}),
            RefusedControl::Hide};
}

std::optional<Responsibility> responsibilityOf(const common::SystemCodeRead& read)
{
    if (!read.found()) return std::nullopt;
    return Responsibility{read.number, std::string(clip(read.code)), std::string(clip(read.description))};
}

}  // namespace

FormMember flockOperatorMember()
{
    FormMember m = common::numberedMember(GUSER06A_decl, "UpdFlockOperators", GUHOPR99_decl, GUHOPZ::HOPRNUMBK, GUHOP::HOPRNUMB,
                                          "Unable to read GUHOPR99 Table");
    m.references = operatorSearches();
    m.dataSetTable = &GDATA00A_decl;
    m.severalDataSetsQuestion =
        "Did you make sure that the Flock Operator is NOT\rReferenced in one of the other Data Sets...?\r\r"
        "Are you sure you want to delete the highlighted record?";
    m.rights = operatorRights();
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        const auto& r = *static_cast<const GUHOP::Record*>(record);
        if (clip(r.HOPRIDEN).empty()) return RecordRefusal{GUHOP::HOPRIDEN, std::string(OperatorIdenBlankWarning)};
        if (clip(r.HOPRNAME).empty()) return RecordRefusal{GUHOP::HOPRNAME, std::string(OperatorNameBlankWarning)};
        return std::nullopt;
    };
    return m;
}

FormMember responsibilityMember()
{
    FormMember m;
    m.table = &GUSER06B_decl;
    m.procedure = "UpdResponsibilities";
    m.rights = operatorRights();
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        if (static_cast<const GUHOR::Record*>(record)->RESPCODE == 0)
            return RecordRefusal{GUHOR::RESPCODE, std::string(ResponsibilityBlankWarning)};
        return std::nullopt;
    };
    return m;
}

ReferenceResult ChkFlockOperatorRefInt(DataContext& ctx, std::uint16_t flockOperator)
{
    GUHOP::Record record;
    record.HOPRNUMB = flockOperator;
    return checkReferences(ctx, GUSER06A_decl, operatorSearches(), &record);
}

std::optional<Responsibility> findResponsibility(DataContext& ctx, std::string_view code)
{
    if (clip(code).empty()) return std::nullopt;
    return responsibilityOf(common::FindSystemCode(ctx, ResponsibilityCategory, ResponsibilityBreed, clip(code)));
}

std::optional<Responsibility> findResponsibilityNumber(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return std::nullopt;
    return responsibilityOf(common::FindSystemCodeNumber(ctx, number));
}

void primeResponsibilities(DataContext& ctx, std::uint16_t flockOperator)
{
    const std::string_view procedure = BatchAllocationProcedure;
    common::EMPTYWORKTABLE09(ctx, procedure);
    WriteScope tx(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(tx, ctx, procedure, 11, "WRK09TAB");
    auto codes = ctx.access<GDATA02A>();
    codes->clear();
    codes.rec().CATEGORY = std::string(ResponsibilityCategory);
    // Codes of the category under any breed are listed.
    codes->setRange(GDSCD::CATEGORYBREEDSYSCODEK, 1);
    auto held = ctx.access<GUSER06B>();
    auto row = ctx.access<WRK09TAB>();
    while (codes->next() == 0) {
        const auto& c = codes.rec();
        held->clear();
        held.rec().HOPRNUMB = flockOperator;
        held.rec().RESPCODE = c.SCNUMBER;
        const bool holds = held->fetch(GUHOR::HOPRNUMBRESPCODEK) == 0;
        row->clear();
        row.rec().INTNUMB = c.SCNUMBER;
        row.rec().GROUPNUMB = c.SCNUMBER;
        row.rec().STRSORT = std::string(clip(c.SYSCODE));
        row.rec().GROUPCODE = std::string(clip(c.SYSCODE));
        row.rec().GROUPDESC = std::string(clip(c.SCDESCRIP));
        row.rec().SELECTED = holds ? 1 : 0;
        if (const int rc = row->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 12, 1, rc, "WRK09TAB", common::calcsupport::writeErrorText(),
                                       "Unable to Add Work Table record");
    }
    common::commitOrHalt(tx, ctx, procedure, 11, "WRK09TAB");
}

bool postResponsibilities(DataContext& ctx, AccessControl& access, std::uint16_t flockOperator)
{
    const RightsList rights = operatorRights();
    UserPort& port = ctx.errors().port();
    if (!requireEntry(access, port, rights, InsRspEntry) || !requireEntry(access, port, rights, DelRspEntry))
        return false;
    const std::string_view procedure = BatchAllocationProcedure;
    // The ticked codes first: the work table is the run's own, read before
    // the data set's transaction begins.
    // Ticks that cannot be read end the post before anything is removed.
    std::vector<std::uint16_t> ticked;
    common::forEachTickedRow(ctx, procedure, [&](const TableManager& row) {
        ticked.push_back(static_cast<std::uint16_t>(static_cast<const WRK9::Record*>(row.record())->GROUPNUMB));
    });
    // Removing the old rows and adding the ticked ones is one transaction:
    // a failure between the two must not leave the operator without any.
    WriteScope tx(ctx);
    common::haltUnlessStarted(tx, ctx, procedure, 7, "GUSER06BZ,GUSER06B");
    auto old = ctx.access<GUSER06BZ>();
    old->clear();
    old.rec().HOPRNUMB = flockOperator;
    old->setRange(GUHORZ::HOPRNUMBRESPCODEK, 1);
    std::vector<std::int64_t> rowids;
    while (old->next() == 0) rowids.push_back(old->currentRowid());
    for (const std::int64_t rowid : rowids) {
        int rc = old->fetchRowid(rowid);
        if (rc == 0) rc = old->remove();
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 8, 1, rc, "GUSER06BZ", common::calcsupport::writeErrorText(),
                                       "Unable to Delete User Responsibility Record");
    }
    auto added = ctx.access<GUSER06B>();
    for (const std::uint16_t code : ticked) {
        added->clear();
        added.rec().HOPRNUMB = flockOperator;
        added.rec().RESPCODE = code;
        if (const int rc = added->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 10, 1, rc, "GUSER06B", common::calcsupport::writeErrorText(),
                                       "Unable to Add User Responsibility Record");
    }
    common::commitOrHalt(tx, ctx, procedure, 9, "GUSER06BZ,GUSER06B");
    return true;
}

}  // namespace vlk::masterdata
