/*
 * Deletes a list of ailments from the bottom up inside one write scope. For each number the header
 * is looked up first, then removeChildren clears the detail tables by the ailment's key, and the
 * header row goes last. Ovary examinations have a further level below them, which is cleared
 * through the callback removeChildren runs before each delete. A failure goes to the global error
 * handler with the table's label, and the commit comes after the whole list.
 */
#include "reproduction/addedhealthrecords.h"

#include <functional>

#include "common/errorhandler.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED01F.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

constexpr std::string_view kTables = "ADMED01A,ADMED01B,ADMED01C,ADMED01D,ADMED01E,ADMED01F";

// The rows of `Tag` that `parent` leads `key` with, each after what
// `before` removes under it. The table manager deletes without asking, as
// nothing may be asked while the scope is open.
template <class Tag>
void removeChildren(DataContext& ctx, KeyId key, std::uint32_t parent, std::string_view procedure,
                    std::string_view message, const std::function<void(const typename Tag::Record&)>& before = {})
{
    // All row ids are gathered before the first delete, so removing rows cannot disturb the search
    // that found them. An empty result leaves rc at 0 and nothing happens; a search that gives no
    // result at all becomes DataError.
    auto rows = ctx.access<Tag>();
    const auto found = rows->rowidsWhere(key.index, {SqlValue(std::int64_t{parent})});
    int rc = found ? 0 : ErrorCode::DataError;
    for (std::size_t i = 0; rc == 0 && i < found->size(); ++i) {
        rc = rows->fetchRowid((*found)[i]);
        if (rc != 0) break;
        // The callback may read and delete in other tables, so the row is fetched again afterwards
        // and remove() acts on this row as the current one.
        if (before) {
            before(rows.rec());
            rc = rows->fetchRowid((*found)[i]);
        }
        if (rc == 0) rc = rows->remove();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 8, 1, rc, Tag::decl().label, common::readErrorText(ctx, rc),
                                   message);
}

}  // namespace

void removeAddedHealthRecords(DataContext& ctx, const std::vector<std::uint32_t>& ailments,
                              std::string_view procedure)
{
    // An empty list returns before a write scope is opened.
    if (ailments.empty()) return;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 6, kTables);
    auto ailment = ctx.access<ADMED01A>();
    for (const std::uint32_t number : ailments) {
        ailment->clear();
        ailment.rec().AILNUMB = number;
        if (ailment->fetch(ADMED::AILNUMBK) != 0) continue;
        removeChildren<ADMED01B>(ctx, ADMTS::AILNUMBTREATDATETIMEK, number, procedure,
                                 "Unable to Delete Treatment Detail record");
        removeChildren<ADMED01C>(ctx, ADMAS::AILNUMBMASTDATEK, number, procedure, "Unable to Delete Mastitis record");
        removeChildren<ADMED01D>(ctx, ADOVA::AILNUMBEXAMDATEK, number, procedure,
                                 "Unable to Delete Ovary Statistics record", [&](const ADOVA::Record& exam) {
                                     // Substances hang on the examination's OVANUMB, not on the
                                     // ailment number, so they must go while the examination row
                                     // can still supply it.
                                     removeChildren<ADMED01E>(ctx, ADFOL::OVANUMBK, exam.OVANUMB, procedure,
                                                              "Unable to Delete Ovary Statistics record");
                                 });
        removeChildren<ADMED01F>(ctx, ADPPE::AILNUMBEXAMDATEK, number, procedure,
                                 "Unable to Delete Post Partum record");
        // The header is read again by its number because its children were deleted since the first
        // fetch, and remove() needs it as the current row.
        ailment->clear();
        ailment.rec().AILNUMB = number;
        int rc = ailment->fetch(ADMED::AILNUMBK);
        if (rc == 0) rc = ailment->remove();
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 11, 1, rc, ADMED01A_decl.label, common::readErrorText(ctx, rc),
                                       "Unable to Delete Treatment Header record");
    }
    common::commitOrHalt(scope, ctx, procedure, 6, kTables);
}

}  // namespace vlk::reproduction
