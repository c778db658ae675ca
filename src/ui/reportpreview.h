// The preview of a report's pages: it opens maximised at 100 %, pages
// forward and back or to a page typed in its page box, zooms, prints (with
// copies) and saves a PDF. A failed
// printer or an unwritable PDF path is told to the user through the port;
// the preview stays open so that the user can try again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "reportengine/pagedocument.h"
#include "ui/procedurewindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace vlk {
class UserPort;
}

namespace vlk::ui {

class ReportPageView;

class ReportPreview : public ProcedureDialog {
public:
    enum class Action { Print, SavePdf, First, Previous, Next, Last, ZoomOut, ZoomIn, Fit, Close };

    // `document` must outlive the preview. Its place is kept under the
    // report's procedure name with ".Preview" added: the section of the
    // procedure itself holds the place of its progress window.
    ReportPreview(const reports::PageDocument& document, const std::string& report,
                  std::filesystem::path settingsFile, UserPort& port, QWidget* parent = nullptr);

    static std::string sectionOf(const std::string& report) { return report + ".Preview"; }

    // 1-based; 0 when the document has no pages.
    int currentPage() const { return page_ + (pageCount() > 0 ? 1 : 0); }
    int pageCount() const { return static_cast<int>(document_.pageCount()); }
    const reports::PageDocument& document() const { return document_; }
    // Pages are read back from the document one at a time, as the user
    // comes to them; one that cannot be read is told and shows blank.
    void showPage(int page);
    // Page Down and Page Up: the page on show scrolled a screen at a time,
    // and at its foot (its head) the next page from its head (the previous
    // one from its foot).
    void pageKey(int step);
    // The page typed in the page box, on Enter; a text that names no page of
    // the report is told, and the box shows the current page again.
    void goToTypedPage();
    // The page on show, as read back.
    const reports::Page& shownPage() const;
    // 1.0 is the paper's own size on the screen.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    void print();
    void saveAsPdf();
    // The copies the print dialog opens with; whether the pages went to a printer.
    void setCopies(int copies) { copies_ = copies > 1 ? copies : 1; }
    bool printed() const { return printed_; }

    QAction* action(Action which) const;
    QLabel* pageText() const { return pageText_; }
    QLineEdit* pageBox() const { return pageBox_; }
    QLabel* zoomText() const { return zoomText_; }
    QWidget* pageView() const;

private:
    void zoomStep(int direction);
    void fitPage();
    void refresh();

    const reports::PageDocument& document_;
    UserPort& port_;
    ReportPageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageText_ = nullptr;
    QLineEdit* pageBox_ = nullptr;
    QLabel* zoomText_ = nullptr;
    std::vector<QAction*> actions_;
    int page_ = 0;
    double zoom_ = 1.0;
    int copies_ = 1;
    bool printed_ = false;
};

}  // namespace vlk::ui
