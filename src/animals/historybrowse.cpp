/*
 * Builds the rows and the rights list behind the history lists as plain values, and writes to no
 * table. Each query takes the number of its parent record, walks the child rows by key, copies
 * each record into a row and fills in the joined codes and names. Transactions keep the order of
 * their key, while reasons, buyers and sellers are gathered by row id and sorted in memory
 * afterwards. A join that finds nothing leaves its texts blank and the row stays in the list.
 */
#include "animals/historybrowse.h"

#include <algorithm>

#include "animals/masterrecordcodes.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

constexpr std::size_t kSellerNameShown = 30;

// Leaves both outputs untouched when the number is not on file, so callers pass strings that are
// still empty and get blanks.
void systemCode(DataContext& ctx, std::uint16_t number, std::string& code, std::string* description = nullptr)
{
    if (const auto found = codeByNumber(ctx, CodeTable::System, number)) {
        code = found->code;
        if (description) *description = found->description;
    }
}

// Rows of `Table` whose first field of `key` is `number`, with their row ids.
template <class Table, class Take>
void rowsOf(DataContext& ctx, KeyId key, std::uint32_t number, Take take)
{
    TableManager& t = ctx.manager(Table::decl());
    // A failed lookup ends like an empty one, with no rows passed on, and a row whose record
    // cannot be read is skipped.
    const auto rowids = t.rowidsWhere(key.index, {SqlValue(std::int64_t{number})});
    if (!rowids) return;
    typename Table::Record r;
    for (std::int64_t rowid : *rowids)
        if (t.readStored(rowid, &r) == 0) take(rowid, r);
}

}  // namespace

RightsList historyBrowseRights()
{
    RightsList list{std::string(HistoryBrowseProcedure),
                    paddedControlList({AccessEntry, HistoryInsertEntry, HistoryEditEntry, HistoryDeleteEntry,
                                       BuyerInsertEntry, BuyerEditEntry, BuyerDeleteEntry, SellerInsertEntry,
                                       SellerEditEntry, SellerDeleteEntry})};
    // historyMember passes these entries on with the rights, so deleteHistory takes its delete
    // entry from here.
    list.entries = KitEntries{std::string(HistoryInsertEntry), std::string(HistoryEditEntry),
                              std::string(HistoryDeleteEntry), std::string()};
    return list;
}

std::vector<HistoryRow> historyRows(DataContext& ctx, std::uint32_t animal)
{
    std::vector<HistoryRow> out;
    auto h = ctx.access<ADHIST99>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h->setRange(ADHISZ::ANIMNUMBTRNDATEDK, 1);
    while (h->next() == 0) {
        HistoryRow row{h.rec(), {}, {}};
        systemCode(ctx, row.rec.CANCODE, row.code, &row.description);
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<ReasonRow> reasonRows(DataContext& ctx, std::uint32_t transaction)
{
    std::vector<ReasonRow> out;
    rowsOf<ADHIS01B>(ctx, ADCUL::HISNUMBK, transaction, [&](std::int64_t, const ADCUL::Record& r) {
        ReasonRow row{r, {}, {}, {}, {}};
        systemCode(ctx, r.CULLREASON, row.code, &row.description);
        // MORTREASON is numbered in the user code table, not the system one, so systemCode cannot
        // serve here.
        if (const auto user = codeByNumber(ctx, CodeTable::User, r.MORTREASON)) {
            row.userCode = user->code;
            row.userDescription = user->description;
        }
        out.push_back(std::move(row));
    });
    // Sorts on the joined code, so the join must come first; reasons whose code is not on file go
    // to the top.
    std::stable_sort(out.begin(), out.end(), [](const ReasonRow& a, const ReasonRow& b) { return a.code < b.code; });
    return out;
}

std::vector<BuyerRow> buyerRows(DataContext& ctx, std::uint32_t transaction)
{
    std::vector<BuyerRow> out;
    rowsOf<ADHIS01C>(ctx, ADBUY::HISNUMBK, transaction, [&](std::int64_t rowid, const ADBUY::Record& r) {
        BuyerRow row{rowid, r, {}, {}, {}, r.PRMOWNER == 1};
        systemCode(ctx, r.TRFCODE, row.transferCode);
        auto b = ctx.access<GUABUY99>();
        b->clear();
        b.rec().BUYNUMB = r.BUYNUMB;
        // Buyer number 0 is not looked up; such a row keeps a blank name and sorts before the
        // named buyers.
        if (r.BUYNUMB != 0 && b->fetch(GUBUYZ::BUYNUMBK) == 0) {
            row.name = std::string(clip(b.rec().BUYERNAME));
            row.telephone = std::string(clip(b.rec().TELNUMBER));
        }
        out.push_back(std::move(row));
    });
    std::stable_sort(out.begin(), out.end(), [](const BuyerRow& a, const BuyerRow& b) { return a.name < b.name; });
    return out;
}

std::vector<SellerRow> sellerRows(DataContext& ctx, std::uint32_t transaction)
{
    std::vector<SellerRow> out;
    rowsOf<ADHIS01D>(ctx, ADSEL::HISNUMBK, transaction, [&](std::int64_t rowid, const ADSEL::Record& r) {
        SellerRow row{rowid, r, {}, {}, {}};
        systemCode(ctx, r.TRFCODE, row.transferCode);
        auto s = ctx.access<GUASEL99>();
        s->clear();
        s.rec().SELNUMB = r.SELNUMB;
        if (r.SELNUMB != 0 && s->fetch(GUSELZ::SELNUMBK) == 0) {
            // A name of 42 characters is cut to its first 30 here, so the sort below sees only the
            // cut name.
            row.name = std::string(clip(std::string_view(s.rec().SELLERNAME).substr(0, kSellerNameShown)));
            row.telephone = std::string(clip(s.rec().TELNUMBER));
        }
        out.push_back(std::move(row));
    });
    std::stable_sort(out.begin(), out.end(), [](const SellerRow& a, const SellerRow& b) { return a.name < b.name; });
    return out;
}

}  // namespace vlk::animals
