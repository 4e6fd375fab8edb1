// A class's table of commands: id -> handler, with an optional enabler, chained to the table
// of a base class, which is searched when this one has no row for an id.
//
//   const platform::ResponseTable<Client>& Client::Responses() {
//     static const platform::ResponseTable<Client> table({
//         {10022, &Client::CmFileOpen, &Client::CeFileOpen},
//         {10053, &Client::CmSelectTrace, &Client::CeSelectTrace},  // handler given the id
//         {10025, nullptr, &Client::CeFileSave},                    // enabler only: greyed
//     }, Base::Responses());
//     return table;
//   }
//   bool Client::EvCommand(int32_t id) { return Responses().Dispatch(*this, id); }
//   void Client::EvCommandEnable(platform::CommandEnabler& ce) { Responses().Enable(*this, ce); }
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/CommandEnabler.h"

namespace platform {

template <class T>
class ResponseTable {
 public:
  using Handler = void (T::*)();
  using IdHandler = void (T::*)(int32_t id);
  using Enabler = void (T::*)(CommandEnabler& ce);

  struct Entry {
    Entry(int32_t commandId, Handler h, Enabler e = nullptr) : id(commandId), handler(h), enabler(e) {}
    Entry(int32_t commandId, IdHandler h, Enabler e = nullptr) : id(commandId), idHandler(h), enabler(e) {}
    Entry(int32_t commandId, std::nullptr_t, Enabler e) : id(commandId), enabler(e) {}

    int32_t id;
    Handler handler = nullptr;
    IdHandler idHandler = nullptr;
    Enabler enabler = nullptr;

    bool HasHandler() const { return handler != nullptr || idHandler != nullptr; }
  };

  explicit ResponseTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  // base must outlive this table (tables are function-local statics).
  template <class Base>
  ResponseTable(std::initializer_list<Entry> entries, const ResponseTable<Base>& base) : entries_(entries) {
    static_assert(std::is_base_of_v<Base, T>, "a table chains to a base class's table");
    baseDispatch_ = [&base](T& self, int32_t id) { return base.Dispatch(self, id); };
    baseEnable_ = [&base](T& self, CommandEnabler& ce) { return base.Enable(self, ce); };
  }

  // Runs the handler of id; false when neither this table nor its bases has one.
  bool Dispatch(T& self, int32_t id) const {
    for (const Entry& e : entries_) {
      if (e.id != id || !e.HasHandler()) continue;
      if (e.handler) {
        (self.*e.handler)();
      } else {
        (self.*e.idHandler)(id);
      }
      return true;
    }
    return baseDispatch_ && baseDispatch_(self, id);
  }

  // Notes a handler for the enabler's id and asks the first enabler of the chain, unless an
  // enabler earlier on the route has decided already. True when the chain knows the id.
  bool Enable(T& self, CommandEnabler& ce) const {
    bool known = false;
    for (const Entry& e : entries_) {
      if (e.id != ce.Id()) continue;
      known = true;
      if (e.HasHandler()) ce.NoteHandler();
      if (e.enabler && !ce.Decided()) (self.*e.enabler)(ce);
      break;
    }
    if (baseEnable_ && baseEnable_(self, ce)) known = true;
    return known;
  }

 private:
  std::vector<Entry> entries_;
  std::function<bool(T&, int32_t)> baseDispatch_;
  std::function<bool(T&, CommandEnabler&)> baseEnable_;
};

}  // namespace platform
