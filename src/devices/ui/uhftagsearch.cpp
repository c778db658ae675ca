/*
 * Finds an animal by its visual tag number and lets the user give it a new tag. The search
 * function with a parent opens a small window that presses its own Search button, runs the actual
 * search with the progress led into its bar, and closes itself. The re-tag window passes its
 * session two callbacks, one for choosing an animal and one for this search, so the session can
 * use both without knowing the window. A number entered there goes through acceptSequenceNumber()
 * to the session, and the focus then follows the outcome.
 */
#include "devices/ui/uhftagsearch.h"
#include "ui/icons.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/lookupcall.h"
#include "common/ui/worktablelookups.h"
#include "devices/serialdevices.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::devices {

namespace {

// The search's progress goes to its window; what it says and asks goes on to
// the port it would have used.
class SearchProgressPort : public UserPort {
public:
    SearchProgressPort(UserPort& shown, QLabel& text, QProgressBar& bar) : shown_(shown), text_(text), bar_(bar) {}

    // The search's own progress; the work-table emptier shows its own as usual.
    void progressStart(std::string_view caption, std::int64_t total) override
    {
        // The caption decides who shows the progress, and the steps and the finish that follow
        // obey this flag. Progress started under another caption while the search runs therefore
        // still appears on the original port.
        ours_ = caption == kSearchCaption;
        if (!ours_) return shown_.progressStart(caption, total);
        // With a total of 0, minimum and maximum are equal and Qt shows a busy indicator instead
        // of a share done.
        bar_.setRange(0, static_cast<int>(total));
        bar_.setValue(0);
    }
    bool progressStep(std::int64_t done, std::string_view text) override
    {
        if (!ours_) return shown_.progressStep(done, text);
        bar_.setValue(static_cast<int>(done));
        // A step without text leaves the last message standing.
        if (!text.empty()) text_.setText(QString::fromStdString(std::string(text)));
        return true;
    }
    void progressFinish() override
    {
        if (!ours_) shown_.progressFinish();
        // Cleared after the end, so that later calls go to the original port until the search
        // starts its own progress again.
        ours_ = false;
    }
    std::optional<std::filesystem::path> chooseFile(std::string_view caption, const std::filesystem::path& start,
                                                    std::string_view filter, bool forSaving) override
    {
        return shown_.chooseFile(caption, start, filter, forSaving);
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view caption,
                                                      const std::filesystem::path& start) override
    {
        return shown_.chooseFolder(caption, start);
    }

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override
    {
        return shown_.message(text, caption, icon, buttons, defaultButton);
    }

private:
    UserPort& shown_;
    QLabel& text_;
    QProgressBar& bar_;
    bool ours_ = false;
};

// Puts the error manager's port back however the search ends.
class PortSwap {
public:
    // The old port is read in the initializer list, before the body installs the new one; the
    // other way round, the new port would be remembered as the previous one.
    PortSwap(ErrorManager& errors, UserPort& port) : errors_(errors), previous_(errors.port()) { errors.setPort(port); }
    ~PortSwap() { errors_.setPort(previous_); }
    // A copy would put the port back a second time, possibly over one installed since.
    PortSwap(const PortSwap&) = delete;
    PortSwap& operator=(const PortSwap&) = delete;

private:
    ErrorManager& errors_;
    UserPort& previous_;
};

}  // namespace

AnimalSearchWindow::AnimalSearchWindow(DataContext& ctx, std::string_view visual, SelanAnimal select,
                                       QWidget* parent)
    : ui::ProcedureDialog("SearchAnimalUHFTagSeqNo", ui::windowSettingsOf(parent), parent),
      ctx_(ctx),
      visual_(visual),
      select_(std::move(select))
{
    setWindowTitle(QString::fromStdString(std::string(kSearchCaption)));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    search_ = new QPushButton(QStringLiteral("Search"), this);
    search_->setObjectName(QStringLiteral("searchButton"));
    cancel_ = new QPushButton(ui::standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(search_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // Sized for the message with a number of six characters, the longest that the re-tag window's
    // entry accepts, so the text fits before the search fills it in.
    setMinimumWidth(message_->fontMetrics().horizontalAdvance(QString::fromStdString(searchText("000000"))) + 40);

    procedure().on(search_, &QPushButton::clicked, [this] { search(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    finishOpening();
}

void AnimalSearchWindow::search()
{
    message_->setText(QString::fromStdString(searchText(visual_)));
    {
        // The order of these two matters. The progress port picks up the current port before the
        // swap replaces it, and the swap, declared last, is undone first, so the error manager
        // never keeps a port that has been destroyed.
        SearchProgressPort port(ctx_.errors().port(), *message_, *progress_);
        PortSwap swap(ctx_.errors(), port);
        animal_ = SearchAnimalUHFTagSeqNo(ctx_, visual_, count_, select_);
    }
    // Outside the block, so the original port is back before the window closes. An exception from
    // the search skips this line, while the port is still restored.
    accept();
}

std::uint32_t SearchAnimalUHFTagSeqNo(DataContext& ctx, std::string_view visual, std::uint16_t& count,
                                      const SelanAnimal& select, QWidget* parent)
{
    // Cleared up front so that the caller does not keep an old count if the function is left
    // before the assignment further down.
    count = 0;
    AnimalSearchWindow window(ctx, visual, select, parent);
    // Search is pressed by program as the window opens.
    QTimer::singleShot(0, &window, [&window] { window.searchButton()->click(); });
    // The zero timer set above fires only when this modal loop handles events, so the click comes
    // after the window has begun to run. The window is also the timer's context object, which
    // drops the click if the window is gone by then.
    window.runModal();
    // A fatal error in the search ends the window that asked for it too.
    window.procedure().passHaltOn();
    count = window.count();
    return window.animal();
}

ReTagWindow::ReTagWindow(DataContext& ctx, std::string& tag, QWidget* parent, SerialPort* serial)
    : UhfTagProgrammingWindow("SearchAnimalUHFTagSeqNoReTag", QStringLiteral("readButton"), parent),
      session_(std::make_unique<ReTagSession>(
          ctx, serial ? *serial : serialPortOf(SerialDevice::HighFrequencyReader), tag,
          [this](DataContext& c) { common::runLookup(c, common::SelanAnimal(), this); },
          [this](DataContext& c, std::string_view visual, std::uint16_t& count, const SelanAnimal& select) {
              // The count and the selection callback come from the session and are passed straight
              // through. This window becomes the parent, so the search window opens over it.
              return SearchAnimalUHFTagSeqNo(c, visual, count, select, this);
          })),
      animal_(this, QStringLiteral("Information of \"Faulty\" HF Tag Animal"))
{
    attachProgramming(*session_);
    setWindowTitle(QStringLiteral("Search for an Animal using the Visual HF RFID Tag Number and Re-Tag the Animal..."));
    seqNo_ = new QLineEdit(this);
    seqNo_->setObjectName(QStringLiteral("sequenceNumber"));
    seqNo_->setMaxLength(6);
    seqNo_->setFixedWidth(seqNo_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
    // Needed for eventFilter() to see the field lose the focus. Enter is handled separately, by
    // the connection further down.
    seqNo_->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Visual Sequence Number of Faulty HF Tag .:"), this), 0, 0);
    grid->addWidget(seqNo_, 0, 1, Qt::AlignLeft);
    grid->addWidget(animal_.box(), 1, 0, 1, 3);
    const int row = addProgrammingRows(*grid, 2);
    addButtons(*grid, row);
    procedure().on(seqNo_, &QLineEdit::returnPressed, [this] { acceptSequenceNumber(); });
    finishOpening();
}

ReTagWindow::~ReTagWindow() = default;

bool ReTagWindow::start()
{
    bool opened = false;
    // As in the other tag windows, an open() that does not return leaves the flag false and the
    // window is reported as not opened.
    act([&] { opened = session_->open(); });
    if (opened) seqNo_->setFocus();
    return opened;
}

bool ReTagWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field searches, even when its text is unchanged; losing the
    // focus to a message or another window, or to Cancel, does not.
    if (watched == seqNo_ && leftForAnotherControl(*event)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The listed reasons stand for a user's move by Tab, mouse or shortcut. A plain setFocus()
        // in code carries OtherFocusReason, so when acceptSequenceNumber() moves the focus to OK,
        // that does not start a second search.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            procedure().guard([this] { acceptSequenceNumber(); });
    }
    // The event is passed on whether or not a search ran, so the field still handles its loss of
    // focus as usual.
    return UhfTagProgrammingWindow::eventFilter(watched, event);
}

void ReTagWindow::acceptSequenceNumber()
{
    // Copied before the session is called, so the search works on the text as it was entered,
    // whatever happens to the field meanwhile.
    const std::string typed = seqNo_->text().toStdString();
    bool searched = false;
    act([&] {
        session_->acceptSequenceNumber(typed);
        searched = true;
    });
    // The flag is set only if the session's call returned. If it did not, or if the exchange was
    // closed during the search, the field and the focus are left alone.
    if (!searched || exchangeClosed()) return;
    // Written back from the session, whose number may differ from the typed one.
    seqNo_->setText(QString::fromStdString(session_->sequenceNumber()));
    // With an animal found, OK is the next step. With a number but no animal, the focus returns to
    // the field for another try. With an empty number it stays where the user moved it, so an
    // empty field can be left freely.
    if (session_->animal().animal != 0)
        okButton()->setFocus();
    else if (!session_->sequenceNumber().empty())
        seqNo_->setFocus();
}

void ReTagWindow::refresh()
{
    UhfTagProgrammingWindow::refresh();
    // Shows the animal the session currently holds, next to the tag fields drawn by the base.
    animal_.show(session_->animal());
}

std::uint8_t SearchAnimalUHFTagSeqNoReTag(DataContext& ctx, std::string& tag, QWidget* parent)
{
    // The tag string is the caller's own and is handed to the session by reference, so it has to
    // exist for as long as the window runs.
    ReTagWindow window(ctx, tag, parent);
    return runExchange(window);
}

}  // namespace vlk::devices
