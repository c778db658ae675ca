// A page document drawn with QPainter: onto any paint device in millimetres,
// onto a printer, into a PDF file. Text is placed by the widths the report
// fonts measure at a high resolution, so the preview, the paper and the PDF
// put every line where the layout put it.
#pragma once

#include <QString>

#include <cstddef>
#include <filesystem>
#include <functional>

#include "reportengine/pagedocument.h"

class QPainter;
class QPrinter;

namespace vlk::ui {

class QtTextMeasure;

// The measure the kit draws by, shared so that its metrics are made once.
const QtTextMeasure& reportMeasure();

// Draws `page` with the paper's top-left corner at the painter's origin,
// `pixelsPerMm` device pixels to the millimetre (fonts scaled with it).
void paintPage(QPainter& painter, const reports::Page& page, double pixelsPerMm);

// A4 in the document's orientation, drawn from the paper's corner, named
// after the report, on the printer Print Setup chose (if it chose one);
// called before the print dialog so that it shows them.
void preparePrinter(QPrinter& printer, const reports::PageDocument& document);
// The printer (or PDF file) and its colour and duplex settings that Print
// Setup accepted: every report printed afterwards starts on them. The paper
// stays each report's own.
void setChosenPrinter(const QPrinter& printer);
void forgetChosenPrinter();
// Sets `printer` to what Print Setup chose, if it chose anything (a graph's
// print starts there as a report's does).
void startOnChosenPrinter(QPrinter& printer);
// Told before each page is drawn: the pages drawn so far and how many there
// are to draw; false stops the work there (the user's Cancel).
using PageStep = std::function<bool(std::size_t done, std::size_t total)>;

// Every page once per copy the printer was given. Empty when printed, else
// what went wrong, for the user. Stopped by `step`, the job is aborted and
// the result is empty: the caller that asked knows why.
QString printDocument(const reports::PageDocument& document, QPrinter& printer, const PageStep& step = {});

// Writes the document as a PDF (A4, its title, the fonts embedded) to a
// temporary file beside `path` and renames it into place, so that a failure
// leaves nothing half written. Empty when written, else what went wrong.
// Stopped by `step`, nothing is put in place (an old file stands) and the
// result is empty.
QString writePdf(const reports::PageDocument& document, const std::filesystem::path& path, const PageStep& step = {});

}  // namespace vlk::ui
