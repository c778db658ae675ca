/*
 * Writes an ISO data dictionary to a comma-separated file and reports how it went.
 * ExportISODataDictionary() reads the header, opens the file, then walks table groups, units,
 * field types and items in turn, turning each record into a row and advancing the progress. The
 * first failed write stops further rows, and the file is committed only if none failed. Failed
 * reads go to the error handler, while failed writes come back in the result and are shown to the
 * user.
 */
#include "codes/isoexport.h"

#include <algorithm>

#include "codes/isodictionary.h"

#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::codes {

using namespace vlk::dict;

bool IsoExportFile::open(const std::filesystem::path& folder, std::string_view name)
{
    if (folder.empty()) {
        error_ = "there is no export folder";
        return false;
    }
    // error() prefers this text over the writer's, so a refusal left from an earlier call would
    // hide the writer's own error.
    error_.clear();
    return writer_.open(folder / std::filesystem::path(std::string(name)));
}

// A row of four values gets 196 empty columns after them; values past the 200th would be dropped.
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
    return common::GeneralExportFolder(ctx, dataFolder, "BrwISODataDictionary");
}

std::filesystem::path generalExportFolder(DataContext& ctx)
{
    // The string converts to a path and so selects the overload above.
    return generalExportFolder(ctx, std::string(trimmed(GarData::entry(GAR.FOLDERS, 2))));
}

std::string exportFileName(std::string_view prefix, std::string_view code, std::string_view version)
{
    std::string name = std::string(prefix) + std::string(clip(code)) + "_" + std::string(clip(version));
    // Works on the whole name, prefix included: code "A/B" and version "1/2" after "DD_" give
    // "DD_A_B_1_2.CSV".
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    return name + ".CSV";
}

std::string isoDictionaryFileName(std::string_view code, std::string_view version)
{
    return exportFileName("DD_", code, version);
}

// `text_` is built from the member `heading_`, not from the parameter, which has been moved from
// by then. This relies on `heading_` being declared before `text_`.
ExportProgress::ExportProgress(UserPort& port, std::string_view caption, std::string heading)
    : scope_(port, caption, 128), heading_(std::move(heading)), text_(heading_)
{
    scope_.step(0, text_);
}

void ExportProgress::section(std::string_view section)
{
    text_ = heading_ + std::string(section);
    value_ = 0;
    scope_.step(0, text_);
}

void ExportProgress::advance()
{
    // The 128th row shows 128 and the 129th shows 1, so the value never passes the scope's limit
    // of 128 however many rows come.
    if (++value_ > 128) value_ = 1;
    scope_.step(value_, text_);
}

std::string exportHeading(std::string_view code, std::string_view version)
{
    return "Export ISO Data Dictionary: " + std::string(clip(code)) + " Version: " + std::string(clip(version));
}

void tellExportFailure(UserPort& port, std::string_view error)
{
    port.message(std::string(IsoExportWriteFailure) + ":\r" + std::string(error), "Warning", Icon::Exclamation,
                 Button::Ok);
}

namespace {

// Walks the rows of dictionary `dictionary` along `key` (the dictionary
// first); a read that fails otherwise than at the end ends the procedure.
template <typename Table, typename Row>
void eachOfDictionary(DataContext& ctx, std::uint32_t dictionary, KeyId key, std::uint16_t step, Row row)
{
    // `row` gets a reference to the alias's own buffer, which the next step overwrites. It must
    // not keep that reference or move the same alias.
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().DICTNUMB = dictionary;
    // Holds the first key component, the dictionary number set above, so the walk ends where the
    // next dictionary begins.
    t->setRange(key, 1);
    int rc = 0;
    while ((rc = t->next()) == 0) row(t.rec());
    // NoRecord is the normal end, also for a dictionary with no records of this kind.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(t.manager(), IsoExportProcedure, step, rc, "Unable to Read ISO Data Dictionary");
}

}  // namespace

IsoExportResult ExportISODataDictionary(DataContext& ctx, std::uint32_t dictionary, const std::filesystem::path& folder)
{
    IsoExportResult result;
    // The result stays blank: no file name, not written, and no message to the user.
    if (dictionary == 0) return result;
    auto header = ctx.access<GDDICT99>();
    header->clear();
    header.rec().DICTNUMB = dictionary;
    common::fetchOrHalt(header.manager(), GDDICZ::DICTNUMBK, IsoExportProcedure, 1, "Unable to Read ISO Data Dictionary");
    // A copy, since its fields are still used for the file name, the heading and the HEAD row
    // after the read.
    const GDDIC::Record dict = header.rec();
    const std::string name = isoDictionaryFileName(dict.DICTCODE, dict.DICTVER);
    result.file = folder / name;

    UserPort& port = ctx.errors().port();
    IsoExportFile file;
    bool ok = file.open(folder, name);
    // Once a write fails, `ok` stays false and later calls do nothing. The walks still run to
    // their end, but add no rows and no counts.
    const auto write = [&](const std::vector<std::string_view>& values) {
        if (ok) ok = file.row(values);
        return ok;
    };
    {
        // The block ends the progress before the commit and before any failure message.
        ExportProgress progress(port, "Export ISO Data Dictionary", exportHeading(dict.DICTCODE, dict.DICTVER));
        write({"HEAD", dict.DICTCODE, dict.DICTVER, dict.DICTDESC});

        progress.section(" (Table Groups)");
        // The three kinds an item row refers to by code are written ahead of the items.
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
            // A link of 0, or one whose record is gone, becomes an empty column and does not stop
            // the export. These lookups use other aliases than GDITEM99, so they do not disturb
            // the walk over the items.
            const auto code = [&](ItemLink link, std::uint32_t number) {
                const auto linked = linkedByNumber(ctx, link, number);
                return linked ? linked->code : std::string();
            };
            // The row takes string views, so the codes and the number texts need named strings
            // that live until the write is done.
            const std::string group = code(ItemLink::TableGroup, r.DDTGNUMB), unit = code(ItemLink::Unit, r.DDUDNUMB),
                              type = code(ItemLink::FieldType, r.DDFTNUMB);
            const std::string len = std::to_string(r.DDILEN), res = std::to_string(r.DDIRES),
                              min = std::to_string(r.DDIMIN), max = std::to_string(r.DDIMAX),
                              ro = std::to_string(r.DDIRO);
            // The column order is fixed by this list: the group stands before the numbers, the
            // unit after the maximum, the type last. The item's user table is not written.
            if (write({"ITEM", r.DDINUMB, r.DDIDESC, group, len, res, min, max, unit, ro, type})) ++result.counts.items;
        });
    }
    if (ok) ok = file.commit();
    if (!ok) {
        result.error = file.error();
        tellExportFailure(port, result.error);
        // Rows may have been counted before the failure, but none of them is in place, so the
        // counts return to zero. `file` still names the intended target.
        result.counts = {};
        return result;
    }
    result.written = true;
    return result;
}

std::string isoExportMessage(std::string_view code, const std::filesystem::path& file, const IsoExportCounts& counts)
{
    // "\r" breaks the lines of the message and the tabs line up the counts.
    return "The ISO Data Dictionary: " + std::string(clip(code)) + " was Exported to the File:\r" + file.string() +
           "\r\rTable Group Records\t= " + std::to_string(counts.tableGroups) +
           "\rUnit Code Records\t= " + std::to_string(counts.units) +
           "\rType Code Records\t= " + std::to_string(counts.fieldTypes) +
           "\rDD Item Records\t= " + std::to_string(counts.items) + "\r";
}

}  // namespace vlk::codes
