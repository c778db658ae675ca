#include "inflock/inflockexport.h"

#include <optional>
#include <system_error>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::inflock {

using namespace vlk::dict;

bool layoutServesList(DataContext& ctx, UserPort& port, const ListSetup& list, const ReportLayout& layout,
                      bool exporting, std::uint16_t step)
{
    const common::SystemCodeRead animalLists = common::FindSystemCode(ctx, "UDRC", "000", "001");
    if (!animalLists.found())
        common::haltOnFailedRead(ctx, animalLists, list.procedure, step,
                                 "Unable to Read User Define Report System Code Record");
    if (layout.category == animalLists.number) return true;
    port.notify("Only Category \"" + std::string(clip(animalLists.code)) + " - " +
                    std::string(trimmed(animalLists.description)) + "\"\r" +
                    std::string(exporting ? list.exportCategoryText : list.printCategoryText),
                "Warning", Icon::Information);
    return false;
}

std::vector<UdRepRow> loadReportColumns(DataContext& ctx, UserPort& port, const ReportLayout& layout,
                                        std::string_view procedure)
{
    std::vector<UdRepRow> columns;
    auto column = ctx.access<GUSER07B>();
    auto field = ctx.access<GDATA00D>();
    auto table = ctx.access<GDATA00C>();
    column->clear();
    column.rec().REPNUMB = layout.number;
    column->setRange(GUSRD::REPSEQNUMBK, 1);
    while (column->next() == 0) {
        const GUSRD::Record& c = column.rec();
        field->clear();
        field.rec().FLDNUMB = c.FLDNUMB;
        common::fetchOrHalt(field.manager(), GDFLD::FLDNUMBERK, procedure, 13, "Unable to read Field Definition record");
        table->clear();
        table.rec().TABNUMB = field.rec().TABNUMB;
        common::fetchOrHalt(table.manager(), GDTAB::TABNUMBK, procedure, 14, "Unable to read Table Definition record");
        UdRepRow& r = columns.emplace_back();
        r.SEQNUMB = c.SEQNUMB;
        r.FLDNUMB = c.FLDNUMB;
        r.TABPREFIX = table.rec().TABPREFIX;
        r.FLDTYPE = field.rec().FLDTYPE;
        r.FIELDTYPE = field.rec().FIELDTYPE;
        r.PREFIXFIELD = field.rec().PREFIXFIELD;
        r.EXPRELFLD = field.rec().EXPRELFLD;
        r.CFFNAME = field.rec().CFFNAME;
        r.CFFPARAM = field.rec().CFFPARAM;
        r.HEADLINE1 = c.HEADLINE1;
        r.HEADLINE2 = c.HEADLINE2;
        r.PICTURE = c.PICTURE;
        r.PRTWIDTH = c.PRTWIDTH;
        r.SUMAVGFLD = c.SUMAVGFLD;
        r.SAPICTURE = c.SAPICTURE;
        r.SORTFIELD = c.SORTFIELD;
        r.SORTPICTURE = c.SORTPICTURE;
        r.SORTWIDTH = c.SORTWIDTH;
    }
    if (columns.empty())
        port.notify("There is not any Report Layout Definition Records for: " + std::string(clip(layout.identity)),
                    "Warning", Icon::Information);
    return columns;
}

std::filesystem::path exportFolder(DataContext& ctx, const std::filesystem::path& dataFolder)
{
    auto paths = ctx.access<SDATA02A>();
    paths->setPhysicalOrder();
    if (paths->next() != 0) return dataFolder;
    const std::string_view folder = trimmed(paths.rec().GENDIREXP);
    return folder.empty() ? dataFolder : std::filesystem::path(std::string(folder));
}

std::filesystem::path exportFile(const std::filesystem::path& folder, std::string_view identity)
{
    return common::exportFileNamed(folder, identity);
}

namespace {

// A column's source: the list's row or the animal's master record, by the
// prefix of its PREFIX:FIELD. Computed and related fields are the report
// engine's and stay blank here.
struct ColumnSource {
    const TableDecl* decl = nullptr;
    bool master = false;
    int field = -1;
    std::optional<Picture> picture;
};

ColumnSource sourceOf(const UdRepRow& c, const TableDecl& rows)
{
    ColumnSource s;
    if (!clip(c.CFFNAME).empty()) return s;
    const std::string_view name = trimmed(c.PREFIXFIELD);
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return s;
    const std::string_view prefix = name.substr(0, colon);
    if (equalKeyText(prefix, rows.prefix)) {
        s.decl = &rows;
    } else if (equalKeyText(prefix, ADATA01A_decl.prefix)) {
        s.decl = &ADATA01A_decl;
        s.master = true;
    } else {
        return s;
    }
    s.field = findField(*s.decl, name.substr(colon + 1));
    if (s.field < 0) s.decl = nullptr;
    s.picture = Picture::parse(trimmed(c.PICTURE));
    return s;
}

void addValue(CsvWriter& csv, const ColumnSource& s, const void* row, const void* animal)
{
    if (!s.decl || (s.master && !animal)) {
        csv.addText("");
        return;
    }
    const FieldDecl& f = s.decl->fields[static_cast<std::size_t>(s.field)];
    const void* record = s.master ? animal : row;
    const std::string text(trimmed(
        shownValue(elementSqlValue(*s.decl, record, s.field, 0), f, s.picture ? &*s.picture : nullptr)));
    const bool number = f.type != FieldType::STRING && f.type != FieldType::CSTRING && f.type != FieldType::DATE &&
                        f.type != FieldType::TIME;
    if (number)
        csv.addNumber(text);
    else
        csv.addText(text);
}

}  // namespace

std::optional<std::int64_t> exportList(DataContext& ctx, UserPort& port, ListKind kind, const ReportLayout& layout,
                                       const std::filesystem::path& dataFolder)
{
    const ListSetup& list = listSetup(kind);
    if (!layoutServesList(ctx, port, list, layout, true, 3)) return std::nullopt;
    const std::vector<UdRepRow> columns = loadReportColumns(ctx, port, layout, list.procedure);
    if (columns.empty()) return std::nullopt;

    const auto settled = common::settleExportFile(port, exportFolder(ctx, dataFolder), layout.identity);
    if (!settled) return std::nullopt;
    const std::filesystem::path& file = *settled;

    const TableDecl& rows = *list.workTable;
    std::vector<ColumnSource> sources;
    for (const UdRepRow& c : columns) sources.push_back(sourceOf(c, rows));

    CsvWriter csv;
    bool written = csv.open(file);
    for (const UdRepRow& c : columns) {
        const std::string heading = std::string(trimmed(c.HEADLINE1)) + " " + std::string(trimmed(c.HEADLINE2));
        csv.addText(trimmed(heading));
    }
    written = written && csv.endRecord();

    std::int64_t exported = 0;
    TableManager& row = ctx.manager(rows);
    auto animal = ctx.access<ZADATA01AZ>();
    const int identityKey = findKey(rows, "IDENNUMBK");
    row.clear();
    row.setOrder(KeyId{identityKey});
    while (written && row.next() == 0) {
        animal->clear();
        animal.rec().ANIMNUMB = static_cast<std::uint32_t>(
            std::get<std::int64_t>(elementSqlValue(rows, row.record(), findField(rows, "ANIMNUMB"), 0)));
        const bool found = animal->fetch(ADAMDZ::ANIMNUMBK) == 0;
        for (const ColumnSource& s : sources) addValue(csv, s, row.record(), found ? animal.manager().record() : nullptr);
        written = csv.endRecord();
        ++exported;
    }
    written = written && csv.commit();
    if (!written) {
        port.notify("Unable to Create the Export File: " + file.string() + "\r" + csv.error(), "Warning",
                    Icon::Warning);
        return std::nullopt;
    }
    port.notify(std::to_string(exported) + " Records was Exported to the File:\r" + file.string(), "Information",
                Icon::Information);
    return exported;
}

}  // namespace vlk::inflock
