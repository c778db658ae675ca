// The tag sessions' tests: the played reader's line (playedtagline.h) driven
// by the session's timer, and a flock with its registered reader.
#pragma once

#include <string>
#include <vector>

#include "devices/hftagreader.h"
#include "devices/playedtagline.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "dictionary/globals.h"
#include "common/flockfixture.h"

namespace vlk::test {

// Runs the window's timer, the line moving on each tick, until the window
// waits for the user or closes; the number of ticks run.
inline int runTimer(devices::HfTagReaderSession& window, PlayedReader& line, int limit = 2000)
{
    int ticks = 0;
    while (window.timerRunning() && !window.closed() && ticks < limit) {
        line.advance();
        window.tick();
        ++ticks;
    }
    return ticks;
}

// A flock with its registered reader (serial RDR000123 at location 12) and
// the tag globals the main program sets; no reader identified yet.
class TagReaderTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        dict::resetGlobals();
        dict::GBL.CMPPREFIX = kPrefix;
        dict::GBL.SPECIE = "2";
        dict::GBL.FLKNUMB = 1;
        addLocation("12", "Shearing Shed");
        addReader("RDR000123", "12");
    }
    void TearDown() override
    {
        dict::resetGlobals();
        FlockTest::TearDown();
    }

    void addLocation(const std::string& location, const std::string& description)
    {
        auto l = ctx().access<dict::GDATA09A>();
        l->clear();
        l.rec().READLOC = location;
        l.rec().READDESC = description;
        ASSERT_EQ(l->insert(), 0);
    }
    void addReader(const std::string& serial, const std::string& location)
    {
        auto r = ctx().access<dict::GDATA09B>();
        r->clear();
        r.rec().READNUM = serial;
        r.rec().READLOC = location;
        ASSERT_EQ(r->insert(), 0);
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& m : port_.messages()) texts.push_back(m.text);
        return texts;
    }

    PlayedReader line_;
};

}  // namespace vlk::test
