// Text and paths between the system's UTF-8 and Qt's strings.
#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

namespace vlk::ui {

inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Through UTF-16 so that names survive on Windows too, where path::string()
// is in the local code page.
inline QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

inline std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

}  // namespace vlk::ui
