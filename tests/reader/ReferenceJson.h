// A small JSON reader for the reference values of the fixtures: objects keep their key order, numbers
// stay as their text, strings are UTF-8.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct JsonValue {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  std::string text;  // String: the value; Number: its text; Bool: "true" or "false"
  std::vector<JsonValue> items;                             // Array
  std::vector<std::pair<std::string, JsonValue>> members;   // Object

  // The member called key, or a Null value.
  const JsonValue& operator[](const std::string& key) const;
  bool IsNull() const { return kind == Null; }
  long long AsInt() const { return std::stoll(text); }
};

// Parses a whole JSON document; throws std::runtime_error on malformed text.
JsonValue ParseJson(const std::string& text);
