// An animal's identity number on the master record form: the part fields
// laid out from the flock/breed's structure, the parts a new animal is
// proposed, the number joined from them, the parts copied into the record at
// OK, and the flock's sequence counters advanced when a new animal is saved.
// The structure itself, its joining and the proposal from the marks and
// counters are the common identity structure's (common/animal).
//
// The counters are the animal's own flock's (ADAMD:HRDNUMB). A year sequence
// is counted in the animal's birth year, whether or not the number shows the
// year; the flock sequence in the row of year 9999. A number that does not
// fit its part's length is refused rather than stored cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "animals/masterrecord.h"
#include "common/animal/breedcomposition.h"

namespace vlk::animals {

// The breed composition is the common animal calculations' (a lambing writes
// its lambs' too); the master record's save and checks name it as the area's.
using common::BreedShare;
using common::byShare;
using common::compositionRows;
using common::crossBreedCode;
using common::parentsComposition;
using common::percentText;

inline constexpr std::uint16_t FlockSequenceYear = 9999;

inline constexpr std::string_view MarkTip = "Animal's Flock Designation Mark";
inline constexpr std::string_view YearTip = "Animal's Year Letters";
inline constexpr std::string_view SequenceTip = "Animal's Sequence Number";

// What refuses an identity: the message and the control the focus goes to.
struct IdentityRefusal {
    std::string message;
    Control focus = Control::IdentityPart1;
};

// LayoutIdentityFields: the part fields a structure uses are unlocked with
// their tip, required attribute and picture; the identity number is locked.
// Part fields no part uses keep their state.
void LayoutIdentityFields(MasterRecord& form);
// ClearIdentityFields: free format. The parts blank and locked, the identity
// number open for typing.
void ClearIdentityFields(MasterRecord& form);
// JoinIdentityNumber: ADAMD:IDENNUMB from the part fields.
void JoinIdentityNumber(MasterRecord& form);
// A stored structured animal's parts into the part fields, laid out.
void loadIdentityParts(MasterRecord& form);

// ProposeIdentityParts for the animal's flock and birth date: the empty parts
// filled (the mark in force on the birth date, the year, the next sequence
// number), then joined and laid out. A next number wider than its part is
// not proposed: the part stays empty and the refusal says why.
std::optional<IdentityRefusal> ProposeIdentityParts(DataContext& ctx, MasterRecord& form);

// The text a number takes in a part of `length` digits; nullopt when it
// does not fit.
std::optional<std::string> sequenceText(std::uint32_t number, std::uint8_t length);

// The part field at `position` (1 to 3) as typed, checked when it is left and
// again at OK: a year or sequence part must be a number, and a sequence
// number must fit its length.
std::optional<IdentityRefusal> checkIdentityPart(const MasterRecord& form, std::uint8_t position);

// At OK: the parts into the record (ADAMD:HDM, YEAR, SEQNUMB, SEQNOHRD) and
// what the save advances (LOC:STRUCTIDNO, LOC:SEQYEAR, LOC:SEQNUMB); free
// format blanks the parts and advances nothing. Refused: an empty identity,
// a mark or sequence part left empty, a number part that is not a number or
// does not fit its length.
std::optional<IdentityRefusal> copyIdentityParts(MasterRecord& form);

// A sequence number the form proposed and another user has used since (the
// counter reached it): the next free one in its place, the identity joined
// again and copied into the record. true when the number changed; a number
// that no longer fits is refused.
std::optional<IdentityRefusal> retakeProposedSequence(DataContext& ctx, MasterRecord& form, bool& changed);

// The counter rule, inside the saving write scope: the row of (flock, year)
// is added with `number` when missing and raised to it when lower. A failed
// write ends the procedure (steps 22 to 25).
void advanceSequenceCounter(DataContext& ctx, std::uint16_t flock, std::uint16_t year, std::uint32_t number);

}  // namespace vlk::animals
