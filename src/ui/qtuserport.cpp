#include "ui/qtuserport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <QThread>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/writescope.h"
#include "ui/procedurewindow.h"
#include "ui/icons.h"
#include "ui/qtstring.h"
#include "ui/windowplacement.h"

namespace vlk::ui {
namespace {

// Where a file or folder dialog opens: the place asked for where it stands
// (a file to save may be new in a folder that stands), otherwise the nearest
// folder above it that stands, without a name taken from the path.
QString dialogStart(const std::filesystem::path& asked, bool newFileAllowed)
{
    std::error_code ec;
    if (asked.empty() || std::filesystem::exists(asked, ec)) return fromPath(asked);
    if (newFileAllowed && asked.has_parent_path() && std::filesystem::is_directory(asked.parent_path(), ec))
        return fromPath(asked);
    for (std::filesystem::path up = asked.parent_path(); !up.empty(); up = up.parent_path()) {
        if (std::filesystem::is_directory(up, ec)) return fromPath(up);
        if (up == up.root_path()) break;
    }
    return {};
}

// The stock file dialog gives a file's name, size, type and date columns a
// fixed width that cuts their texts ("MV-VLK-DATA001-...1-04-02.ZIP.001",
// "2 Jan 2...0:31:43"): each takes the room its longest text needs, however
// many files its folder lists.
void detailsWhole(QFileDialog& dialog)
{
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details) return;
    for (int column = 0; column <= 3; ++column)
        details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Wide enough that they stand beside the name, not behind a scroll bar.
    const QScreen* screen = dialog.screen();
    const int room = screen ? screen->availableGeometry().width() : 900;
    dialog.resize(std::max(dialog.width(), std::min(900, room)), dialog.height());
}

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs f on the GUI thread and waits for it; directly when already there.
template <typename F>
void onGui(QObject* context, F&& f)
{
    if (onGuiThread())
        f();
    else
        QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

constexpr std::array<std::pair<unsigned, QMessageBox::StandardButton>, 8> kButtons{{
    {Button::Ok, QMessageBox::Ok},
    {Button::Yes, QMessageBox::Yes},
    {Button::No, QMessageBox::No},
    {Button::Abort, QMessageBox::Abort},
    {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore},
    {Button::Cancel, QMessageBox::Cancel},
    {Button::Help, QMessageBox::Help},
}};

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning:
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The runtime's buttons in its own order; a box without any gets OK, as the
// old runtime's did.
unsigned offeredButtons(unsigned buttons)
{
    unsigned known = 0;
    for (const auto& [bit, qt] : kButtons)
        known |= bit;
    buttons &= known;
    return buttons ? buttons : Button::Ok;
}

unsigned firstButton(unsigned buttons)
{
    for (const auto& [bit, qt] : kButtons)
        if (buttons & bit)
            return bit;
    return Button::Ok;
}

// QProgressBar counts in int; larger totals are shown in millionths.
constexpr int kScaledMaximum = 1'000'000;

// A progress window never covers a message or question: while any port asks
// something, every progress window of the process stays hidden, whatever
// tries to show it (its own show timer, a step from a worker), and it comes
// back once the last question is answered. Otherwise a window-modal progress
// window could sit over a message that then cannot be answered.
class ProgressWindow : public QProgressDialog {
public:
    explicit ProgressWindow(QWidget* parent) : QProgressDialog(parent) { live().push_back(this); }
    ~ProgressWindow() override { std::erase(live(), this); }

    void setVisible(bool visible) override
    {
        wanted_ = visible;
        if (!visible || holds() == 0) QProgressDialog::setVisible(visible);
    }

    // Hides every progress window for as long as it lives (GUI thread only).
    class Hold {
    public:
        Hold()
        {
            if (holds()++ > 0) return;
            for (ProgressWindow* w : live())
                if (w->isVisible()) w->QProgressDialog::setVisible(false);
        }
        ~Hold()
        {
            if (--holds() > 0) return;
            for (ProgressWindow* w : live())
                if (w->wanted_ && !w->isVisible()) w->QProgressDialog::setVisible(true);
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

private:
    static std::vector<ProgressWindow*>& live()
    {
        static std::vector<ProgressWindow*> windows;
        return windows;
    }
    static int& holds()
    {
        static int count = 0;
        return count;
    }

    bool wanted_ = false;
};

// A message's lines stand whole where the screen has room for them: the box
// would wrap its text at half the screen's width, leaving the last words of
// a line the message broke itself alone on the next. Past the room the box
// has it wraps as before.
// Lines whose parts a message sets apart with tabs ("Records Received\t= 10")
// stand as the rows of a table, each part under the same part of the lines
// beside it, however wide the font draws them; the other lines as they are.
// Everything is shown as the text it is.
QString tabbedLines(const QString& text)
{
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    QString html;
    bool inTable = false;
    for (const QString& line : text.split(u'\n')) {
        const bool tabbed = line.contains(u'\t');
        if (tabbed != inTable) html += tabbed ? QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">")
                                              : QStringLiteral("</table>");
        inTable = tabbed;
        if (!tabbed) {
            html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") +
                    (line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped()) + QStringLiteral("</p>");
            continue;
        }
        html += QStringLiteral("<tr>");
        for (const QString& part : line.split(tabs))
            html += QStringLiteral("<td style=\"padding-right:12px; white-space:pre\">") + part.toHtmlEscaped() +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    if (inTable) html += QStringLiteral("</table>");
    return html;
}

// The box's text: verbatim, a message that happens to look like HTML still
// text; lines whose parts tabs set apart in columns.
void setMessage(QMessageBox& box, const QString& text)
{
    // A tab that only indents its line is drawn as plain text draws it.
    static const QRegularExpression setApart(QStringLiteral("[^\t\n]\t"));
    if (!text.contains(setApart)) {
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        return;
    }
    box.setTextFormat(Qt::RichText);
    box.setText(tabbedLines(text));
}

void keepLinesWhole(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen) return;
    const int screenWidth = screen->availableGeometry().width();
    const int room = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const QFontMetrics metrics(label->font());
    int widest = 0;
    if (box.textFormat() == Qt::RichText) {
        QTextDocument laid;
        laid.setDefaultFont(label->font());
        laid.setDocumentMargin(0);
        laid.setHtml(box.text());
        widest = static_cast<int>(std::ceil(laid.idealWidth()));
    } else {
        for (const QString& line : box.text().split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // The caption stands whole in the title bar too, as a title bar draws it
    // (bold, at most): its icon and three buttons beside it take some 40
    // pixels more than the box's icon and margins take beside the text.
    QFont titleFont = label->font();
    titleFont.setBold(true);
    if (!box.windowTitle().isEmpty())
        widest = std::max(widest, QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 40);
    // The icon, the margins and the spacing beside the text take the rest.
    if (widest + 160 <= room) label->setMinimumWidth(widest + 1);
}

}  // namespace

QString qtFileFilter(std::string_view oldFilter)
{
    const QStringList parts = fromUtf8(oldFilter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size())
            for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts))
                if (!p.trimmed().isEmpty())
                    patterns << p.trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            continue;  // the trailing "|" some old filters end with
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString joined = patterns.join(u' ');
        filters << (description.isEmpty() ? joined : description) + QStringLiteral(" (") + joined + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QString messageText(std::string_view text)
{
    QString qt = fromUtf8(text);
    qt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qt.replace(u'\r', u'\n');
    return qt;
}

int askNamedButtons(QWidget* parent, std::string_view text, std::string_view caption, Icon icon,
                    const QStringList& buttons, int defaultButton, std::optional<int> escape)
{
    ProgressWindow::Hold hold;
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(fromUtf8(caption));
    box.setIcon(qtIcon(icon));
    setMessage(box, messageText(text));
    keepLinesWhole(box);
    std::vector<QAbstractButton*> offered;
    for (const QString& b : buttons) offered.push_back(box.addButton(b, QMessageBox::AcceptRole));
    const auto within = [&offered](int i) { return i >= 0 && i < static_cast<int>(offered.size()); };
    if (within(defaultButton))
        box.setDefaultButton(static_cast<QPushButton*>(offered[static_cast<std::size_t>(defaultButton)]));
    // Escape and the close button press the button they stand for; leaving
    // unanswered, they need a button of the box's own to press, which no one sees.
    QAbstractButton* leave = nullptr;
    if (escape && within(*escape)) {
        leave = offered[static_cast<std::size_t>(*escape)];
    } else if (escape) {
        leave = box.addButton(QMessageBox::Cancel);
        leave->setVisible(false);
        leave->setFocusPolicy(Qt::NoFocus);
    }
    if (leave) box.setEscapeButton(leave);
    runModal(box);
    const auto pressed = std::find(offered.begin(), offered.end(), box.clickedButton());
    if (pressed != offered.end()) return static_cast<int>(pressed - offered.begin());
    return escape ? *escape : defaultButton;
}

QtUserPort::QtUserPort(QWidget* parent) : parent_(parent)
{
    // Every window of a program that talks through this port shows the
    // program's icon, a message or bar standing on its own too.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(appIcon(AppIcon::Application));
}

QWidget* QtUserPort::dialogParent() const
{
    QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
    // Never a progress window: it is hidden while the dialog is open.
    if (qobject_cast<QProgressDialog*>(parent)) parent = parent->parentWidget();
    return parent;
}

QtUserPort::~QtUserPort()
{
    delete progress_.data();
}

QProgressDialog* QtUserPort::progressDialog() const
{
    return progress_.data();
}

unsigned QtUserPort::showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                             unsigned defaultButton)
{
    const QString qtText = messageText(text);
    const QString qtCaption = fromUtf8(caption);
    unsigned pressed = 0;
    onGui(this, [&] {
        const unsigned offered = offeredButtons(buttons);
        const unsigned chosenDefault = (defaultButton & offered) && !(defaultButton & (defaultButton - 1))
                                           ? defaultButton
                                           : firstButton(offered);
        ProgressWindow::Hold hold;
        QMessageBox box(dialogParent());
        box.setWindowTitle(qtCaption);
        box.setIcon(qtIcon(icon));
        setMessage(box, qtText);
        keepLinesWhole(box);
        for (const auto& [bit, qt] : kButtons)
            if (offered & bit)
                box.addButton(qt);
        for (const auto& [bit, qt] : kButtons)
            if (chosenDefault == bit)
                box.setDefaultButton(qt);
        runModal(box);
        const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
        for (const auto& [bit, qt] : kButtons)
            if (clicked == qt)
                pressed = bit;
        // Closed without a button (no escape button offered): Cancel when
        // offered, as the window's close box means, else the default.
        if (pressed == 0)
            pressed = (offered & Button::Cancel) ? Button::Cancel : chosenDefault;
    });
    return pressed;
}

void QtUserPort::progressStart(std::string_view caption, std::int64_t total)
{
    const QString qtCaption = fromUtf8(caption);
    // Work on the window's own thread lets that window take keys and clicks
    // between its steps: its bar stands over it from the first step, so that
    // Escape or the close box stop the work, never close the window under it.
    const bool workHere = onGuiThread();
    onGui(this, [&] {
        delete progress_.data();
        cancelled_ = false;
        cancelWithheld_ = false;
        {
            std::lock_guard lock(stepMutex_);
            pendingDone_ = 0;
            pendingText_.clear();
            pendingTextSet_ = false;
        }
        total_ = total;
        auto* dialog = new ProgressWindow(dialogParent());
        dialog->setWindowTitle(qtCaption);
        // Its title bar says whose work it is: the caption is never cut short.
        dialog->setMinimumWidth(std::max(dialog->minimumWidth(), captionWidth(*dialog)));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        if (workHere) dialog->setMinimumDuration(0);
        // Unknown or empty totals show a busy bar.
        dialog->setRange(0, total <= 0 ? 0 : total > INT_MAX ? kScaledMaximum : static_cast<int>(total));
        dialog->setValue(0);
        QObject::connect(dialog, &QProgressDialog::canceled, this, [this] {
            if (!cancelWithheld_) cancelled_ = true;
        });
        progress_ = dialog;
    });
}

bool QtUserPort::progressStep(std::int64_t done, std::string_view text)
{
    if (cancelled_)
        return false;
    bool post = false;
    {
        std::lock_guard lock(stepMutex_);
        pendingDone_ = done;
        if (!text.empty()) {
            pendingText_ = messageText(text);
            pendingTextSet_ = true;
        }
        post = !updatePosted_;
        updatePosted_ = true;
    }
    if (onGuiThread()) {
        updateProgress();
        // The work runs on this thread: let the dialog paint and see Cancel.
        QCoreApplication::processEvents();
    } else if (post) {
        QMetaObject::invokeMethod(this, [this] { updateProgress(); }, Qt::QueuedConnection);
    }
    return !cancelled_;
}

void QtUserPort::updateProgress()
{
    std::int64_t done = 0;
    QString text;
    bool textSet = false;
    {
        std::lock_guard lock(stepMutex_);
        done = pendingDone_;
        text = pendingText_;
        textSet = pendingTextSet_;
        updatePosted_ = false;
    }
    // A cancelled dialog stays closed: setValue would show it again.
    if (!progress_ || cancelled_)
        return;
    if (textSet)
        progress_->setLabelText(text);
    if (total_ <= 0)
        return;
    done = std::clamp<std::int64_t>(done, 0, total_);
    const int value = total_ > INT_MAX
                          ? static_cast<int>(static_cast<double>(done) / static_cast<double>(total_) * kScaledMaximum)
                          : static_cast<int>(done);
    progress_->setValue(value);
}

void QtUserPort::progressWithoutCancel()
{
    onGui(this, [&] {
        cancelWithheld_ = true;
        if (progress_) progress_->setCancelButton(nullptr);
    });
}

void QtUserPort::progressFinish()
{
    onGui(this, [&] {
        if (progress_) {
            progress_->close();
            delete progress_.data();
        }
    });
}

std::optional<std::filesystem::path> QtUserPort::chooseFile(std::string_view caption,
                                                            const std::filesystem::path& startFolder,
                                                            std::string_view filter, bool forSaving)
{
    // Asked on the thread whose transaction it would wait in.
    if (windowRefusedInsideTransaction()) return std::nullopt;
    const QString qtCaption = fromUtf8(caption);
    const QString qtFilter = qtFileFilter(filter);
    std::optional<std::filesystem::path> chosen;
    onGui(this, [&] {
        ProgressWindow::Hold hold;
        QFileDialog dialog(dialogParent(), qtCaption, dialogStart(startFolder, forSaving), qtFilter);
        dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        detailsWhole(dialog);
        if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = toPath(dialog.selectedFiles().constFirst());
    });
    return chosen;
}

std::optional<std::filesystem::path> QtUserPort::chooseFolder(std::string_view caption,
                                                              const std::filesystem::path& startFolder)
{
    if (windowRefusedInsideTransaction()) return std::nullopt;
    const QString qtCaption = fromUtf8(caption);
    std::optional<std::filesystem::path> chosen;
    onGui(this, [&] {
        ProgressWindow::Hold hold;
        QFileDialog dialog(dialogParent(), qtCaption, dialogStart(startFolder, false));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        detailsWhole(dialog);
        if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = toPath(dialog.selectedFiles().constFirst());
    });
    return chosen;
}

}  // namespace vlk::ui
