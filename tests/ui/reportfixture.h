// What the report window tests share: a small hand-made page document, and
// reading a PDF back with poppler's command-line tools.
#pragma once

#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

#include "reportengine/pagedocument.h"

namespace vlk::test {

inline reports::FontSpec font(std::string family, double pointSize, bool bold = false)
{
    reports::FontSpec spec;
    spec.family = std::move(family);
    spec.pointSize = pointSize;
    spec.bold = bold;
    return spec;
}

inline reports::TextItem text(double x, double y, double width, std::string words,
                              reports::FontSpec spec = font("Arial", 8),
                              reports::HAlign align = reports::HAlign::Left)
{
    reports::TextItem item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = 4;
    item.text = std::move(words);
    item.font = std::move(spec);
    item.align = align;
    return item;
}

// Two A4 pages: a header, a rule and a shaded box on each, text that says
// which page it is on, and a right-aligned word.
inline reports::PageDocument twoPageDocument(reports::Orientation orientation = reports::Orientation::Portrait)
{
    using namespace reports;
    PageDocument document = PageDocument::a4(orientation, "Due to Lamb List");
    for (const char* words : {"FIRST PAGE ROW", "SECOND PAGE ROW"}) {
        Page page;
        FontSpec title = font("Arial", 10, true);
        title.underline = true;
        page.items.push_back(text(10, 10, 185, "Due to Lamb List", title, HAlign::Centre));
        LineItem rule;
        rule.x1 = 10;
        rule.y1 = rule.y2 = 29;
        rule.x2 = 195;
        page.items.push_back(rule);
        page.items.push_back(text(10, 30, 60, words));
        page.items.push_back(text(100, 40, 50, "Total", font("MS Sans Serif", 8), HAlign::Right));
        BoxItem box;
        box.x = 10;
        box.y = 50;
        box.width = 80;
        box.height = 10;
        box.thickness = 0.3;
        box.filled = true;
        box.fill = 0xE0E0E0;
        page.items.push_back(box);
        document.pages.push_back(std::move(page));
    }
    return document;
}

// `count` pages that say which they are ("PAGE 7 ROW"), every one but the
// last kept in the document's file in `folder`.
inline reports::PageDocument documentOnDisk(const std::filesystem::path& folder, int count)
{
    reports::PageDocument document = reports::PageDocument::a4(reports::Orientation::Portrait, "Long List");
    document.pages.keepIn(folder, 1);
    for (int p = 1; p <= count; ++p) {
        reports::Page page;
        page.items.push_back(text(10, 30, 100, "PAGE " + std::to_string(p) + " ROW"));
        document.pages.push_back(std::move(page));
    }
    return document;
}

// Cuts the file a document keeps its pages in inside `folder` to nothing, as
// a disk that lost it would: the pages no longer read back.
inline bool spoilPagesFile(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const auto target = std::filesystem::read_symlink(fd.path(), ec);
        if (!ec && target.string().starts_with(folder.string() + "/"))
            return ::truncate(fd.path().c_str(), 0) == 0;
    }
    return false;
}

// What a poppler tool prints for `pdf`; empty when it failed (the tool is
// a dependency: scripts/install-deps.sh installs poppler-utils).
inline QString poppler(const QString& tool, QStringList arguments, const std::filesystem::path& pdf)
{
    QProcess process;
    arguments << QString::fromStdString(pdf.string());
    if (tool == QLatin1String("pdftotext")) arguments << QStringLiteral("-");
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfPageText(const std::filesystem::path& pdf, int page)
{
    const QString n = QString::number(page);
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                 QStringLiteral("-l"), n},
                   pdf);
}

// A line of pdfinfo ("Pages", "Title", "Page size"), after its colon.
inline QString pdfInfo(const std::filesystem::path& pdf, const QString& field)
{
    for (const QString& line : poppler(QStringLiteral("pdfinfo"), {}, pdf).split(u'\n'))
        if (line.startsWith(field + u':')) return line.mid(field.size() + 1).trimmed();
    return {};
}

}  // namespace vlk::test
