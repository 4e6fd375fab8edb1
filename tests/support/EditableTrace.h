// A synthetic fibre whose event entries are filled in as a reader leaves them, for tests of
// the operations that select, insert and delete events: start at sample 100, splices at 5000
// and 9000, the fibre end at endIndex; one sample is 1000 position units, 20000 samples.
#pragma once

#include <cstdint>

class ZeltoOtdrData;

inline constexpr int32_t kEditStart = 100;
inline constexpr int32_t kEditEvent1 = 5000;
inline constexpr int32_t kEditEvent2 = 9000;
inline constexpr int32_t kEditEnd = 15000;

// Entries start, two splices, fibre end (four); false when they could not be built. With a
// return loss the second event is a reflective connector of that return loss instead.
bool BuildEditableTrace(ZeltoOtdrData& trace, int32_t endIndex = kEditEnd, double event2ReturnLossDb = 0.0);
// The position of a sample index of such a trace.
inline int32_t EditPos(int32_t index) { return index * 1000; }
