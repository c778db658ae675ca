// The error object: the system's numbered data-access messages, shown
// through the user port.
//
// Every table manager reports through one of these. A message is looked up by
// its number, its placeholders (%Field, %File, %Message, %ErrorText,
// %ErrorCode) are filled from the arguments of the call, and the result is
// shown with the message's title as caption. Nothing is kept between calls
// except the last error of each thread, which the global error handler reads.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vlk {

class UserPort;
struct TableDecl;

// Severity levels a check or a message returns; 0 means all is well.
enum class Level : int { Benign = 0, User = 1, Program = 2, Fatal = 3, Cancel = 4, Notify = 5 };

// Error codes the table engine returns, so callers can branch on them.
namespace ErrorCode {
constexpr int None = 0;
constexpr int NoFile = 2;               // a database or file that must exist does not
constexpr int AccessDenied = 5;         // the file cannot be written
constexpr int IsLocked = 32;            // another user or window holds the lock too long
constexpr int RecordNotAvailable = 33;  // no current record, or it has gone since it was read
constexpr int ChangedByOther = 34;      // the stored record is no longer the one that was read
constexpr int NoRecord = 35;            // nothing found, or the end of a walk
constexpr int DuplicateKey = 40;
constexpr int InvalidValue = 47;        // a value the field cannot hold
constexpr int Restricted = 36;          // refused by a Restrict rule
constexpr int Cancelled = 4;            // the user said no
constexpr int DataError = 90;           // any other failure of the database
constexpr int Unexpected = 91;          // an exception other than a halt ended a procedure
}  // namespace ErrorCode

namespace Msg {
constexpr int AccessDenied = 2;
constexpr int ConfirmDelete = 11;
constexpr int CreateError = 12;
constexpr int DuplicateKey = 15;
constexpr int FieldNotInFile = 18;
constexpr int FieldNotInList = 19;
constexpr int FieldOutOfRange = 20;
constexpr int FieldAboveBound = 21;
constexpr int AbortTransaction = 27;
constexpr int RestrictDelete = 36;
constexpr int RestrictUpdate = 37;
constexpr int DeleteError = 39;
constexpr int AddError = 40;
constexpr int PutError = 41;
constexpr int RecordChanged = 42;
constexpr int AccessError = 90;
}  // namespace Msg

struct MessageArgs {
    std::string_view field;       // %Field: the description of the field a check is about
    std::string_view file;        // %File: the table's name
    std::string_view message;     // %Message: the text the caller gives
    std::string_view errorText;   // %ErrorText; empty: the caller's %Message is the reason
    int errorCode = 0;            // %ErrorCode
};

// Why a change found no record to write over.
inline constexpr std::string_view RecordDeletedText = "The record has been deleted by another user";

struct LastError {
    int code = 0;
    std::string text;
    std::string file;
};

// The field of a table whose own check (messages 18 to 20) last refused a
// write, and told so: none, a null table.
struct RefusedCheck {
    const TableDecl* table = nullptr;
    int field = -1;
};

class ErrorManager {
public:
    explicit ErrorManager(UserPort& port) : port_(&port) {}

    UserPort& port() const { return *port_; }
    void setPort(UserPort& port) { port_ = &port; }

    // While set, message 42 (another user changed the record) ends with this
    // text: what the window whose save it refuses had typed, so that the user
    // can type it again over the values now stored.
    void setChangedNote(std::string note) { changedNote_ = std::move(note); }
    const std::string& changedNote() const { return changedNote_; }

    // A field check told its refusal: the window whose write it refused
    // takes its user to the field (`table` is the main table of the check).
    void noteRefusedCheck(const TableDecl& table, int field) { refusedCheck_ = {&table, field}; }
    // The refusal noted since it was last taken, and none noted any more.
    RefusedCheck takeRefusedCheck() { return std::exchange(refusedCheck_, {}); }

    // Shows message `id`. A notice returns Notify; a question returns Benign
    // for Yes and Cancel for No. An unknown number shows a plain notice.
    Level throwMessage(int id, const MessageArgs& args);

    // A change whose record of `file` another user deleted since it was
    // read: message 41 with that reason. Gives RecordNotAvailable.
    int recordDeleted(std::string_view file);
    // A read (a print, a look-up) whose record of `file` another user
    // deleted since it was listed: message 90 with that reason, since
    // nothing was being changed. Gives RecordNotAvailable.
    int recordGone(std::string_view file);

    // The text message `id` would show, placeholders filled.
    static std::string text(int id, const MessageArgs& args);
    static std::string title(int id);

    // The last data-access error of the calling thread.
    static void setLastError(int code, std::string_view text, std::string_view file);
    static const LastError& lastError();

private:
    UserPort* port_;
    std::string changedNote_;
    RefusedCheck refusedCheck_;
};

}  // namespace vlk
