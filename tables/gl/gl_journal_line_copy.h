// The steps the copies of a GL journal line into ledger and sub-ledger rows share: the common start,
// the fields customer and vendor rows take alike, and the record type of a settled row. Each is a
// template over the target's record object, whose fields it names.
#pragma once

#include <cmath>
#include <utility>

#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv::journal_copy {

// The start every target shares: stamps, origin and the line's key.
template <class T>
void CommonStart(GLJournalLineObject& line, T& target) {
  target.RecordCreator->SetAsString(line.RecordCreator->AsString());
  target.RecordCreated->SetAsTimeStamp(line.RecordCreated->AsTimeStamp());
  target.RecordModifier->SetAsString(line.RecordModifier->AsString());
  target.RecordModified->SetAsTimeStamp(line.RecordModified->AsTimeStamp());
  target.Origin->SetAsInteger(0);
  target.HeadId->SetAsInteger(line.HeadId->AsInteger());
  target.SequenceNumber->SetAsFloat(line.SequenceNumber->AsInteger());
}

inline void Copy(TzvField* to, TzvField* from) { to->SetAsVariant(from->AsVariant()); }

// A settlement journal ("RG" of type 1, or a journal of misc type 2) books local amounts only:
// its rows are settled as they are written.
inline bool IsSettlementJournal(GLJournalHeadObject& head) {
  return head.JournalMiscType->AsInteger() == _cbARMTExchangeDifference ||
         (head.JournalType->AsInteger() == _cbJournalAutomatic && StringMin(head.Code->AsString(), "RG") == 0);
}

// The record type of a customer or vendor row: settled rows 6, else by debit (0) or credit (1).
template <class T>
void SetRecordType(GLJournalLineObject& line, GLJournalHeadObject& head, T& target, TzvField* recordType) {
  if (IsSettlementJournal(head)) {
    recordType->SetAsInteger(6);
    target.SettledType->SetAsInteger(2);
    target.SettleAmount->SetAsFloat(target.Amount->AsFloat());
    // Quietly: the row's own rules would take the local amount and its absolute value along.
    if (auto* table = dynamic_cast<TzvTable*>(target.CurAmount->DataSet()))
      table->AssignValueNoChangeEvent(target.CurAmount, Variant(0.0));
    else
      target.CurAmount->SetAsFloat(0);
  } else {
    recordType->SetAsInteger(line.DebCred->AsInteger() != _cbDebet ? 1 : 0);
  }
}

// The fields customer and vendor rows take alike, in the order they are written.
template <class T>
void SubLedgerFields(GLJournalLineObject& line, T& target) {
  Copy(target.JournalDate, line.JournalDate);
  Copy(target.Voucher, line.Voucher);
  Copy(target.JournalType, line.JournalType);
  Copy(target.Code, line.Code);
  Copy(target.Text, line.Text);
  Copy(target.Reference, line.Reference);
  Copy(target.InvoiceNumber, line.InvoiceNumber);
  Copy(target.DueDate, line.DueDate);
}

template <class T>
void AmountFields(GLJournalLineObject& line, T& target) {
  Copy(target.DebCred, line.DebCred);
  Copy(target.Amount, line.Amount);
  Copy(target.InputAmount, line.InputAmount);
  target.ABSAmount->SetAsFloat(std::fabs(line.Amount->AsFloat()));
  for (auto [to, from] : {std::pair{target.Dim1, line.Dim1}, std::pair{target.Dim2, line.Dim2},
                          std::pair{target.Dim3, line.Dim3}, std::pair{target.CurrencyCode, line.CurrencyCode},
                          std::pair{target.Exchange, line.Exchange}, std::pair{target.CurAmount, line.CurAmount},
                          std::pair{target.ExchAdjusted, line.ExchAdjusted}})
    Copy(to, from);
}

}  // namespace zv::journal_copy
