// A user-defined report's definitions as a run holds them: the columns of its
// layout (GUSER07B) and the criteria of its selection (GUSER08B), each joined
// with its catalogued field (GDATA00D) and table (GDATA00C), numbered 1 to n
// in their stored order, and every name they carry resolved once, as they
// are loaded: a field's name to the declared field it reads (the field
// registry), a related field's prefix to its look-up, a computed field's or
// a statistic's name to its function. A name no declaration has reads
// empty. What a definition asks that the engine cannot follow (an operator
// the field's type does not admit, a function no one has, a related field
// without ":" or with a prefix no look-up serves) is kept with it as a
// fault, met where the run reaches it; the design forms refuse such a row
// as it is saved, with the same text.
//
// A run is handed its definitions by value: nothing of it lives in the
// program's globals, so two windows running reports never share a row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/globals.h"
#include "dictionary/reportlookups.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "udr/computedfields.h"
#include "udr/primers.h"

namespace vlk {
class DataContext;
class TableManager;
}

namespace vlk::udr {

// What the engine cannot follow in a definition, told as the global error
// handler tells a fatal error (code -999, no table) and ending the run.
struct Fault {
    std::string procedure;
    std::uint16_t step = 0;
    std::string error;
    std::string message;
};
[[noreturn]] void raise(DataContext& ctx, const Fault& fault);

// A field a definition names, and the buffer it is read from once bound to
// a run's context.
struct FieldHandle {
    const TableDecl* table = nullptr;   // null: a name no declaration has
    int field = -1;
    TableManager* buffer = nullptr;
    explicit operator bool() const { return table != nullptr; }
};
FieldHandle resolveField(std::string_view name);
void bind(FieldHandle& handle, DataContext& ctx);
// The field's value in its buffer; an empty text for a name no declaration
// has or a handle not bound.
FieldValue valueOf(const FieldHandle& handle);
// The text in the field's buffer without a copy; null for a field of another
// type, a name no declaration has or a handle not bound.
const std::string* textIn(const FieldHandle& handle);

// The look-up a related field's prefix names ("GDSCDA:SYSCODE": the part
// before the first ":", in capitals, its first 20 characters), or the fault
// of `procedure` ("PrimeLookUpRecordExport", "PrimeLookUpRecordSelect").
struct LookUpRoute {
    const dict::ReportLookUp* lookUp = nullptr;
    std::optional<Fault> fault;
};
LookUpRoute routeLookUp(std::string_view related, std::string_view procedure);

// A column of the layout being run (GQU:UDREP).
struct ReportColumn {
    dict::UdRepRow row;                 // SEQNUMB 1..n
    FieldHandle own;                    // PREFIXFIELD
    FieldHandle shown;                  // EXPRELFLD: what a look-up column shows
    const dict::ReportLookUp* lookUp = nullptr;
    std::optional<ComputedField> computed;
    std::optional<Statistic> statistic;
    // Met before the value is read (its look-up or function cannot be found),
    // and where its value is stored (its type is not what the function gives).
    std::optional<Fault> reachFault;
    std::optional<Fault> storeFault;
    // PICTURE and SORTPICTURE read once; none for a text no picture reads.
    std::optional<Picture> picture;
    std::optional<Picture> sortPicture;

    bool looksUp() const;               // EXPRELFLD is set
};

// A criterion of the selection being run (GQU:SCRT).
struct Criterion {
    dict::ScrtRow row;                  // SEQNUMB 1..n
    FieldHandle own;                    // PREFIXFIELD
    FieldHandle related;                // EXPRELFLD: the look-up's field tested
    const dict::ReportLookUp* lookUp = nullptr;   // RELFIELD's prefix
    std::optional<ComputedField> computed;
    std::optional<Statistic> statistic;
    std::optional<Fault> reachFault;
    std::optional<Fault> compareFault;

    bool looksUp() const;               // RELFIELD is set
};

// The first fault a row meets, for the design forms: nullopt when it has none.
std::optional<Fault> definitionFault(const ReportColumn& column);
std::optional<Fault> definitionFault(const Criterion& criterion);

// A column or criterion made from its stored row and catalogued field and
// table, its names resolved; SEQNUMB as given.
ReportColumn makeColumn(const dict::GUSRD::Record& stored, const dict::GDFLD::Record& field,
                        const dict::GDTAB::Record& table, std::int16_t sequence);
Criterion makeCriterion(const dict::GURSD::Record& stored, const dict::GDFLD::Record& field,
                        const dict::GDTAB::Record& table, std::uint8_t sequence);

// The columns of `layout` in their order, numbered 1 to n. A column whose
// field or its table is no longer catalogued is left out with a warning.
// None (after the warning "There is not any Report Layout Definition
// Records for: " and the identity) when the layout has no column.
std::vector<ReportColumn> LoadUserDefReportColumns(DataContext& ctx, const dict::GUSRH::Record& layout);
// The same for the criteria of `selection` ("There is not any Selection
// Criteria Detail Records for: ").
std::vector<Criterion> LoadUserDefSelections(DataContext& ctx, const dict::GURSH::Record& selection);

// The look-up dispatchers: the related record a column shows or a criterion
// tests, read by the key the row's own field holds into the look-up's buffer;
// false, the buffer cleared, when there is none. A row whose related prefix
// names no look-up ends the run with its fault.
bool PrimeLookUpRecordExport(DataContext& ctx, const ReportColumn& column);
bool PrimeLookUpRecordSelect(DataContext& ctx, const Criterion& criterion);

// Binds every handle to the run's context.
void bind(std::vector<ReportColumn>& columns, DataContext& ctx);
void bind(std::vector<Criterion>& criteria, DataContext& ctx);

}  // namespace vlk::udr
