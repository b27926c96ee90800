// The general module's reads of the shared public lists: a person or company of the national
// register by identity number, and whether a public code list (municipalities, occupation codes,
// post codes, countries) holds a code. They read through the facade's shared objects by table id
// and field names, leaving the object on the row found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// One row of the national register as the forms that fill from it read it.
struct TNationalRegisterRow {
  bool Found = false;
  std::string PersIdNumber, Name, Address, Zipcode, Gender, SpousePersIdNumber, Citizenship,
      ISATNumber;
};

// The register's row of the identity number (index 1); Found false, and every text empty, when
// the number is blank or not in the register. Raises the engine's errors of reading.
TNationalRegisterRow FindInNationalRegister(TzvDefaultDatabase& db, const std::string& number);

// Whether the public list of the table id holds the code on its index 1. Raises zv::Exception
// when no table class is registered for the id.
bool PublicListRowExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& code);

}  // namespace zv
