// CopyPictureWindow: the transparent pane over the main frame's client area through which the
// user drags a rectangle of the screen to copy as a picture. It captures the mouse and shows
// the cross pointer; a left-button drag shows an inverted rubber band; the release copies the
// area between press and release, both ends included, to the clipboard as a bitmap and asks
// the main frame to close the window (command 636). A click without a move copies nothing.
#pragma once

#include <cstdint>

#include "draw/child_pane.h"

class ClipboardManager;

inline constexpr uint16_t kCopyPictureClosedCommand = 636;
inline constexpr int16_t kRubberBandBrush = 14;

class CopyPictureWindow : public BarePane {
public:
    // Covers the frame's whole client area; clipboard may be null (nothing is copied).
    CopyPictureWindow(::Window* frame, ClipboardManager* clipboard);
    ~CopyPictureWindow() override;

    long MouseButtonDn(const MouseEvt& event) override;
    long MouseDrag(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;

    bool Choosing() const { return pressed_ != 0; }

private:
    // The rubber band between the press point and the point, inverted on the screen.
    void InvertBand();
    bool InsidePane(int16_t x, int16_t y) const;

    ClipboardManager* clipboard_;
    ::Window* frame_;
    uint8_t pressed_ = 0;
    uint8_t bandShown_ = 0;
    uint8_t done_ = 0;
    int16_t pressX_ = 0;
    int16_t pressY_ = 0;
    int16_t pointX_ = 0;
    int16_t pointY_ = 0;
};
