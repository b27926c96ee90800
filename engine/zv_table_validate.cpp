// TzvTable: checking a record before it is stored, and the record header ("fixed fields") that a
// new record must not inherit and that a copy over an existing record must keep.
#include <cstring>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/utf8.h"

namespace zv {

namespace {

// The database's own name: a table on it reports rules without a company in front.
constexpr const char* kDefaultDatabaseName = "zvDatabase";

// A closing newline yields no empty last line, while a blank line in the middle is kept:
// "a\n\nb\n" gives "a", "" and "b", as start then equals the size and the loop ends. Empty text
// gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// ---- messages

void TzvTable::ThrowOrAddValidateMessage(const std::string& messageStr, TField* aField,
                                         std::string& toStoMessageStr) {
  std::string prefix;
  if (fDatabase && fDatabase->DatabaseName() != kDefaultDatabaseName) prefix = fDatabase->GetCompany();
  // Asked again at the write: the rule's own words, for the caller to raise with the write's status.
  if (fAskingValidationAgain) throw EzvDatabaseError(messageStr, dberr::FieldValueInvalid, aField);
  // Without a listener for the event the first broken rule is refused on its own. With one,
  // messages gather in toStoMessageStr, so a single check can report several rules through
  // ThrowValidateMessageIfNeeded.
  if (!fDatabase || !fDatabase->OnShowValidateErrorEvent)
    DbRefusal(messageStr, dberr::FieldValueInvalid, aField, prefix + " - " + messageStr);
  // The company goes in once, ahead of the first message: two broken rules give
  // "company\nfirst\nsecond\n".
  if (toStoMessageStr.empty() && !prefix.empty()) toStoMessageStr = prefix + "\n";
  toStoMessageStr += messageStr + "\n";
}

// Takes the text gathered by ThrowOrAddValidateMessage. Empty text means no rule was broken and
// the caller goes on; the flag is cleared first so that it is down on the throwing paths too.
void TzvTable::ThrowValidateMessageIfNeeded(const std::string& messageStr, TField* aField) {
  fValidating = false;
  if (messageStr.empty()) return;
  if (fAskingValidationAgain) throw EzvDatabaseError(messageStr, dberr::FieldValueInvalid, aField);
  if (OnThrowValidateMessage) {
    OnThrowValidateMessage(*this, messageStr, aField);
  } else if (!fDatabase || !fDatabase->OnShowValidateErrorEvent) {
    DbRefusal(messageStr, dberr::FieldValueInvalid, aField);
  } else {
    fDatabase->OnShowValidateErrorEvent(this, SplitLines(messageStr));
    if (OnPostError) {
      EzvDatabaseError error(messageStr, dberr::FieldValueInvalid, aField);
      TDataAction action = daAbort;
      OnPostError(*this, error, action);
    }
  }
  // A handler that merely shows the text returns to here, and the record must still not be stored.
  Abort();
}

// Checks no rule itself. fValidatedBeforePost is what HoldNamedRecords reads to decide whether a
// named record that is not there makes it validate again. A null list means the caller wants no
// warnings.
void TzvTable::Validate(std::vector<std::string>* warningMessage) {
  fValidating = true;
  fValidatedBeforePost = true;
  if (warningMessage) warningMessage->clear();
}

void TzvTable::ValidatePost() {
  Validate(nullptr);
  Post();
}

bool TzvTable::CanDelete(std::string& errorText) {
  errorText.clear();
  return true;
}

// The answer and its text come from the shorter form, so a refusal made there counts as an error
// and not as a warning.
bool TzvTable::CanDelete(std::string& errorText, bool& isWarning) {
  bool answer = CanDelete(errorText);
  isWarning = false;
  return answer;
}

// ---- mandatory fields

void TzvTable::ConvertVariant() {
  CheckActive();
  // SetHeaderFields drops this flag when the fields are made anew at an open, so the call has to
  // be repeated after each open.
  fHasConvertVariant = true;
  for (int i = 0; i < fInternalFieldList.Count(); ++i) fInternalFieldList.Fields(i)->ConvertVariant = true;
}

// Returns the first empty mandatory field in field order. Null is no proof that all are filled: it
// is also the answer when ConvertVariant was not called since the open.
TzvField* TzvTable::CheckMandatoryFields() {
  if (!fHasConvertVariant || fMandatoryFieldsCount <= 0) return nullptr;
  for (int i = 0; i < fInternalFieldList.Count(); ++i) {
    TzvField* f = fInternalFieldList.Fields(i);
    if (!(f->SystemState() & sfsMandatory)) continue;
    const int t = f->InternalDataType();
    bool empty = false;
    switch (DataTypeTraits(t).Value) {
      case TzvValueClass::Integer:
        // A combo's zero is one of its values.
        empty = t != idtCombo && f->GetAsLargeInt() == 0;
        break;
      case TzvValueClass::LargeInt: case TzvValueClass::PackedDate: case TzvValueClass::PackedTime:
        empty = f->GetAsLargeInt() == 0;
        break;
      case TzvValueClass::Float: case TzvValueClass::TimeStamp: case TzvValueClass::DateTime:
        empty = f->GetAsFloat() == 0;
        break;
      case TzvValueClass::Text:
        empty = f->GetAsString().empty();
        break;
      // False is a full answer for a boolean, so such a field never counts as empty.
      case TzvValueClass::Boolean: case TzvValueClass::NoValue: case TzvValueClass::Outside:
        break;
    }
    if (empty) return f;
  }
  return nullptr;
}

// ---- fixed fields

void TzvTable::ClearFixedFieldsBeforeInsert(bool clearHeadId) {
  // In an edit the same clearing would wipe the stored record's own id and stamps.
  if (State() != dsInsert) return;
  // Entries are null for fields this table lacks. Values copied from another record would
  // otherwise survive: StampSeqNumber keeps a number that is not zero, and StampIt keeps a filled
  // creator while its NoStamp flag is set. Keeping HeadId leaves a copied line under its head.
  TzvField* fields[] = {fRecordId,  fLineCounter,    fInUse,       fInUseBy,       fRecordCreator,
                        fRecordCreated, fRecordModifier, fRecordModified, clearHeadId ? fHeadId : nullptr,
                        fSequenceNumber, fLineType, fSumLineIdFrom, fSumLineIdTo, fFixedFiller};
  for (TzvField* f : fields)
    if (f) f->Clear();
  RecordChange(0);
}

namespace {

std::string Cut20(const std::string& s) { return Utf8Cut(s, 20); }

void CopyRaw(TzvField& f, uint8_t* to, size_t n) {
  std::vector<uint8_t> b = f.ReadBytes();
  std::memcpy(to, b.data(), std::min(n, b.size()));
}

// WriteBytes is given no length, so the field's present bytes are read first and those past n go
// back unchanged: with n 8 and a field of 10, the last two stay.
void WriteRaw(TzvField& f, const uint8_t* from, size_t n) {
  std::vector<uint8_t> b = f.ReadBytes();
  std::memcpy(b.data(), from, std::min(n, b.size()));
  f.WriteBytes(b.data());
}

}  // namespace

void TzvTable::SaveFixedFields() {
  if (!fFixedFieldsRec) fFixedFieldsRec = std::make_unique<TFixedFieldsRec>();
  TFixedFieldsRec& r = *fFixedFieldsRec;
  // Starts from a blank record, so a field this table lacks cannot carry a value over from an
  // earlier save.
  r = TFixedFieldsRec{};
  if (fRecordId) r.RecordId = fRecordId->GetAsInteger();
  if (fLineCounter) r.LineCounter = fLineCounter->GetAsInteger();
  if (fInUse) r.InUse = fInUse->GetAsBoolean();
  if (fInUseBy) r.InUseBy = Cut20(fInUseBy->GetAsString());
  if (fFixedFiller) {
    // The filler's width picks the layout it is kept in; a filler of another width is not saved.
    // The 14-byte one holds the running number NextUniqHeadLineNumber hands out.
    switch (fFixedFiller->DataSize()) {
      case 14: CopyRaw(*fFixedFiller, r.HeadFiller, 14); break;
      case 10: CopyRaw(*fFixedFiller, r.HeadSmallFiller, 10); break;
      case 27: CopyRaw(*fFixedFiller, r.LineFiller, 27); break;
      default: break;
    }
  }
  if (fRecordCreator) r.RecordCreator = Cut20(fRecordCreator->GetAsString());
  // Raw bytes bring the stamp back exactly, whichever of the two 8-byte forms SetTimeStamp writes
  // the field has.
  if (fRecordCreated) CopyRaw(*fRecordCreated, r.RecordCreated, 8);
  if (fRecordModifier) r.RecordModifier = Cut20(fRecordModifier->GetAsString());
  if (fRecordModified) CopyRaw(*fRecordModified, r.RecordModified, 8);
}

void TzvTable::ResoreFixedFields() {
  if (!fFixedFieldsRec) return;
  // Moving the saved values out makes each save good for one restore: a second call finds nothing
  // and leaves the fields alone.
  std::unique_ptr<TFixedFieldsRec> saved = std::move(fFixedFieldsRec);
  const TFixedFieldsRec& r = *saved;
  if (fRecordId) fRecordId->SetAsInteger(r.RecordId);
  if (fLineCounter) fLineCounter->SetAsInteger(r.LineCounter);
  if (fInUse) fInUse->SetAsBoolean(r.InUse);
  if (fInUseBy) fInUseBy->SetAsString(r.InUseBy);
  if (fFixedFiller) {
    switch (fFixedFiller->DataSize()) {
      case 14: WriteRaw(*fFixedFiller, r.HeadFiller, 14); break;
      case 10: WriteRaw(*fFixedFiller, r.HeadSmallFiller, 10); break;
      case 27: WriteRaw(*fFixedFiller, r.LineFiller, 27); break;
      default: break;
    }
  }
  if (fRecordCreator) fRecordCreator->SetAsString(r.RecordCreator);
  if (fRecordCreated) WriteRaw(*fRecordCreated, r.RecordCreated, 8);
  // In an edit, the next StampIt replaces the modifier and its time again, unless their NoStamp
  // flags are set and the restored values are not empty.
  if (fRecordModifier) fRecordModifier->SetAsString(r.RecordModifier);
  if (fRecordModified) WriteRaw(*fRecordModified, r.RecordModified, 8);
}

}  // namespace zv
