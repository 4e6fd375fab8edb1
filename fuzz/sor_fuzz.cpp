// A SOR file drives every count, size, text and index of the reader. Whatever it holds, the walk
// must stay inside the bytes; a trace it accepts must write an image that reads back and writes
// again byte for byte; and a relabelled image must read with the new label.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ZeltoAppData.h"
#include "formats/SorFile.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// The entries as the record builds them from its tables, enough for the writer's key events.
int32_t EntriesFromTables(ZeltoOtdrData& t) {
  const OtdrEventTable& et = *t.EventTable;
  const OtdrResultTable& rt = *t.ResultTable;
  if (rt.EndPosition <= 0) return t.EventCount = 0;
  auto value = [](int32_t v) { return v == 0 || v == 999999 ? NoValue : v; };
  const int32_t n = std::min<int32_t>({et.Count, rt.Count, kEventRowCount - 1});
  int32_t j = 0;
  for (; j <= n; ++j) {
    OtdrEventData& e = t.Events[j + 1];
    const OtdrResultRow& row = rt.Rows[j];
    e.Position = j < n ? row.Position : rt.EndPosition;
    e.SpliceLoss = value(row.SpliceLoss);
    e.ReturnLoss = value(j < n ? row.ReturnLoss : rt.EndReturnLoss);
    e.LossPerDistance = value(j < n ? row.LossPerDistance : rt.EndLossPerDistance);
  }
  t.Events[0].Position = t.IndexToDistance(et.StartIndex);
  return t.EventCount = n + 2;
}

class FuzzHost : public SorFileHost {
 public:
  ZeltoAppData& AppData() override { return settings; }
  void ShowWarning(int32_t, int32_t) override {}
  int32_t GetLoadZoomMode() override { return 1; }
  int32_t FiberTypeForWavelength(int32_t wavelength) override { return wavelength <= 13000 ? 1 : 0; }
  int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t) override { return EntriesFromTables(trace); }
  void ApplyApproximation(ZeltoOtdrData&) override {}
  ZeltoAppData settings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65535) return 0;  // never accepted from a file
  static FuzzHost* host = new FuzzHost();
  SorFile sor(*host);
  ZeltoOtdrData first;
  first.RawImage.assign(data, data + size);
  if (!sor.ParseSorFile(first)) return 0;
  host->LoadEventsFromTables(first, 1);
  {
    std::vector<uint8_t> relabelled(data, data + size);
    if (SorFile::RelabelImage(relabelled, "relabelled")) {
      ZeltoOtdrData again;
      again.RawImage = relabelled;
      if (!sor.ParseSorFile(again) || std::strcmp(again.Label, "relabelled") != 0) abort();
    }
  }
  if (!sor.BuildSorImage(first)) return 0;  // texts too long for one image
  const std::vector<uint8_t> written = first.RawImage;

  ZeltoOtdrData second;
  second.RawImage = written;
  if (!sor.ParseSorFile(second)) abort();  // our own image must read
  host->LoadEventsFromTables(second, 1);
  if (!sor.BuildSorImage(second) || second.RawImage != written) abort();
  return 0;
}
