/*
 * Checks each nominated sire of a breeding group against the ewes of his own sub-group and leaves
 * the findings as flags and messages on the nomination rows. The group run goes sub-group by
 * sub-group: old warnings are cleared, the sires are walked, and each sire is compared with the
 * ewes. A ewe's row is written during that comparison, the sire's row after it, when his whole
 * message is known. The sires met are counted on the way and stored in the sub-group and the group
 * header. The button's routine checks the right and the stored counts before it starts this, and
 * reports the result afterwards.
 */
#include "settings/groupinbreeding.h"

#include "common/animal/inbreeding.h"
#include "common/errorhandler.h"
#include "common/registry/notificationparticulars.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/breedinggroups.h"
#include "settings/lambingstatistics.h"
#include "settings/nominations.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::string_view kInbreedingProcedure = BreedingGroupsProcedure;
constexpr std::size_t kMemoSize = 1024;

template <Nominee side>
void clearWarnings(DataContext& ctx, std::uint32_t subGroup, std::uint16_t step, std::string_view message)
{
    walkNominations<side>(ctx, subGroup, [&](auto& r, TableManager& rows) {
        // A row without flag or message is left unwritten, so clearing a second time costs no
        // updates.
        if (r.WARNFLAG == 0 && r.WarnMsg.empty()) return true;
        r.WARNFLAG = 0;
        r.WarnMsg.clear();
        haltOnFailedWrite(ctx, kInbreedingProcedure, step, rows.tryUpdate(), rows.decl(), message);
        return true;
    });
}

template <Nominee side>
void clearWarningFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction, std::uint16_t step,
                       std::string_view table, std::string_view message)
{
    // Without the sub-group there is nothing to clear, and no scope is opened for it.
    if (!readSubGroup(ctx, subGroup)) return;
    // Inside the caller's transaction the rows are cleared under its scope, and its commit or
    // rollback decides over them. Otherwise a scope is opened and committed here. Both ways the
    // row writes report the step after the given one: 53 for sires, 55 for ewes.
    if (insideTransaction) {
        clearWarnings<side>(ctx, subGroup, static_cast<std::uint16_t>(step + 1), message);
        return;
    }
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kInbreedingProcedure, step, table);
    clearWarnings<side>(ctx, subGroup, static_cast<std::uint16_t>(step + 1), message);
    common::commitOrHalt(scope, ctx, kInbreedingProcedure, step, table);
}

}  // namespace

void ClearSireWarningFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction)
{
    clearWarningFlags<Nominee::Sire>(ctx, subGroup, insideTransaction, 52, "ZHDATA04C",
                                     "Unable to Update Nominated Breeding Sire Record");
}

void ClearEweWarningFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction)
{
    clearWarningFlags<Nominee::Ewe>(ctx, subGroup, insideTransaction, 54, "ZHDATA04D",
                                    "Unable to Update Nominated Breeding Ewe Record");
}

// Walks all nominated ewes and does not stop at the first relative, since each related ewe needs
// her own mark and her line in the sire's message. It writes the ewe rows itself but leaves the
// sire's row to the caller, who gets the text and the answer. The ewe counter is added to, not
// reset, so one counter can run through many sires.
bool CheckSireInbreeding(DataContext& ctx, std::uint32_t subGroup, std::uint32_t sire, std::uint16_t& ewesFlagged,
                         std::string& sireMessage, std::string_view sireIdentity)
{
    sireMessage.clear();
    bool related = false;
    walkNominations<Nominee::Ewe>(ctx, subGroup, [&](HDBGE::Record& ewe, TableManager& rows) {
        // The answer is a set of bits for the kinds of relationship found, 0 for none; the message
        // is built from the same bits.
        const std::int32_t bits = common::CheckInbreedingLevel(ctx, ewe.ANIMNUMB, sire);
        if (bits == 0) return true;
        related = true;
        std::string identity;
        common::GetAnimalCredentials(ctx, ewe.ANIMNUMB, nullptr, &identity);
        std::string line = "Potentail In-Breeding Problem with: " + std::string(clip(sireIdentity)) + "\r\n" +
                           std::string(clip(common::BUILDINBREEDINGMESSAGE(static_cast<std::uint32_t>(bits), identity)));
        // One pair gets at most 256 characters, so a long line cannot fill the sire's 1000 or the
        // ewe's 1024 by itself.
        if (line.size() > 256) line.resize(256);
        sireMessage = appendedLine(sireMessage, line, SireMessageSize);
        ewe.WARNFLAG = 1;
        // An empty message means no earlier sire has marked her in this run. A ewe related to two
        // sires is counted at the first and gets just a second line at the next. This must be
        // tested before the line is added, and it depends on the messages having been cleared
        // beforehand.
        if (clip(ewe.WarnMsg).empty()) ++ewesFlagged;
        ewe.WarnMsg = appendedLine(ewe.WarnMsg, line, kMemoSize);
        haltOnFailedWrite(ctx, kInbreedingProcedure, 51, rows.tryUpdate(), HDATA04D_decl, "Unable to Update Nominated Sire Record");
        return true;
    });
    return related;
}

InbreedingCount UpdateGroupInbreeding(DataContext& ctx, std::uint32_t group)
{
    constexpr std::string_view kTables = "ZHDATA04A,ZHDATA04B,ZHDATA04C,ZHDATA04D,ZADATA01AA";
    InbreedingCount count;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kInbreedingProcedure, 39, kTables);
    auto groups = ctx.access<ZHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    common::fetchOrHalt(groups.manager(), HDBGTZ::GROUPNUMBK, kInbreedingProcedure, 40,
                        "Unable to Read Breeding Group Header Record");
    // One scope over the group: it is checked whole, so no Cancel is offered.
    ProgressScope progress(ctx.errors().port(), "Update Inbreeding", groups.rec().NOSIRES, false);
    std::int64_t done = 0;
    std::uint32_t groupSires = 0;

    auto subs = ctx.access<ZHDATA04B>();
    subs->clear();
    subs.rec().GROUPNUMB = group;
    subs->setRange(HDSBGZ::GROUPNUMBK, 1);
    auto sires = ctx.access<ZHDATA04C>();
    auto master = ctx.access<ZADATA01AB>();
    while (subs->next() == 0) {
        HDSBG::Record& s = subs.rec();
        // Both sides are cleared before the first sire is checked. Text left from an earlier run
        // would otherwise stay in the ewes' messages and keep those ewes out of the count.
        clearWarnings<Nominee::Sire>(ctx, s.SUBGRPNUM, 53, "Unable to Update Nominated Breeding Sire Record");
        clearWarnings<Nominee::Ewe>(ctx, s.SUBGRPNUM, 55, "Unable to Update Nominated Breeding Ewe Record");
        std::uint32_t subSires = 0;
        sires->clear();
        sires.rec().SUBGRPNUM = s.SUBGRPNUM;
        sires->setRange(HDBGSZ::SUBGRPNUMK, 1);
        while (sires->next() == 0) {
            progress.step(++done);
            ++subSires;
            master->clear();
            // The sire's master record is read for his identity number, which appears in the line
            // of each pair.
            master.rec().ANIMNUMB = sires.rec().ANIMNUMB;
            common::fetchOrHalt(master.manager(), ADAMDB::ANIMNUMBK, kInbreedingProcedure, 41,
                                "Unable to Read Master Animal Record");
            std::string message;
            if (CheckSireInbreeding(ctx, s.SUBGRPNUM, sires.rec().ANIMNUMB, count.ewes, message,
                                    master.rec().IDENNUMB)) {
                ++count.sires;
                sires.rec().WARNFLAG = 1;
                // Assigned, not appended: the message already holds the lines of all his related
                // ewes, whereas a ewe's message grows sire by sire.
                sires.rec().WarnMsg = message;
                haltOnFailedWrite(ctx, kInbreedingProcedure, 42, sires->tryUpdate(), HDATA04C_decl, "Unable to Update Nominated Sire Record");
            }
        }
        // Two sub-groups with 2 and 3 sire rows store 2 and 3, and the group header gets 5,
        // whatever the counts were before.
        s.NOSIRES = static_cast<std::uint16_t>(subSires);
        groupSires += subSires;
        haltOnFailedWrite(ctx, kInbreedingProcedure, 43, subs->tryUpdate(), HDATA04B_decl, "Unable to Update Sub-Breeding Group Record");
    }
    groups.rec().NOSIRES = static_cast<std::uint16_t>(groupSires);
    haltOnFailedWrite(ctx, kInbreedingProcedure, 44, groups->tryUpdate(), HDATA04A_decl, "Unable to Update Breeding Group Header Record");
    common::commitOrHalt(scope, ctx, kInbreedingProcedure, 39, kTables);
    return count;
}

void runUpdateInbreeding(DataContext& ctx, AccessControl& access, std::uint32_t group)
{
    UserPort& port = ctx.errors().port();
    // The right is tested before anything is read; without it the run ends here.
    if (!requireBreedingGroupRight(access, port, UpdateInbreedingEntry)) return;
    const auto header = readBreedingGroup(ctx, group);
    if (!header) return;
    const char* refusal = nullptr;
    // Both counts at zero must be tested first, or the branch for missing males would answer and
    // say nothing of the females.
    if (header->NOSIRES == 0 && header->NOEWES == 0)
        refusal = "There is not any Nominated Males and Females to Check the Potential Inbreeding Levels";
    else if (header->NOSIRES == 0)
        refusal = "There is not any Nominated Males to Check the Potential Inbreeding Levels";
    else if (header->NOEWES == 0)
        refusal = "There is not any Nominated Females to Check the Potential Inbreeding Levels";
    if (refusal) {
        port.message(refusal, "Warning...", Icon::Exclamation, Button::Ok);
        return;
    }
    // The scope has been committed when this returns, so the message box holds no transaction
    // open.
    const InbreedingCount count = UpdateGroupInbreeding(ctx, group);
    port.message(std::to_string(count.sires) + " Male Animal(s) and\r" + std::to_string(count.ewes) +
                     " Female Animal(s) has\rPotential Inbreeding Warning(s)",
                 "Information/Warning...", Icon::Exclamation, Button::Ok);
}

}  // namespace vlk::settings
