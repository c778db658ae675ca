/*
 * Shared steps behind the health forms: messages, text shaping, record reads and the final write
 * or delete. The reads follow one pattern: take a fresh access, clear its record, set the key
 * fields, fetch, and hand back a copy, where a fetch result of 0 means found. A failed read ends
 * in one of three ways, and callers depend on which: told through the port with nullopt, passed to
 * the common halting helpers with a procedure and step, or quietly returned as an empty value.
 * Nothing is kept here between calls; records and errors go through the DataContext.
 */
#include "health/healthrecords.h"

#include <algorithm>
#include <cctype>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/relationmanager.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

void refuseRequest(UserPort& port, Request request)
{
    // Insert and delete have their own text; whatever else comes in, a view request included, gets
    // the change text.
    const std::string_view text = request == Request::Insert   ? InsertRefusedText
                                  : request == Request::Delete ? DeleteRefusedText
                                                               : ChangeRefusedText;
    port.message(text, "Invalid Request", Icon::Exclamation, Button::Ok);
}

void tellWarning(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Information, Button::Ok);
}

void tellRequired(UserPort& port, std::string_view name)
{
    port.message(requiredText(name), "Warning", Icon::Exclamation, Button::Ok);
}

// No is the default button, and only an explicit Yes gives true, so a caller can go on with the
// risky step on true alone.
bool askWarning(UserPort& port, std::string_view text, Icon icon)
{
    return port.message(text, "Warning", icon, Button::Yes | Button::No, Button::No) == Button::Yes;
}

int itemStillStored(DataContext& ctx, std::uint32_t item)
{
    return parentStillStored(ctx, ParentRecord{&dict::GUSER02B::decl(), dict::GUDID::DPENNUMBK, dict::ADMTS::DPENNUMB},
                             item);
}

// The mastitis and udder categories ask for a real half. The last text serves whatever other
// category is passed, an empty one too. The \r splits the message into two lines.
std::string_view udderHalfWanted(std::string_view category)
{
    if (category == MastitisCategory)
        return "Please Select one of the Udder Half Options\rWhen the Treatment is Applicable to Mastitis.";
    if (category == UdderCategory)
        return "Please Select any one of the Udder Half Options\rWhen the Treatment is Applicable to the Udder.";
    return "Please Select \"999 - Not Applicable\" when the\rTreatment is Not Applicable to the Udder or Mastitis.";
}

std::string messageDate(Date date)
{
    return formatPicture(date, "@d06");
}

// Drops the zeros that only fill the scale: "12.50" becomes "12.5", and "3.00" loses its zeros and
// then the bare point to give "3".
std::string plainNumber(const Decimal& value)
{
    std::string text = value.toString();
    // Without a point the zeros at the end are part of the value: "100" must leave here, or the
    // erase below would make it "1".
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Lets a user type a code without its leading zeros: "7" gives "007" and "12" gives "012". Codes
// of three or more characters, codes with a non-digit such as "A1" and empty ones come back merely
// trimmed.
std::string zeroFilled(std::string_view code)
{
    const std::string text(trimmed(code));
    // The lambda takes unsigned char because isdigit is undefined for negative values, which a
    // plain char above 127 can be.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    if (!digits || text.size() >= 3) return text;
    return std::string(3 - text.size(), '0') + text;
}

std::string animalCaption(std::string_view prefix, const ADAMD::Record& animal)
{
    std::string caption = std::string(prefix) + std::string(clip(animal.IDENNUMB));
    // A name of blanks counts as none, so the caption doesn't end in a dangling dash.
    if (!trimmed(animal.NAME).empty()) caption += " - " + std::string(clip(animal.NAME));
    return caption;
}

std::optional<ADAMD::Record> readAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port,
                                        std::string_view failureText)
{
    // No animal chosen is not an error: nullopt comes back without a message, while a failed fetch
    // below is told first. A caller that must tell the two apart checks the number itself.
    if (animal == 0) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        tellWarning(port, std::string(failureText) + "\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    return a.rec();
}

// The parameters are held per flock and breed, so both fields of the animal go into the key.
// Unlike readAnimal there is no silent case: each nullopt has been told.
std::optional<HDHBT::Record> readFlockBreed(DataContext& ctx, const ADAMD::Record& animal, UserPort& port,
                                            std::string_view failureText)
{
    auto p = ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = animal.HRDNUMB;
    p.rec().BRDCODE = animal.BRDCODE;
    if (const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK); rc != 0) {
        tellWarning(port, std::string(failureText) + "\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    return p.rec();
}

// Goes from the activity to the number of its category and from there to the category's code. The
// two reads carry separate steps, so a reported failure shows which one it was. Activity 0 gives
// an empty code without reading.
std::string activityCategory(DataContext& ctx, std::uint32_t activity, std::string_view procedure,
                             std::uint16_t activityStep, std::uint16_t categoryStep)
{
    if (activity == 0) return {};
    auto a = ctx.access<GUAHAC99>();
    a->clear();
    a.rec().AHNUMBER = activity;
    common::fetchOrHalt(a.manager(), GUAHAZ::AHNUMBERK, procedure, activityStep,
                        "Unable to read Animal Health Activity record");
    const auto category = common::FindSystemCodeNumber(ctx, a.rec().AHACODE);
    common::haltOnFailedRead(ctx, category, procedure, categoryStep,
                             "Unable to read Animal Health Activity Category record");
    return std::string(clip(category.code));
}

// Reads the ailment and, through its activity, the category code. A failed ailment read is told
// and gives nullopt; an ailment without an activity is still a good result, with its category left
// empty.
std::optional<Ailment> readAilment(DataContext& ctx, std::uint32_t number, UserPort& port, const AilmentReads& reads)
{
    auto a = ctx.access<ADMAHS99>();
    a->clear();
    a.rec().AILNUMB = number;
    if (const int rc = a->fetch(ADMEDZ::AILNUMBK); rc != 0) {
        tellWarning(port, "Unable to read Ailment record:\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    Ailment found{a.rec(), {}};
    if (found.rec.AHNUMBER == 0) return found;
    // A caller that gives activityText wants a missing activity told and the ailment refused. This
    // read has to come before activityCategory, which fetches the same record but sends a failure
    // to the halting helper instead.
    if (!reads.activityText.empty()) {
        auto activity = ctx.access<GUAHAC99>();
        activity->clear();
        activity.rec().AHNUMBER = found.rec.AHNUMBER;
        if (const int rc = activity->fetch(GUAHAZ::AHNUMBERK); rc != 0) {
            tellWarning(port, std::string(reads.activityText) + "\r" + common::readErrorText(ctx, rc));
            return std::nullopt;
        }
    }
    found.category = activityCategory(ctx, found.rec.AHNUMBER, reads.procedure, reads.activityStep, reads.categoryStep);
    return found;
}

namespace {

CodeValue fromRead(const common::SystemCodeRead& read)
{
    return {read.number, std::string(clip(read.code)), std::string(trimmed(read.description))};
}

}  // namespace

// The typed code is zero-filled before the lookup, so "1" and "001" find the same entry. A code
// not on file is nullopt, leaving the caller to decide what to tell.
std::optional<CodeValue> findSystemCode(DataContext& ctx, std::string_view category, std::string_view code)
{
    const auto read = common::FindSystemCode(ctx, category, "000", zeroFilled(code));
    if (!read.found()) return std::nullopt;
    return fromRead(read);
}

// For showing a stored number: 0 and a number not found both give an empty value, with no message
// and no check of the category.
CodeValue systemCode(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    const auto read = common::FindSystemCodeNumber(ctx, number);
    return read.found() ? fromRead(read) : CodeValue{};
}

std::optional<CodeValue> systemCodeOf(DataContext& ctx, std::string_view category, std::uint16_t number)
{
    if (number == 0) return std::nullopt;
    const auto read = common::FindSystemCodeNumber(ctx, number);
    // Numbers are looked up across categories, so one that exists but belongs to a different
    // category is refused here just like a missing one.
    if (!read.found() || clip(read.category) != category) return std::nullopt;
    return fromRead(read);
}

namespace {

CodeValue fromUserCode(const GUUCD::Record& r)
{
    return {r.UCNUMBER, std::string(clip(r.USERCODE)), std::string(trimmed(r.UCDESCRIP))};
}

}  // namespace

std::optional<CodeValue> findUserCode(DataContext& ctx, std::string_view category, std::string_view code)
{
    const std::string text = zeroFilled(code);
    // An empty entry is answered without a read; any failed fetch further down also counts as not
    // found.
    if (text.empty()) return std::nullopt;
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().CATEGORY = std::string(category);
    u.rec().USERCODE = text;
    if (u->fetch(GUUCDZ::CATEGORYUSERCODEK) != 0) return std::nullopt;
    return fromUserCode(u.rec());
}

CodeValue userCode(DataContext& ctx, std::uint16_t number, std::string_view category)
{
    if (number == 0) return {};
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().UCNUMBER = number;
    if (u->fetch(GUUCDZ::UCNUMBERK) != 0) return {};
    // The check is optional: an empty category accepts the code from whichever category it is in.
    if (!category.empty() && !equalKeyText(clip(u.rec().CATEGORY), category)) return {};
    return fromUserCode(u.rec());
}

Operator flockOperator(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    auto o = ctx.access<GUHOPR99>();
    o->clear();
    o.rec().HOPRNUMB = number;
    if (o->fetch(GUHOPZ::HOPRNUMBK) != 0) return {};
    return {o.rec().HOPRNUMB, std::string(clip(o.rec().HOPRIDEN)), std::string(clip(o.rec().HOPRNAME))};
}

std::optional<Operator> findOperator(DataContext& ctx, std::string_view identity)
{
    if (trimmed(identity).empty()) return std::nullopt;
    auto o = ctx.access<GUHOPR99>();
    o->clear();
    o.rec().HOPRIDEN = std::string(trimmed(identity));
    if (o->fetch(GUHOPZ::HOPRIDENK) != 0) return std::nullopt;
    return Operator{o.rec().HOPRNUMB, std::string(clip(o.rec().HOPRIDEN)), std::string(clip(o.rec().HOPRNAME))};
}

// Passes when there is no operator to judge, which covers 0 and a number flockOperator can't read.
// Otherwise the operator must hold the needed responsibility.
bool takeOperator(DataContext& ctx, Operator& into, std::uint16_t number, const Responsibility& needed,
                  UserPort& port)
{
    // Assigned before the check, so a refused operator stays in the entry while false keeps the
    // user there.
    into = flockOperator(ctx, number);
    if (into.number == 0 ||
        holdsResponsibility(ctx, into.number, needed.code, needed.procedure, needed.step, needed.codeMessage))
        return true;
    tellWarning(port, needed.refusal);
    return false;
}

// Translates the responsibility code to its number, then looks for the record that links it to the
// operator. A failed code lookup goes to the halting helper, whereas a failed link fetch simply
// means not held.
bool holdsResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                         std::string_view procedure, std::uint16_t step, std::string_view message)
{
    const auto responsibility = common::FindSystemCode(ctx, "RSPC", "000", code);
    common::haltOnFailedRead(ctx, responsibility, procedure, step, message);
    auto held = ctx.access<GUSER06BZ>();
    held->clear();
    held.rec().HOPRNUMB = flockOperator;
    held.rec().RESPCODE = responsibility.number;
    return held->fetch(GUHORZ::HOPRNUMBRESPCODEK) == 0;
}

common::GenderClass genderOf(DataContext& ctx, const ADAMD::Record& animal, std::string_view procedure,
                             std::uint16_t step)
{
    // An animal without a gender is classed as neither, without a read; only a stored gender that
    // can't be read is reported.
    if (animal.GENDER == 0) return common::GenderClass::Neither;
    const auto gender = common::FindSystemCodeNumber(ctx, animal.GENDER);
    common::haltOnFailedRead(ctx, gender, procedure, step, "Unable to read Animal's Gender Code");
    return common::genderClass(gender.code);
}

// Reports the failure and returns 0, so a numbering routine can return this call directly, 0
// standing for no number taken.
std::uint32_t takeNumberFailed(DataContext& ctx, const TableDecl& table, int rc, std::string_view procedure,
                               std::uint16_t step, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table.main().label, common::readErrorText(ctx, rc),
                               message);
    return 0;
}

void stamp(std::string& user, Date& date, Time& time, std::string_view login)
{
    user = assignString(login, 12);
    date = Date::today();
    time = Time::now();
}

// Both pointers are untyped and must point to records of the given table, since they are copied
// straight to and from its buffer. Returns 0 when written, otherwise the code of the step that
// failed; asRead matters only for a change.
int writeRecord(DataContext& ctx, const TableDecl& table, const void* rec, void* asRead, bool inserting,
                bool validate)
{
    TableManager& t = ctx.manager(table);
    if (inserting) {
        t.clear();
        t.copyRecordFrom(rec);
        const int rc = validate ? t.validateRecord(true) : 0;
        return rc != 0 ? rc : t.insert();
    }
    // The stored record is the one the form read: found again by its unique
    // key, the first.
    t.clear();
    t.copyRecordFrom(asRead);
    if (t.fetch(KeyId{0}) != 0) return ctx.errors().recordDeleted(table.main().label);
    // The new values go in after the fetch, which has just filled the buffer with the stored
    // record and would otherwise overwrite them.
    t.copyRecordFrom(rec);
    if (const int rc = validate ? t.validateRecord(true) : 0; rc != 0) return rc;
    // asRead goes along so that the update can compare it with the stored record and not write
    // over a change made since the form read it.
    return ctx.relation(table).updateIfUnchanged(asRead);
}

Response deleteStored(DataContext& ctx, AccessControl& access, const RightsList& list, const TableDecl& table,
                      std::string_view procedure, std::int64_t rowid,
                      std::function<int(DataContext&, const void* record)> remove)
{
    // The right to delete is checked before anything is set up; without it the answer is Cancelled
    // and the remove function never runs.
    if (!requireEntry(access, ctx.errors().port(), list, list.entries.remove)) return Response::Cancelled;
    FormMember member;
    member.table = &table;
    member.procedure = std::string(procedure);
    member.rights = list;
    member.remove = std::move(remove);
    return deleteRecord(ctx, member, WindowRights(&access, list), rowid);
}

}  // namespace vlk::health
