// The master record form of one animal (UpdMasterRecords) without its window:
// what the form holds besides the record (its locals, the codes as typed with
// their descriptions, the identity parts), the state of its controls (locked,
// required), the rights list, what a change loads when it opens and what a
// new record starts with.
//
// The field reactions (masterrecordfields.h), the checks at OK
// (masterrecordchecks.h) and the save (masterrecordsave.h) all work on this
// one MasterRecord, so the window only shows it and hands it on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/animal/identitystructure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk {
class UserPort;
}

namespace vlk::animals {

inline constexpr std::string_view MasterRecordsProcedure = "UpdMasterRecords";

// The control list "Access|Active Status": position 2 lets the user edit
// the active status.
inline constexpr std::string_view ActiveStatusEntry = "Active Status";
RightsList masterRecordRights();

// The kit's member of the master table: numbered as the highest ANIMNUMB + 1
// read through ZADATA01AZ, guarded by the form's rights.
FormMember masterRecordMember();

// The controls of the form a check or reaction names: where the focus goes
// after a refusal, and what is locked or required.
enum class Control : std::uint8_t {
    None,
    Flock,
    Breed,
    BirthDate,
    Siblings,
    Structure,
    IdentityPart1,
    IdentityPart2,
    IdentityPart3,
    Identity,
    Name,
    Family,
    NameExt,
    Gender,
    RegStatus,
    IdnMethod,
    Section,
    Colour,
    Country,
    ActiveStatus,
    OutDate,
    HornPoll,
    EyeCode,
    Temperament,
    Wisa,
    WisaDate,
    ProdGroup,
    PgDate,
    FeedGroup,
    FgDate,
    PregStatus,
    LactStatus,
    FertStatus,
    VetStatus,
    ActStatus,
    RfqStatus,
    LfqStatus,
    Category,
    ClsRating,
    InsDate,
    LactNumb,
    NumbProg,
    NumbEmbProg,
    LastCalfDate,
    ProjDryDate,
    ExpCalfDate,
    RandValue,
    NoSteroids,
    SterDate,
    BldNumb,
    RegNumb,
    TatNumb,
    EltNumb,
    BndNumb,
    IntNumb,
    NaabNumb,
    BlackMark1,
    BlackMark2,
    BlackMark3,
    SireIden,
    GdamIden,
    SdamIden,
    Remarks,
    Ok,
    Count
};
inline constexpr std::size_t ControlCount = static_cast<std::size_t>(Control::Count);

// Locked: shown aqua, read-only (a check box or radio disabled) and skipped
// by Tab. Required: OK wants a value in it.
struct ControlState {
    bool locked = false;
    bool required = false;
};

// How an identity part field is shown: its tip and picture by the part it
// holds (whether it is locked or required is its control's state).
struct PartLayout {
    std::string tip;
    std::string picture = "@s1";
};

// A coded field as the form shows it: the code as typed and its description.
struct CodeText {
    std::string code;
    std::string description;
};

// The form's locals, named as the form names them (LOC:...).
struct MasterLocals {
    std::uint32_t ANIMNUMB = 0;
    std::uint32_t SIRENUMB = 0;
    std::uint32_t GDAMNUMB = 0;
    std::uint32_t SDAMNUMB = 0;
    std::uint32_t ORIGSIRENUMB = 0;
    std::uint32_t ORIGGDAMNUMB = 0;
    Date ORIGBRTDATE;
    std::string ORIGIDENNUMB;
    std::string ORIGNAME;
    std::string ORIGBRDCODE;
    std::string ORIGGENDER;
    std::string ORIGREGSTATUS;
    std::uint16_t ORIGACTIVESTATUS = 0;
    std::uint32_t ORIGPRODNUMB = 0;
    std::uint32_t ORIGFEEDNUMB = 0;
    std::string ORIGELTNUMB;

    bool FEMALE = false;
    // The flock/breed parameters in use (HDATA01B of the animal's flock and breed).
    std::string PARMBRDCODE;
    std::uint32_t BRDNUMB = 0;
    std::string FLKREGSTATUS;
    std::uint16_t MINGESTATION = 0;
    std::uint16_t MINBREDAGE = 0;
    std::uint16_t AVGGESTATION = 0;
    // LOC:IDNOHDM .. LOC:LGTHSEQNOH and LOC:IDNOSEPER: no part used and a
    // blank separator until a parameter row is read.
    common::IdentityStructure identity{};

    // Set once the checks at OK have passed; most field reactions then do nothing.
    bool VALIDATED = false;
    // What the checks at OK hand to saving: the structure flag, and the
    // sequence counter to advance (year 9999 the flock sequence, 0 none).
    std::string STRUCTIDNO;
    std::uint16_t SEQYEAR = 0;
    std::uint32_t SEQNUMB = 0;

    std::string FLKNAME;
    std::string BREEDNAME;
    std::string FAMILY;
    CodeText GENDER, REGSTATUS, IDNMETHOD, SECCODE, COLOUR, COUNTRY, ACTIVESTATUS, HORNPOLL, EYECODE, TEMPERAMENT, WISA,
        PRODGRP, FEEDGRP, BREDGRP, BLACKMARK1, BLACKMARK2, BLACKMARK3;
    // The parents as shown: identity and the first 30 characters of the name.
    std::string SIREIDENNUMB, SIRENAME, GDAMIDENNUMB, GDAMNAME, SDAMIDENNUMB, SDAMNAME;
};

struct MasterRecord {
    Request request = Request::Insert;
    dict::ADAMD::Record rec{};
    // A change: the record as read when the form opened, so that OK writes
    // only over what nobody changed meanwhile.
    dict::ADAMD::Record asRead{};
    MasterLocals LOC;
    // LAR:IDENNUMB_1 .. LAR:IDENNUMB_3, the identity parts at positions 1 to 3.
    common::IdentityFields LAR{};
    std::array<PartLayout, 3> partLayout{};
    // What a proposal put in the sequence part (empty: the user typed it);
    // while it stands, the save takes the next free number in its place if
    // another user took this one meanwhile.
    std::string proposedSequence;
    // The flock the next new record of a batch starts in: that of the animal
    // of the batch saved last (0 until one is saved).
    std::uint16_t batchFlock = 0;

    std::array<ControlState, ControlCount> states{};
    // A ram's udder groups offer only "Not Applicable".
    bool udderNotApplicableOnly = false;

    ControlState& state(Control c) { return states[static_cast<std::size_t>(c)]; }
    const ControlState& state(Control c) const { return states[static_cast<std::size_t>(c)]; }
    bool inserting() const { return request == Request::Insert; }
    bool changing() const { return request == Request::Change; }
};

// The form's two message forms: a notice under "Warning" with the
// information icon and OK, and a question under "Warning" with the
// exclamation icon, Yes and No, No the default (true: Yes).
void tellWarning(UserPort& port, std::string_view text);
bool askWarning(UserPort& port, std::string_view text);

// Whether a code (trailing blanks aside) is one of `codes`.
bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes);

// The 30 characters of a name the form shows and compares.
std::string shortName(std::string_view name);

// Reads the parameter row of (flock, breed) into the locals (the identity
// structure keeps its separator for a code the list does not hold) and
// hands it back; nullopt, with the locals as they were, when there is none.
std::optional<dict::HDHBT::Record> readFlockBreedParameters(DataContext& ctx, MasterRecord& form, std::uint16_t flock,
                                                            std::string_view breed);

// What a new animal takes from its flock/breed row: the identity structure,
// the country, and the official identification method, colour, horn/poll
// status and eye pigmentation the row holds, each with its code and
// description (the tattoo number follows the method as when it is typed).
// The row's farm identification method and the lambs' required
// registration statuses are the lambing forms' defaults: a master record
// has no field for them.
void takeBreedDefaults(DataContext& ctx, MasterRecord& form, const dict::HDHBT::Record& row);

// A change or view opening on `stored`: the record, the values at opening,
// parents, flock, breed and parameters, identity parts, family, codes with
// their descriptions, groups, and the control states that follow from them.
// A number no longer on file leaves its code and description blank.
void loadMasterRecord(DataContext& ctx, MasterRecord& form, const dict::ADAMD::Record& stored);

// A fresh record of an insert: the first of a batch in the flock handed over
// (GBL:FLKNUMB, 0 none), each later one in the flock and breed of the last
// one saved, with the parameters and defaults of that flock's breed; fertile,
// every code blank, free-format identity, the dependent controls locked until
// their codes are entered.
void primeMasterRecord(DataContext& ctx, MasterRecord& form, std::uint16_t flock);

// The control states the loaded codes call for (the rules the field
// reactions apply when a code is accepted).
void applySexStates(MasterRecord& form, bool female);
void applyRegistrationStates(MasterRecord& form);
void applyIdentificationStates(MasterRecord& form);
// Out of the flock (active status "002", "011" to "015"): the out date
// editable and required; otherwise it is cleared and locked.
bool outOfFlockStatus(std::string_view code);
void applyActiveStatusStates(MasterRecord& form);
void applyLactationStates(MasterRecord& form);
void applyDatedCodeStates(MasterRecord& form);
// The active status is read-only while position 2 of the rights is refused.
void applyRights(MasterRecord& form, const WindowRights& rights);

}  // namespace vlk::animals
