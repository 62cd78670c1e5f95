// The "Bars" page of the Gantt chart's Preferences dialog: the seventeen bar kinds in a list
// with a drawing of each kind's bar and start, finish or milestone symbols beside it, and three
// grids to pick from: the fifteen bar types, the forty symbol shapes and the seven colours. The
// outline (thin, thick or black) is chosen with three buttons; bar bands and line symbols have
// no black outline. The page works on copies of the styles, which replace the Gantt
// preferences' styles on OK, Apply and the switch to another Gantt page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "frame/preferences_dialog.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/classlib/control.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/list_box.h"

namespace bar_symbol_page_ids {
inline constexpr uint16_t Dialog = 4200;
inline constexpr uint16_t BarGrid = 4201;
inline constexpr uint16_t SymbolGrid = 4202;
inline constexpr uint16_t ColourGrid = 4203;
inline constexpr uint16_t FirstSample = 4204;
inline constexpr uint16_t LastSample = 4237;
inline constexpr uint16_t Thin = 4238;
inline constexpr uint16_t Thick = 4239;
inline constexpr uint16_t Black = 4240;
inline constexpr uint16_t Kinds = 4241;
}  // namespace bar_symbol_page_ids

// A rectangle of window coordinates (y up) cut into equal cells, counted from the top-left
// cell along the rows.
class PickGrid {
public:
    PickGrid() = default;
    PickGrid(int16_t left, int16_t right, int16_t top, int16_t bottom, int16_t columns, int16_t rows);

    // The cell under the point; -1 outside the rectangle or past the last whole cell.
    int16_t IndexAt(Point point) const;
    // Top-left and bottom-right corners of a cell.
    Point CellTopLeft(int16_t index) const;
    Point CellBottomRight(int16_t index) const;
    int16_t CellCount() const { return int16_t(columns_ * rows_); }
    int16_t CellWidth() const { return cellWidth_; }
    int16_t CellHeight() const { return cellHeight_; }

private:
    int16_t left_ = 0;
    int16_t top_ = 0;
    int16_t columns_ = 1;
    int16_t rows_ = 1;
    int16_t cellWidth_ = 0;
    int16_t cellHeight_ = 0;
};

// Whether a bar type or symbol shape may have the black outline: bars of types 0 to 5 and
// every shape but the line figures 10, 20 and 30.
bool AllowsBlackOutline(bool symbol, int16_t typeOrShape);

class GanttBarSymbolPage : public PreferencePage {
public:
    static constexpr int16_t kRowCount = 17;
    static constexpr int16_t kSampleCount = 34;

    GanttBarSymbolPage(PreferencesDialog& host, GanttPreferences& preferences);
    ~GanttBarSymbolPage() override;

    // The item edited: a bar style or a symbol style of the copies, and the list row.
    bool CurrentIsSymbol() const { return currentIsSymbol_ != 0; }
    int16_t CurrentIndex() const { return currentIndex_; }
    int16_t CurrentRow() const { return currentRow_; }
    uint16_t CurrentSample() const { return currentSample_; }
    const BarStyle& BarCopy(int16_t kind) const { return bars_[size_t(kind)]; }
    const SymbolStyle& SymbolCopy(int16_t kind) const { return symbols_[size_t(kind)]; }
    const PickGrid& Grid(uint16_t id) const;
    // The middle of a sample's rectangle, in window coordinates (y up).
    Point SampleCentre(uint16_t sampleId) const;

    bool Commit(const ControlEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long Expose(const ExposeEvt& event) override;

    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    struct Sample {
        uint16_t id;
        int16_t row;
        bool symbol;
        int16_t kind;
        // A start, finish or milestone symbol.
        char place;
    };

    void MeasureControls();
    void SelectRow(int16_t row);
    void SelectSample(const Sample& sample);
    void ShowItem();
    void PickTypeOrShape(int16_t value);
    void PickColour(int16_t colour);
    void SetOutline(int16_t outline);
    int16_t Outline() const;
    int16_t TypeOrShape() const;
    void Repaint();
    void PaintGrids();
    void PaintSamples();
    void PaintMark(const PickGrid& grid, int16_t index);
    // Two nested one-pixel frames in the black-and-white checkerboard of the pick marks: the
    // first of (left, bottom, width, height), the second grown by step on every side (step -1
    // nests it inside, 1 outside).
    void PaintCheckeredFrames(int16_t left, int16_t bottom, int16_t width, int16_t height, int16_t step);

    GanttPreferences& preferences_;
    std::array<BarStyle, GanttPreferences::kBarStyleCount> bars_;
    std::array<SymbolStyle, GanttPreferences::kSymbolStyleCount> symbols_;
    std::array<PickGrid, 3> grids_;
    std::array<Point, kSampleCount> sampleTopLeft_{};
    std::array<Point, kSampleCount> sampleBottomRight_{};
    uint8_t currentIsSymbol_ = 0;
    int16_t currentIndex_ = 0;
    int16_t currentRow_ = 0;
    uint16_t currentSample_ = bar_symbol_page_ids::FirstSample;
    std::unique_ptr<ListBox> kinds_;
    std::unique_ptr<RadioButton> thin_;
    std::unique_ptr<RadioButton> thick_;
    std::unique_ptr<RadioButton> black_;
};
