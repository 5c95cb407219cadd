/*
 * Reads one JSON file into a tree and hands out its values by key, checked for presence and type.
 * The getters for required values go through need(), which returns a reference into the caller's
 * tree, and report a fault through fail(), which throws, so the code after a check can rely on it.
 * Callers pass down `where`, the path of the entry, and field() and at() extend it to name the
 * value at fault. The object holds just the file's name: the tree belongs to the caller and must
 * outlive the references taken from it.
 */
#include "ContentFile.h"
#include "NameCheck.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace levelgen {

std::string at(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

std::string ContentFile::field(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

void ContentFile::fail(const std::string& where, const std::string& what) const {
  throw ContentError(name_, where, what);
}

// nullopt means the file could not be opened. One that opens but is empty or malformed is a fault,
// thrown with an empty `where` since it concerns the whole file.
std::optional<ContentFile::Json> ContentFile::loadIfPresent(const std::string& dir) const {
  std::ifstream in(dir + "/" + name_);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    fail("", e.what());
  }
}

ContentFile::Json ContentFile::load(const std::string& dir) const {
  std::optional<Json> j = loadIfPresent(dir);
  if (!j) fail("", "cannot be read");
  return std::move(*j);
}

// A value that is no object passes here: need() refuses it when a key is read from it.
void ContentFile::only(const Json& j, const std::string& where, std::initializer_list<const char*> known) const {
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) fail(field(where, it.key()), "unknown field");
  }
}

// The fault names the parent entry, as a missing key has no place of its own in the file.
const ContentFile::Json& ContentFile::need(const Json& j, const std::string& key, const std::string& where) const {
  if (!j.is_object() || !j.contains(key)) fail(where, "missing \"" + key + "\"");
  return j.at(key);
}

const ContentFile::Json& ContentFile::list(const Json& j, const std::string& key, const std::string& where) const {
  const Json& v = need(j, key, where);
  if (!v.is_array()) fail(field(where, key), "not a list");
  return v;
}

double ContentFile::number(const Json& j, const std::string& key, const std::string& where) const {
  const Json& v = need(j, key, where);
  if (!v.is_number()) fail(field(where, key), "not a number");
  return v.get<double>();
}

// The fallback stands in for an absent key alone; a key that is present with null or a string
// still fails.
double ContentFile::number(const Json& j, const std::string& key, const std::string& where, double fallback) const {
  return j.is_object() && j.contains(key) ? number(j, key, where) : fallback;
}

int ContentFile::integer(const Json& j, const std::string& key, const std::string& where) const {
  const Json& v = need(j, key, where);
  // 3.0 is refused too, being stored as a floating-point number. Unsigned values are compared
  // unsigned: 18446744073709551615 read as signed would become -1 and pass.
  if (!v.is_number_integer()) fail(field(where, key), "not a whole number");
  // Read wide first: 4294967297 must not pass as 1.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > INT_MAX
                             : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
    fail(field(where, key), "is too large");
  return v.get<int>();
}

std::string ContentFile::text(const Json& j, const std::string& key, const std::string& where) const {
  const Json& v = need(j, key, where);
  if (!v.is_string()) fail(field(where, key), "not a string");
  return v.get<std::string>();
}

std::string ContentFile::name(const Json& j, const std::string& key, const std::string& where) const {
  const std::string n = text(j, key, where);
  if (n.empty()) fail(field(where, key), "is empty");
  checkName(*this, field(where, key), n);  // control characters, and what no font draws
  // Bytes of the form 10xxxxxx continue a character, so "é" (C3 A9) counts as 1 towards kMaxName,
  // not 2.
  std::size_t characters = 0;
  for (unsigned char c : n)
    if ((c & 0xC0) != 0x80) ++characters;  // UTF-8: count what starts a character
  if (characters > kMaxName)
    fail(field(where, key), "is " + std::to_string(characters) + " characters long; at most " + std::to_string(kMaxName));
  return n;
}

std::string ContentFile::text(const Json& j, const std::string& key, const std::string& where,
                              const std::string& fallback) const {
  return j.is_object() && j.contains(key) ? text(j, key, where) : fallback;
}

bool ContentFile::flag(const Json& j, const std::string& key, const std::string& where) const {
  if (!j.is_object() || !j.contains(key)) return false;
  if (!j.at(key).is_boolean()) fail(field(where, key), "not true or false");
  return j.at(key).get<bool>();
}

}  // namespace levelgen
