/*
 * Works out the flock and breed texts at the head of a form from the record that form holds, and
 * opens a flock/breed row for editing. Each shown field gets its text on demand: its callback
 * finds the row, then turns the number or code into text, blank when there is no row. The longer
 * heading is built from the shorter one. The runner stands apart: it opens the row, has the caller
 * build a form from a copy of it, then runs that form.
 */
#include "settings/ui/flockbreedheading.h"

#include <variant>

#include "common/codes/codes.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "settings/flockbreedparameters.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The row the record names, read through the alias so no buffer moves.
std::optional<HDHBT::Record> rowOf(DataContext& ctx, const TableDecl& table, FieldId through, const void* record)
{
    // Tables are told apart by address, so this relies on decl() giving the same object each time.
    // The form's own record is copied and nothing is fetched.
    if (&table == &HDATA01B::decl()) return *static_cast<const HDHBT::Record*>(record);
    const SqlValue held = elementSqlValue(table, record, through.index, 0);
    const auto* number = std::get_if<std::int64_t>(&held);
    // A value held as anything but a 64-bit integer counts as no number, just as 0 does, and no
    // fetch is tried.
    if (!number || *number == 0) return std::nullopt;
    auto row = ctx.access<HDHBRB99>();
    // Cleared before the key is set, so nothing from an earlier use of the alias stays beside it.
    row->clear();
    row.rec().BRDNUMB = static_cast<std::uint32_t>(*number);
    if (row->fetch(HDHBBZ::BRDNUMBK) != 0) return std::nullopt;
    return row.rec();
}

}  // namespace

ui::FormField flockBreedShown(const TableDecl& table, FieldId through, FlockBreedText text, const char* label,
                              const char* tab)
{
    ui::FormField f{through, QString::fromUtf8(label), QString()};
    f.tab = QString::fromUtf8(tab);
    f.picture = text == FlockBreedText::FlockNumber ? "@n_6"
                : text == FlockBreedText::FlockName ? "@s40"
                : text == FlockBreedText::BreedCode ? "@s3"
                                                    : "@s50";
    // The table is captured by reference and used each time the text is asked for, so it must
    // outlive the form.
    f.shows = [&table, through, text](ui::UpdateForm& form) {
        DataContext& ctx = form.context();
        const auto row = rowOf(ctx, table, through, form.record());
        if (!row) return QString();
        switch (text) {
        case FlockBreedText::FlockNumber: return row->HRDNUMB ? QString::number(row->HRDNUMB) : QString();
        case FlockBreedText::FlockName: return ui::fromUtf8(common::GetExtFlockName(ctx, row->HRDNUMB));
        case FlockBreedText::BreedCode: return ui::fromUtf8(clip(row->BRDCODE));
        case FlockBreedText::BreedName: return ui::fromUtf8(common::GETEXTBREEDNAME(ctx, row->BRDCODE));
        }
        return QString();
    };
    return f;
}

std::vector<ui::FormField> flockBreedHeading(const TableDecl& table, FieldId through, const char* tab)
{
    std::vector<ui::FormField> fields{flockBreedShown(table, through, FlockBreedText::FlockNumber, "Flock Number .:", tab),
                                      flockBreedShown(table, through, FlockBreedText::FlockName, "", tab),
                                      flockBreedShown(table, through, FlockBreedText::BreedCode, "Breed Code .:", tab),
                                      flockBreedShown(table, through, FlockBreedText::BreedName, "", tab)};
    fields[1].sameRow = fields[3].sameRow = true;
    return fields;
}

std::vector<ui::FormField> flockBreedRowHeading(const char* tab)
{
    std::vector<ui::FormField> fields = flockBreedHeading(HDATA01B::decl(), HDHBT::BRDNUMB, tab);
    ui::FormField status{HDHBT::REGSTATUS, QStringLiteral(" Flock Registration Status "), QString()};
    status.tab = QString::fromUtf8(tab);
    status.options = {{QStringLiteral("G"), QStringLiteral(" Grade")},
                      {QStringLiteral("R"), QStringLiteral(" Registered")},
                      {QStringLiteral("S"), QStringLiteral(" Surrogate")}};
    status.optionsAcross = true;
    status.displayOnly = true;
    // Position 2 is the breed code, after the flock's number and name. The sameRow marks were set
    // before this and move with their fields, so each name stays beside its code.
    fields.insert(fields.begin() + 2, status);
    return fields;
}

Response runFlockBreedForm(DataContext& ctx, std::uint32_t flockBreed, std::string_view procedure,
                           const std::function<ui::FormDefinition(const HDHBT::Record&)>& make,
                           AccessControl* access, const std::filesystem::path& settings, QWidget* parent)
{
    const std::int64_t rowid = openFlockBreedParameters(ctx, flockBreed, procedure);
    if (rowid == 0) return Response::Cancelled;
    // A copy, so the form is built from the row as opened, whatever later happens to the manager's
    // buffer.
    const HDHBT::Record row = *static_cast<const HDHBT::Record*>(ctx.manager(HDATA01B::decl()).record());
    const ui::FormDefinition def = make(row);
    ctx.GLOBALREQUEST = Request::Change;
    return ui::runUpdateForm(ctx, def, rowid, access, settings, parent);
}

}  // namespace vlk::settings
