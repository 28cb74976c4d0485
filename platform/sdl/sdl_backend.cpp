#include "platform/sdl/sdl_backend.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/audio/sdl_mixer_device.h"
#include "platform/sdl/sdl_scan_codes.h"

namespace sdl {

namespace {

// The clock starts well above 1000 so that the first frame measures as the game expects.
constexpr int64_t kClockOffset = 100000;
// The game reads the keys twice a frame, for its controls and then at the frame's end for
// Esc: a tap must last through both reads to reach the controls whichever comes first.
constexpr uint8_t kTapReads = 2;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::runtime_error SdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

class SdlBackend : public host::Backend {
 public:
  SdlBackend() : audio_(audio::MakeSdlMixerDevice()) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) throw SdlFailure("SDL");
    SDL_AddEventWatch(LatchPress, this);
  }
  ~SdlBackend() override { Close(); }

  [[noreturn]] void EndProgram(int code) override {
    Close();
    std::fflush(stdout);
    std::exit(code);
  }

  const char* Name() const override { return "sdl"; }
  std::string Describe() const override {
    const char* video = SDL_GetCurrentVideoDriver();
    const char* sound = SDL_GetCurrentAudioDriver();
    return std::string("sdl (video ") + (video ? video : "none") + ", audio " +
           (sound ? sound : "none") + ")";
  }

  void OpenWindow() override {
    if (window_) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("display");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Made at the desktop's size from the start: without a window manager (a bare X server)
    // a full-screen request does not resize the window, and only part of the picture
    // would show.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
      desktop.w = kWidth;
      desktop.h = kHeight;
    }
    window_ =
        SDL_CreateWindow("tolvane", 0, 0, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window_) throw SdlFailure("game window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw SdlFailure("renderer");
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kHeight);
    if (!texture_) throw SdlFailure("screen texture");
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    UpdateMouseMode();
  }

  void CloseWindow() override {
    if (relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
    relative_ = false;
    havePosition_ = false;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void Present(const gfx::Surface& frame) override {
    if (!texture_ || frame.Width != kWidth || frame.Height != kHeight) return;
    SDL_UpdateTexture(texture_, nullptr, frame.Pixels.data(), kWidth * 2);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  int32_t Clock() override { return int32_t(uint32_t(SDL_GetTicks64() + kClockOffset)); }

  void Sleep(int32_t milliseconds) override {
    if (milliseconds > 0) SDL_Delay(Uint32(milliseconds));
  }

  bool PumpEvents() override {
    bool close = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) close = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) close = true;
    }
    return close;
  }

  void Beep() override { audio_->Beep(); }

  int32_t ShowCursor(bool show) override {
    cursorCount_ += show ? 1 : -1;
    UpdateMouseMode();
    return cursorCount_;
  }

  void OpenInput() override {
    if (inputOpen_) return;
    inputOpen_ = true;
    UpdateMouseMode();
  }

  void CloseInput() override {
    if (!inputOpen_) return;
    inputOpen_ = false;
    UpdateMouseMode();
  }

  void ReadKeyboard(std::array<uint8_t, 256>& state) override {
    state.fill(0);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
      const bool tapped = tapReads_[size_t(i)] > 0;
      if (tapped) --tapReads_[size_t(i)];
      if ((i < count && keys[i]) || tapped)
        if (uint8_t code = PcScanCode(i)) state[code] = host::kKeyDown;
    }
  }

  host::MouseReading ReadMouse() override {
    host::MouseReading m;
    Uint32 buttons = 0;
    if (relative_) {
      buttons = SDL_GetRelativeMouseState(&m.Dx, &m.Dy);
    } else {
      // Motion is read from the pointer's position in the window; the pointer is brought
      // back to the middle before it reaches an edge, where it could move no further.
      SDL_PumpEvents();
      int x = 0, y = 0;
      buttons = SDL_GetMouseState(&x, &y);
      if (havePosition_) {
        m.Dx = x - lastX_;
        m.Dy = y - lastY_;
      }
      lastX_ = x;
      lastY_ = y;
      havePosition_ = true;
      KeepPointerInside(x, y);
    }
    m.Left = (buttons & SDL_BUTTON_LMASK) != 0 || leftPressed_;
    m.Right = (buttons & SDL_BUTTON_RMASK) != 0 || rightPressed_;
    leftPressed_ = rightPressed_ = false;
    return m;
  }

  audio::Device& Audio() override { return *audio_; }

  void ShowFatalMessage(const std::string& text) override {
    std::fprintf(stderr, "tolvane: %s\n", text.c_str());
    // A full-screen window would cover the box; without a real display there is no box.
    CloseWindow();
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy") return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "tolvane", text.c_str(), nullptr);
  }

 private:
  void Close() {
    CloseInput();
    audio_->Close();
    CloseWindow();
    SDL_DelEventWatch(LatchPress, this);
    SDL_Quit();
  }

  // The keyboard and button states change only when events are pumped, so a press and
  // its release pumped together between two reads would never read as down: a tap or a
  // quick click was lost. Each press is remembered as it arrives and reads as down until
  // the reads have seen it.
  static int SDLCALL LatchPress(void* self, SDL_Event* e) {
    auto& b = *static_cast<SdlBackend*>(self);
    if (e->type == SDL_KEYDOWN && e->key.repeat == 0) {
      const int code = e->key.keysym.scancode;
      if (code >= 0 && code < SDL_NUM_SCANCODES) b.tapReads_[size_t(code)] = kTapReads;
    } else if (e->type == SDL_MOUSEBUTTONDOWN) {
      if (e->button.button == SDL_BUTTON_LEFT) b.leftPressed_ = true;
      if (e->button.button == SDL_BUTTON_RIGHT) b.rightPressed_ = true;
    }
    return 1;
  }

  // Relative mouse mode hides the pointer whatever the display count says, so it is used
  // only while the game hides the pointer; a visible pointer is followed by position.
  void UpdateMouseMode() {
    const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    const bool relative = inputOpen_ && window_ && cursorCount_ < 0;
    if (relative != relative_) {
      if (relative) {
        // Without a display that supports it the movement is still read by position, so
        // a refusal is not fatal.
        if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) {
          relative_ = true;
          SDL_GetRelativeMouseState(nullptr, nullptr);
        } else {
          std::fprintf(stderr, "tolvane: relative mouse mode unavailable: %s\n", SDL_GetError());
        }
      } else {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        relative_ = false;
      }
      havePosition_ = false;
    }
    // Motion from here on counts, also before the first reading.
    if (!relative_ && inputOpen_ && window_ && !havePosition_) {
      SDL_PumpEvents();
      SDL_GetMouseState(&lastX_, &lastY_);
      havePosition_ = true;
    }
    if (video) SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  }

  void KeepPointerInside(int x, int y) {
    if (!window_ || !inputOpen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0)
      return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int marginX = w / 4, marginY = h / 4;
    if (x >= marginX && x < w - marginX && y >= marginY && y < h - marginY) return;
    SDL_WarpMouseInWindow(window_, w / 2, h / 2);
    lastX_ = w / 2;
    lastY_ = h / 2;
  }

  std::unique_ptr<audio::Device> audio_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t cursorCount_ = 0;
  bool inputOpen_ = false;
  bool relative_ = false;
  // The pointer's last position in the window, while motion is read by position.
  bool havePosition_ = false;
  int lastX_ = 0, lastY_ = 0;
  // For each key, how many more reads show it down after its press, released or not; the
  // buttons pressed since the last mouse reading.
  std::array<uint8_t, SDL_NUM_SCANCODES> tapReads_{};
  bool leftPressed_ = false, rightPressed_ = false;
};

}  // namespace

std::unique_ptr<host::Backend> MakeBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace sdl
