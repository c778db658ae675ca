// What the health forms share: the animal and its flock's parameters as a
// form opens on them, the ailment with its activity's category, the codes and
// operators the forms look up, the responsibility an operator must hold, the
// internal numbers taken inside a writing scope, the captions and messages,
// and the delete every form leaves to the kit's standard question.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::health {

// The categories (system codes "AHAC") the forms give a meaning of their own.
inline constexpr std::string_view MastitisCategory = "MAS";
inline constexpr std::string_view OvaryCategory = "OVA";
inline constexpr std::string_view PostPartumCategory = "PPE";
inline constexpr std::string_view UdderCategory = "UDD";

inline constexpr std::string_view InsertRefusedText = "This form cannot be used to insert a record";
inline constexpr std::string_view ChangeRefusedText = "This form cannot be used to update a record";
inline constexpr std::string_view DeleteRefusedText = "This form cannot be used to delete a record";
// A request the form does not serve, told under "Invalid Request".
void refuseRequest(UserPort& port, Request request);

// The entries of the examination forms' control lists that guard their
// treatment list's buttons.
inline constexpr std::string_view TreatmentInsertEntry = "TRInsBtn";
inline constexpr std::string_view TreatmentEditEntry = "TREdtBtn";
inline constexpr std::string_view TreatmentDeleteEntry = "TRDelBtn";

// Told under "Warning" with the information icon.
void tellWarning(UserPort& port, std::string_view text);
// A field OK cannot do without, told as the form kit tells an empty
// required entry ("A value is required for: " and its name).
void tellRequired(UserPort& port, std::string_view name);
// A Yes/No question under "Warning", No the default; true for Yes.
bool askWarning(UserPort& port, std::string_view text, Icon icon = Icon::Exclamation);

// Inside the write scope that stores a treatment of dispensary item `item`
// (0: none): 0 while the item is stored; one another station deleted while
// the form was open is told (message 41) and takes no treatment, so that no
// treatment names an item that is gone (or the next item given its number).
int itemStillStored(DataContext& ctx, std::uint32_t item);

// What a treatment without its udder half is told, by its ailment's
// category: a half for a mastitis or an udder ailment, "999" for any other.
std::string_view udderHalfWanted(std::string_view category);

// dd/mm/yyyy, as the messages give dates.
std::string messageDate(Date date);
// A number without trailing zero decimals ("4.5", "5").
std::string plainNumber(const Decimal& value);
// A numeric entry of a three-character code written with leading zeros ("5"
// is "005"); any other text as it stands, without surrounding blanks.
std::string zeroFilled(std::string_view code);

// "<prefix><identity>", then " - <name>" when the animal has a name.
std::string animalCaption(std::string_view prefix, const dict::ADAMD::Record& animal);

// The animal read by number; a failure is told as `failureText`, a line break
// and the read's text. 0 gives nothing without a word.
std::optional<dict::ADAMD::Record> readAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port,
                                              std::string_view failureText = "Unable to read Animal's record:");
// The animal's flock and breed parameters; a failure is told likewise.
std::optional<dict::HDHBT::Record> readFlockBreed(
    DataContext& ctx, const dict::ADAMD::Record& animal, UserPort& port,
    std::string_view failureText = "Unable to read Flock/Breed record for this animal:");

// An ailment with the category of its health activity.
struct Ailment {
    dict::ADMED::Record rec;
    std::string category;  // blank when the ailment has no activity
};
// The ailment by number; a failure is told ("Unable to read Ailment record:").
// Its activity is read when it names one: a missing activity is told as
// `activityText` when given, otherwise it ends the procedure at
// `activityStep`; its missing category ends it at `categoryStep`.
struct AilmentReads {
    std::string_view procedure;
    std::uint16_t activityStep = 0;
    std::string_view activityText{};  // told, and nothing comes back
    std::uint16_t categoryStep = 0;
};
std::optional<Ailment> readAilment(DataContext& ctx, std::uint32_t number, UserPort& port, const AilmentReads& reads);
// The category code of a health activity: its system code ("MAS"); the
// missing activity or category ends the procedure at the steps given.
std::string activityCategory(DataContext& ctx, std::uint32_t activity, std::string_view procedure,
                             std::uint16_t activityStep, std::uint16_t categoryStep);

// A code as a form shows it: its internal number, code and description.
struct CodeValue {
    std::uint16_t number = 0;
    std::string code;
    std::string description;
    friend bool operator==(const CodeValue&, const CodeValue&) = default;
};
// A system code of category + breed "000"; nullopt when there is none.
std::optional<CodeValue> findSystemCode(DataContext& ctx, std::string_view category, std::string_view code);
// A system code by number; blank for 0 or a number not on file.
CodeValue systemCode(DataContext& ctx, std::uint16_t number);
// The system code numbered `number` when it is one of `category`; nullopt
// for 0, a number not on file or a code of another category.
std::optional<CodeValue> systemCodeOf(DataContext& ctx, std::string_view category, std::uint16_t number);
// A user code (GUSER01A) of a category, the code zero-filled first; nullopt
// when there is none.
std::optional<CodeValue> findUserCode(DataContext& ctx, std::string_view category, std::string_view code);
// A user code by number; blank for 0, a number not on file, or a code of
// another category than `category` (when given).
CodeValue userCode(DataContext& ctx, std::uint16_t number, std::string_view category = {});

// A flock operator as the forms show one; number 0 is none.
struct Operator {
    std::uint16_t number = 0;
    std::string identity;
    std::string name;
    friend bool operator==(const Operator&, const Operator&) = default;
};
// By number; blank for 0 or an operator not on file.
Operator flockOperator(DataContext& ctx, std::uint16_t number);
// By identity; nullopt when there is none.
std::optional<Operator> findOperator(DataContext& ctx, std::string_view identity);
// An operator entry left: the operator it found (0: none) taken, and true
// unless he lacks the responsibility "RSPC"/"000"/`code`, which is told as
// `refusal` (he stays entered). The responsibility's own code missing ends
// the procedure at `step` with `codeMessage`.
struct Responsibility {
    std::string_view code;
    std::string_view procedure;
    std::uint16_t step = 0;
    std::string_view codeMessage;
    std::string_view refusal;
};
bool takeOperator(DataContext& ctx, Operator& into, std::uint16_t number, const Responsibility& needed,
                  UserPort& port);
// Whether the operator holds the responsibility "RSPC"/"000"/`code`; the
// responsibility's own code missing ends the procedure at `step` with
// `message`.
bool holdsResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                         std::string_view procedure, std::uint16_t step, std::string_view message);
inline constexpr std::string_view MedicalTreatmentCodeMessage = "Unable the read Medical Treatment System Code record";
inline constexpr std::string_view NoMedicalTreatmentText =
    "This Operator does not have the Medical Treatment Responsibility";

// The class of the animal's gender ("001", "003" female, "002", "004"
// male); an animal without one is neither. A gender code that is not on file
// ends the procedure at `step`.
common::GenderClass genderOf(DataContext& ctx, const dict::ADAMD::Record& animal, std::string_view procedure,
                             std::uint16_t step);

// Inside the writing scope: the highest `number` stored along `key` (read
// backwards through the table's alias `Tag`) + 1, 1 for an empty table; any
// other failure ends the procedure.
template <class Tag, class Number>
std::uint32_t takeNumber(DataContext& ctx, KeyId key, Number Tag::Record::*number, std::string_view procedure,
                         std::uint16_t step, std::string_view message);
std::uint32_t takeNumberFailed(DataContext& ctx, const TableDecl& table, int rc, std::string_view procedure,
                               std::uint16_t step, std::string_view message);

// The audit fields of a save.
void stamp(std::string& user, Date& date, Time& time, std::string_view login);

// A record written inside the caller's scope: inserted, or written over the
// stored one only while it still equals `asRead` (message 42 otherwise, the
// stored values handed back). The table's field checks run first unless the
// caller ran its own. 0, or the told failure's code.
int writeRecord(DataContext& ctx, const TableDecl& table, const void* rec, void* asRead, bool inserting,
                bool validate = true);

// What a list of the browses and views reads, for the window kit to show:
// its table in the order of `order`, ranged on `range` (the order's first
// component) equal to the record it follows, each row joined to the records
// of `joins` (a table's record whose one-part `key` equals the row's `link`).
struct HealthJoin {
    const TableDecl* table = nullptr;
    KeyId key{-1};
    FieldId link{-1};
};
struct HealthList {
    const TableDecl* table = nullptr;
    KeyId order{-1};
    FieldId range{-1};
    std::vector<HealthJoin> joins;
};

// The rows of `list` within its range equal to `value`, in its order, read
// through the table's alias `Alias` so the caller's buffers stay as they were.
template <class Alias>
std::vector<typename Alias::Record> rowsOf(DataContext& ctx, const HealthList& list, std::uint32_t value)
{
    auto t = ctx.access<Alias>();
    t->clear();
    setElementFromSql(t->decl(), t->record(), list.range.index, 0, SqlValue(std::int64_t{value}));
    t->setRange(list.order, 1);
    std::vector<typename Alias::Record> rows;
    while (t->next() == 0) rows.push_back(t.rec());
    return rows;
}

// The kit's delete of a stored record (the delete request of every health
// form): the logged-in user's right of the delete entry of `list`, the rights
// of the list whose Delete asked (a health record is listed by several
// windows, each with its own control list), the standard question, then the
// delete through the table's relation manager in one write scope, its rules
// applied (`remove`, when given, in place of the relation manager's delete,
// as FormMember::remove). Completed when deleted.
Response deleteStored(DataContext& ctx, AccessControl& access, const RightsList& list, const TableDecl& table,
                      std::string_view procedure, std::int64_t rowid,
                      std::function<int(DataContext&, const void* record)> remove = {});
// The stored record found by `key` from the buffer's fields `set` fills.
template <class Tag, class Set>
Response deleteStoredBy(DataContext& ctx, AccessControl& access, const RightsList& list, KeyId key,
                        std::string_view procedure, Set set,
                        std::function<int(DataContext&, const void* record)> remove = {})
{
    if (!requireEntry(access, ctx.errors().port(), list, list.entries.remove)) return Response::Cancelled;
    auto t = ctx.access<Tag>();
    t->clear();
    set(t.rec());
    if (t->fetch(key) != 0) return Response::Cancelled;
    return deleteStored(ctx, access, list, Tag::decl(), procedure, t->currentRowid(), std::move(remove));
}

template <class Tag, class Number>
std::uint32_t takeNumber(DataContext& ctx, KeyId key, Number Tag::Record::*number, std::string_view procedure,
                         std::uint16_t step, std::string_view message)
{
    auto t = ctx.access<Tag>();
    t->clear();
    t->setOrder(key);
    const int rc = t->previous();
    if (rc == ErrorCode::NoRecord) return 1;
    if (rc != 0) return takeNumberFailed(ctx, Tag::decl(), rc, procedure, step, message);
    return static_cast<std::uint32_t>(t.rec().*number) + 1;
}

}  // namespace vlk::health
