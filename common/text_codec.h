#pragma once
// Texts are UTF-8 in memory and CP932 (Shift-JIS keeping 0x5C as "\") in files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nullopt when the bytes are not valid in the target encoding.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// The characters (code points, each as its UTF-8 bytes) of a UTF-8 text.
std::vector<std::string> SplitChars(std::string_view utf8);
