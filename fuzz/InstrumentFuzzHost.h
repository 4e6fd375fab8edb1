// What the instrument readers ask of the program, answered without a program: no analysis, no
// event entries, and the load zoom mode a target picks from its input.
#pragma once

#include "formats/Kx4340File.h"

class FuzzHost : public Kx4340FileHost {
 public:
  int32_t GetLoadZoomMode() override { return ZoomMode; }
  AnalysisContext GetAnalysisContext() override { return {}; }
  int32_t LoadEventsFromTables(ZeltoOtdrData&, int32_t) override { return 0; }
  int32_t ZoomMode = 0;
};
