#pragma once
// Every fault of a levelgen run, gathered instead of stopping at the first: each reader runs
// its entries through collect(), so one broken entry skips that entry only. The report gives
// each fault one line, "FILE:LINE: level 13, stop 3, side: what", with the line of the entry in
// the file and levels and stops counted from 1 as the game counts them.
#include <string>
#include <vector>

#include "Content.h"

namespace levelgen {

class ContentFaults {
 public:
  explicit ContentFaults(std::string dir) : dir_(std::move(dir)) {}

  // Runs `step`; a ContentError it throws is kept and false returned.
  template <class F> bool collect(F&& step) {
    try {
      step();
      return true;
    } catch (const ContentError& e) {
      add(e);
      return false;
    }
  }
  void add(const ContentError& e) { faults_.push_back(e); }
  bool empty() const { return faults_.empty(); }
  // Whether the entry that `where` lies in ("paths[0]" of "paths[0].segments[1].radius", or
  // a top-level key) has a fault already: a half-read entry's defaults are no fault of its own.
  bool inFaultyEntry(const std::string& file, const std::string& where) const;
  std::size_t size() const { return faults_.size(); }

  std::vector<std::string> lines() const;
  // One ContentError holding every line, one per fault; nothing when there is none.
  void throwIfAny() const;

 private:
  std::string dir_;
  std::vector<ContentError> faults_;
};

// "levels[12].stops[2].side" as a designer reads it: "level 13, stop 3, side".
std::string readableWhere(const std::string& where);
// The line (from 1) where the value at `where` starts in the JSON text (comments allowed), or
// of the nearest enclosing value found; 0 when not even the first step is there.
int lineOf(const std::string& text, const std::string& where);

}  // namespace levelgen
