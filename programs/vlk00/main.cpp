// vlk00, the table-structure upgrade program (maintenance/structureupgrade.h).
// The main program runs it and waits; it has no windows of its own, and only
// a missing data folder makes it ask anything.
#include "maintenance/backupprogram.h"
#include "maintenance/structureupgrade.h"
#include "runtime/folders.h"
#include "runtime/userport.h"
#include "ui/qtuserport.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include <iostream>
#include <memory>

namespace {

// Message boxes, with the application made only when one is needed, so that
// a run with nothing to ask needs no display. Where nobody can see a box, the
// text goes to stderr and a question is answered No: nothing is created on
// nobody's word, and a database server's password is not asked.
class AskingPort : public vlk::UserPort {
public:
    AskingPort(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    void progressStart(std::string_view, std::int64_t) override {}
    bool progressStep(std::int64_t, std::string_view) override { return true; }
    void progressFinish() override {}
    std::optional<std::filesystem::path> chooseFile(std::string_view, const std::filesystem::path&,
                                                    std::string_view, bool) override
    {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view, const std::filesystem::path&) override
    {
        return std::nullopt;
    }

    // The password of a database server's login, typed unseen.
    std::optional<std::string> askPassword(const std::string& prompt)
    {
        if (!displayed()) return std::nullopt;
        ensureApplication();
        bool ok = false;
        const QString typed = QInputDialog::getText(nullptr, QStringLiteral("Database Server"),
                                                    QString::fromStdString(prompt), QLineEdit::Password, {}, &ok);
        if (!ok || typed.isEmpty()) return std::nullopt;
        return typed.toStdString();
    }

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, vlk::Icon icon, unsigned buttons,
                         unsigned defaultButton) override
    {
        if (!displayed()) {
            std::cerr << caption << ": " << vlk::ui::messageText(text).toStdString() << '\n';
            if (buttons & vlk::Button::No) return vlk::Button::No;
            return buttons & vlk::Button::Ok ? vlk::Button::Ok : defaultButton;
        }
        ensureApplication();
        return port_->message(text, caption, icon, buttons, defaultButton);
    }

private:
    void ensureApplication()
    {
        if (port_) return;
        app_ = std::make_unique<QApplication>(argc_, argv_);
        port_ = std::make_unique<vlk::ui::QtUserPort>();
    }

    static bool displayed()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
        return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
               !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    }

    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<vlk::ui::QtUserPort> port_;
};

}  // namespace

int main(int argc, char** argv)
{
    AskingPort port(argc, argv);
    return vlk::maintenance::runStructureUpgrade(
        port, vlk::Folders::programFolder(), vlk::maintenance::commandTailOf(argc, argv), std::cout, std::cerr,
        [&port](const std::string& prompt) { return port.askPassword(prompt); });
}
