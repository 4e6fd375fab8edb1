// Feeds arbitrary bytes to the TRA and TRB readers as a file image; whatever reads is rebuilt
// by the writer (as an ordinary and as a difference trace) and read again, and relabelled and
// read again with the new label.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/TraFile.h"
#include "fuzz/FuzzInput.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65535) return 0;
  for (int32_t type : {0, 1}) {
    TraFile format(type);
    ZeltoOtdrData record;
    TraFileContext context{type, type};
    if (!format.ReadImage(data, size, record, context)) continue;
    ZeltoOtdrData copy = record;
    ZeltoOtdrData relabelled = record;
    if (format.RelabelImage(relabelled, "relabelled")) {
      ZeltoOtdrData again;
      if (!format.ReadImage(relabelled.RawImage.data(), relabelled.RawImage.size(), again, context) ||
          std::strcmp(again.Label, "relabelled") != 0)
        abort();
    }
    if (format.RebuildImage(record, context)) {
      ZeltoOtdrData again;
      format.ReadImage(record.RawImage.data(), record.RawImage.size(), again, context);
    }
    copy.TraceKind = TraceKindDifference;
    copy.LevelEncoding = LevelEncodingDifference;
    copy.SetLabel("a label of a good seventy characters to make the label block grow a lot");
    format.RebuildImage(copy, context);
  }
  // The label reader works from the file.
  static const std::string path = FuzzInputPath("tra_fuzz");
  if (WriteFuzzInput(path, data, size)) ReadTraLabel(path.c_str());
  return 0;
}
