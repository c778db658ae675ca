/*
 * Packs finished pages into short byte records, holds them in memory up to a limit and then in a
 * scratch file, and reads them back on request. `PageList` keeps one open page; closing it sends
 * it through `PageStore::append`, and the list records the place, byte count and item count it
 * gets back. Loading goes the other way, from that record through `unpack` and `Reader` to a fresh
 * `Page`. Offsets count from the first byte ever stored, so they hold whether the bytes are still
 * in `buffer_` or already in the file. Const reads fill caches in the list without a lock.
 */
#include "reportengine/pagedocument.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "runtime/scratchfile.h"
#include "runtime/wholeio.h"

namespace vlk::reports {

namespace {

// How a page is packed: the numbers of its items that hundredths of a
// millimetre do not give back (measured line heights, places below lines of
// such heights), each once, and then its items. Each item: a tag byte (its
// kind, alignment and which of its colours are not the usual), a byte that
// tells which of its numbers stand in the page's numbers, the numbers (in
// hundredths, 2 bytes, or their place among the page's numbers), and then a
// text's font (its place in the document's fonts) and bytes, and the colours
// that are not the usual. Nothing is lost: a page reads back as it was made.
enum : std::uint8_t { KindText = 0, KindLine = 1, KindBox = 2 };
// The tag's bits: 0-1 the kind, 2-3 a text's alignment, 4 an own colour, 5 filled, 6 an own fill.
// A centred text in its own colour is 0 | 1 << 2 | 0x10 = 0x14.
constexpr std::uint8_t KindMask = 0x03;
constexpr int AlignShift = 2;
constexpr std::uint8_t OwnColour = 0x10;
constexpr std::uint8_t Filled = 0x20;
constexpr std::uint8_t OwnFill = 0x40;
constexpr Rgb White = 0xFFFFFF;

// Seven bits to a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02,
// and a value under 128 takes one byte.
void putVarint(std::string& out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Bytes go out in the machine's own order and without alignment; `Reader::raw` copies them back
// the same way, so `T` must be the same type on both sides.
template <class T>
void putRaw(std::string& out, T v)
{
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

// `v` in hundredths, where they give it back exactly.
bool inHundredths(double v, std::int16_t& out)
{
    const double scaled = v * 100.0;
    // Written as a negation so that NaN is turned away too. The bounds keep the rounded value
    // within 16 bits, without which the cast below would be undefined.
    if (!(scaled > -32768.0 && scaled < 32767.0)) return false;
    const auto hundredths = static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
    const double back = hundredths / 100.0;
    // 12.35 becomes 1235 and comes back equal; 12.345 would come back as 12.35 and is refused.
    // Negative zero equals zero but would lose its sign, hence the second test.
    if (back != v || std::signbit(back) != std::signbit(v)) return false;
    out = hundredths;
    return true;
}

// The numbers of one page that are kept whole, each once, found by their
// bits in a small open table.
class PageNumbers {
public:
    PageNumbers() : slots_(1024) {}

    void clear()
    {
        // Only the slots in use are reset, so clearing costs what the last page used and not the
        // size of the table.
        for (const std::size_t at : filled_) slots_[at].index = Empty;
        filled_.clear();
        numbers_.clear();
    }
    std::uint32_t indexOf(double v)
    {
        // The table stays at most half full, so the search below meets either the number or an
        // empty slot and ends. Its size starts at 1024 and doubles, staying a power of two as the
        // masks need.
        if (2 * (filled_.size() + 1) > slots_.size()) grow();
        // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN find itself, which comparing
        // doubles would not.
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (std::size_t at = slotOf(bits);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.index == Empty) {
                slot = {bits, static_cast<std::uint32_t>(numbers_.size())};
                filled_.push_back(at);
                numbers_.push_back(v);
                return slot.index;
            }
            if (slot.bits == bits) return slot.index;
        }
    }
    const std::vector<double>& numbers() const { return numbers_; }

private:
    static constexpr std::uint32_t Empty = ~0u;
    struct Slot {
        std::uint64_t bits = 0;
        std::uint32_t index = Empty;
    };
    std::size_t slotOf(std::uint64_t bits) const
    {
        const std::uint64_t h = bits * 0x9E3779B97F4A7C15ull;
        // The mask keeps low bits only, and those of the product depend on the low bits of the
        // input alone, which are often all zero in a double. Folding in the upper half spreads
        // such numbers out.
        return static_cast<std::size_t>(h ^ (h >> 32)) & (slots_.size() - 1);
    }
    void grow()
    {
        std::vector<double> numbers = std::move(numbers_);
        slots_.assign(slots_.size() * 2, Slot{});
        filled_.clear();
        numbers_.clear();
        // Numbers go back in their old order and so get their old indices; items of this page
        // already packed refer to them by index. The doubled table has room, so this does not grow
        // again.
        for (const double v : numbers) indexOf(v);
    }

    std::vector<Slot> slots_;
    std::vector<std::size_t> filled_;
    std::vector<double> numbers_;
};

template <std::size_t N>
void putNumbers(std::string& out, PageNumbers& whole, const std::array<double, N>& numbers)
{
    std::array<std::int16_t, N> hundredths{};
    // Bit i is set when number i stands in the page's table: of 10, 12.345, 50 and 4 only the
    // second does, giving 0b0010. One byte serves at most eight numbers. It goes out first because
    // the reader needs it to know how each number is stored.
    std::uint8_t inTable = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (!inHundredths(numbers[i], hundredths[i])) inTable = static_cast<std::uint8_t>(inTable | 1u << i);
    out.push_back(static_cast<char>(inTable));
    for (std::size_t i = 0; i < N; ++i)
        if (inTable & (1u << i)) putVarint(out, whole.indexOf(numbers[i]));
        else putRaw(out, hundredths[i]);
}

// Reads packed bytes front to back without owning them, so they must outlive it. The first read
// past the end clears `ok_` and moves to the end; later reads then yield zeros or empty text, and
// a caller may check `ok()` once after several reads.
class Reader {
public:
    explicit Reader(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool ok() const { return ok_; }
    std::uint8_t byte()
    {
        if (at_ >= end_) return fail(), 0;
        return static_cast<std::uint8_t>(*at_++);
    }
    std::uint64_t varint()
    {
        std::uint64_t v = 0;
        // Ten bytes are enough for 64 bits; a longer run is a failure. At the end of the bytes
        // `byte()` gives 0, which also ends the loop.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail();
        return 0;
    }
    template <class T>
    T raw()
    {
        T v{};
        // What is left is compared with the size wanted, so no pointer is formed beyond the end.
        if (end_ - at_ < static_cast<std::ptrdiff_t>(sizeof v)) return fail(), v;
        std::memcpy(&v, at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    // The item's numbers, those kept whole found in the page's `whole`.
    template <std::size_t N>
    std::array<double, N> numbers(const std::vector<double>& whole)
    {
        const std::uint8_t inTable = byte();
        std::array<double, N> out{};
        for (std::size_t i = 0; i < N; ++i) {
            if (!(inTable & (1u << i))) {
                out[i] = raw<std::int16_t>() / 100.0;
                continue;
            }
            const std::uint64_t at = varint();
            if (at >= whole.size()) return fail(), out;
            out[i] = whole[static_cast<std::size_t>(at)];
        }
        return out;
    }
    std::string_view text(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - at_) < n) return fail(), std::string_view();
        const std::string_view s(at_, n);
        at_ += n;
        return s;
    }

private:
    void fail()
    {
        ok_ = false;
        at_ = end_;
    }
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// `linePointSize` is left out of the hash though equality counts it: fonts differing only there
// share a hash and are told apart by `==`.
struct FontHash {
    std::size_t operator()(const FontSpec& f) const
    {
        const std::size_t flags = (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.underline ? 4u : 0u);
        return std::hash<std::string>()(f.family) ^ (std::hash<double>()(f.pointSize) * 31) ^ (flags << 29);
    }
};

std::string reasonOf(int error)
{
    return std::strerror(error);
}

}  // namespace

// The packed pages of a document and the fonts they share: in memory until
// they pass what it may hold there, then in a file of their own that has no
// name in its folder.
class PageStore {
public:
    PageStore(std::filesystem::path folder, std::size_t memory) : folder_(std::move(folder)), memory_(memory) {}
    ~PageStore()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    void keepIn(std::filesystem::path folder, std::size_t memory)
    {
        // Once the file is open, folder and limit stay as they are, since the stored offsets refer
        // to that file.
        if (fd_ >= 0) return;
        folder_ = std::move(folder);
        memory_ = memory;
        // The new limit may be below what is already held, so the bytes may have to go out at
        // once.
        if (buffer_.size() >= memory_) spill();
    }
    bool onDisk() const { return fd_ >= 0; }

    // Packs `page`; where it starts and how many bytes it took.
    std::pair<std::uint64_t, std::uint32_t> append(const Page& page)
    {
        keepRoom();
        const std::size_t start = buffer_.size();
        try {
            pack(page);
        } catch (...) {
            // A page packed in part is cut off again, so the next one starts where this one did.
            // Fonts it added stay in `fonts_`, where their numbers remain valid.
            buffer_.resize(start);
            throw;
        }
        // Taken before the spill, which empties `buffer_` and raises `written_`. With 1,000,000
        // bytes written and 500 in the buffer, the page's offset is 1,000,500, and that is also
        // where the spill puts it in the file.
        const std::pair<std::uint64_t, std::uint32_t> placed{written_ + start,
                                                             static_cast<std::uint32_t>(buffer_.size() - start)};
        spillPast(start);
        return placed;
    }

    // Puts `bytes` aside as a page's are; where they start.
    std::uint64_t appendBytes(const void* data, std::size_t bytes)
    {
        keepRoom();
        const std::size_t start = buffer_.size();
        const std::uint64_t placed = written_ + start;
        buffer_.append(static_cast<const char*>(data), bytes);
        spillPast(start);
        return placed;
    }
    // The bytes kept in memory stand in one block as large as they may
    // grow before they go to the file: growing it would copy them all into
    // a larger one, and hold both for a while. Its pages take memory only
    // once they are written.
    void keepRoom()
    {
        constexpr std::size_t kRoom = std::size_t{256} << 10;
        // With the usual limit of 1 MiB this reserves 1,310,720 bytes. The extra 256 KiB is for
        // the addition that crosses the limit; a larger one still fits, at the price of one more
        // growth.
        if (buffer_.capacity() < memory_ + kRoom) buffer_.reserve(memory_ + kRoom);
    }
    // What was added from `start` on goes to the file with the rest once
    // memory is full; should it fail, it is taken back.
    void spillPast(std::size_t start)
    {
        // Nothing is split: the whole buffer goes out at once, so a page or block of places lies
        // entirely in the file or entirely in memory. The readers rely on this when they compare
        // only the start offset with `written_`.
        if (buffer_.size() < memory_) return;
        try {
            spill();
        } catch (...) {
            buffer_.resize(start);
            throw;
        }
    }
    void readBytes(std::uint64_t offset, void* into, std::size_t bytes) const
    {
        if (offset >= written_) {
            const std::size_t at = static_cast<std::size_t>(offset - written_);
            if (at + bytes > buffer_.size()) failedRead(0);
            std::memcpy(into, buffer_.data() + at, bytes);
            return;
        }
        // A file that ends too soon has no system error to report, so it is passed on as 0, which
        // `failedRead` words differently.
        if (const int error = readWhole(fd_, offset, into, bytes)) failedRead(error == kEndedShort ? 0 : error);
    }

    void unpack(std::uint64_t offset, std::uint32_t bytes, std::uint32_t items, Page& into) const
    {
        std::string fromFile;
        std::string_view packed;
        // Bytes in memory are read where they stand, without a copy; those from the file live in
        // `fromFile`, which stays alive as long as the reader. A range cut short by `substr` shows
        // up as a failed read.
        if (offset >= written_) {
            packed = std::string_view(buffer_).substr(static_cast<std::size_t>(offset - written_), bytes);
        } else {
            fromFile.resize(bytes);
            readBytes(offset, fromFile.data(), bytes);
            packed = fromFile;
        }
        into.items.clear();
        into.items.reserve(items);
        Reader in(packed);
        // A whole number takes 8 bytes, so a page of 400 bytes can hold no more than 50; the cap
        // keeps a damaged count from asking for a huge vector.
        std::vector<double> whole(static_cast<std::size_t>(std::min<std::uint64_t>(in.varint(), bytes / 8)));
        for (double& v : whole) v = in.raw<double>();
        for (std::uint32_t i = 0; i < items && in.ok(); ++i) {
            const std::uint8_t tag = in.byte();
            switch (tag & KindMask) {
            case KindText: {
                // Reads follow the order in which `pack` writes, each in a statement of its own,
                // because the order in which a call's arguments are evaluated is not fixed.
                const auto n = in.numbers<4>(whole);
                const auto font = in.varint();
                const auto length = in.varint();
                const std::string_view text = in.text(static_cast<std::size_t>(length));
                const Rgb colour = tag & OwnColour ? in.raw<Rgb>() : Black;
                // The font's number is checked before it is used as an index.
                if (font >= fonts_.size()) return failedRead(0);
                into.items.emplace_back(std::in_place_type<TextItem>, n[0], n[1], n[2], n[3], std::string(text),
                                        fonts_[static_cast<std::size_t>(font)],
                                        static_cast<HAlign>((tag >> AlignShift) & 0x03), colour);
                break;
            }
            case KindLine: {
                const auto n = in.numbers<5>(whole);
                const Rgb colour = tag & OwnColour ? in.raw<Rgb>() : Black;
                into.items.emplace_back(LineItem{n[0], n[1], n[2], n[3], n[4], colour});
                break;
            }
            default: {
                const auto n = in.numbers<5>(whole);
                const Rgb colour = tag & OwnColour ? in.raw<Rgb>() : Black;
                const Rgb fill = tag & OwnFill ? in.raw<Rgb>() : White;
                into.items.emplace_back(BoxItem{n[0], n[1], n[2], n[3], n[4], (tag & Filled) != 0, fill, colour});
                break;
            }
            }
        }
        // The loop stops at the first failed read; here that becomes an exception, with `into`
        // left holding the items read so far.
        if (!in.ok()) failedRead(0);
    }

private:
    std::uint32_t fontOf(const FontSpec& font)
    {
        // The last four new picks are tried first, which spares hashing the family name for the
        // few fonts a page repeats. Unused places hold ~0u, which the bound check passes over.
        for (const std::uint32_t id : recent_)
            if (id < fonts_.size() && fonts_[id] == font) return id;
        auto [at, added] = fontIds_.try_emplace(font, static_cast<std::uint32_t>(fonts_.size()));
        if (added) fonts_.push_back(font);
        // Everything moves one place back and the oldest drops out: a, b, c, d becomes new, a, b,
        // c. A hit above leaves the order alone.
        std::rotate(recent_.rbegin(), recent_.rbegin() + 1, recent_.rend());
        recent_[0] = at->second;
        return at->second;
    }

    // The page's items packed apart, then its whole numbers and the items
    // after them.
    void pack(const Page& page)
    {
        // Items are packed apart because the table of whole numbers must stand before them, yet is
        // complete only after the last item.
        std::string& out = items_;
        out.clear();
        whole_.clear();
        for (const PageItem& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                const bool ownColour = t->colour != Black;
                out.push_back(static_cast<char>(KindText | (static_cast<std::uint8_t>(t->align) << AlignShift) |
                                                (ownColour ? OwnColour : 0)));
                putNumbers(out, whole_, std::array<double, 4>{t->x, t->y, t->width, t->height});
                putVarint(out, fontOf(t->font));
                putVarint(out, t->text.size());
                out += t->text;
                if (ownColour) putRaw(out, t->colour);
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                const bool ownColour = l->colour != Black;
                out.push_back(static_cast<char>(KindLine | (ownColour ? OwnColour : 0)));
                putNumbers(out, whole_, std::array<double, 5>{l->x1, l->y1, l->x2, l->y2, l->thickness});
                if (ownColour) putRaw(out, l->colour);
            } else {
                const auto& b = std::get<BoxItem>(item);
                // A fill other than white is kept even when the box is not filled, so that the
                // page read back compares equal.
                const bool ownColour = b.colour != Black, ownFill = b.fill != White;
                out.push_back(static_cast<char>(KindBox | (ownColour ? OwnColour : 0) | (b.filled ? Filled : 0) |
                                                (ownFill ? OwnFill : 0)));
                putNumbers(out, whole_, std::array<double, 5>{b.x, b.y, b.width, b.height, b.thickness});
                if (ownColour) putRaw(out, b.colour);
                if (ownFill) putRaw(out, b.fill);
            }
        }
        putVarint(buffer_, whole_.numbers().size());
        for (const double v : whole_.numbers()) putRaw(buffer_, v);
        buffer_ += items_;
    }

    // The file: gone once closed, even when the program does not end on its own.
    void openFile()
    {
        const int fd = openScratchFile(folder_);
        // `errno` is read at once, before another call can change it.
        if (fd < 0) failedWrite(errno);
        fd_ = fd;
    }

    void spill()
    {
        if (fd_ < 0) openFile();
        if (const int error = writeWhole(fd_, written_, buffer_.data(), buffer_.size())) failedWrite(error);
        // Raised only after the whole write succeeded: after a failure the next attempt starts at
        // the same offset and overwrites what got through.
        written_ += buffer_.size();
        buffer_.clear();
    }

    std::string shownFolder() const { return scratchFolderOr(folder_).string(); }
    [[noreturn]] void failedWrite(int error) const
    {
        throw PageStoreFailure("The report's pages could not be written to a temporary file in\r" + shownFolder() +
                               "\r" + reasonOf(error));
    }
    [[noreturn]] void failedRead(int error) const
    {
        throw PageStoreFailure("The report's pages could not be read back from their temporary file in\r" +
                               shownFolder() + "\r" +
                               (error != 0 ? reasonOf(error) : std::string("The file does not hold them whole.")));
    }

    std::filesystem::path folder_;
    std::size_t memory_;
    std::vector<FontSpec> fonts_;
    std::unordered_map<FontSpec, std::uint32_t, FontHash> fontIds_;
    std::array<std::uint32_t, 4> recent_{~0u, ~0u, ~0u, ~0u};
    // The packed bytes not yet in the file: they follow its `written_`.
    std::string buffer_;
    // A page's items as they are packed, and its whole numbers.
    std::string items_;
    PageNumbers whole_;
    std::uint64_t written_ = 0;
    int fd_ = -1;
};

PageList::PageList() = default;
PageList::~PageList() = default;

// Copies share the store but each has its own places and open page. Both may go on adding, since
// stored bytes are never moved to another offset or reused. The caches are not copied, so
// references from `operator[]` belong to the list that gave them.
PageList::PageList(const PageList& other)
    : store_(other.store_), folder_(other.folder_), memory_(other.memory_), blocks_(other.blocks_),
      recent_(other.recent_), packedBytes_(other.packedBytes_),
      open_(other.open_ ? std::make_unique<Page>(*other.open_) : nullptr)
{
}

PageList& PageList::operator=(const PageList& other)
{
    // The copy is made in full before anything here changes; if it throws, this list is as it was.
    if (this != &other) *this = PageList(other);
    return *this;
}

PageList::PageList(PageList&& other) noexcept = default;
PageList& PageList::operator=(PageList&& other) noexcept = default;

void PageList::keepIn(std::filesystem::path folder, std::size_t memory)
{
    folder_ = std::move(folder);
    memory_ = memory;
    // Without a store the values just wait in the list until `store()` makes one. With one, the
    // change reaches the copies sharing it.
    if (store_) store_->keepIn(folder_, memory_);
}

bool PageList::onDisk() const
{
    return store_ && store_->onDisk();
}

std::uint64_t PageList::packedBytes() const
{
    return packedBytes_;
}

const PageList::Packed& PageList::packed(std::size_t page) const
{
    // Page 5000 is in block 1 at place 904. With one full block stored it is found in `recent_`;
    // with two, block 1 is read back. The reference returned holds only until another block is
    // read or a page is closed.
    const std::size_t block = page / BlockPages;
    if (block == blocks_.size()) return recent_.at(page % BlockPages);
    if (block != readBlock_) {
        read_.resize(BlockPages);
        // Marked as holding no block before the read, so that a failed read does not leave mixed
        // entries to be taken for the old block.
        readBlock_ = ~std::size_t{0};
        store_->readBytes(blocks_.at(block), read_.data(), BlockPages * sizeof(Packed));
        readBlock_ = block;
    }
    return read_[page % BlockPages];
}

PageStore& PageList::store()
{
    // Made when the first page is closed, so a document of one page has no store.
    if (!store_) store_ = std::make_shared<PageStore>(folder_, memory_);
    return *store_;
}

Page& PageList::openPage()
{
    if (!open_) open_ = std::make_unique<Page>();
    return *open_;
}

void PageList::closeOpen()
{
    if (!open_) return;
    // A full block of 4096 places goes out only when a further page is closed. This comes before
    // that page is packed, and if either step throws, the open page keeps its items for another
    // try.
    if (recent_.size() == BlockPages) {
        blocks_.push_back(store().appendBytes(recent_.data(), recent_.size() * sizeof(Packed)));
        recent_.clear();
    }
    const auto [offset, bytes] = store().append(*open_);
    recent_.push_back({offset, bytes, static_cast<std::uint32_t>(open_->items.size())});
    // Counts packed pages only, not the blocks of places stored among them.
    packedBytes_ += bytes;
    // The next page is filled in the same room.
    open_->items.clear();
}

Page& PageList::emplace_back()
{
    // The first call only opens a page. Later ones close it and return the same `Page` object,
    // emptied, so a reference taken earlier now shows the new page.
    if (!open_) return openPage();
    closeOpen();
    return *open_;
}

void PageList::push_back(Page page)
{
    emplace_back() = std::move(page);
}

void PageList::load(std::size_t page, Page& into) const
{
    if (page >= size()) throw std::out_of_range("page " + std::to_string(page + 1) + " of a document of " +
                                                std::to_string(size()));
    // Past the range check, this index can only be the open page, which is copied as it stands.
    if (page == packedCount()) {
        into = *open_;
        return;
    }
    const Packed& p = packed(page);
    store_->unpack(p.offset, p.bytes, p.items, into);
}

Page PageList::load(std::size_t page) const
{
    Page out;
    load(page, out);
    return out;
}

std::size_t PageList::itemCount(std::size_t page) const
{
    if (page == packedCount() && open_) return open_->items.size();
    if (page >= packedCount()) throw std::out_of_range("page " + std::to_string(page + 1) + " of a document of " +
                                                       std::to_string(size()));
    // The count comes from the page's place record, so the page itself is not unpacked.
    return packed(page).items;
}

const Page& PageList::operator[](std::size_t page) const
{
    // The open page is returned itself, not a kept copy, since it may still be filled; its
    // contents go when it is closed.
    if (open_ && page == packedCount()) return *open_;
    auto& kept = kept_[page];
    if (!kept) {
        auto loaded = std::make_unique<Page>();
        try {
            load(page, *loaded);
        } catch (...) {
            // The lookup above has already put in an empty entry. Left there, it would be found by
            // the iterator, which follows the pointer without testing it.
            kept_.erase(page);
            throw;
        }
        kept = std::move(loaded);
    }
    return *kept;
}

const Page& PageList::at(std::size_t page) const
{
    if (page >= size()) throw std::out_of_range("page " + std::to_string(page + 1) + " of a document of " +
                                                std::to_string(size()));
    return (*this)[page];
}

const Page& PageList::const_iterator::operator*() const
{
    if (shown_) return *shown_;
    // The open page and pages already kept are shown where they are, which saves a read. The
    // iterator points into the list, so the list must outlive it.
    if (list_->open_ && at_ == list_->packedCount()) return *(shown_ = list_->open_.get());
    if (const auto kept = list_->kept_.find(at_); kept != list_->kept_.end()) return *(shown_ = kept->second.get());
    // The page's memory is used again only when no copy of the iterator shares it; otherwise a new
    // one is made, so that the copy's page does not change under it. `shown_` is set last, so a
    // failed load is tried again at the next access.
    auto page = page_.use_count() == 1 ? std::const_pointer_cast<Page>(page_) : std::make_shared<Page>();
    list_->load(at_, *page);
    page_ = page;
    return *(shown_ = page.get());
}

}  // namespace vlk::reports
