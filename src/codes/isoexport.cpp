#include "codes/isoexport.h"

#include "codes/isodictionary.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::codes {

using namespace vlk::dict;

bool IsoExportFile::open(const std::filesystem::path& target)
{
    return writer_.open(target);
}

bool IsoExportFile::row(const std::vector<std::string_view>& values)
{
    // Every value bare: quoted only where it holds a comma, a quote or a line break.
    for (std::size_t c = 0; c < Columns; ++c)
        writer_.addField(c < values.size() ? trimmed(values[c]) : std::string_view{}, false);
    return writer_.endRecord();
}

bool IsoExportFile::commit()
{
    return writer_.commit();
}

std::filesystem::path generalExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder)
{
    auto paths = ctx.access<SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    const int rc = paths->next();
    if (rc != 0 && rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(paths.manager(), "BrwISODataDictionary", 1, rc, "Unable to Read Folder Paths Record");
    const std::string_view folder = rc == 0 ? trimmed(paths.rec().GENDIREXP) : std::string_view{};
    return folder.empty() ? dataFolder : std::filesystem::path(std::string(folder));
}

std::string isoDictionaryFileName(std::string_view code, std::string_view version)
{
    return "DD_" + std::string(clip(code)) + "_" + std::string(clip(version)) + ".CSV";
}

namespace {

// The progress value runs to 128 and starts again at 0.
class ExportProgress {
public:
    ExportProgress(UserPort& port, std::string heading) : scope_(port, "Export ISO Data Dictionary", 128), heading_(std::move(heading))
    {
        scope_.step(0, heading_);
    }
    void section(std::string_view suffix)
    {
        text_ = heading_ + std::string(suffix);
        value_ = 0;
        scope_.step(0, text_);
    }
    void advance()
    {
        if (++value_ > 128) value_ = 1;
        scope_.step(value_, text_);
    }

private:
    ProgressScope scope_;
    std::string heading_;
    std::string text_;
    std::int64_t value_ = 0;
};

// Walks the rows of dictionary `dictionary` along `key` (the dictionary
// first); a read that fails otherwise than at the end ends the procedure.
template <typename Table, typename Row>
void eachOfDictionary(DataContext& ctx, std::uint32_t dictionary, KeyId key, std::uint16_t step, Row row)
{
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().DICTNUMB = dictionary;
    t->setRange(key, 1);
    int rc = 0;
    while ((rc = t->next()) == 0) row(t.rec());
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(t.manager(), IsoExportProcedure, step, rc, "Unable to Read ISO Data Dictionary");
}

}  // namespace

IsoExportResult ExportISODataDictionary(DataContext& ctx, std::uint32_t dictionary, const std::filesystem::path& folder)
{
    IsoExportResult result;
    if (dictionary == 0) return result;
    auto header = ctx.access<GDDICT99>();
    header->clear();
    header.rec().DICTNUMB = dictionary;
    common::fetchOrHalt(header.manager(), GDDICZ::DICTNUMBK, IsoExportProcedure, 1, "Unable to Read ISO Data Dictionary");
    const GDDIC::Record dict = header.rec();
    result.file = folder / isoDictionaryFileName(dict.DICTCODE, dict.DICTVER);

    UserPort& port = ctx.errors().port();
    IsoExportFile file;
    // No folder at all would put the file wherever the program happens to run.
    bool ok = !folder.empty() && file.open(result.file);
    const auto write = [&](const std::vector<std::string_view>& values) {
        if (ok) ok = file.row(values);
        return ok;
    };
    {
        ExportProgress progress(port, "Export ISO Data Dictionary: " + std::string(clip(dict.DICTCODE)) +
                                          " Version: " + std::string(clip(dict.DICTVER)));
        write({"HEAD", dict.DICTCODE, dict.DICTVER, dict.DICTDESC});

        progress.section(" (Table Groups)");
        eachOfDictionary<GDTGRP99>(ctx, dictionary, GDTGRZ::DICTNUMBTABGROUPK, 3, [&](const GDTGR::Record& r) {
            progress.advance();
            if (write({"GRPS", r.TABLEGROUP})) ++result.counts.tableGroups;
        });
        progress.section(" (Unit Codes)");
        eachOfDictionary<GDUNIT99>(ctx, dictionary, GDUNTZ::DICTNUMBUNITCODEK, 3, [&](const GDUNT::Record& r) {
            progress.advance();
            if (write({"UNIT", r.UNITCODE, r.UNITFORM})) ++result.counts.units;
        });
        progress.section(" (Type Codes)");
        eachOfDictionary<GDTYPE99>(ctx, dictionary, GDTYPZ::DICTNUMBTYPECODEK, 3, [&](const GDTYP::Record& r) {
            progress.advance();
            if (write({"TYPE", r.TYPECODE})) ++result.counts.fieldTypes;
        });
        progress.section(" (DD Items)");
        eachOfDictionary<GDITEM99>(ctx, dictionary, GDITMZ::DICTDDINUMBK, 3, [&](const GDITM::Record& r) {
            progress.advance();
            const auto code = [&](ItemLink link, std::uint32_t number) {
                const auto linked = linkedByNumber(ctx, link, number);
                return linked ? linked->code : std::string();
            };
            const std::string group = code(ItemLink::TableGroup, r.DDTGNUMB), unit = code(ItemLink::Unit, r.DDUDNUMB),
                              type = code(ItemLink::FieldType, r.DDFTNUMB);
            const std::string len = std::to_string(r.DDILEN), res = std::to_string(r.DDIRES),
                              min = std::to_string(r.DDIMIN), max = std::to_string(r.DDIMAX),
                              ro = std::to_string(r.DDIRO);
            if (write({"ITEM", r.DDINUMB, r.DDIDESC, group, len, res, min, max, unit, ro, type})) ++result.counts.items;
        });
    }
    if (ok) ok = file.commit();
    if (!ok) {
        result.error = folder.empty() ? "there is no export folder" : file.error();
        port.message(std::string(IsoExportWriteFailure) + ":\n" + result.error, "Warning", Icon::Exclamation, Button::Ok);
        result.counts = {};
        return result;
    }
    result.written = true;
    return result;
}

std::string isoExportMessage(std::string_view code, const std::filesystem::path& file, const IsoExportCounts& counts)
{
    return "The ISO Data Dictionary: " + std::string(clip(code)) + " was Exported to the File:\n" + file.string() +
           "\n\nTable Group Records\t= " + std::to_string(counts.tableGroups) +
           "\nUnit Code Records\t= " + std::to_string(counts.units) +
           "\nType Code Records\t= " + std::to_string(counts.fieldTypes) +
           "\nDD Item Records\t= " + std::to_string(counts.items) + "\n";
}

}  // namespace vlk::codes
