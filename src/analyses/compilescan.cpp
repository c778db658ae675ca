/*
 * Gives the flock compiles one way to read a table and to halt on a failed read, and loads the
 * system codes into a vector indexed by their number.
 */
#include "analyses/compilescan.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/errormanager.h"

namespace vlk::analyses {

void scanRowsOrHalt(DataContext& ctx, std::string_view procedure, std::uint16_t step, const TableDecl& decl,
                    std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each)
{
    if (const int rc = scanTable(ctx, decl, fields, each); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Read " + std::string(decl.label) + " records");
}

void AnimalSideWalk::checked(const KeyOrderScan& s)
{
    // A scan that merely reached its end passes here; only a failed one halts.
    if (!s.failed()) return;
    endRead_();
    common::GLOBALERRORHANDLER(ctx_, procedure_, step_, 1, ErrorCode::DataError, s.decl().label,
                               common::readErrorText(ctx_, ErrorCode::DataError),
                               "Unable to Read " + std::string(s.decl().label) + " records");
}

const std::string& SystemCodeTexts::operator()(std::int64_t number) const
{
    // Static, because the operator returns a reference that must outlive the call.
    static const std::string blank;
    return number > 0 && static_cast<std::size_t>(number) < codes.size() ? codes[static_cast<std::size_t>(number)]
                                                                          : blank;
}

SystemCodeTexts readSystemCodeTexts(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    SystemCodeTexts texts;
    const FieldId fields[] = {dict::GDSCD::SCNUMBER, dict::GDSCD::SYSCODE};
    scanRowsOrHalt(ctx, procedure, step, dict::GDATA02A::decl(), fields, [&](const ScanRow& row) {
        const auto n = static_cast<std::size_t>(row.integer(0));
        // Grows to fit the number, leaving empty texts in the gaps: number 7 in an empty vector
        // makes eight entries, and 1 to 6 read as blank until their rows come.
        if (n >= texts.codes.size()) texts.codes.resize(n + 1);
        texts.codes[n] = std::string(row.text(1));
    });
    return texts;
}

}  // namespace vlk::analyses
