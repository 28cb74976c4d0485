/*
 * Turns JSON sprite descriptions into canvases. LoadSpriteBook reads the file and hands the parsed
 * tree to ParseSpriteBook, which builds the palette first because ParseGrid looks up the
 * characters of each row in it. Bad input ends in a DataError, and the `where` text passed down
 * grows at each level, so a message can name the file, the sprite and the row. A book is returned
 * only once all its sprites have parsed.
 */
#pragma once
// Character-grid sprites: a palette of one-character names and rows of those characters.
// "." and " " are transparent. Header-only so that the tests can feed it broken recipes.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "common/data_error.h"
#include "tools/mkdata/art_canvas.h"

namespace mkdata::art {

// Accepts exactly seven characters: "#FF8000" is read as 0xFF8000 and split by Hex into 255, 128,
// 0.
inline Rgb ParseColour(const std::string& text, const std::string& where) {
  if (text.size() == 7 && text[0] == '#') {
    try {
      size_t used = 0;
      unsigned long v = std::stoul(text.substr(1), &used, 16);
      // stoul stops quietly at the first character that is not hexadecimal, so "#12G456" gives
      // used = 2 and falls through to the throw below, as does a text stoul rejects outright.
      if (used == 6) return Hex(uint32_t(v));
    } catch (const std::exception&) {
    }
  }
  throw DataError(where + ": colour \"" + text + "\" is not #RRGGBB");
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw DataError(file.string() + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw DataError(file.string() + ": " + e.what());
  }
}

using Palette = std::map<char, Rgb>;

inline Palette ParsePalette(const nlohmann::json& j, const std::string& where) {
  Palette p;
  if (!j.is_object()) throw DataError(where + ": \"palette\" must be an object");
  for (auto& [name, value] : j.items()) {
    // size() counts bytes and the map is keyed by a single char, so a character taking several
    // bytes in UTF-8 is refused as a name.
    if (name.size() != 1 || name == "." || name == " ")
      throw DataError(where + ": palette name \"" + name +
                      "\" must be one character other than '.'");
    if (!value.is_string()) throw DataError(where + ": palette entry " + name + " must be a text");
    p[name[0]] = ParseColour(value.get<std::string>(), where + ": palette entry " + name);
  }
  return p;
}

inline Canvas ParseGrid(const nlohmann::json& rows, const Palette& palette,
                        const std::string& where) {
  if (!rows.is_array() || rows.empty()) throw DataError(where + ": rows must be a list of texts");
  size_t width = 0;
  for (auto& r : rows) {
    if (!r.is_string()) throw DataError(where + ": rows must be a list of texts");
    // The longest row sets the width. Shorter rows are not an error: with "ab" above "abcd" the
    // canvas is 4 x 2 and the last two pixels of the first row keep the transparent fill.
    width = std::max(width, r.get<std::string>().size());
  }
  Canvas c(int32_t(width), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    const std::string row = rows[y].get<std::string>();
    for (size_t x = 0; x < row.size(); ++x) {
      char ch = row[x];
      if (ch == '.' || ch == ' ') continue;
      auto found = palette.find(ch);
      if (found == palette.end())
        throw DataError(where + ": row " + std::to_string(y + 1) + " uses '" + std::string(1, ch) +
                        "', which is not in the palette");
      // Set moves colours off the key, so a palette entry of #008000 is painted as (0, 127, 0) and
      // stays visible; only '.', ' ' and missing row ends are transparent.
      c.Set(int32_t(x), int32_t(y), found->second);
    }
  }
  return c;
}

// A sprite book: {"palette": {...}, "sprites": {"name": [rows...], ...}}.
struct SpriteBook {
  std::string File;
  Palette Colours;
  std::map<std::string, Canvas> Sprites;
  // The reference points into Sprites, so it must not outlive the book.
  const Canvas& Get(const std::string& name) const {
    auto found = Sprites.find(name);
    if (found == Sprites.end()) throw DataError(File + ": sprite \"" + name + "\" is missing");
    return found->second;
  }
};

inline SpriteBook ParseSpriteBook(const nlohmann::json& j, const std::string& file) {
  SpriteBook book;
  book.File = file;
  if (!j.is_object() || !j.contains("palette") || !j.contains("sprites"))
    throw DataError(file + ": needs \"palette\" and \"sprites\"");
  book.Colours = ParsePalette(j["palette"], file);
  if (!j["sprites"].is_object()) throw DataError(file + ": \"sprites\" must be an object");
  for (auto& [name, rows] : j["sprites"].items())
    book.Sprites[name] = ParseGrid(rows, book.Colours, file + ": sprite " + name);
  return book;
}

inline SpriteBook LoadSpriteBook(const std::filesystem::path& file) {
  return ParseSpriteBook(ReadJson(file), file.string());
}

}  // namespace mkdata::art
