// A new data set with a serial device on port 1, for the device windows'
// tests: a pseudo-terminal plays the device (VELKORA_SERIAL_DEVICE_1), the
// window places go to the data set's own window-settings file, and the ports
// the windows opened are closed again at the end.
#pragma once

#include <stdlib.h>

#include <QtTest>

#include <functional>
#include <memory>
#include <string_view>

#include "devices/serialdevices.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/inifile.h"
#include "runtime/userport.h"
#include "support/pseudoterminal.h"
#include "support/qtdataset.h"
#include "ui/procedurewindow.h"

namespace vlk::test {

struct DeviceWindowSet : QtDataSet {
    PseudoTerminal device;
    std::unique_ptr<IniFile> settings;
    // The window a reading is started from: the reading keeps its place in its settings file.
    std::unique_ptr<ui::ProcedureDialog> caller;

    explicit DeviceWindowSet(std::string_view tag) : QtDataSet(tag)
    {
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        caller = std::make_unique<ui::ProcedureDialog>("Caller", settings->path());
        dict::VLK01_INIT(nullptr, settings.get());
        ::setenv("VELKORA_SERIAL_DEVICE_1", device.device().c_str(), 1);
    }
    ~DeviceWindowSet()
    {
        ui::setModalDriver({});
        QuietUserPort quiet;
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        dict::resetGlobals();
        dict::resetLibraryForTests();
    }

    void changeParameters(const std::function<void(dict::GDCPA::Record&)>& change)
    {
        auto c = ctx->access<dict::GDATA03B>();
        c->setPhysicalOrder();
        QCOMPARE(c->next(), 0);
        change(c.rec());
        QCOMPARE(c->update(), 0);
    }
    void removeParameters()
    {
        auto c = ctx->access<dict::GDATA03B>();
        c->setPhysicalOrder();
        QCOMPARE(c->next(), 0);
        QCOMPARE(c->remove(), 0);
    }
    // Port 1 now names a device that is not there.
    static void unplug() { ::setenv("VELKORA_SERIAL_DEVICE_1", "/nonexistent/serial-device", 1); }

    // The texts shown so far, in order.
    QStringList shown() const
    {
        QStringList texts;
        for (const auto& m : port.messages()) texts << QString::fromStdString(m.text);
        return texts;
    }
};

}  // namespace vlk::test
