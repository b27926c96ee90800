/*
 * Stores SOAP messages in two tables: a head record per request and numbered line records holding
 * the text. SaveSOAPMessage is the outer guard, which skips closed tables and catches failures,
 * while WriteMessage does the writing. The head id and the last sequence number live on between
 * calls, so a request must be saved before its response for both to share one head and one
 * numbering.
 */
#include "links/soap_message_logger.h"

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/format.h"

namespace zv {

namespace {

// Turns a missing field into an exception naming table and field, so callers can chain on the
// result without a null check.
TzvField& Field(TzvTable& table, std::string_view name) {
  TzvField* field = table.FieldByNameZv(name);
  if (!field) throw Exception("The table " + table.TableName() + " has no field " + std::string(name));
  return *field;
}

void WriteFailure(TzvDefaultDatabase&, const std::string&) {}

}  // namespace

TSOAPMessageLogger::TSOAPMessageLogger(TzvDefaultDatabase& database) : fDatabase(database) {
  CreateOpenTable(&database, fTableSOAPMessageHead, GetzvTableClassFromId(IDTABLEGESOAPMESSAGEHEAD));
  CreateOpenTable(&database, fTableSOAPMessageLine, GetzvTableClassFromId(IDTABLEGESOAPMESSAGELINE));
}

// Defined here, where TzvTable is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TSOAPMessageLogger::~TSOAPMessageLogger() = default;

void TSOAPMessageLogger::SaveSOAPMessage(const std::string& soapMessage, const std::string& webService,
                                         const std::string& remoteAddress, const std::string& remoteHost,
                                         const std::string& userAgent, const std::string& methodName,
                                         TComboBox_WSMessageLineType messageLineType) {
  if (!fTableSOAPMessageHead || !fTableSOAPMessageLine || !fTableSOAPMessageHead->Active() ||
      !fTableSOAPMessageLine->Active())
    return;
  try {
    WriteMessage(soapMessage, webService, remoteAddress, remoteHost, userAgent, methodName, messageLineType);
  } catch (const std::exception& e) {
    // The log must never stop the call it records.
    try {
      // A record left in insert or edit state would still be open when the next message is saved,
      // so it is cancelled. Cancelling may raise too, hence the inner try.
      if (fTableSOAPMessageHead->State() != dsBrowse) fTableSOAPMessageHead->Cancel();
      if (fTableSOAPMessageLine->State() != dsBrowse) fTableSOAPMessageLine->Cancel();
      WriteFailure(fDatabase, Format("Mistókst að skrá SOAP skeyti%s%s", {std::string("\n"), std::string(e.what())}));
    } catch (const std::exception&) {
    }
  }
}

void TSOAPMessageLogger::WriteMessage(const std::string& soapMessage, const std::string& webService,
                                      const std::string& remoteAddress, const std::string& remoteHost,
                                      const std::string& userAgent, const std::string& methodName,
                                      TComboBox_WSMessageLineType messageLineType) {
  TzvTable& head = *fTableSOAPMessageHead;
  TzvTable& line = *fTableSOAPMessageLine;
  if (messageLineType == _cbWSRequest || messageLineType == _cbWSWSDLRequest) {
    // Numbering restarts, so the request's first line gets 1.
    fLastSOAPSequenceNumber = 0;
    head.Insert();
    Field(head, "RemoteAddress").SetAsString(remoteAddress);
    Field(head, "RemoteHost").SetAsString(remoteHost);
    Field(head, "UserAgent").SetAsString(userAgent);
    Field(head, "Method").SetAsString(methodName);
    Field(head, "WebServiceName").SetAsString(webService);
    Field(head, "MessageString").SetAsString("");
    head.Post();
    // Read only after Post, once the head is stored; the lines below refer to it through HeadId.
    fLastSOAPHeadId = Field(head, "RecordId").GetAsInteger();
    fLastSOAPRemoteAddress = remoteAddress;
  } else if (!head.Eof() || !head.Bof()) {
    // The head just written for the request is the table's current record.
    head.Edit();
    Field(head, "MessageString").SetAsString("");
    head.Post();
  }
  if (!fZipMemoList) fZipMemoList = std::make_unique<TZipMemoList>();
  fZipMemoList->Add(soapMessage);
  // Each item of the list becomes one line record. A request of three items takes numbers 1 to 3,
  // and a response of two then takes 4 and 5.
  for (int i = 0; i < fZipMemoList->Count(); ++i) {
    ++fLastSOAPSequenceNumber;
    line.Insert();
    Field(line, "HeadId").SetAsInteger(fLastSOAPHeadId);
    Field(line, "SequenceNumber").SetAsInteger(fLastSOAPSequenceNumber);
    Field(line, "MessageLineType").SetAsInteger(messageLineType);
    Field(line, "TheMemo").SetAsString(fZipMemoList->Items(i));
    line.Post();
  }
  // Messages other than requests now go under head 0 until a new request opens a head.
  if (messageLineType == _cbWSResponse) fLastSOAPHeadId = 0;
}

}  // namespace zv
