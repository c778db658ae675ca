/*
 * Brings the stored catalogue into memory in three reads: one scan of the tables, a keyed read of
 * the fields of the tables that scan matched, and one step back from the end of the field number
 * key. Names on both sides go through the same normalisation, so they match whatever their case or
 * trailing blanks. Results are added to the caller's structure without clearing it, and a failed
 * read returns at once with what was gathered so far; byNumber is not filled here.
 */
#include "dictionary/storedcatalogue.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/reportcatalogue.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablescan.h"

namespace vlk::dict {

std::string catalogueName(std::string_view text)
{
    // For empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the name
    // comes out empty.
    std::string name(text.substr(0, text.find_last_not_of(' ') + 1));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

namespace {

// The highest field number stored: the last row along the number key.
int readLastField(DataContext& ctx, std::uint32_t& last)
{
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f->setOrder(GDFLD::FLDNUMBERK);
    const int rc = f->previous();
    // An empty table counts as success with 0 as the last number.
    last = rc == 0 ? f.rec().FLDNUMB : 0;
    return rc == ErrorCode::NoRecord ? 0 : rc;
}

}  // namespace

int readStoredCatalogue(DataContext& ctx, std::span<const CatalogueTableRow> rows, StoredCatalogue& stored)
{
    std::set<std::string> labels;
    std::set<std::string> prefixes;
    for (const CatalogueTableRow& row : rows) {
        labels.insert(catalogueName(row.label));
        prefixes.insert(catalogueName(row.prefix));
    }
    // One row a table, handed over in place: only those the declarations
    // name are kept.
    const FieldId tableFields[] = {GDTAB::TABNUMB, GDTAB::TABNAME, GDTAB::TABPREFIX, GDTAB::TABDESC};
    int rc = scanTable(ctx, GDATA00C::decl(), tableFields, [&](const ScanRow& row) {
        const auto number = static_cast<std::uint32_t>(row.integer(0));
        // Taken before the label is tested, so numbers of undeclared tables count too.
        stored.lastTable = std::max(stored.lastTable, number);
        if (std::string label = catalogueName(row.text(1)); labels.contains(label)) {
            // If two rows carry the same label, the later one's number stands, and only its fields
            // are read below.
            stored.tables[std::move(label)] = number;
            stored.descriptions[number] = {row.rowid(), std::string(row.text(3))};
        }
        if (std::string prefix = catalogueName(row.text(2)); prefixes.contains(prefix))
            stored.prefixes.insert(std::move(prefix));
    });
    if (rc != 0) return rc;
    // The fields of the declared tables alone, read along their table's key.
    std::vector<SqlValue> numbers;
    numbers.reserve(stored.tables.size());
    // The map runs in label order, so the numbers need sorting before unique can drop repeats.
    for (const auto& [label, number] : stored.tables) numbers.emplace_back(std::int64_t{number});
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const FieldId fieldFields[] = {GDFLD::TABNUMB,   GDFLD::FLDNUMB,   GDFLD::FLDNAME, GDFLD::DESCRIPTION,
                                   GDFLD::HEADLINE1, GDFLD::HEADLINE2, GDFLD::PICTURE, GDFLD::PRTWIDTH};
    if (!numbers.empty()) {
        rc = scanEach(ctx, GDATA00D::decl(), GDFLD::TABNUMBFLDNAMEK, fieldFields, numbers, [&](const ScanRow& row) {
            // The indexes are positions in fieldFields: 1 is the field number, 7 the print width.
            stored.fields[{static_cast<std::uint32_t>(row.integer(0)), catalogueName(row.text(2))}] =
                StoredField{row.rowid(),
                            std::string(row.text(3)),
                            std::string(row.text(4)),
                            std::string(row.text(5)),
                            std::string(row.text(6)),
                            static_cast<std::uint32_t>(row.integer(1)),
                            static_cast<std::uint16_t>(row.integer(7))};
        });
        if (rc != 0) return rc;
    }
    return readLastField(ctx, stored.lastField);
}

}  // namespace vlk::dict
