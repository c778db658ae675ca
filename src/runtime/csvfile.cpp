#include "runtime/csvfile.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/textencoding.h"

namespace vlk {

namespace {

void checkSeparator(char separator)
{
    // Decoded text is UTF-8, where a byte above 0x7F is part of a character.
    if (separator == '"' || separator == '\r' || separator == '\n' || static_cast<unsigned char>(separator) > 0x7F)
        throw std::invalid_argument("fields cannot be separated by a quote, a line end or a non-ASCII byte");
}

}  // namespace

CsvReader::CsvReader(char separator) : separator_(separator) { checkSeparator(separator); }

bool CsvReader::open(const std::filesystem::path& path)
{
    std::string bytes;
    setData({});
    if (!readWholeFile(path, bytes, error_)) {
        pos_ = text_.size();
        return false;
    }
    setData(bytes);
    return true;
}

void CsvReader::setData(std::string_view bytes)
{
    text_ = decodeExternalText(bytes);
    pos_ = 0;
    line_ = 1;
    lineNumber_ = 0;
    error_.clear();
}

bool CsvReader::fail(int line, std::size_t column, std::string_view what)
{
    error_ = "line " + std::to_string(line) + ": column " + std::to_string(column) + ": " + std::string(what);
    pos_ = text_.size();
    return false;
}

void CsvReader::skipBlankLines()
{
    while (pos_ < text_.size()) {
        std::size_t i = pos_;
        while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\r') && text_[i] != separator_)
            ++i;
        if (i < text_.size() && text_[i] != '\n') return;
        pos_ = i < text_.size() ? i + 1 : i;
        if (i < text_.size()) ++line_;
    }
}

bool CsvReader::next(std::vector<std::string>& fields)
{
    fields.clear();
    if (!error_.empty()) return false;
    skipBlankLines();
    if (pos_ >= text_.size()) return false;
    lineNumber_ = line_;
    if (readRecord(fields)) return true;
    fields.clear();
    return false;
}

bool CsvReader::readRecord(std::vector<std::string>& fields)
{
    const std::string_view t = text_;
    const std::size_t end = t.size();
    for (;;) {
        const std::size_t column = fields.size() + 1;
        std::string field;
        if (pos_ < end && t[pos_] == '"') {
            const int opened = line_;
            ++pos_;
            for (;;) {
                const std::size_t q = t.find('"', pos_);
                if (q == std::string_view::npos) return fail(opened, column, "the quoted text is not closed");
                line_ += static_cast<int>(std::count(t.begin() + static_cast<std::ptrdiff_t>(pos_),
                                                     t.begin() + static_cast<std::ptrdiff_t>(q), '\n'));
                field.append(t.substr(pos_, q - pos_));
                pos_ = q + 1;
                if (pos_ < end && t[pos_] == '"') {
                    field += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            fields.push_back(std::move(field));
            if (pos_ >= end) return true;
            if (t[pos_] == separator_) {
                ++pos_;
                continue;
            }
            if (t[pos_] == '\r' && (pos_ + 1 == end || t[pos_ + 1] == '\n')) ++pos_;
            if (pos_ >= end) return true;
            if (t[pos_] == '\n') {
                ++pos_;
                ++line_;
                return true;
            }
            return fail(line_, column, "text after the closing quote");
        }

        std::size_t stop = pos_;
        while (stop < end && t[stop] != separator_ && t[stop] != '\n') {
            if (t[stop] == '"') return fail(line_, column, "a quote inside unquoted text");
            ++stop;
        }
        std::string_view value = t.substr(pos_, stop - pos_);
        const bool lastOfRecord = stop >= end || t[stop] == '\n';
        if (lastOfRecord && value.ends_with('\r')) value.remove_suffix(1);
        fields.emplace_back(value);
        pos_ = stop < end ? stop + 1 : end;
        if (!lastOfRecord) continue;
        if (stop < end) ++line_;
        return true;
    }
}

CsvWriter::CsvWriter(CsvWriteOptions options) : options_(std::move(options)) { checkSeparator(options_.separator); }

bool CsvWriter::open(const std::filesystem::path& target)
{
    record_.clear();
    recordStarted_ = false;
    error_.clear();
    if (file_.open(target)) return true;
    error_ = file_.error();
    return false;
}

void CsvWriter::addField(std::string_view value, bool quoted)
{
    if (recordStarted_) record_ += options_.separator;
    recordStarted_ = true;
    const char special[] = {'"', '\r', '\n', options_.separator};
    const bool mustQuote = value.find_first_of(std::string_view(special, sizeof special)) != std::string_view::npos;
    if (!(quoted || options_.quoteAll || mustQuote)) {
        record_.append(value);
        return;
    }
    record_ += '"';
    for (char c : value) {
        if (c == '"') record_ += '"';
        record_ += c;
    }
    record_ += '"';
}

bool CsvWriter::endRecord()
{
    if (!recordStarted_) {
        error_ = "a record needs at least one field";
        return false;
    }
    // A lone empty field would make a blank line, which reads as no record.
    if (record_.empty()) record_ = "\"\"";
    const std::string bytes = encodeExternalText(record_, options_.encoding) + options_.lineEnd;
    record_.clear();
    recordStarted_ = false;
    if (file_.write(bytes)) return true;
    error_ = file_.error();
    return false;
}

bool CsvWriter::writeRecord(const std::vector<std::string>& fields)
{
    for (const std::string& f : fields) addText(f);
    return endRecord();
}

bool CsvWriter::commit()
{
    if (recordStarted_ && !endRecord()) return false;
    if (file_.commit()) return true;
    error_ = file_.error();
    return false;
}

void CsvWriter::abandon()
{
    record_.clear();
    recordStarted_ = false;
    file_.abandon();
}

}  // namespace vlk
