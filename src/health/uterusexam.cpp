/*
 * Opens, checks, saves and removes the examinations of an ailment, which lie in one table for the
 * ovary and another for post-partum, through one UterusExam that is converted from and to either
 * row. openUterusExam gathers animal, ailment and flock parameters in a UterusExamForm and stores
 * a new examination at once. Entries are then checked field by field, again by examOkChecks, and
 * written by saveUterusExam against the row as read. closeUterusExam has to come last, since it
 * removes a new row whose form was not completed. Texts and log steps that differ by kind come
 * from two Kind constants.
 */
#include "health/uterusexam.h"

#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "dictionary/generated/ADMED01E.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// What tells the two kinds apart: their texts and the steps their failures
// are logged under.
struct Kind {
    std::string_view procedure;
    std::string_view category;
    std::string_view notRelated;
    std::string_view futureDate;
    // Ends in an open bracket; acceptExamDate adds the ailment's date and the closing one.
    std::string_view beforeAilment;
    std::string_view addCaption;
    std::string_view editCaption;
    // The tables named when a write scope is started or committed. The ovary's include the
    // substances, because closeUterusExam deletes from both tables in one scope.
    std::string_view tables;
    std::string_view numberMessage;
    std::string_view addMessage;
    std::string_view deleteMessage;
    // The step numbers tell in the log which operation of a procedure failed. The constants below
    // are filled by position, so a field added or moved here must be moved in both.
    std::uint16_t categoryStep;
    std::uint16_t flockBreedStep;
    // Logged for starting and committing the scope both when saving and when closing; storing a
    // new examination logs addStep instead.
    std::uint16_t logoutStep;
    std::uint16_t deleteDetailStep;
    std::uint16_t deleteStep;
    std::uint16_t numberStep;
    std::uint16_t addStep;
    std::uint16_t responsibilityStep;
};

// The closing numbers run from categoryStep to responsibilityStep, so deleting the details is step
// 5 and the header step 6. The last is 0 because examinerRefusal logs no step of its own for the
// ovary.
constexpr Kind kOvary{OvaryProcedure,
                      OvaryCategory,
                      "The Associated Ailment record is not Ovary related",
                      "The Ovary Examination Date cannot be a date in the future",
                      "The Ovary Examination Date cannot be before the Ailment Date (",
                      "Add a Uterus/Ovary Record for: ",
                      "Edit Uterus/Ovary Record for: ",
                      "ADMED01D,ADMED01E",
                      "Unable to read ADMOVA99 Table",
                      "Unable to Add Ovary record",
                      "Unable to Delete Ovary Statistics - Header",
                      2, 3, 4, 5, 6, 7, 8, 0};
// Here deleteDetailStep is 0, as there are no details to delete, and the later steps move down by
// one: deleting is 5, taking the number 6 and adding 7. The examiner's check has step 8.
constexpr Kind kPostPartum{PostPartumProcedure,
                           PostPartumCategory,
                           "The Associated Ailment record is not Post Partum related",
                           "The Post Partum Examination Date cannot be a date in the future",
                           "The Post Partum Examination Date cannot be before the Ailment Date (",
                           "Add a Post Partum Record for: ",
                           "Edit Post Partum Record for: ",
                           "ADMED01F",
                           "Unable to read the last Post Partum Examination record",
                           "Unable to Add Post Partum Examination record",
                           "Unable to Delete Post Partum Examination record",
                           2, 3, 4, 0, 5, 6, 7, 8};

const Kind& kindOf(ExamKind kind)
{
    return kind == ExamKind::Ovary ? kOvary : kPostPartum;
}

const TableDecl& tableOf(ExamKind kind)
{
    return kind == ExamKind::Ovary ? ADMED01D::decl() : ADMED01F::decl();
}

// Works for both rows because they name their status columns alike. It returns a reference, so
// putCommon can assign through it and commonOf read through it.
template <class Row>
auto& statusField(Row& r, Status s)
{
    switch (s) {
    case Status::RightCorpusLuteum: return r.ROCLSTS;
    case Status::RightFollicle: return r.ROFOLSTS;
    case Status::RightOvary: return r.ROVARYSTS;
    case Status::LeftCorpusLuteum: return r.LOCLSTS;
    case Status::LeftFollicle: return r.LOFOLSTS;
    case Status::LeftOvary: return r.LOVARYSTS;
    // Leaves the switch for the return below, which gives the function a result on every path.
    case Status::Uterus: break;
    }
    return r.UTERUSSTS;
}

// Both conversions walk this list. A status missing from it would be neither read into the
// examination nor written back to the row.
constexpr Status kStatuses[] = {Status::RightCorpusLuteum, Status::RightFollicle, Status::RightOvary,
                                Status::LeftCorpusLuteum,  Status::LeftFollicle,  Status::LeftOvary,
                                Status::Uterus};

template <class Row>
UterusExam commonOf(DataContext& ctx, const Row& r, std::uint32_t number)
{
    UterusExam e;
    e.number = number;
    e.ailment = r.AILNUMB;
    e.date = r.EXAMDATE;
    e.type = std::string(clip(r.EXAMTYPE));
    e.examiner = flockOperator(ctx, r.HOPRNUMB);
    // The stored number is put back whatever the lookup returned, so saving an unchanged
    // examination cannot lose its reference to the operator.
    e.examiner.number = r.HOPRNUMB;
    Row copy = r;
    for (Status s : kStatuses) {
        const std::uint16_t n = statusField(copy, s);
        e.status(s) = userCode(ctx, n);
        // Kept for the same reason as the examiner's number: the row's code survives even if its
        // lookup yields another number.
        e.status(s).number = n;
    }
    e.recheck = r.RECHECK != 0;
    e.recheckDays = r.PPRDAYS;
    e.remarks = r.Remarks;
    e.user = std::string(clip(r.USERNAME));
    e.userDate = r.USERDATE;
    e.userTime = r.USERTIME;
    return e;
}

// The counterpart of commonOf. The examination's number and the heat aid are left to ovaryRow and
// postPartumRow, as their columns differ.
template <class Row>
void putCommon(const UterusExam& e, Row& r)
{
    r.AILNUMB = e.ailment;
    r.EXAMDATE = e.date;
    r.EXAMTYPE = e.type;
    r.HOPRNUMB = e.examiner.number;
    for (Status s : kStatuses) statusField(r, s) = e.status(s).number;
    r.RECHECK = e.recheck ? 1 : 0;
    r.PPRDAYS = e.recheckDays;
    r.Remarks = assignString(e.remarks, 1024);
    r.USERNAME = e.user;
    r.USERDATE = e.userDate;
    r.USERTIME = e.userTime;
}

// The day after the ailment's latest examination, or the ailment's date.
template <class Tag>
Date nextExamDate(DataContext& ctx, KeyId latestFirst, const ADMED::Record& ailment)
{
    // The range holds the key's first part, the ailment, and the key puts its latest date first,
    // so one read is enough. With a latest examination on 10 March the result is 11 March; without
    // any it is the ailment's date. An examination made today proposes tomorrow, which
    // acceptExamDate refuses until it is changed.
    auto t = ctx.access<Tag>();
    t->clear();
    t.rec().AILNUMB = ailment.AILNUMB;
    t->setRange(latestFirst, 1);
    if (t->next() == 0) return t.rec().EXAMDATE.addDays(1);
    return ailment.AILDATE;
}

// Stored at once, numbered in the same scope.
void preStore(DataContext& ctx, UterusExamForm& form)
{
    // Number and row are committed together. A failure to start or commit halts instead of
    // returning, so the caller goes on with a stored examination.
    const Kind& k = kindOf(form.kind);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, k.procedure, k.addStep, k.tables);
    insertExam(ctx, form.kind, form.exam, {k.procedure, k.numberStep, k.numberMessage, k.addStep, k.addMessage});
    common::commitOrHalt(scope, ctx, k.procedure, k.addStep, k.tables);
}

// Removes the rows of `table` that lead `key` with `parent`.
void removeAll(DataContext& ctx, const TableDecl& table, KeyId key, std::uint32_t parent, const Kind& k,
               std::uint16_t step, std::string_view message)
{
    TableManager& t = ctx.manager(table);
    // The rowids are collected before the first removal, so deleting does not disturb a running
    // read of the same key.
    const auto rows = t.rowidsWhere(key.index, {SqlValue(std::int64_t{parent})});
    // A failed query counts as a data error, while an empty result leaves rc at 0 and is no
    // failure: an examination without substances passes.
    int rc = rows ? 0 : ErrorCode::DataError;
    // Stops at the first row that cannot be fetched or removed, and that code is the one reported
    // below.
    for (std::size_t i = 0; rc == 0 && i < rows->size(); ++i) {
        rc = t.fetchRowid((*rows)[i]);
        if (rc == 0) rc = t.remove();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, k.procedure, step, 1, rc, table.label, common::readErrorText(ctx, rc),
                                   message);
}

}  // namespace

// Opens no write scope of its own, so the caller must hold one, as preStore does. The new number
// is left in the caller's examination.
void insertExam(DataContext& ctx, ExamKind kind, UterusExam& exam, const ExamWrite& write)
{
    int rc = 0;
    if (kind == ExamKind::Ovary) {
        // Has to come before ovaryRow, which copies exam.number into the row.
        exam.number = takeNumber<ADMOVA99>(ctx, ADOVAZ::OVANUMBK, &ADOVA::Record::OVANUMB, write.procedure,
                                           write.numberStep, write.numberMessage);
        auto t = ctx.access<ADMED01D>();
        t->clear();
        t.rec() = ovaryRow(exam);
        rc = t->tryInsert();
    } else {
        exam.number = takeNumber<ADMED01FZ>(ctx, ADPPEZ::PPENUMBK, &ADPPE::Record::PPENUMB, write.procedure,
                                            write.numberStep, write.numberMessage);
        auto t = ctx.access<ADMED01F>();
        t->clear();
        t.rec() = postPartumRow(exam);
        rc = t->tryInsert();
    }
    // Either kind's failed insert is reported here under the caller's procedure and step, with the
    // label of the kind's table.
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, write.procedure, write.addStep, 1, rc, tableOf(kind).label,
                                   common::readErrorText(ctx, rc), write.addMessage);
}

std::string_view examProcedure(ExamKind kind)
{
    return kindOf(kind).procedure;
}

// Procedure and control list for one kind. The places in the list matter: post-partum leaves the
// three substance places empty, so the treatment entries stand fifth to seventh for both kinds.
RightsList examRights(ExamKind kind)
{
    if (kind == ExamKind::Ovary)
        return {std::string(OvaryProcedure),
                paddedControlList({AccessEntry, SubstanceInsertEntry, SubstanceEditEntry, SubstanceDeleteEntry,
                                   TreatmentInsertEntry, TreatmentEditEntry, TreatmentDeleteEntry})};
    return {std::string(PostPartumProcedure),
            paddedControlList({AccessEntry, "", "", "", TreatmentInsertEntry, TreatmentEditEntry,
                               TreatmentDeleteEntry})};
}

// Left and right share a category, so the seven statuses draw on four. acceptStatus looks up an
// entered code within it.
std::string_view statusCategory(Status status)
{
    switch (status) {
    case Status::RightCorpusLuteum:
    case Status::LeftCorpusLuteum: return "CLS";
    case Status::RightFollicle:
    case Status::LeftFollicle: return "FOL";
    case Status::RightOvary:
    case Status::LeftOvary: return "OVA";
    case Status::Uterus: break;
    }
    return "UTS";
}

// True as soon as an ovary or the uterus has a status. Corpus luteum and follicle do not count, so
// an examination with just a follicle status gives false.
bool UterusExam::anyStatus() const
{
    return status(Status::LeftOvary).number != 0 || status(Status::RightOvary).number != 0 ||
           status(Status::Uterus).number != 0;
}

UterusExam examOf(DataContext& ctx, const ADOVA::Record& row)
{
    UterusExam e = commonOf(ctx, row, row.OVANUMB);
    // The one value that commonOf cannot take over, since the post-partum row has no such column.
    e.heatAid = row.HEATSPOT != 0;
    return e;
}

UterusExam examOf(DataContext& ctx, const ADPPE::Record& row)
{
    return commonOf(ctx, row, row.PPENUMB);
}

ADOVA::Record ovaryRow(const UterusExam& exam)
{
    ADOVA::Record r;
    r.OVANUMB = exam.number;
    putCommon(exam, r);
    r.HEATSPOT = exam.heatAid ? 1 : 0;
    return r;
}

ADPPE::Record postPartumRow(const UterusExam& exam)
{
    ADPPE::Record r;
    r.PPENUMB = exam.number;
    putCommon(exam, r);
    return r;
}

// Looks the code up within the status's own category, FOL for a follicle for example. Unlike
// commonOf it does not put the number back, so what the lookup returns is what will be saved.
void acceptStatus(DataContext& ctx, UterusExam& exam, Status status, std::uint16_t number)
{
    exam.status(status) = userCode(ctx, number, statusCategory(status));
}

// Without the tick the days are dropped: ticked with 14 keeps 14, not ticked with 14 stores 0. No
// interval is thus left on an examination without a re-check.
void acceptRecheck(UterusExam& exam, bool ticked, std::uint8_t days)
{
    exam.recheck = ticked;
    exam.recheckDays = ticked ? days : 0;
}

// An empty text means the examiner is accepted, and so is number 0, no examiner at all.
std::string examinerRefusal(DataContext& ctx, ExamKind kind, std::uint16_t examiner, std::string_view procedure,
                            std::uint16_t step)
{
    if (examiner == 0) return {};
    // The ovary is checked with three responsibility codes, post-partum with one of them.
    // Procedure and step serve the post-partum lookup alone.
    if (kind == ExamKind::Ovary)
        return common::CheckFOprResponsibility(ctx, examiner, "005", "006", "019") != 0
                   ? std::string()
                   : std::string(NoOvaryResponsibilityText);
    return holdsResponsibility(ctx, examiner, "019", procedure, step,
                               "Unable to read the Post Partum Examination Responsibility Code record")
               ? std::string()
               : std::string(NoPostPartumResponsibilityText);
}

// Returns nothing when the form may not open. The steps run from rights to animal to ailment to
// parameters, and storing comes last, so a refusal leaves no new row behind. For an insert the
// number passed in is not used.
std::optional<UterusExamForm> openUterusExam(DataContext& ctx, ExamKind kind, const WindowRights& rights,
                                             Request request, std::uint32_t animal, std::uint32_t ailment,
                                             std::uint32_t number, UserPort& port)
{
    const Kind& k = kindOf(kind);
    if (!openAllowed(ctx, rights)) return std::nullopt;
    if (animal == 0 || ailment == 0) return std::nullopt;
    const auto a = readAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    auto found = readAilment(ctx, ailment, port,
                             {k.procedure, k.categoryStep, "Unable to read Animal Health record:", k.categoryStep});
    if (!found) return std::nullopt;
    // Each kind belongs to one ailment category. An ailment of another one is refused with a
    // warning, for new and stored examinations alike.
    if (found->category != k.category) {
        tellWarning(port, k.notRelated);
        return std::nullopt;
    }
    auto p = ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = a->HRDNUMB;
    p.rec().BRDCODE = a->BRDCODE;
    // Halts when the flock and breed have no parameters, so the code below can rely on them.
    common::fetchOrHalt(p.manager(), HDHBT::FLKNUMBBRDCODEK, k.procedure, k.flockBreedStep,
                        "Unable to Read Flock/Breed Parameter record");

    UterusExamForm form;
    form.kind = kind;
    form.calledWith = request;
    form.request = request;
    form.animal = *a;
    form.params = p.rec();
    form.ailment = std::move(*found);
    if (request == Request::Insert) {
        form.exam.ailment = ailment;
        // The examination type starts from the flock's setting for this kind and can be changed on
        // the form.
        form.exam.type = std::string(clip(kind == ExamKind::Ovary ? form.params.UTERUSEXAM : form.params.PPEXAMTYPE));
        form.exam.date = kind == ExamKind::Ovary
                             ? nextExamDate<ADMOVA99>(ctx, ADOVAZ::AILNUMBEXAMDATEDK, form.ailment.rec)
                             : nextExamDate<ADMED01FZ>(ctx, ADPPEZ::AILNUMBEXAMDATEDK, form.ailment.rec);
        // Needs ailment, type and date filled in first, as it writes the row from them. Afterwards
        // form.exam holds the new number.
        preStore(ctx, form);
        // From here the row is changed like any stored one. calledWith stays Insert, which is how
        // closeUterusExam and examCaption still know it is new.
        form.request = Request::Change;
        // The base for the first save is the row just written. Both kinds' rows are filled, but
        // saving and reloading use the one of form.kind.
        form.ovaryAsRead = ovaryRow(form.exam);
        form.postPartumAsRead = postPartumRow(form.exam);
        return form;
    }
    if (kind == ExamKind::Ovary) {
        auto t = ctx.access<ADMOVA99>();
        t->clear();
        t.rec().OVANUMB = number;
        // Number 0, a missing row and an examination of another ailment are all refused without a
        // message.
        if (number == 0 || t->fetch(ADOVAZ::OVANUMBK) != 0 || t.rec().AILNUMB != ailment) return std::nullopt;
        form.exam = examOf(ctx, t.rec());
        // The row itself is kept beside the converted values, as writeRecord needs it to compare
        // with.
        form.ovaryAsRead = t.rec();
    } else {
        auto t = ctx.access<ADMED01FZ>();
        t->clear();
        t.rec().PPENUMB = number;
        if (number == 0 || t->fetch(ADPPEZ::PPENUMBK) != 0 || t.rec().AILNUMB != ailment) return std::nullopt;
        form.exam = examOf(ctx, t.rec());
        // As for the ovary, this row is the base of the next save; the ovary's stays unset for
        // this kind.
        form.postPartumAsRead = t.rec();
    }
    return form;
}

std::string examCaption(const UterusExamForm& form)
{
    if (form.viewing()) return "View Record";
    const Kind& k = kindOf(form.kind);
    // Asks calledWith and not request, which already says Change for a new examination.
    return animalCaption(form.calledWith == Request::Insert ? k.addCaption : k.editCaption, form.animal);
}

// Both ends are allowed: for an ailment of 5 March and today 20 March, the 5th and the 20th pass
// while the 4th and the 21st are refused. An empty date passes too. The entered date stays in the
// form after a refusal.
ExamField acceptExamDate(const UterusExamForm& form, UserPort& port)
{
    const Kind& k = kindOf(form.kind);
    const Date date = form.exam.date;
    if (date.isNull()) return ExamField::None;
    if (date > Date::today()) {
        tellWarning(port, k.futureDate);
        return ExamField::ExamDate;
    }
    if (date < form.ailment.rec.AILDATE) {
        tellWarning(port, std::string(k.beforeAilment) + messageDate(form.ailment.rec.AILDATE) + ")");
        return ExamField::ExamDate;
    }
    return ExamField::None;
}

// The examiner is put into the form before the check and stays there when refused. The check at OK
// therefore meets the same examiner again and keeps a refused one from being saved.
ExamField acceptExaminer(DataContext& ctx, UterusExamForm& form, std::uint16_t examiner, UserPort& port)
{
    form.exam.examiner = flockOperator(ctx, examiner);
    const std::string refusal =
        examinerRefusal(ctx, form.kind, form.exam.examiner.number, kindOf(form.kind).procedure,
                        kindOf(form.kind).responsibilityStep);
    if (refusal.empty()) return ExamField::None;
    tellWarning(port, refusal);
    return ExamField::Examiner;
}

ExamOutcome examOkChecks(DataContext& ctx, UterusExamForm& form, UserPort& port)
{
    if (form.viewing()) return {true, ExamField::None};
    // Set before the checks, so it holds even when they refuse; from then on the re-check field no
    // longer offers the flock's intervals.
    form.okPressed = true;
    // The date comes first and the first refusal ends the checks, so the user gets one warning and
    // one field to return to.
    if (const ExamField f = acceptExamDate(form, port); f != ExamField::None) return {false, f};
    if (const ExamField f = acceptExaminer(ctx, form, form.exam.examiner.number, port); f != ExamField::None)
        return {false, f};
    return {true, ExamField::None};
}

int saveUterusExam(DataContext& ctx, UterusExamForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    const Kind& k = kindOf(form.kind);
    // The stamp goes on a copy, so a refused save leaves the form's user, date and time as they
    // were.
    UterusExam exam = form.exam;
    stamp(exam.user, exam.userDate, exam.userTime, login);
    int rc = 0;
    {
        // The inner block ends the scope before the result is looked at. After a refused write it
        // closes without a commit.
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, k.procedure, k.logoutStep, k.tables);
        // A change another user saved meanwhile is refused and its values
        // kept as read, the base of a further try.
        if (form.kind == ExamKind::Ovary) {
            const ADOVA::Record row = ovaryRow(exam);
            rc = writeRecord(ctx, ADMED01D::decl(), &row, &form.ovaryAsRead, false);
        } else {
            const ADPPE::Record row = postPartumRow(exam);
            rc = writeRecord(ctx, ADMED01F::decl(), &row, &form.postPartumAsRead, false);
        }
        if (rc == 0) common::commitOrHalt(scope, ctx, k.procedure, k.logoutStep, k.tables);
    }
    // The caller gets the write's code, while completed stays unset, so closeUterusExam still
    // removes a new examination if the user gives up now.
    if (rc != 0) return rc;
    form.exam = exam;
    // Marks the examination as one to keep; closeUterusExam does nothing from here on.
    form.completed = true;
    return 0;
}

// To be called after the form whatever its outcome. It acts on an examination that was called as
// an insert, not completed and still has its number; a change or a view passes through untouched.
void closeUterusExam(DataContext& ctx, UterusExamForm& form)
{
    if (form.calledWith != Request::Insert || form.completed || form.exam.number == 0) return;
    const Kind& k = kindOf(form.kind);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, k.procedure, k.logoutStep, k.tables);
    if (form.kind == ExamKind::Ovary) {
        // Substances go before their examination, in one scope, so either both are gone or
        // neither. Treatments are not removed here, as they belong to the ailment and the day.
        removeAll(ctx, ADMED01E::decl(), ADFOL::OVANUMBK, form.exam.number, k, k.deleteDetailStep,
                  "Unable to Delete Ovary Statistics - Detail");
        removeAll(ctx, ADMED01D::decl(), ADOVA::OVANUMBK, form.exam.number, k, k.deleteStep, k.deleteMessage);
    } else {
        removeAll(ctx, ADMED01F::decl(), ADPPE::PPENUMBK, form.exam.number, k, k.deleteStep, k.deleteMessage);
    }
    common::commitOrHalt(scope, ctx, k.procedure, k.logoutStep, k.tables);
    // With the number at 0, a second call returns at once.
    form.exam.number = 0;
}

// Deletes through the rights of the caller's list. The function passed along puts the number into
// the key field by which the row is found.
Response deleteUterusExam(DataContext& ctx, AccessControl& access, const RightsList& list, ExamKind kind,
                          std::uint32_t number)
{
    if (kind == ExamKind::Ovary)
        return deleteStoredBy<ADMED01D>(ctx, access, list, ADOVA::OVANUMBK, OvaryProcedure,
                                        [number](ADOVA::Record& r) { r.OVANUMB = number; });
    return deleteStoredBy<ADMED01F>(ctx, access, list, ADPPE::PPENUMBK, PostPartumProcedure,
                                    [number](ADPPE::Record& r) { r.PPENUMB = number; });
}

// Both conditions are needed: the ailment alone would bring its treatments of every other day as
// well. The date is compared as its day count.
std::vector<CursorCondition> treatmentsOnConditions(std::uint32_t ailment, Date date)
{
    return {CursorCondition(ADMTS::AILNUMB, Compare::Equal, SqlValue(std::int64_t{ailment})),
            CursorCondition(ADMTS::TREATDATE, Compare::Equal, SqlValue(std::int64_t{date.count()}))};
}

std::vector<ADMTS::Record> treatmentsOn(DataContext& ctx, std::uint32_t ailment, Date date)
{
    auto t = ctx.access<ADMTRT99>();
    t->clear();
    t.rec().AILNUMB = ailment;
    t.rec().TREATDATE = date;
    // The range holds the key's first two parts, ailment and day, and leaves the time open, so the
    // day's treatments come in the key's order of time.
    t->setRange(ADMTSZ::AILNUMBTREATDATETIMEDK, 2);
    std::vector<ADMTS::Record> rows;
    while (t->next() == 0) rows.push_back(t.rec());
    return rows;
}

}  // namespace vlk::health
