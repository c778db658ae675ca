// Writing a report's document to PDF and reading it back: the file (kept
// in $VLK_SCREENSHOTS when that is set, to look at) and a check that its
// text shows a pattern.
#pragma once

#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "reportengine/pagedocument.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"

namespace vlk::test {

// The PDF's path, empty when it could not be written.
inline std::filesystem::path writtenPdf(const reports::PageDocument& document, const std::filesystem::path& folder,
                                        const char* name)
{
    const std::filesystem::path pdf = folder / name;
    if (ui::writePdf(document, pdf) != QString()) return {};
    if (const char* keep = std::getenv("VLK_SCREENSHOTS"); keep && *keep)
        std::filesystem::copy_file(pdf, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return pdf;
}

}  // namespace vlk::test

// The text matches `pattern`; the whole text is shown when it does not.
#define VLK_VERIFY_SHOWS(text, pattern)                                                              \
    QVERIFY2((text).contains(QRegularExpression(pattern)), qPrintable(QString(pattern) + u'\n' + (text)))
