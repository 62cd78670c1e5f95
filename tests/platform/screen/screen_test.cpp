// The headless screen's image and PNG, the choice of screen, and the SDL screen's translation
// of keys and events (on SDL's dummy video driver, so no display is needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "platform/screen/headless_screen.h"
#include "platform/screen/sdl_screen.h"
#include "platform/screen/virtual_keys.h"
#include "support/temp_dir.h"

namespace {

using namespace win;
using namespace win::screen;

// Sets an environment variable for the life of the object, or removes it when the value is null,
// and then puts the earlier value back. Two objects for the same name must end in reverse order of
// their making, which scopes give by themselves.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive a change of the variable.
        if (const char* old = getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::string old_;
};

// Keeps what a screen delivers, in order, so that a test can look at it once PollInput has
// returned.
class Collector : public InputSink {
public:
    void Deliver(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

TEST(HeadlessScreenTest, KeepsPixelsAndSavesThemAsPng)
{
    HeadlessScreen screen(64, 32);
    EXPECT_EQ(screen.Width(), 64);
    EXPECT_EQ(screen.Height(), 32);
    EXPECT_EQ(screen.Dpi(), 96);
    cairo_t* cr = cairo_create(screen.Surface());
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 3, 4, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // PixelAt gives red, green and blue from the high byte to the low one, so pure blue is
    // 0x0000FF.
    EXPECT_EQ(screen.PixelAt(3, 4), 0x0000FFu);
    // Reading outside the picture gives 0 instead of touching memory: -1 lies before the first
    // column and 64 one past the last, 63.
    EXPECT_EQ(screen.PixelAt(-1, 4), 0u);
    EXPECT_EQ(screen.PixelAt(64, 0), 0u);
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "shot.png").string();
    ASSERT_TRUE(screen.SaveAsPng(path));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state and not null, so the status has to be
    // asked before the surface is used.
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 64);
    cairo_surface_destroy(back);
    EXPECT_FALSE(screen.SaveAsPng((dir.Path() / "no-such-dir" / "x.png").string()));
    Collector sink;
    EXPECT_FALSE(screen.PollInput(sink, 100));  // nothing comes by itself
}

TEST(HeadlessScreenTest, APngHoldsEveryPixelOfTheScreenAsItIs)
{
    // Odd sizes, every channel on its own and a run of colours that no filter predicts.
    for (const auto& [width, height] : {std::pair{97, 41}, std::pair{640, 480}}) {
        HeadlessScreen screen(width, height);
        cairo_t* cr = cairo_create(screen.Surface());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Example: x = 40, y = 20 gives red 280 % 256 = 24, green 260 % 256 = 4 and blue
                // 40 ^ 20 = 60. Any rounding in cairo does no harm, as the file is compared with
                // PixelAt and not with these formulas.
                cairo_set_source_rgb(cr, (x * 7 % 256) / 255.0, (y * 13 % 256) / 255.0, ((x ^ y) % 256) / 255.0);
                cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
            }
        cairo_destroy(cr);
        testsupport::TempDir dir;
        const std::string path = (dir.Path() / "shot.png").string();
        ASSERT_TRUE(screen.SaveAsPng(path));
        cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
        // The sizes are asserted first because the loops below index the loaded data by width and
        // height.
        ASSERT_EQ(cairo_image_surface_get_width(back), width);
        ASSERT_EQ(cairo_image_surface_get_height(back), height);
        EXPECT_EQ(cairo_image_surface_get_format(back), CAIRO_FORMAT_RGB24) << "no alpha is written";
        const unsigned char* data = cairo_image_surface_get_data(back);
        // Rows are reached through the stride, as cairo may pad a row beyond width * 4 bytes.
        const int stride = cairo_image_surface_get_stride(back);
        // Differences are counted and reported once; a broken file would otherwise print up to 640
        // * 480 = 307200 failures.
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
                // In RGB24 the top byte of a pixel is undefined, so only the 24 colour bits are
                // compared.
                differing += (pixel & 0x00FFFFFF) != screen.PixelAt(x, y) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << width << " x " << height;
        cairo_surface_destroy(back);
    }
}

TEST(HeadlessScreenTest, TakesANewSizeKeepingWhatFitsAndStaysWithinTheSupportedSizes)
{
    HeadlessScreen screen(1024, 768);
    cairo_t* cr = cairo_create(screen.Surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 10, 20, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);

    EXPECT_TRUE(screen.Resize(800, 600));
    EXPECT_EQ(screen.Width(), 800);
    EXPECT_EQ(screen.Height(), 600);
    EXPECT_EQ(cairo_image_surface_get_width(screen.Surface()), 800);
    EXPECT_EQ(screen.PixelAt(10, 20), 0xFF0000u) << "what fits of the old picture stays";
    EXPECT_FALSE(screen.Resize(800, 600)) << "the same size changes nothing";

    struct Case {
        int32_t width, height, expectWidth, expectHeight;
    };
    // Each side is held to its limits by itself: 300x200 rises to 640x480, 639 becomes 640 while
    // 800 stays, and 9000 falls to 8192 while 481 stays.
    for (const Case c : {Case{300, 200, 640, 480}, Case{639, 800, 640, 800}, Case{9000, 481, 8192, 481}}) {
        screen.Resize(c.width, c.height);
        EXPECT_EQ(screen.Width(), c.expectWidth) << c.width << "x" << c.height;
        EXPECT_EQ(screen.Height(), c.expectHeight) << c.width << "x" << c.height;
    }
}

TEST(CreateScreenTest, HeadlessWhenAskedOrWithoutADisplay)
{
    {
        EnvironmentVariable screenChoice("KW6_SCREEN", "headless");
        // A display is named here, so the headless result can only come from KW6_SCREEN.
        EnvironmentVariable display("DISPLAY", ":99");
        EXPECT_TRUE(CreateScreen()->IsHeadless());
    }
    {
        // All three variables are removed, so that the session in which the tests run cannot
        // decide the outcome.
        EnvironmentVariable screenChoice("KW6_SCREEN", nullptr);
        EnvironmentVariable display("DISPLAY", nullptr);
        EnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
        auto screen = CreateScreen(800, 600);
        EXPECT_TRUE(screen->IsHeadless());
        EXPECT_EQ(screen->Width(), 800);
    }
}

TEST(CreateScreenTest, SizeFromTheEnvironmentWhenItIsSound)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t width, height;
    };
    // Covers both cases of the separator, a width just below 640, a missing number on either side,
    // trailing text, a width far too large and no text at all.
    const Case cases[] = {
        {"800x600", true, 800, 600}, {"640X480", true, 640, 480}, {"639x480", false, 0, 0},   {"800x", false, 0, 0},
        {"x600", false, 0, 0},       {"800x600x", false, 0, 0},   {"99999x600", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 1, a value no case expects, so a refused text that still writes to its
        // outputs is noticed.
        int32_t w = 1, h = 1;
        EXPECT_EQ(ParseScreenSize(c.text, &w, &h), c.ok) << c.text;
        EXPECT_EQ(w, c.ok ? c.width : 1) << c.text;
        EXPECT_EQ(h, c.ok ? c.height : 1) << c.text;
    }
    EnvironmentVariable screenChoice("KW6_SCREEN", "headless");
    {
        EnvironmentVariable size("KW6_SCREEN_SIZE", "800x600");
        auto screen = CreateScreen();
        EXPECT_EQ(screen->Width(), 800);
        EXPECT_EQ(screen->Height(), 600);
    }
    // Made only after the block above has put the variable back, so this object saves the outer
    // value and not "800x600".
    EnvironmentVariable size("KW6_SCREEN_SIZE", "tiny");
    EXPECT_EQ(CreateScreen()->Width(), 1024);  // a bad value is ignored
}

TEST(SdlScreenTest, KeysMapToVirtualKeys)
{
    struct Case {
        int32_t sdl;
        uint16_t vk;
        // Windows' mark for the second of two keys that share a code: Enter on the keypad gives
        // VK_RETURN like the main one and differs only here. The arrows and the right Ctrl carry
        // it too.
        bool extended;
    };
    // A virtual key of 0 means that the key has no counterpart, as with SDLK_APPLICATION.
    const Case cases[] = {
        {SDLK_a, 'A', false},
        {SDLK_z, 'Z', false},
        {SDLK_0, '0', false},
        {SDLK_F1, VK_F1, false},
        {SDLK_F2, VK_F2, false},
        {SDLK_RETURN, VK_RETURN, false},
        {SDLK_KP_ENTER, VK_RETURN, true},
        {SDLK_LEFT, VK_LEFT, true},
        {SDLK_DELETE, VK_DELETE, true},
        {SDLK_PAGEUP, VK_PRIOR, true},
        {SDLK_LSHIFT, VK_SHIFT, false},
        {SDLK_RCTRL, VK_CONTROL, true},
        {SDLK_ESCAPE, VK_ESCAPE, false},
        {SDLK_BACKSPACE, VK_BACK, false},
        {SDLK_TAB, VK_TAB, false},
        {SDLK_SEMICOLON, VK_OEM_1, false},
        {SDLK_KP_1, VK_NUMPAD0 + 1, false},
        {SDLK_APPLICATION, 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a call that leaves the flag unwritten
        // fails.
        bool extended = !c.extended;
        EXPECT_EQ(SdlScreen::VirtualKeyOf(c.sdl, &extended), c.vk) << c.sdl;
        EXPECT_EQ(extended, c.extended) << c.sdl;
    }
}

// An SDL screen on SDL's dummy video driver, with what it delivers on opening taken away;
// null when SDL cannot open one here.
std::unique_ptr<SdlScreen> OpenOnTheDummyDriver(int32_t width, int32_t height, Collector& sink)
{
    // Needed only while SDL opens its video; the earlier value is back when this function returns.
    EnvironmentVariable driver("SDL_VIDEODRIVER", "dummy");
    auto screen = SdlScreen::Open(width, height);
    if (screen)
        screen->PollInput(sink, 0);
    // Cleared after the poll, so the events of opening the window do not count in the tests, which
    // check exact numbers of events.
    sink.events.clear();
    return screen;
}

TEST(SdlScreenTest, EventsBecomeInputEvents)
{
    Collector sink;
    auto screen = OpenOnTheDummyDriver(320, 200, sink);
    if (!screen)
        GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
    EXPECT_FALSE(screen->IsHeadless());

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so one variable serves for all. It is reset each time
    // because SDL_Event is a union and old fields would show through as values of the next kind.
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_c;
    // The modifier is given in the event itself; no press of Ctrl is pushed, so Ctrl is not among
    // the keys released at the end.
    e.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD", sizeof e.text.text);  // e acute, euro, a CJK sign
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_f;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);

    EXPECT_TRUE(screen->PollInput(sink, 0));
    std::vector<InputEvent> got;
    // Mouse moves are left out, so the count below holds whether or not the button press brings
    // one along.
    for (const InputEvent& ev : sink.events)
        if (ev.kind != InputEvent::Kind::MouseMove)
            got.push_back(ev);
    // Six events were pushed, and the text event gives two characters: button, Return, Ctrl+C, two
    // Char events, Quit and Alt+F make seven.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].kind, InputEvent::Kind::ButtonDown);
    EXPECT_EQ(got[0].button, InputEvent::Right);
    EXPECT_EQ(got[0].x, 12);
    EXPECT_EQ(got[0].y, 34);
    EXPECT_EQ(got[1].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(got[1].virtualKey, VK_RETURN);
    EXPECT_EQ(got[1].character, '\r');
    EXPECT_EQ(got[2].virtualKey, 'C');
    EXPECT_EQ(got[2].character, 3);  // Ctrl+C types the control character
    EXPECT_EQ(got[3].kind, InputEvent::Kind::Char);
    EXPECT_EQ(got[3].character, 0xE9);
    EXPECT_EQ(got[4].character, 0x80);               // the euro sign's place in Windows-1252
    EXPECT_EQ(got[5].kind, InputEvent::Kind::Quit);  // the CJK sign has no place and is dropped
    EXPECT_EQ(got[6].virtualKey, 'F');
    EXPECT_EQ(got[6].character, 'f');  // Alt+F carries its letter for the menu

    // Losing the keyboard lets go of the keys still down (F was never released).
    sink.events.clear();
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    screen->PollInput(sink, 0);
    std::vector<uint16_t> released;
    for (const InputEvent& ev : sink.events)
        if (ev.kind == InputEvent::Kind::KeyUp)
            released.push_back(ev.virtualKey);
    std::sort(released.begin(), released.end());
    // In ascending order, 13, 67, 70, to match the sorted list; the order in which the keys are
    // let go is left open.
    const std::vector<uint16_t> expected{VK_RETURN, 'C', 'F'};
    EXPECT_EQ(released, expected);
}

TEST(SdlScreenTest, AResizedWindowGivesTheScreenItsSize)
{
    Collector sink;
    auto screen = OpenOnTheDummyDriver(1024, 768, sink);
    if (!screen)
        GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this event data1 and data2 are the new width and height; the input event hands them on
    // in x and y.
    e.window.data1 = 800;
    e.window.data2 = 600;
    SDL_PushEvent(&e);
    screen->PollInput(sink, 0);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].kind, InputEvent::Kind::Resize);
    EXPECT_EQ(sink.events[0].x, 800);
    EXPECT_EQ(sink.events[0].y, 600);

    // The screen shown pixel for pixel at its new size.
    EXPECT_TRUE(screen->Resize(800, 600));
    screen->Changed({0, 0, 800, 600});
    screen->PollInput(sink, 0);
    EXPECT_EQ(screen->Width(), 800);
}

}  // namespace
