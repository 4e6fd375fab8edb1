#include "core/UpdateBroadcast.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GlobalFixture.h"

namespace {

// Writes "<name>:<code>" into a shared log for each code it receives; a test may give it a
// reaction to run after logging.
class RecordingReceiver final : public UpdateReceiver {
 public:
  RecordingReceiver(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void UpdateView(int32_t code) override {
    log_.push_back(name_ + ":" + std::to_string(code));
    if (react) react(code);
  }
  std::function<void(int32_t)> react;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class UpdateBroadcast : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    const char* names[ReceiverKindCount] = {"frame", "client", "trace", "marker", "overview",
                                            "events", "report", "both", "masterD", "masterM"};
    for (int32_t k = 0; k < ReceiverKindCount; ++k) receivers_.emplace_back(names[k], log_);
  }
  void TearDown() override {
    for (int32_t k = 0; k < ReceiverKindCount; ++k) SetUpdateReceiver(k, nullptr);
    GlobalFixture::TearDown();
  }
  void Open(int32_t kind) { SetUpdateReceiver(kind, &receivers_[kind]); }
  void OpenAll() {
    for (int32_t k = 0; k < ReceiverKindCount; ++k) Open(k);
  }

  std::vector<std::string> log_;
  std::vector<RecordingReceiver> receivers_;
};

TEST_F(UpdateBroadcast, ReachesEveryOpenReceiverInOrder) {
  OpenAll();
  Lib().BroadcastUpdate(UpdTraceList);
  // The master windows hear of a code only through the report controller.
  const std::vector<std::string> expected = {"frame:18",  "client:18", "trace:18",  "marker:18",
                                             "overview:18", "events:18", "report:18", "both:18"};
  EXPECT_EQ(log_, expected);
}

TEST_F(UpdateBroadcast, SkipsReceiversThatAreNotOpen) {
  Open(ReceiverFrame);
  Open(ReceiverMdiClient);
  Open(ReceiverReportFlow);
  Lib().BroadcastUpdate(UpdColor);
  EXPECT_EQ(log_, (std::vector<std::string>{"frame:0", "client:0", "report:0"}));
  log_.clear();
  SetUpdateReceiver(ReceiverKindCount, &receivers_[0]);  // no such kind: ignored
  EXPECT_EQ(GetUpdateReceiver(ReceiverKindCount), nullptr);
  EXPECT_EQ(GetUpdateReceiver(-1), nullptr);
  for (int32_t k = 0; k < ReceiverKindCount; ++k) SetUpdateReceiver(k, nullptr);
  Lib().BroadcastUpdate(UpdColor);  // nobody open: nothing happens
  EXPECT_TRUE(log_.empty());
}

TEST_F(UpdateBroadcast, ClosingViewDoesNotHearItsOwnClosingCode) {
  OpenAll();
  // The trace view clears its reference in its clean-up step, then its destructor broadcasts.
  SetUpdateReceiver(ReceiverTraceView, nullptr);
  Lib().BroadcastUpdate(UpdTraceViewClosed);
  EXPECT_EQ(log_, (std::vector<std::string>{"frame:24", "client:24", "marker:24", "overview:24", "events:24",
                                            "report:24", "both:24"}));
}

TEST_F(UpdateBroadcast, NestedBroadcastRunsToItsEndFirst) {
  OpenAll();
  // The client answers a language change by rebuilding, which itself broadcasts a colour
  // change; the outer broadcast then goes on with the trace view.
  receivers_[ReceiverMdiClient].react = [this](int32_t code) {
    if (code == UpdLanguage) Lib().BroadcastUpdate(UpdColor);
  };
  SetUpdateReceiver(ReceiverMarkerView, nullptr);
  SetUpdateReceiver(ReceiverBothEnds, nullptr);
  Lib().BroadcastUpdate(UpdLanguage);
  const std::vector<std::string> expected = {
      "frame:8",   "client:8", "frame:0", "client:0", "trace:0", "overview:0", "events:0", "report:0",
      "trace:8",   "overview:8", "events:8", "report:8"};
  EXPECT_EQ(log_, expected);
}

TEST_F(UpdateBroadcast, ReceiverClosedDuringTheBroadcastIsNotCalled) {
  OpenAll();
  // The trace view closes the overview when it hears of the trace list; the broadcast that is
  // running must not reach the closed overview.
  receivers_[ReceiverTraceView].react = [this](int32_t code) {
    if (code != UpdTraceList) return;
    SetUpdateReceiver(ReceiverOverview, nullptr);
    Lib().BroadcastUpdate(UpdOverviewClosed);
  };
  Lib().BroadcastUpdate(UpdTraceList);
  const std::vector<std::string> expected = {
      "frame:18",  "client:18", "trace:18",  "frame:23", "client:23", "trace:23", "marker:23", "events:23",
      "report:23", "both:23",   "marker:18", "events:18", "report:18", "both:18"};
  EXPECT_EQ(log_, expected);
}

}  // namespace
