// The host's filter side for one registered filter effect: it writes the
// items' values (each item's own default unless a case names it) and makes
// processing calls with a FILTER_PROC_VIDEO of its own, on an object or a
// filter object, lending the object's picture as R, G, B, A bytes. Calls may
// come from any thread, each with a picture of its own.
#ifndef QIRO_TESTS_WINE64_FILTER_DRIVER_H
#define QIRO_TESTS_WINE64_FILTER_DRIVER_H

#include <map>
#include <string>
#include <vector>

#include "tests/wine64/effect_runner.h"
#include "tests/wine64/host2_records.h"

namespace host2 {

// Item values by the item's name: a track's number, a check's 0 or 1.
using ItemValues = std::map<std::wstring, double>;

struct FilterCall {
  bool result = false;
  int gets = 0, sets = 0;
  std::string fault;  // a call the host would refuse, or ""
};

// Every track's and check's value in the table now: at registration, the
// plug-in's defaults.
ItemValues item_values(const FilterPluginTable* table);

class FilterDriver {
 public:
  FilterDriver(const FilterPluginTable* table, const ItemValues& defaults) : table_(table), defaults_(defaults) {}
  const FilterPluginTable* table() const { return table_; }
  // The items in order: type and name.
  std::vector<std::pair<std::wstring, std::wstring>> items() const;
  // A track's or check's value as the plug-in defined it.
  double default_of(const std::wstring& name) const;
  // Every track and check written, as the host does before each call.
  void set(const ItemValues& values) const;
  // One processing call on the picture, which it changes in place.
  FilterCall call(ObjectImage& image, bool filter_object = false) const;

 private:
  const FilterPluginTable* table_;
  ItemValues defaults_;
};

}  // namespace host2

#endif
