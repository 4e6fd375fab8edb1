// A global object and a small trace with known event entries for the text objects of the
// drawing folder. Lengths follow the IOR 1.48 of every section, REF is unset, the resolution
// is coarse unless a test makes it fine.
#pragma once

#include <cstdint>
#include <cstring>

#include "tests/core/GlobalFixture.h"
#include "trace/ZeltoOtdrData.h"

class DrawingFixture : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    trace.Header->Resolution = 20000;
    trace.Header->FixedPoints[FixedPointRef] = -1;
    trace.Header->Cursor = -1;
    trace.Ior = 1480000;
    for (double& ior : trace.SectionIors) ior = 1.48;
    for (int32_t k = 0; k < 6; ++k) trace.SetMarker(k, -1);
    trace.FileType = 0;
    trace.SearchStartPosition = 0;

    trace.EventCount = 3;
    OtdrEventData& start = trace.Events[0];
    start.Role = EventRoleStart;
    start.Position = 0;
    OtdrEventData& event = trace.Events[1];
    event.Role = EventRoleEvent;
    event.Position = Span(1.5);
    event.SpliceLoss = 123;
    event.ReturnLoss = 45123;
    event.ReturnLossExact = 0;
    event.CumulativeLoss = 500;
    event.LossPerDistance = 200;
    event.SetComment("splice A");
    OtdrEventData& end = trace.Events[2];
    end.Role = EventRoleEnd;
    end.Position = Span(2.0);
    end.SpliceLoss = -80;
    end.CumulativeLoss = 1200;
    end.SetComment(" ");
    // The fibre end's row is a loss step, so the end's kind follows its splice loss.
    trace.EventTable->Rows[1].Code = 4;
    trace.SelectedEvent = -1;
  }

  // The position difference that makes km along a fibre of IOR 1.48.
  static int32_t Span(double km) { return static_cast<int32_t>(km * 1e6 * 1.48 / 1.49896229 + 0.5); }

  ZeltoOtdrData trace;
};
