/*
 * Looks a key name up in a fixed table, ignoring case, and if that finds nothing reads the text as
 * a hexadecimal scan code. An empty or unknown name ends as std::nullopt.
 */
#include "platform/host/scan_codes.h"

#include <cctype>
#include <charconv>
#include <string>

namespace host {

namespace {

struct Named {
  const char* Name;
  uint8_t Code;
};

// Names are kept in lower case because the lookup lowers its input before comparing; an entry with
// a capital could not match. Two names may share a code, as "return" and "enter" share 0x1C.
constexpr Named kNames[] = {
    {"esc", 0x01},      {"escape", 0x01}, {"1", 0x02},      {"2", 0x03},      {"3", 0x04},
    {"4", 0x05},        {"5", 0x06},      {"6", 0x07},      {"7", 0x08},      {"8", 0x09},
    {"9", 0x0A},        {"0", 0x0B},      {"minus", 0x0C},  {"equals", 0x0D}, {"backspace", 0x0E},
    {"tab", 0x0F},      {"q", 0x10},      {"w", 0x11},      {"e", 0x12},      {"r", 0x13},
    {"t", 0x14},        {"y", 0x15},      {"u", 0x16},      {"i", 0x17},      {"o", 0x18},
    {"p", 0x19},        {"return", 0x1C}, {"enter", 0x1C},  {"lctrl", 0x1D},  {"a", 0x1E},
    {"s", 0x1F},        {"d", 0x20},      {"f", 0x21},      {"g", 0x22},      {"h", 0x23},
    {"j", 0x24},        {"k", 0x25},      {"l", 0x26},      {"lshift", 0x2A}, {"z", 0x2C},
    {"x", 0x2D},        {"c", 0x2E},      {"v", 0x2F},      {"b", 0x30},      {"n", 0x31},
    {"m", 0x32},        {"rshift", 0x36}, {"lalt", 0x38},   {"space", 0x39},  {"f1", 0x3B},
    {"f2", 0x3C},       {"f3", 0x3D},     {"f4", 0x3E},     {"f5", 0x3F},     {"f6", 0x40},
    {"f7", 0x41},       {"f8", 0x42},     {"f9", 0x43},     {"f10", 0x44},    {"f11", 0x57},
    {"f12", 0x58},      {"rctrl", 0x9D},  {"ralt", 0xB8},   {"home", 0xC7},   {"up", 0xC8},
    {"pageup", 0xC9},   {"left", 0xCB},   {"right", 0xCD},  {"end", 0xCF},    {"down", 0xD0},
    {"pagedown", 0xD1}, {"insert", 0xD2}, {"delete", 0xD3},
};

}  // namespace

std::optional<uint8_t> ScanCodeForName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  // The table goes first, so "1" means the key marked 1 and gives 0x02, while "0x1" falls through
  // to the number below and gives 0x01.
  for (const auto& n : kNames)
    if (lower == n.Name) return n.Code;
  // std::from_chars does not accept the prefix, so parsing starts after it. "0x1C" gives 28;
  // "0x1G" fails because parsing stops before the end, and "0x100" because 256 does not fit a
  // byte.
  if (lower.size() > 2 && lower.starts_with("0x")) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(lower.data() + 2, lower.data() + lower.size(), value, 16);
    if (ec == std::errc() && end == lower.data() + lower.size() && value < 256)
      return uint8_t(value);
  }
  return std::nullopt;
}

}  // namespace host
