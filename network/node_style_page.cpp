/*
 * Edits the shape, colour and border of each status class through four combo boxes. Choices
 * collect in a working copy of the format's class styles, and Store writes that copy back. Picking
 * another class first saves the values on show, then refills the lists from the new class's entry.
 */
#include "network/node_style_page.h"

#include <string>

#include "core/res_message.h"
#include "network/node_preference_pages.h"
#include "platform/classlib/event.h"

namespace ids = node_style_ids;

namespace {

// A list position is itself the stored value, so the order of these names must match the shape
// numbers; colours and borders work the same way.
constexpr uint16_t kShapeNames[node_shapes::kDrawn] = {72, 300, 301, 302, 303};
constexpr uint16_t kMatchStatusName = 311;
constexpr const char* kColourNames[] = {"Black", "Red", "Blue", "Green", "Magenta", "Cyan", "Yellow"};
constexpr const char* kBorderNames[] = {"Plain", "Thick", "Double Border", "Dotted", "Dashed"};

bool MayMatchStatus(int16_t statusClass)
{
    return statusClass == node_classes::Milestone || statusClass == node_classes::Subproject;
}

// Match Status is added last, so its position equals the number of items: 5 for shapes and
// borders, 7 for colours.
void FillChoices(ComboBox& box, std::initializer_list<std::string> items, bool matchStatus, int16_t selected)
{
    box.Clear();
    for (const std::string& item : items)
        (void)box.AddString(item.c_str());
    if (matchStatus)
        (void)box.AddString(LoadResText(kMatchStatusName).c_str());
    box.ChangeSelection(selected);
}

}  // namespace

NodeStylePage::NodeStylePage(PreferencesDialog& host, NodeFormat& format, int16_t changeCode)
    : StoringPreferencePage(host, ids::Dialog, {2428, 2434, 2435}, changeCode), format_(format),
      working_(format.classes)
{
    classes_ = std::make_unique<ComboBox>(this, ids::StatusClass);
    shapes_ = std::make_unique<ComboBox>(this, ids::Shape);
    colours_ = std::make_unique<ComboBox>(this, ids::Colour);
    borders_ = std::make_unique<ComboBox>(this, ids::Border);
    for (int16_t c = 0; c < node_classes::kCount; ++c)
        (void)classes_->AddString(LoadResText(uint16_t(node_classes::kFirstNameId + c)).c_str());
    // Set before ShowClass, which uses it as the index into the working copy.
    currentClass_ = StartOfNodePages(format).statusClass;
    classes_->ChangeSelection(currentClass_);
    ShowClass();
    EnableHelp(true);
}

// The lists are rebuilt for each class because their length varies: a milestone has six shape
// entries, a critical task five.
void NodeStylePage::ShowClass()
{
    const NodeClassStyle& style = working_[size_t(currentClass_)];
    const bool match = MayMatchStatus(currentClass_);
    FillChoices(*shapes_,
                {LoadResText(kShapeNames[0]), LoadResText(kShapeNames[1]), LoadResText(kShapeNames[2]),
                 LoadResText(kShapeNames[3]), LoadResText(kShapeNames[4])},
                match, style.shape);
    FillChoices(*colours_,
                {kColourNames[0], kColourNames[1], kColourNames[2], kColourNames[3], kColourNames[4], kColourNames[5],
                 kColourNames[6]},
                match, style.colour);
    FillChoices(*borders_, {kBorderNames[0], kBorderNames[1], kBorderNames[2], kBorderNames[3], kBorderNames[4]}, match,
                style.border);
}

// Writes to the entry of currentClass_, which must still be the class whose values the lists show.
void NodeStylePage::TakeShownValues()
{
    NodeClassStyle& style = working_[size_t(currentClass_)];
    // A list without a choice leaves its value as it was.
    auto take = [](const ComboBox& box, int16_t& value) {
        if (const int16_t chosen = box.GetSelection(); chosen >= 0)
            value = chosen;
    };
    take(*shapes_, style.shape);
    take(*colours_, style.colour);
    take(*borders_, style.border);
}

long NodeStylePage::ListBoxSel(const ControlEvt& event)
{
    StoringPreferencePage::ListBoxSel(event);
    const uint16_t id = uint16_t(event.GetControlID());
    if (id == ids::StatusClass) {
        const int16_t chosen = classes_->GetSelection();
        if (chosen < 0 || chosen >= node_classes::kCount || chosen == currentClass_)
            return 0;
        // The order matters: going from class 3 to 0, the shown values must land in entry 3 before
        // the index moves, or they would overwrite entry 0.
        TakeShownValues();
        currentClass_ = chosen;
        ShowClass();
    } else if (id == ids::Shape || id == ids::Colour || id == ids::Border) {
        TakeShownValues();
    }
    return 0;
}

// Writes back all classes at once, including those edited earlier and no longer shown.
void NodeStylePage::Store()
{
    TakeShownValues();
    format_.classes = working_;
}
