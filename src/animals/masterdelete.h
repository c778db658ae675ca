// The delete of an animal's master record: the check before it
// (ChkMasterAnimalRefInt: the logged-in user a supervisor, no other animal's records naming
// it as a parent, the user's confirmations) and the cascade over every table
// that holds the animal's records, written as data: each table with the key
// that selects the animal's rows, what is done with them (deleted, or the
// reference to the animal cleared) and the tables whose rows hang on each of
// them.
//
// The cascade, the removal of the animal's breeding-group nominations with
// the recount of those groups, and the master record itself are one write
// scope: a delete that is refused or fails leaves the animal and all of its
// records as they were.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/tabledecl.h"

namespace vlk {
class AccessControl;
}

namespace vlk::animals {

inline constexpr std::string_view MasterDeleteProcedure = "ChkMasterAnimalRefInt";

inline constexpr std::string_view SupervisorOnlyText =
    "Only Users with Supervisor Status are\rallowed to Delete Master Animal records";
inline constexpr std::string_view ReferenceCheckQuestion =
    "The Program is about to perform Referential Integrity\rchecks to make certain that it is possible to "
    "delete\rthe Master Animal record... If it is possible, then\rthe program will ask you again to confirm the "
    "deletion\rbefore the Master Animal record will actually be deleted";
inline constexpr std::string_view ReferencedCaption = "Referential Integrity Delete Error...";
inline constexpr std::string_view ReferencedText =
    "The animal record is refereced by a Progeny,\rLambing, Mating and/or Ovum Donar record(s)...\r\rIt cannot be "
    "deleted while these references exists !";
inline constexpr std::string_view SemenStockQuestion =
    "There is Semen Stock record(s) for this Animal...\r\rAre you sure you want to delete the Sire record\rincluding "
    "the Semen Stock records?";
inline constexpr std::string_view SemenPurchaseQuestion =
    "There is Semen Purchase record(s) for this Animal...\r\rAre you sure you want to delete the Sire "
    "record\rincluding the Semen Purchase records?";
inline constexpr std::string_view FeedAllowanceQuestion =
    "There is Feed Allowace Record(s) for this Animal...\r\rAre you sure you want to delete the Animal "
    "record\rincluding the Feed Allowance records?";
inline constexpr std::string_view FinalDeleteQuestion = "Are you sure you want to delete the highlighted record?";
inline constexpr std::string_view MasterDeleteCaption = "Confirm Delete...";

// What the cascade does with the rows a step selects.
enum class CascadeAction : std::uint8_t {
    Delete,   // the row goes, its children first
    Clear,    // the fields naming the animal (and what goes with them) become 0
};

struct CascadeStep {
    const TableDecl* table = nullptr;
    // Its first component holds the number: the animal's, or for a child
    // its parent row's `number`.
    KeyId key{-1};
    CascadeAction action = CascadeAction::Delete;
    // Clear: the fields set to 0 (the second unused as -1); the second
    // stays on a row whose `keepsToo` is set.
    FieldId cleared{-1};
    FieldId clearedToo{-1};
    FieldId keepsToo{-1};
    // A parent's field whose value selects its children's rows, deleted
    // before the parent.
    FieldId number{-1};
    std::span<const CascadeStep> children{};
    std::uint16_t position = 0;   // the failure's step for the error handler
    std::string_view message;
};

// The animal's dependent tables in the order they are emptied.
std::span<const CascadeStep> masterCascade();

// The check before the delete: 3 when the delete must not happen (the
// logged-in user below the supervisor's level, or nobody logged in, before
// anything is asked; another animal's records naming this one; a question
// answered No), each told; 0 when every question was answered Yes.
// It reads only. A master record or gender code that cannot be read ends the
// procedure. It leaves GLOBALREQUEST at None and GLOBALRESPONSE at Cancelled.
std::uint8_t ChkMasterAnimalRefInt(DataContext& ctx, AccessControl& access, std::uint32_t animal);

// The master record form's delete request: the check with its questions,
// then, in one write scope, the references checked again, the cascade, the
// animal's breeding-group nominations removed with the groups recounted,
// and the master record deleted. Completed when the animal is gone;
// Cancelled when the check or a reference found meanwhile refused it
// (nothing written). A failed write ends the procedure with everything
// rolled back.
Response deleteMasterAnimal(DataContext& ctx, AccessControl& access, std::uint32_t animal);

}  // namespace vlk::animals
