/*
 * Stores each message of an exchange as line rows under a head row, in two tables the logger owns
 * and keeps open. SaveSOAPMessage is the outer shell: it checks the tables, calls Save, and turns
 * a standard exception into an event-log entry. Save carries the head id and the last line number
 * from call to call in members, so a request must come before its response and two exchanges
 * cannot be interleaved on one logger.
 */
#include "tables/system/soap_message_logger.h"

#include <exception>

#include "engine/zip_memo_list.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "foundation/xml_writing.h"
#include "tables/system/event_log_services.h"
#include "tables/system/message_log.h"
#include "vocabulary/combo_types.h"

namespace zv {

TSOAPMessageLogger::TSOAPMessageLogger(TzvDefaultDatabase& db)
    : fDatabase(db),
      fTableSOAPMessageHead(std::make_unique<_TTableSOAPMessageHead>(&db)),
      fTableSOAPMessageLine(std::make_unique<_TTableSOAPMessageLine>(&db)) {
  fTableSOAPMessageHead->Open();
  fTableSOAPMessageLine->Open();
}

TSOAPMessageLogger::~TSOAPMessageLogger() = default;

void TSOAPMessageLogger::SaveSOAPMessage(const std::string& message, const std::string& webService,
                                         const std::string& remoteAddress,
                                         const std::string& remoteHost,
                                         const std::string& userAgent,
                                         const std::string& methodName, int32_t messageLineType) {
  // With either table closed the message is dropped without an event-log entry.
  if (!fTableSOAPMessageHead->Active() || !fTableSOAPMessageLine->Active()) return;
  try {
    Save(message, webService, remoteAddress, remoteHost, userAgent, methodName, messageLineType);
  } catch (const std::exception& e) {
    // An error between Insert or Edit and Post leaves a table in an editing state, and Cancel
    // clears it for the next message. It drops only the unposted row; rows already posted are not
    // undone here.
    for (TzvTable* t : {static_cast<TzvTable*>(fTableSOAPMessageHead.get()),
                        static_cast<TzvTable*>(fTableSOAPMessageLine.get())})
      if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
    // The service call goes on; the failure is left for whoever reads the event log.
    Log(fDatabase, zvFormatString("Mistókst að skrá SOAP skeyti%s%s", {"\n", e.what()}, 0),
        _cbzvLogError, 0);
  }
}

void TSOAPMessageLogger::Save(const std::string& message, const std::string& webService,
                              const std::string& remoteAddress, const std::string& remoteHost,
                              const std::string& userAgent, const std::string& methodName,
                              int32_t messageLineType) {
  _TTableSOAPMessageHead& head = *fTableSOAPMessageHead;
  if (messageLineType == _cbWSRequest || messageLineType == _cbWSWSDLRequest) {
    fLastSOAPSequenceNumber = 0;
    head.Insert();
    head.Obj().RemoteAddress->SetAsString(remoteAddress);
    head.Obj().RemoteHost->SetAsString(remoteHost);
    head.Obj().UserAgent->SetAsString(userAgent);
    head.Obj().Method->SetAsString(methodName);
    head.Obj().WebServiceName->SetAsString(webService);
    head.Obj().MessageString->SetAsString("");
    head.Post();
    fLastSOAPHeadId = head.Obj().RecordId->AsInteger();
    fLastSOAPRemoteAddress = remoteAddress;
  } else {
    // There is no lookup by fLastSOAPHeadId, so the head table must still stand on the row its
    // request posted.
    head.Edit();
    head.Obj().MessageString->SetAsString("");
    head.Post();
  }
  // A letter the record's code page lacks is kept as a character reference, as the UBL ledger
  // keeps it: the message is XML, and an XML reader reads the reference as the letter.
  TZipMemoList pieces;
  pieces.Add(Win1252XmlText(message));
  _TTableSOAPMessageLine& lines = *fTableSOAPMessageLine;
  for (int i = 0; i < pieces.Count(); ++i) {
    // Only a request resets the counter: a request of two pieces gets 1 and 2, and a response of
    // three then gets 3, 4 and 5.
    ++fLastSOAPSequenceNumber;
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(fLastSOAPHeadId);
    lines.Obj().SequenceNumber->SetAsInteger(fLastSOAPSequenceNumber);
    lines.Obj().MessageLineType->SetAsInteger(messageLineType);
    lines.Obj().TheMemo->SetAsString(pieces.Items(i));
    lines.Post();
  }
  if (messageLineType == _cbWSResponse) fLastSOAPHeadId = 0;
}

}  // namespace zv
