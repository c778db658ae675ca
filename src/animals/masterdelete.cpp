/*
 * Deletes a master animal together with the rows that hang on it, inside one write scope.
 * ChkMasterAnimalRefInt first checks and asks the user; deleteMasterAnimal then repeats the
 * reference check within the scope, takes the animal out of its parents' progeny, runs kCascade,
 * removes the breeding group nominations and deletes the master record last. The cascade is a
 * table of steps that runStep carries out, going down into child steps before it removes a header.
 * If a reference turns up inside the scope, the work is rolled back.
 */
#include "animals/masterdelete.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "animals/progenycount.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADFAS01B.h"
#include "dictionary/generated/ADGEN01A.h"
#include "dictionary/generated/ADGEN01B.h"
#include "dictionary/generated/ADGEN01C.h"
#include "dictionary/generated/ADGEN02A.h"
#include "dictionary/generated/ADGEN02B.h"
#include "dictionary/generated/ADGEN03A.h"
#include "dictionary/generated/ADGEN03B.h"
#include "dictionary/generated/ADGEN04A.h"
#include "dictionary/generated/ADGEN04B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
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
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GUSER14B.h"
#include "dictionary/generated/HDATA03D.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Rows to delete; a parent's children are selected by its `number`.
constexpr CascadeStep rows(const TableDecl& table, KeyId key, std::uint16_t position, std::string_view message,
                           FieldId number = FieldId{-1}, std::span<const CascadeStep> children = {})
{
    // The three -1 fields concern clearing and play no part in a delete. `number` matters together
    // with `children`: runStep reads it from each parent row and hands it to the child steps as
    // the value to search by.
    return CascadeStep{&table, key, CascadeAction::Delete, {-1}, {-1}, {-1}, number, children, position, message};
}
constexpr CascadeStep clearing(const TableDecl& table, KeyId key, FieldId field, FieldId too, std::uint16_t position,
                               std::string_view message, FieldId keepsToo = FieldId{-1})
{
    // The row is kept and `field` set to 0. `too` is set to 0 along with it, unless `keepsToo`
    // names a field that is not 0 in that row; a -1 switches either of them off.
    return CascadeStep{&table, key, CascadeAction::Clear, field, too, keepsToo, {-1}, {}, position, message};
}

// The child lists are defined before the steps that refer to them. A step holds its children as a
// span, which points at the array and does not copy it, so these arrays need static storage.
constexpr std::array kClassification{
    rows(ADGEN01B_decl, ADLCD::CLASSTRAITNUMBK, 18, "Unable to Delete Linear Classification - Detail"),
    rows(ADGEN01C_decl, ADLCV::CLASSNUMBK, 19, "Unable to Delete Linear Classification - Deviations"),
};
// Found by the header's HISNUMB, not by the animal's number. Once the ADHIS header is gone nothing
// leads to these rows, so they have to be deleted before it.
constexpr std::array kHistory{
    rows(ADHIS01B_decl, ADCUL::HISNUMBK, 38, "Unable to Delete Culling/Cancellation Record"),
    rows(ADHIS01C_decl, ADBUY::HISNUMBK, 39, "Unable to Delete Buyer information Record"),
    rows(ADHIS01D_decl, ADSEL::HISNUMBK, 40, "Unable to Delete Seller Record"),
};
// The deepest level of the cascade: the animal leads to ADMED, its AILNUMB to ADOVA, and the
// OVANUMB of that row to these details.
constexpr std::array kOvary{
    rows(ADMED01E_decl, ADFOL::OVANUMBK, 44, "Unable to Delete Ovary Detail Record"),
};
// One of these steps has children of its own, so runStep calls itself twice over here. The ovary
// details of step 44 go before their header of step 45, and that before the health header of step
// 47.
constexpr std::array kHealth{
    rows(ADMED01B_decl, ADMTS::AILNUMBTREATDATETIMEK, 42, "Unable to Delete Treatment Record"),
    rows(ADMED01C_decl, ADMAS::AILNUMBMASTDATEK, 43, "Unable to Delete Mastitis Record"),
    rows(ADMED01D_decl, ADOVA::AILNUMBEXAMDATEK, 45, "Unable to Delete Ovary Header Record", ADOVA::OVANUMB, kOvary),
    rows(ADMED01F_decl, ADPPE::AILNUMBEXAMDATEK, 46, "Unable to Delete Post Partum Record"),
};
constexpr std::array kHoofCare{
    rows(ADMED11B_decl, ADHCD::HHNUMBK, 48, "Unable to Delete Hoof Care Detail Record"),
};
// Selected by the BNOTNUMB of the animal's own lambing rows. Lambing rows of a dam that name the
// animal as progeny are a separate matter: they stay, and the last cascade step clears their
// PROGNUMB.
constexpr std::array kLambing{
    rows(ADREP01B_decl, ADMPL::BNOTNUMBPROGIDENK, 50, "Unable to Delete Multiple Lamb Record"),
    rows(ADREP01C_decl, ADLNL::BNOTNUMBK, 51, "Unable to Delete Lamb Notification Log Record"),
};

// Every table is emptied of the animal's rows whatever its sex: rows that
// only one sex can have cost one read for the other, and rows left behind
// would pass to the next animal given this number. Rows that hang on a
// header by the animal's number come just before their header.
constexpr std::array kCascade{
    rows(ADATA01B_decl, ADPED::ANIMNUMBK, 4, "Unable to Delete Pedigree Record"),
    rows(ADATA01D_decl, ADBCP::ANIMNUMBBRDCODEK, 5, "Unable to Delete Composition Record"),
    rows(ADATA01E_decl, ADPGH::ANIMNUMBPGDATETIMEDK, 6, "Unable to Delete Production Group History Record"),
    rows(ADATA01F_decl, ADFGH::ANIMNUMBFGDATETIMEDK, 7, "Unable to Delete Feeding Group History Record"),
    rows(ADATT01A_decl, ADATT::ANIMNUMBK, 11, "Unable to Delete Attention Record"),
    rows(ADCSS03A_decl, ADSPU::ANIMNUMBPURCDATEK, 12, "Unable to Delete Semen Purchases Record"),
    rows(ADCSS01B_decl, ADSSD::ANIMNUMBFLASKCANISTERK, 13, "Unable to Delete Semen Stock Detail Record"),
    rows(ADCSS02A_decl, ADSSA::ANIMNUMBK, 14, "Unable to Delete Semen Supplier/Agent Record"),
    rows(ADCSS01A_decl, ADSSH::ANIMNUMBK, 15, "Unable to Delete Semen Header Record"),
    rows(HDATA03D_decl, HDSPC::ANIMNUMBK, 16,
         "Unable to Delete Flock/Breed Composition Sires Progeny Summary Record"),
    rows(ADFAS01B_decl, ADFAD::ANIMNUMBK, 17, "Unable to Delete Feed Allowance Record"),
    rows(ADGEN01A_decl, ADLCH::ANIMNUMBCLSDATEK, 20, "Unable to Delete Linear Classifications - Header",
         ADLCH::CLASSNUMB, kClassification),
    rows(ADGEN02B_decl, ADFRBD::ANIMNUMBTRAITNUMBK, 21, "Unable to Delete Female BLUP RSA - Detail"),
    rows(ADGEN02A_decl, ADFRBH::ANIMNUMBK, 22, "Unable to Delete Female BLUP RSA - Header"),
    rows(ADGEN03B_decl, ADMRBD::ANIMNUMBTRAITNUMBK, 23, "Unable to Delete Male BLUP RSA - Detail"),
    rows(ADGEN03A_decl, ADMRBH::ANIMNUMBK, 24, "Unable to Delete Male BLUP RSA - Header"),
    rows(ADGEN04B_decl, ADMMBD::ANIMNUMBTRAITNUMBK, 25, "Unable to Delete Male BLUP MACE - Detail"),
    rows(ADGEN04A_decl, ADMMBH::ANIMNUMBK, 26, "Unable to Delete Male BLUP MACE - Header"),
    rows(ADGRW01A_decl, ADAWS::ANIMNUMBMEASDATEK, 27, "Unable to Delete Mass Record"),
    rows(ADGRW01B_decl, ADAMS::ANIMNUMBNEWMEASDATEK, 28, "Unable to Delete Mass Work File Record"),
    rows(ADGRW02A_decl, ADAHS::ANIMNUMBMEASDATEK, 29, "Unable to Delete Height Record"),
    rows(ADGRW03A_decl, ADACS::ANIMNUMBEVALDATEK, 30, "Unable to Delete Condition Score Record"),
    rows(ADGRW04A_decl, ADARF::ANIMNUMBEVALDATEK, 31, "Unable to Delete Rumen Fill Record"),
    rows(ADGRW05A_decl, ADAFC::ANIMNUMBEVALDATEK, 32, "Unable to Delete Faecal Constituency Record"),
    rows(ADGRW06A_decl, ADAFD::ANIMNUMBEVALDATEK, 33, "Unable to Delete Faecal Digestibility Record"),
    rows(ADGRW08A_decl, ADAFS::ANIMNUMBEVALDATEK, 34, "Unable to Delete Famacha Score Record"),
    rows(ADGRW09A_decl, ADDAG::ANIMNUMBEVALDATEK, 35, "Unable to Delete DAG Score Record"),
    rows(ADGRW10A_decl, ADNDS::ANIMNUMBEVALDATEK, 36, "Unable to Delete Nose Discharge Score Record"),
    rows(ADGRW11A_decl, ADJSS::ANIMNUMBEVALDATEK, 37, "Unable to Delete Jaw Swelling Score Record"),
    rows(ADHIS01A_decl, ADHIS::ANIMNUMBTRNDATEK, 41, "Unable to Delete Culling/Cancellation Header Record",
         ADHIS::HISNUMB, kHistory),
    rows(ADMED01A_decl, ADMED::ANIMLACTNUMBAILDATEK, 47, "Unable to Delete Animal Health Header Record",
         ADMED::AILNUMB, kHealth),
    rows(ADMED11A_decl, ADHCH::ANIMNUMBTRIMDATEK, 49, "Unable to Delete Hoof Care Header Record", ADHCH::HHNUMB,
         kHoofCare),
    rows(ADREP01A_decl, ADREP::ANIMNUMBCALFDATEPROGIDENK, 52, "Unable to Delete Lambing Record", ADREP::BNOTNUMB,
         kLambing),
    rows(ADREP02A_decl, ADOES::ANIMLACTNUMBOESDATETIMEK, 53, "Unable to Delete Reproduction Record"),
    rows(ADREP03A_decl, ADRES::ANIMNUMBRECODATEK, 54, "Unable to Delete Sire Recommendation Record"),
    clearing(ADREP03A_decl, ADRES::SIRENUMB1K, ADRES::SIRENUMB1, ADRES::RECOCODE1, 55,
             "Unable to Clear Sire Recommendation Reference"),
    clearing(ADREP03A_decl, ADRES::SIRENUMB2K, ADRES::SIRENUMB2, ADRES::RECOCODE2, 56,
             "Unable to Clear Sire Recommendation Reference"),
    clearing(ADREP03A_decl, ADRES::SIRENUMB3K, ADRES::SIRENUMB3, ADRES::RECOCODE3, 57,
             "Unable to Clear Sire Recommendation Reference"),
    clearing(ADREP03A_decl, ADRES::SIRENUMB4K, ADRES::SIRENUMB4, ADRES::RECOCODE4, 58,
             "Unable to Clear Sire Recommendation Reference"),
    // Another ewe's heat that nominated the animal as her next sire no
    // longer names him; the recommendation he came with goes too, unless a
    // service sire took it over.
    clearing(ADREP02A_decl, ADOES::NSSIRENUMBK, ADOES::NSSIRENUMB, ADOES::NRECOCODE, 66,
             "Unable to Clear Nominated Sire Reference", ADOES::SIRENUMB),
    rows(GUSER14B_decl, GUNAD::ANIMNUMBK, 59, "Unable to Delete Nominated Animal Record"),
    clearing(ADREP01A_decl, ADREP::PROGNUMBK, ADREP::PROGNUMB, FieldId{-1}, 60, "Unable to Update Dam's Lambing Record"),
};

// Further failure steps, after the cascade's.
constexpr std::uint16_t kNominationStep = 61;
// A step number tells an error report where the procedure stopped; it does not give the running
// order. kParentStep is 65, yet its work comes before the whole cascade, and the cascade itself
// runs 18 and 19 before 20, and 66 before 59.
constexpr std::uint16_t kSubGroupStep = 62;
constexpr std::uint16_t kGroupStep = 63;
constexpr std::uint16_t kMasterStep = 64;
constexpr std::uint16_t kParentStep = 65;
// 66: the nominated sires of other ewes' heats, in the cascade.
constexpr std::string_view kScopeTables = "Long List";

// What refuses the delete while it exists: rows of another animal naming
// this one, by the animal's sex. `own` names a row of the animal itself,
// which does not count.
struct ReferenceCheck {
    const TableDecl* table;
    KeyId key;
    // At -1, one row found under the key is enough to refuse. Otherwise the field is read from
    // each row found, and a row that holds this same animal there is passed over.
    FieldId own{-1};
};
// A lambing or heat of the ewe's own may also name her under GDAMNUMBK. The cascade deletes those
// rows with her, so the ADREP and ADOES checks carry an `own` field; the other tables refuse on
// the first row found.
constexpr std::array kFemaleReferences{
    ReferenceCheck{&ADATA01B_decl, ADPED::GDAMNUMBK},
    ReferenceCheck{&ADATA01B_decl, ADPED::SDAMNUMBK},
    ReferenceCheck{&ADREP01A_decl, ADREP::GDAMNUMBK, ADREP::ANIMNUMB},
    ReferenceCheck{&ADREP02A_decl, ADOES::GDAMNUMBK, ADOES::ANIMNUMB},
    ReferenceCheck{&ADREP04A_decl, ADFLH::BDAMNUMBFLUSHDATEDK},
    ReferenceCheck{&ADREP04B_decl, ADFLD::SDAMNUMBK},
};
// An ADFLH row can name up to three sires, each under a key of its own, so the table is looked up
// three times. None of these checks has an `own` field.
constexpr std::array kMaleReferences{
    ReferenceCheck{&ADATA01B_decl, ADPED::SIRENUMBK},
    ReferenceCheck{&ADREP01A_decl, ADREP::SIRENUMBK},
    ReferenceCheck{&ADREP02A_decl, ADOES::SIRENUMBK},
    ReferenceCheck{&ADREP04A_decl, ADFLH::SIRENUMB1FLUSHDATEDK},
    ReferenceCheck{&ADREP04A_decl, ADFLH::SIRENUMB2FLUSHDATEDK},
    ReferenceCheck{&ADREP04A_decl, ADFLH::SIRENUMB3FLUSHDATEDK},
};

// Reports the failure under its step and does not come back. Callers build on that: rowsWhere
// reads *found straight after its test, with no return in between.
[[noreturn]] void halt(DataContext& ctx, std::uint16_t step, int rc, const TableDecl& table, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, MasterDeleteProcedure, step, 1, rc, table.main().label,
                               ErrorManager::lastError().text, message);
    throw ProcedureHalted(rc, std::string(message));   // not reached: the handler halts
}

// The rows of `table` whose `key` starts with `number`, in key order.
std::vector<std::int64_t> rowsWhere(DataContext& ctx, const TableDecl& table, KeyId key, std::int64_t number,
                                    std::uint16_t step, std::string_view message)
{
    // Giving just the first part of the key finds the rows for each later part, such as each date
    // under an ANIMNUMBMEASDATEK. The row ids are collected in full before the caller starts, so
    // deleting or changing rows does not disturb the walk over them.
    auto found = ctx.manager(table).rowidsWhere(key.index, {SqlValue(number)});
    if (!found) halt(ctx, step, ErrorCode::DataError, table, message);
    return *found;
}

std::int64_t numberOf(const TableDecl& table, const void* record, FieldId field)
{
    // A field that is not held as an integer counts as 0.
    const FieldValue v = getFieldValue(table, record, field.index);
    return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
}

bool referenced(DataContext& ctx, std::uint32_t animal, bool female)
{
    const std::span<const ReferenceCheck> checks =
        female ? std::span<const ReferenceCheck>(kFemaleReferences) : std::span<const ReferenceCheck>(kMaleReferences);
    for (const ReferenceCheck& c : checks) {
        TableManager& t = ctx.manager(*c.table);
        const auto found = t.rowidsWhere(c.key.index, {SqlValue(static_cast<std::int64_t>(animal))});
        // A failed read must not pass for "no reference found", as the animal would then be
        // deleted while others still name it. It ends the procedure instead.
        if (!found) common::haltOnFailedRead(t, MasterDeleteProcedure, 1, ErrorCode::DataError,
                                             "Unable to read Master Animal Record");
        if (c.own.index < 0) {
            if (!found->empty()) return true;
            continue;
        }
        // One buffer serves all rows of this check, each read replacing the one before.
        RecordPtr row = makeRecord(*c.table);
        for (std::int64_t rowid : *found) {
            if (t.readStored(rowid, row.get()) != 0) continue;
            // For ewe 120, a heat with ANIMNUMB 120 is her own and is passed over; a heat with
            // ANIMNUMB 87 that names her refuses the delete.
            if (numberOf(*c.table, row.get(), c.own) != animal) return true;
        }
    }
    return false;
}

// What the dictionary still links to the animal once the cascade ran; the
// master record is deleted only when nothing is.
bool leftBehind(DataContext& ctx, std::uint32_t animal)
{
    for (const RelationDecl& r : ADATA01A_decl.relations) {
        // A relation without a delete rule does not hold the animal back.
        if (r.onDelete == RelationRule::None) continue;
        const auto found =
            ctx.manager(*r.child).rowidsWhere(r.childKey, {SqlValue(static_cast<std::int64_t>(animal))});
        // A failed read counts as a row left behind, so doubt ends in a rollback and not in a
        // deleted master record.
        if (!found || !found->empty()) return true;
    }
    return false;
}

void runStep(DataContext& ctx, const CascadeStep& step, std::int64_t number)
{
    TableManager& t = ctx.manager(*step.table);
    // Each call has its own buffer, because child steps run while the parent's row is still being
    // worked on.
    RecordPtr stored = makeRecord(*step.table);
    for (std::int64_t rowid : rowsWhere(ctx, *step.table, step.key, number, step.position, step.message)) {
        int rc = 0;
        if (step.action == CascadeAction::Clear) {
            // tryUpdate writes the manager's current record, so the row is loaded there first,
            // changed in place and then written back.
            rc = t.fetchRowid(rowid);
            if (rc == 0) {
                setFieldValue(*step.table, t.record(), step.cleared.index, 0, FieldValue(std::int64_t{0}));
                // In step 66 NSSIRENUMB is set to 0 in each heat found. NRECOCODE follows where
                // SIRENUMB is 0; with a SIRENUMB of 45 it stays, as it then belongs to that
                // service sire. In steps 55 to 58 there is no `keepsToo`, so the code goes with
                // its sire.
                if (step.clearedToo.index >= 0 &&
                    (step.keepsToo.index < 0 || numberOf(*step.table, t.record(), step.keepsToo) == 0))
                    setFieldValue(*step.table, t.record(), step.clearedToo.index, 0, FieldValue(std::int64_t{0}));
                rc = t.tryUpdate();
            }
        } else {
            if (!step.children.empty()) {
                // The children are found by a number that stands in this row, so the row has to be
                // readable before anything under it is deleted. If it is not, the step halts,
                // since going on would leave its children unreachable.
                if (t.readStored(rowid, stored.get()) != 0) halt(ctx, step.position, ErrorCode::DataError, *step.table, step.message);
                const std::int64_t own = numberOf(*step.table, stored.get(), step.number);
                for (const CascadeStep& c : step.children) runStep(ctx, c, own);
            }
            // Fetched after the children are gone, so that remove() acts on this row whatever the
            // child steps loaded in the meantime.
            rc = t.fetchRowid(rowid);
            if (rc == 0) rc = t.remove();
        }
        // The first failure ends the whole procedure. deleteMasterAnimal then does not reach its
        // commit, so the steps before this one are not committed either.
        if (rc != 0) halt(ctx, step.position, rc, *step.table, step.message);
    }
}

// The nomination rows go, each sub-group and its group counting one sire or
// ewe fewer (never below none); the groups' pregnancy totals are recounted.
template <class Nominated>
void removeNominations(DataContext& ctx, std::uint32_t animal, KeyId byAnimal, bool sires, std::set<std::uint32_t>& groups)
{
    // The table comes from the template argument: HDATA04C for sires and HDATA04D for ewes.
    // `sires` has to agree with it, since it chooses which count is lowered.
    const TableDecl& table = Nominated::decl();
    TableManager& nominations = ctx.manager(table);
    auto subGroup = ctx.access<HDATA04B>();
    auto group = ctx.access<HDATA04A>();
    // Generic because the sub-group and group records are different types that both carry NOSIRES
    // and NOEWES. Taking the count by reference makes the change land in the record that tryUpdate
    // writes next.
    const auto lower = [sires](auto& r) {
        auto& count = sires ? r.NOSIRES : r.NOEWES;
        if (count > 0) --count;
    };
    for (std::int64_t rowid : rowsWhere(ctx, table, byAnimal, animal, kNominationStep,
                                        "Unable to Delete Nominated Breeding Group Animal Record")) {
        int rc = nominations.fetchRowid(rowid);
        // Read while the nomination is in the buffer and before it is removed, since it is what
        // leads to the sub-group.
        const std::uint32_t sub = rc == 0 ? static_cast<typename Nominated::Record*>(nominations.record())->SUBGRPNUM : 0;
        if (rc == 0) rc = nominations.remove();
        if (rc != 0) halt(ctx, kNominationStep, rc, table, "Unable to Delete Nominated Breeding Group Animal Record");

        subGroup->clear();
        subGroup.rec().SUBGRPNUM = sub;
        // Without a sub-group row there is no count to lower and no way on to the group; the
        // nomination itself is already gone.
        if (subGroup->fetch(HDSBG::SUBGRPNUMK) != 0) continue;
        lower(subGroup.rec());
        if (const int wrc = subGroup->tryUpdate(); wrc != 0)
            halt(ctx, kSubGroupStep, wrc, HDATA04B_decl, "Unable to Update Sub-Breeding Group Record");
        group->clear();
        // The sub-group just updated is still in its buffer and names the group it belongs to.
        group.rec().GROUPNUMB = subGroup.rec().GROUPNUMB;
        if (group->fetch(HDBGT::GROUPNUMBK) != 0) continue;
        lower(group.rec());
        if (const int wrc = group->tryUpdate(); wrc != 0)
            halt(ctx, kGroupStep, wrc, HDATA04A_decl, "Unable to Update Breeding Group Record");
        // A set, so a group that nominated the animal several times is recounted once. Its NOSIRES
        // or NOEWES still goes down for each nomination: with three nominations, a count of 10
        // becomes 7.
        groups.insert(group.rec().GROUPNUMB);
    }
}

struct Animal {
    // Stays false for a gender class other than female, and referenced() then uses
    // kMaleReferences.
    bool female = false;
};

// The master record and its sex; a read that fails ends the procedure.
Animal readAnimal(DataContext& ctx, std::uint32_t animal)
{
    auto master = ctx.access<ZADATA01AZ>();
    master->clear();
    master.rec().ANIMNUMB = animal;
    common::fetchOrHalt(master.manager(), ADAMDZ::ANIMNUMBK, MasterDeleteProcedure, 1,
                        "Unable to read Master Animal Record");
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, master.rec().GENDER);
    // The sex decides which references are looked for, so the procedure does not go on without a
    // gender code.
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, MasterDeleteProcedure, 2, "Unable to read Gender System Code Record");
    return Animal{common::genderClass(gender.code) == common::GenderClass::Female};
}

bool ask(UserPort& port, std::string_view question)
{
    // An answer other than Yes counts as No.
    return port.message(question, MasterDeleteCaption, Icon::Question, Button::Yes | Button::No, Button::No) ==
           Button::Yes;
}

bool hasRow(DataContext& ctx, const TableDecl& table, KeyId key, std::uint32_t animal)
{
    // Decides just which questions are put. The cascade searches for its rows itself and does not
    // depend on this result.
    const auto found = ctx.manager(table).rowidsWhere(key.index, {SqlValue(static_cast<std::int64_t>(animal))});
    return found && !found->empty();
}

}  // namespace

std::span<const CascadeStep> masterCascade()
{
    // The span points at a constant with static storage, so a caller may keep it.
    return kCascade;
}

std::uint8_t ChkMasterAnimalRefInt(DataContext& ctx, AccessControl& access, std::uint32_t animal)
{
    // Cancelled is set up front, so each early return below leaves it in place. deleteMasterAnimal
    // changes it to Completed after its commit.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    UserPort& port = ctx.errors().port();
    // A result of 3 stops the delete and 0 lets it go on. The supervisor check comes first, so a
    // user it turns down sees none of the questions.
    if (!access.requireSupervisor(port, SupervisorOnlyText, "Warning")) return 3;
    if (!ask(port, ReferenceCheckQuestion)) return 3;
    const Animal a = readAnimal(ctx, animal);
    // Tested before the stock and feed questions, whose answers would not matter for an animal
    // that cannot be deleted.
    if (referenced(ctx, animal, a.female)) {
        port.message(ReferencedText, ReferencedCaption, Icon::Exclamation, Button::Ok);
        return 3;
    }
    // The semen stock question covers the purchases too.
    if (hasRow(ctx, ADCSS01A_decl, ADSSH::ANIMNUMBK, animal)) {
        if (!ask(port, SemenStockQuestion)) return 3;
    } else if (hasRow(ctx, ADCSS03A_decl, ADSPU::ANIMNUMBPURCDATEK, animal)) {
        if (!ask(port, SemenPurchaseQuestion)) return 3;
    }
    // The question is put when there is a feed allowance row; without one, the check goes straight
    // on to the final question.
    if (hasRow(ctx, ADFAS01B_decl, ADFAD::ANIMNUMBK, animal) && !ask(port, FeedAllowanceQuestion)) return 3;
    return ask(port, FinalDeleteQuestion) ? 0 : 3;
}

Response deleteMasterAnimal(DataContext& ctx, AccessControl& access, std::uint32_t animal)
{
    // Questions are put before the write scope opens, so it is not held while the user makes up
    // their mind.
    if (ChkMasterAnimalRefInt(ctx, access, animal) != 0) return Response::Cancelled;

    // Declared outside the block because the message is shown after the scope has closed. `groups`
    // is filled by both removeNominations calls.
    bool refused = false;
    std::set<std::uint32_t> groups;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, MasterDeleteProcedure, 3, kScopeTables);
        // What another user recorded since the questions counts as well.
        const Animal a = readAnimal(ctx, animal);
        // A heat naming this sire, say, may have been recorded after the first check. Finding it
        // here skips the cascade and goes straight to the rollback.
        refused = referenced(ctx, animal, a.female);
        if (!refused) {
            // Its parents no longer count it among their progeny.
            auto pedigree = ctx.access<ADATA01B>();
            // Has to come before the cascade, whose first step deletes this pedigree row and with
            // it the parents' numbers. Without a pedigree row there are no parents to adjust.
            pedigree->clear();
            pedigree.rec().ANIMNUMB = animal;
            if (pedigree->fetch(ADPED::ANIMNUMBK) == 0)
                moveAmongProgeny(ctx, {pedigree.rec().SIRENUMB, pedigree.rec().GDAMNUMB}, {},
                                 MasterDeleteProcedure, kParentStep);
            // The order within kCascade counts: a detail row found by the animal's number goes
            // just before its header.
            for (const CascadeStep& step : kCascade) runStep(ctx, step, animal);
            // Both tables are gone through whatever the animal's sex, and a table without a
            // nomination changes nothing. The sire pass lowers NOSIRES, the ewe pass NOEWES.
            removeNominations<HDATA04C>(ctx, animal, HDBGS::ANIMNUMBK, true, groups);
            removeNominations<HDATA04D>(ctx, animal, HDBGE::ANIMNUMBK, false, groups);
            // Recounted after both passes, so that the totals are worked out with all of the
            // animal's nominations gone.
            for (std::uint32_t g : groups) common::UpdBreedingGroupRecords(ctx, g);
            // Looks at the dictionary's own relations, not at kCascade, so a linked table that the
            // cascade does not cover is noticed here.
            refused = leftBehind(ctx, animal);
        }
        if (refused) {
            // Undoes the progeny change, the cascade and the lowered group counts together, so a
            // refused animal keeps its rows.
            scope.rollback();
        } else {
            auto master = ctx.access<ADATA01A>();
            master->clear();
            master.rec().ANIMNUMB = animal;
            // The master record goes last, when nothing the dictionary links to it is left. Both a
            // failed fetch and a failed remove end under step 64.
            int rc = master->fetch(ADAMD::ANIMNUMBK);
            if (rc == 0) rc = master->remove();
            if (rc != 0) halt(ctx, kMasterStep, rc, ADATA01A_decl, "Unable to Delete Master Animal Record");
            // A failed commit is reported under step 64 as well, but with the scope's table text
            // in place of a single table.
            common::commitOrHalt(scope, ctx, MasterDeleteProcedure, kMasterStep, kScopeTables);
        }
    }
    // Covers both the reference found at the start of the scope and the row left behind at its
    // end; the user gets the same text as in ChkMasterAnimalRefInt.
    if (refused) {
        ctx.errors().port().message(ReferencedText, ReferencedCaption, Icon::Exclamation, Button::Ok);
        return Response::Cancelled;
    }
    // Reached after the commit has gone through, so Completed is not reported for work that was
    // rolled back.
    ctx.GLOBALRESPONSE = Response::Completed;
    return Response::Completed;
}

}  // namespace vlk::animals
