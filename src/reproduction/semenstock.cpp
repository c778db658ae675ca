/*
 * Reads a sire's straws for the mating forms, debits what a mating used, and keeps the transfer
 * and conception counts on his header. Stock is held twice, as detail rows per flask and canister
 * and as a total on the header, and debitSemen lowers both by the same straws. The row number that
 * loadSireStock or stockRowAt finds is the one SemenUse carries to debitSemen. A text returned
 * from there is a refusal made before either write, while failed reads and writes go to
 * haltOnFailure.
 */
#include "reproduction/semenstock.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

// True as soon as one agent row of the sire carries the limited code; the rows after it are not
// read.
bool limitedAvailability(DataContext& ctx, std::uint32_t sire)
{
    const std::uint16_t limited = codeNumberOf(ctx, "SEMC", "002");
    // With no number for the code, an agent row whose SEMAVAIL is 0 would match and count as
    // limited.
    if (limited == 0) return false;
    auto agents = ctx.access<ADCSS02AZ>();
    agents->clear();
    agents.rec().ANIMNUMB = sire;
    agents->setRange(ADSSAZ::ANIMNUMBK, 1);
    while (agents->next() == 0)
        if (agents.rec().SEMAVAIL == limited) return true;
    return false;
}

}  // namespace

// Code "004" is left out although countPositiveConception counts it for the sire; "007" uses
// straws but is not counted there.
bool usesSemen(std::string_view impregnation)
{
    return codeIn(impregnation, {"003", "006", "007", "008"});
}

SireStock loadSireStock(DataContext& ctx, std::uint32_t sire)
{
    SireStock stock;
    auto header = ctx.access<ADSHDR99>();
    header->clear();
    header.rec().ANIMNUMB = sire;
    // Without a readable header the stock stays 0.00, which unusableStock treats as no stock.
    if (header->fetch(ADSSHZ::ANIMNUMBK) == 0) stock.stock = header.rec().SEMSTOCK;
    auto rows = ctx.access<ADSDTL99>();
    rows->clear();
    rows.rec().ANIMNUMB = sire;
    rows->setRange(ADSSDZ::ANIMNUMBFLASKCANISTERK, 1);
    // Two rows are enough to know that the user must choose. A sire with three canisters ends with
    // rows 2, row 0 and no flask; one with a single canister keeps that row's number, flask and
    // canister.
    while (stock.rows < 2 && rows->next() == 0) {
        ++stock.rows;
        stock.row = rows.rec().STKNUMB;
        stock.flask = rows.rec().FLASK;
        stock.canister = rows.rec().CANISTER;
    }
    if (stock.rows != 1) {
        // The user chooses among several.
        stock.row = 0;
        stock.flask.clear();
        stock.canister.clear();
    }
    return stock;
}

std::optional<std::string_view> unusableStock(const SireStock& stock)
{
    // The missing detail row is tested first, so a sire with 20 straws on his header but no
    // canister is told to add the records, not to load stock.
    if (stock.rows == 0) return NoStockRecordText;
    if (stock.stock.units() <= 0) return NoStockText;
    return std::nullopt;
}

std::optional<StockRow> stockRowAt(DataContext& ctx, std::uint32_t sire, std::string_view flask,
                                   std::string_view canister)
{
    auto rows = ctx.access<ADSDTL99>();
    rows->clear();
    rows.rec().ANIMNUMB = sire;
    rows.rec().FLASK = std::string(flask);
    rows.rec().CANISTER = std::string(canister);
    // The whole key must match; a read that fails for another reason gives nullopt too.
    if (rows->fetch(ADSSDZ::ANIMNUMBFLASKCANISTERK) != 0) return std::nullopt;
    return StockRow{rows.rec().STKNUMB, rows.rec().SEMSTOCK};
}

std::optional<std::string> debitSemen(DataContext& ctx, const SemenUse& use, const HDHBT::Record& params,
                                      std::string_view procedure, std::vector<std::string>& notices)
{
    // Nullopt means success to the caller, also here where there is nothing to take off.
    if (use.row == 0 || use.straws.units() <= 0) return std::nullopt;
    auto row = ctx.access<ADCSS01B>();
    row->clear();
    row.rec().STKNUMB = use.row;
    // A canister or header another station deleted since it was chosen is
    // refused, as a stock too small is; only a failed read ends the procedure.
    const int rowRead = row->fetch(ADSSD::STKNUMBK);
    if (rowRead == ErrorCode::NoRecord) return std::string(DetailDeletedText);
    common::haltOnFailure(ctx, rowRead, procedure, 30, ADCSS01B_decl.label, "Unable to Read Semen Stock - Detail record");
    // Taking the last straws is allowed: 5.00 held and 5.00 used leaves 0.00.
    if (row.rec().SEMSTOCK < use.straws) return std::string(NotEnoughInCanisterText);
    auto header = ctx.access<ADCSS01A>();
    header->clear();
    header.rec().ANIMNUMB = use.sire;
    const int headerRead = header->fetch(ADSSH::ANIMNUMBK);
    if (headerRead == ErrorCode::NoRecord) return std::string(HeaderDeletedText);
    common::haltOnFailure(ctx, headerRead, procedure, 32, ADCSS01A_decl.label,
                          "Unable to Read Semen Stock - Header record");
    ADSSH::Record& h = header.rec();
    // Both refusals come before either write: a batch that goes on with its
    // next ewe keeps the canister and the sire's stock in step.
    if (h.SEMSTOCK < use.straws) return std::string(NotEnoughForSireText);
    // Used figures at their fields' edge (typed so in the header's form)
    // could not take the straws: the header's write would fail and end the
    // procedure with the canister debited.
    const bool flushing = codeIn(use.impregnation, {"007"});
    if (!fieldHolds(ADCSS01A_decl, ADSSH::SEMUSED, h.SEMUSED + use.straws) ||
        (flushing && !fieldHolds(ADCSS01A_decl, ADSSH::SEMUSEDEF, h.SEMUSEDEF + use.straws)))
        return std::string(UsedOverflowText);

    row.rec().SEMSTOCK = row.rec().SEMSTOCK - use.straws;
    common::haltOnFailure(ctx, row->tryUpdate(), procedure, 31, ADCSS01B_decl.label,
                          "Unable to Update Semen Stock - Detail record");
    h.SEMSTOCK = h.SEMSTOCK - use.straws;
    h.SEMUSED = h.SEMUSED + use.straws;
    if (flushing) h.SEMUSEDEF = h.SEMUSEDEF + use.straws;
    common::haltOnFailure(ctx, header->tryUpdate(), procedure, 33, ADCSS01A_decl.label,
                          "Unable to Update Semen Stock - Header record");

    // The level depends on the agents' availability and is compared with the stock after the
    // debit. With a level of 10, 12 straws less 2 give no warning, 12 less 3 do.
    const std::uint16_t level = limitedAvailability(ctx, use.sire) ? params.SSLREORDER : params.SSREORDER;
    if (h.SEMSTOCK < Decimal::fromInt(level))
        notices.push_back("The Semen Stock (" + plainNumber(h.SEMSTOCK) +
                          ") for this Sire is below\rthe Re-Order Level... Remember to Order !!");
    return std::nullopt;
}

void countEmbryoTransfer(DataContext& ctx, std::uint32_t sire, std::string_view procedure, bool undone)
{
    auto header = ctx.access<ADCSS01A>();
    header->clear();
    header.rec().ANIMNUMB = sire;
    // A header that cannot be fetched is passed over without a message; a failed write below does
    // halt.
    if (sire == 0 || header->fetch(ADSSH::ANIMNUMBK) != 0) return;
    std::uint16_t& transfers = header.rec().EMBRYOTRP;
    // Taking one off 0 would wrap the unsigned count to 65535, so in that case the header is left
    // unwritten.
    if (!undone)
        ++transfers;
    else if (transfers > 0)
        --transfers;
    else
        return;
    common::haltOnFailure(ctx, header->tryUpdate(), procedure, 34, ADCSS01A_decl.label,
                          "Unable to Update Semen Stock Header record");
}

void countPositiveConception(DataContext& ctx, std::uint32_t sire, std::string_view impregnation,
                             std::string_view procedure, std::uint16_t step)
{
    const bool insemination = codeIn(impregnation, {"003", "006", "008"});
    if (sire == 0 || (!insemination && !codeIn(impregnation, {"004"}))) return;
    auto header = ctx.access<ADCSS01A>();
    header->clear();
    header.rec().ANIMNUMB = sire;
    if (header->fetch(ADSSH::ANIMNUMBK) != 0) return;
    if (insemination)
        ++header.rec().POSCONAI;
    else
        ++header.rec().POSCONET;
    common::haltOnFailure(ctx, header->tryUpdate(), procedure, step, ADCSS01A_decl.label,
                          "Unable to Update Semen Stock record");
}

}  // namespace vlk::reproduction
