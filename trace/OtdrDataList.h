// The open traces: eight slots, one of them current. The global object keeps the program's
// list for the whole run; the report side and the both-ends view make temporary lists.
//
// A slot argument of -1 means the current slot (for Open and Attach: the first free slot).
// Telling the views of a change (the trace-list update code) is the caller's job.
#pragma once

#include <cstdint>

class ZeltoOtdrData;

class OtdrDataList {
 public:
  static constexpr int32_t kSlotCount = 8;

  OtdrDataList() = default;
  // CloseAll: with Owns cleared the records stay alive.
  ~OtdrDataList();
  OtdrDataList(const OtdrDataList&) = delete;
  OtdrDataList& operator=(const OtdrDataList&) = delete;

  // The record in the slot; null for a free slot, a slot outside 0..7, or -1 without a
  // current trace.
  ZeltoOtdrData* GetTrace(int32_t slot) const;
  int32_t GetCount() const;
  int32_t GetCurrentSlot() const { return CurrentSlot; }
  // The lowest slot whose record's path is exactly this one (byte for byte, as the file
  // system compares names); -1 when none.
  int32_t FindByPath(const char* path) const;

  // Opens the file into the slot and makes it current; a path already open is only made
  // current. A failed read shows one warning (invalid name, bad layout or unreadable) and
  // leaves the list as it was. 1 when the trace is open and current, 0 when nothing was
  // opened (the read failed, the slot given is taken, or all eight are).
  int32_t Open(const char* path, int32_t slot = -1);
  // Writes the slot's record to path (null: its own path) in the format of the path's type.
  // Marker Y1/Y3 indexes that the target format cannot keep are asked about once first.
  // 1 when written (the record is then unmodified); 0 when declined, refused or failed (a
  // failed write shows a message).
  int32_t Save(const char* path, int32_t slot = -1);
  // Puts an existing record into the slot and makes it current without taking the zoom of
  // the previous current trace; the list owns it from then on like an opened one. 0 when the
  // slot is taken, none is free, or the record is null or already in the list.
  int32_t Attach(ZeltoOtdrData* trace, int32_t slot = -1);
  // Makes an occupied slot current. Without the load-zoom mode, a trace of the same distance
  // range takes the zoom and offsets of the trace that was current. The settings' method of
  // approximation follows the new trace.
  void Select(int32_t slot);
  // Frees the slot (deleting its record when Owns is set). When it was current, the first
  // occupied slot above it becomes current, else the lowest below, else none.
  void Close(int32_t slot = -1);
  void CloseByPath(const char* path);
  void CloseAll();
  // Empties every slot without deleting any record.
  void DetachAll();

  // Fields in the record's order. Invariant: CurrentTrace is Slots[CurrentSlot], or null with
  // CurrentSlot -1; a record lies in at most one slot.
  ZeltoOtdrData* CurrentTrace = nullptr;
  ZeltoOtdrData* Slots[kSlotCount] = {};
  int32_t CurrentSlot = -1;
  // 1: closing a slot deletes its record. A caller clears it around a CloseAll that must keep
  // the records.
  int32_t Owns = 1;

 private:
  int32_t ResolveSlot(int32_t slot) const { return slot == -1 ? CurrentSlot : slot; }
  int32_t FirstFreeSlot() const;
  bool Holds(const ZeltoOtdrData* trace) const;
  // Asks whether to save without the Y1/Y3 indexes when the type cannot keep them; true when
  // the save may go on.
  bool ConfirmMarkerLoss(const ZeltoOtdrData& trace, const char* path) const;
};
