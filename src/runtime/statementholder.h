// What holds a statement of its own across calls while a read of its
// connection stays open (Database::takeHeld). Runtime-internal.
#pragma once

namespace vlk {

class StatementHolder {
public:
    // Gives the statement back, before the read ends or the statement is
    // finalized; what the holder needs of the row it stands on it takes first.
    virtual void letGo() = 0;

protected:
    ~StatementHolder() = default;
};

}  // namespace vlk
