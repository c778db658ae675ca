/*
 * Makes declared names and texts fit for generated C++ and for comparison. The functions are
 * independent of one another and keep no state: each copies its input into a new string and
 * changes only what it must. cppName looks names up in a table of reserved words that is built and
 * sorted at compile time, while the other two work byte by byte and don't depend on the locale.
 */
#include "dictionary/gen/names.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vlk::dictgen {
namespace {

// Sorted, for binary search.
constexpr auto kReserved = [] {
    // to_array counts the entries itself, so a name can be added to any group without adjusting a
    // size or keeping an order.
    auto names = std::to_array<std::string_view>({
        // C++20 keywords and alternative tokens.
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
        "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return",
        "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit",
        "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline",
        "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
        "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
        "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
        "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
        "while", "xor", "xor_eq",
        // Macros of the C and POSIX headers the generated code pulls in.
        "BIG_ENDIAN", "BUFSIZ", "BYTE_ORDER", "CHAR_BIT", "CHAR_MAX", "CHAR_MIN", "CLOCKS_PER_SEC",
        "DOMAIN", "E2BIG", "EACCES", "EAGAIN", "EBADF", "EBUSY", "EDOM", "EEXIST", "EFAULT", "EILSEQ",
        "EINTR", "EINVAL", "EIO", "ENOENT", "ENOMEM", "ENOSPC", "EOF", "EPERM", "ERANGE",
        "EXIT_FAILURE", "EXIT_SUCCESS", "FILENAME_MAX", "FOPEN_MAX", "INFINITY", "INT_MAX", "INT_MIN",
        "LITTLE_ENDIAN", "LONG_MAX", "LONG_MIN", "L_tmpnam", "MB_CUR_MAX", "NAN", "NULL",
        "OVERFLOW", "PDP_ENDIAN", "PLOSS", "RAND_MAX", "SEEK_CUR", "SEEK_END", "SEEK_SET", "SING",
        "TLOSS", "TMP_MAX", "UNDERFLOW", "assert", "errno", "i386", "linux", "offsetof", "stderr",
        "stdin", "stdout", "unix",
        // Macros of the Windows headers.
        "ABSOLUTE", "CALLBACK", "CONST", "DELETE", "ERROR", "FALSE", "FAR", "IGNORE", "IN",
        "INFINITE", "MAX", "MIN", "NEAR", "OPAQUE", "OPTIONAL", "OUT", "PASCAL", "RELATIVE",
        "TRANSPARENT", "TRUE", "VOID", "far", "interface", "max", "min", "near", "small",
        // Names the generated code itself relies on.
        "std", "vlk",
    });
    // Byte order, the same order binary_search uses below; without this sort, lookups would miss
    // names.
    std::sort(names.begin(), names.end());
    return names;
}();

}  // namespace

std::string cppName(std::string_view name)
{
    std::string result(name);
    // The match is case-sensitive: EOF becomes EOF_ and delete becomes delete_, but Delete stays
    // as it is.
    if (std::binary_search(kReserved.begin(), kReserved.end(), name)) result += '_';
    return result;
}

std::string folded(std::string_view name)
{
    std::string result(name);
    for (char& c : result) {
        // Only A to Z change; bytes of multi-byte characters pass through untouched.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string literal(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character in the test below. As unsigned it is copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            // Octal escapes stop after three digits, so a following digit stays itself.
            char buffer[5];
            // A line feed (10) becomes \012. The buffer holds the backslash, three digits and the
            // closing null, and the largest value that gets here, 0x7f, gives \177.
            std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(u));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace vlk::dictgen
