// Command tables and the enabling rule, on plain classes: no window, no Qt.
#include "platform/ResponseTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CommandEnabler;
using platform::ResponseTable;

struct Base {
  virtual ~Base() = default;
  std::vector<std::string> log;
  void CmBaseOnly() { log.push_back("base-only"); }
  void CmShadowed() { log.push_back("base-shadowed"); }
  void CeGreyInBase(CommandEnabler& ce) { ce.Enable(false); }
  static const ResponseTable<Base>& Responses() {
    static const ResponseTable<Base> table({
        {50, &Base::CmBaseOnly},
        {51, &Base::CmShadowed},
        {52, &Base::CmBaseOnly, &Base::CeGreyInBase},  // the derived class adds only a check
    });
    return table;
  }
};

struct Client : Base {
  bool state = false;
  void CmPlain() { log.push_back("plain"); }
  void CmWithId(int32_t id) { log.push_back("id " + std::to_string(id)); }
  void CmShadowed() { log.push_back("client-shadowed"); }
  void CeOnState(CommandEnabler& ce) { ce.Enable(state); }
  void CeCheckOnly(CommandEnabler& ce) { ce.SetCheck(state); }
  void CeEnableAlways(CommandEnabler& ce) { ce.Enable(true); }
  static const ResponseTable<Client>& Responses() {
    static const ResponseTable<Client> table(
        {
            {10, &Client::CmPlain},                            // handler, no enabler
            {11, &Client::CmPlain, &Client::CeOnState},        // handler and enabler
            {12, &Client::CmWithId, &Client::CeCheckOnly},     // enabler only checks
            {13, nullptr, &Client::CeEnableAlways},            // enabler without handler
            {14, &Client::CmWithId},
            {51, &Client::CmShadowed},
            {52, nullptr, &Client::CeCheckOnly},
        },
        Base::Responses());
    return table;
  }
};

// Another class on the same route, with a handler where the client has only an enabler.
// Polymorphic like the windows that carry tables.
struct Later {
  virtual ~Later() = default;
  int32_t runs = 0;
  void Cm() { ++runs; }
  static const ResponseTable<Later>& Responses() {
    static const ResponseTable<Later> table({{13, &Later::Cm}});
    return table;
  }
};

// What one enabler route over a single object answers.
struct Outcome {
  bool known;
  bool enabled;
  bool checkSet;
  bool checked;
};
Outcome Ask(Client& c, int32_t id) {
  CommandEnabler ce(id);
  const bool known = Client::Responses().Enable(c, ce);
  return Outcome{known, ce.Enabled(), ce.CheckSet(), ce.Checked()};
}

TEST(PlatformResponseTable, EnablingRuleForEachKindOfRow) {
  struct Case {
    int32_t id;
    bool state;
    Outcome expected;
  };
  const Case kCases[] = {
      {10, false, {true, true, false, false}},   // a handler without enabler is enabled
      {11, false, {true, false, false, false}},  // the enabler greys it
      {11, true, {true, true, false, false}},
      {12, false, {true, true, true, false}},    // check-only stays enabled, unchecked
      {12, true, {true, true, true, true}},      // check-only stays enabled, checked
      {13, true, {true, false, false, false}},   // no handler: grey, whatever the enabler says
      {99, true, {false, false, false, false}},  // nobody knows the id: grey
      {50, false, {true, true, false, false}},   // found in the base table
  };
  for (const Case& c : kCases) {
    Client client;
    client.state = c.state;
    const Outcome got = Ask(client, c.id);
    EXPECT_EQ(got.known, c.expected.known) << c.id;
    EXPECT_EQ(got.enabled, c.expected.enabled) << c.id << " state " << c.state;
    EXPECT_EQ(got.checkSet, c.expected.checkSet) << c.id;
    EXPECT_EQ(got.checked, c.expected.checked) << c.id;
  }
}

TEST(PlatformResponseTable, BaseEnablerIsAskedWhenTheDerivedOneOnlyChecks) {
  // Row 52: the derived enabler sets the check; the base enabler then greys the item.
  Client client;
  client.state = true;
  CommandEnabler ce(52);
  ASSERT_TRUE(Client::Responses().Enable(client, ce));
  EXPECT_TRUE(ce.Checked());
  EXPECT_TRUE(ce.HasHandler());
  // CeCheckOnly does not decide, so the base's CeGreyInBase is asked and greys it.
  EXPECT_FALSE(ce.Enabled());
}

TEST(PlatformResponseTable, DispatchRunsTheFirstHandlerOfTheChain) {
  Client client;
  EXPECT_TRUE(Client::Responses().Dispatch(client, 10));
  EXPECT_TRUE(Client::Responses().Dispatch(client, 14));
  EXPECT_TRUE(Client::Responses().Dispatch(client, 51));  // the derived row hides the base's
  EXPECT_TRUE(Client::Responses().Dispatch(client, 50));  // only in the base
  EXPECT_FALSE(Client::Responses().Dispatch(client, 13)); // an enabler is no handler
  EXPECT_FALSE(Client::Responses().Dispatch(client, 99));
  const std::vector<std::string> expected = {"plain", "id 14", "client-shadowed", "base-only"};
  EXPECT_EQ(client.log, expected);
}

TEST(PlatformResponseTable, FirstDecidingEnablerAlongARouteWins) {
  // Two objects on one route: the first that decides stops the others; a handler anywhere
  // along the route counts.
  Client first;
  Client second;
  first.state = true;
  second.state = false;
  CommandEnabler ce(11);
  Client::Responses().Enable(first, ce);
  if (!ce.Decided()) Client::Responses().Enable(second, ce);
  EXPECT_TRUE(ce.Enabled());

  CommandEnabler onlyLater(13);  // the first has only an enabler, the second a handler
  Later later;
  Client::Responses().Enable(first, onlyLater);
  Later::Responses().Enable(later, onlyLater);
  EXPECT_TRUE(onlyLater.Enabled());
}

}  // namespace
