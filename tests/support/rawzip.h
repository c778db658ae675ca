// A zip written by libarchive directly, with whatever entry names and bytes
// it is given: for tests of archives the program must refuse.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vlk::test {

inline void makeRawZip(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::string>>& entries)
{
    struct archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const auto& [name, data] : entries) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << name;
        archive_write_data(a, data.data(), data.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// An entry of `length` bytes, `head` and then zeros, deflated to a sliver of
// that, whose headers state `stated` bytes: an archive that unpacks to far
// more than it says, or (stated == length) far more than its own size.
struct ZeroEntry {
    std::string name;
    std::uint64_t length;
    std::uint64_t stated;
    std::string head = {};
};

// The 100 bytes that begin a database file of `pages` pages of `pageSize`
// bytes, as the database writes them.
inline std::string databaseHeader(std::uint32_t pages, std::uint32_t pageSize = 4096)
{
    std::string h(100, '\0');
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i, value >>= 8) h[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
    };
    h.replace(0, 16, std::string("SQLite format 3\0", 16));
    put(16, pageSize == 65536 ? 1 : pageSize, 2);
    put(18, 0x0101, 2);        // rollback journal
    put(21, 0x402020, 3);      // payload fractions
    put(24, 1, 4);             // change counter...
    put(28, pages, 4);         // ...and the pages it counted
    put(44, 4, 4);             // schema format
    put(56, 1, 4);             // UTF-8
    put(92, 1, 4);
    put(96, 3045001, 4);
    return h;
}

inline void makeZeroZip(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, std::string>>& entries, const ZeroEntry& zeros)
{
    struct archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    auto header = [&](const std::string& name, std::uint64_t size) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(size));
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << name;
        archive_entry_free(e);
    };
    for (const auto& [name, data] : entries) {
        header(name, data.size());
        archive_write_data(a, data.data(), data.size());
    }
    header(zeros.name, zeros.length);
    archive_write_data(a, zeros.head.data(), zeros.head.size());
    const std::string block(1 << 20, '\0');
    for (std::uint64_t left = zeros.length - zeros.head.size(); left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        archive_write_data(a, block.data(), n);
        left -= n;
    }
    archive_write_close(a);
    archive_write_free(a);
    if (zeros.stated == zeros.length) return;

    // Both the local header and the central directory state the length.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto stated = static_cast<std::uint32_t>(zeros.stated);
    char le[4] = {static_cast<char>(stated), static_cast<char>(stated >> 8), static_cast<char>(stated >> 16),
                  static_cast<char>(stated >> 24)};
    int patched = 0;
    for (const auto& [signature, sizeAt, nameAt] :
         {std::tuple{std::string("PK\3\4", 4), 22u, 30u}, std::tuple{std::string("PK\1\2", 4), 24u, 46u}}) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
            if (bytes.compare(at + nameAt, zeros.name.size(), zeros.name) != 0) continue;
            std::memcpy(&bytes[at + sizeAt], le, 4);
            ++patched;
        }
    }
    ASSERT_EQ(patched, 2) << "the entry's headers were not found";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace vlk::test
