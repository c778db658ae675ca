// An HF tag reader on a pseudo-terminal, for the tag windows' tests: port 1
// (VELKORA_SERIAL_DEVICE_1) is the terminal, and the reader played on it
// (PlayedReader, devices/playedtagline.h) answers each command the window
// sends, its reply arriving a piece at a time while the event loop runs. A
// flock with the registered reader, and the tag globals the program sets.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <memory>
#include <string>

#include "devices/playedtagline.h"
#include "devices/serialdevices.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "support/qtdataset.h"
#include "ui/procedurewindow.h"
#include "ui/procedurewindow.h"

namespace vlk::test {

class PtyTagReader {
public:
    PlayedReader line;   // what the reader answers; its open flag is not used

    PtyTagReader()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) qFatal("no pseudo-terminal");
        device_ = ::ptsname(master_);
        // Held open so the terminal stays while the port under test closes and reopens.
        keep_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::setenv("VELKORA_SERIAL_DEVICE_1", device_.c_str(), 1);
        line.noise = std::string("\xff", 1);
        commands_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(commands_.get(), &QSocketNotifier::activated, [this] { takeCommands(); });
        QObject::connect(&sending_, &QTimer::timeout, [this] { sendPiece(); });
        sending_.start(20);
    }
    ~PtyTagReader()
    {
        sending_.stop();
        commands_.reset();
        QuietUserPort quiet;
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        ::close(keep_);
        ::close(master_);
    }
    PtyTagReader(const PtyTagReader&) = delete;
    PtyTagReader& operator=(const PtyTagReader&) = delete;

    const std::string& device() const { return device_; }

private:
    void takeCommands()
    {
        char buffer[256];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
        for (std::size_t end; (end = pending_.find('\r')) != std::string::npos;) {
            line.write(pending_.substr(0, end + 1));
            pending_.erase(0, end + 1);
        }
    }
    void sendPiece()
    {
        line.advance();
        const std::string bytes = line.read(line.waiting());
        if (!bytes.empty() && ::write(master_, bytes.data(), bytes.size()) < 0) qWarning("the reader could not send");
    }

    int master_ = -1;
    int keep_ = -1;
    std::string device_;
    std::string pending_;
    std::unique_ptr<QSocketNotifier> commands_;
    QTimer sending_;
};

// A new data set with its registered reader (serial RDR000123 at location 12)
// and the HF line on port 1; no reader identified yet.
struct TagDataSet : QtDataSet {
    std::unique_ptr<IniFile> settings;
    // The window a reading is started from: the reading keeps its place in its settings file.
    std::unique_ptr<ui::ProcedureDialog> caller;

    explicit TagDataSet(std::string_view tag) : QtDataSet(tag)
    {
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        caller = std::make_unique<ui::ProcedureDialog>("Caller", settings->path());
        dict::VLK01_INIT(nullptr, settings.get());
        dict::resetGlobals();
        dict::GBL.CMPPREFIX = kPrefix;
        dict::GBL.SPECIE = "2";
        dict::GBL.FLKNUMB = 1;
        auto l = ctx->access<dict::GDATA09A>();
        l->clear();
        l.rec().READLOC = "12";
        l.rec().READDESC = "Shearing Shed";
        if (l->insert() != 0) qFatal("reader location");
        auto r = ctx->access<dict::GDATA09B>();
        r->clear();
        r.rec().READNUM = "RDR000123";
        r.rec().READLOC = "12";
        if (r->insert() != 0) qFatal("reader");
        setLine(9600);
    }
    ~TagDataSet()
    {
        vlk::ui::setModalDriver({});
        dict::resetGlobals();
        dict::resetLibraryForTests();
    }

    void setLine(std::uint32_t baud)
    {
        auto c = ctx->access<dict::GDATA03B>();
        c->setPhysicalOrder();
        if (c->next() != 0) qFatal("communication parameters");
        c.rec().HTAGPORT = 1;
        c.rec().HTAGBAUD = baud;
        c.rec().HTAGPARITY = 0;
        c.rec().HTAGDATA = 8;
        c.rec().HTAGSTOP = 1;
        if (c->update() != 0) qFatal("communication parameters");
    }

    std::uint16_t codeNumber(const std::string& category, const std::string& code)
    {
        auto c = ctx->access<dict::GDSCDE99>();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(dict::GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    // An animal of `flock`, born `days` after the Standard Tag Date.
    void putAnimal(std::uint32_t number, const std::string& iden, std::uint16_t flock, const std::string& tag = "",
                   const std::string& status = "001", int days = 100)
    {
        auto a = ctx->access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().IDENNUMB = iden;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOR";
        a.rec().GENDER = codeNumber("GENC", "002");
        a.rec().INHRDSTATUS = codeNumber("CANC", status);
        a.rec().BRTDATE = Date::fromYmd(2009, 12, 31).addDays(days);
        a.rec().ELTNUMB = tag;
        if (a->insert() != 0) qFatal("animal %s", iden.c_str());
    }

    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& m : port.messages()) texts.push_back(m.text);
        return texts;
    }
};

}  // namespace vlk::test
