#include "masterdata/parameters.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/seed.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::masterdata {

using namespace vlk::dict;

std::int64_t openSingleRecord(DataContext& ctx, const TableDecl& table, const SingleRecordSteps& steps,
                              const std::function<void(void* record)>& prime)
{
    TableManager& t = ctx.manager(table);
    if (t.recordCount() == 0) {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, steps.procedure, steps.add, table.label);
        // A second user may have added it meanwhile: only an empty table gets one.
        if (t.recordCount() == 0) {
            t.clear();
            prime(t.record());
            int rc = t.tryInsert();
            if (rc == 0) rc = scope.commit();
            common::GLOBALERRORHANDLER(ctx, steps.procedure, steps.add, 1, rc, table.label,
                                       common::readErrorText(ctx, rc), steps.addMessage);
        }
    }
    t.setPhysicalOrder();
    if (const int rc = t.next(); rc != 0) common::haltOnFailedRead(t, steps.procedure, steps.read, rc, steps.readMessage);
    return t.currentRowid();
}

int writeSingleRecord(DataContext& ctx, const TableDecl& table, void* asRead, std::string_view procedure,
                      std::uint16_t step, std::string_view message)
{
    const int rc = ctx.manager(table).updateIfUnchanged(asRead);
    if (rc == 0 || rc == ErrorCode::ChangedByOther) return rc;
    common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table.label, common::readErrorText(ctx, rc), message);
    return rc;
}

FormMember parameterMember(const TableDecl& table, std::string_view procedure,
                           const std::vector<std::string_view>& entries, std::string_view okEntry, std::uint16_t step,
                           std::string_view failure)
{
    FormMember m;
    m.table = &table;
    m.procedure = std::string(procedure);
    m.rights.window = m.procedure;
    m.rights.controlList = paddedControlList(entries);
    m.rights.entries.ok = std::string(okEntry);
    m.change = [&table, procedure, step, failure](DataContext& ctx, void*, void* asRead) {
        return writeSingleRecord(ctx, table, asRead, procedure, step, failure);
    };
    return m;
}

FormMember systemParametersMember()
{
    return parameterMember(GDATA03A::decl(), SystemParametersProcedure,
                           {"Access", "Parameters Tab", "Season Tab", DefaultsEntry, "Ok Button"}, "Ok Button", 5,
                           SystemParametersUpdateFailure);
}

bool fieldPasses(DataContext& ctx, const TableDecl& table, FieldId field)
{
    return ctx.manager(table).validateField(field.index + 1, true) == 0;
}

std::int64_t openSystemParameters(DataContext& ctx, const std::filesystem::path& programFolder)
{
    const SingleRecordSteps steps{SystemParametersProcedure, 1, "Unable to Add System Parameter record", 2,
                                  "Unable to Read System Parameter record"};
    const auto prime = [&](void* record) { primeSystemParameters(record, programFolder); };
    std::int64_t rowid = openSingleRecord(ctx, GDATA03A::decl(), steps, prime);
    auto p = ctx.access<GDATA03A>();
    if (p.rec().RFIDTAGDATE.count() != 0 && !clip(p.rec().RFIDHEAD).empty()) return rowid;
    // Tag numbers cannot be built without both: they come back together.
    auto asRead = makeRecord(GDATA03A::decl());
    GDATA03A::decl().copyRecord(asRead.get(), p->record());
    GDSPT::Record seeded;
    primeSystemParameters(&seeded, programFolder);
    p.rec().RFIDTAGDATE = seeded.RFIDTAGDATE;
    p.rec().RFIDHEAD = seeded.RFIDHEAD;
    writeSingleRecord(ctx, GDATA03A::decl(), asRead.get(), SystemParametersProcedure, 3, SystemParametersUpdateFailure);
    return openSingleRecord(ctx, GDATA03A::decl(),
                            {SystemParametersProcedure, 1, steps.addMessage, 4, steps.readMessage}, prime);
}

void systemParameterDefaults(GDSPT::Record& r, const std::filesystem::path& programFolder)
{
    GDSPT::Record d;
    primeSystemParameters(&d, programFolder);
    d.CLRNSRFLAG = r.CLRNSRFLAG;
    d.CLRESRFLAG = r.CLRESRFLAG;
    d.BUPFEXT = r.BUPFEXT;
    if (!clip(r.BUPFOLDER).empty()) d.BUPFOLDER = r.BUPFOLDER;
    r = d;
}

std::optional<std::string> flockName(DataContext& ctx, std::uint16_t flock)
{
    auto flocks = ctx.access<HDATA01A>();
    flocks->clear();
    flocks.rec().HRDNUMB = flock;
    if (flocks->fetch(HDHBS::FLKNUMBK) != 0) return std::nullopt;
    return std::string(clip(flocks.rec().HERDNAME));
}

bool flockKeepsBreed(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto breeds = ctx.access<HDATA01B>();
    breeds->clear();
    breeds.rec().HRDNUMB = flock;
    breeds.rec().BRDCODE = std::string(breed);
    return breeds->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
}

bool breedWithoutFlock(const GDSPT::Record& r)
{
    return r.HRDNUMB == 0 && !clip(r.BRDCODE).empty();
}

}  // namespace vlk::masterdata
