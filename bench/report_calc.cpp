// The automatic calculation of a 1000-core cable measured both ways: 2000 trace files of 20000
// samples, each loaded, searched, given the master's events and measured, by the Reference
// Distance and the Marker Editing method, on traces of either search method, step by step on
// one thread and by the workers of the parallel runner.
//
// Target: the whole cable under 0.5 s on 8 cores, at most 0.5 ms of CPU per trace.
//
// Rows are Calc/<master method>/<search method>/threads:<n>; "CPU per trace" is the process's
// CPU time (all threads) divided by the 2000 traces.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TraceFiles.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "report/ReportCalculation.h"
#include "report/ReportData.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kCores = 1000;
constexpr int32_t kEnd = 17000;

// A 17 km fibre seen from either end: a connector, splices and a gain step, a reflective end.
SyntheticTraceSetup Fibre(int32_t site, bool methodA) {
  SyntheticTraceSetup s;
  auto at = [site](int32_t index) { return site == 0 ? index : kEnd - index; };
  s.Events = {Connector(at(3000), 0.3, 45.0), Splice(at(6000), 0.5), Splice(at(9500), 0.2),
              GainStep(at(12000), 0.4)};
  if (site == 1) std::reverse(s.Events.begin(), s.Events.end());
  s.EndIndex = kEnd;
  s.EndReturnLossDb = 14.0;
  s.NoiseDb = 0.02;
  s.NoiseFloorDb = 5.0;
  s.Seed = static_cast<uint32_t>(site + 1);
  if (methodA) s.FrontMaskIndex = 40;  // a masked launch: search method A
  return s;
}

std::vector<uint8_t> TraceFileBytes(const std::string& dir, int32_t site, bool methodA) {
  const std::string path = dir + "/model.VTD";
  ZeltoOtdrData t;
  BuildSyntheticTrace(Fibre(site, methodA), t);
  DataFileRW rw;
  std::vector<uint8_t> bytes;
  if (rw.Save(path.c_str(), t) != 1 || platform::ReadWholeFile(path.c_str(), bytes, 1 << 24) != platform::ReadResult::Ok) {
    std::fprintf(stderr, "cannot make %s\n", path.c_str());
    std::exit(1);
  }
  return bytes;
}

// The cable's files (made once per run in /tmp/zelto-calc-*, removed at exit) and a report of
// it for each search method.
class Cable {
 public:
  static Cable& Get() {
    static Cable cable;
    return cable;
  }
  ReportData& Report(bool methodA) { return *reports_[methodA ? 1 : 0]; }

 private:
  Cable() {
    char pattern[] = "/tmp/zelto-calc-XXXXXX";
    if (!mkdtemp(pattern)) std::exit(1);
    dir_ = pattern;
    for (bool methodA : {false, true}) {
      auto r = std::make_unique<ReportData>();
      r->NumberOfCore = kCores;
      r->SetMeasMode(1);
      r->SetFileType(10);
      r->SetAnalysisSpliceLoss(100);
      r->SetAnalysisReturnLoss(50000);
      r->SetAnalysisEndOfFiber(3000);
      r->SetBackscatterLevel(50000);
      for (int32_t site = 0; site < 2; ++site) {
        const std::string folder = dir_ + (methodA ? "/A" : "/B") + std::to_string(site + 1);
        platform::MakeDirectory(folder.c_str());
        r->SetSiteDirectory(site, folder.c_str());
        const std::vector<uint8_t> bytes = TraceFileBytes(dir_, site, methodA);
        for (int32_t core = 0; core < kCores; ++core) {
          char name[16];
          std::snprintf(name, sizeof name, "F%04d", core + 1);
          r->SetDataFileName(site, core, name);
          const std::string path = JoinTracePath(folder.c_str(), name, 10);
          FILE* f = std::fopen(path.c_str(), "wb");
          if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::exit(1);
        }
        // The reference trace of the site, as the master window leaves it.
        ZeltoOtdrData* ref = r->GetRefTrace(site);
        if (!r->LoadAnalysedTrace(site, 0, *ref, nullptr)) std::exit(1);
      }
      // The master of both methods: the reference events' distances.
      const ZeltoOtdrData& ref = *r->GetRefTrace(0);
      const double k = ZeltoOtdrData::GetDistanceFactor(ref.GetIor());
      r->SetEventNum(ref.EventCount - 2);
      for (int32_t j = 0; j + 1 < ref.EventCount; ++j) {
        MasterEventData& ev = r->Event[j];
        ev.Init();
        ev.Distance[0] = static_cast<int32_t>(k * ref.Events[j + 1].Position);
        ev.Distance[1] = static_cast<int32_t>(k * r->GetRefTrace(1)->Events[j + 1].Position);
        ev.End[0] = j + 2 == ref.EventCount ? 1 : 0;
      }
      reports_.push_back(std::move(r));
    }
  }
  ~Cable() { std::filesystem::remove_all(dir_); }

  std::string dir_;
  std::vector<std::unique_ptr<ReportData>> reports_;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void Calc(benchmark::State& state, int32_t masterMethod, bool methodA) {
  ReportData& r = Cable::Get().Report(methodA);
  r.SetMasterMode(0, masterMethod);
  const MasterFileData master = r;
  const int32_t threads = static_cast<int32_t>(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    static_cast<MasterFileData&>(r) = master;  // the Marker Editing method reorders the flags
    const double before = ProcessCpuSeconds();
    ReportCalculation calc(r);
    calc.Start(threads);
    while (calc.Step()) {
    }
    cpu += ProcessCpuSeconds() - before;
  }
  state.counters["CPU per trace (ms)"] = cpu * 1e3 / (2.0 * kCores * static_cast<double>(state.iterations()));
  state.counters["usable cores"] = [&] {
    int32_t n = 0;
    for (int32_t core = 0; core < kCores; ++core) n += r.GetCoreUsable(core);
    return n;
  }();
}

const int kRegistered = [] {
  Cable::Get();  // the files are made before any timing
  struct Row {
    const char* name;
    int32_t masterMethod;
    bool methodA;
  };
  for (const Row& row : {Row{"Calc/ReferenceDistance/B", 0, false}, Row{"Calc/ReferenceDistance/A", 0, true},
                         Row{"Calc/MarkerEditing/B", 1, false}, Row{"Calc/MarkerEditing/A", 1, true}})
    benchmark::RegisterBenchmark(row.name, Calc, row.masterMethod, row.methodA)
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(8)
        ->Iterations(1)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
