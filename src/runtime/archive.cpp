/*
 * Writes zip archives, whole or cut into numbered volumes, and lists, checks and extracts them
 * through libarchive's callbacks. When writing, writeZip() feeds each source file to libarchive,
 * whose output goes through sinkWrite() into a VolumeSink; the pieces take their real names only
 * in commit(), after the archive is closed. When reading, JoinedFile presents the volumes as one
 * seekable stream and ArchiveReader steps through its entries. Checking and extracting first pass
 * over the headers alone, so that names, duplicates and sizes are judged before data is read. Work
 * that can throw runs inside guarded().
 */
#include "runtime/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>

#include "runtime/procedurehalted.h"
#include "runtime/textlinefile.h"

namespace fs = std::filesystem;

namespace vlk {

namespace {

// Used for libarchive's output blocks, for reading source files and for reading archive pieces.
constexpr std::size_t kBufferSize = 64 * 1024;

// The message is the fixed text for the failure, followed by a colon and the detail; an empty
// detail leaves the fixed text alone, without the colon.
ArchiveResult failed(ArchiveFailure failure, std::string_view detail)
{
    ArchiveResult result;
    result.failure = failure;
    result.message = std::string(archiveFailureText(failure));
    if (!detail.empty()) result.message += ": " + std::string(detail);
    return result;
}

ArchiveResult cancelled() { return failed(ArchiveFailure::Cancelled, {}); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string systemError(int err) { return std::strerror(err); }

// Changes only a to z, whatever the locale. Bytes of UTF-8 letters stay as they are, so two names
// that differ in the case of an accented letter count as different.
std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Closes a file descriptor when it goes out of scope.
struct FdGuard {
    int fd = -1;
    ~FdGuard()
    {
        if (fd >= 0) ::close(fd);
    }
};

// ---------------------------------------------------------------- writing

// Receives the zip stream and spreads it over one file or over volumes, each
// kept under a temporary name until commit().
class VolumeSink {
public:
    // A volumeSize of 0 means one file of any length, under the target's own name.
    VolumeSink(fs::path target, std::uint64_t volumeSize) : target_(std::move(target)), volumeSize_(volumeSize) {}

    // Cuts the data at volume borders. With a volume size of 100, a single write of 250 bytes
    // fills pieces of 100, 100 and 50; the next write goes on in the third piece until it holds
    // 100.
    bool write(const char* data, std::size_t size)
    {
        while (size > 0) {
            // A full piece is followed by a new one only when more bytes arrive. A stream that
            // ends exactly on a border so leaves no empty last volume, which JoinedFile::open()
            // would refuse.
            if (pieces_.empty() || (volumeSize_ > 0 && pieceSize_ == volumeSize_)) {
                if (!startPiece()) return false;
            }
            std::size_t n = size;
            if (volumeSize_ > 0) n = static_cast<std::size_t>(std::min<std::uint64_t>(n, volumeSize_ - pieceSize_));
            if (!pieces_.back()->write(std::string_view(data, n))) {
                error_ = pieces_.back()->error();
                return false;
            }
            pieceSize_ += n;
            data += n;
            size -= n;
        }
        return true;
    }

    // Puts every piece in place; an empty stream still makes one (empty) piece.
    bool commit(std::vector<fs::path>& paths)
    {
        // Call this only once the archive has been closed, since closing still sends bytes to
        // write(). The paths are added in volume order.
        if (pieces_.empty() && !startPiece()) return false;
        for (auto& piece : pieces_) {
            if (!piece->commit()) {
                error_ = piece->error();
                return false;
            }
            paths.push_back(piece->target());
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool startPiece()
    {
        // Volumes count from 1, so the first piece, made while pieces_ is still empty, gets
        // ".001".
        const fs::path path = volumeSize_ > 0 ? archiveVolumePath(target_, static_cast<int>(pieces_.size()) + 1) : target_;
        auto piece = std::make_unique<ReplacingFile>();
        if (!piece->open(path)) {
            error_ = piece->error();
            return false;
        }
        pieces_.push_back(std::move(piece));
        pieceSize_ = 0;
        return true;
    }

    fs::path target_;
    std::uint64_t volumeSize_;
    std::uint64_t pieceSize_ = 0;
    // Uncommitted pieces remove their temporary files when destroyed.
    std::vector<std::unique_ptr<ReplacingFile>> pieces_;
    std::string error_;
};

// libarchive's write callback. It reports the whole length as taken, because write() has either
// stored everything or failed. The sink's error is put on the archive, where archiveError() finds
// it for the message.
la_ssize_t sinkWrite(struct archive* a, void* data, const void* buffer, size_t length)
{
    auto* sink = static_cast<VolumeSink*>(data);
    if (!sink->write(static_cast<const char*>(buffer), length)) {
        // The text is passed as an argument and not as the format, since a percent sign in a path
        // would otherwise be read as a conversion.
        archive_set_error(a, EIO, "%s", sink->error().c_str());
        return -1;
    }
    return static_cast<la_ssize_t>(length);
}

struct WriteArchiveDeleter {
    void operator()(struct archive* a) const { archive_write_free(a); }
};
struct ReadArchiveDeleter {
    void operator()(struct archive* a) const { archive_read_free(a); }
};
struct EntryDeleter {
    void operator()(struct archive_entry* e) const { archive_entry_free(e); }
};

ArchiveFailure failureOf(struct archive* a)
{
    return archive_errno(a) == ENOMEM ? ArchiveFailure::OutOfMemory : ArchiveFailure::Fatal;
}

std::string archiveError(struct archive* a)
{
    // libarchive returns null when it has no error text, and a std::string must not be built from
    // null.
    const char* text = archive_error_string(a);
    return text ? text : "unknown error";
}

// Runs before the target is touched, so a bad request leaves nothing behind. The sum in `total`
// serves the progress display only; the size stored for each entry is taken afresh when its file
// is opened.
ArchiveResult checkSources(const std::vector<ArchiveSource>& sources, std::uint64_t& total)
{
    std::set<std::string> seen;
    total = 0;
    for (const ArchiveSource& source : sources) {
        if (!isPlainEntryName(source.name))
            return failed(ArchiveFailure::BadRequest, "the entry name \"" + source.name + "\" is not a plain file name");
        // Compared without regard to ASCII case, as listEntries() does when reading: "Data.txt"
        // and "DATA.TXT" in one archive would be refused there.
        if (!seen.insert(upperAscii(source.name)).second)
            return failed(ArchiveFailure::BadRequest, "the entry name \"" + source.name + "\" is given twice");
        std::error_code ec;
        const auto size = fs::file_size(source.file, ec);
        if (ec) return failed(ArchiveFailure::Fatal, "cannot read the file " + quoted(source.file) + ": " + ec.message());
        total += size;
    }
    return {};
}

ArchiveResult writeZip(const fs::path& target, const std::vector<ArchiveSource>& sources, std::uint64_t volumeSize,
                       std::vector<fs::path>& written, const ArchiveProgressFn& progress)
{
    written.clear();
    std::uint64_t total = 0;
    if (ArchiveResult checked = checkSources(sources, total); !checked) return checked;

    // Must be declared before the archive so that it is destroyed after it: freeing an archive
    // that was not closed makes libarchive close it, which can still call sinkWrite() with this
    // sink.
    VolumeSink sink(target, volumeSize);
    std::unique_ptr<struct archive, WriteArchiveDeleter> a(archive_write_new());
    if (!a) return failed(ArchiveFailure::OutOfMemory, {});
    // No padding after the last byte: the zip must end with its directory.
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK || archive_write_set_bytes_per_block(a.get(), kBufferSize) != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK
        || archive_write_open(a.get(), &sink, nullptr, sinkWrite, nullptr) != ARCHIVE_OK)
        return failed(failureOf(a.get()), "cannot write " + quoted(target) + ": " + archiveError(a.get()));

    std::vector<char> buffer(kBufferSize);
    std::uint64_t done = 0;
    for (const ArchiveSource& source : sources) {
        // Asked before each file as well as after each block, so an empty file is announced too.
        // Returning here leaves the pieces uncommitted.
        if (progress && !progress({source.name, done, total})) return cancelled();

        FdGuard in{::open(source.file.c_str(), O_RDONLY | O_CLOEXEC)};
        struct stat st {};
        // fstat asks the open descriptor, so type and size belong to the very file that is read
        // below, even if another takes its path meanwhile.
        if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
            return failed(ArchiveFailure::Fatal, "cannot read the file " + quoted(source.file) + ": " + systemError(errno));
        if (!S_ISREG(st.st_mode)) return failed(ArchiveFailure::Fatal, "the file " + quoted(source.file) + " is not a plain file");

        std::unique_ptr<struct archive_entry, EntryDeleter> entry(archive_entry_new());
        if (!entry) return failed(ArchiveFailure::OutOfMemory, {});
        archive_entry_copy_pathname(entry.get(), source.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        // Only the permission bits go into the entry; the file type is set separately above.
        archive_entry_set_perm(entry.get(), st.st_mode & 0777);
        archive_entry_set_size(entry.get(), st.st_size);
        archive_entry_set_mtime(entry.get(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            return failed(failureOf(a.get()), "cannot write " + quoted(target) + ": " + archiveError(a.get()));

        // The size promised in the header must be what is stored; a file that
        // changes while it is read would otherwise give a wrong entry.
        std::uint64_t left = static_cast<std::uint64_t>(st.st_size);
        for (;;) {
            const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
            if (n < 0) {
                // A signal arriving before any data was read is no error, so the read is tried
                // again.
                if (errno == EINTR) continue;
                return failed(ArchiveFailure::Fatal, "cannot read the file " + quoted(source.file) + ": " + systemError(errno));
            }
            if (n == 0) break;
            // Tested before the block is stored. If the header promised 10 bytes and 8 are
            // written, a block of 3 stops the save here, while a file that shrank is caught after
            // the loop by what remains in `left`.
            if (static_cast<std::uint64_t>(n) > left)
                return failed(ArchiveFailure::Fatal, "the file " + quoted(source.file) + " changed while it was saved");
            // libarchive returns the number of bytes it took, or a negative status; anything but
            // the full block is a failure.
            if (archive_write_data(a.get(), buffer.data(), static_cast<size_t>(n)) != n)
                return failed(failureOf(a.get()), "cannot write " + quoted(target) + ": " + archiveError(a.get()));
            left -= static_cast<std::uint64_t>(n);
            done += static_cast<std::uint64_t>(n);
            if (progress && !progress({source.name, done, total})) return cancelled();
        }
        if (left != 0) return failed(ArchiveFailure::Fatal, "the file " + quoted(source.file) + " changed while it was saved");
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK)
            return failed(failureOf(a.get()), "cannot write " + quoted(target) + ": " + archiveError(a.get()));
    }
    // Closing writes the zip's central directory through the sink, so it has to succeed before the
    // pieces are committed.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return failed(failureOf(a.get()), "cannot write " + quoted(target) + ": " + archiveError(a.get()));
    if (!sink.commit(written)) {
        // commit() may have listed some pieces before it failed; the caller gets an empty list
        // with a failure.
        written.clear();
        return failed(ArchiveFailure::Fatal, sink.error());
    }
    return {};
}

// ---------------------------------------------------------------- reading

// The pieces of an archive read as one stream, with seeking.
class JoinedFile {
public:
    // Call once on a fresh object, since sizes_ and offsets_ are added to and not cleared. On
    // success pieces_, sizes_ and offsets_ run in parallel, and the offsets are where each piece
    // starts in the joined stream: sizes 100, 100 and 40 give 0, 100 and 200.
    ArchiveResult open(const fs::path& archive)
    {
        std::vector<fs::path> pieces;
        const std::string name = archive.filename().string();
        // Only a name ending in ".001" is taken as a set of volumes: "data.zip.001" gives the base
        // "data.zip" and is followed by "data.zip.002". Any other name is read as one file, a
        // later volume's included.
        const bool volumes = name.size() > 4 && name.compare(name.size() - 4, 4, ".001") == 0;
        if (!volumes) {
            pieces.push_back(archive);
        } else {
            const fs::path base = archive.parent_path() / name.substr(0, name.size() - 4);
            for (int n = 1;; ++n) {
                const fs::path piece = archiveVolumePath(base, n);
                std::error_code ec;
                if (!fs::exists(piece, ec)) break;
                pieces.push_back(piece);
            }
            // A gap in the numbering means a volume is missing.
            const fs::path next = archiveVolumePath(base, static_cast<int>(pieces.size()) + 2);
            std::error_code ec;
            // The loop stopped at the first number not found. With .001 and .003 present, one
            // piece was collected, .003 is looked for here, and .002 is named as missing.
            if (!pieces.empty() && fs::exists(next, ec))
                return failed(ArchiveFailure::Fatal,
                              "the volume " + quoted(archiveVolumePath(base, static_cast<int>(pieces.size()) + 1)) + " is missing");
        }
        if (pieces.empty()) return failed(ArchiveFailure::Fatal, "cannot read " + quoted(archive) + ": " + systemError(ENOENT));

        std::uint64_t offset = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::error_code ec;
            const auto size = fs::file_size(pieces[i], ec);
            if (ec) return failed(ArchiveFailure::Fatal, "cannot read " + quoted(pieces[i]) + ": " + ec.message());
            // Every volume but the last is as long as the first.
            if (i > 0 && (size > sizes_[0] || (i + 1 < pieces.size() && size != sizes_[0])))
                return failed(ArchiveFailure::Fatal, "the volume " + quoted(pieces[i]) + " does not have the size of the others");
            // The test above lets 100, 100, 40 through but refuses 100, 40, 100 and 100, 120.
            sizes_.push_back(size);
            offsets_.push_back(offset);
            offset += size;
        }
        // A single empty file gets past this and is left for libarchive to judge.
        if (pieces.size() > 1 && sizes_.back() == 0)
            return failed(ArchiveFailure::Fatal, "the volume " + quoted(pieces.back()) + " is empty");
        pieces_ = std::move(pieces);
        total_ = offset;
        position_ = 0;
        return {};
    }

    ~JoinedFile() { closePiece(); }

    // Gives libarchive the next bytes at position_, at most one buffer and not beyond the end of
    // the current piece; it calls again for more. The bytes stay in buffer_, so the next call
    // overwrites them.
    la_ssize_t read(struct archive* a, const void** out)
    {
        *out = buffer_.data();
        // Zero tells libarchive that the stream has ended.
        if (position_ >= total_) return 0;
        std::size_t index = pieceAt(position_);
        if (index != current_) {
            closePiece();
            fd_ = ::open(pieces_[index].c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0) {
                archive_set_error(a, errno, "cannot read %s: %s", pieces_[index].c_str(), std::strerror(errno));
                return -1;
            }
            current_ = index;
        }
        // With pieces starting at 0, 100 and 200, position 150 lies in the second piece at 50, and
        // if that piece is 100 long at most 50 bytes are asked for.
        const std::uint64_t within = position_ - offsets_[index];
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), sizes_[index] - within));
        ssize_t n;
        do {
            // pread takes the offset with the call, so seek() and skip() need only change
            // position_ and leave the descriptor alone.
            n = ::pread(fd_, buffer_.data(), want, static_cast<off_t>(within));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            archive_set_error(a, errno, "cannot read %s: %s", pieces_[index].c_str(), std::strerror(errno));
            return -1;
        }
        // By the sizes measured in open() there should be more bytes here. Passing the 0 on would
        // look like a normal end of the stream.
        if (n == 0) {
            archive_set_error(a, EIO, "%s became shorter while it was read", pieces_[index].c_str());
            return -1;
        }
        position_ += static_cast<std::uint64_t>(n);
        return n;
    }

    // Moves position_ without opening anything; the next read() finds the piece. With a total of
    // 240, SEEK_END and -22 lead to 218. A target before the start is refused, and one past the
    // end stops at the end, which keeps position_ within total_.
    la_int64_t seek(la_int64_t offset, int whence)
    {
        la_int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<la_int64_t>(position_);
        else if (whence == SEEK_END) base = static_cast<la_int64_t>(total_);
        const la_int64_t to = base + offset;
        if (to < 0) return ARCHIVE_FATAL;
        position_ = std::min<std::uint64_t>(static_cast<std::uint64_t>(to), total_);
        return static_cast<la_int64_t>(position_);
    }

    // Returns how far it really moved, which is less than asked near the end of the stream.
    la_int64_t skip(la_int64_t request)
    {
        const std::uint64_t step = std::min<std::uint64_t>(static_cast<std::uint64_t>(request), total_ - position_);
        position_ += step;
        return static_cast<la_int64_t>(step);
    }

private:
    std::size_t pieceAt(std::uint64_t position) const
    {
        // Finds the first piece starting after the position and steps back one. With offsets 0,
        // 100 and 200, position 99 gives piece 0 and position 100 gives piece 1. The first offset
        // is 0, so the step back cannot go below the first piece.
        const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
        return static_cast<std::size_t>(it - offsets_.begin()) - 1;
    }
    void closePiece()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        // The largest size_t matches no piece, so the next read() opens one again.
        current_ = static_cast<std::size_t>(-1);
    }

    std::vector<fs::path> pieces_;
    std::vector<std::uint64_t> sizes_;
    std::vector<std::uint64_t> offsets_;
    std::uint64_t total_ = 0;
    std::uint64_t position_ = 0;
    std::vector<char> buffer_ = std::vector<char>(kBufferSize);
    int fd_ = -1;
    std::size_t current_ = static_cast<std::size_t>(-1);
};

la_ssize_t joinedRead(struct archive* a, void* data, const void** buffer)
{
    return static_cast<JoinedFile*>(data)->read(a, buffer);
}
la_int64_t joinedSeek(struct archive*, void* data, la_int64_t offset, int whence)
{
    return static_cast<JoinedFile*>(data)->seek(offset, whence);
}
la_int64_t joinedSkip(struct archive*, void* data, la_int64_t request)
{
    return static_cast<JoinedFile*>(data)->skip(request);
}

// One pass over an archive's entries.
class ArchiveReader {
public:
    // Use it as open(), then next() until it returns false, then result() to learn whether that
    // was the end or a failure. readData() may follow each successful next(); libarchive skips the
    // data of an entry that was not read.
    ArchiveReader(fs::path archive, ArchiveLimitFn limit) : archive_(std::move(archive)), limit_(std::move(limit)) {}

    ArchiveResult open()
    {
        if (ArchiveResult joined = file_.open(archive_); !joined) return joined;
        a_.reset(archive_read_new());
        if (!a_) return failed(ArchiveFailure::OutOfMemory, {});
        // Only the form that reads the central directory: a zip cut short
        // loses it and is refused instead of read in part.
        archive_read_support_format_zip_seekable(a_.get());
        // libarchive keeps this pointer, so file_ must outlive a_. The members are declared in
        // that order, and destruction runs in reverse.
        archive_read_set_callback_data(a_.get(), &file_);
        archive_read_set_read_callback(a_.get(), joinedRead);
        archive_read_set_seek_callback(a_.get(), joinedSeek);
        archive_read_set_skip_callback(a_.get(), joinedSkip);
        if (archive_read_open1(a_.get()) != ARCHIVE_OK) return damaged();
        return {};
    }

    // The next entry's name and size; false at the end or on failure (see result()).
    bool next(ArchiveEntryInfo& info)
    {
        struct archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a_.get(), &entry);
        if (status == ARCHIVE_EOF) return false;
        // Warnings count as damage too: any status but OK or the end stops the pass.
        if (status != ARCHIVE_OK) {
            result_ = damaged();
            return false;
        }
        const char* name = archive_entry_pathname_utf8(entry);
        // The UTF-8 form can be null when the name cannot be converted; the name as stored is then
        // used.
        if (!name) name = archive_entry_pathname(entry);
        info.name = name ? name : "";
        info.size = static_cast<std::uint64_t>(archive_entry_size(entry));
        // extractArchive() joins this name to its folder, so a name with a path in it could lead
        // outside that folder. Directories and links are refused by the type.
        if (!isPlainEntryName(info.name) || archive_entry_filetype(entry) != AE_IFREG) {
            result_ = failed(ArchiveFailure::Fatal, "the archive " + quoted(archive_) + " holds the entry \"" + info.name
                                                        + "\", which is not a plain file name; nothing was taken from it");
            return false;
        }
        // Without a limit function any size is accepted. The limit itself is still allowed: with
        // 1000, an entry of 1000 bytes passes and one of 1001 does not.
        if (limit_) {
            const std::uint64_t most = limit_(info.name);
            if (info.size > most) {
                result_ = failed(ArchiveFailure::Fatal, "the archive " + quoted(archive_) + " holds the entry \"" + info.name
                                                            + "\" of " + std::to_string(info.size) + " bytes, more than the "
                                                            + std::to_string(most) + " it may hold; nothing was taken from it");
                return false;
            }
        }
        return true;
    }

    // Reads the current entry's data to its end, passing it to `consume`
    // (which may be empty); checks size and checksum on the way, and its
    // first bytes by `head` before any are passed on.
    ArchiveResult readData(const ArchiveEntryInfo& info, const std::function<bool(const char*, std::size_t)>& consume,
                           const ArchiveProgressFn& progress, std::uint64_t& done, std::uint64_t total,
                           const ArchiveHeadFn& head = {})
    {
        std::uint64_t got = 0;
        // The first bytes, held back until the look at them.
        std::string first;
        // Without a `head` function there is nothing to wait for, and blocks go straight to
        // `consume`.
        bool looked = !head;
        const auto look = [&]() -> ArchiveResult {
            looked = true;
            // `head` sees at most ArchiveHeadBytes and returns why the entry is refused, or an
            // empty string to accept it. Whole blocks were held back, so `first` can be longer,
            // and all of it is then passed on.
            if (std::string why = head(info, std::string_view(first).substr(0, ArchiveHeadBytes)); !why.empty())
                return failed(ArchiveFailure::Fatal, "the archive " + quoted(archive_) + " holds the entry \"" + info.name
                                                         + "\", which " + why + "; nothing was taken from it");
            if (consume && !first.empty() && !consume(first.data(), first.size()))
                return failed(ArchiveFailure::Fatal, consumeError_);
            return {};
        };
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int status = archive_read_data_block(a_.get(), &block, &size, &offset);
            if (status == ARCHIVE_EOF) break;
            if (status != ARCHIVE_OK) return damaged();
            // Blocks of a zip entry come in order, without holes.
            if (static_cast<std::uint64_t>(offset) != got) return damagedEntry(info, "its data is out of order");
            // Compressed data can unpack to far more than its header says;
            // nothing past the stated length is taken.
            if (size > info.size - got) return damagedEntry(info, "its data is longer than its header states");
            const char* data = static_cast<const char*>(block);
            // The check above keeps `got` at or below info.size, so its subtraction cannot wrap.
            // With 10 bytes stated and 6 received, a block of 4 is taken and one of 5 is refused.
            got += size;
            done += size;
            if (!looked) {
                first.append(data, size);
                // Waits for enough bytes to look at, unless the entry is complete already: a
                // shorter entry is looked at with all it has.
                if (first.size() < ArchiveHeadBytes && got < info.size) continue;
                if (ArchiveResult seen = look(); !seen) return seen;
            } else if (consume && !consume(data, size)) {
                return failed(ArchiveFailure::Fatal, consumeError_);
            }
            if (progress && !progress({info.name, done, total})) return cancelled();
        }
        if (got != info.size) return damagedEntry(info, "its length is wrong");
        // Reached without a look only by an entry that gave no data block, such as an empty file;
        // `head` then judges an empty text.
        if (!looked) return look();
        return {};
    }

    // To be called by a `consume` function before it returns false, as its text becomes the detail
    // of the failure.
    void setConsumeError(std::string text) { consumeError_ = std::move(text); }
    const ArchiveResult& result() const { return result_; }
    const fs::path& path() const { return archive_; }

private:
    ArchiveResult damaged()
    {
        return failed(failureOf(a_.get()),
                      "the archive " + quoted(archive_) + " is damaged or incomplete (" + archiveError(a_.get()) + ")");
    }
    ArchiveResult damagedEntry(const ArchiveEntryInfo& info, std::string_view why)
    {
        return failed(ArchiveFailure::Fatal,
                      "the archive " + quoted(archive_) + " is damaged: the entry \"" + info.name + "\" " + std::string(why));
    }

    fs::path archive_;
    ArchiveLimitFn limit_;
    JoinedFile file_;
    std::unique_ptr<struct archive, ReadArchiveDeleter> a_;
    ArchiveResult result_;
    std::string consumeError_;
};

// Reads all entry headers, refusing unsafe names and duplicates.
ArchiveResult listEntries(const fs::path& archive, std::vector<ArchiveEntryInfo>& entries, const ArchiveLimitFn& limit)
{
    entries.clear();
    ArchiveReader reader(archive, limit);
    if (ArchiveResult opened = reader.open(); !opened) return opened;
    std::set<std::string> seen;
    ArchiveEntryInfo info;
    while (reader.next(info)) {
        // Names differing only in case would land on one file where case is ignored.
        if (!seen.insert(upperAscii(info.name)).second) {
            entries.clear();
            return failed(ArchiveFailure::Fatal, "the archive " + quoted(archive) + " holds the entry \"" + info.name
                                                     + "\" twice; nothing was taken from it");
        }
        entries.push_back(info);
    }
    // next() returns false at the end and on failure alike. After a failure no partial list is
    // handed out.
    if (!reader.result()) {
        entries.clear();
        return reader.result();
    }
    return {};
}

// A halt raised by a progress or limit callback (the procedure met a fatal
// error) is not the archive's failure: it passes on to the window that runs
// the procedure, after the readers and files above have been closed.
template <typename Work>
ArchiveResult guarded(Work&& work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base class, which would otherwise report it as a fatal
        // error.
        return failed(ArchiveFailure::OutOfMemory, {});
    } catch (const std::exception& e) {
        // A bare throw passes on the same exception object with its full type, where "throw e"
        // would cut it down to std::exception.
        if (dynamic_cast<const ProcedureHalted*>(&e)) throw;
        return failed(ArchiveFailure::Fatal, e.what());
    }
}

}  // namespace

std::string_view archiveFailureText(ArchiveFailure failure)
{
    switch (failure) {
    case ArchiveFailure::None: return {};
    case ArchiveFailure::Fatal: return "Fatal Error";
    case ArchiveFailure::BadRequest: return "Command Line Error";
    case ArchiveFailure::OutOfMemory: return "Not Enough Memory for Operation";
    case ArchiveFailure::Cancelled: return "User Stopped the Process";
    }
    return "Fatal Error";
}

bool isPlainEntryName(std::string_view name)
{
    if (name.empty() || name == ".") return false;
    if (name.find_first_of("/\\:") != std::string_view::npos) return false;
    // Refused anywhere in the name, so "report..txt" is no plain name either.
    if (name.find("..") != std::string_view::npos) return false;
    // Read as unsigned, since with a signed char the bytes of UTF-8 letters would be negative and
    // count as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

fs::path archiveVolumePath(const fs::path& archive, int number)
{
    char suffix[16];
    // Pads to three digits but does not cut: 7 gives ".007" and 1000 gives ".1000".
    std::snprintf(suffix, sizeof suffix, ".%03d", number);
    fs::path path = archive;
    // Appends to the file name itself; the / operator would make the suffix a name inside a
    // folder.
    path += suffix;
    return path;
}

ArchiveResult writeZipArchive(const fs::path& target, const std::vector<ArchiveSource>& sources, const ArchiveProgressFn& progress)
{
    return guarded([&] {
        std::vector<fs::path> written;
        return writeZip(target, sources, 0, written, progress);
    });
}

ArchiveResult writeZipVolumes(const fs::path& target, const std::vector<ArchiveSource>& sources, std::uint64_t volumeSize,
                              std::vector<fs::path>& volumes, const ArchiveProgressFn& progress)
{
    return guarded([&]() -> ArchiveResult {
        volumes.clear();
        // writeZip() takes 0 as "do not split", which would give one file without a number.
        if (volumeSize == 0) return failed(ArchiveFailure::BadRequest, "the volume size must not be 0");
        if (ArchiveResult result = writeZip(target, sources, volumeSize, volumes, progress); !result) return result;
        // Removes what an earlier, longer set left behind, since JoinedFile would read it as part
        // of this one. If 3 volumes were written and 5 were there, .004 and .005 go, and the
        // missing .006 ends the loop: remove() then returns false with no error set.
        for (int n = static_cast<int>(volumes.size()) + 1;; ++n) {
            std::error_code ec;
            const fs::path stale = archiveVolumePath(target, n);
            if (!fs::remove(stale, ec)) {
                if (ec) return failed(ArchiveFailure::Fatal, "cannot remove the old volume " + quoted(stale) + ": " + ec.message());
                break;
            }
        }
        return {};
    });
}

ArchiveResult listArchive(const fs::path& archive, std::vector<ArchiveEntryInfo>& entries, const ArchiveLimitFn& limit)
{
    return guarded([&] { return listEntries(archive, entries, limit); });
}

ArchiveResult checkArchive(const fs::path& archive, const ArchiveProgressFn& progress, const ArchiveLimitFn& limit,
                           const ArchiveHeadFn& head)
{
    return guarded([&]() -> ArchiveResult {
        std::vector<ArchiveEntryInfo> entries;
        if (ArchiveResult listed = listEntries(archive, entries, limit); !listed) return listed;
        std::uint64_t total = 0;
        for (const auto& e : entries) total += e.size;

        ArchiveReader reader(archive, limit);
        if (ArchiveResult opened = reader.open(); !opened) return opened;
        std::uint64_t done = 0;
        ArchiveEntryInfo info;
        // With an empty `consume` the data is unpacked and checked but kept nowhere.
        while (reader.next(info))
            if (ArchiveResult read = reader.readData(info, {}, progress, done, total, head); !read) return read;
        return reader.result();
    });
}

ArchiveResult extractArchive(const fs::path& archive, const fs::path& folder, const std::vector<std::string>& names,
                             const ArchiveProgressFn& progress, const ArchiveLimitFn& limit, const ArchiveHeadFn& head)
{
    return guarded([&]() -> ArchiveResult {
        std::vector<ArchiveEntryInfo> entries;
        if (ArchiveResult listed = listEntries(archive, entries, limit); !listed) return listed;

        std::set<std::string> wanted;
        std::uint64_t total = 0;
        for (const std::string& name : names) {
            // Names must match exactly, case included. All are looked up before any file is
            // opened, so one unknown name refuses the whole request.
            const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
            if (it == entries.end())
                return failed(ArchiveFailure::BadRequest, "the archive " + quoted(archive) + " holds no entry \"" + name + "\"");
            // A name asked for twice is extracted once and counted once in the total.
            if (wanted.insert(name).second) total += it->size;
        }

        ArchiveReader reader(archive, limit);
        if (ArchiveResult opened = reader.open(); !opened) return opened;
        std::vector<std::unique_ptr<ReplacingFile>> files;
        std::uint64_t done = 0;
        ArchiveEntryInfo info;
        while (reader.next(info)) {
            // The data of entries not asked for is not unpacked, so damage inside them goes
            // unnoticed here; checkArchive() reads them all.
            if (!wanted.count(info.name)) continue;
            auto file = std::make_unique<ReplacingFile>();
            if (!file->open(folder / info.name)) return failed(ArchiveFailure::Fatal, file->error());
            // Stays valid after the move, because the vector owns the object through a pointer and
            // moves only that pointer as it grows.
            ReplacingFile* out = file.get();
            files.push_back(std::move(file));
            auto consume = [&](const char* data, std::size_t size) {
                if (out->write(std::string_view(data, size))) return true;
                reader.setConsumeError(out->error());
                return false;
            };
            // Leaving here destroys `files` uncommitted, so the entries already unpacked do not
            // appear in the folder either.
            if (ArchiveResult read = reader.readData(info, consume, progress, done, total, head); !read) return read;
        }
        if (!reader.result()) return reader.result();
        // Starts only when every wanted entry has been read to its end and found right.
        for (auto& file : files)
            if (!file->commit()) return failed(ArchiveFailure::Fatal, file->error());
        return {};
    });
}

}  // namespace vlk
