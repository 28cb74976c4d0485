/*
 * Loads source files as text or JSON, checks the shape of record lists and writes output files.
 * Failures surface as std::runtime_error, with the file's path in front where this code words the
 * message. Output goes out only when its bytes differ from what is on disk.
 */
#include "tools/mkdata/tables_json.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace mkdata {

void SourceFail(const fs::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

std::string LoadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) SourceFail(file, "cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json LoadJson(const fs::path& file) {
  const std::string text = LoadText(file);
  try {
    // Comments in the JSON are skipped; a syntax error throws and is reworded below to name the
    // file.
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    SourceFail(file, std::string("not valid JSON: ") + e.what());
  }
}

void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  // Unchanged files are left alone so that rebuilding the installation stays cheap and
  // keeps their times.
  {
    std::ifstream old(file, std::ios::binary);
    if (old) {
      std::vector<uint8_t> have((std::istreambuf_iterator<char>(old)),
                                std::istreambuf_iterator<char>());
      if (have == bytes) return;
    }
  }
  // Written beside the target and renamed over it, so a failed write leaves the old file whole.
  // The inner block closes the stream before the rename.
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
  }
  fs::rename(tmp, file);
}

const json& RecordList(const fs::path& file, const json& root, const char* key, std::size_t count,
                       bool atLeast) {
  if (!root.is_object() || !root.contains(key) || !root[key].is_array())
    SourceFail(file, std::string("needs a list \"") + key + "\"");
  const json& list = root[key];
  // The returned list is a reference into root, which must outlive it.
  if (atLeast ? list.size() < count : list.size() != count)
    SourceFail(file, std::string("\"") + key + "\" holds " + std::to_string(list.size()) +
                         " records, needs " + (atLeast ? "at least " : "exactly ") +
                         std::to_string(count));
  return list;
}

}  // namespace mkdata
