// Both search methods and the event results over every trace the project has: the trace files
// of the fuzz corpus (each reader's seeds, the masters and report inputs, raw blocks, the
// search's own inputs) and synthetic traces like the benchmarks'. Every event row, every result
// cell and the work arrays are compared with the figures recorded in data/search_results.txt,
// so a faster kernel that changes a single rounding shows here.
//
// SEARCH_GOLDEN_WRITE=<file> writes the figures of the code as it stands instead, for a
// knowing update.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventAnalyzer.h"
#include "analysis/EventResults.h"
#include "analysis/EventSearch.h"
#include "formats/DataFileRW.h"
#include "platform/Bytes.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

namespace fs = std::filesystem;

uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <class T>
uint64_t FnvWords(const std::vector<T>& v) {
  std::vector<uint8_t> bytes;
  for (T x : v) {
    const auto u = static_cast<uint16_t>(x);
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  return Fnv(bytes.data(), bytes.size());
}

std::string Hex(uint64_t h) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Every row in use and every result cell, readable; then a hash of both tables' stored bytes,
// which also covers the rows past the count.
std::string Tables(const ZeltoOtdrData& t) {
  const OtdrEventTable& e = *t.EventTable;
  const OtdrResultTable& r = *t.ResultTable;
  std::string out = "ev " + std::to_string(e.StartIndex) + " " + std::to_string(e.EndIndex) + " " +
                    std::to_string(e.LastIndex) + " " + std::to_string(e.Count) + " |";
  for (int32_t i = 0; i <= e.UsedRows() && i < kEventRowCount; ++i) {
    const OtdrEventRow& row = e.Rows[i];
    out += " " + std::to_string(row.Code) + " " + std::to_string(row.M1) + " " + std::to_string(row.M2) + " " +
           std::to_string(row.Y2) + " " + std::to_string(row.M3) + ";";
  }
  out += " res " + std::to_string(r.Count) + " |";
  for (int32_t i = 0; i < r.UsedRows(); ++i) {
    const OtdrResultRow& row = r.Rows[i];
    out += " " + std::to_string(row.Position) + " " + std::to_string(row.SpliceLoss) + " " +
           std::to_string(row.ReturnLossBound) + " " + std::to_string(row.ReturnLoss) + " " +
           std::to_string(row.CumulativeLoss) + " " + std::to_string(row.LossPerDistance) + ";";
  }
  out += " end " + std::to_string(r.EndAtLastSample) + " " + std::to_string(r.EndPosition) + " " +
         std::to_string(r.EndReturnLossBound) + " " + std::to_string(r.EndReturnLoss) + " " +
         std::to_string(r.EndLossPerDistance) + " " + std::to_string(r.EndCumulativeLoss) + " total " +
         std::to_string(r.TotalLoss) + " " + std::to_string(r.TotalReturnLoss) + " " +
         std::to_string(r.TotalUnitLoss);
  std::vector<uint8_t> bytes;
  platform::ByteWriter w(bytes);
  e.Serialise(w);
  r.Serialise(w);
  return out + " | bytes " + Hex(Fnv(bytes.data(), bytes.size()));
}

// One trace as a loader or builder leaves it.
struct Trace {
  std::string name;
  std::unique_ptr<ZeltoOtdrData> data;
};

// The figures of one trace: each method searched into fresh zeroed work arrays, then the
// results as the automatic search computes them; and the automatic search itself, through an
// engine shared by all traces (its reused storage must not change a figure).
std::vector<std::string> Figures(const Trace& trace, EventAnalyzer& shared) {
  std::vector<std::string> lines;
  std::string results[2];
  for (int method = 0; method < 2; ++method) {
    ZeltoOtdrData t;
    t = *trace.data;
    const int32_t n = std::min<int32_t>(t.Header->NumberOfData, kMaxSamples);
    std::vector<uint16_t> w1(static_cast<size_t>(n) + 2048);
    std::vector<int16_t> w2(static_cast<size_t>(n) + 2048);
    AnalysisParams params;
    ClearAnalysisTables(*t.EventTable, *t.ResultTable);
    const Samples samples(t.Samples, n);
    if (method == 0)
      SearchEventsA(*t.Header, samples, w1, w2, *t.EventTable, params);
    else
      SearchEventsB(*t.Header, samples, w1, w2, *t.EventTable, t.ApproximationApplied, params);
    const std::string work = " | work " + Hex(FnvWords(w1)) + " " + Hex(FnvWords(w2));
    EventAnalyzer().CalcEventResults(t, 0);
    results[method] = Tables(t);
    lines.push_back(trace.name + (method == 0 ? " A: " : " B: ") + results[method] + work);
  }
  ZeltoOtdrData t;
  t = *trace.data;
  shared.AutoSearch(t);
  const int chosen = EventAnalyzer::ChooseSearchMethod(t) == SearchMethodB ? 1 : 0;
  EXPECT_EQ(Tables(t), results[chosen]) << trace.name << ": the automatic search differs from its method";
  return lines;
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/search-golden-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
  }
  ~Scratch() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Loads bytes as a file of the given extension; null when it does not give a trace with samples.
  std::unique_ptr<ZeltoOtdrData> Load(const uint8_t* data, size_t size, const std::string& extension) {
    const std::string path = dir_ + "/in" + extension;
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto t = std::make_unique<ZeltoOtdrData>();
    const bool ok = DataFileRW().Load(path.c_str(), *t) == 1 && t->HasBlock() && t->Header->NumberOfData > 0;
    fs::remove(path);
    return ok ? std::move(t) : nullptr;
  }

 private:
  std::string dir_;
};

// A raw trace block as the block targets read it (zero-padded).
std::unique_ptr<ZeltoOtdrData> ParseBlock(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes(OtdrDataBlock::kSize, 0);
  std::memcpy(bytes.data(), data.data(), std::min(data.size(), bytes.size()));
  auto t = std::make_unique<ZeltoOtdrData>();
  platform::ByteReader in(bytes);
  if (!t->Block->Parse(in) || t->Header->NumberOfData == 0) return nullptr;
  return t;
}

// The search target's input: 200 header bytes, a mode byte, then raw words or a level walk.
std::unique_ptr<ZeltoOtdrData> ParseSearchInput(const std::vector<uint8_t>& data) {
  if (data.size() < OtdrHeader::kSize + 1) return nullptr;
  auto t = std::make_unique<ZeltoOtdrData>();
  platform::ByteReader in(data.data(), OtdrHeader::kSize);
  if (!t->Header->Parse(in)) return nullptr;
  const uint8_t mode = data[OtdrHeader::kSize];
  const uint8_t* rest = data.data() + OtdrHeader::kSize + 1;
  const size_t restSize = data.size() - OtdrHeader::kSize - 1;
  std::vector<uint16_t> s;
  if (mode & 1) {
    int32_t level = 30000;
    for (size_t i = 0; i < restSize && s.size() < static_cast<size_t>(kMaxSamples); ++i) {
      level = std::clamp(level + static_cast<int8_t>(rest[i]) * 16, 0, 65535);
      for (int k = 0; k < 8; ++k) {
        if (s.size() % 3 == 0) level = std::max(level - 1, 0);
        s.push_back(static_cast<uint16_t>(level));
      }
    }
  } else {
    for (size_t i = 0; i + 1 < restSize && s.size() < static_cast<size_t>(kMaxSamples); i += 2)
      s.push_back(static_cast<uint16_t>(rest[i] | (rest[i + 1] << 8)));
  }
  if (mode & 2) t->Header->NumberOfData = static_cast<uint16_t>(s.size());
  t->Sampling->SampleCount = t->Header->NumberOfData;
  std::copy(s.begin(), s.end(), t->Samples);
  return t;
}

// The extension a corpus file is read with: by its folder, or, for the targets that take any
// trace file, by its last byte as they do.
const char* const kPickedExtensions[] = {".TRA", ".TRB", ".5", ".4", "", ".WAV", ".VTD", ".SOR"};

std::vector<Trace> CorpusTraces() {
  std::vector<Trace> traces;
  Scratch scratch;
  const fs::path root = fs::path(ZELTO_SOURCE_DIR) / "fuzz" / "corpus";
  const std::map<std::string, std::function<std::string(const std::string&)>> byFolder = {
      {"sor", [](const std::string&) { return ".sor"; }},
      {"tra", [](const std::string& name) { return fs::path(name).extension().string(); }},
      {"vtd", [](const std::string&) { return ".vtd"; }},
      {"kx45", [](const std::string& name) { return name.rfind("dot5", 0) == 0 ? ".5" : ".4"; }},
      {"noext", [](const std::string&) { return ""; }},
      {"wav", [](const std::string&) { return ".wav"; }},
  };
  for (const std::string folder : {"sor", "tra", "vtd", "kx45", "noext", "wav", "master_markers", "report_calc",
                                   "trace_block", "event_entries", "search_a"}) {
    std::vector<fs::path> files;
    // Inputs that fuzzing found later (regress_*) have their own tests; they stay out of the
    // recorded set, so a new finding does not mean new figures.
    for (const auto& entry : fs::directory_iterator(root / folder))
      if (entry.path().filename().string().rfind("regress_", 0) != 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::vector<uint8_t> bytes = ReadBytes(file);
      const std::string name = folder + "/" + file.filename().string();
      std::unique_ptr<ZeltoOtdrData> t;
      if (byFolder.count(folder))
        t = scratch.Load(bytes.data(), bytes.size(), byFolder.at(folder)(file.filename().string()));
      else if (folder == "master_markers" || folder == "report_calc")
        t = bytes.empty() ? nullptr : scratch.Load(bytes.data(), bytes.size() - 1, kPickedExtensions[bytes.back() % 8]);
      else if (folder == "search_a")
        t = ParseSearchInput(bytes);
      else
        t = ParseBlock(bytes);
      if (t) traces.push_back({name, std::move(t)});
    }
  }
  return traces;
}

SyntheticTraceSetup Setup(std::vector<SyntheticEvent> events, int32_t end, double noise, int32_t fileType = 0,
                          int32_t pulse = 1000, int32_t resolution = 10000) {
  SyntheticTraceSetup s;
  s.Events = std::move(events);
  s.EndIndex = end;
  s.NoiseDb = noise;
  s.FileType = fileType;
  s.PulseWidth = pulse;
  s.Resolution = resolution;
  return s;
}

std::vector<Trace> SyntheticTraces() {
  const std::vector<SyntheticEvent> mixed = {Connector(3000, 0.3, 45.0), Splice(6000, 0.5), Splice(6500, 0.2),
                                             GainStep(9000, 0.4), Splice(12000, 1.5)};
  std::vector<std::pair<std::string, SyntheticTraceSetup>> setups;
  for (int32_t type : {0, 1, 10}) {  // as the trace formats and the benchmarks build it
    SyntheticTraceSetup s = Setup(mixed, 17000, 0.02, type);
    s.EndReturnLossDb = 14.0;
    setups.push_back({"bench trace, file type " + std::to_string(type), s});
  }
  setups.push_back({"more noise", Setup(mixed, 17000, 0.1, 1)});
  {
    SyntheticTraceSetup s = Setup(mixed, 17000, 0.3);
    s.PointMasks = {3000, 9000};
    s.Seed = 5;
    setups.push_back({"heavy noise, point masks", s});
  }
  {
    SyntheticTraceSetup s = Setup(mixed, 16000, 0.05, 10);
    s.LaunchSamples = 120;
    s.FrontMaskIndex = 150;
    setups.push_back({"launch reflection, front mask", s});
  }
  setups.push_back({"short pulse, fine spacing",
                    Setup({Splice(4000, 0.4), Connector(8000, 0.5, 40.0), Splice(8300, 0.3)}, 15000, 0.05, 1, 100, 2500)});
  setups.push_back({"long pulse, coarse spacing",
                    Setup({Splice(3000, 1.0), Connector(6000, 0.5, 35.0)}, 9000, 0.05, 1, 4000, 40000)});
  setups.push_back({"10 ns pulse", Setup({Splice(2000, 0.3), Connector(5000, 0.4, 50.0)}, 8000, 0.02, 1, 10, 1000)});
  setups.push_back({"noisy tail, no end", Setup({Splice(5000, 0.2), Splice(9000, 0.15)}, -1, 1.0, 1)});
  {
    SyntheticTraceSetup s = Setup({Splice(300, 0.2), Connector(900, 0.2, 55.0)}, 1500, 0.02, 1);
    s.SampleCount = 2000;
    setups.push_back({"2000 samples", s});
  }
  std::vector<Trace> traces;
  for (const auto& [name, setup] : setups) {
    auto t = std::make_unique<ZeltoOtdrData>();
    BuildSyntheticTrace(setup, *t);
    traces.push_back({"synthetic/" + name, std::move(t)});
  }
  for (int32_t type : {0, 1}) {
    auto t = std::make_unique<ZeltoOtdrData>();
    BuildSyntheticTrace(Setup({}, -1, 0.0, type), *t);
    std::mt19937 rng(1);
    for (int32_t i = 0; i < t->Header->NumberOfData; ++i) t->Samples[i] = static_cast<uint16_t>(rng() & 0xFFFF);
    traces.push_back({"synthetic/uniform noise, file type " + std::to_string(type), std::move(t)});
  }
  // The benchmarks' trace of method B, as a *.TRB record.
  auto b = std::make_unique<ZeltoOtdrData>();
  BuildPulseAveragedTrace(*b);
  traces.push_back({"synthetic/method B bench trace", std::move(b)});
  return traces;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(SearchResultsGolden, EveryTraceGivesTheRecordedEventsAndResults) {
  std::vector<Trace> traces = CorpusTraces();
  const size_t fromCorpus = traces.size();
  for (Trace& t : SyntheticTraces()) traces.push_back(std::move(t));
  // Each reader's seeds must load, or the comparison covers less than it says.
  EXPECT_GE(fromCorpus, 30u);

  EventAnalyzer shared;
  std::vector<std::string> got;
  for (const Trace& t : traces)
    for (const std::string& line : Figures(t, shared)) got.push_back(line);

  if (const char* out = std::getenv("SEARCH_GOLDEN_WRITE")) {
    std::ofstream file(out);
    for (const std::string& line : got) file << line << "\n";
    GTEST_SKIP() << got.size() << " lines written to " << out;
  }
  const std::vector<std::string> expected =
      ReadLines(std::string(ZELTO_SOURCE_DIR) + "/tests/analysis/data/search_results.txt");
  ASSERT_EQ(got.size(), expected.size()) << "traces or methods added or lost";
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]);
}
