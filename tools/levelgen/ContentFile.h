#pragma once
// One designer-written JSON file of content/, read with comments allowed. Every fault throws
// a ContentError naming the file and the entry; ContentFaults gathers them and finds the line.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Content.h"

namespace levelgen {

// "list[i]", the name of a list entry in error messages.
std::string at(const std::string& list, std::size_t i);

class ContentFile {
 public:
  using Json = nlohmann::json;

  explicit ContentFile(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  [[noreturn]] void fail(const std::string& where, const std::string& what) const;

  Json load(const std::string& dir) const;
  // For a file the designer may leave out: every key of it has a default.
  std::optional<Json> loadIfPresent(const std::string& dir) const;

  // A key the reader does not know is refused: a misspelt one would be ignored silently.
  void only(const Json& j, const std::string& where, std::initializer_list<const char*> known) const;

  const Json& need(const Json& j, const std::string& key, const std::string& where) const;
  const Json& list(const Json& j, const std::string& key, const std::string& where) const;
  double number(const Json& j, const std::string& key, const std::string& where) const;
  double number(const Json& j, const std::string& key, const std::string& where, double fallback) const;
  int integer(const Json& j, const std::string& key, const std::string& where) const;
  std::string text(const Json& j, const std::string& key, const std::string& where) const;
  std::string text(const Json& j, const std::string& key, const std::string& where,
                   const std::string& fallback) const;
  bool flag(const Json& j, const std::string& key, const std::string& where) const;  // false when left out
  // A name a player reads (a train, a station, a figure): not empty, at most kMaxName
  // characters, no control characters (checkName, which also warns of what no font draws).
  static constexpr std::size_t kMaxName = 40;
  std::string name(const Json& j, const std::string& key, const std::string& where) const;

  // Between `minSize` and N numbers; the ones left out are `fill`.
  template <std::size_t N>
  std::array<double, N> values(const Json& v, const std::string& where, std::size_t minSize = N,
                               double fill = 0.0) const {
    if (!v.is_array() || v.size() < minSize || v.size() > N) fail(where, "wrong number of values");
    std::array<double, N> out{};
    out.fill(fill);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) fail(where, "not a number");
      out[i] = v[i].get<double>();
    }
    return out;
  }
  template <std::size_t N>
  std::array<double, N> vec(const Json& j, const std::string& key, const std::string& where,
                            std::size_t minSize = N, double fill = 1.0) const {
    return values<N>(need(j, key, where), field(where, key), minSize, fill);
  }

  // "where.key", or just "key" at the top of the file.
  static std::string field(const std::string& where, const std::string& key);

 private:
  std::string name_;
};

}  // namespace levelgen
