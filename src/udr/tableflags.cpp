/*
 * Fills a design window's two work tables from the catalogue and marks in them what a report
 * category offers. PRIMETABLEFIELDW56 has to run first, because the marking only updates rows that
 * already exist and adds none. The two flag functions share primeFlags and differ in the table
 * list they pass: printableTables for layouts, selectableTables for selections. Marking clears the
 * old marks in one write scope, checks the category, then sets the new marks in a second scope.
 * Failures end in the halt helpers, with a procedure name and step number that tell where.
 */
#include "udr/tableflags.h"

#include <charconv>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "udr/definitions.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The score tables of categories 11 to 23, in category order.
constexpr std::string_view kScoreTables[] = {"ADGRW10A", "ADGRW08A", "ADGRW11A", "ADGRW09A", "ADREP01A",
                                             "ADREP02A", "ADREP03A", "ADGRW01A", "ADGRW02A", "ADGRW03A",
                                             "ADGRW04A", "ADGRW05A", "ADGRW06A"};
// The one table of each of categories 24 to 29.
constexpr std::string_view kSingleTables[] = {"GUSER02A", "GUSER02B", "GUSER02C", "HDATA06A", "HDATA07A", "GUSER01A"};

// The animal, its pedigree and the related animals every animal category
// prints before its own tables.
std::vector<OfferedTable> animalAndParents()
{
    return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADMAST01", 301}, {"ADMAST02", 302}, {"ADMAST03", 303}};
}

}  // namespace

// The lists are more than an offer: their lengths also fix the step numbers primeFlags reports, so
// a table added to or taken from one category shifts the steps of the categories after it.
std::vector<OfferedTable> printableTables(int category)
{
    std::vector<OfferedTable> t;
    const auto with = [&t](std::initializer_list<OfferedTable> more) { t.insert(t.end(), more); };
    switch (category) {
    case 1: t = animalAndParents(); with({{"ADATACFF", 901}, {"ADATARAT", 902}}); break;
    case 2: t = {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADCSS01A", 300}, {"ADCSS01B", 301}, {"ADATACFF", 901}}; break;
    case 3: t = {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADCSS02A", 201}}; break;
    case 4: t = {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADCSS03A", 201}}; break;
    case 5: t = animalAndParents(); with({{"ADHIS01A", 400}, {"ADHIS01B", 401}, {"ADATACFF", 901}}); break;
    case 6: t = {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADHIS01A", 300}, {"ADHIS01C", 301}}; break;
    case 7: t = {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADHIS01A", 300}, {"ADHIS01D", 301}}; break;
    case 8: t = animalAndParents(); with({{"ADMED01A", 400}, {"ADMED01B", 401}, {"ADATACFF", 901}}); break;
    case 9: t = animalAndParents(); with({{"ADMED01A", 400}, {"ADMED01C", 401}, {"ADATACFF", 901}}); break;
    case 10:
        t = animalAndParents();
        with({{"ADMED01A", 400}, {"ADMED01D", 401}, {"ADMED01E", 402}, {"ADATACFF", 901}});
        break;
    default:
        if (category >= 11 && category <= 23) {
            t = animalAndParents();
            // The array index is the category less 11, so category 14 takes entry 3, ADGRW09A. The
            // array's order therefore carries meaning and must not be rearranged.
            with({{kScoreTables[category - 11], 401}, {"ADATACFF", 901}});
        } else if (category >= 24 && category <= 29) {
            t = {{kSingleTables[category - 24], 100}};
        }
    }
    return t;
}

// Differs from the printable lists in that the related animals ADMAST01 to ADMAST03 are not
// offered, and so the categories' own tables stand at lower levels: a score table at 2.01 here, at
// 4.01 there.
std::vector<OfferedTable> selectableTables(int category)
{
    switch (category) {
    case 1: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADATACFF", 901}, {"ADATARAT", 902}};
    case 2: return {{"ADATA01A", 100}, {"ADCSS01A", 200}, {"ADATACFF", 901}};
    case 3: return {{"ADATA01A", 100}, {"ADCSS02A", 201}};
    case 4: return {{"ADATA01A", 100}, {"ADCSS03A", 201}};
    case 5: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADHIS01A", 300}, {"ADHIS01B", 301}, {"ADATACFF", 901}};
    case 6: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADHIS01A", 300}, {"ADHIS01C", 301}};
    case 7: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADHIS01A", 300}, {"ADHIS01D", 301}};
    case 8: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADMED01A", 300}, {"ADMED01B", 301}, {"ADATACFF", 901}};
    case 9: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADMED01A", 300}, {"ADMED01C", 301}, {"ADATACFF", 901}};
    case 10: return {{"ADATA01A", 100}, {"ADATA01B", 200}, {"ADMED01A", 300}, {"ADMED01D", 301}, {"ADATACFF", 901}};
    default:
        if (category >= 11 && category <= 23)
            return {{"ADATA01A", 100}, {"ADATA01B", 200}, {kScoreTables[category - 11], 201}, {"ADATACFF", 901}};
        if (category >= 24 && category <= 29) return {{kSingleTables[category - 24], 100}};
        return {};
    }
}

int categoryNumber(std::string_view code)
{
    code = trimmed(code);
    int n = 0;
    const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), n);
    // The whole code must be digits: "012" gives 12, but "12A" stops before its end and gives 0,
    // as does a blank code. A leading minus is read too, so callers still have to check the range.
    return ec == std::errc() && end == code.data() + code.size() ? n : 0;
}

void PRIMETABLEFIELDW56(DataContext& ctx)
{
    constexpr std::string_view procedure = "PrimeTableFieldW56";
    auto tables = ctx.access<GDATA00C>();
    auto fields = ctx.access<GDATA00D>();
    auto offer = ctx.access<WRKTAB05>();
    auto offerFields = ctx.access<WRKTAB06>();
    ProgressScope progress(ctx.errors().port(), "Prime Work Tables...", tables->recordCount(), false);
    progress.step(0, "Build Work Tables 5 & 6 with Qualifying Table & Field Information");

    // One scope covers both work tables, so tables and fields are committed together at the end.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "WRKTAB05,WRKTAB06");
    std::int64_t done = 0;
    tables->setPhysicalOrder();
    while (tables->next() == 0) {
        // Counted before the usage test, so that the skipped tables move the bar on too and it can
        // reach the record count it was given.
        progress.step(++done);
        const GDTAB::Record& t = tables.rec();
        // Only type 0 is copied. The table's fields are skipped with it, and a category that lists
        // such a table later finds no row to mark.
        if (t.TABTYPE != 0) continue;
        offer->clear();
        offer.rec().TABNUMB = t.TABNUMB;
        offer.rec().TABNAME = t.TABNAME;
        offer.rec().TABPREFIX = t.TABPREFIX;
        offer.rec().TABDESC = t.TABDESC;
        offer.rec().TABTYPE = t.TABTYPE;
        offer.rec().TABSELECT = t.TABSELECT;
        common::haltOnFailure(ctx, offer->insert(), procedure, 2, "WRKTAB05", "Unable to Add Work Table record");
        fields->clear();
        fields.rec().TABNUMB = t.TABNUMB;
        // Limits the walk to the first part of the key, the table number set just before, so the
        // inner loop ends after this table's fields.
        fields->setRange(GDFLD::TABNUMBPREFIXFIELDK, 1);
        while (fields->next() == 0) {
            const GDFLD::Record& f = fields.rec();
            // Refers to the work record itself, so what is assigned through it is what insert
            // stores; the clear below wipes the previous field's values first.
            auto& w = offerFields.rec();
            offerFields->clear();
            w.TABNUMB = f.TABNUMB;
            w.FLDNUMB = f.FLDNUMB;
            w.FLDNAME = f.FLDNAME;
            w.FLDTYPE = f.FLDTYPE;
            w.FIELDTYPE = f.FIELDTYPE;
            w.FLDSTATUS = f.FLDSTATUS;
            w.DESCRIPTION = f.DESCRIPTION;
            w.HEADLINE1 = f.HEADLINE1;
            w.HEADLINE2 = f.HEADLINE2;
            w.PRTWIDTH = f.PRTWIDTH;
            w.PICTURE = f.PICTURE;
            w.SUMAVGFLD = f.SUMAVGFLD;
            w.PREFIXFIELD = f.PREFIXFIELD;
            w.RELFIELD = f.RELFIELD;
            w.EXPRELFLD = f.EXPRELFLD;
            w.CFFNAME = f.CFFNAME;
            common::haltOnFailure(ctx, offerFields->insert(), procedure, 3, "WRKTAB06",
                                  "Unable to Add Work Table record");
        }
    }
    common::commitOrHalt(scope, ctx, procedure, 1, "WRKTAB05,WRKTAB06");
}

namespace {

// What sets the two flag functions apart. The fault step is the first number after all the marking
// steps: the printable lists hold 156 tables in all, and 4 + 156 = 160; the selectable ones hold
// 97, and 4 + 97 = 101. It has to follow when a list changes length.
struct FlagCall {
    std::string_view procedure;
    std::vector<OfferedTable> (*tables)(int);
    std::uint16_t faultStep;
    std::string_view faultText;
};

void primeFlags(DataContext& ctx, std::string_view category, const FlagCall& call)
{
    auto offer = ctx.access<WRKTAB05>();
    {
        // This scope is closed before the category is looked at, so after an unknown category no
        // table is left marked from an earlier call.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, call.procedure, 1, "WRKTAB05");
        offer->clear();
        offer->setPhysicalOrder();
        while (offer->next() == 0) {
            offer.rec().TABSELECT = 0;
            offer.rec().TABLEVEL = Decimal::fromUnits(0, 2);
            common::haltOnFailure(ctx, offer->update(), call.procedure, 2, "WRKTAB05",
                                  "Unable to Update Work Table record");
        }
        common::commitOrHalt(scope, ctx, call.procedure, 1, "WRKTAB05");
    }
    // A code that is no number comes back as 0 and is caught by the same range test as 30 or -5.
    const int number = categoryNumber(category);
    if (number < 1 || number > 29)
        raise(ctx, Fault{std::string(call.procedure), call.faultStep,
                         std::string(call.faultText) + std::string(clip(category)), ""});

    // Steps 4 onward number the markings category by category, table by table.
    std::uint16_t step = 4;
    // For a layout of category 3 the first marking is step 4 + 7 + 5 = 16, after the tables of
    // categories 1 and 2.
    for (int c = 1; c < number; ++c) step = static_cast<std::uint16_t>(step + call.tables(c).size());
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, call.procedure, 3, "WRKTAB05");
    for (const OfferedTable& t : call.tables(number)) {
        offer->clear();
        offer.rec().TABNAME = std::string(t.label);
        // A listed table without a row in the work table is passed over quietly.
        if (offer->fetch(WRK5::TABNAMEK) == 0) {
            offer.rec().TABSELECT = 1;
            // The level in hundredths becomes a decimal with two places: 301 is stored as 3.01.
            offer.rec().TABLEVEL = Decimal::fromUnits(t.level, 2);
            common::haltOnFailure(ctx, offer->update(), call.procedure, step, "WRKTAB05",
                                  "Unable to Update Work Table record");
        }
        // Counted for a table that was passed over too, so a step number means the same table
        // whatever the catalogue holds.
        ++step;
    }
    common::commitOrHalt(scope, ctx, call.procedure, 3, "WRKTAB05");
}

}  // namespace

void PRIMEPRINTTABLEFLAGS(DataContext& ctx, std::string_view category)
{
    primeFlags(ctx, category,
               {"PrimePrintTableFlags", &printableTables, 160, "Function was called with an Unkown Report Category: "});
}

void PRIMESELECTTABLEFLAGS(DataContext& ctx, std::string_view category)
{
    primeFlags(ctx, category,
               {"PrimeSelectTableFlags", &selectableTables, 101, "Function was called with an unkown Report Category: "});
}

}  // namespace vlk::udr
