/*
 * Turns a layout's font description into one of two Liberation families and measures text with it.
 * Both the measuring and the drawing take their font from reportFontInUnits(), so they agree;
 * QtTextMeasure keeps the resulting metrics by font and converts font units to millimetres on the
 * way out.
 */
#include "ui/reportfonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "ui/qtstring.h"

namespace vlk::ui {

namespace {

constexpr const char* SansFamily = "Liberation Sans";
constexpr const char* MonoFamily = "Liberation Mono";
// Where Debian's fonts-liberation2 puts the files.
constexpr const char* LiberationFolder = "/usr/share/fonts/truetype/liberation2/";
constexpr std::array<const char*, 4> Styles{"Regular", "Bold", "Italic", "BoldItalic"};

// Goes by parts of the name, ignoring case: "Courier New" and "Lucida Console" count as fixed
// pitch, "Arial" does not.
bool isFixedPitch(std::string_view family)
{
    std::string lower(family);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos ||
           lower.find("console") != std::string::npos || lower.find("fixedsys") != std::string::npos;
}

void ensureLoaded(const char* family, const char* filePrefix)
{
    // A family already installed is left alone, so the files are not registered a second time.
    if (QFontDatabase::families().contains(QLatin1String(family))) return;
    for (const char* style : Styles)
        QFontDatabase::addApplicationFont(QString::fromLatin1(LiberationFolder) + QLatin1String(filePrefix) +
                                          QLatin1Char('-') + QLatin1String(style) + QStringLiteral(".ttf"));
}

}  // namespace

QString reportFamily(std::string_view layoutFamily)
{
    // A static initialiser runs once, on the first call, so later calls only choose a name. It
    // needs a running QGuiApplication, as the font database does.
    static const bool loaded = [] {
        ensureLoaded(SansFamily, "LiberationSans");
        ensureLoaded(MonoFamily, "LiberationMono");
        return true;
    }();
    (void)loaded;
    return QLatin1String(isFixedPitch(layoutFamily) ? MonoFamily : SansFamily);
}

QFont reportFont(const reports::FontSpec& spec)
{
    QFont font(reportFamily(spec.family));
    font.setStyleHint(isFixedPitch(spec.family) ? QFont::Monospace : QFont::SansSerif);
    // Qt refuses a point size of zero or less, so a layout without a size gets 8 points.
    font.setPointSizeF(spec.pointSize > 0 ? spec.pointSize : 8.0);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont reportFontInUnits(const reports::FontSpec& spec)
{
    QFont font = reportFont(spec);
    // Setting a pixel size replaces the point size: 8.25 points become 825 pixels. The lower bound
    // keeps a tiny size from rounding to 0, which Qt refuses.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * FontUnitsPerPoint))));
    return font;
}

const QFontMetricsF& QtTextMeasure::metrics(const reports::FontSpec& font) const
{
    // Holds what reportFont() reads from a spec; a further property used there must join the key,
    // or two different fonts would share metrics.
    Key key{font.family, font.pointSize, font.bold, font.italic, font.underline};
    auto it = metrics_.find(key);
    if (it == metrics_.end())
        it = metrics_.emplace(std::move(key), QFontMetricsF(reportFontInUnits(font))).first;
    return it->second;
}

double QtTextMeasure::width(const std::string& utf8, const reports::FontSpec& font) const
{
    return metrics(font).horizontalAdvance(fromUtf8(utf8)) * MmPerFontUnit;
}

double QtTextMeasure::lineHeight(const reports::FontSpec& font) const
{
    return metrics(font).lineSpacing() * MmPerFontUnit;
}

double QtTextMeasure::ascent(const reports::FontSpec& font) const
{
    return metrics(font).ascent() * MmPerFontUnit;
}

}  // namespace vlk::ui
