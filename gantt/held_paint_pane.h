// HeldPaintPane: a pane that paints itself whole on every expose, except while painting is
// disabled (printing, a batch): it then remembers that it skipped a paint and repaints when
// painting is enabled again (change code 100).
#pragma once

#include "draw/child_pane.h"

class HeldPaintPane : public ChildPane {
public:
    using ChildPane::ChildPane;

    virtual void Paint() = 0;
    bool PaintPending() const { return paintPending_ != 0; }

    long Expose(const ExposeEvt&) override
    {
        if (!IsPaintEnabled()) {
            paintPending_ = 1;
            return 0;
        }
        paintPending_ = 0;
        Paint();
        return 0;
    }
    // The pane takes its own size as it comes; the owner lays it out.
    long ReSize(const ReSizeEvt&) override { return 0; }
    void Notify(const ChangeRecord& record) override
    {
        if (record.code == change_codes::kPaintEnabled && paintPending_)
            RePaint();
    }

private:
    uint8_t paintPending_ = 0;
};
