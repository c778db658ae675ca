// The flock operators and their responsibilities (system codes of category
// "RSPC", breed "000", held by their internal numbers).
//
// An operator is numbered inside the inserting write scope and cannot be
// deleted while any of 38 operator fields of the animal and flock tables
// names him; the delete takes his responsibility rows with it. The batch
// allocation lists every responsibility code in work table 9, ticked where
// the operator holds it, and Post replaces his rows by the ticked ones in one
// transaction, so a failure leaves the rows he had.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

inline constexpr std::string_view ResponsibilityCategory = "RSPC";
inline constexpr std::string_view ResponsibilityBreed = "000";

// The browse's control list names the buttons of its two lists.
inline constexpr std::string_view InsOprEntry = "InsOprBtn";
inline constexpr std::string_view EditOprEntry = "EditOpBtn";
inline constexpr std::string_view DelOprEntry = "DelOprBtn";
inline constexpr std::string_view InsRspEntry = "InsRspBtn";
inline constexpr std::string_view EditRspEntry = "EditRspBt";
inline constexpr std::string_view DelRspEntry = "DelRspBtn";

// An operator is chosen by his identifier and shown by his name: neither may
// be left blank.
inline constexpr std::string_view OperatorIdenBlankWarning = "The Flock Operator Iden cannot be blank";
inline constexpr std::string_view OperatorNameBlankWarning = "The Flock Operator Name cannot be blank";
// A responsibility row names one: a new one left without a code is refused
// (a change left blank keeps the one it holds).
inline constexpr std::string_view ResponsibilityBlankWarning = "The Responsibility Code cannot be blank";

FormMember flockOperatorMember();
FormMember responsibilityMember();

// The first of the 38 searches that finds the operator is told under
// "Warning"; Referenced then, else Free.
ReferenceResult ChkFlockOperatorRefInt(DataContext& ctx, std::uint16_t flockOperator);

struct Responsibility {
    std::uint16_t number = 0;
    std::string code;
    std::string description;
};
// A responsibility code of breed "000" by its code, or by its number.
std::optional<Responsibility> findResponsibility(DataContext& ctx, std::string_view code);
std::optional<Responsibility> findResponsibilityNumber(DataContext& ctx, std::uint16_t number);

// The batch allocation's name, as its failures and its work table give it.
inline constexpr std::string_view BatchAllocationProcedure = "SelMultipleResponsibilities";

// Fills work table 9 with every "RSPC" code (every breed), ticked where the
// operator holds it.
void primeResponsibilities(DataContext& ctx, std::uint16_t flockOperator);

// Replaces the operator's responsibility rows by the ticked rows of work
// table 9, in one transaction: any failure rolls back to the rows he had and
// goes to the error handler (halt). It adds and removes rows, so the
// logged-in user needs the rights of both (told, nothing changed,
// otherwise); true when posted.
bool postResponsibilities(DataContext& ctx, AccessControl& access, std::uint16_t flockOperator);

}  // namespace vlk::masterdata
