/*
 * Reads text files line by line and replaces files as a whole. ReplacingFile writes to a temporary
 * file beside the target and renames it over the target in commit, so the old content stays until
 * then; TextLineWriter puts encoded lines on top of it and passes on its errors. TextLineReader
 * holds the whole decoded text in memory, while TextLineStream goes through the file with a fixed
 * buffer, first to settle the encoding and then for the lines. Failures return false with a
 * message kept in the object; the readers also return false, without a message, at the end of the
 * text.
 */
#include "runtime/textlinefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "runtime/tabledecl.h"
#include "runtime/textencoding.h"
#include "runtime/useraction.h"

namespace vlk {

namespace fs = std::filesystem;

std::string encodeExternalText(std::string_view text, FileEncoding encoding)
{
    return encoding == FileEncoding::Utf8 ? std::string(text) : windows1252FromUtf8(text, '?');
}

std::string oneLine(std::string_view text)
{
    // Most texts hold no break: one copy then.
    if (text.find('\r') == std::string_view::npos && text.find('\n') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Steps over the LF of a CR LF pair while `c` still holds the CR, so the pair yields one
        // blank; "a\n\nb" yields two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return out;
}

// After a failure `bytes` is empty, never part of the file.
bool readWholeFile(const fs::path& path, std::string& bytes, std::string& error)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // A folder opens but does not read; errno says why.
    const bool failed = std::ferror(f) != 0;
    // Taken before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    if (failed) {
        bytes.clear();
        error = "cannot read " + path.string() + ": " + std::strerror(err);
        return false;
    }
    return true;
}

// Must be reached with errno still that of the failed call. Afterwards no file is open and the
// temporary one is unlinked, but error_ stays, so later calls of write and commit return false
// with the first cause.
bool ReplacingFile::fail(std::string_view what)
{
    const int err = errno;
    error_ = std::string(what) + " " + target_.string() + ": " + std::strerror(err);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    return false;
}

bool ReplacingFile::open(const fs::path& target)
{
    abandon();
    error_.clear();
    target_ = target;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // ENOENT only means that the target is new.
    if (!exists && errno != ENOENT) return fail("cannot write");
    // The rename would put a regular file in the place of a device or pipe. stat succeeded here,
    // so errno is set by hand for fail to read.
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EISDIR;
        return fail("cannot write");
    }

    // A name nobody else can have opened, in the target's folder so that the
    // rename stays on one file system.
    std::random_device random;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        char suffix[32];
        // removeAbandonedReplacements knows these files by this suffix of 5 + 16 characters; the
        // two must change together.
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x%08x", random(), random());
        temporary_ = dir / ("." + target.filename().string() + suffix);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try with new random figures.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    // The lock lasts while the file is open and tells removeAbandonedReplacements that a writer is
    // still at work; it ends with the process, even after a crash.
    if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
    if (fd_ < 0) {
        // With O_EXCL a taken name belongs to another file, so it is forgotten before fail could
        // unlink it.
        temporary_.clear();
        std::error_code ec;
        if (errno == ENOENT && !fs::is_directory(dir, ec)) {
            // Said plainly: the folder to write in is not there.
            error_ = "cannot write " + target.string() + ": the folder " + dir.string() + " does not exist";
            return false;
        }
        return fail("cannot write");
    }
    // The replacement takes over the old file's permission bits; a new target keeps 0666 less the
    // umask.
    if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) return fail("cannot write");
    return true;
}

bool ReplacingFile::write(std::string_view bytes)
{
    if (fd_ < 0) {
        if (error_.empty()) error_ = "no file is open for writing";
        return false;
    }
    // One call may take only part of the bytes, so the rest is offered again.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacingFile::commit()
{
    if (fd_ < 0) {
        if (error_.empty()) error_ = "no file is open for writing";
        return false;
    }
    if (unreadByAction()) return false;
    // Flushed before the rename, so that a crash cannot leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd_) != 0) return fail("cannot write");
    const int closed = ::close(fd_);
    // Cleared before the result is looked at, or fail would close the same descriptor number a
    // second time.
    fd_ = -1;
    if (closed != 0) return fail("cannot write");
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail("cannot replace");
    temporary_.clear();

    // Make the rename itself durable; the new file is complete either way.
    const fs::path dir = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// True means the replacement is refused: the temporary file is gone and error_ names the table, or
// "a table" when none is known.
bool ReplacingFile::unreadByAction()
{
    // A file written after a read of the same action failed may lack what
    // the read left out: the old file stays, as after a failed write.
    const std::optional<FailedRead> read = UserAction::unansweredRead();
    if (!read) return false;
    abandon();
    error_ = "cannot write " + target_.string() + ": " + (read->table ? std::string(read->table->label) : "a table")
             + " could not be read: " + read->text;
    return true;
}

// Finishes without writing a file and leaves the target alone. False when a read of the same
// action failed, since the lack of content may then come from that failure.
bool ReplacingFile::dropEmpty()
{
    abandon();
    return !unreadByAction();
}

// Harmless when nothing is open, and leaves error_ as it was.
void ReplacingFile::abandon()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

// A folder that cannot be listed ends the loop and reports no error, only the count so far.
int removeAbandonedReplacements(const fs::path& folder, std::string_view prefix)
{
    int removed = 0;
    const std::string start = "." + std::string(prefix);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ".", the target's name, ".tmp-" and sixteen hexadecimal figures.
        constexpr std::size_t Tail = 5 + 16;
        // The length test also keeps the second compare within the name. For the prefix "list",
        // the file of "list.txt" has 30 characters against 5 + 21 and passes.
        if (name.size() <= start.size() + Tail || name.compare(0, start.size(), start) != 0
            || name.compare(name.size() - Tail, 5, ".tmp-") != 0)
            continue;
        std::error_code sec;
        // A link is not followed, and a pipe, whose opening could block, is never opened.
        if (it->symlink_status(sec).type() != fs::file_type::regular) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A lock that cannot be had at once means the file is still in use, so it is passed over.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

bool TextLineReader::open(const fs::path& path)
{
    std::string bytes;
    // Emptied first, so that after a failed read next() ends at once instead of serving the
    // earlier text. It also clears error_ and therefore has to come before the read.
    setData({});
    if (!readWholeFile(path, bytes, error_)) return false;
    setData(bytes);
    return true;
}

void TextLineReader::setData(std::string_view bytes)
{
    text_ = decodeExternalText(bytes);
    pos_ = 0;
    lineNumber_ = 0;
    error_.clear();
}

bool TextLineReader::next(std::string& line)
{
    if (pos_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', pos_);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    std::string_view l(text_.data() + pos_, stop - pos_);
    if (l.ends_with('\r')) l.remove_suffix(1);
    line.assign(l);
    // A line end closes a line and opens no new one: "a\nb\n" gives two lines, just as "a\nb"
    // does.
    pos_ = end == std::string::npos ? text_.size() : end + 1;
    ++lineNumber_;
    return true;
}

// At least 4 bytes: with an empty buffer fread would return 0 and look like the end of the file.
TextLineStream::TextLineStream(std::size_t bufferBytes) : buffer_(std::max<std::size_t>(bufferBytes, 4), '\0') {}

TextLineStream::~TextLineStream()
{
    if (file_) std::fclose(file_);
}

bool TextLineStream::fail(int err)
{
    error_ = "cannot read " + path_.string() + ": " + std::strerror(err);
    atEnd_ = true;
    return false;
}

// Called once the buffer is used up; before_ then counts the file's bytes ahead of the new buffer.
// False is the end or a failure, told apart by error_.
bool TextLineStream::fill()
{
    before_ += end_;
    pos_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ > 0) return true;
    // A folder opens but does not read; errno says why.
    if (std::ferror(file_)) return fail(errno);
    return false;
}

bool TextLineStream::skipByteOrderMark()
{
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    std::string head(bom.size(), '\0');
    const std::size_t n = std::fread(head.data(), 1, head.size(), file_);
    if (std::ferror(file_)) return fail(errno);
    if (n == bom.size() && head == bom) return true;
    // No mark, or a file shorter than one: the bytes read belong to the text, so reading starts
    // over at 0.
    return std::fseek(file_, 0, SEEK_SET) == 0 || fail(errno);
}

bool TextLineStream::scanEncoding()
{
    // A character never spans a line end, but a buffer may end inside one:
    // from the last byte that may begin one, at most three bytes are kept
    // for the next buffer.
    std::string carry;
    std::string piece;
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    while (fill()) {
        piece.assign(carry).append(buffer_.data(), end_);
        std::size_t cut = piece.size();
        // A buffer ending in E2 82 is cut before the E2, and both bytes are carried over. If the
        // last three bytes are all continuations, a well-formed character is already complete and
        // nothing is carried.
        for (std::size_t back = 1; back <= 3 && back <= piece.size(); ++back)
            if (!continuation(piece[piece.size() - back])) {
                cut = piece.size() - back;
                break;
            }
        // One malformed piece settles the encoding for the whole file, so the rest is not scanned.
        if (!isValidUtf8(std::string_view(piece).substr(0, cut))) {
            utf8_ = false;
            return true;
        }
        carry.assign(piece, cut);
    }
    if (!error_.empty()) return false;
    // A character cut off by the end of the file also makes it Windows-1252.
    utf8_ = isValidUtf8(carry);
    return true;
}

bool TextLineStream::open(const fs::path& path)
{
    if (file_) std::fclose(file_);
    path_ = path;
    error_.clear();
    lineNumber_ = 0;
    pos_ = end_ = 0;
    before_ = size_ = 0;
    atEnd_ = false;
    utf8_ = true;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return fail(errno);
    if (!skipByteOrderMark() || !scanEncoding()) return false;
    std::clearerr(file_);
    std::error_code sized;
    size_ = fs::file_size(path, sized);
    if (sized) size_ = 0;
    if (std::fseek(file_, 0, SEEK_SET) != 0) return fail(errno);
    pos_ = end_ = 0;
    before_ = 0;
    if (!skipByteOrderMark()) return false;
    // Starts at 3 after a byte-order mark and at 0 without one, so that it counts in file bytes as
    // size_ does.
    before_ = static_cast<std::uint64_t>(std::ftell(file_));
    return true;
}

bool TextLineStream::next(std::string& line)
{
    if (atEnd_ || !file_) return false;
    // Enough bytes for `limit_` characters in either encoding.
    const std::size_t keep = limit_ == 0 ? std::string::npos : limit_ * 4;
    raw_.clear();
    bool any = false;
    bool ended = false;
    while (!ended) {
        if (pos_ == end_ && !fill()) {
            atEnd_ = true;
            if (!error_.empty()) return false;
            break;
        }
        any = true;
        const char* from = buffer_.data() + pos_;
        const void* lf = std::memchr(from, '\n', end_ - pos_);
        const std::size_t n = lf ? static_cast<const char*>(lf) - from : end_ - pos_;
        // The rest of a long line is read past but not stored: a limit of 10 keeps at most 40
        // bytes.
        if (raw_.size() < keep) raw_.append(from, std::min(n, keep - raw_.size()));
        pos_ += n;
        if (lf) {
            ++pos_;
            ended = true;
        }
    }
    // A last line without LF still counts, while a file ending in LF gives no extra empty line.
    if (!any) return false;
    if (raw_.ends_with('\r')) raw_.pop_back();
    line = utf8_ ? raw_ : utf8FromWindows1252(raw_);
    // Cut after decoding, since the limit counts characters: with a limit of 2, "éab" becomes
    // "éa", which is three bytes.
    if (limit_ != 0) line.resize(utf8Prefix(line, limit_).size());
    ++lineNumber_;
    return true;
}

bool TextLineWriter::open(const fs::path& target)
{
    error_.clear();
    if (file_.open(target)) return true;
    error_ = file_.error();
    return false;
}

bool TextLineWriter::writeLine(std::string_view line)
{
    if (line.find_first_of("\r\n") != std::string_view::npos) {
        error_ = "a line may not hold a line break";
        return false;
    }
    // The line end is added after the encoding and reaches the file byte for byte as the options
    // give it.
    if (file_.write(encodeExternalText(line, options_.encoding) + options_.lineEnd)) return true;
    error_ = file_.error();
    return false;
}

// Until this returns true the target keeps its old content.
bool TextLineWriter::commit()
{
    if (file_.commit()) return true;
    error_ = file_.error();
    return false;
}

bool TextLineWriter::dropEmpty()
{
    if (file_.dropEmpty()) return true;
    error_ = file_.error();
    return false;
}

}  // namespace vlk
