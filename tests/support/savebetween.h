// Another station's save landed between a save's checks and its write scope:
// `save` (on the other station's context) runs as the station under test next
// begins a write scope of the data set, before that scope waits its turn. A
// save whose checks read other records only before its scope then writes past
// what the other station stored; one that checks again inside the scope is
// refused with its check's own text.
#pragma once

#include <functional>
#include <utility>

#include "runtime/database.h"
#include "runtime/datacontext.h"

namespace vlk::test {

class SaveBetween {
public:
    SaveBetween(DataContext& underTest, std::function<void()> save) : db_(underTest.db())
    {
        db_.beforeNextWrite([this, save = std::move(save)] {
            ran_ = true;
            save();
        });
    }
    ~SaveBetween() { db_.beforeNextWrite(nullptr); }
    SaveBetween(const SaveBetween&) = delete;
    SaveBetween& operator=(const SaveBetween&) = delete;

    // The other station's save ran: the station under test began a scope.
    bool ran() const { return ran_; }

private:
    Database& db_;
    bool ran_ = false;
};

}  // namespace vlk::test
