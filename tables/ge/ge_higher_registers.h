// The registers of higher modules that the general module's tables name by type or kind: each
// module adds the rows of its own registers at its start-up (tables/modules.h), this module adds
// its own with the Install functions below. A type no module added finds no register.
#pragma once

#include <cstdint>
#include <string>

#include "lookups/lookup_family.h"
#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;

// The register of a budget line's break-on type (1 to 8): its table (index 1 is the key), the
// field its name is read from and the caption of a key not found.
struct TGeBudgetBreakOnRegister {
  int32_t Type;
  int32_t TableId;
  const char* NameField;
  TzvLookupCaption Caption;
};
extern constinit THigherRows<TGeBudgetBreakOnRegister> gGeBudgetBreakOnRegisters;
void InstallBudgetBreakOnRows();

// The register an activity link of a type (1 to 8) points at: its table (index 1 is the key) and
// the refusal when the key is missing.
struct TGeActivityLinkRegister {
  int32_t Type;
  int32_t TableId;
  const char* Missing;
  int32_t MissingText;
};
extern constinit THigherRows<TGeActivityLinkRegister> gGeActivityLinkRegisters;
void InstallActivityLinkRows();

// The table id a person column reports for a link kind (the lookup's view).
struct TGePersonKindRegister {
  int32_t Kind;
  int32_t TableId;
};
extern constinit THigherRows<TGePersonKindRegister> gGePersonKindRegisters;
void InstallPersonKindRows();

// The sales person a customer names and the purchase person a vendor names ('' for a party that is
// not registered); the receivables and payables fill them.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeCustomerSalesPerson;
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeVendorPurchasePerson;

}  // namespace zv
