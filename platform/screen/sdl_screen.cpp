/*
 * Shows the screen's image in an SDL window and turns the window's events into InputEvents. Open
 * makes the window, renderer, texture and cursors. Drawing only sets changed_; if it is set,
 * PollInput uploads the whole image before it waits and again after the events are handled, so
 * what they caused to be drawn appears at once. Translate hands events to the sink and records
 * held keys in keysDown_, so that they can be released when the window loses the keyboard. A new
 * window size is only reported; the texture is remade when Screen::Resize calls Resized.
 */
#include "platform/screen/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/screen/virtual_keys.h"

namespace win::screen {

namespace {

// Decodes UTF-8 text and keeps what Windows-1252 can hold.
std::string Utf8ToAnsi(const char* text)
{
    // The characters of bytes 0x80 to 0x9F, by byte minus 0x80; 0 marks a byte that has none.
    static constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t code = 0;
        int extra = 0;
        if (*p < 0x80) {
            code = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            code = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            code = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            code = *p & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte or an impossible lead byte is passed over alone, and
            // decoding picks up at the next one.
            ++p;
            continue;
        }
        ++p;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, which
        // the table turns into byte 0x80. The loop also stops at a byte of another kind, the
        // terminator included, so cut-off text is not read past its end.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            code = (code << 6) | (*p & 0x3F);
        // Both character sets agree on these ranges. Other codes are looked up in the table, and
        // one that is not there is dropped.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out.push_back(char(code));
        } else {
            for (int i = 0; i < 32; ++i)
                if (kHigh[i] == code)
                    out.push_back(char(0x80 + i));
        }
    }
    return out;
}

}  // namespace

SdlScreen::SdlScreen(int32_t width, int32_t height) : Screen(width, height) {}

std::unique_ptr<SdlScreen> SdlScreen::Open(int32_t width, int32_t height, std::string* problem)
{
    // Called in the return statement, so the SDL message is copied before the half-made screen is
    // destroyed and its clean-up can replace it.
    auto fail = [problem]() -> std::unique_ptr<SdlScreen> {
        if (problem)
            *problem = SDL_GetError();
        return nullptr;
    };
    // Signals are the program's to handle (a request to close, then an end at once).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hint has to be set first, because SDL installs its signal handlers while it starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail();
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // As much of the size asked for as the display holds, pixel for pixel.
        width = std::max(kMinWidth, std::min(width, int32_t(usable.w)));
        // The minimum wins over the display: 1024x768 on a usable 1000x460 becomes 1000x480.
        height = std::max(kMinHeight, std::min(height, int32_t(usable.h)));
    }
    // From here on the destructor undoes the SDL start-up and whatever was made, also when a later
    // step fails.
    std::unique_ptr<SdlScreen> screen(new SdlScreen(width, height));
    screen->window_ = SDL_CreateWindow("Corvelle 6", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE);
    if (!screen->window_)
        return fail();
    SDL_SetWindowMinimumSize(screen->window_, kMinWidth, kMinHeight);
    screen->renderer_ = SDL_CreateRenderer(screen->window_, -1, 0);
    if (!screen->renderer_)
        screen->renderer_ = SDL_CreateRenderer(screen->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!screen->renderer_ || !screen->MakeTexture())
        return fail();
    // Indexed by PointerShape, so the order must follow that enum. UpArrow shows the plain arrow,
    // and Hidden, number 10, has no entry because SetPointerShape deals with it first.
    static constexpr SDL_SystemCursor kShapes[10] = {
        SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_IBEAM,   SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_CROSSHAIR,
        SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
        SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS};
    for (int i = 0; i < 10; ++i)
        screen->cursors_[i] = SDL_CreateSystemCursor(kShapes[i]);
    SDL_StartTextInput();
    screen->PresentIfChanged();
    return screen;
}

SdlScreen::~SdlScreen()
{
    for (SDL_Cursor* cursor : cursors_)
        if (cursor)
            SDL_FreeCursor(cursor);
    // The texture belongs to the renderer and the renderer to the window, so they are destroyed in
    // that order.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Nothing else of SDL in use: let it free what it holds (its D-Bus connection among others).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

bool SdlScreen::MakeTexture()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    // A window held smaller than the screen (by a window manager that ignores the minimum)
    // shows it scaled down; mouse positions are mapped back.
    SDL_RenderSetLogicalSize(renderer_, Width(), Height());
    // This format has the same 32-bit layout as cairo's RGB24, so PresentIfChanged can upload the
    // rows unconverted.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Width(), Height());
    // The new texture is empty, so the image must be uploaded even if nothing was drawn since.
    changed_ = true;
    return texture_ != nullptr;
}

void SdlScreen::Resized() { MakeTexture(); }

// The rectangle is ignored because the whole image is uploaded; any number of changes between two
// presents costs one upload.
void SdlScreen::Changed(const PixelRect& rect)
{
    (void)rect;
    changed_ = true;
}

void SdlScreen::PresentIfChanged()
{
    // Without a texture changed_ stays set, so the image is shown once one exists.
    if (!changed_ || !texture_)
        return;
    changed_ = false;
    cairo_surface_flush(Surface());
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(Surface()),
                      cairo_image_surface_get_stride(Surface()));
    // Clearing also covers the bars that the logical size leaves when the window has other
    // proportions.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlScreen::SetPointerShape(PointerShape shape)
{
    if (shape == PointerShape::Hidden) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    const auto index = size_t(shape);
    if (index < 10 && cursors_[index])
        SDL_SetCursor(cursors_[index]);
}

bool SdlScreen::PollInput(InputSink& sink, uint32_t waitMs)
{
    PresentIfChanged();
    SDL_Event event;
    bool any = false;
    // Only the first event is waited for; the rest of the queue is emptied without waiting.
    if (SDL_WaitEventTimeout(&event, int(waitMs))) {
        Translate(event, sink);
        any = true;
        while (SDL_PollEvent(&event))
            Translate(event, sink);
    }
    PresentIfChanged();
    return any;
}

// Runs of consecutive codes are mapped by offset and the others through a table. SDL names letters
// by their lower case and virtual keys by upper case, so SDLK_c is 'A' + 2, or 'C'. An unknown key
// gives 0, which Translate takes as no key.
uint16_t SdlScreen::VirtualKeyOf(int32_t key, bool* extended)
{
    *extended = false;
    if (key >= SDLK_a && key <= SDLK_z)
        return uint16_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return uint16_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return uint16_t(VK_F1 + (key - SDLK_F1));
    // SDL places keypad 0 after 9, so only 1 to 9 are a run here and 0 is in the table: keypad 5
    // is VK_NUMPAD0 + 5.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return uint16_t(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
    struct Pair {
        int32_t sdl;
        uint16_t vk;
        bool extended;
    };
    // The flag tells apart keys that share a code, such as Return and the keypad's Enter.
    static constexpr Pair kKeys[] = {{SDLK_BACKSPACE, VK_BACK, false},
                                     {SDLK_TAB, VK_TAB, false},
                                     {SDLK_RETURN, VK_RETURN, false},
                                     {SDLK_KP_ENTER, VK_RETURN, true},
                                     {SDLK_ESCAPE, VK_ESCAPE, false},
                                     {SDLK_SPACE, VK_SPACE, false},
                                     {SDLK_LSHIFT, VK_SHIFT, false},
                                     {SDLK_RSHIFT, VK_SHIFT, false},
                                     {SDLK_LCTRL, VK_CONTROL, false},
                                     {SDLK_RCTRL, VK_CONTROL, true},
                                     {SDLK_LALT, VK_MENU, false},
                                     {SDLK_RALT, VK_MENU, true},
                                     {SDLK_PAUSE, VK_PAUSE, false},
                                     {SDLK_CAPSLOCK, VK_CAPITAL, false},
                                     {SDLK_PAGEUP, VK_PRIOR, true},
                                     {SDLK_PAGEDOWN, VK_NEXT, true},
                                     {SDLK_END, VK_END, true},
                                     {SDLK_HOME, VK_HOME, true},
                                     {SDLK_LEFT, VK_LEFT, true},
                                     {SDLK_UP, VK_UP, true},
                                     {SDLK_RIGHT, VK_RIGHT, true},
                                     {SDLK_DOWN, VK_DOWN, true},
                                     {SDLK_INSERT, VK_INSERT, true},
                                     {SDLK_DELETE, VK_DELETE, true},
                                     {SDLK_KP_0, VK_NUMPAD0, false},
                                     {SDLK_KP_MULTIPLY, VK_MULTIPLY, false},
                                     {SDLK_KP_PLUS, VK_ADD, false},
                                     {SDLK_KP_MINUS, VK_SUBTRACT, false},
                                     {SDLK_KP_PERIOD, VK_DECIMAL, false},
                                     {SDLK_KP_DIVIDE, VK_DIVIDE, true},
                                     {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, false},
                                     {SDLK_SCROLLLOCK, VK_SCROLL, false},
                                     {SDLK_PRINTSCREEN, VK_SNAPSHOT, true},
                                     {SDLK_SEMICOLON, VK_OEM_1, false},
                                     {SDLK_EQUALS, VK_OEM_PLUS, false},
                                     {SDLK_COMMA, VK_OEM_COMMA, false},
                                     {SDLK_MINUS, VK_OEM_MINUS, false},
                                     {SDLK_PERIOD, VK_OEM_PERIOD, false},
                                     {SDLK_SLASH, VK_OEM_2, false},
                                     {SDLK_BACKQUOTE, VK_OEM_3, false},
                                     {SDLK_LEFTBRACKET, VK_OEM_4, false},
                                     {SDLK_BACKSLASH, VK_OEM_5, false},
                                     {SDLK_RIGHTBRACKET, VK_OEM_6, false},
                                     {SDLK_QUOTE, VK_OEM_7, false}};
    for (const Pair& pair : kKeys) {
        if (pair.sdl == key) {
            *extended = pair.extended;
            return pair.vk;
        }
    }
    return 0;
}

void SdlScreen::Translate(const SDL_Event& event, InputSink& sink)
{
    InputEvent input;
    switch (event.type) {
    case SDL_QUIT:
        input.kind = InputEvent::Kind::Quit;
        sink.Deliver(input);
        break;
    case SDL_WINDOWEVENT:
        // An exposed window may have lost its picture, so the unchanged image is uploaded and
        // shown again.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            changed_ = true;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The desktop takes the window's new size.
            input.kind = InputEvent::Kind::Resize;
            input.x = event.window.data1;
            input.y = event.window.data2;
            sink.Deliver(input);
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another program had the keyboard would stay down for ever.
            for (size_t vk = 0; vk < keysDown_.size(); ++vk) {
                if (!keysDown_[vk])
                    continue;
                keysDown_[vk] = false;
                // keysDown_ remembers only the virtual key, so this release carries no scan code
                // and no extended flag.
                InputEvent up;
                up.kind = InputEvent::Kind::KeyUp;
                up.virtualKey = uint16_t(vk);
                sink.Deliver(up);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        input.kind = InputEvent::Kind::MouseMove;
        input.x = event.motion.x;
        input.y = event.motion.y;
        sink.Deliver(input);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        input.x = event.button.x;
        input.y = event.button.y;
        input.button = event.button.button == SDL_BUTTON_LEFT     ? InputEvent::Left
                       : event.button.button == SDL_BUTTON_RIGHT  ? InputEvent::Right
                       : event.button.button == SDL_BUTTON_MIDDLE ? InputEvent::Middle
                                                                  : InputEvent::NoButton;
        if (input.button != InputEvent::NoButton)
            sink.Deliver(input);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool extended = false;
        input.virtualKey = VirtualKeyOf(event.key.keysym.sym, &extended);
        // A key without a virtual code sends no key event, but text it types still arrives through
        // SDL_TEXTINPUT.
        if (input.virtualKey == 0)
            break;
        input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        input.extended = extended;
        input.scanCode = uint8_t(event.key.keysym.scancode);
        // Typed text comes as its own event; the control characters and what Alt types (the
        // menus' letters) ride on the key.
        keysDown_[input.virtualKey & 0xFF] = event.type == SDL_KEYDOWN;
        if (event.type == SDL_KEYDOWN) {
            const uint16_t vk = input.virtualKey;
            const Uint16 mod = event.key.keysym.mod;
            // These four virtual codes equal the control characters they type, for example 13 for
            // Return.
            if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)
                input.character = uint8_t(vk);
            // Ctrl+C gives 'C' - 'A' + 1, which is 3. With Alt held as well no such character is
            // set.
            if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && vk >= 'A' && vk <= 'Z')
                input.character = uint8_t(vk - 'A' + 1);
            // Alt+F gives 'f' whether or not Shift is held. Only the left Alt counts, as the right
            // one types characters on many keyboards and those come as text.
            if ((mod & KMOD_LALT) && !(mod & KMOD_CTRL) && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
                input.character = uint8_t(vk >= 'A' ? vk - 'A' + 'a' : vk);
        }
        sink.Deliver(input);
        break;
    }
    case SDL_TEXTINPUT:
        // With the left Alt held the key has given its letter already.
        if ((SDL_GetModState() & KMOD_LALT) && !(SDL_GetModState() & KMOD_CTRL))
            break;
        // One SDL event can hold several characters, and each becomes its own Char event.
        for (char c : Utf8ToAnsi(event.text.text)) {
            InputEvent typed;
            typed.kind = InputEvent::Kind::Char;
            typed.character = uint8_t(c);
            sink.Deliver(typed);
        }
        break;
    default:
        break;
    }
}

}  // namespace win::screen
