// The About dialog: the start-up logo with an OK button under it. Its dialog resource holds no
// controls; the dialog lays itself out when it opens, around the logo, from the system's
// scroll-bar metrics. Closing it at once still leaves the logo up its four seconds.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/geometry.h"

class SplashWindow;

namespace about_ids {
inline constexpr uint16_t Dialog = 5160;
inline constexpr uint16_t OkText = 7027;  // STRING "OK"
}  // namespace about_ids

class AboutDialog : public StandardDialog {
public:
    // Builds the dialog with its logo and button, laid out and centred, not yet run.
    AboutDialog(::Window* parent, ChangeNode* parentNode = nullptr);
    ~AboutDialog() override;

    // Runs the dialog modally, then takes the button and the logo away (the logo's going waits
    // out its four seconds); answers the result.
    int16_t Run();

    // The layout, in the dialog's client coordinates (origin at the bottom-left).
    Rectangle LogoArea() const { return logoArea_; }
    Rectangle ButtonArea() const { return buttonArea_; }
    const SplashWindow* Logo() const { return logo_.get(); }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    void LayOut();

    std::unique_ptr<SplashWindow> logo_;
    std::unique_ptr<PushButton> ok_;
    Rectangle logoArea_;
    Rectangle buttonArea_;
};

// Help, About: runs the About dialog on the owner.
void RunAboutDialog(::Window* owner, ChangeNode* parentNode);
