/*
 * Draws report pages through one routine, paintPage(), whatever the device. printDocument() and
 * writePdf() walk the document, ask the step callback before each page, load the page into a
 * reused buffer, start a new device page for all but the first and pass on the device's pixels per
 * millimetre. Positions stay in millimetres until paintPage() scales them. The choice made in
 * Print Setup sits in one variable shared by the whole process, which startOnChosenPrinter()
 * applies to a printer.
 */
#include "ui/reportpainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <optional>
#include <variant>

#include "ui/qtstring.h"
#include "ui/reportfonts.h"

namespace vlk::ui {

namespace {

constexpr double MmPerInch = 25.4;

// Joins several lambdas into one object with a call operator for each, so that std::visit picks
// the one for the item's type. A new kind of page item without a lambda in paintPage() then fails
// to compile instead of being skipped.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Red is in the high byte: 0xFF8000 gives 255, 128, 0.
QColor colourOf(reports::Rgb rgb)
{
    return QColor::fromRgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>(rgb & 0xFF));
}

// A thin rule stays visible at screen resolutions.
double penWidth(double thicknessMm, double pixelsPerMm)
{
    // At 96 dots to the inch, about 3.78 pixels to the millimetre, a 0.1 mm rule would be 0.38
    // pixels and is drawn 1 wide; at 1200 dots it is about 4.7 and stays so.
    return std::max(thicknessMm * pixelsPerMm, 1.0);
}

QPageLayout pageLayoutOf(const reports::PageDocument& document)
{
    // QPageSize describes the upright sheet and the orientation turns it, so the short side goes
    // first: a 297 by 210 document becomes 210 by 297, landscape. Passing the sides as they stand
    // would turn a landscape page twice.
    const double shortSide = std::min(document.paperWidth, document.paperHeight);
    const double longSide = std::max(document.paperWidth, document.paperHeight);
    const QPageSize size(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size,
                       document.orientation == reports::Orientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait,
                       QMarginsF());
}

}  // namespace

const QtTextMeasure& reportMeasure()
{
    // Lives until the program ends, so metrics made for one page serve later pages and other
    // documents.
    static const QtTextMeasure measure;
    return measure;
}

void paintPage(QPainter& painter, const reports::Page& page, double pixelsPerMm)
{
    const QtTextMeasure& measure = reportMeasure();
    // An 8 point font is 800 units high, 2.82 mm; at 600 dots to the inch the scale is about 0.083
    // and it comes out 66.7 pixels high, with no rounding to whole pixels.
    const double unitsToPixels = pixelsPerMm * MmPerFontUnit;
    const auto at = [pixelsPerMm](double x, double y) { return QPointF(x * pixelsPerMm, y * pixelsPerMm); };
    // Text of another size than its line stands on the line's baseline: 8 point text in a 12 point
    // line is lowered by the ascent of 12 points. Pieces with the same top and line size then
    // share one baseline.
    const auto baselineOf = [&measure](const reports::FontSpec& font) {
        if (font.linePointSize <= 0 || font.linePointSize == font.pointSize) return measure.ascent(font);
        reports::FontSpec line = font;
        line.pointSize = font.linePointSize;
        return measure.ascent(line);
    };

    // The loop changes the transform, font, pen and brush; the restore at the end gives the caller
    // its painter back as it was.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The font of the text before, made again only when the next one differs;
    // each text is placed by a transform of its own, the rules and boxes by
    // the page's.
    const reports::FontSpec* lastSpec = nullptr;
    QFont lastFont;
    // Keeps the caller's own offset, such as the preview's desk margin, which text placed from an
    // empty transform would lose.
    const QTransform pageTransform = painter.transform();
    // True while the painter still carries a text's transform, so that a run of rules and boxes
    // resets it just once.
    bool placed = false;
    for (const reports::PageItem& item : page.items) {
        std::visit(Overloaded{
                       [&](const reports::TextItem& text) {
                           if (text.text.empty()) return;
                           // For a field at 10 mm, 40 mm wide, with text 25 mm wide: left starts
                           // at 10, right at 25, centred at 17.5. Text wider than its field runs
                           // out to the left when right aligned, and on both sides when centred.
                           double x = text.x;
                           if (text.align == reports::HAlign::Right)
                               x = text.x + text.width - measure.width(text.text, text.font);
                           else if (text.align == reports::HAlign::Centre)
                               x = text.x + (text.width - measure.width(text.text, text.font)) / 2;
                           if (!lastSpec || !(*lastSpec == text.font)) lastFont = reportFontInUnits(text.font);
                           // Points into page.items, which must not change during the loop.
                           lastSpec = &text.font;
                           const QPointF origin = at(x, text.y + baselineOf(text.font));
                           // Built from the page's transform each time, not added to the current
                           // one, or the offsets and scales of successive texts would pile up.
                           painter.setTransform(
                               QTransform(pageTransform).translate(origin.x(), origin.y()).scale(unitsToPixels,
                                                                                                 unitsToPixels));
                           placed = true;
                           painter.setFont(lastFont);
                           painter.setPen(colourOf(text.colour));
                           painter.drawText(QPointF(0, 0), fromUtf8(text.text));
                       },
                       [&](const reports::LineItem& line) {
                           if (placed) painter.setTransform(pageTransform);
                           placed = false;
                           // A flat cap ends the rule at its end points; another cap would
                           // lengthen it by half its thickness.
                           painter.setPen(QPen(colourOf(line.colour), penWidth(line.thickness, pixelsPerMm),
                                               Qt::SolidLine, Qt::FlatCap));
                           painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));
                       },
                       [&](const reports::BoxItem& box) {
                           if (placed) painter.setTransform(pageTransform);
                           placed = false;
                           // A thickness of zero means no outline at all, only the fill, if there
                           // is one. penWidth() would otherwise turn it into a one pixel line.
                           painter.setPen(box.thickness > 0
                                              ? QPen(colourOf(box.colour), penWidth(box.thickness, pixelsPerMm),
                                                     Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                              : QPen(Qt::NoPen));
                           painter.setBrush(box.filled ? QBrush(colourOf(box.fill)) : QBrush(Qt::NoBrush));
                           painter.drawRect(QRectF(at(box.x, box.y), at(box.x + box.width, box.y + box.height)));
                       },
                   },
                   item);
    }
    painter.restore();
}

namespace {

// A copy of the settings, since a QPrinter cannot be copied.
struct ChosenPrinter {
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString name;
    QString file;
    QPrinter::ColorMode colour = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
};

std::optional<ChosenPrinter>& chosenPrinter()
{
    static std::optional<ChosenPrinter> chosen;
    return chosen;
}

}  // namespace

void setChosenPrinter(const QPrinter& printer)
{
    chosenPrinter() = ChosenPrinter{printer.outputFormat(), printer.printerName(), printer.outputFileName(),
                                    printer.colorMode(), printer.duplex()};
}

void forgetChosenPrinter()
{
    chosenPrinter().reset();
}

void startOnChosenPrinter(QPrinter& printer)
{
    if (const auto& chosen = chosenPrinter()) {
        // A PDF choice is carried by its file name, any other by the printer's name.
        if (chosen->format == QPrinter::PdfFormat) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(chosen->file);
        } else {
            printer.setPrinterName(chosen->name);
        }
        printer.setColorMode(chosen->colour);
        printer.setDuplex(chosen->duplex);
    }
}

void preparePrinter(QPrinter& printer, const reports::PageDocument& document)
{
    // The chosen printer comes first, so that the report's own paper and orientation are set on
    // top of it. Full page puts the painter's origin at the paper's corner, where positions on the
    // page are counted from; otherwise everything would shift by the margins.
    startOnChosenPrinter(printer);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document));
    printer.setDocName(fromUtf8(document.title));
}

QString printDocument(const reports::PageDocument& document, QPrinter& printer, const PageStep& step)
{
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const QString failed = QStringLiteral("The report could not be printed on %1.\rCheck that the printer is "
                                          "on, connected and ready, and print again.")
                               .arg(where.isEmpty() ? QStringLiteral("the printer") : where);
    QPainter painter;
    if (!painter.begin(&printer)) return failed;
    const double pixelsPerMm = printer.resolution() / MmPerInch;
    // A printer that cannot make copies itself is sent every copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
    bool first = true;
    // One page at a time, read back from where the document keeps it.
    reports::Page page;
    // Three pages on a printer that cannot copy, asked for twice, make 6 steps: pages 1, 2, 3 and
    // then 1, 2, 3 again, so the copies come out collated.
    const std::size_t total = document.pages.size() * static_cast<std::size_t>(copies);
    std::size_t done = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (std::size_t p = 0; p < document.pages.size(); ++p, ++done) {
            if (step && !step(done, total)) {
                printer.abort();
                return {};
            }
            try {
                // Read before newPage(), so that a page that cannot be read does not start another
                // sheet.
                document.pages.load(p, page);
            } catch (const reports::PageStoreFailure& unread) {
                printer.abort();
                return fromUtf8(unread.what());
            }
            // Beginning the painter has already opened the first page. `first` is declared outside
            // both loops so that a second copy also starts on a new sheet.
            if (!first && !printer.newPage()) {
                printer.abort();
                return failed;
            }
            first = false;
            paintPage(painter, page, pixelsPerMm);
        }
    }
    // Ending the painter finishes the job, so some failures show only here.
    if (!painter.end() || printer.printerState() == QPrinter::Error) return failed;
    return {};
}

QString writePdf(const reports::PageDocument& document, const std::filesystem::path& path, const PageStep& step)
{
    const QString name = fromPath(path);
    const auto failed = [&](const QString& why) {
        return QStringLiteral("The PDF file could not be written:\r%1\r%2").arg(name, why);
    };
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    {
        // The inner scope destroys the painter and the writer before commit(), so neither still
        // uses the file when it is renamed.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayoutOf(document));
        writer.setTitle(fromUtf8(document.title));
        writer.setCreator(QStringLiteral("Velkora"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return failed(QStringLiteral("The PDF could not be started."));
        }
        const double pixelsPerMm = writer.resolution() / MmPerInch;
        bool first = true;
        reports::Page page;
        for (std::size_t p = 0; p < document.pages.size(); ++p) {
            if (step && !step(p, document.pages.size())) {
                // The painter ends first because ending it still writes to the file;
                // cancelWriting() then makes sure that none of it replaces the target.
                painter.end();
                file.cancelWriting();
                return {};
            }
            try {
                document.pages.load(p, page);
            } catch (const reports::PageStoreFailure& unread) {
                painter.end();
                file.cancelWriting();
                return failed(fromUtf8(unread.what()));
            }
            if (!first) writer.newPage();
            first = false;
            paintPage(painter, page, pixelsPerMm);
        }
        painter.end();
    }
    // commit() also fails when an earlier write did, so a disk that filled up while drawing is
    // reported here.
    if (!file.commit()) return failed(file.errorString());
    return {};
}

}  // namespace vlk::ui
