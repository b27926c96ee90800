// The open company's own record (GECOMP) as a record object, and any company's record.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;
class GeCompanyObject;
struct GeCompanyRec;

// The record object of the open company's own record, the shared object standing on it (no
// seek while its file is unchanged and it already stands there). Raises the not-exists text
// for "Fyrirtæki" when the company has no record. Callers keep nothing of it.
GeCompanyObject& CurrentGeCompanyObject(TzvDefaultDatabase& db);
// Any company's own record: zeroed, then filled with the record's fixed part when the register
// holds the company and its folder has the record (answers whether it did). Uses a further
// database for that company, freed again however this ends.
bool CompanyRecord(TzvDefaultDatabase& db, const std::string& number, GeCompanyRec& record);

}  // namespace zv
