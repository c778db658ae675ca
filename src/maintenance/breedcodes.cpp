/*
 * Replaces old breed codes by new ones in the tables that store them. ChangeBreedCodes goes
 * through the pairs and opens one write scope for each; inside it ChangeBreedCode runs down the
 * codeFields list, slips in the system parameters after position 127 and finishes with the breed
 * record itself. The list drives the generic convertField, while the two special records have
 * functions of their own. Database failures go through failed to the common error handler, with a
 * position that tells which step it was.
 */
#include "maintenance/breedcodes.h"

#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "dictionary/generated/GDATA04C.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/generated/SDATA03A.h"
#include "maintenance/versionupgrade.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::maintenance {

using namespace vlk::dict;

namespace {

// The scope covers many tables, so a failed start or commit is reported under this label instead
// of one table's name.
constexpr std::string_view Tables = "Breed Code Referenced Tables";

// A field that holds a breed code, its records taken along `key` from the old code.
struct CodeField {
    const TableDecl& table;
    FieldId field;
    // The records are looked up with the old code as the sole key value, so the key has to begin
    // with `field`.
    KeyId key;
    std::string_view message;
    // Identifies the step in the error log; 127 also tells ChangeBreedCode when to turn to the
    // system parameters.
    std::uint16_t position;
};

// Sixteen entries over fourteen tables, since ADREP01A holds three breed codes. With the system
// parameters and the breed record that makes eighteen rows and sixteen tables for a pair.
const std::vector<CodeField>& codeFields()
{
    static const std::vector<CodeField> fields{
        {ADATA01A_decl, ADAMD::BRDCODE, ADAMD::BRDCODEK, "Unable to Update Master Animal Record", 120},
        {ADATA01D_decl, ADBCP::BRDCODE, ADBCP::BRDCODEK, "Unable to Update Breed Composition Record", 121},
        {ADGRW01B_decl, ADAMS::BRDCODE, ADAMS::BRDCODEK, "Unable to Update Growth Statistics Record", 122},
        {ADREP01A_decl, ADREP::BRDCODE, ADREP::BRDCODEK, "Unable to Update Progeny Record", 123},
        {ADREP01A_decl, ADREP::DAMBRDCODE, ADREP::DAMBRDCODEK, "Unable to Update Progeny Record", 124},
        {ADREP01A_decl, ADREP::SIREBRDCODE, ADREP::SIREBRDCODEK, "Unable to Update Progeny Record", 125},
        {ADREP04B_decl, ADFLD::EMBBRDCODE, ADFLD::EMBBRDCODEK, "Unable to Update Embryo Flushing Record", 126},
        {GDATA02A_decl, GDSCD::BRDCODE, GDSCD::BRDCODEK, "Unable to Update System Code Record", 127},
        // Row 9, the system parameters, is no walk: see below.
        {GDATA04A_decl, GDLCT::BRDCODE, GDLCT::BRDCODEK, "Unable to Update Linear Classification Record", 129},
        {GDATA04B_decl, GDRBT::BRDCODE, GDRBT::BRDCODEK, "Unable to Update RSA Blup Traits Record", 130},
        {GDATA04C_decl, GDMBT::BRDCODE, GDMBT::BRDCODEK, "Unable to Update MACE Blup Traits Record", 131},
        {HDATA01B_decl, HDHBT::BRDCODE, HDHBT::BRDCODEK, "Unable to Update Breed Parameters Record", 132},
        {HDATA02A_decl, HDFER::BRDCODE, HDFER::BRDCODEK, "Unable to Update Flock Fertility Record", 133},
        {HDATA03A_decl, HDSNP::BRDCODE, HDSNP::BRDCODEK, "Unable to Update Breed Composition Record", 134},
        {HDATA11A_decl, HDHBA::BRDCODE, HDHBA::BRDCODEK, "Unable to Update Flock/Breed Analysis Record", 135},
        {SDATA03A_decl, SDEXP::BRDCODE, SDEXP::BRDCODEK, "Unable to Update 3rd Party Equipment Record", 136},
    };
    return fields;
}

// Callers count on the handler ending the procedure: convertField, for one, uses the row list
// directly after this call.
void failed(DataContext& ctx, int rc, const TableDecl& table, std::uint16_t position, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, position, 1, rc, table.label, common::readErrorText(ctx, rc),
                               message);
}

// The records of one field holding the old code, found first and then
// rewritten one by one, so that no walk runs over records it has moved.
void convertField(DataContext& ctx, const CodeField& f, const BreedCodePair& pair)
{
    TableManager& table = ctx.manager(f.table);
    // No match gives an empty list and the loop does nothing, so a table without the old code
    // costs one lookup.
    const auto rowids = table.rowidsWhere(f.key.index, {SqlValue(std::string(pair.oldCode))});
    if (!rowids) failed(ctx, ErrorCode::DataError, f.table, f.position, f.message);
    for (const std::int64_t rowid : *rowids) {
        if (const int rc = table.fetchRowid(rowid); rc != 0) failed(ctx, rc, f.table, f.position, f.message);
        // The field is set by its index in the table's declaration, which lets one function serve
        // records of different types.
        setElementFromSql(f.table, table.record(), f.field.index, 0, SqlValue(std::string(pair.newCode)));
        if (const int rc = table.tryUpdate(); rc != 0) failed(ctx, rc, f.table, f.position, f.message);
    }
}

// Reads the first system record and changes it if its own breed is the pair's old code; another
// code there is left alone.
void convertPrimaryBreed(DataContext& ctx, const BreedCodePair& pair)
{
    auto system = ctx.access<GDATA03A>();
    system->clear();
    system->setPhysicalOrder();
    if (system->next() != 0 || clip(system.rec().BRDCODE) != pair.oldCode) return;
    system.rec().BRDCODE = std::string(pair.newCode);
    if (const int rc = system->tryUpdate(); rc != 0)
        failed(ctx, rc, GDATA03A_decl, 128, "Unable to Update System Parameter Record");
}

// Works with two record buffers: the old breed stays loaded in `breed` while the new code is
// looked up through ZGDATA01A. Looking it up in the first buffer would overwrite the record that
// is to be updated.
void convertBreedRecord(DataContext& ctx, const BreedCodePair& pair)
{
    constexpr std::string_view message = "Unable to Update Breed Codes Table";
    auto breed = ctx.access<GDATA01A>();
    breed->clear();
    breed.rec().BRDCODE = std::string(pair.oldCode);
    if (const int rc = breed->fetch(GDBRD::BRDCODEK); rc == ErrorCode::NoRecord) {
        // The data set does not have this breed, so there is nothing to rename.
        return;
    } else if (rc != 0) {
        failed(ctx, rc, GDATA01A_decl, 137, message);
    }
    auto other = ctx.access<ZGDATA01A>();
    other->clear();
    other.rec().BRDCODE = std::string(pair.newCode);
    if (const int rc = other->fetch(GDBRDZ::BRDCODEK); rc == 0) {
        // With both AFN and AFO on file, renaming AFN would leave two breeds under one code. The
        // old record therefore stays, and the note records it.
        logUpgradeNote(ctx, 137, GDATA01A_decl.label,
                       "Breed \"" + std::string(pair.oldCode) + "\" Left Beside Breed \"" + std::string(pair.newCode) +
                           "\": its References Take \"" + std::string(pair.newCode) + "\"");
        return;
    } else if (rc != ErrorCode::NoRecord) {
        failed(ctx, rc, GDATA01A_decl, 137, message);
    }
    // The record is renamed in place, so the breed's other fields keep their values.
    breed.rec().BRDCODE = std::string(pair.newCode);
    breed.rec().ICARBRDCODE = std::string(pair.newCode);
    if (const int rc = breed->tryUpdate(); rc != 0) failed(ctx, rc, GDATA01A_decl, 137, message);
}

}  // namespace

const std::vector<BreedCodePair>& breedCodePairs()
{
    // No new code is also an old code of another pair, so a record is changed once at most,
    // whatever the order. A pair added here must keep to that, or records would pass through two
    // changes.
    static const std::vector<BreedCodePair> pairs{
        {"AFN", "AFO", 109}, {"BLE", "BLS", 110}, {"CRD", "COR", 111}, {"DOH", "PRX", 112},
        {"DOR", "DOM", 113}, {"HMS", "HSS", 114}, {"KAR", "KRG", 115}, {"MEL", "MLS", 116},
        {"PDI", "PED", 117}, {"SVM", "SAM", 118}, {"VRO", "VRS", 119},
    };
    return pairs;
}

std::string breedCodeText(const BreedCodePair& pair)
{
    return "Change the TORVAN Breed Code \"" + std::string(pair.oldCode) + "\" to the Studbook Code \"" +
           std::string(pair.newCode) + "\"...";
}

// Opens no write scope itself; the caller must have one open and commit it afterwards, or a pair
// could be left half converted.
void ChangeBreedCode(UpgradeStep& step, const BreedCodePair& pair, const BreedRowHook& afterRow)
{
    DataContext& ctx = step.ctx();
    int row = 0;
    // A row counts even when no record held the old code, so the numbers given to the hook are the
    // same in any data set.
    const auto done = [&] {
        ++row;
        if (afterRow) afterRow(row);
    };
    for (const CodeField& f : codeFields()) {
        convertField(ctx, f, pair);
        done();
        // Position 127 is row 8, so the system parameters become row 9 and position 129 row 10.
        if (f.position == 127) {
            convertPrimaryBreed(ctx, pair);
            done();
        }
    }
    // Row 18, after the references, so that they already carry the new code when the old breed is
    // renamed or left behind.
    convertBreedRecord(ctx, pair);
    done();
}

void ChangeBreedCodes(UpgradeStep& step)
{
    DataContext& ctx = step.ctx();
    // One tick is made per pair, so the progress runs to the number of pairs.
    step.begin({}, static_cast<std::uint32_t>(breedCodePairs().size()));
    for (const BreedCodePair& pair : breedCodePairs()) {
        step.tick();
        step.progress().text(breedCodeText(pair));
        // Lives for one turn of the loop. If a later pair halts, the pairs committed before it
        // stay converted, and a new run finds none of their old codes in the converted fields.
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, UpgradeProcedure, pair.position, Tables);
        ChangeBreedCode(step, pair);
        common::commitOrHalt(scope, ctx, UpgradeProcedure, pair.position, Tables);
        step.progress().text({});
    }
    step.reset();
}

}  // namespace vlk::maintenance
