// The two dialogs of the outline tree. Rearrange Outline Tree offers the four drawing methods
// as picture buttons: a click lays out the tree of the active project's outline by that method
// and sets whether the tree is drawn top-down; a tree too large for the grid is refused with a
// message and the dialog stays open for another method. Outline Tree Order lets the user
// choose the WBS or the OBS outline for the tree (WBS is checked whenever it opens); OK sets
// that order and shows the tree through the main frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "draw/button_window.h"
#include "draw/standard_dialog.h"
#include "network/outline_tree_layout.h"

class ChangeNode;
class Project;

namespace outline_tree_dialog_ids {
inline constexpr uint16_t Rearrange = 4400;
inline constexpr uint16_t TopDown = 4401;
inline constexpr uint16_t TopDownStacked = 4405;
inline constexpr uint16_t LeftToRight = 4409;
inline constexpr uint16_t LeftToRightStacked = 4413;
inline constexpr uint16_t Order = 6412;
inline constexpr uint16_t WbsOrder = 6413;
inline constexpr uint16_t ObsOrder = 6414;
}  // namespace outline_tree_dialog_ids

class RearrangeOutlineTreeDialog : public StandardDialog {
public:
    static constexpr int kMethods = 4;

    RearrangeOutlineTreeDialog(::Window* owner, ChangeNode* parentNode, Project& project);
    ~RearrangeOutlineTreeDialog() override;

    // Whether every method's picture could be put on its button.
    bool HasAllPictures() const;
    PictureButton* Method(uint16_t id) const;

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // Lays the tree out by the method of the button; false when it is refused.
    bool Rearrange(uint16_t button);

    Project& project_;
    std::array<std::unique_ptr<PictureButton>, kMethods> methods_;
};

class OutlineTreeOrderDialog : public StandardDialog {
public:
    OutlineTreeOrderDialog(::Window* owner, ChangeNode* parentNode);

    // After OK: whether the WBS order was chosen.
    bool ChoseWbs() const { return choseWbs_; }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    bool choseWbs_ = true;
};

// The dialogs run modally on the active project. True when the tree was rearranged; false for
// Cancel, no active project or pictures that could not be had.
bool RunRearrangeOutlineTreeDialog(::Window* owner, ChangeNode* parentNode);
// True when an order was chosen and the main frame was told to show the tree in it.
bool RunOutlineTreeOrderDialog(::Window* owner, ChangeNode* parentNode);
