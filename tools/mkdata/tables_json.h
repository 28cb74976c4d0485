#pragma once
// Reading content sources: JSON fields into record fields with range checks, and
// writing the installation's files. Every error names the source file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/array2.h"

namespace mkdata {
namespace fs = std::filesystem;
using nlohmann::json;

// "content/tables/weapons.json: <what>"
[[noreturn]] void SourceFail(const fs::path& file, const std::string& what);

json LoadJson(const fs::path& file);
std::string LoadText(const fs::path& file);
void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes);

// One record of a source file, for field reads that report where they failed.
struct SourceRecord {
  const fs::path& File;
  const json& Node;
  std::string Where;  // "record 3" or "event 12"

  [[noreturn]] void Fail(const std::string& what) const {
    SourceFail(File, Where.empty() ? what : Where + ": " + what);
  }
  bool Has(const char* key) const { return Node.is_object() && Node.contains(key); }
  // Optional fields keep their defaults when absent, so a misspelt one must not pass.
  void Known(std::initializer_list<std::string_view> keys) const {
    if (!Node.is_object()) Fail("must be an object");
    for (const auto& item : Node.items())
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
        Fail("unknown field \"" + item.key() + "\"");
  }

  template <class T>
  void Number(const json& v, const std::string& name, T& out) const {
    if (!v.is_number()) Fail(name + " is not a number");
    if constexpr (std::is_floating_point_v<T>) {
      out = v.get<T>();
    } else {
      if (!v.is_number_integer()) Fail(name + " is not a whole number");
      const long long n = v.get<long long>();
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        Fail(name + " = " + std::to_string(n) + " does not fit its field");
      out = static_cast<T>(n);
    }
  }
  void Value(const json& v, const std::string& name, std::string& out) const {
    if (!v.is_string()) Fail(name + " is not a text");
    out = v.get<std::string>();
  }
  void Value(const json& v, const std::string& name, bool& out) const {
    if (!v.is_boolean()) Fail(name + " is not true or false");
    out = v.get<bool>();
  }
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void Value(const json& v,
                                                                           const std::string& name,
                                                                           T& out) const {
    Number(v, name, out);
  }
  template <class T, std::size_t N>
  void Value(const json& v, const std::string& name, std::array<T, N>& out) const {
    if (!v.is_array() || v.size() != N)
      Fail(name + " must be a list of " + std::to_string(N) + " values");
    for (std::size_t i = 0; i < N; ++i) Value(v[i], name + "[" + std::to_string(i) + "]", out[i]);
  }
  // Written as N2 rows of N1 values: row j holds A(0, j) ... A(N1 - 1, j).
  template <class T, std::size_t N1, std::size_t N2>
  void Value(const json& v, const std::string& name, Array2<T, N1, N2>& out) const {
    if (!v.is_array() || v.size() != N2)
      Fail(name + " must be " + std::to_string(N2) + " rows of " + std::to_string(N1));
    for (std::size_t j = 0; j < N2; ++j) {
      if (!v[j].is_array() || v[j].size() != N1)
        Fail(name + " row " + std::to_string(j) + " must hold " + std::to_string(N1) + " values");
      for (std::size_t i = 0; i < N1; ++i)
        Value(v[j][i], name + "(" + std::to_string(i) + "," + std::to_string(j) + ")", out(i, j));
    }
  }

  // A required field.
  template <class T>
  void Field(const char* key, T& out) const {
    if (!Has(key)) Fail(std::string("missing field ") + key);
    Value(Node[key], key, out);
  }
  // A field that keeps its default when absent.
  template <class T>
  void Optional(const char* key, T& out) const {
    if (Has(key)) Value(Node[key], key, out);
  }
  template <class T>
  void Range(const char* key, T value, long long lo, long long hi) const {
    if (static_cast<long long>(value) < lo || static_cast<long long>(value) > hi)
      Fail(std::string(key) + " = " + std::to_string(static_cast<long long>(value)) + " outside " +
           std::to_string(lo) + "-" + std::to_string(hi));
  }
  // The same with the value held to lo-hi (an absent optional one keeps its default, which
  // must lie there too).
  template <class T>
  void Field(const char* key, T& out, long long lo, long long hi) const {
    Field(key, out);
    Range(key, out, lo, hi);
  }
  template <class T>
  void Optional(const char* key, T& out, long long lo, long long hi) const {
    Optional(key, out);
    Range(key, out, lo, hi);
  }
};

// The JSON list under key, with exactly count entries (or at least count when atLeast).
// \dat\dat\data006.dlq from content/talk/talk.txt (talk.cpp).
void WriteTalk(const fs::path& content, const fs::path& dat);

// The display width of a UTF-8 text in half-width units (full-width characters count 2).
int TextWidth(const std::string& utf8);

const json& RecordList(const fs::path& file, const json& root, const char* key, std::size_t count,
                       bool atLeast = false);

}  // namespace mkdata
