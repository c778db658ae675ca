// Text-line files exchanged with outside parties (breed society, scales, tag
// readers): one record per line, and the pieces the comma-separated files
// share with them.
//
// TextLineReader takes the whole file at once (for files that are small),
// decodes it with decodeExternalText (UTF-8 with or without a byte-order mark,
// else Windows-1252) and splits it at LF, dropping a CR at a line's end; a last
// line without a line end is a line, and a line end at the very end does not
// start another. Lines come back as they were, blank ones included.
// TextLineStream gives the same lines from a file of any size, holding one
// line at a time.
//
// Writing goes to a temporary file beside the target that is renamed over it
// on commit(), so the old file stays whole until the new one is, and nothing
// is left behind when a write fails or is abandoned. Lines are encoded in
// Windows-1252 by default (a character with no byte becomes '?'), one byte per
// character, so a record the caller padded to fixed widths keeps them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace vlk {

enum class FileEncoding { Windows1252, Utf8 };

// The bytes of `text` (UTF-8) as `encoding` writes them.
std::string encodeExternalText(std::string_view text, FileEncoding encoding);

// A value as one line of a file holds it: each line break (CR LF, a lone CR
// or a lone LF) becomes one blank.
std::string oneLine(std::string_view text);

// Reads the whole file into `bytes`; false, with a reason the user can read in
// `error`, when it cannot.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// A file written as a whole and put in place only on commit(). An existing
// file keeps its permission bits; a missing folder is not created, and the
// error names it. Its temporary file is locked while it is open, so that one
// a killed process left can be told from one still being written.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { abandon(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Opens a fresh temporary file beside `target`.
    bool open(const std::filesystem::path& target);
    bool write(std::string_view bytes);
    // Flushes and renames over the target. After a failure the target is as
    // it was and the temporary file is gone. Refused while a read of the
    // thread's user action failed and nobody answered for it
    // (UserAction::unansweredRead), error() naming the read's table and text:
    // the file would hold what the read left out.
    bool commit();
    // Drops the temporary file; the target is untouched.
    void abandon();
    // Drops the file of a writer that found nothing to put in place, as
    // abandon() does; false, with error() as commit() gives it, where that
    // nothing may be what a failed read of the action left out.
    bool dropEmpty();

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string_view what);
    // True, the file dropped and error() saying why, while a read of the
    // thread's user action failed unanswered.
    bool unreadByAction();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string error_;
};

// Removes the temporary files of ReplacingFile in `folder` whose target's
// name begins with `prefix` and that no process is writing any more: what a
// run killed in the middle of writing left. The number removed.
int removeAbandonedReplacements(const std::filesystem::path& folder, std::string_view prefix);

class TextLineReader {
public:
    // False, with error(), when the file cannot be read.
    bool open(const std::filesystem::path& path);
    // The bytes a file would hold.
    void setData(std::string_view bytes);

    // The next line without its line end; false at the end.
    bool next(std::string& line);
    // The line just read, counting from 1.
    int lineNumber() const { return lineNumber_; }
    const std::string& error() const { return error_; }

private:
    std::string text_;
    std::size_t pos_ = 0;
    int lineNumber_ = 0;
    std::string error_;
};

// The lines of a file read as TextLineReader reads them, a buffer at a time:
// the memory it takes does not grow with the file. Whether the file is UTF-8
// is settled over the whole file before the first line is given (a first read
// through it), so every line is decoded as the whole file would be.
class TextLineStream {
public:
    explicit TextLineStream(std::size_t bufferBytes = 1 << 16);
    ~TextLineStream();
    TextLineStream(const TextLineStream&) = delete;
    TextLineStream& operator=(const TextLineStream&) = delete;

    // False, with error(), when the file cannot be read.
    bool open(const std::filesystem::path& path);
    // Each line is given with at most its first `chars` characters (0, the
    // default: whole); the rest of a longer line is read past, not held.
    void limitLines(std::size_t chars) { limit_ = chars; }

    // The next line without its line end; false at the end, or when the file
    // could not be read on (error() then says why).
    bool next(std::string& line);
    int lineNumber() const { return lineNumber_; }
    // The bytes of the file the lines given so far came from (their line
    // ends included), and the file's size as it was opened: what a bar
    // following the read spans.
    std::uint64_t bytesRead() const { return before_ + pos_; }
    std::uint64_t size() const { return size_; }
    bool isUtf8() const { return utf8_; }
    const std::string& error() const { return error_; }

private:
    bool fail(int err);
    // The next buffer of the file into buffer_; false at the end or on failure.
    bool fill();
    bool scanEncoding();
    bool skipByteOrderMark();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t limit_ = 0;
    std::uint64_t before_ = 0;   // the file's bytes ahead of buffer_
    std::uint64_t size_ = 0;
    bool utf8_ = true;
    bool atEnd_ = false;
    int lineNumber_ = 0;
    std::string raw_;
    std::string error_;
};

struct TextLineWriteOptions {
    FileEncoding encoding = FileEncoding::Windows1252;
    std::string lineEnd = "\r\n";
};

class TextLineWriter {
public:
    explicit TextLineWriter(TextLineWriteOptions options = {}) : options_(std::move(options)) {}

    bool open(const std::filesystem::path& target);
    // Writes the line as given followed by the line end. A line holding a CR
    // or LF is refused, as it would read back as more than one record.
    bool writeLine(std::string_view line);
    bool commit();
    // Drops what was written; also done when the writer is destroyed uncommitted.
    void abandon() { file_.abandon(); }
    // ReplacingFile::dropEmpty.
    bool dropEmpty();

    const std::string& error() const { return error_; }

private:
    TextLineWriteOptions options_;
    ReplacingFile file_;
    std::string error_;
};

}  // namespace vlk
