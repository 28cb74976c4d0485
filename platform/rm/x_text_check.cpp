#include "platform/rm/x_text_check.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace rm {

namespace {

// Thrown by Scan::Fail and caught in XTextProblem, so it does not leave this file.
struct Refusal {
  std::string Why;
};

constexpr int kMaxDepth = 64;
// What the importer may hold for a file, as a multiple of its size (and a little more for
// the smallest files). Every count below is backed by items the file really holds, and
// what each item makes the importer (and the game after it) allocate is added up, so an
// accepted file stays within this bound.
constexpr uint64_t kGrowth = 32;
constexpr uint64_t kSlack = 1024 * 1024;
// A frame, mesh or animation of a few bytes becomes records of a kilobyte or two (each with
// a name of fixed length).
constexpr uint64_t kObjectCost = 4096;
// The importer sets apart at most this many texture coordinate and colour sets a mesh.
constexpr uint32_t kMaxSets = 8;
// The importer pairs every material of a mesh with every face, looks each material
// reference up among all materials, and cuts polygons in time square in their corners:
// all of these must stay small.
constexpr uint64_t kMaxPairs = uint64_t(1) << 24;
constexpr uint64_t kMaxMaterials = 4096;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDelimiter(char c) { return c == ';' || c == ',' || c == '{' || c == '}'; }

// Reads the text form token by token exactly as the importer does (the same token rules,
// the same separators), keeping only the counts that the checks need.
class Scan {
 public:
  explicit Scan(std::string_view text)
      : start_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        budget_(kGrowth * text.size() + kSlack),
        // the importer's own copy of the text, and its conversion to UTF-8
        cost_(3 * uint64_t(text.size())) {}

  void File() {
    // Steps over the fixed header without a bounds check; XTextProblem has already made sure that
    // 16 bytes exist.
    p_ += 16;
    UntilEndOfLine();
    for (;;) {
      const std::string name = Token();
      // An empty token means the end of the input, which is a normal end only here; inside an
      // object it is a failure.
      if (name.empty()) break;
      if (name == "template") {
        Template();
      } else if (name == "Frame") {
        Frame(1);
      } else if (name == "Mesh") {
        Mesh();
      } else if (name == "AnimTicksPerSecond") {
        Head();
        Int();
        Closing();
      } else if (name == "AnimationSet") {
        AnimationSet();
      } else if (name == "Material") {
        // A stray closing brace at the top level is passed over; any other unlisted name is taken
        // for an object to skip.
        Material();
      } else if (name != "}") {
        Unknown();
      }
    }
    // Checked last because a mesh may refer to a material that is defined further down. Materials
    // written inside a material list count as defined too.
    for (const std::string& ref : references_)
      if (!materialNames_.count(ref))
        Fail("the material list refers to the material \"" + ref + "\", which the file lacks");
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw Refusal{why + " (line " + std::to_string(line_) + ")"};
  }

  // What the importer will allocate for what was just read.
  void Cost(uint64_t bytes) {
    cost_ += bytes;
    if (cost_ > budget_)
      Fail("counts that would need " + std::to_string(cost_) + " bytes or more for a file of " +
           std::to_string(size_t(end_ - start_)) + " bytes");
  }

  void UntilEndOfLine() {
    while (p_ < end_) {
      const char c = *p_++;
      if (c == '\n' || c == '\r') {
        ++line_;
        return;
      }
    }
  }

  void SkipSpace() {
    for (;;) {
      while (p_ < end_ && IsSpace(*p_)) {
        if (*p_ == '\n') ++line_;
        ++p_;
      }
      if (p_ >= end_) return;
      // A comment is recognised only where a token could begin; inside a token these characters
      // are ordinary ones, so "a//b" is a single token.
      if ((*p_ == '/' && p_ + 1 < end_ && p_[1] == '/') || *p_ == '#')
        UntilEndOfLine();
      else
        return;
    }
  }

  std::string Token() {
    SkipSpace();
    std::string s;
    while (p_ < end_ && !IsSpace(*p_)) {
      // A delimiter ends the token before it and is left for the next call, or is a token by
      // itself when it comes first: "ab;{" gives "ab", ";" and "{".
      if (IsDelimiter(*p_)) {
        if (s.empty()) s.push_back(*p_++);
        break;
      }
      s.push_back(*p_++);
    }
    return s;
  }

  void Expect(const char* token) {
    if (Token() != token) Fail(std::string("\"") + token + "\" expected");
  }
  void Closing() { Expect("}"); }

  void Separator() {
    const std::string t = Token();
    if (t != "," && t != ";") Fail("a separator (\";\" or \",\") expected");
  }
  // Unlike Separator, takes at most one character and accepts its absence, leaving whatever else
  // is there for the next read.
  void OptionalSeparator() {
    SkipSpace();
    if (p_ < end_ && (*p_ == ';' || *p_ == ',')) ++p_;
  }

  // The object's name (if any) and its opening brace.
  std::string Head() {
    std::string name = Token();
    if (name == "{") return "";
    if (Token() != "{") Fail("an opening brace expected");
    return name;
  }

  // Reads a whole number together with the separator that must follow it, so callers don't consume
  // that separator again.
  uint32_t Int() {
    SkipSpace();
    bool negative = false;
    if (p_ < end_ && *p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ >= end_ || !IsDigit(*p_)) Fail("a number expected");
    uint64_t n = 0;
    while (p_ < end_ && IsDigit(*p_)) {
      n = n * 10 + uint64_t(*p_++ - '0');
      // Tested after every digit, so n is at most 0xFFFFFFFF before the next multiplication and
      // the 64-bit value cannot overflow. 4294967295 is accepted, 4294967296 is not.
      if (n > 0xFFFFFFFFu) Fail("a number too large");
    }
    Separator();
    // Negative counts and indices wrap to huge ones in the importer.
    if (negative && n != 0) return 0xFFFFFFFFu;
    return uint32_t(n);
  }

  // Checks one number and its separator without keeping the value. The two special spellings are
  // tried first, because the ordinary rules would stop at the point and then find no separator.
  void Float() {
    SkipSpace();
    const std::string_view rest(p_, size_t(end_ - p_));
    // Written so by some exporters; the importer reads them as 0.
    for (std::string_view special : {"-1.#IND00", "1.#QNAN0"}) {
      if (rest.substr(0, special.size()) == special) {
        p_ += special.size();
        Separator();
        return;
      }
    }
    const char* start = p_;
    if (p_ < end_ && (*p_ == '-' || *p_ == '+')) ++p_;
    const bool digitFirst = p_ < end_ && IsDigit(*p_);
    const bool pointFirst = p_ + 1 < end_ && *p_ == '.' && IsDigit(p_[1]);
    if (!digitFirst && !pointFirst) Fail("a number expected");
    while (p_ < end_ && IsDigit(*p_)) ++p_;
    // The point is taken only with a digit after it, so ".5" and "1.5" pass, while "1." leaves the
    // point behind and fails at the separator.
    if (p_ + 1 < end_ && *p_ == '.' && IsDigit(p_[1])) {
      ++p_;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '-' || *p_ == '+')) ++p_;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    // strtod needs a terminated string, which the view does not provide. An exponent too large for
    // a double, as in "1e999", gives infinity and is refused.
    const std::string number(start, size_t(p_ - start));
    if (!std::isfinite(std::strtod(number.c_str(), nullptr))) Fail("a number out of range");
    Separator();
  }

  // Before each item of a counted list: the count must not run past what the file holds.
  void Item(const std::string& what, uint32_t count, uint32_t done, const char* items) {
    // Only looks at the next character and consumes nothing. With a count of 1000000 and three
    // vertices present, the loop stops at the fourth with done = 3, so a false count costs no more
    // work than the file's real content.
    SkipSpace();
    const bool number = p_ < end_ && (IsDigit(*p_) || *p_ == '-' || *p_ == '+' || *p_ == '.');
    if (!number)
      Fail(what + " claims " + std::to_string(count) + " " + items + "; the file holds " +
           std::to_string(done));
  }

  // Each Float takes its own separator, and the optional one closes the group: in "1;2;3;," the
  // last Float takes the semicolon and the comma is taken here.
  void Floats(int n) {
    for (int i = 0; i < n; ++i) Float();
    OptionalSeparator();
  }

  void String() {
    SkipSpace();
    if (p_ >= end_ || *p_ != '"') Fail("a quoted name expected");
    ++p_;
    while (p_ < end_ && *p_ != '"') ++p_;
    // The semicolon must touch the closing quote; both are then stepped over together.
    if (p_ + 1 >= end_ || p_[1] != ';') Fail("a name without its closing quote and semicolon");
    p_ += 2;
  }

  // Skips an object whose name has been read: first up to its opening brace, then until the braces
  // balance. "{ a { } }" takes depth through 1, 2, 1, 0. Being a loop, it needs no nesting limit.
  void Unknown() {
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside an object");
      if (t == "{") break;
    }
    for (uint64_t depth = 1; depth > 0;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside an object");
      if (t == "{") ++depth;
      if (t == "}") --depth;
    }
  }

  void Template() {
    Head();
    Token();  // the GUID
    // Ends at the first closing brace, without counting nested ones.
    for (;;) {
      const std::string t = Token();
      if (t == "}") return;
      if (t.empty()) Fail("the file ends inside a template");
    }
  }

  void Frame(int depth) {
    if (depth > kMaxDepth) Fail("frames nested deeper than " + std::to_string(kMaxDepth));
    Head();
    Cost(kObjectCost);
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside a frame");
      if (t == "}") return;
      if (t == "Frame") {
        Frame(depth + 1);
      } else if (t == "FrameTransformMatrix") {
        Head();
        for (int i = 0; i < 16; ++i) Float();
        Expect(";");
        Closing();
      } else if (t == "Mesh") {
        Mesh();
      } else {
        Unknown();
      }
    }
  }

  void Mesh() {
    const std::string name = Head();
    Cost(kObjectCost);
    const std::string what = "the mesh \"" + name + "\"";
    const uint32_t vertices = Int();
    for (uint32_t v = 0; v < vertices; ++v) {
      Item(what, vertices, v, "vertices");
      Floats(3);
    }
    Cost(12 * uint64_t(vertices));
    const uint32_t faces = Int();
    std::vector<uint32_t> corners;
    uint64_t cornerCount = 0;
    for (uint32_t f = 0; f < faces; ++f) {
      Item(what, faces, f, "faces");
      const uint32_t n = Int();
      // A face, its corners and what they grow into: a vertex of each corner, the
      // triangles of the face, and the game's own copy of them.
      cornerCount += n;
      Cost(64 + 100 * uint64_t(n));
      // Cutting a polygon into triangles takes time in the square of its corners.
      if (n > 3 && (polygonWork_ += uint64_t(n) * n) > kMaxPairs)
        Fail(what + ": faces with too many corners to cut into triangles");
      if (n < 3)
        Fail(what + ": face " + std::to_string(f) + " has " + std::to_string(n) + " corners");
      for (uint32_t k = 0; k < n; ++k) {
        const uint32_t index = Int();
        if (index >= vertices)
          Fail(what + ": face " + std::to_string(f) + " uses vertex " + std::to_string(index) +
               " of " + std::to_string(vertices));
      }
      OptionalSeparator();
      corners.push_back(n);
    }
    // Blocks may repeat: normals replace the earlier ones, while texture coordinates and
    // colours add a set each (every set a value per corner), and a second material list
    // would add indices for faces the mesh does not have.
    uint32_t textureSets = 0, colourSets = 0;
    bool normals = false, materialList = false;
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside " + what);
      if (t == "}") return;
      if (t == "MeshNormals") {
        Normals(what, corners);
        if (!normals) Cost(12 * cornerCount);
        normals = true;
      } else if (t == "MeshTextureCoords") {
        Head();
        if (++textureSets > kMaxSets)
          Fail(what + ": more than " + std::to_string(kMaxSets) + " texture coordinate sets");
        const uint32_t n = Int();
        if (n != vertices)
          Fail(what + ": texture coordinates for " + std::to_string(n) + " vertices");
        for (uint32_t i = 0; i < n; ++i) {
          Item(what, n, i, "texture coordinates");
          Floats(2);
        }
        Cost(8 * uint64_t(n) + 12 * cornerCount);
        Closing();
      } else if (t == "MeshVertexColors") {
        Head();
        if (++colourSets > kMaxSets)
          Fail(what + ": more than " + std::to_string(kMaxSets) + " colour sets");
        const uint32_t n = Int();
        if (n != vertices) Fail(what + ": colours for " + std::to_string(n) + " vertices");
        for (uint32_t i = 0; i < n; ++i) {
          Item(what, n, i, "colours");
          if (Int() >= vertices) Fail(what + ": a colour for a vertex it lacks");
          Floats(4);
          OptionalSeparator();
        }
        Cost(16 * uint64_t(n) + 16 * cornerCount);
        Closing();
      } else if (t == "MeshMaterialList") {
        if (materialList) Fail(what + ": a second material list");
        materialList = true;
        MaterialList(what, faces);
      } else if (t == "XSkinMeshHeader") {
        Head();
        for (int i = 0; i < 3; ++i) Int();
        Closing();
      } else if (t == "SkinWeights") {
        Head();
        String();
        const uint32_t n = Int();
        for (uint32_t i = 0; i < n; ++i) {
          Item(what, n, i, "skin weights");
          if (Int() >= vertices) Fail(what + ": a skin weight for a vertex it lacks");
        }
        // The weights twice, and a weight for every vertex and corner while converting.
        Cost(256 + 16 * uint64_t(n) + 4 * uint64_t(vertices) + 8 * cornerCount);
        for (uint32_t i = 0; i < n; ++i) Float();
        for (int i = 0; i < 16; ++i) Float();
        Expect(";");
        Closing();
      } else {
        Unknown();
      }
    }
  }

  void Normals(const std::string& what, const std::vector<uint32_t>& corners) {
    Head();
    const uint32_t normals = Int();
    for (uint32_t i = 0; i < normals; ++i) {
      Item(what, normals, i, "normals");
      Floats(3);
    }
    Cost(12 * uint64_t(normals));
    const uint32_t faces = Int();
    if (faces != corners.size())
      Fail(what + ": normals for " + std::to_string(faces) + " faces, the mesh has " +
           std::to_string(corners.size()));
    for (uint32_t f = 0; f < faces; ++f) {
      Item(what, faces, f, "normal faces");
      const uint32_t n = Int();
      if (n != corners[f])
        Fail(what + ": normal face " + std::to_string(f) + " has " + std::to_string(n) +
             " corners, its face " + std::to_string(corners[f]));
      Cost(32 + 4 * uint64_t(n));
      for (uint32_t k = 0; k < n; ++k) {
        const uint32_t index = Int();
        if (index >= normals)
          Fail(what + ": normal face " + std::to_string(f) + " uses normal " +
               std::to_string(index) + " of " + std::to_string(normals));
      }
      OptionalSeparator();
    }
    Closing();
  }

  void MaterialList(const std::string& what, uint32_t faces) {
    Head();
    Int();  // the count the list declares; the importer goes by what it holds
    const uint32_t n = Int();
    // One index serves every face; none at all leaves no face for it.
    if (n != faces && !(n == 1 && faces > 0))
      Fail(what + ": material indices for " + std::to_string(n) + " faces, the mesh has " +
           std::to_string(faces));
    uint32_t highest = 0;
    for (uint32_t i = 0; i < n; ++i) {
      Item(what, n, i, "material indices");
      highest = std::max(highest, Int());
    }
    Cost(4 * uint64_t(faces));
    if (p_ < end_ && *p_ == ';') ++p_;
    uint32_t materials = 0;
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside the material list of " + what);
      if (t == "}") break;
      if (t == "{") {
        references_.insert(Token());
        Closing();
        CountMaterial();
        ++materials;
      } else if (t == "Material") {
        Material();
        ++materials;
      } else if (t != ";") {
        Unknown();
      }
    }
    if (uint64_t(materials) * faces > kMaxPairs)
      Fail(what + ": " + std::to_string(materials) + " materials for " + std::to_string(faces) +
           " faces");
    if (n > 0 && highest >= materials)
      Fail(what + ": a face uses material " + std::to_string(highest) + ", the list holds " +
           std::to_string(materials));
  }

  void CountMaterial() {
    if (++materials_ > kMaxMaterials)
      Fail("more than " + std::to_string(kMaxMaterials) + " materials");
    Cost(1024);
  }

  void Material() {
    CountMaterial();
    materialNames_.insert(Head());
    Floats(4);
    Float();
    Floats(3);
    Floats(3);
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside a material");
      if (t == "}") return;
      if (t == "TextureFilename" || t == "TextureFileName" || t == "NormalmapFilename" ||
          t == "NormalmapFileName") {
        Head();
        String();
        Closing();
      } else {
        Unknown();
      }
    }
  }

  void AnimationSet() {
    Head();
    Cost(kObjectCost);
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside an animation set");
      if (t == "}") return;
      if (t == "Animation")
        Animation();
      else
        Unknown();
    }
  }

  void Animation() {
    Head();
    Cost(kObjectCost);
    for (;;) {
      const std::string t = Token();
      if (t.empty()) Fail("the file ends inside an animation");
      if (t == "}") return;
      if (t == "AnimationKey") {
        AnimationKey();
      } else if (t == "{") {
        Token();
        Closing();
      } else {
        Unknown();
      }
    }
  }

  void AnimationKey() {
    Head();
    const uint32_t type = Int();
    const uint32_t keys = Int();
    for (uint32_t k = 0; k < keys; ++k) {
      Item("an animation", keys, k, "keys");
      Cost(160);
      Int();  // the time
      const uint32_t values = Int();
      if (type == 0 && values == 4) {
        for (int i = 0; i < 4; ++i) Float();
        Expect(";");
      } else if ((type == 1 || type == 2) && values == 3) {
        Floats(3);
      } else if ((type == 3 || type == 4) && values == 16) {
        for (int i = 0; i < 16; ++i) Float();
        Expect(";");
      } else {
        Fail("an animation key of type " + std::to_string(type) + " with " +
             std::to_string(values) + " values");
      }
      Separator();
    }
    Closing();
  }

  const char* start_;
  const char* p_;
  const char* end_;
  uint64_t budget_, cost_;
  uint64_t materials_ = 0;  // every material and material reference of the file
  uint64_t polygonWork_ = 0;
  int line_ = 1;
  std::set<std::string> materialNames_, references_;
};

}  // namespace

std::optional<std::string> XTextProblem(std::string_view bytes) {
  // The size test comes first because the fixed offsets below, and the 16-byte step in File,
  // depend on it.
  if (bytes.size() < 16 || bytes.substr(0, 4) != "xof ") return "not a .x mesh";
  const std::string_view format = bytes.substr(8, 4);
  if (format == "bin " || format == "tzip" || format == "bzip") return std::nullopt;
  if (format != "txt ") return "an unknown .x format \"" + std::string(format) + "\"";
  const std::string_view floatSize = bytes.substr(12, 4);
  if (floatSize != "0032" && floatSize != "0064")
    return "an unknown float size \"" + std::string(floatSize) + "\"";
  try {
    Scan(bytes).File();
  } catch (const Refusal& r) {
    return r.Why;
  }
  return std::nullopt;
}

}  // namespace rm
