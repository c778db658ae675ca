/*
 * Asks for a destination dictionary by code and version and copies into it from a source
 * dictionary, with the questions and the copy itself supplied by a CopyWindowDefinition. Leaving
 * the version looks the destination up and puts the questions; only a destination that passes both
 * is kept in destination_, and Copy will not start while that is 0. Each window is built by a
 * factory registered under the procedure's name, with the source number travelling as text in the
 * mode. A finished copy sets GLOBALRESPONSE and closes the dialog, while a refused one leaves it
 * open for another destination.
 */
#include "codes/ui/isolinkcopywindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {

namespace {

// The frame as a window opened by another one sees it.
class CallerHost : public ui::ProcedureHost {
public:
    // Lives on the stack of runDictionaryProcedure, so a factory may use it while it builds the
    // window but must not keep it.
    CallerHost(DataContext& ctx, QWidget* parent) : ctx_(ctx), parent_(parent) {}
    DataContext& context() override { return ctx_; }
    UserPort& port() override { return ctx_.errors().port(); }
    QWidget* hostWidget() override { return parent_; }
    std::filesystem::path windowSettingsFile() const override { return ui::windowSettingsOf(parent_); }

private:
    DataContext& ctx_;
    QWidget* parent_;
};

}  // namespace

// The base is initialised before the members, so def.procedure is read before def is moved into
// def_.
DictionaryCopyWindow::DictionaryCopyWindow(DataContext& ctx, CopyWindowDefinition def, std::uint32_t source,
                                           std::filesystem::path settingsFile, QWidget* parent)
    : ui::ProcedureDialog(def.procedure, std::move(settingsFile), parent), ctx_(ctx), def_(std::move(def)),
      source_(source)
{
    setWindowTitle(def_.caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    code_ = new QLineEdit(this);
    code_->setMaxLength(10);
    code_->setToolTip(QStringLiteral("Dictionary Code (900002)"));
    version_ = new QLineEdit(this);
    version_->setMaxLength(8);
    version_->setToolTip(QStringLiteral("Dictionary Version (900012)"));
    description_ = new QLabel(this);
    description_->setMinimumWidth(320);
    form->addRow(QStringLiteral("Destination Dictionary Code .:"), code_);
    form->addRow(QStringLiteral("Destination Dictionary Version .:"), version_);
    form->addRow(QStringLiteral("Destination Dictionary Description .:"), description_);
    progress_ = new QProgressBar(this);
    // The link copy has 1 step and reports it before it starts, so its bar stands full while it
    // works; the dictionary copy has 6.
    progress_->setRange(0, def_.steps);
    progress_->setValue(0);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    copy_ = new QPushButton(QStringLiteral("C&opy"), this);
    copy_->setToolTip(QStringLiteral("Copy Dictionary Information"));
    // Enter in a field clicks an auto-default button, so without this Enter after the version
    // could start the copy.
    copy_->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(copy_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    procedure().on(version_, &QLineEdit::editingFinished, [this] {
        // editingFinished also comes when the field is left unchanged; the modified flag, cleared
        // after each lookup, keeps the questions from being put again.
        if (version_->isModified()) chooseDestination();
        version_->setModified(false);
    });
    procedure().on(copy_, &QPushButton::clicked, [this] { runCopy(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    finishOpening();
}

void DictionaryCopyWindow::clearDestination()
{
    code_->clear();
    version_->clear();
    description_->clear();
    destination_ = 0;
    code_->setFocus();
}

void DictionaryCopyWindow::chooseDestination()
{
    UserPort& port = ctx_.errors().port();
    const Destination d = findDestination(ctx_, source_, code_->text().toStdString(), version_->text().toStdString());
    switch (d.outcome) {
    case Destination::Outcome::Blank:
        destination_ = 0;
        code_->setFocus();
        return;
    case Destination::Outcome::Missing:
        port.message(std::string(DestinationMissing), "Warning", Icon::Exclamation, Button::Ok);
        clearDestination();
        return;
    case Destination::Outcome::IsSource:
        port.message(std::string(DestinationIsSource), "Warning", Icon::Exclamation, Button::Ok);
        clearDestination();
        return;
    case Destination::Outcome::Found:
        break;
    }
    // Shown before the questions, so the user sees which dictionary they are about.
    description_->setText(QString::fromStdString(d.description));
    // What the destination holds goes only when Copy runs; a No here drops the destination.
    if (def_.questions) {
        // The first answer other than Yes ends the asking: with three questions and No to the
        // second, the third is not shown.
        for (const std::string& question : def_.questions(ctx_, d.number)) {
            if (port.message(question, "Question", Icon::Question, Button::Yes | Button::No, Button::No) !=
                Button::Yes) {
                clearDestination();
                return;
            }
        }
    }
    destination_ = d.number;
    copy_->setFocus();
}

void DictionaryCopyWindow::runCopy()
{
    if (destination_ == 0) {
        code_->setFocus();
        return;
    }
    CopyOutcome outcome;
    {
        // The block ends the wait cursor before a refusal is shown.
        ui::WaitCursor wait;
        outcome = def_.copy(ctx_, source_, destination_, [this](int step) { progress_->setValue(step); });
        progress_->setValue(0);
    }
    if (!outcome.copied) {
        // A copy that failed without a refusal text gives no message here; the fields are cleared
        // all the same.
        if (!outcome.refusal.empty())
            ctx_.errors().port().message(outcome.refusal, "Warning", Icon::Exclamation, Button::Ok);
        clearDestination();
        return;
    }
    ctx_.GLOBALRESPONSE = Response::Completed;
    accept();
}

void registerCopyWindow(ui::ProcedureRegistry& registry, CopyWindowDefinition def)
{
    const QString name = QString::fromStdString(def.procedure);
    // The factory holds its own copy of def, and each window opened gets another, so the
    // registration can be used repeatedly.
    registry.addWindow(name, [def](ui::ProcedureHost& host, const QString& mode) -> QWidget* {
        // toUInt() gives 0 for an empty or non-numeric mode, so "12" opens the window for
        // dictionary 12 and "" opens none.
        const std::uint32_t source = mode.toUInt();
        if (source == 0) return nullptr;
        return new DictionaryCopyWindow(host.context(), def, source, host.windowSettingsFile(),
                                        host.hostWidget());
    });
}

bool runDictionaryProcedure(const QString& procedure, DataContext& ctx, std::uint32_t source, QWidget* parent)
{
    const auto* factory = ui::ProcedureRegistry::instance().window(procedure);
    // False means only that the name is unknown; a factory that returns no window, as for source
    // 0, still gives true.
    if (!factory) return false;
    CallerHost host(ctx, parent);
    // The window also has a Qt parent; deleting it here takes it off the parent's children, so it
    // is not deleted twice.
    std::unique_ptr<QWidget> window((*factory)(host, QString::number(source)));
    if (auto* dialog = dynamic_cast<ui::ProcedureDialog*>(window.get())) {
        dialog->runModal();
        dialog->procedure().passHaltOn();
    }
    return true;
}

}  // namespace vlk::codes
