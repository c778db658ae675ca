/*
 * Turns separated text into records of fields and back. The reader holds decoded UTF-8 in text_
 * and consumes it from pos_: next() skips blank lines and lets readRecord() parse one record; when
 * that runs past the text held, more() appends a block and the record is parsed again from its
 * start. Call open() or setData() first; once error_ is set, next() yields nothing until one of
 * them clears it. The writer gathers fields in record_, endRecord() encodes and writes them, and
 * commit() finishes the file.
 */
#include "runtime/csvfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The length of `s` without a UTF-8 character its end cuts off.
std::size_t wholeCharacters(std::string_view s)
{
    const std::size_t n = s.size();
    std::size_t back = 0;
    while (back < 3 && back < n && (static_cast<unsigned char>(s[n - 1 - back]) & 0xC0) == 0x80) ++back;
    // Nothing but continuation bytes, or an empty text: no lead byte is in sight, so nothing is
    // held back.
    if (back == n) return n;
    const unsigned char lead = static_cast<unsigned char>(s[n - 1 - back]);
    // The length the lead byte promises. For the bytes 61 E2 82, back is 1 and E2 promises 3 bytes
    // where 2 are present, so 3 - 1 - 1 = 1 byte is whole. A byte that can lead nothing counts as
    // 1, so broken text is passed on to the validity check instead of being held back.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    return length > back + 1 ? n - back - 1 : n;
}

}  // namespace

// A block of 0 bytes would read nothing, which readBlock() takes for the end of the file, hence at
// least 1.
CsvReader::CsvReader(char separator, std::size_t blockSize)
    : separator_(separator), blockSize_(std::max<std::size_t>(blockSize, 1))
{
    checkSeparator(separator);
}

bool CsvReader::startOfText()
{
    char head[3] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, file_.get());
    // A file shorter than three bytes cannot match the mark and starts at 0.
    textStart_ = std::string_view(head, n) == kBom ? static_cast<long>(kBom.size()) : 0;
    return std::fseek(file_.get(), textStart_, SEEK_SET) == 0;
}

bool CsvReader::open(const std::filesystem::path& path)
{
    // Closes a file read earlier and clears its carry, position, line count and error; the loop
    // below relies on error_ being empty.
    setData({});
    path_ = path;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        error_ = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // The whole file decides its encoding, as a text-line file's.
    std::string block;
    std::string tail;
    bool valid = true;
    if (!startOfText()) error_ = "cannot read " + path.string() + ": " + std::strerror(errno);
    while (error_.empty() && readBlock(block)) {
        // Once invalid, the text is no longer looked at, but reading goes on so that a read error
        // further along still makes open() fail.
        if (!valid) continue;
        tail += block;
        const std::size_t whole = wholeCharacters(tail);
        valid = isValidUtf8(std::string_view(tail).substr(0, whole));
        // Keeps only a character cut off by the block's end: with C3 last in one block and A9
        // first in the next, the two are judged together.
        tail.erase(0, whole);
    }
    if (!error_.empty()) {
        file_.reset();
        return false;
    }
    // Bytes still in tail are a character the file never completes, so the file is not taken as
    // UTF-8.
    utf8_ = valid && tail.empty();
    if (std::fseek(file_.get(), textStart_, SEEK_SET) != 0) {
        error_ = "cannot read " + path.string() + ": " + std::strerror(errno);
        file_.reset();
        return false;
    }
    atEnd_ = false;
    return true;
}

void CsvReader::setData(std::string_view bytes)
{
    file_.reset();
    atEnd_ = true;
    carry_.clear();
    text_ = decodeExternalText(bytes);
    pos_ = 0;
    line_ = 1;
    lineNumber_ = 0;
    error_.clear();
}

bool CsvReader::readBlock(std::string& block)
{
    block.resize(blockSize_);
    const std::size_t n = std::fread(block.data(), 1, blockSize_, file_.get());
    block.resize(n);
    // A short block still counts; the end or a failure is told by a read that yields no bytes.
    if (n > 0) return true;
    if (std::ferror(file_.get()) != 0) error_ = "cannot read " + path_.string() + ": " + std::strerror(errno);
    return false;
}

bool CsvReader::more()
{
    if (atEnd_) return false;
    // Moves the text held, so a view into text_ does not survive this call.
    text_.erase(0, pos_);
    pos_ = 0;
    std::string block;
    if (!readBlock(block)) {
        atEnd_ = true;
        file_.reset();
        text_ += carry_;   // a character cut off by the file's own end
        carry_.clear();
        // True at the file's end too: the caller must look at the text once more, now with atEnd_
        // set.
        return error_.empty();
    }
    // Each Windows-1252 character is one byte, so a block's end cannot cut one and carry_ is not
    // needed.
    if (!utf8_) {
        text_ += utf8FromWindows1252(block);
        return true;
    }
    carry_ += block;
    const std::size_t whole = wholeCharacters(carry_);
    text_.append(carry_, 0, whole);
    carry_.erase(0, whole);
    return true;
}

bool CsvReader::fail(int line, std::size_t column, std::string_view what)
{
    error_ = "line " + std::to_string(line) + ": column " + std::to_string(column) + ": " + std::string(what);
    pos_ = text_.size();
    return false;
}

void CsvReader::skipBlankLines()
{
    for (;;) {
        std::size_t i = pos_;
        // A blank that is itself the separator is not skipped: with tab as separator, a line of
        // two tabs is a record of three empty fields.
        while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\r') && text_[i] != separator_)
            ++i;
        if (i >= text_.size()) {
            if (more()) continue;   // the blanks so far are read again with what follows
            if (i > pos_) ++blankLines_;   // the last line, blanks without a line end
            pos_ = text_.size();
            return;
        }
        // The line holds text, and pos_ still stands before its leading blanks, which belong to
        // the first field.
        if (text_[i] != '\n') return;
        pos_ = i + 1;
        ++line_;
        ++blankLines_;
    }
}

bool CsvReader::next(std::vector<std::string>& fields)
{
    fields.clear();
    blankLines_ = 0;
    if (!error_.empty()) return false;
    skipBlankLines();
    if (!error_.empty() || pos_ >= text_.size()) return false;
    lineNumber_ = line_;
    const int startLine = line_;
    const auto tooLong = [&] {
        line_ = startLine;
        fields.clear();
        return fail(line_, 1, "a record longer than " + std::to_string(kLongestCsvRecord >> 20) + " MiB");
    };
    for (;;) {
        const std::size_t start = pos_;
        const Parse parsed = readRecord(fields);
        // The length is counted in decoded bytes, with quotes, separators and the line end
        // included.
        if (parsed == Parse::Done) return pos_ - start <= kLongestCsvRecord || tooLong();
        fields.clear();
        if (parsed == Parse::Failed) return false;
        // The record goes on past what was read: read it again with more.
        line_ = startLine;
        if (text_.size() - pos_ > kLongestCsvRecord) return tooLong();
        // more() also returns false when nothing is left to read, so only error_ tells a failed
        // read apart.
        if (!more() && !error_.empty()) return false;
    }
}

CsvReader::Parse CsvReader::readRecord(std::vector<std::string>& fields)
{
    const std::string_view t = text_;
    const std::size_t end = t.size();
    const std::size_t start = pos_;
    const bool last = atEnd_;   // nothing follows what is read
    const auto needMore = [&] {
        // Only the position is put back here; next() restores line_ and clears the fields before
        // the record is parsed again.
        pos_ = start;
        return Parse::NeedMore;
    };
    const auto failed = [&](int line, std::size_t column, std::string_view what) {
        fail(line, column, what);
        return Parse::Failed;
    };
    for (;;) {
        const std::size_t column = fields.size() + 1;
        std::string field;
        if (pos_ < end && t[pos_] == '"') {
            const int opened = line_;
            ++pos_;
            for (;;) {
                const std::size_t q = t.find('"', pos_);
                if (q == std::string_view::npos) {
                    if (!last) return needMore();
                    return failed(opened, column, "the quoted text is not closed");
                }
                line_ += static_cast<int>(std::count(t.begin() + static_cast<std::ptrdiff_t>(pos_),
                                                     t.begin() + static_cast<std::ptrdiff_t>(q), '\n'));
                field.append(t.substr(pos_, q - pos_));
                pos_ = q + 1;
                // A quote at the end of the text held may be the first half of a doubled one,
                // which only the next block can tell.
                if (pos_ >= end && !last) return needMore();
                if (pos_ < end && t[pos_] == '"') {
                    field += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            fields.push_back(std::move(field));
            if (pos_ >= end) return Parse::Done;
            if (t[pos_] == separator_) {
                ++pos_;
                continue;
            }
            // Likewise a CR here may be half of a CRLF.
            if (t[pos_] == '\r' && pos_ + 1 == end && !last) return needMore();
            if (t[pos_] == '\r' && (pos_ + 1 == end || t[pos_ + 1] == '\n')) ++pos_;
            if (pos_ >= end) return Parse::Done;
            if (t[pos_] == '\n') {
                ++pos_;
                ++line_;
                return Parse::Done;
            }
            return failed(line_, column, "text after the closing quote");
        }

        std::size_t stop = pos_;
        // After a last separator this stops at once and yields an empty field, so "a," at the end
        // of the text gives two fields.
        while (stop < end && t[stop] != separator_ && t[stop] != '\n') {
            if (t[stop] == '"') return failed(line_, column, "a quote inside unquoted text");
            ++stop;
        }
        if (stop >= end && !last) return needMore();
        std::string_view value = t.substr(pos_, stop - pos_);
        const bool lastOfRecord = stop >= end || t[stop] == '\n';
        // Only the CR directly before the line end or the end of the text goes; one elsewhere in
        // the field is kept.
        if (lastOfRecord && value.ends_with('\r')) value.remove_suffix(1);
        fields.emplace_back(value);
        pos_ = stop < end ? stop + 1 : end;
        if (!lastOfRecord) continue;
        if (stop < end) ++line_;
        return Parse::Done;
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
    // Whether a field came before is told by the flag, not by record_ being empty: an empty bare
    // field followed by b must give ",b".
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
        // Doubles an inner quote, so a"b is written as "a""b".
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
    // The line end is added after encoding, so its bytes are written exactly as the options give
    // them.
    const std::string bytes = encodeExternalText(record_, options_.encoding) + options_.lineEnd;
    // Cleared before the write, so a record that fails to be written is not joined to the next
    // one.
    record_.clear();
    recordStarted_ = false;
    if (file_.write(bytes)) return true;
    error_ = file_.error();
    return false;
}

bool CsvWriter::writeRecord(const std::vector<std::string>& fields)
{
    // Fields already added to an unfinished record stay in front of these; with none pending, an
    // empty list is refused by endRecord().
    for (const std::string& f : fields) addText(f);
    return endRecord();
}

bool CsvWriter::commit()
{
    // If the pending record cannot be written, the file is not put in place.
    if (recordStarted_ && !endRecord()) return false;
    if (file_.commit()) return true;
    error_ = file_.error();
    return false;
}

bool CsvWriter::dropEmpty()
{
    abandon();
    if (file_.dropEmpty()) return true;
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
