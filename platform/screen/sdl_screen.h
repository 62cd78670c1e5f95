// The virtual screen shown in a real SDL2 window, pixel for pixel: the window is as large as the
// screen asked for when the display holds it, and the screen takes the window's size when the
// user resizes it (never below 640 x 480). The window's mouse and keyboard become input events
// (virtual keys; typed text as Windows-1252 characters).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/screen/screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace win::screen {

class SdlScreen : public Screen {
public:
    // Null when SDL cannot open a window here (with SDL's reason in *problem when given).
    static std::unique_ptr<SdlScreen> Open(int32_t width, int32_t height, std::string* problem = nullptr);
    ~SdlScreen() override;

    void Changed(const PixelRect& rect) override;
    bool PollInput(InputSink& sink, uint32_t waitMs) override;
    void SetPointerShape(PointerShape shape) override;
    bool IsHeadless() const override { return false; }

    // What an SDL key is as a virtual key (0 for none), and whether it is an extended key.
    static uint16_t VirtualKeyOf(int32_t sdlKey, bool* extended);

protected:
    void Resized() override;

private:
    SdlScreen(int32_t width, int32_t height);
    bool MakeTexture();
    void PresentIfChanged();
    void Translate(const SDL_Event& event, InputSink& sink);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* cursors_[11] = {};
    std::array<bool, 256> keysDown_{};
    bool changed_ = true;
};

}  // namespace win::screen
