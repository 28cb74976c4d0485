// \dat\dat\ tables from content/tables/*.json, written through the game's own record
// types and field lists. Each source holds {"records": [...]} with the records' field
// names; the ranges the game relies on are checked here, naming the source and record.
#include <map>
#include <string>
#include <vector>

#include "shell/data_tables.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"
#include "world/enemy_record.h"

namespace mkdata {
namespace {

// Turns JSON tables into the game's binary table files and refuses values outside the ranges given
// here. WriteTables drives it: for all but the talk texts and the enemies, ReadTable loads a
// source, demands a fixed record count and hands each entry to a Fill function, whose SourceRecord
// names the file and record when a check fails. The filled array is then encoded and written.
// Enemies take their own path, because each record also draws on a picture list and their number
// may grow. Several code fields accept 255 beside their normal range, so they are read without
// bounds and checked afterwards.
void Element(const SourceRecord& r, const char* key, uint8_t v) {
  if (v != 255) r.Range(key, v, 0, 5);
}

template <class R, std::size_t N, class Fill>
std::array<R, N> ReadTable(const fs::path& file, Fill fill) {
  const json root = LoadJson(file);
  const json& list = RecordList(file, root, "records", N);
  // Value-initialised, so an optional field absent from the source keeps the default of its record
  // type.
  std::array<R, N> table{};
  for (std::size_t i = 0; i < N; ++i)
    fill(SourceRecord{file, list[i], "record " + std::to_string(i)}, table[i]);
  return table;
}

// Both fields must be present, but only Name must also hold text; an empty Description passes.
void Texts(const SourceRecord& s, std::string& name, std::string& description) {
  s.Field("Name", name);
  s.Field("Description", description);
  if (name.empty()) s.Fail("Name is empty");
}

void FillWeapon(const SourceRecord& s, WeaponRecord& r) {
  Texts(s, r.Name, r.Description);
  s.Field("Attack", r.Attack);
  s.Field("Reach", r.Reach, 10, 255);
  // Title 6 halves the charge time; it must stay above 0.
  s.Field("ChargeTime", r.ChargeTime, 3, 32767);
  s.Field("Element", r.Element);
  s.Field("Attribute", r.Attribute);
  s.Field("TrailStyle", r.TrailStyle, 0, 4);
  // The combined check below is the tighter one. With Attack 200, a step of 18 gives 254 and
  // passes, while 19 gives 257 and stops the run. The sum is worked out in at least int, so it
  // cannot wrap before it is compared.
  s.Field("UpgradeStep", r.UpgradeStep, 0, 255);
  Element(s, "Element", r.Element);
  if (r.Attribute != 255) s.Range("Attribute", r.Attribute, 0, 7);
  // Three smith levels must still fit the byte.
  s.Range("Attack + 3 x UpgradeStep", r.Attack + 3 * r.UpgradeStep, 0, 255);
}

void FillShield(const SourceRecord& s, ShieldRecord& r) {
  Texts(s, r.Name, r.Description);
  s.Field("BoxWidth", r.BoxWidth, 1, 255);
  s.Field("BoxHeight", r.BoxHeight, 1, 255);
  s.Field("Speed", r.Speed);
  s.Field("Special", r.Special);
  // 255 has to be let through first, since Range takes a single span and would refuse it.
  if (r.Special != 255) s.Range("Special", r.Special, 0, 6);
}

void FillArmour(const SourceRecord& s, ArmourRecord& r) {
  Texts(s, r.Name, r.Description);
  s.Field("MaxDurability", r.MaxDurability, 1, 255);
  s.Field("ResistElement", r.ResistElement);
  s.Field("Special", r.Special);
  s.Field("UpgradeStep", r.UpgradeStep, 0, 255);
  Element(s, "ResistElement", r.ResistElement);
  if (r.Special != 255) s.Range("Special", r.Special, 0, 3);
  s.Range("MaxDurability + 3 x UpgradeStep", r.MaxDurability + 3 * r.UpgradeStep, 1, 255);
}

void FillAccessory(const SourceRecord& s, AccessoryRecord& r) {
  Texts(s, r.Name, r.Description);
  s.Field("ResistElement", r.ResistElement);
  s.Field("AttackElement", r.AttackElement);
  // Unlike the two elements, Effect has no 255 exception; it must lie in 0-18.
  s.Field("Effect", r.Effect, 0, 18);
  Element(s, "ResistElement", r.ResistElement);
  Element(s, "AttackElement", r.AttackElement);
}

void FillConsumable(const SourceRecord& s, ConsumableRecord& r) {
  Texts(s, r.Name, r.Description);
  s.Field("Effect", r.Effect, 0, 10);
  s.Field("Price", r.Price, 1, 32767);
}

// Strokes has a variable length in the source and is padded with 255 in the record: [0, 4, 8]
// becomes 0, 4, 8, 255 and so on. An empty list is accepted and leaves only padding.
void FillSpell(const SourceRecord& s, SpellRecord& r) {
  Texts(s, r.Name, r.Description);
  std::vector<int16_t> strokes;
  // The order of the tests matters: indexing a const json object with an absent key is undefined,
  // so Has must come first. The size limit also guards the writes in the loop below.
  if (!s.Has("Strokes") || !s.Node["Strokes"].is_array() || s.Node["Strokes"].size() > 8)
    s.Fail("Strokes must be a list of at most 8 grid points");
  r.Strokes.fill(255);
  for (std::size_t i = 0; i < s.Node["Strokes"].size(); ++i) {
    s.Value(s.Node["Strokes"][i], "Strokes", r.Strokes[i]);
    // Keeps 255 out of the list itself, so the padding cannot be confused with a grid point.
    s.Range("Strokes", r.Strokes[i], 0, 8);
  }
}

void FillMemo(const SourceRecord& s, MemoRecord& r) {
  s.Field("Title", r.Title);
  s.Field("Subtitle", r.Subtitle);
}

void FillArea(const SourceRecord& s, AreaRoomRecord& r) {
  s.Field("Rooms", r.Rooms);
  // Any dot is refused, not just the one of the extension, so a room called "a.b" fails too.
  for (const std::string& room : r.Rooms.Items)
    if (room.find('.') != std::string::npos)
      s.Fail("room \"" + room + "\" must be given without .map");
}

// Reads one step without expanding it; the volley fields are only admitted here and are read by
// FillAttack.
void FillStep(const SourceRecord& s, AttackStep& r) {
  // A new optional field must be added to this list as well as read below, or sources using it are
  // rejected as misspelt.
  s.Known({"FireFrame", "OffsetX", "OffsetY", "VelocityX", "VelocityY", "OrbitStep", "FramePeriod",
           "Element", "Power", "Sound", "Status", "Impact", "repeat", "every", "stepX", "stepY",
           "turnX", "turnY"});
  // Set before the optional read, so that a step without Status ends up with 255 and skips the
  // range check at the end.
  r.Status = 255;
  s.Field("FireFrame", r.FireFrame, 1, 32767);
  s.Optional("OffsetX", r.OffsetX);
  s.Optional("OffsetY", r.OffsetY);
  s.Optional("VelocityX", r.VelocityX);
  s.Optional("VelocityY", r.VelocityY);
  s.Optional("OrbitStep", r.OrbitStep);
  s.Field("FramePeriod", r.FramePeriod, 1, 255);
  s.Field("Element", r.Element, 0, 6);
  s.Field("Power", r.Power);
  // Sound 32 would play slot 31, which is empty away from the water.
  s.Optional("Sound", r.Sound, 0, 30);
  s.Optional("Status", r.Status);
  s.Optional("Impact", r.Impact, 0, 255);
  if (r.Status != 255) s.Range("Status", r.Status, 1, 4);
}

// A step may stand for a volley: "repeat" copies, each "every" frames later and moved by
// "stepX"/"stepY" (offset) and "turnX"/"turnY" (velocity).
void FillAttack(const SourceRecord& s, EnemyAttackRecord& r) {
  s.Field("Name", r.Name);
  s.Field("ScreenAnchored", r.ScreenAnchored);
  s.Field("Reflectable", r.Reflectable);
  s.Field("PrepTime", r.PrepTime, 1, 32767);
  // An empty list leaves every step unused: an attack that fires nothing.
  if (!s.Has("Steps") || !s.Node["Steps"].is_array()) s.Fail("needs a list Steps");
  // n counts the shots written across all steps, while k only numbers the source steps for error
  // messages. Slots from n onwards keep their defaults.
  std::size_t n = 0;
  int k = 0;
  for (const json& j : s.Node["Steps"]) {
    const SourceRecord step{s.File, j, s.Where + " step " + std::to_string(k++)};
    AttackStep base;
    FillStep(step, base);
    int repeat = 1, every = 0;
    float stepX = 0, stepY = 0, turnX = 0, turnY = 0;
    step.Optional("repeat", repeat, 1, 15);
    step.Optional("every", every);
    step.Optional("stepX", stepX);
    step.Optional("stepY", stepY);
    step.Optional("turnX", turnX);
    step.Optional("turnY", turnY);
    // With FireFrame 10, repeat 3, every 5 and stepX 8, the copies fire at frames 10, 15 and 20,
    // with OffsetX raised by 0, 8 and 16. Without "repeat" the single pass stores the step
    // unchanged.
    for (int i = 0; i < repeat; ++i) {
      // Checked before each write, because the limit applies to the whole attack: steps repeating
      // 10 and 6 times fail on the last copy of the second.
      if (n == r.Steps.size()) step.Fail("more than 15 shots");
      // Each copy starts from base, not from the previous copy, which is why the increments are
      // multiplied by i.
      AttackStep a = base;
      a.FireFrame = static_cast<int16_t>(base.FireFrame + i * every);
      a.OffsetX += stepX * i;
      a.OffsetY += stepY * i;
      a.VelocityX += turnX * i;
      a.VelocityY += turnY * i;
      r.Steps[n++] = a;
    }
  }
}

struct PictureInfo {
  std::string Name;
  int16_t Width = 0, Height = 0;
};

// Keyed by the "index" field rather than by position, so entries may come in any order and leave
// gaps. A later entry with the same index replaces the earlier one.
std::map<int, PictureInfo> ReadEnemyPictures(const fs::path& file) {
  const json root = LoadJson(file);
  if (!root.contains("records") || !root["records"].is_array())
    SourceFail(file, "needs a list \"records\"");
  std::map<int, PictureInfo> out;
  for (const json& j : root["records"]) {
    const SourceRecord s{file, j, "entry " + std::to_string(out.size())};
    int index = 0;
    PictureInfo p;
    s.Field("index", index);
    s.Field("picture", p.Name);
    // The frame sizes get no range check here, since ReadEnemies may override them and checks the
    // final values.
    s.Field("frame_width", p.Width);
    s.Field("frame_height", p.Height);
    out[index] = p;
  }
  return out;
}

// Needs AttackKinds and AttackChances already filled. A kind is checked even when its chance is 0.
void CheckChances(const SourceRecord& s, const EnemyRecord& r) {
  for (int phase = 0; phase < 3; ++phase) {
    // Summed in int so that an excess is seen: six chances of 42 give 252 and pass, six of 50 give
    // 300 and fail.
    int sum = 0;
    for (int c = 0; c < 6; ++c) {
      sum += r.AttackChances(c, phase);
      const int kind = r.AttackKinds(c, phase);
      if (!(kind >= 0 && kind <= 30) && kind != 39 && kind != 40)
        s.Fail("AttackKinds(" + std::to_string(c) + "," + std::to_string(phase) +
               ") = " + std::to_string(kind) + " is neither 0-30, 39 nor 40");
    }
    // The game sums the chances in a byte.
    if (sum > 255) s.Fail("AttackChances of phase " + std::to_string(phase) + " sum above 255");
  }
}

std::vector<EnemyRecord> ReadEnemies(const fs::path& file, const fs::path& picturesFile) {
  const auto pictures = ReadEnemyPictures(picturesFile);
  const json root = LoadJson(file);
  // 39 is a minimum here, not an exact count, hence the vector sized from the list.
  const json& list = RecordList(file, root, "records", 39, true);
  std::vector<EnemyRecord> out(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SourceRecord s{file, list[i], "record " + std::to_string(i)};
    EnemyRecord& r = out[i];
    s.Field("Name", r.Name);
    s.Field("HP", r.HP, 1, 32767);
    // At 100 percent, 327 gives 32700, which fits; 328 would give 32800, above 32767.
    s.Field("Attack", r.Attack, 0, 327);  // a shot's percentage must stay in 16 bits
    s.Field("ElementRates", r.ElementRates);
    s.Field("MoveMinX", r.MoveMinX, 0, 300);
    // MoveMinX must be read first, as it is the lower bound here. Equal values are accepted.
    s.Field("MoveMaxX", r.MoveMaxX, r.MoveMinX, 300);
    s.Field("ChargeSpeed", r.ChargeSpeed, 1, 1000);
    s.Field("PhaseThresholds", r.PhaseThresholds);
    s.Field("AttackKinds", r.AttackKinds);
    s.Field("AttackChances", r.AttackChances);
    s.Field("AttackWaits", r.AttackWaits);
    // The limit works out as 5461, and 5461 x 6 = 32766 still fits 16 bits.
    s.Field("SkillPoints", r.SkillPoints, 0, 32767 / 6);  // reward bonuses multiply it
    s.Field("PhysicalRate", r.PhysicalRate);
    s.Field("MagicRate", r.MagicRate);
    s.Field("EscapeClicks", r.EscapeClicks);
    s.Range("ElementRates(0)", r.ElementRates[0], 1, 32767);  // reflected shots use it
    CheckChances(s, r);
    // The enemy's position in its list is the key into the pictures, so inserting a record shifts
    // the picture of each one after it.
    const auto p = pictures.find(static_cast<int>(i));
    if (p == pictures.end()) s.Fail("has no picture in " + picturesFile.string());
    r.Picture = p->second.Name;
    r.FrameWidth = p->second.Width;
    r.FrameHeight = p->second.Height;
    // A slot that is never drawn may be given a size of its own: where it can be hit.
    if (s.Has("FrameWidth")) s.Field("FrameWidth", r.FrameWidth);
    if (s.Has("FrameHeight")) s.Field("FrameHeight", r.FrameHeight);
    // Checked after the overrides, so whichever size won is the one tested.
    s.Range("FrameWidth", r.FrameWidth, 1, 320);
    s.Range("FrameHeight", r.FrameHeight, 1, 240);
  }
  return out;
}

}  // namespace

// Each source is read and checked completely before its own file is written. A failure therefore
// leaves that file untouched, but tables earlier in the sequence have already been written.
void WriteTables(const fs::path& content, const fs::path& dat) {
  const fs::path src = content / "tables";
  const fs::path out = dat / "dat";
  WriteFileBytes(out / kWeaponTableFile,
                 TableFileBytes(ReadTable<WeaponRecord, 21>(src / "weapons.json", FillWeapon)));
  WriteFileBytes(out / kShieldTableFile,
                 TableFileBytes(ReadTable<ShieldRecord, 16>(src / "shields.json", FillShield)));
  WriteFileBytes(out / kArmourTableFile,
                 TableFileBytes(ReadTable<ArmourRecord, 16>(src / "armours.json", FillArmour)));
  WriteFileBytes(out / kAccessoryTableFile, TableFileBytes(ReadTable<AccessoryRecord, 21>(
                                                src / "accessories.json", FillAccessory)));
  WriteFileBytes(out / kConsumableTableFile, TableFileBytes(ReadTable<ConsumableRecord, 11>(
                                                 src / "consumables.json", FillConsumable)));
  // Takes the two root folders, since it builds its own paths below them.
  WriteTalk(content, dat);
  WriteFileBytes(out / kSpellTableFile,
                 TableFileBytes(ReadTable<SpellRecord, 17>(src / "spells.json", FillSpell)));
  WriteFileBytes(out / kMemoTableFile,
                 TableFileBytes(ReadTable<MemoRecord, 15>(src / "memos.json", FillMemo)));
  WriteFileBytes(out / kEnemyAttackTableFile, TableFileBytes(ReadTable<EnemyAttackRecord, 31>(
                                                  src / "enemy_attacks.json", FillAttack)));
  WriteFileBytes(
      out / kEnemyKindsFile,
      EnemyFileBytes(ReadEnemies(src / "enemies.json", content / "enemy_pictures.json")));
  WriteFileBytes(out / kAreaRoomTableFile,
                 TableFileBytes(ReadTable<AreaRoomRecord, 14>(src / "areas.json", FillArea)));
}

}  // namespace mkdata
