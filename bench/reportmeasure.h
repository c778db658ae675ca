// What a report's benchmarks measure beside its time: the pages and items of
// the document a run made, how soon its preview shows page 1 and pages on,
// and the PDF saved from it, each with the rise of the process's resident
// memory over the run.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <system_error>

#include "reportengine/headlesshost.h"
#include "residentmemory.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"

namespace vlk::bench {

inline void countPages(benchmark::State& state, const reports::PageDocument* doc)
{
    std::size_t items = 0;
    for (std::size_t p = 0; doc && p < doc->pageCount(); ++p) items += doc->pages.itemCount(p);
    state.counters["pages"] = static_cast<double>(doc ? doc->pageCount() : 0);
    state.counters["items"] = static_cast<double>(items);
    state.counters["packedMiB"] = doc ? static_cast<double>(doc->pages.packedBytes()) / (1 << 20) : 0;
    state.counters["peakMiB"] = peakResidentMiB();
}

// The report run as the program runs it, the preview its end: how long after
// the run's last row page 1 stands drawn, how long Next takes to draw page 2,
// and then how long page `pageAsked` (the last, for fewer), typed in the
// preview's page box and entered, takes to stand drawn.
class TimedPreviewHost : public ui::QtReportHost {
public:
    explicit TimedPreviewHost(UserPort& port) : QtReportHost(port, {}) {}
    bool progress(int percent) override
    {
        lastProgress = std::chrono::steady_clock::now();
        return QtReportHost::progress(percent);
    }
    std::chrono::steady_clock::time_point lastProgress;
};

inline void measurePreview(benchmark::State& state, UserPort& port, int pageAsked,
                           const std::function<void(reports::ReportHost&)>& print)
{
    using Clock = std::chrono::steady_clock;
    double firstPage = 0, next = 0, paging = 0;
    std::size_t pages = 0, items = 0;
    int shown = 0;
    ResidentWatch watch;
    for (auto _ : state) {
        TimedPreviewHost host(port);
        ui::setModalDriver([&](QDialog& dialog) {
            auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog);
            if (!preview) return;
            preview->pageView()->grab();
            const auto drawn = Clock::now();
            firstPage = std::chrono::duration<double>(drawn - host.lastProgress).count();
            preview->action(ui::ReportPreview::Action::Next)->trigger();
            preview->pageView()->grab();
            const auto nextDrawn = Clock::now();
            next = std::chrono::duration<double>(nextDrawn - drawn).count();
            shown = std::min(pageAsked, preview->pageCount());
            // As the user asks for it: the number typed in the box, then Enter.
            preview->pageBox()->setText(QString::number(shown));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(preview->pageBox(), &enter);
            preview->pageView()->grab();
            paging = std::chrono::duration<double>(Clock::now() - nextDrawn).count();
            pages = static_cast<std::size_t>(preview->pageCount());
            items = 0;
            for (std::size_t p = 0; p < pages; ++p) items += preview->document().pages.itemCount(p);
            preview->accept();
        });
        print(host);
        ui::setModalDriver({});
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["items"] = static_cast<double>(items);
    state.counters["page1_s"] = firstPage;
    state.counters["next_s"] = next;
    state.counters["pageN"] = shown;
    state.counters["toPageN_s"] = paging;
    state.counters["riseMiB"] = watch.riseMiB();
    state.counters["peakMiB"] = peakResidentMiB();
}

// The report saved as a PDF from the document the run made, page by page:
// only the saving is timed.
inline void measurePdf(benchmark::State& state, const std::filesystem::path& pdf,
                       const std::function<void(reports::ReportHost&)>& print)
{
    double bytes = 0;
    ResidentWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        reports::HeadlessReportHost host(ui::reportMeasure());
        print(host);
        state.ResumeTiming();
        const QString failed = ui::writePdf(*host.previewed(), pdf);
        if (!failed.isEmpty()) state.SkipWithError(failed.toStdString().c_str());
        state.PauseTiming();
        std::error_code ec;
        bytes = static_cast<double>(std::filesystem::file_size(pdf, ec));
        std::filesystem::remove(pdf, ec);
        countPages(state, &*host.previewed());
        state.ResumeTiming();
    }
    state.counters["pdfMiB"] = bytes / (1 << 20);
    state.counters["riseMiB"] = watch.riseMiB();
}

}  // namespace vlk::bench
