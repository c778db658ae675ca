/*
 * Shows a report document one page at a time in a scroll area, with buttons and keys to turn
 * pages, zoom, print and save. A change of page or zoom ends in refresh(), which has the view load
 * and size the page and then brings the page box, texts and buttons into line. page_ counts from
 * zero, while showPage() and the user count from one. Printing and saving walk the same document
 * under a progress scope. The document is held by reference here and in the view, so it must
 * outlive both.
 */
#include "ui/reportpreview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "ui/icons.h"
#include "ui/qtstring.h"
#include "ui/reportpainter.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {

constexpr double MmPerInch = 25.4;
// Must stay in rising order: zoomStep() searches it from either end, and refresh() takes its first
// and last values as the limits of the zoom buttons.
constexpr std::array<double, 9> ZoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Lower than the smallest step, so that Fit Page can go below 25% in a small window.
constexpr double LeastZoom = 0.1;
constexpr double MostZoom = 4.0;

// A file name for the report's title: its letters, digits, blanks and dashes.
QString fileNameOf(const std::string& title)
{
    // "Eggs / Week 12" becomes "Eggs _ Week 12.pdf"; a title that is empty or all blanks gives
    // "Report.pdf".
    QString name = fromUtf8(title).simplified();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-') c = u'_';
    return (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf");
}

}  // namespace

// One page on a grey desk, at the preview's zoom. It holds the page it
// shows, read back from the document as it comes to it.
class ReportPageView : public QWidget {
public:
    // Desk left on each side of the paper, in pixels and the same at every zoom; the window's
    // width and Fit Page both count it twice.
    static constexpr int Margin = 12;

    explicit ReportPageView(const reports::PageDocument& document) : document_(document)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Dark);
    }

    // Empty when the page was read, else why it was not (it shows blank).
    QString display(int page, double zoom)
    {
        QString failure;
        // A change of zoom alone draws again from the page in hand, without reading it anew.
        if (page != page_ || !loaded_) {
            page_ = page;
            // Set before the read, so that a page that failed is not read, and its failure not
            // told, again at each zoom; going to another page and back tries again.
            loaded_ = true;
            // Emptied first, so that a page out of range or unreadable does not leave the previous
            // one on show.
            shown_.items.clear();
            if (page_ >= 0 && page_ < static_cast<int>(document_.pageCount())) {
                try {
                    document_.pages.load(static_cast<std::size_t>(page_), shown_);
                } catch (const reports::PageStoreFailure& unread) {
                    // A read that broke off may have left some items behind.
                    shown_.items.clear();
                    failure = fromUtf8(unread.what());
                }
            }
        }
        zoom_ = zoom;
        const double ppm = pixelsPerMm();
        // The fixed size is what the scroll area scrolls over. A4 at 100% and 96 dots to the inch
        // is 793.7 pixels wide, rounded up to 794, plus 24 of desk: 818.
        setFixedSize(static_cast<int>(std::ceil(document_.paperWidth * ppm)) + 2 * Margin,
                     static_cast<int>(std::ceil(document_.paperHeight * ppm)) + 2 * Margin);
        update();
        return failure;
    }

    const reports::Page& shown() const { return shown_; }
    double pixelsPerMm() const { return logicalDpiX() / MmPerInch * zoom_; }
    double pixelsPerMmAtFullSize() const { return logicalDpiX() / MmPerInch; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double ppm = pixelsPerMm();
        const QRectF paper(Margin, Margin, document_.paperWidth * ppm, document_.paperHeight * ppm);
        painter.fillRect(paper.translated(3, 3), palette().shadow());
        painter.fillRect(paper, Qt::white);
        if (page_ < 0 || page_ >= static_cast<int>(document_.pageCount())) return;
        painter.translate(paper.topLeft());
        // Keeps items that reach past the paper's edge off the desk.
        painter.setClipRect(QRectF(QPointF(0, 0), paper.size()));
        paintPage(painter, shown_, ppm);
    }

private:
    const reports::PageDocument& document_;
    reports::Page shown_;
    int page_ = 0;
    bool loaded_ = false;
    double zoom_ = 1.0;
};

namespace {

// The page box leaves Ctrl+Home and Ctrl+End, which a line edit takes for
// its own text, to the preview's first and last page.
class PageKeysPass : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt offers a key to the focused widget as a ShortcutOverride before it looks for
        // shortcuts; a widget that accepts it gets the key as ordinary input. Returning true with
        // the event ignored keeps the line edit from claiming it, so the window's shortcut runs.
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so Home and End on the keypad count too. With Shift also
        // held the test fails, and the line edit still selects its text.
        if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        event->ignore();
        return true;
    }
};

}  // namespace

ReportPreview::ReportPreview(const reports::PageDocument& document, const std::string& report,
                             std::filesystem::path settingsFile, UserPort& port, QWidget* parent)
    : ProcedureDialog(sectionOf(report), std::move(settingsFile), parent), document_(document), port_(port)
{
    setWindowTitle(document.title.empty() ? QStringLiteral("Report Preview")
                                          : QStringLiteral("Report Preview - %1").arg(fromUtf8(document.title)));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // action() finds a button by its position in actions_, so the order of these calls must follow
    // the Action enumeration. A button added or moved here needs the same change there.
    const auto add = [&](const QIcon& icon, const QString& text, auto handler, QKeySequence key = {}) {
        QAction* a = bar->addAction(icon, text);
        a->setShortcut(key);
        procedure().on(a, &QAction::triggered, handler);
        actions_.push_back(a);
    };
    const auto standard = [](QStyle::StandardPixmap p) { return standardIcon(p); };
    add(appIcon(AppIcon::Print), QStringLiteral("Print..."), [this] { print(); }, QKeySequence::Print);
    add(standard(QStyle::SP_DialogSaveButton), QStringLiteral("Save as PDF..."), [this] { saveAsPdf(); },
        QKeySequence::Save);
    bar->addSeparator();
    add(standard(QStyle::SP_MediaSkipBackward), QStringLiteral("First"), [this] { showPage(1); });
    add(standard(QStyle::SP_MediaSeekBackward), QStringLiteral("Previous"), [this] { showPage(currentPage() - 1); });
    // Between the arrows: the page on show, and where a typed page goes on Enter.
    pageBox_ = new QLineEdit;
    pageBox_->setAccessibleName(QStringLiteral("Page"));
    pageBox_->setToolTip(QStringLiteral("Type a page number and press Enter to go to that page"));
    pageBox_->setAlignment(Qt::AlignRight);
    // Room for at least four figures and one to spare: 12000 pages have five figures, so the box
    // is six eights wide.
    const int figures = std::max(4, static_cast<int>(QString::number(pageCount()).size()));
    pageBox_->setFixedWidth(pageBox_->fontMetrics().horizontalAdvance(QString(figures + 1, u'8')) + 12);
    procedure().on(pageBox_, &QLineEdit::returnPressed, [this] { goToTypedPage(); });
    // The page box is the filter's parent and deletes it.
    pageBox_->installEventFilter(new PageKeysPass(pageBox_));
    bar->addWidget(pageBox_);
    add(standard(QStyle::SP_MediaSeekForward), QStringLiteral("Next"), [this] { showPage(currentPage() + 1); });
    add(standard(QStyle::SP_MediaSkipForward), QStringLiteral("Last"), [this] { showPage(pageCount()); });
    pageText_ = new QLabel;
    pageText_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageText_);
    bar->addSeparator();
    add(QIcon::fromTheme(QStringLiteral("zoom-out")), QStringLiteral("Zoom Out"), [this] { zoomStep(-1); },
        QKeySequence::ZoomOut);
    zoomText_ = new QLabel;
    zoomText_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(zoomText_);
    add(QIcon::fromTheme(QStringLiteral("zoom-in")), QStringLiteral("Zoom In"), [this] { zoomStep(1); },
        QKeySequence::ZoomIn);
    add(QIcon::fromTheme(QStringLiteral("zoom-fit-best")), QStringLiteral("Fit Page"), [this] { fitPage(); });
    bar->addSeparator();
    add(appIcon(AppIcon::Close), QStringLiteral("Close"), [this] { accept(); });

    // The page keys, wherever the focus stands in the preview.
    const auto key = [this](QKeySequence sequence, auto handler) {
        // These actions belong to the window and not to actions_, where they would shift the
        // positions action() relies on. Adding them to the window is what makes their shortcuts
        // work.
        auto* a = new QAction(this);
        a->setShortcut(sequence);
        a->setShortcutContext(Qt::WindowShortcut);
        procedure().on(a, &QAction::triggered, handler);
        addAction(a);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { pageKey(1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { pageKey(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount()); });

    view_ = new ReportPageView(document_);
    scroll_ = new QScrollArea;
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the view.
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);

    // Restored from maximised, or left so by a window manager that did not
    // maximise it, the preview still shows a page: as high as its room and as
    // wide as the page, never the toolbar over a sliver of it (which its
    // controls alone would ask for, and which a placement saved so brought back).
    opensAsHighAsItsRoom(*this);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int page = static_cast<int>(std::ceil(document_.paperWidth * view_->pixelsPerMmAtFullSize()));
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    // Wide enough for the toolbar's every button too (Close among them), its
    // page count at its widest, within the screen.
    pageText_->setText(QStringLiteral("Page %1 of %1").arg(pageCount()));
    // The highest page number stands in the box and the label only while the toolbar is measured;
    // refresh() puts the real texts in at the end.
    pageBox_->setText(QString::number(pageCount()));
    zoomText_->setText(QStringLiteral("%1%").arg(std::lround(zoom_ * 100)));
    // The wider of the page at 100%, with its desk, scroll bar and frame, and the whole toolbar.
    int wide = std::max(page + 2 * ReportPageView::Margin + scrollBar + 2 * scroll_->frameWidth(),
                        bar->sizeHint().width());
    if (on) wide = std::min(wide, on->availableGeometry().width());
    resize(wide, height());
    const int half = on ? on->availableGeometry().height() / 2 : 0;
    // At least twenty lines of text, or half the screen's free height if that is more.
    setMinimumHeight(std::max(fontMetrics().height() * 20, half));
    finishOpening();
    // No place saved yet (a report's first preview on a station): placed
    // here, since a dialog left to be centred over its parent is moved as it
    // maps, and a window manager then shows it at its own size, not maximised.
    if (!testAttribute(Qt::WA_Moved) && on) move(on->availableGeometry().topLeft());
    // Maximised after the size and place are set, so that those are what the window returns to
    // when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Comes last because it uses the view, the labels and the complete list of actions.
    refresh();
}

QAction* ReportPreview::action(Action which) const
{
    return actions_.at(static_cast<std::size_t>(which));
}

QWidget* ReportPreview::pageView() const
{
    return view_;
}

const reports::Page& ReportPreview::shownPage() const
{
    return view_->shown();
}

void ReportPreview::pageKey(int step)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    // While there is page left to scroll in the key's direction, the key scrolls; only at the edge
    // does it turn the page.
    if (step > 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum()) {
        bar->triggerAction(step > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        return;
    }
    const int page = currentPage() + step;
    if (page < 1 || page > pageCount()) return;
    showPage(page);
    // showPage() starts at the top, but going back continues from the foot of the earlier page, so
    // that repeated Page Up moves evenly through the report.
    if (step < 0) bar->setValue(bar->maximum());
}

void ReportPreview::showPage(int page)
{
    // Without pages the clamp below would have an upper bound under its lower one, which
    // std::clamp does not allow.
    if (pageCount() == 0) return;
    // Out of range requests stop at the ends: with 12 pages, 0 shows page 1 and 13 shows page 12.
    page_ = std::clamp(page, 1, pageCount()) - 1;
    scroll_->verticalScrollBar()->setValue(0);
    refresh();
}

void ReportPreview::goToTypedPage()
{
    const QString typed = pageBox_->text().trimmed();
    bool number = false;
    const qlonglong page = typed.toLongLong(&number);
    // Compared as a 64-bit number, so the cast to int below happens only within the page count.
    if (number && page >= 1 && page <= pageCount()) {
        showPage(static_cast<int>(page));
        return;
    }
    // Puts the number of the page on show back in the box and selects it for the next try. What
    // was typed was copied above, since the message still quotes it.
    refresh();
    pageBox_->selectAll();
    if (pageCount() > 0)
        port_.notify(entryRefusalText("Page", "a whole number from 1 to " + std::to_string(pageCount()), typed.toStdString()),
                     "Report Preview", Icon::Exclamation);
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, LeastZoom, MostZoom);
    refresh();
}

void ReportPreview::zoomStep(int direction)
{
    // The next step beyond the current zoom, which a fit may have left between two.
    constexpr double Near = 0.001;
    // Stays as it is when there is no step beyond, so zooming at either end changes nothing.
    double next = zoom_;
    if (direction > 0) {
        // From a fitted zoom of 0.83, in goes to 1.0 and out to 0.75. The small margin keeps a
        // zoom that differs from a step only by rounding from landing on that same step.
        const auto it = std::ranges::find_if(ZoomSteps, [&](double s) { return s > zoom_ + Near; });
        if (it != ZoomSteps.end()) next = *it;
    } else {
        const auto it = std::ranges::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(),
                                             [&](double s) { return s < zoom_ - Near; });
        if (it != ZoomSteps.rend()) next = *it;
    }
    setZoom(next);
}

void ReportPreview::fitPage()
{
    const QSize room = scroll_->viewport()->size() - QSize(2 * ReportPageView::Margin, 2 * ReportPageView::Margin);
    const double ppm = view_->pixelsPerMmAtFullSize();
    // A viewport no larger than the desk margins would give a zoom of zero or less.
    if (room.width() <= 0 || room.height() <= 0 || ppm <= 0) return;
    // The tighter side decides. In a room of 1000 by 700 pixels, A4 at 96 dots to the inch (794 by
    // 1123) would allow 1.26 across but 0.62 down, so it is shown at 62%.
    setZoom(std::min(room.width() / (document_.paperWidth * ppm), room.height() / (document_.paperHeight * ppm)));
}

void ReportPreview::refresh()
{
    const bool any = pageCount() > 0;
    // The failure is kept until the end, so that the page number, texts and buttons already match
    // the new page when the message appears.
    const QString unread = view_->display(page_, zoom_);
    pageText_->setText(any ? QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount())
                           : QStringLiteral("No pages"));
    pageBox_->setText(any ? QString::number(currentPage()) : QString());
    pageBox_->setEnabled(any);
    zoomText_->setText(QStringLiteral("%1%").arg(std::lround(zoom_ * 100)));
    action(Action::Print)->setEnabled(any);
    action(Action::SavePdf)->setEnabled(any);
    action(Action::First)->setEnabled(currentPage() > 1);
    action(Action::Previous)->setEnabled(currentPage() > 1);
    action(Action::Next)->setEnabled(currentPage() < pageCount());
    action(Action::Last)->setEnabled(currentPage() < pageCount());
    // Uses the same margin as zoomStep(), so a button is enabled only when there is a step for it
    // to go to.
    action(Action::ZoomOut)->setEnabled(zoom_ > ZoomSteps.front() + 0.001);
    action(Action::ZoomIn)->setEnabled(zoom_ < ZoomSteps.back() - 0.001);
    if (!unread.isEmpty()) port_.notify(unread.toStdString(), "Report Preview", Icon::Exclamation);
}

namespace {

// The pages drawn as steps of `progress`; its Cancel stops the drawing.
PageStep pageSteps(ProgressScope& progress)
{
    // Holds the scope by reference, so the function may be used only while that scope lives. The
    // total is left out because the scope was given it when made.
    return [&progress](std::size_t done, std::size_t) { return progress.step(static_cast<std::int64_t>(done)); };
}

}  // namespace

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document_);
    // Set before the dialog opens, so that it starts with this number; the count is read from the
    // printer again afterwards.
    printer.setCopyCount(copies_);
    QPrintDialog dialog(&printer, this);
    // The whole report, as often as the user asks.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (ui::runModal(dialog) != QDialog::Accepted) return;
    QString failure;
    bool cancelled = false;
    {
        // Page by page with a bar and Cancel, the window repainting: a whole
        // flock's cards take a while.
        const int sent = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
        // The total must be counted as printDocument() counts its steps: three pages sent twice
        // are 6, but 3 when the printer makes the copies itself.
        ProgressScope progress(port_, "Print", static_cast<std::int64_t>(document_.pages.size()) * sent);
        failure = printDocument(document_, printer, pageSteps(progress));
        // Read while the scope still exists; the scope then ends before any message is shown.
        cancelled = progress.cancelled();
    }
    // A cancelled job returns no failure text, so without this test it would count as printed.
    if (cancelled) return;
    if (failure.isEmpty()) printed_ = true;
    else port_.notify(failure.toStdString(), "Print", Icon::Exclamation);
}

void ReportPreview::saveAsPdf()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be reported without existing; the home folder then takes its place.
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    const auto chosen = port_.chooseFile("Save as PDF", toPath(folder + u'/' + fileNameOf(document_.title)),
                                         "PDF files|*.pdf|All files|*.*", true);
    if (!chosen) return;
    std::filesystem::path target = *chosen;
    // A name typed without an extension gets one: "Week 12" is saved as "Week 12.pdf".
    if (!target.has_extension()) target += ".pdf";
    QString failure;
    {
        ProgressScope progress(port_, "Save as PDF", static_cast<std::int64_t>(document_.pages.size()));
        failure = writePdf(document_, target, pageSteps(progress));
    }
    // A cancelled save also comes back empty, so it ends without a message.
    if (!failure.isEmpty()) port_.notify(failure.toStdString(), "Save as PDF", Icon::Exclamation);
}

}  // namespace vlk::ui
