// The document head and line bases: one head table object linked with one line table object (the
// detail). The line table is kept ranged on the current head's RecordId; a new line gets its head
// id and a fixed line number handed out by the head; the head keeps its number of lines and its
// next line number; an edited head refreshes its lines when posted; a head is deleted with its
// lines; every head or line post and delete runs in one transaction.
#pragma once

#include <memory>
#include <vector>

#include "tables/base/variation_base.h"

namespace zv {

class _BaseLineTable;

extern const TzvTableClassInfo k_BaseHeadTableClass;
extern const TzvTableClassInfo k_BaseLineTableClass;

// A document head. It points at its line table without owning it. Failures raise zv::Exception
// with the texts below, or the engine's errors; every transaction it opens is rolled back on any
// error. Used on the thread of its database.
class _BaseHeadTable : public TzvTable {
public:
  static constexpr int kByRecordId = 0;

  explicit _BaseHeadTable(TzvDatabase* database = nullptr);
  ~_BaseHeadTable() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_BaseHeadTableClass); }

  // Links the line table (or, with nullptr, unlinks it). Raises "Need recordId for
  // _BaseHeadTable" for a layout without RecordId and the dataset's inactive error when closed.
  void ActiveDetail(_BaseLineTable* detail);
  // Walks the head's lines and brings each line's copies of head values up to date.
  void RefreshDetail();
  // Whether posting an edited head must first refresh its lines.
  virtual bool DetailNeedRefresh() { return true; }
  // Called for every line posted (deleting false) or deleted (true) through the linked line table
  // while the head is in edit or insert state: keeps the line counter and the next line number.
  // Head classes add their totals after calling this.
  virtual void RefresHeadFields(_BaseLineTable& line, bool deleting);
  // Ranges the line table on this head (see the .cpp for when it leaves it alone).
  void SetDetailRange(bool force);
  // The head takes part in a line's post: edit state, then posted with the line.
  void EditFromLine();
  void PostFromLine();

  bool DetailActive() const { return fDetailTable != nullptr; }
  bool GetDetailActive() const { return DetailActive(); }
  bool UpdatingDetail() const { return fUpdatingDetail; }
  _BaseLineTable* DetailTable() const { return fDetailTable; }
  TzvField* RecordIdField() const { return fRecordId; }
  // The next fixed line number of the current head (1 for a head without a filler).
  uint32_t LineNextSeqNumber() const;
  // For a line being added, edited or deleted inside a transaction: takes the stored head's
  // record lock, waiting while another user's post holds it, and reads the head again under it,
  // so that the numbers and totals the line moves are the stored ones and nobody else moves them
  // before this transaction ends. Answers the lock's position for UnLock, or 0 when nothing was locked: a
  // head not stored yet, in edit (its edit fails on a changed record instead), in its own post or
  // delete, or already locked through this table. Raises the engine's error when the record is
  // gone or the lock is refused.
  int32_t LockForNewLine();

protected:
  void DoAfterScroll() override;
  void DoOnNewRecord() override;
  void InternalDelete() override;
  void InternalPost() override;
  // Head classes set it when they prepare a copied head for new lines.
  void SetLineNextSeqNumber(uint32_t value);

private:
  friend class _BaseLineTable;
  // The line table is going away: forget it.
  void DetailDestroyed(_BaseLineTable* detail) noexcept {
    if (fDetailTable == detail) fDetailTable = nullptr;
  }

  _BaseLineTable* fDetailTable = nullptr;
  bool fInActive = false;
  bool fMasterInEditMode = false;
  bool fUpdatingDetail = false;
};

// A document line. It reaches its head through ActiveMaster or GetMaster; a head it made itself
// in GetMaster belongs to it. Index 0 of every line table begins with HeadId. Failures raise
// zv::Exception with the texts below, or the engine's errors. Used on the thread of its database.
class _BaseLineTable : public _TBaseVariationTable {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _BaseLineTable(TzvDatabase* database = nullptr);
  ~_BaseLineTable() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_BaseLineTableClass); }

  // Links the head table (or, with nullptr, unlinks it); a head made by this table is freed first.
  void ActiveMaster(_BaseHeadTable* master);
  // The linked head; when none, makes one of the class on this table's database, opens it and
  // links it (owned by this table). Raises "Table is standalone " and the table name when
  // standalone, zv::Exception for a class that is no head table.
  _BaseHeadTable* GetMaster(TzvTableClass headClass);
  bool GetMasterActive() const { return fMasterTable != nullptr; }
  bool MasterActive() const { return GetMasterActive(); }
  bool MasterUpdating() const { return fMasterUpdating; }
  _BaseHeadTable* MasterTable() const { return fMasterTable; }

  // Brings a line's copies of head values up to date; line classes copy their head fields after
  // calling this.
  virtual void RefreshLineFields(_BaseHeadTable& head);
  // For a line in insert state: HeadId and LineFixedSeqNumber from the head, then the line's own
  // numbers (TakeLineNumbers).
  void UpdateFiller(_BaseHeadTable& head);
  // A new line is posted in one transaction in which the head's numbers are drawn under its
  // lock (see LockForNewLine); any other post is the engine's.
  void Post() override;
  // The line's fixed number within its head (0 without a line filler).
  uint32_t LineFixedSeqNumber() const;

  // With a head linked that this table did not make, only index 0 is allowed ("Can not change
  // index in _BaseLineTable if master active").
  void SetIndexNumber(int value) override;
  // The engine's key search, keeping the table ranged on the head; a line of another head raises
  // "Error Detail Findkey out of range!", and a line another user deleted between the search and
  // the table's way back to it within the range the words that it was deleted.
  bool Findkey(const std::vector<Variant>& keyValues) override;
  bool TableIsBasedOnVariations() override { return false; }

  bool IsStandalone = false;
  // Posts and deletes leave the head alone.
  bool SkipRefreshHead = false;
  // A line may be deleted without the head range.
  bool CanDeleteLineSeperatly = false;

protected:
  void DoBeforePost() override;
  void DoOnNewRecord() override;
  void InternalDelete() override;
  void InternalPost() override;
  // A line whose layout declares references holds its head before the records it names, as a new
  // line's post does (its number is drawn before them): heads before the rows they name.
  void RunPostOperation() override;
  // Its delete the same: the head before the records the line names (its delete writes the head).
  void RunDeleteOperation() override;
  // Gives the line the fixed number (a line given another head takes the number that head gives
  // its next line); nothing without a line filler.
  void SetLineFixedSeqNumber(uint32_t number);
  // Line classes whose head keeps a number of their own for each new line copy it here (the line
  // is in insert state); called whenever the line takes its fixed number.
  virtual void TakeLineNumbers(_BaseHeadTable& head) { (void)head; }
  // For a line class whose post or delete writes rows of lower rank (stock, items) before the
  // head's part: takes the head's lock and reads the head as stored, as a new line's post takes it
  // to draw its number, so that heads are held before items (docs/lock-order.md). Nothing while the
  // head is written by itself (walking or deleting its lines) or not at rest. Answers whether the
  // head is held; the line's own post or delete hands the lock to the end of its transaction, and
  // so does a caller's ReleaseHeadLock when the line fails before that.
  bool HoldHead();
  // Frees the head's lock taken for the line, if any, when the transaction that took it ends.
  void ReleaseHeadLock() noexcept;
  // HoldHead for a line class's post or delete, at its start (inside its transaction): the lock
  // goes to the end of the transaction with this object (ReleaseHeadLock), whatever the outcome.
  // Nothing when `when` is false or the line leaves its head alone (SkipRefreshHead).
  class THeadFirst {
  public:
    explicit THeadFirst(_BaseLineTable& line, bool when = true)
        : fLine(line), fHeld(when && !line.SkipRefreshHead && line.HoldHead()) {}
    ~THeadFirst() { fLine.ReleaseHeadLock(); }
    THeadFirst(const THeadFirst&) = delete;
    THeadFirst& operator=(const THeadFirst&) = delete;
    // Whether the head is held, read as stored.
    bool Held() const { return fHeld; }

  private:
    _BaseLineTable& fLine;
    bool fHeld;
  };

private:
  friend class _BaseHeadTable;
  // The head is going away: forget it (and its ownership).
  void MasterDestroyed(_BaseHeadTable* master) noexcept;
  // The head's part of a line's post or delete; `headWritten` is set before the head is posted.
  void RefreshHead(bool deleting, bool& headWritten);
  void ReloadMasterAfterRollback() noexcept;

  bool fMasterUpdating = false;
  bool fInActive = false;
  bool fMasterIsSelfCreated = false;
  // Set while a new line's post runs in its own transaction: the head is locked in DoBeforePost.
  bool fDrawingLineNumber = false;
  _BaseHeadTable* fLockedHead = nullptr;
  int32_t fHeadLockBookmark = 0;
  _BaseHeadTable* fMasterTable = nullptr;
  std::unique_ptr<TzvTable> fOwnedMaster;
};

// The fixed line number a line keeps in its fixed filler (the field given); 0 without one, or
// with a field of another size.
uint32_t LineFixedSeqNumberOf(TzvField* fixedFiller);

}  // namespace zv
