// The seeded installation with what the registry-code tests change in it:
// breeds and their species, system codes, and a check of how a procedure
// ended through the error handler.
#pragma once

#include <functional>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "common/flockfixture.h"

namespace vlk::test {

// Adds helpers that change the seeded breeds and system codes. The void helpers use ASSERT, which
// leaves the helper alone: after a failure the calling test carries on with its next line.
class RegistryTest : public FlockTest {
protected:
    void setSpecies(const std::string& breed, const std::string& species)
    {
        auto b = ctx().access<dict::GDATA01A>();
        b.rec().BRDCODE = breed;
        // The whole record is fetched by key first, so the update below changes the species and
        // keeps the other fields.
        ASSERT_EQ(b->fetch(dict::GDBRD::BRDCODEK), 0) << breed;
        b.rec().SPECIECODE = species;
        ASSERT_EQ(b->update(), 0);
    }
    void addBreed(const std::string& breed, const std::string& icar, const std::string& species)
    {
        auto b = ctx().access<dict::GDATA01A>();
        b->clear();
        b.rec().BRDCODE = breed;
        b.rec().ICARBRDCODE = icar;
        b.rec().BREEDNAME = "Test breed " + breed;
        b.rec().SPECIECODE = species;
        ASSERT_EQ(b->insert(), 0);
    }
    void removeBreed(const std::string& breed)
    {
        auto b = ctx().access<dict::GDATA01A>();
        b.rec().BRDCODE = breed;
        ASSERT_EQ(b->fetch(dict::GDBRD::BRDCODEK), 0) << breed;
        ASSERT_EQ(b->remove(), 0);
    }
    // Returns the new row's number for comparison with a decoder's result. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value; the number is returned even if the
    // insert fails.
    std::uint16_t addCode(const std::string& category, const std::string& breed, const std::string& code)
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = nextNumber_++;
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = code;
        EXPECT_EQ(c->insert(), 0) << category << " " << breed << " " << code;
        return c.rec().SCNUMBER;
    }
    void removeCode(const std::string& category, const std::string& breed, const std::string& code)
    {
        auto c = ctx().access<dict::GDATA02A>();
        // Category, breed and code together form the key, so all three are set before the fetch.
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = code;
        ASSERT_EQ(c->fetch(dict::GDSCD::CATEGORYBREEDSYSCODEK), 0) << category << " " << code;
        ASSERT_EQ(c->remove(), 0);
    }

    // `call` must end its procedure through the error handler; the error log's
    // newest row must name the procedure, step, table and message.
    void expectEnds(const std::function<void()>& call, const std::string& procedure, int step,
                    const std::string& table, const std::string& message)
    {
        EXPECT_THROW(call(), common::ProcedureHalted) << message;
        auto log = ctx().access<dict::GDERRLOG>();
        log->setOrder(dict::GDERR::LOGDATETIMEK);
        bool any = false;
        dict::GDERR::Record last;
        // Reads to the end in time order, because one test may log several halts and only the
        // newest belongs to this call. Each row is copied, so the result does not depend on what
        // the buffer holds after the last read.
        while (log->next() == 0) {
            last = log.rec();
            any = true;
        }
        ASSERT_TRUE(any) << "nothing logged for " << message;
        EXPECT_EQ(last.MODULE, procedure);
        EXPECT_EQ(last.POSITION, step);
        EXPECT_EQ(last.TABLE, table);
        EXPECT_EQ(last.MESSAGE, message);
    }

    // The next number for addCode. It starts again at 60000 for each test, as the fixture is built
    // anew, and leaves 5536 numbers before the 16-bit type wraps.
    std::uint16_t nextNumber_ = 60000;
};

}  // namespace vlk::test
