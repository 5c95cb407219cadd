#include "ContentFaults.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace levelgen {
namespace {

struct Step {
  std::string key;           // empty: an index only
  std::vector<std::size_t> indices;
};

// "a[1].b" -> {a,[1]}, {b}. A part that is no plain key (a train's name with a space) ends
// the path: the line of what came before is the best there is.
std::vector<Step> stepsOf(const std::string& where) {
  std::vector<Step> out;
  std::stringstream in(where);
  std::string part;
  while (std::getline(in, part, '.')) {
    Step s;
    const std::size_t open = part.find('[');
    s.key = part.substr(0, open);
    for (char c : s.key)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return out;
    for (std::size_t at = open; at != std::string::npos && at < part.size(); at = part.find('[', at + 1)) {
      const std::size_t close = part.find(']', at);
      if (close == std::string::npos) return out;
      try {
        s.indices.push_back(std::stoul(part.substr(at + 1, close - at - 1)));
      } catch (const std::exception&) {
        return out;
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Just enough of JSON (with comments) to walk to a value.
class Scanner {
 public:
  explicit Scanner(const std::string& t) : t_(t) {}
  std::size_t pos = 0;

  void blank() {
    while (pos < t_.size()) {
      if (std::isspace(static_cast<unsigned char>(t_[pos]))) ++pos;
      else if (t_.compare(pos, 2, "//") == 0) pos = std::min(t_.size(), t_.find('\n', pos));
      else if (t_.compare(pos, 2, "/*") == 0) {
        const std::size_t end = t_.find("*/", pos + 2);
        pos = end == std::string::npos ? t_.size() : end + 2;
      }
      else return;
    }
  }
  bool at(char c) {
    blank();
    return pos < t_.size() && t_[pos] == c;
  }
  std::string string() {  // at '"'
    std::string out;
    for (++pos; pos < t_.size() && t_[pos] != '"'; ++pos) {
      if (t_[pos] == '\\') ++pos;
      if (pos < t_.size()) out += t_[pos];
    }
    ++pos;
    return out;
  }
  // Skips one value; gives up (at the end of the text) on nesting deeper than any content file's.
  void value(int depth = 0) {
    blank();
    if (pos >= t_.size()) return;
    if (depth > 200) {
      pos = t_.size();
      return;
    }
    const char c = t_[pos];
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++pos;
      while (!at(close) && pos < t_.size()) {
        const std::size_t before = pos;
        if (c == '{') {
          if (!at('"')) return;
          string();
          if (!at(':')) return;
          ++pos;
        }
        value(depth + 1);
        if (at(',')) ++pos;
        if (pos == before) return;  // text no JSON reader would take: stop here
      }
      ++pos;
    } else {
      while (pos < t_.size() && !std::strchr(",]}", t_[pos]) && !std::isspace(static_cast<unsigned char>(t_[pos]))) ++pos;
    }
  }
  // At an object: to the value of `key`.
  bool member(const std::string& key) {
    if (!at('{')) return false;
    ++pos;
    while (at('"')) {
      const std::string k = string();
      if (!at(':')) return false;
      ++pos;
      blank();
      if (k == key) return true;
      value();
      if (!at(',')) return false;
      ++pos;
    }
    return false;
  }
  // At an array: to its entry `i`.
  bool entry(std::size_t i) {
    if (!at('[')) return false;
    ++pos;
    for (std::size_t k = 0; k < i; ++k) {
      if (at(']') || pos >= t_.size()) return false;
      value();
      if (!at(',')) return false;
      ++pos;
    }
    blank();
    return !at(']');
  }
  int line() const { return 1 + static_cast<int>(std::count(t_.begin(), t_.begin() + static_cast<long>(std::min(pos, t_.size())), '\n')); }

 private:
  const std::string& t_;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int lineOf(const std::string& text, const std::string& where) {
  Scanner s(text);
  int found = 0;
  for (const Step& step : stepsOf(where)) {
    if (!step.key.empty() && !s.member(step.key)) return found;
    found = s.line();
    for (std::size_t i : step.indices) {
      if (!s.entry(i)) return found;
      found = s.line();
    }
  }
  return found;
}

std::string readableWhere(const std::string& where) {
  const std::vector<Step> steps = stepsOf(where);
  // A path the steps cannot take apart stays as it was written.
  if (steps.size() != static_cast<std::size_t>(std::count(where.begin(), where.end(), '.') + 1)) return where;
  std::string out;
  bool afterNumbered = false;
  for (const Step& step : steps) {
    const bool numbered = (step.key == "levels" || step.key == "stops") && !step.indices.empty();
    std::string part = numbered ? (step.key == "levels" ? "level " : "stop ") + std::to_string(step.indices[0] + 1)
                                : step.key;
    for (std::size_t i = numbered ? 1 : 0; i < step.indices.size(); ++i) part += "[" + std::to_string(step.indices[i]) + "]";
    if (!out.empty()) out += numbered || afterNumbered ? ", " : ".";
    out += part;
    afterNumbered = numbered;
  }
  return out;
}

namespace {
// The first list entry of a path ("levels[3]" of "levels[3].stops[2].ahead"), else its first
// key ("trees" of "trees.count").
std::string entryOf(const std::string& where) {
  const std::size_t close = where.find(']');
  return close != std::string::npos ? where.substr(0, close + 1) : where.substr(0, where.find('.'));
}
}  // namespace

bool ContentFaults::inFaultyEntry(const std::string& file, const std::string& where) const {
  const std::string entry = entryOf(where);
  for (const ContentError& e : faults_)
    if (e.file == file && (entryOf(e.where) == entry || e.where.empty())) return true;
  return false;
}

std::vector<std::string> ContentFaults::lines() const {
  std::map<std::string, std::string> texts;
  std::vector<std::string> out;
  for (const ContentError& e : faults_) {
    if (e.file.empty()) {
      out.push_back(e.what());
      continue;
    }
    if (!texts.count(e.file)) texts[e.file] = readFile(dir_ + "/" + e.file);
    const int line = e.where.empty() ? 0 : lineOf(texts[e.file], e.where);
    out.push_back(e.file + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                  (e.where.empty() ? "" : readableWhere(e.where) + ": ") + e.what_);
  }
  return out;
}

void ContentFaults::throwIfAny() const {
  if (faults_.empty()) return;
  std::string all;
  for (const std::string& l : lines()) all += (all.empty() ? "" : "\n") + l;
  throw ContentError(all);
}

}  // namespace levelgen
