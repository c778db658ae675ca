// The report writer's standard reports as its design windows store them,
// for the benchmarks and the data sets they fill: a selection, a layout and
// the report that joins them, and the ten-column master report.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/codes/codes.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/GUSER09A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::bench {

using namespace vlk::dict;

// The catalogue's number of field `name` of the table labelled `table`.
inline std::uint32_t catalogued(DataContext& ctx, std::string_view table, std::string_view name)
{
    auto t = ctx.access<GDATA00C>();
    t->clear();
    t.rec().TABNAME = std::string(table);
    t->fetch(GDTAB::TABNAMEK);
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f.rec().TABNUMB = t.rec().TABNUMB;
    f.rec().FLDNAME = std::string(name);
    if (f->fetch(GDFLD::TABNUMBFLDNAMEK) != 0) std::abort();
    return f.rec().FLDNUMB;
}

// A layout's column and a selection's criterion as the design windows store them.
struct ColumnShape {
    const char* table;
    const char* name;
    const char* picture;
    std::uint16_t width;
    const char* sortPicture = "";
    std::uint16_t sortWidth = 0;
};
struct CriterionShape {
    const char* table;
    const char* name;
    std::uint8_t op;
    const char* text;
};

// Standard report `number` of category `code`: the selection and the
// layout of that number, of `criteria` and `columns`.
inline void storeReport(DataContext& ctx, const char* code, const std::vector<CriterionShape>& criteria,
                        std::span<const ColumnShape> columns, std::uint32_t number = 1)
{
    WriteScope tx(ctx);
    const std::uint16_t category = common::GetIntSystemCodeData(ctx, "UDRC", "000", code);
    const std::string identity = "REPORT" + std::to_string(number);
    auto h = ctx.access<GUSER08A>();
    h->clear();
    h.rec().SELNUMB = number;
    h.rec().SELIDEN = identity;
    h.rec().SELCATEG = category;
    h->insert();
    auto c = ctx.access<GUSER08B>();
    std::uint8_t at = 0;
    for (const CriterionShape& s : criteria) {
        c->clear();
        c.rec().SELNUMB = number;
        c.rec().SEQNUMB = ++at;
        c.rec().FLDNUMB = catalogued(ctx, s.table, s.name);
        c.rec().CONDOPER = s.op;
        c.rec().STRVALUE = s.text;
        // And to the next condition; the last stops.
        c.rec().BOOLOPER = at == criteria.size() ? 3 : 1;
        c->insert();
    }
    auto l = ctx.access<GUSER07A>();
    l->clear();
    l.rec().REPNUMB = number;
    l.rec().REPIDEN = identity;
    l.rec().REPCATEG = category;
    l.rec().REPSORTSEQ = "A";
    l->insert();
    auto d = ctx.access<GUSER07B>();
    std::int16_t seq = 0;
    for (const ColumnShape& s : columns) {
        d->clear();
        d.rec().REPNUMB = number;
        d.rec().SEQNUMB = ++seq;
        d.rec().FLDNUMB = catalogued(ctx, s.table, s.name);
        d.rec().HEADLINE1 = s.name;
        d.rec().PICTURE = s.picture;
        d.rec().PRTWIDTH = s.width;
        d.rec().SUMAVGFLD = "N";
        d.rec().SORTFIELD = s.sortWidth > 0;
        d.rec().SORTPICTURE = s.sortPicture;
        d.rec().SORTWIDTH = s.sortWidth;
        d->insert();
    }
    auto r = ctx.access<GUSER09A>();
    r->clear();
    r.rec().RPTNUMB = number;
    r.rec().RPTIDEN = identity;
    r.rec().REPHEAD1 = "Every animal";
    r.rec().SELNUMB = number;
    r.rec().REPNUMB = number;
    r->insert();
    tx.commit();
}

// The master report over every animal: ten columns with a look-up and a
// computed age, two of them sort columns.
inline constexpr ColumnShape kMasterColumns[10] = {
    {"ADATA01A", "IDENNUMB", "@s14", 14, "@s14", 14},   {"ADATA01A", "NAME", "@s30", 30, "", 0},
    {"ADATA01A", "BRTDATE", "@d06B", 10, "@d012", 8},   {"ADATA01A", "GENDER.CODE", "@s3", 3, "", 0},
    {"ADATACFF", "CFFANIMALSAGEDAYS", "@n6", 6, "", 0}, {"ADATA01A", "HRDNUMB", "@n5", 5, "", 0},
    {"ADATA01A", "BRDCODE", "@s4", 4, "", 0},           {"ADATA01A", "ANIMNUMB", "@n8", 8, "", 0},
    {"ADATA01B", "SIRENUMB", "@n8", 8, "", 0},          {"ADATA01B", "GDAMNUMB", "@n8", 8, "", 0},
};

inline void storeMasterReport(DataContext& ctx)
{
    storeReport(ctx, "001", {{"ADATA01A", "IDENNUMB", 4, "NONE"}}, kMasterColumns);
}

}  // namespace vlk::bench
