// Where a report's controls find the values they bind: the record buffers of
// the tables a report reads, and the variables its data step sets.
//
// Names are resolved to slots once, when a report starts, and read by slot
// for every row, so a row costs no look-up by name.
#pragma once

#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

class ReportValues {
public:
    virtual ~ReportValues() = default;
    // The slot of `name`, or -1 when this source does not hold it.
    virtual int slot(std::string_view name) const = 0;
    virtual FieldValue value(int slot) const = 0;
    // The value where the source keeps it, valid until the source changes;
    // null when the source makes each value as it is asked for, so that a
    // row's values are read without a copy of each where they can be.
    virtual const FieldValue* held(int) const { return nullptr; }
};

// The report variables ("LOC:HEAD00", "Loc:Lines"): names compare without
// regard to case. A variable never set is an empty text.
class ReportVariables : public ReportValues {
public:
    void set(std::string_view name, FieldValue value);
    FieldValue get(std::string_view name) const;
    // Sets the variable of `slot` (from slot(), which hands out one for a
    // name not yet set): a report that sets the same variables card after
    // card finds each once rather than by its name every time.
    void setAt(int slot, FieldValue value);

    int slot(std::string_view name) const override;
    FieldValue value(int slot) const override;
    const FieldValue* held(int slot) const override;

private:
    // Slots are handed out by slot() for names not yet set, so it changes
    // what it holds even when called on a const source.
    mutable std::vector<std::string> names_;
    mutable std::vector<FieldValue> values_;
    // The slots by the name's case-folded text: a data step that sets many
    // variables per row finds each without a walk over all the names, and
    // one already in capitals without making a copy to look it up.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
};

// The fields of one table's record that controls bind as "PREFIX:FIELD"
// ("ADREP:CALFDATE" for `prefix` "ADREP"), read from the record last shown:
// a hand-driven report that prints a band per record points at each in
// turn rather than setting a variable of every field. Asked before the
// report's variables, which take any name.
class RecordValues : public ReportValues {
public:
    RecordValues(std::string_view prefix, const TableDecl& decl) : prefix_(prefix), decl_(decl) {}

    // The record the bands print from until the next; it must stay where it
    // is while they do. None shows every field as an empty text.
    void show(const void* record) { record_ = record; }

    int slot(std::string_view name) const override;
    FieldValue value(int slot) const override;

private:
    std::string prefix_;
    const TableDecl& decl_;
    const void* record_ = nullptr;
};

// The value as text, for a break compare or a picture-less control.
std::string plainText(const FieldValue& value);
// The value through `picture` text; a picture the system does not know
// shows the plain text.
std::string formatValue(const FieldValue& value, std::string_view picture);

}  // namespace vlk::reports
