// What a field asks of the table it belongs to. The engine's table implements these hooks; a field
// of any other dataset (or of none) simply does without them.
#pragma once

#include <string>

#include "dataset/dataset.h"

namespace zv {

class TzvField;

// A dataset that carries the engine's record buffers. Every hook has a neutral default so that a
// dataset overrides only what it keeps. Used on the thread that owns the table.
class TzvFieldHost : public TDataSet {
public:
  ~TzvFieldHost() override;

  // The table's name as error texts show it.
  virtual std::string HostTableName() const { return Name(); }
  // The table's register as a user knows it (the words of an error name it).
  virtual std::string HostRegisterName() const { return HostTableName(); }
  // The field-change notification of a stored value (the table's FieldChanged).
  virtual void FieldChanged(TzvField& field) { (void)field; }
  // Marks the current record as modified.
  virtual void SetTableModified() {}
  // Changes the count of mandatory fields by +1 or -1.
  virtual void ChangeMandatoryCount(int delta) { (void)delta; }
  // Called by a field after its Active changed.
  virtual void SetFieldActiveStatus(TzvField& field, bool active) { (void)field, (void)active; }
  // Forgets the current record so that the next access reads it again.
  virtual void ResetCurrentRecord() {}
  // The in-field-change flag that suppresses field-change notifications while a filler is written.
  virtual bool InFieldChange() const { return false; }
  virtual void SetInFieldChange(bool value) { (void)value; }
  // The memo size kept in the active record buffer's information bytes.
  virtual int GetRecordMemoSize() const { return 0; }
  virtual void SetRecordMemoSize(int size) { (void)size; }
  // A memo text was set on the record; beyondRecord says it is longer than the record's variable
  // part, which then holds only its first piece. A table that keeps such texts whole in rows of
  // its own takes the text here; any other table lets the record keep the piece.
  virtual void MemoTextSet(TzvField& field, const std::string& text, bool beyondRecord) {
    (void)field, (void)text, (void)beyondRecord;
  }
  // The whole memo text of the current record when the table keeps it beyond the record; false
  // when the record's own variable part is the text.
  virtual bool WholeMemoText(const TzvField& field, std::string& text) {
    (void)field, (void)text;
    return false;
  }
  // The HTML-encoding flag of the table's database: 1 set, 0 clear, -1 no database.
  virtual int HTMLEncodeFlag() const { return -1; }
  // Whether a grid is loading the table (texts of right-justified fields keep their blanks).
  virtual bool GridLoading() const { return false; }
  // "[n] " and, when the table is open, the names of the current index's fields: the index part
  // of the field-list cast error.
  virtual std::string IndexTextForErrors() const { return "[0] "; }
  // Records that a field of the table has a value for new records.
  virtual void SetHasNewRecordValues() {}
  // The text a secret field of the current record stands for, from which its masked forms are
  // made (an export's last four characters): its stored text, unless the table keeps the value
  // scrambled and gives it back here. Never shown or written as it is.
  virtual std::string SecretText(TzvField& field);
};

}  // namespace zv
