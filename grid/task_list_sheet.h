// The concrete task sheets of the main frame's views: the Task List (the whole view, and the
// off-screen sheet its print job draws), the task sheet beside the network diagram and the
// outline tree list beside the outline tree.
// Each lists the tasks through its own default column set, tells the frame when it gains the
// focus, reacts to other views' changes by its own table, and keeps one scroll position for
// all its instances, so that switching views and back puts the user where they were.
#pragma once

#include <cstdint>

#include "grid/task_sheet.h"

// One remembered position for every instance of a sheet class.
struct RememberedSheetPosition {
    int32_t topRow = 0;
    int32_t leftColumn = 0;
};

// The reaction of a sheet to another sender's change code.
enum class SheetReaction : uint8_t { None, Rebuild, Follow, ResourceRepaint, SelectNothing, RepaintPending, Marquee };

SheetReaction TaskListReaction(int16_t code);
SheetReaction NetworkSheetReaction(int16_t code);
SheetReaction OutlineTreeListReaction(int16_t code);

class ViewTaskSheet : public TaskSheet {
public:
    // A sheet that draws on a page (pageSurface) remembers its position like one on screen.
    ViewTaskSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, int16_t kind, int16_t focusCode,
                  RememberedSheetPosition& position, DrawSurface* pageSurface);
    ~ViewTaskSheet() override;

    long FocusChange(const FocusChangeEvt& event) override;
    void Notify(const ChangeRecord& record) override;
    // Scrolls to the remembered position with the current cell on the active task, and shows
    // the window.
    void ShowSheet();

protected:
    virtual SheetReaction ReactionTo(int16_t code) = 0;
    // The reaction to 7: the Task List follows, the network sheet rebuilds and follows.
    virtual void ActiveTaskChanged() = 0;
    // The current cell moves to the active task's row; a sheet with the focus makes that row's
    // task active in turn.
    void FollowActiveTaskRow();

private:
    int16_t focusCode_;
    RememberedSheetPosition& position_;
};

class TaskListSheet final : public ViewTaskSheet {
public:
    TaskListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                  DrawSurface* pageSurface = nullptr);
    ~TaskListSheet() override;
    ColumnSet* Columns() override;
    bool IsFlatList() override { return false; }
    int16_t ViewType() override { return 2; }
    static RememberedSheetPosition& Remembered();

protected:
    SheetReaction ReactionTo(int16_t code) override { return TaskListReaction(code); }
    void ActiveTaskChanged() override;
};

class NetworkTaskSheet final : public ViewTaskSheet {
public:
    NetworkTaskSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                     DrawSurface* pageSurface = nullptr);
    ~NetworkTaskSheet() override;
    ColumnSet* Columns() override;
    int16_t ViewType() override { return 4; }
    static RememberedSheetPosition& Remembered();

protected:
    SheetReaction ReactionTo(int16_t code) override { return NetworkSheetReaction(code); }
    void ActiveTaskChanged() override;
};

class OutlineTreeList final : public ViewTaskSheet {
public:
    OutlineTreeList(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                    DrawSurface* pageSurface = nullptr);
    ~OutlineTreeList() override;
    ColumnSet* Columns() override;
    int16_t ViewType() override { return 7; }
    static RememberedSheetPosition& Remembered();

protected:
    SheetReaction ReactionTo(int16_t code) override { return OutlineTreeListReaction(code); }
    void ActiveTaskChanged() override { FollowActiveTaskRow(); }
};
