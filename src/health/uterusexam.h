// The uterus and ovary examination (UpdOvaryStatistics, ADMED01D) and the
// post-partum examination (UpdPostPartumStatistics, ADMED01F) of an ailment
// without their windows. Both record the same things: the kind and date of the
// examination, the examiner, the seven user-coded statuses of the ovaries and
// the uterus, a re-check with its days and remarks (the ovary examination a
// heat-detection aid too); the health-activity form writes them as well.
//
// A new examination is stored as the form opens (its substances and the
// treatments of its day are stored by their own forms meanwhile), the form
// goes on as a change of it, and an examination the form did not complete is
// removed again with its substances; the treatments stay with the ailment.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "health/healthrecords.h"
#include "runtime/formmember.h"
#include "runtime/keysetcursor.h"

namespace vlk::health {

enum class ExamKind { Ovary, PostPartum };

inline constexpr std::string_view OvaryProcedure = "UpdOvaryStatistics";
inline constexpr std::string_view PostPartumProcedure = "UpdPostPartumStatistics";
std::string_view examProcedure(ExamKind kind);

// The rights of the two forms: Access, then the substance (ovary only) and
// treatment list's buttons.
inline constexpr std::string_view SubstanceInsertEntry = "SSInsBtn";
inline constexpr std::string_view SubstanceEditEntry = "SSEdtBtn";
inline constexpr std::string_view SubstanceDeleteEntry = "SSDelBtn";
RightsList examRights(ExamKind kind);

// The statuses, each a user code of its category.
enum class Status { RightCorpusLuteum, RightFollicle, RightOvary, LeftCorpusLuteum, LeftFollicle, LeftOvary, Uterus };
inline constexpr std::size_t StatusCount = 7;
// "CLS", "FOL", "OVA" or "UTS".
std::string_view statusCategory(Status status);

struct UterusExam {
    std::uint32_t number = 0;
    std::uint32_t ailment = 0;
    Date date;
    std::string type;
    Operator examiner;
    std::array<CodeValue, StatusCount> statuses{};
    bool recheck = false;
    std::uint8_t recheckDays = 0;
    bool heatAid = false;  // the ovary examination's only
    std::string remarks;
    std::string user;
    Date userDate;
    Time userTime;

    CodeValue& status(Status s) { return statuses[static_cast<std::size_t>(s)]; }
    const CodeValue& status(Status s) const { return statuses[static_cast<std::size_t>(s)]; }
    // The examination says something: an ovary or the uterus has a status.
    bool anyStatus() const;
    friend bool operator==(const UterusExam&, const UterusExam&) = default;
};

// The values of a stored row, its codes and examiner read for showing.
UterusExam examOf(DataContext& ctx, const dict::ADOVA::Record& row);
UterusExam examOf(DataContext& ctx, const dict::ADPPE::Record& row);
dict::ADOVA::Record ovaryRow(const UterusExam& exam);
dict::ADPPE::Record postPartumRow(const UterusExam& exam);

// Inside the caller's write scope: the examination numbered (the highest
// stored + 1) and stored; a failure ends the procedure at the steps given.
struct ExamWrite {
    std::string_view procedure;
    std::uint16_t numberStep = 0;
    std::string_view numberMessage;
    std::uint16_t addStep = 0;
    std::string_view addMessage;
};
void insertExam(DataContext& ctx, ExamKind kind, UterusExam& exam, const ExamWrite& write);

// A status entry left: the user code numbered `number` of the status's
// category (0, or a code of another category, clears it).
void acceptStatus(DataContext& ctx, UterusExam& exam, Status status, std::uint16_t number);
// The re-check box: ticked takes the days the flock and breed's intervals
// offered (SelPPERecheckDays, asked only before OK was pressed), cleared sets
// them to 0.
void acceptRecheck(UterusExam& exam, bool ticked, std::uint8_t days);

// Whether the examiner holds a responsibility the kind of examination needs:
// pregnancy determination or post-partum examination ("005", "006", "019")
// for the ovary, post-partum examination ("019") for the post-partum; the
// warning when not (empty when he does, and for no examiner).
std::string examinerRefusal(DataContext& ctx, ExamKind kind, std::uint16_t examiner, std::string_view procedure,
                            std::uint16_t step);
inline constexpr std::string_view NoOvaryResponsibilityText =
    "This Operator does not have Pregnancy Determination\ror Post Partum Examination Responsibility";
inline constexpr std::string_view NoPostPartumResponsibilityText =
    "This Operator does not have the Post Partum Examination Responsibility";

// The controls the checks put the focus on.
enum class ExamField { None, ExamDate, Examiner };

struct UterusExamForm {
    ExamKind kind = ExamKind::Ovary;
    Request calledWith = Request::Insert;  // what the caller asked
    Request request = Request::Change;     // what the form does now: an insert goes on as a change
    dict::ADAMD::Record animal;
    dict::HDHBT::Record params;
    Ailment ailment;
    UterusExam exam;
    // The row as stored when read or last written, as a change compares it.
    dict::ADOVA::Record ovaryAsRead;
    dict::ADPPE::Record postPartumAsRead;
    bool okPressed = false;
    bool completed = false;
    bool viewing() const { return request == Request::View; }
};

// The form on a new examination of the ailment (stored at once, on the day
// after the ailment's latest examination or the ailment date, of the flock's
// default type), or on the stored examination `number` for a change or a
// view. Nothing when the rights refuse it, the animal or ailment is 0 or
// unreadable, or the ailment is not of the kind's category (each told).
std::optional<UterusExamForm> openUterusExam(DataContext& ctx, ExamKind kind, const WindowRights& rights,
                                             Request request, std::uint32_t animal, std::uint32_t ailment,
                                             std::uint32_t number, UserPort& port);
// The window's caption.
std::string examCaption(const UterusExamForm& form);

// Leaving the date: one after today or before the ailment is refused (told).
ExamField acceptExamDate(const UterusExamForm& form, UserPort& port);
// Leaving the examiner: the operator the entry found (0 for none); one
// without the responsibility is told and refused, staying entered.
ExamField acceptExaminer(DataContext& ctx, UterusExamForm& form, std::uint16_t examiner, UserPort& port);

struct ExamOutcome {
    bool passed = false;
    ExamField focus = ExamField::None;
};
// OK's checks: the date and the examiner again.
ExamOutcome examOkChecks(DataContext& ctx, UterusExamForm& form, UserPort& port);
// OK's write once the checks passed: the examination stamped and written
// over the stored one while that is as read (message 42 otherwise). 0 when
// written (the form is then completed); otherwise the failure's code with
// the form open.
int saveUterusExam(DataContext& ctx, UterusExamForm& form, std::string_view login);
// The form closes: an examination it stored at opening and did not complete
// goes again with its substances, in one write scope.
void closeUterusExam(DataContext& ctx, UterusExamForm& form);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question, and the examination deleted
// with its substances. Completed when deleted.
Response deleteUterusExam(DataContext& ctx, AccessControl& access, const RightsList& list, ExamKind kind,
                          std::uint32_t number);

// The treatments of the ailment given on the examination's date, as the
// form's treatment list shows them (newest first): its bound conditions, and
// the rows.
std::vector<CursorCondition> treatmentsOnConditions(std::uint32_t ailment, Date date);
std::vector<dict::ADMTS::Record> treatmentsOn(DataContext& ctx, std::uint32_t ailment, Date date);

}  // namespace vlk::health
