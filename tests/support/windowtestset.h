// What a window test keeps from its first test to its last, its data set and
// the procedure host its windows open on, and what each test leaves behind.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <string>
#include <string_view>

#include "dictionary/globals.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"

namespace vlk::test {

struct WindowTestSet : QtDataSet {
    explicit WindowTestSet(std::string_view tag) : QtDataSet(tag) {}
    // Declared after the data set it runs on, so it goes first.
    QtProcedureHost host{*this};
};

// What a test's cleanup() leaves for the next, after its
// VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(): no modal driven, every window closed
// and nobody logged in.
inline void endWindowTest()
{
    ui::setModalDriver({});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    dict::GBL.CURRENTLEVEL = 0;
    dict::GBL.CURRENTLOGIN = std::string(12, ' ');
}

}  // namespace vlk::test
