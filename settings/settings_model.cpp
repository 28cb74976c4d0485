#include "settings/settings_model.h"

#include <algorithm>
#include <string>

#include "common/config_record.h"
#include "common/paths.h"

SettingsFormType Form1;

namespace {

// A stored value a check box cannot show (the game's dialog may leave any number
// there) is shown as the nearer of its two states.
int16_t CheckState(int16_t stored) { return std::clamp<int16_t>(stored, 0, 1); }

std::string PercentCaption(int percent, bool recommended) {
  std::string text = std::to_string(percent) + "%";
  if (recommended) text += "(推奨)";
  if (percent == 0) text += "(ミュート)";
  return text;
}

}  // namespace

std::string DepthCaption(int value) {
  if (value == 25) return "25(最大)";
  return std::to_string(value);
}

std::string MusicCaption(int value) { return PercentCaption(value, value == 100); }

// The effect volume runs to 50 (full volume) but is shown as a percentage.
std::string EffectCaption(int value) { return PercentCaption(value * 2, value == 50); }

void scrDepth_Change() { Form1.lblDepth = DepthCaption(Form1.scrDepth.Value); }
void scrMusic_Change() { Form1.lblMusic = MusicCaption(Form1.scrMusic.Value); }
void scrSE_Change() { Form1.lblSE = EffectCaption(Form1.scrSE.Value); }

void SetScrollBarValue(ScrollBarType& bar, int value, void (*change)()) {
  const auto v = static_cast<int16_t>(std::clamp<int>(value, bar.Min, bar.Max));
  if (v == bar.Value) return;
  bar.Value = v;
  if (change) change();
}

void ShowSettingsInControls() {
  Form1.chkMouse = CheckState(ConfigRecord.ShowMouse);
  SetScrollBarValue(Form1.scrDepth, ConfigRecord.BackDepth, scrDepth_Change);
  Form1.chkFog = CheckState(ConfigRecord.FogOff);
  Form1.chkMove = CheckState(ConfigRecord.ShowArrows);
  SetScrollBarValue(Form1.scrMusic, ConfigRecord.MusicVolume, scrMusic_Change);
  SetScrollBarValue(Form1.scrSE, ConfigRecord.EffectVolume, scrSE_Change);
  Form1.optScreen[0] = ConfigRecord.ScreenMode == 0;
  Form1.optScreen[1] = !Form1.optScreen[0];
  Form1.chkDialog = ConfigRecord.SkipStartDialog == -1 ? 0 : 1;
}

void ReadSettingsFromControls() {
  ConfigRecord.ShowMouse = Form1.chkMouse;
  ConfigRecord.BackDepth = Form1.scrDepth.Value;
  ConfigRecord.FogOff = Form1.chkFog;
  ConfigRecord.ShowArrows = Form1.chkMove;
  ConfigRecord.MusicVolume = Form1.scrMusic.Value;
  ConfigRecord.EffectVolume = Form1.scrSE.Value;
  ConfigRecord.SkipStartDialog = Form1.chkDialog ? 0 : -1;
  ConfigRecord.ScreenMode = Form1.optScreen[0] ? 0 : 1;
}

bool Form_Load(std::string* error) {
  if (GameFileExists(kConfigFile)) {
    ConfigRecord = ConfigFromBytes(ReadGameFile(kConfigFile));
    ShowSettingsInControls();
    return true;
  }
  // A missing file exists with the design values as soon as the dialog is open,
  // whatever the player does next.
  ReadSettingsFromControls();
  return WriteConfigFile(ConfigRecord, error);
}

void Command1_Click(const SettingsFormHostType& host) {
  if (!host.AskYesNo(kSaveQuestion)) return;
  ReadSettingsFromControls();
  std::string reason;
  if (!WriteConfigFile(ConfigRecord, &reason)) {
    host.ShowError("設定を保存できませんでした。\n" + reason);
    return;
  }
  host.EndProgram();
}

void Command2_Click(const SettingsFormHostType& host) { host.EndProgram(); }
