// The node characteristics page (page 10 of the Preferences dialog): for each of the six status
// classes the shape, colour and border of its nodes. Milestones and subprojects may also take
// the shape, colour or border of their progress class ("Match Status"), offered as the last
// item of each list while such a class is chosen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gantt/gantt_preference_pages.h"
#include "network/node_format.h"
#include "platform/classlib/list_box.h"

namespace node_style_ids {
inline constexpr uint16_t Dialog = 1927;
inline constexpr uint16_t StatusClass = 1930;
inline constexpr uint16_t Shape = 1931;
inline constexpr uint16_t Colour = 1932;
inline constexpr uint16_t Border = 1933;
}  // namespace node_style_ids

class NodeStylePage : public StoringPreferencePage {
public:
    NodeStylePage(PreferencesDialog& host, NodeFormat& format, int16_t changeCode);

    ComboBox& StatusClasses() const { return *classes_; }
    ComboBox& Shapes() const { return *shapes_; }
    ComboBox& Colours() const { return *colours_; }
    ComboBox& Borders() const { return *borders_; }
    int16_t CurrentClass() const { return currentClass_; }

    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override { return PreferencePage::HelpRequest(event); }

private:
    void Store() override;
    // Fills the three attribute lists for the current class and shows its values.
    void ShowClass();
    void TakeShownValues();

    NodeFormat& format_;
    std::array<NodeClassStyle, node_classes::kCount> working_;
    int16_t currentClass_ = 0;
    std::unique_ptr<ComboBox> classes_;
    std::unique_ptr<ComboBox> shapes_;
    std::unique_ptr<ComboBox> colours_;
    std::unique_ptr<ComboBox> borders_;
};
