/*
 * Turns records into a plain run of bytes, gathered in memory and moved to a scratch file a block
 * at a time, then rebuilds them from the front. add() writes the tag and then the columns in the
 * order declaredColumns() gives, and replay() walks the same list, because nothing in the bytes
 * names a column or ends a record. A change to what one writes must be made in the other too. Once
 * why_ holds a reason, both refuse.
 */
#include "runtime/recordspool.h"

#include <algorithm>
#include <cstring>
#include <variant>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/scratchfile.h"
#include "runtime/tablesql.h"

namespace vlk {

namespace {

// A threshold, not a limit: a record is added whole, so the buffer may pass it before flush()
// runs.
constexpr std::size_t kBlock = 64 * 1024;

template <class T>
void put(std::string& out, T v)
{
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}

template <class T>
bool get(ScratchReader& in, ScratchFile& file, T& v)
{
    return in.take(file, &v, sizeof(T));
}

// An integer field takes 9 bytes (kind and value), the text "AB" 7: kind, four of length, two of
// text. A memo has no kind byte, so "AB" there takes 6.
void putText(std::string& out, const std::string& text)
{
    put(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

enum Kind : std::uint8_t { Integer, Real, Text };

}  // namespace

// The main declaration is held by reference, so it must outlive the spool.
RecordSpool::RecordSpool(std::filesystem::path folder, const TableDecl& decl) : folder_(std::move(folder)), decl_(decl.main())
{
}

RecordSpool::~RecordSpool() = default;

// Keeps the first reason given; later ones are dropped.
bool RecordSpool::fail(std::string why)
{
    if (why_.empty()) why_ = std::move(why);
    return false;
}

bool RecordSpool::add(const void* record, std::uint16_t tag)
{
    if (!why_.empty()) return false;
    put(buffer_, tag);
    // Every column as the store keeps it: fields element by element, then the memos.
    for (const Column& c : declaredColumns(decl_)) {
        if (c.field < 0) {
            putText(buffer_, *static_cast<const std::string*>(decl_.memoAddress(const_cast<void*>(record), c.element)));
            continue;
        }
        const SqlValue v = elementSqlValue(decl_, record, c.field, c.element);
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            put(buffer_, Integer);
            put(buffer_, *i);
        } else if (const auto* d = std::get_if<double>(&v)) {
            put(buffer_, Real);
            put(buffer_, *d);
        } else {
            put(buffer_, Text);
            putText(buffer_, std::get<std::string>(v));
        }
    }
    ++count_;
    return buffer_.size() < kBlock || flush();
}

bool RecordSpool::flush()
{
    if (buffer_.empty()) return true;
    // Made at the first flush that has bytes to write, so an unused spool makes no file.
    if (!file_) file_ = std::make_unique<ScratchFile>(folder_);
    if (!file_->write(written_, buffer_.data(), buffer_.size())) return fail(file_->why());
    written_ += buffer_.size();
    buffer_.clear();
    return true;
}

bool RecordSpool::replay(const std::function<void(void* record, std::uint16_t tag)>& each)
{
    if (!why_.empty() || !flush()) return false;
    // With nothing added, file_ is still null and must not be reached below.
    if (count_ == 0) return true;
    const std::vector<Column> columns = declaredColumns(decl_);
    // One record serves every turn, each column overwritten, so `each` must copy what it wants to
    // keep.
    const std::unique_ptr<void, void (*)(void*)> record(decl_.newRecord(), decl_.deleteRecord);
    ScratchReader in(0, written_, kBlock);
    ScratchFile& file = *file_;
    const auto unread = [this] {
        return fail(file_->why().empty() ? "The records put aside could not be read back whole." : file_->why());
    };
    std::string text;
    for (std::uint64_t n = 0; n < count_; ++n) {
        std::uint16_t tag = 0;
        if (!get(in, file, tag)) return unread();
        for (const Column& c : columns) {
            if (c.field < 0) {
                if (!in.takeText(file, *static_cast<std::string*>(decl_.memoAddress(record.get(), c.element))))
                    return unread();
                continue;
            }
            Kind kind{};
            bool ok = get(in, file, kind);
            SqlValue v;
            if (ok && kind == Integer) {
                std::int64_t i = 0;
                ok = get(in, file, i);
                v = i;
            } else if (ok && kind == Real) {
                double d = 0;
                ok = get(in, file, d);
                v = d;
            } else if (ok) {
                ok = in.takeText(file, text);
                v = text;
            }
            if (!ok) return unread();
            setElementFromSql(decl_, record.get(), c.field, c.element, v);
        }
        each(record.get(), tag);
    }
    return true;
}

}  // namespace vlk
