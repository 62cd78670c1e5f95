// Shared fixture of the undo tests: fresh heaps and reserve, an undo manager, message boxes
// answered by a hook that records them, and a small model object to put in lists.
#pragma once

#include "core/double_list.h"
#include "core/list_undo.h"
#include "core/private_heaps.h"
#include "core/res_message.h"
#include "core/single_list.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace undotest {

// A model object with one link of each list kind; kFreeItem frees one an undo record owns.
struct Item : RecordHeapObject {
    explicit Item(int itemId) : id(itemId) { ++live; }
    ~Item() { --live; }

    SingleListNode link;
    DoubleListNode dlink;
    int id;

    static inline int live = 0;

    static Item* FromLink(SingleListNode* node)
    {
        return reinterpret_cast<Item*>(reinterpret_cast<char*>(node) - offsetof(Item, link));
    }
    static Item* FromDoubleLink(DoubleListNode* node)
    {
        return reinterpret_cast<Item*>(reinterpret_cast<char*>(node) - offsetof(Item, dlink));
    }
};

inline constexpr ObjectFreer kFreeItem = DeleteAs<Item>;

struct ShownBox {
    win::HWND owner;
    std::string text;
    std::string caption;
    win::UINT style;
};

class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Item::live = 0;
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
        manager_ = std::make_unique<UndoManager>(levels_, unlimited_);
        previousHook_ =
            win::SetMessageBoxHook([this](win::HWND owner, const char* text, const char* caption, win::UINT style) {
                boxes_.push_back({owner, text ? text : "", caption ? caption : "", style});
                return answer_;
            });
        EndPasteErrors();
        GetFrameServices() = FrameServices{};
        SetPasteErrorDialogRunner(nullptr);
    }

    void TearDown() override
    {
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        manager_.reset();
        ReleaseMemoryReserve();
        std::set_new_handler(nullptr);
        win::SetMessageBoxHook(previousHook_);
        EndPasteErrors();
        GetFrameServices() = FrameServices{};
        SetPasteErrorDialogRunner(nullptr);
        EXPECT_EQ(Item::live, 0) << "model objects leaked or freed twice";
    }

    UndoManager& manager() { return *manager_; }
    // One group that sets a cell to a new value, recording the old one.
    void Change(int32_t& cell, int32_t value, const char* name = "Change", int16_t code = 7)
    {
        ASSERT_TRUE(manager_->OpenGroup(name, code));
        ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
        cell = value;
    }
    // The Edit menu's Undo and Redo texts now.
    std::string UndoText()
    {
        std::string text;
        manager_->UndoMenuText(text);
        return text;
    }
    std::string RedoText()
    {
        std::string text;
        manager_->RedoMenuText(text);
        return text;
    }
    void DestroyManager() { manager_.reset(); }
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    void AnswerWith(int16_t answer) { answer_ = answer; }

    int32_t levels_ = 0;
    uint8_t unlimited_ = 1;

private:
    std::unique_ptr<UndoManager> manager_;
    win::MessageBoxHook previousHook_;
    std::vector<ShownBox> boxes_;
    int16_t answer_ = win::IDOK;
};

// The ids of the items of a singly linked list, in order.
inline std::vector<int> IdsFrom(SingleListNode* head)
{
    std::vector<int> ids;
    for (SingleListNode* node = head; node; node = node->next)
        ids.push_back(Item::FromLink(node)->id);
    return ids;
}

inline std::vector<int> Ids(const SingleList& list) { return IdsFrom(list.Head()); }
inline std::vector<int> Ids(const LSingleList& list) { return IdsFrom(list.Head()); }

inline std::vector<int> Ids(const DoubleList& list)
{
    std::vector<int> ids;
    for (DoubleListNode* node = list.First(); node; node = node->next)
        ids.push_back(Item::FromDoubleLink(node)->id);
    return ids;
}

}  // namespace undotest
