// Every trace format through the dispatcher on a 20000-sample trace: load from a file in the
// page cache, save, load plus the automatic search a user gets after opening it, and a batch of
// 2000 loads and searches (a 1000-core cable measured both ways). The files are made once per
// run in a temporary folder, from the synthetic trace of the tests, by the format's own writer
// (VTD, SOR) or byte by byte from the layout (the instrument formats, whose writers only
// rewrite a file they have read).
//
// Target: load plus search at most 0.5 ms of CPU, a 2000-trace batch under 2 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "formats/DataFileRW.h"
#include "formats/NoExtWavFile.h"
#include "platform/Files.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::BlockFileBuilder;
using testing_support::BodyBuilder;
using testing_support::FileImage;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kSamples = 20000;

// A 20 km fibre at 1 m per sample: a connector, splices, a gain step and a reflective end.
SyntheticTraceSetup Setup(int32_t fileType) {
  SyntheticTraceSetup setup;
  setup.SampleCount = kSamples;
  setup.FileType = fileType;
  setup.Events = {Connector(3000, 0.3, 45.0), Splice(6000, 0.5), Splice(6500, 0.2), GainStep(9000, 0.4),
                  Splice(12000, 1.5)};
  setup.EndIndex = 17000;
  setup.EndReturnLossDb = 14.0;
  setup.NoiseDb = 0.02;
  return setup;
}

// The synthetic samples with an added base (the old instrument formats store level + 12041).
std::vector<uint16_t> Samples(int32_t base) {
  std::vector<uint16_t> s = MakeSyntheticSamples(Setup(0));
  for (uint16_t& v : s) v = static_cast<uint16_t>(std::min(65535, v + base));
  return s;
}

void PutSamples(FileImage& f, size_t offset, int32_t base) {
  const std::vector<uint16_t> s = Samples(base);
  for (size_t i = 0; i < s.size(); ++i) f.U16(offset + 2 * i, s[i]);
}

Bytes SamplesBody() {
  const std::vector<uint16_t> s = Samples(0);
  BodyBuilder b(2 * s.size());
  for (size_t i = 0; i < s.size(); ++i) b.U16(2 * i, s[i]);
  return b;
}

Bytes TextBody(const std::string& text) {
  Bytes b(text.begin(), text.end());
  b.push_back(0);
  return b;
}

Bytes EmptyComments(size_t count) { return Bytes(count, 0); }

Bytes EventTableBody() { return BodyBuilder(1018); }
Bytes ResultTableBody() { return BodyBuilder(2256); }

// Version 1 TRA: display, conditions (16-bit return-loss threshold), sampling, samples, tables,
// comments, IOR and the summary block.
Bytes TraImage() {
  BodyBuilder conditions(198);
  conditions.Text(0, "ON").Text(4, "OFF").Text(8, "AUT");
  conditions.I16(12, 13100).I16(14, 1000).U16(18, kSamples).I32(20, 20000000).I32(32, 0).I32(36, 10000);
  conditions.I32(28, 20000000).Text(40, "20k");
  for (size_t i = 0; i < 24; ++i) conditions.I32(80 + 4 * i, -1);
  conditions.Text(176, "LSA").U16(182, 100).U16(184, 60000);
  conditions.U16(186, 50100).U16(188, 50200).U16(190, 50300).U16(192, 50400).U16(194, 2500);
  BlockFileBuilder f;
  f.Add(0, TextBody("BENCH TRA"));
  f.Add(1, BodyBuilder(40).I32(0, 1000000).I32(12, 8000).F32(16, 35.0f));
  f.Add(3, conditions);
  f.Add(4, BodyBuilder(70).I32(0, 1).U16(20, 10).U16(22, 4).U16(24, 1));
  f.Add(6, SamplesBody());
  f.Add(7, EventTableBody());
  f.Add(8, ResultTableBody());
  f.Add(9, EmptyComments(100));
  f.Add(11, BodyBuilder(76).I32(8, 1480000));
  f.Add(10, BodyBuilder(6));
  return f.Build({10});
}

// Version 2 TRB: texts, header, instrument, samples, tables, comments, state and the summaries.
Bytes TrbImage() {
  BodyBuilder header(200);
  header.Text(0, "ON").Text(4, "ON").Text(8, "AUT");
  header.I16(12, 13100).I16(14, 1000).U16(18, kSamples).I32(20, 20000000).I32(32, 0).I32(36, 10000);
  header.I32(28, 20000000).Text(40, "20k");
  for (size_t i = 0; i < 24; ++i) header.I32(80 + 4 * i, -1);
  header.Text(176, "LSA").U16(182, 100).I32(184, 60000);
  header.U16(188, 51000).U16(190, 52000).U16(192, 53000).U16(194, 54000).U16(196, 2000);
  BodyBuilder texts(308);
  texts.Text(0, "BENCH TRB").Text(66, "KX5850").Text(78, "KX5851A").Text(90, "1.02");
  BodyBuilder instrument(160);
  instrument.I16(0, 9).I16(2, 6).I32(4, 1480000).I32(8, 1480000).I32(12, 1480000).I32(56, 100);
  instrument.Text(136, "EN").I32(156, 12041);
  BlockFileBuilder f;
  f.Add(0, texts);
  f.Add(1, header);
  f.Add(2, instrument);
  f.Add(3, SamplesBody());
  f.Add(4, EventTableBody());
  f.Add(5, ResultTableBody());
  f.Add(6, EmptyComments(2));
  f.Add(8, BodyBuilder(420), 12);
  f.Add(10, BodyBuilder(6));
  return f.Build({7, 10});
}

struct Format {
  const char* Name;
  const char* FileName;
};

const Format kFormats[] = {
    {"VTD", "trace.vtd"}, {"SOR", "trace.sor"}, {"TRA", "trace.tra"}, {"TRB", "trace.trb"},
    {"4", "trace.4"},     {"5", "trace.5"},     {"noext", "trace"},   {"WAV", "trace.wav"},
};

void Put(const std::string& path, const Bytes& bytes) {
  if (!platform::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// The folder of the run's files, made on first use and removed at exit. Its name has no dot,
// so the file without extension stays one.
class Files {
 public:
  static Files& Get() {
    static Files files;
    return files;
  }
  std::string Path(size_t format) const { return dir_ + "/" + kFormats[format].FileName; }
  std::string SavePath(size_t format) const { return dir_ + "/saved-" + kFormats[format].FileName; }

 private:
  Files() {
    char pattern[] = "/tmp/zelto-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::exit(1);
    dir_ = pattern;
    for (const char* name : {"trace.vtd", "trace.sor"}) {
      ZeltoOtdrData t;
      BuildSyntheticTrace(Setup(0), t);
      DataFileRW rw;
      if (rw.Save((dir_ + "/" + name).c_str(), t) != 1) std::exit(1);
    }
    Put(dir_ + "/trace.tra", TraImage());
    Put(dir_ + "/trace.trb", TrbImage());
    FileImage dot4 = testing_support::MakeDot4Image(kSamples);
    PutSamples(dot4, kDot4HeaderSize, 0);
    Put(dir_ + "/trace.4", dot4.Bytes);
    Put(dir_ + "/trace.5", dot4.Bytes);
    FileImage noext = testing_support::MakeNoExtImage(kSamples);
    PutSamples(noext, kNoExtHeaderSize, kStandardLevelOffset);
    Put(dir_ + "/trace", noext.Bytes);
    FileImage wav = testing_support::MakeWavImage(kSamples);
    PutSamples(wav, kWavHeaderSize, kStandardLevelOffset);
    Put(dir_ + "/trace.wav", wav.Bytes);
    // Every file must load with all its samples, or the figures mean nothing.
    for (size_t i = 0; i < std::size(kFormats); ++i) {
      ZeltoOtdrData t;
      DataFileRW rw;
      if (rw.Load(Path(i).c_str(), t) != 1 || t.GetSampleCount() != kSamples) {
        std::fprintf(stderr, "%s does not load (result %d, %d samples)\n", Path(i).c_str(), rw.GetResult(),
                     t.GetSampleCount());
        std::exit(1);
      }
    }
  }
  ~Files() { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

void Load(benchmark::State& state, size_t format) {
  const std::string path = Files::Get().Path(format);
  DataFileRW rw;
  for (auto _ : state) {
    ZeltoOtdrData t;
    benchmark::DoNotOptimize(rw.Load(path.c_str(), t));
  }
}

void Save(benchmark::State& state, size_t format) {
  ZeltoOtdrData t;
  DataFileRW rw;
  rw.Load(Files::Get().Path(format).c_str(), t);
  const std::string out = Files::Get().SavePath(format);
  for (auto _ : state) benchmark::DoNotOptimize(rw.Save(out.c_str(), t));
}

int32_t LoadAndSearch(const std::string& path) {
  ZeltoOtdrData t;
  DataFileRW rw;
  rw.Load(path.c_str(), t);
  t.RunAutoSearch();
  return t.EventCount;
}

void LoadSearch(benchmark::State& state, size_t format) {
  const std::string path = Files::Get().Path(format);
  int32_t events = 0;
  for (auto _ : state) benchmark::DoNotOptimize(events = LoadAndSearch(path));
  ZeltoOtdrData t;
  DataFileRW().Load(path.c_str(), t);
  state.SetLabel(EventAnalyzer::ChooseSearchMethod(t) == SearchMethodB ? "method B" : "method A");
  state.counters["events"] = events;
}

void Batch(benchmark::State& state, size_t format) {
  const std::string path = Files::Get().Path(format);
  for (auto _ : state)
    for (int i = 0; i < 2000; ++i) benchmark::DoNotOptimize(LoadAndSearch(path));
}

const int kRegistered = [] {
  Files::Get();  // made before any timing, and outside the profiled loads
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    const std::string n = kFormats[i].Name;
    benchmark::RegisterBenchmark(("Load/" + n).c_str(), Load, i)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Save/" + n).c_str(), Save, i)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("LoadSearch/" + n).c_str(), LoadSearch, i)->Unit(benchmark::kMicrosecond);
  }
  for (size_t i = 0; i < std::size(kFormats); ++i)
    benchmark::RegisterBenchmark((std::string("Batch2000/") + kFormats[i].Name).c_str(), Batch, i)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return 0;
}();

}  // namespace
