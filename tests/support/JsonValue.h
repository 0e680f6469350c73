// A small JSON reader for the reference values of the fixtures: objects, arrays, strings (UTF-8, with
// \u escapes), numbers, booleans and null.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  bool Has(const std::string& key) const;
  // The member with that key; a shared null value when there is none.
  const JsonValue& operator[](const std::string& key) const;
  const JsonValue& operator[](size_t index) const { return items.at(index); }
  size_t size() const { return kind == Kind::Array ? items.size() : members.size(); }
  long long Int() const { return static_cast<long long>(number); }
};

// Throws std::runtime_error on malformed input.
JsonValue ParseJson(const std::string& text);
