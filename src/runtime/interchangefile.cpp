/*
 * Moves records between memory and an outside text file one at a time, through either a text-line
 * stream or a comma-separated one. open() flattens the declaration into columns_, one entry per
 * field element, and creates just the one of the four optional streams that the kind and mode call
 * for. read() and write() walk columns_ in that order, so place i in a line and columns_[i] are
 * the same field element. decl_ marks the file as open and is set last, once the stream is ready.
 * fail() keeps the text for error() and hands back the code.
 */
#include "runtime/interchangefile.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>
#include <variant>

#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/textencoding.h"

namespace vlk {

namespace fs = std::filesystem;

namespace {

bool isText(FieldType t) { return t == FieldType::STRING || t == FieldType::CSTRING; }

bool isReal(FieldType t) { return t == FieldType::SREAL || t == FieldType::REAL || t == FieldType::BFLOAT4; }

// An empty string counts as blank too, since find_first_not_of then finds nothing.
bool isBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

template <class T>
std::string shortest(T value)
{
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // r.ec needs no check.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace

InterchangeFile::Kind InterchangeFile::kindOf(const TableDecl& decl)
{
    // A lone text array is still Csv: with two elements, elements() is 2 and each gets its own
    // column.
    return decl.fields.size() == 1 && decl.fields[0].elements() == 1 && isText(decl.fields[0].type) ? Kind::TextLine
                                                                                                      : Kind::Csv;
}

int InterchangeFile::fail(int code, std::string text)
{
    error_ = std::move(text);
    return code;
}

int InterchangeFile::open(const TableDecl& decl, const fs::path& path, Mode mode, const InterchangeOptions& options)
{
    // Drops whatever was open before, an uncommitted write included, so each failing return below
    // leaves isOpen() false.
    close();
    error_.clear();
    if (decl.location != Location::Import && decl.location != Location::Export)
        return fail(ErrorCode::DataError, std::string(decl.label) + " is not an import or export table");

    kind_ = kindOf(decl);
    mode_ = mode;
    columns_.clear();
    // Elements count from 0 through the whole array: a 2 by 3 field adds six entries, elements 0
    // to 5, before the next field starts.
    for (std::size_t f = 0; f < decl.fields.size(); ++f)
        for (int e = 0; e < decl.fields[f].elements(); ++e) columns_.push_back({static_cast<int>(f), e});

    if (mode == Mode::Write) {
        bool opened;
        std::string why;
        if (kind_ == Kind::TextLine) {
            linesOut_.emplace(TextLineWriteOptions{.encoding = options.encoding});
            opened = linesOut_->open(path);
            why = linesOut_->error();
        } else {
            csvOut_.emplace(CsvWriteOptions{
                .separator = options.separator, .quoteAll = options.quoteAll, .encoding = options.encoding});
            opened = csvOut_->open(path);
            why = csvOut_->error();
        }
        if (!opened) {
            // The message was copied into `why` beforehand, as close() destroys the writer that
            // holds it.
            close();
            return fail(ErrorCode::AccessDenied, why);
        }
        // Only the address is kept, so the declaration must outlive the open file.
        decl_ = &decl;
        return 0;
    }

    std::error_code ec;
    // A path whose state cannot be determined is not counted as missing. It goes on to the open
    // below, and if that fails the answer is AccessDenied, not NoFile.
    const bool missing = !fs::exists(path, ec) && !ec;
    if (missing && !decl.create)
        return fail(ErrorCode::NoFile, "cannot read " + path.string() + ": the file does not exist");
    bool opened = true;
    std::string why;
    if (kind_ == Kind::TextLine) {
        linesIn_.emplace();
        // For a missing file the reader stays unopened, and read() depends on its next() then
        // giving nothing.
        if (!missing) opened = linesIn_->open(path);
        why = linesIn_->error();
    } else {
        csvIn_.emplace(options.separator);
        if (!missing) opened = csvIn_->open(path);
        why = csvIn_->error();
    }
    if (!opened) {
        close();
        return fail(ErrorCode::AccessDenied, why);
    }
    decl_ = &decl;
    return 0;
}

// Splits the running element number back into row and place. With dim2 = 3, element 4 gives 4 / 3
// + 1 = 2 and 4 % 3 + 1 = 2, so the name ends in "[2,2]".
std::string InterchangeFile::columnName(std::size_t column) const
{
    const Column& c = columns_[column];
    const FieldDecl& f = decl_->fields[static_cast<std::size_t>(c.field)];
    std::string name(f.name);
    // Elements numbered from 1, as the system's arrays are.
    if (f.dim2 > 1)
        name += "[" + std::to_string(c.element / f.dim2 + 1) + "," + std::to_string(c.element % f.dim2 + 1) + "]";
    else if (f.dim1 > 1)
        name += "[" + std::to_string(c.element + 1) + "]";
    return name;
}

int InterchangeFile::columnError(std::size_t column, std::string_view what)
{
    return fail(ErrorCode::InvalidValue, "line " + std::to_string(lineNumber_) + ": column "
                                             + std::to_string(column + 1) + " (" + columnName(column)
                                             + "): " + std::string(what));
}

bool InterchangeFile::setColumn(void* record, const Column& c, const std::string& value, std::string& why)
{
    const FieldDecl& f = decl_->fields[static_cast<std::size_t>(c.field)];
    if (isText(f.type)) return setFieldValue(*decl_, record, c.field, c.element, value);

    const std::string_view number = trimmed(value);
    if (number.empty()) return true;
    if (isReal(f.type)) {
        // Reals may come with an exponent, which decimal text has not.
        double v = 0;
        // from_chars reads "1.5e3" as 1500, but it also stops quietly at the first bad character
        // and accepts "inf", hence the tests of r.ptr and isfinite. What fails here still goes
        // through the decimal steps below, which supply the message.
        const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
        if (r.ec == std::errc() && r.ptr == number.data() + number.size() && std::isfinite(v))
            return setFieldValue(*decl_, record, c.field, c.element, v);
    }
    // Parsing first keeps two refusals apart: text that is no number, and a number the field
    // cannot take.
    if (!Decimal::parse(number)) {
        why = "\"" + value + "\" is not a number";
        return false;
    }
    if (setFieldValue(*decl_, record, c.field, c.element, std::string(number))) return true;
    why = std::string(number) + " does not fit the field";
    return false;
}

int InterchangeFile::read(void* record)
{
    if (!decl_ || mode_ != Mode::Read) return fail(ErrorCode::DataError, "the file is not open for reading");
    // Blank number columns and columns a short line lacks store nothing, so without this the
    // previous record's values would show through.
    clearRecord(*decl_, record);

    if (kind_ == Kind::TextLine) {
        std::string line;
        do {
            if (!linesIn_->next(line)) return ErrorCode::NoRecord;
        } while (isBlank(line));
        lineNumber_ = linesIn_->lineNumber();
        setFieldValue(*decl_, record, 0, 0, line);
        return 0;
    }

    if (!csvIn_->next(fields_)) {
        // next() returns false both at the end and on a malformed line; failed() tells them apart.
        if (csvIn_->failed()) return fail(ErrorCode::DataError, csvIn_->error());
        return ErrorCode::NoRecord;
    }
    lineNumber_ = csvIn_->lineNumber();
    // Checked before anything is stored, so the record is still cleared and the loop below cannot
    // index past the end of columns_.
    if (fields_.size() > columns_.size())
        return fail(ErrorCode::DataError, "line " + std::to_string(lineNumber_) + ": " + std::to_string(fields_.size())
                                              + " columns where " + std::string(decl_->label) + " has "
                                              + std::to_string(columns_.size()));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        std::string why;
        if (!setColumn(record, columns_[i], fields_[i], why)) {
            // The columns before this one are already stored; clearing again keeps half a record
            // from reaching the caller.
            clearRecord(*decl_, record);
            return columnError(i, why);
        }
    }
    return 0;
}

int InterchangeFile::write(const void* record)
{
    if (!decl_ || mode_ != Mode::Write) return fail(ErrorCode::DataError, "the file is not open for writing");

    if (kind_ == Kind::TextLine) {
        const FieldDecl& f = decl_->fields[0];
        const auto text = std::get<std::string>(getFieldValue(*decl_, record, 0));
        const std::string_view line = utf8Prefix(text, f.textLength());
        // A break inside the text would read back as two records.
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return fail(ErrorCode::InvalidValue, std::string(f.name) + " holds a line break");
        if (!linesOut_->writeLine(line)) return fail(ErrorCode::AccessDenied, linesOut_->error());
        return 0;
    }

    // Every column is formatted before any is written, so a refused record
    // leaves nothing behind.
    std::vector<std::pair<std::string, bool>> out;
    out.reserve(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const FieldDecl& f = decl_->fields[static_cast<std::size_t>(c.field)];
        const FieldValue v = getFieldValue(*decl_, record, c.field, c.element);
        if (isText(f.type)) {
            out.emplace_back(assignString(std::get<std::string>(v), f.textLength()), true);
        } else if (f.type == FieldType::DECIMAL) {
            const auto fitted = std::get<Decimal>(v).tryFitted({f.digits, f.places});
            if (!fitted) return fail(ErrorCode::InvalidValue, "column " + std::to_string(i + 1) + " (" + columnName(i)
                                                                  + "): " + std::get<Decimal>(v).toString()
                                                                  + " does not fit the field");
            out.emplace_back(fitted->toString(), false);
        } else if (f.type == FieldType::REAL) {
            out.emplace_back(shortest(std::get<double>(v)), false);
        } else if (isReal(f.type)) {
            // REAL was taken by the branch above, so this is SREAL or BFLOAT4. Narrowing to float
            // first keeps the text to the digits a float holds: 0.1 comes out as "0.1", where the
            // same float widened to double would give "0.10000000149011612".
            out.emplace_back(shortest(static_cast<float>(std::get<double>(v))), false);
        } else {
            out.emplace_back(std::to_string(std::get<std::int64_t>(v)), false);
        }
    }
    for (const auto& [text, quoted] : out) csvOut_->addField(text, quoted);
    if (!csvOut_->endRecord()) return fail(ErrorCode::AccessDenied, csvOut_->error());
    return 0;
}

// A successful commit of a written file closes it, so a second call reports DataError. After a
// failed one the writer is still there, until close() drops it. A file being read stays open.
int InterchangeFile::commit()
{
    if (!decl_) return fail(ErrorCode::DataError, "the file is not open");
    if (mode_ == Mode::Read) return 0;
    const bool done = kind_ == Kind::TextLine ? linesOut_->commit() : csvOut_->commit();
    if (!done) return fail(ErrorCode::AccessDenied, kind_ == Kind::TextLine ? linesOut_->error() : csvOut_->error());
    close();
    return 0;
}

// error_ is left alone, so the last message can still be read after closing. columns_, kind_ and
// mode_ keep their values too, until open() sets them anew.
void InterchangeFile::close()
{
    decl_ = nullptr;
    csvIn_.reset();
    csvOut_.reset();
    linesIn_.reset();
    linesOut_.reset();
    fields_.clear();
    lineNumber_ = 0;
}

}  // namespace vlk
