/*
 * Looks a message number up in a constant table, fills the pattern found there from the caller's
 * arguments and shows it through the user port. The level returned tells the caller whether the
 * user agreed, refused or was only told. A number without an entry still gives a notice, made from
 * the caller's own message. The last error is separate state, one for each thread, and showing a
 * message does not set it.
 */
#include "runtime/errormanager.h"

#include "runtime/database.h"
#include "runtime/userport.h"

namespace vlk {
namespace {

enum class Kind { Notice, Question };

// The views point at string literals, so they stay valid for the whole run. The kind decides which
// buttons are shown and which levels can come back.
struct MessageDef {
    int id;
    std::string_view title;
    std::string_view text;
    Kind kind;
};

constexpr MessageDef kMessages[] = {
    {Msg::AccessDenied, "Access Denied", "Could not get write access to %File so trying read-only.", Kind::Notice},
    {Msg::ConfirmDelete, "Confirm Delete", "Are you sure you want to delete the highlighted record?",
     Kind::Question},
    {Msg::CreateError, "File Creation Error", "Error: (%ErrorText) creating %File.", Kind::Notice},
    {Msg::DuplicateKey, "Duplicate Key Error", "Adding this record creates a duplicate entry for the key: %Message",
     Kind::Notice},
    {Msg::FieldNotInFile, "Field contents error", "The value of %Field must be found in the %Message file.",
     Kind::Notice},
    {Msg::FieldNotInList, "Value Error", "The value of %Field must be in the list : %Message.", Kind::Notice},
    {Msg::FieldOutOfRange, "Range Error", "The value of %Field must be in range %Message.", Kind::Notice},
    {Msg::FieldAboveBound, "Range Error", "The value of %Field must be lower than %Message.", Kind::Notice},
    {Msg::AbortTransaction, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File.", Kind::Notice},
    {Msg::RestrictDelete, "Referential Integrity Delete Error",
     "This record is referenced from the file %File. This record cannot be deleted while these references exist.",
     Kind::Notice},
    {Msg::RestrictUpdate, "Referential Integrity Update Error",
     "This record is referenced from the file %File. Linking field(s) have been restricted from change and have "
     "been reset to original values.",
     Kind::Notice},
    {Msg::DeleteError, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?", Kind::Question},
    {Msg::AddError, "Record Insert Error", "Error: (%ErrorText) attempting to add a record to %File.",
     Kind::Notice},
    {Msg::PutError, "Record Update Error", "Error: (%ErrorText) attempting to change a record in %File.",
     Kind::Notice},
    {Msg::RecordChanged, "Record Changed",
     "Another user has changed this record in %File since you read it. Your changes have not been saved: the "
     "record now holds the other user's values.",
     Kind::Notice},
    {Msg::AccessError, "Data Access Error", "Error: (%ErrorText) accessing %File.", Kind::Notice},
};

const MessageDef* find(int id)
{
    // The first entry with the number wins, so a second one under the same number would never be
    // shown. The order of entries is otherwise free.
    for (const auto& m : kMessages)
        if (m.id == id) return &m;
    return nullptr;
}

thread_local LastError tLastError;

}  // namespace

std::string ErrorManager::title(int id)
{
    const MessageDef* m = find(id);
    return m ? std::string(m->title) : std::string("Error");
}

std::string ErrorManager::text(int id, const MessageArgs& args)
{
    const MessageDef* m = find(id);
    // For an unknown number the caller's message alone becomes the whole text.
    const std::string_view pattern = m ? m->text : std::string_view("%Message");
    std::string out;
    out.reserve(pattern.size() + 64);
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '%') {
            const std::string_view rest = pattern.substr(i);
            auto take = [&](std::string_view name, std::string_view value) {
                // A mismatch leaves i where it was, so the next name is tried at the same place.
                // Near the end of the pattern substr gives fewer characters, which simply do not
                // match.
                if (rest.substr(0, name.size()) != name) return false;
                out.append(value);
                i += name.size();
                return true;
            };
            // With file "Orders", "creating %File." becomes "creating Orders." and i moves on by
            // five. The inserted value is not scanned again, so a percent sign inside it stays as
            // it is. No name here begins with another; a new one that did would have to be tried
            // before the shorter.
            if (take("%Field", args.field) || take("%File", args.file) || take("%Message", args.message)
                || take("%ErrorText", args.errorText.empty() ? args.message : args.errorText) || take("%ErrorCode", std::to_string(args.errorCode)))
                continue;
        }
        // A percent sign that starts no known name lands here too and is copied like any other
        // character.
        out.push_back(pattern[i++]);
    }
    return out;
}

Level ErrorManager::throwMessage(int id, const MessageArgs& args)
{
    // The user ended the wait that would have begun the write: nothing to say.
    if (args.errorText == WaitCancelledText) return Level::Cancel;
    const MessageDef* m = find(id);
    std::string body = text(id, args);
    if (id == Msg::RecordChanged && !changedNote_.empty()) body += "\r\r" + changedNote_;
    const std::string caption = title(id);
    if (m && m->kind == Kind::Question) {
        const unsigned pressed = port_->message(body, caption, Icon::Question, Button::Yes | Button::No, Button::No);
        // Any answer but Yes counts as a refusal, so a caller goes on only after an explicit Yes.
        return pressed == Button::Yes ? Level::Benign : Level::Cancel;
    }
    port_->message(body, caption, Icon::Exclamation, Button::Ok);
    return Level::Notify;
}

namespace {

// Message `id` saying that another user deleted the record of `file`.
int deletedMeanwhile(ErrorManager& errors, int id, std::string_view file)
{
    MessageArgs args;
    args.file = file;
    args.errorText = RecordDeletedText;
    args.errorCode = ErrorCode::RecordNotAvailable;
    // The returned level is dropped, since the outcome is the same whatever the user presses. Both
    // patterns in use show the reason through %ErrorText, as in "Error: (The record has been
    // deleted by another user) accessing Orders."
    errors.throwMessage(id, args);
    return ErrorCode::RecordNotAvailable;
}

}  // namespace

int ErrorManager::recordDeleted(std::string_view file)
{
    return deletedMeanwhile(*this, Msg::PutError, file);
}

int ErrorManager::recordGone(std::string_view file)
{
    return deletedMeanwhile(*this, Msg::AccessError, file);
}

void ErrorManager::setLastError(int code, std::string_view text, std::string_view file)
{
    // Text and file are copied into strings, so the caller's views need not outlive the call.
    tLastError.code = code;
    tLastError.text = text;
    tLastError.file = file;
}

const LastError& ErrorManager::lastError()
{
    // The reference follows the thread's next setLastError(), so copy what must survive it.
    return tLastError;
}

}  // namespace vlk
