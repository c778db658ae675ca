/*
 * Sets up the form members for subsets and links, and copies, exports and lays out for print what
 * they hold. Subsets carry their dictionary's number and links carry their subset's, so the
 * routines walk from dictionary to subsets to links and resolve each link through the small lookup
 * functions. Those lookups answer number 0 with blank texts when nothing is found: the copy
 * refuses on a linked item that is gone, while the export and the print go on with blanks. The
 * copy is one transaction, and the export commits its file last.
 */
#include "codes/isolinks.h"

#include "codes/isodictionary.h"
#include "codes/isoexport.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA08A.h"
#include "dictionary/generated/GDATA08B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

}  // namespace

// The highest number is looked up through the alias GDDSLH99, while the insert goes through
// GDATA08A. copyLinks() uses this member for its numbering alone and does its own inserts. The
// dictionary number is captured by value, so the callback stays valid after this function has
// returned.
FormMember subsetMember(std::uint32_t dictionary)
{
    FormMember m;
    m.table = &GDATA08A::decl();
    m.procedure = std::string(SubsetForm);
    m.numberAlias = &GDDSLH99::decl();
    m.numberKey = GDDSHZ::DDSNUMBK;
    m.numberField = GDDSH::DDSNUMB;
    m.numberReadMessage = "Unable to read GDDSLH99 Record";
    m.insert = [dictionary](DataContext& ctx, void* record) {
        if (dictionary) static_cast<GDDSH::Record*>(record)->DICTNUMB = dictionary;
        return ctx.manager(GDATA08A::decl()).insert();
    };
    return m;
}

// No number key is set, as a link is given no number of its own here. Unlike in subsetMember(),
// the parent's number is written on every insert, even when it is 0.
FormMember linkMember(std::uint32_t subset)
{
    FormMember m;
    m.table = &GDATA08B::decl();
    m.procedure = std::string(LinkForm);
    m.insert = [subset](DataContext& ctx, void* record) {
        static_cast<GDDSD::Record*>(record)->DDSNUMB = subset;
        return ctx.manager(GDATA08B::decl()).insert();
    };
    return m;
}

// The key is dictionary plus item number, so the same item number can be found separately in each
// dictionary. A blank item number is answered with an empty FoundItem before any fetch. The stored
// number is returned clipped, not the text that was passed in.
FoundItem findItem(DataContext& ctx, std::uint32_t dictionary, std::string_view itemNumber)
{
    auto items = ctx.access<GDITEM99>();
    items->clear();
    items.rec().DICTNUMB = dictionary;
    items.rec().DDINUMB = std::string(itemNumber);
    if (trimmed(itemNumber).empty() || items->fetch(GDITMZ::DICTDDINUMBK) != 0) return {};
    return {items.rec().DDINUMBER, std::string(clip(items.rec().DDINUMB)), std::string(clip(items.rec().DDIDESC)),
            items.rec().DDILEN};
}

// The way back from a link's stored number to its item, whichever dictionary it belongs to. Number
// 0 means "no item" and costs no read. A number that is no longer there gives the same empty
// result, so a caller that must tell the two apart has to test its own number first, as
// copyLinks() does.
FoundItem itemByNumber(DataContext& ctx, std::uint32_t internalNumber)
{
    if (internalNumber == 0) return {};
    auto items = ctx.access<GDITEM99>();
    items->clear();
    items.rec().DDINUMBER = internalNumber;
    if (items->fetch(GDITMZ::DDINUMBERK) != 0) return {};
    return {items.rec().DDINUMBER, std::string(clip(items.rec().DDINUMB)), std::string(clip(items.rec().DDIDESC)),
            items.rec().DDILEN};
}

// Searches by the combined prefix and name over the whole catalogue, with no dictionary in the
// key. As in findItem(), blank text is answered without a read.
FoundField findField(DataContext& ctx, std::string_view prefixField)
{
    auto fields = ctx.access<GDFIELDS>();
    fields->clear();
    fields.rec().PREFIXFIELD = std::string(prefixField);
    if (trimmed(prefixField).empty() || fields->fetch(GDFLDZ::PREFIXFIELDK) != 0) return {};
    return {fields.rec().FLDNUMB, std::string(clip(fields.rec().PREFIXFIELD)),
            std::string(clip(fields.rec().DESCRIPTION))};
}

// Serves links that may have no field: number 0 and an unknown number both give blank texts, which
// recordDefinitions() puts in the line as they are.
FoundField fieldByNumber(DataContext& ctx, std::uint32_t number)
{
    if (number == 0) return {};
    auto fields = ctx.access<GDFIELDS>();
    fields->clear();
    fields.rec().FLDNUMB = number;
    if (fields->fetch(GDFLDZ::FLDNUMBERK) != 0) return {};
    return {fields.rec().FLDNUMB, std::string(clip(fields.rec().PREFIXFIELD)),
            std::string(clip(fields.rec().DESCRIPTION))};
}

// Tells whether copyLinks() would find subsets to remove in this dictionary. A failed read is
// described under the copy's procedure name.
bool hasSubsets(DataContext& ctx, std::uint32_t dictionary)
{
    const ReadFailure failure{LinkCopyProcedure, 1, "Unable to Read Link Header records"};
    return !rowidsWith(ctx.manager(GDDSLH99::decl()), GDDSHZ::DICTNUMBSUBSETK, dictionary, failure).empty();
}

CopyOutcome copyLinks(DataContext& ctx, std::uint32_t source, std::uint32_t destination)
{
    constexpr std::string_view Tables = "GDDSLH99,GDDSLD99";
    CopyOutcome outcome;
    // Copying a dictionary onto itself must stop here: the removal below would delete the very
    // subsets that are to be read afterwards.
    if (destination == 0 || destination == source) return outcome;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, LinkCopyProcedure, 4, Tables);
    // Every refusal after the start goes through here, so the rollback also brings back the
    // destination rows removed earlier in the same transaction. The reason is only the first part
    // of the text; the closing sentence is added for all of them.
    const auto refuse = [&](std::string why) {
        scope.rollback();
        outcome.refusal = std::move(why) + "\r\rNothing was removed or copied.";
        return outcome;
    };

    // The destination's own subsets go first, their links before them.
    const ReadFailure readSubsets{LinkCopyProcedure, 1, "Unable to Read Link Header records"};
    const ReadFailure readLinks{LinkCopyProcedure, 2, "Unable to Read Link Detail records"};
    auto subsets = ctx.access<GDATA08A>();
    auto links = ctx.access<GDATA08B>();
    for (const std::int64_t subsetRow : rowidsWith(subsets.manager(), GDDSH::DICTNUMBSUBSETK, destination, readSubsets)) {
        // remove() is given no row, so each row is fetched into the buffer first. The fetched
        // subset also supplies the number by which its links are found.
        if (subsets->fetchRowid(subsetRow) != 0) return refuse("A Link Header record of the Destination could not be read.");
        for (const std::int64_t linkRow : rowidsWith(links.manager(), GDDSD::DDSNUMBK, subsets.rec().DDSNUMB, readLinks)) {
            if (links->fetchRowid(linkRow) != 0 || ctx.relate<GDATA08B>().remove() != 0)
                return refuse("A Link Detail record of the Destination could not be removed.");
        }
        if (ctx.relate<GDATA08A>().remove() != 0)
            return refuse("The Subset " + std::string(clip(subsets.rec().DDSUBSET)) +
                          " of the Destination could not be removed.");
    }

    const FormMember numbering = subsetMember(destination);
    auto newSubset = ctx.access<GDDSLH99>();
    auto newLink = ctx.access<GDDSLD99>();
    // The source is read only after the destination has been emptied, so old destination subsets
    // cannot collide with the new ones on their codes.
    for (const GDDSH::Record& subset : recordsWith<GDATA08A>(ctx, GDDSH::DICTNUMBSUBSETK, source, readSubsets)) {
        const std::string code(clip(subset.DDSUBSET));
        // Asked for again on each round, after the previous subset was inserted, so that the new
        // row counts when the next number is worked out.
        const auto number = nextNumber(ctx, numbering);
        if (!number) return refuse("The next Subset number could not be read.");
        newSubset->clear();
        // The whole source record is taken over first and the two numbers replaced after it; the
        // other way round the assignment would overwrite them. The links below are still found by
        // subset.DDSNUMB, the source's number.
        newSubset.rec() = subset;
        newSubset.rec().DICTNUMB = destination;
        newSubset.rec().DDSNUMB = static_cast<std::uint32_t>(*number);
        if (newSubset->tryInsert() != 0) return refuse("The Subset " + code + " is in the Destination already.");
        for (const GDDSD::Record& link : recordsWith<GDATA08B>(ctx, GDDSD::DDSDDINUMBK, subset.DDSNUMB, readLinks)) {
            std::uint32_t item = 0;
            // A link without an item is copied with item 0 and needs no match in the destination.
            if (link.DDINUMBER != 0) {
                const FoundItem sourceItem = itemByNumber(ctx, link.DDINUMBER);
                if (sourceItem.number == 0)
                    return refuse("A Data Item linked in the Subset " + code + " no longer exists in the Source.");
                // Internal item numbers belong to one dictionary, so the link is translated
                // through the item number. If source item 17 has item number "100200" and the
                // destination holds "100200" as item 42, the new link stores 42.
                item = findItem(ctx, destination, sourceItem.itemNumber).number;
                if (item == 0)
                    return refuse("The Data Item " + sourceItem.itemNumber + " linked in the Subset " + code +
                                  "\rdoes not exist in the Destination Dictionary.");
            }
            // Only subset, item and field are filled in; anything else in a link row stays as
            // clear() leaves it. The field number is taken unchanged, because the catalogue is
            // shared by all dictionaries.
            newLink->clear();
            newLink.rec().DDSNUMB = newSubset.rec().DDSNUMB;
            newLink.rec().DDINUMBER = item;
            newLink.rec().FLDNUMB = link.FLDNUMB;
            if (newLink->tryInsert() != 0) return refuse("A link of the Subset " + code + " could not be added.");
        }
    }
    common::commitOrHalt(scope, ctx, LinkCopyProcedure, 4, Tables);
    outcome.copied = true;
    return outcome;
}

std::string linkFileName(std::string_view code, std::string_view version)
{
    return exportFileName("DDL_", code, version);
}

LinkExport exportLinks(DataContext& ctx, std::uint32_t dictionary, const std::filesystem::path& folder)
{
    LinkExport result;
    if (dictionary == 0) return result;
    auto dictionaries = ctx.access<GDDICT99>();
    dictionaries->clear();
    dictionaries.rec().DICTNUMB = dictionary;
    common::fetchOrHalt(dictionaries.manager(), GDDICZ::DICTNUMBK, LinkExportProcedure, 1, "Unable to Read ISO Data Dictionary");
    const GDDIC::Record head = dictionaries.rec();
    const std::string name = linkFileName(head.DICTCODE, head.DICTVER);
    // Set before the file is opened, so a failed export still tells the caller which file was
    // meant.
    result.file = folder / name;

    UserPort& port = ctx.errors().port();
    IsoExportFile out;
    bool ok = out.open(folder, name);
    // Once opening or a row has failed, ok stays false and later calls leave the file alone. The
    // loops below still run to their end, but they write and count nothing more.
    const auto write = [&](const std::vector<std::string_view>& values) {
        if (ok) ok = out.row(values);
        return ok;
    };
    const ReadFailure readSubsets{LinkExportProcedure, 3, "Unable to Read Link Header records"};
    const ReadFailure readLinks{LinkExportProcedure, 3, "Unable to Read Link Detail records"};
    {
        // The inner block ends the progress object before the file is committed and before a
        // failure is told.
        ExportProgress progress(port, "Export ISO Data Dictionary Link", exportHeading(head.DICTCODE, head.DICTVER));
        write({"HEAD", head.DICTCODE, head.DICTVER, head.DICTDESC});
        progress.section(" (DD Sub Sets)");
        for (const GDDSH::Record& subset : recordsWith<GDDSLH99>(ctx, GDDSHZ::DICTNUMBSUBSETK, dictionary, readSubsets)) {
            progress.advance();
            // The third column is the subset code in both kinds of row: "S" marks the subset
            // itself, "s" one of its items. A count goes up only when its row was written.
            if (write({"SUBS", "S", subset.DDSUBSET, subset.DDSSEVENT, subset.DDSSDESC})) ++result.counts.subsets;
            progress.section(" (DD Items)");
            for (const GDDSD::Record& link : recordsWith<GDDSLD99>(ctx, GDDSDZ::DDSNUMBK, subset.DDSNUMB, readLinks)) {
                progress.advance();
                // The file carries the item number, not the internal one. A link without an item
                // still gives a row, with that column blank, and is counted.
                const FoundItem item = itemByNumber(ctx, link.DDINUMBER);
                if (write({"SUBS", "s", subset.DDSUBSET, item.itemNumber})) ++result.counts.items;
            }
        }
    }
    if (ok) ok = out.commit();
    if (!ok) {
        // The writer drops what it wrote; the older file stays.
        result.error = out.error();
        tellExportFailure(port, result.error);
        // Rows counted before the failure are in no finished file, so the counts go back to 0.
        result.counts = {};
        return result;
    }
    result.written = true;
    return result;
}

std::string linkExportMessage(std::string_view code, const std::filesystem::path& file, const LinkExportCounts& counts)
{
    return "The ISO Data Dictionary Link: " + std::string(clip(code)) + " was Exported to the File:\r" +
           file.string() + "\r\rDD Subset Records\t= " + std::to_string(counts.subsets) + "\rDD Item Records\t= " +
           std::to_string(counts.items) + "\r";
}

std::vector<RecordDefinition> recordDefinitions(DataContext& ctx, std::uint32_t dictionary)
{
    std::vector<RecordDefinition> definitions;
    const ReadFailure readSubsets{LinkPrint, 2, "Unable to Read Link Header records"};
    const ReadFailure readLinks{LinkPrint, 3, "Unable to Read Link Detail records"};
    for (const GDDSH::Record& subset : recordsWith<GDDSLH99>(ctx, GDDSHZ::DICTNUMBSUBSETK, dictionary, readSubsets)) {
        RecordDefinition d{std::string(clip(subset.DDSUBSET)), std::string(clip(subset.DDSSDESC)),
                           std::string(clip(subset.DDSSEVENT)), {}, 0};
        for (const GDDSD::Record& link : recordsWith<GDDSLD99>(ctx, GDDSDZ::DDSNUMBK, subset.DDSNUMB, readLinks)) {
            const FoundItem item = itemByNumber(ctx, link.DDINUMBER);
            const FoundField field = fieldByNumber(ctx, link.FLDNUMB);
            d.lines.push_back({item.itemNumber, item.description, item.length, 0, field.prefixField, field.description});
        }
        if (d.lines.empty()) continue;   // a subset without links prints nothing
        // The links arrive in the order of their own key, so they are sorted here. Item numbers
        // compare as text, which puts "100" before "20"; links with equal numbers keep the order
        // they were read in, and those without an item come first.
        std::stable_sort(d.lines.begin(), d.lines.end(),
                         [](const RecordLine& a, const RecordLine& b) { return a.itemNumber < b.itemNumber; });
        // Positions can be given only after the sort. Items of length 6, 8 and 3 start at 9, 15
        // and 23, and the total length is 17, which leaves out the 8 positions before the first
        // item. A line of length 0 shares its position with the next one.
        std::uint32_t position = 9;
        for (RecordLine& line : d.lines) {
            line.position = position;
            position += line.length;
            d.totalLength += line.length;
        }
        definitions.push_back(std::move(d));
    }
    return definitions;
}

}  // namespace vlk::codes
