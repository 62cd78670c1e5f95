/*
 * Keeps one factory for each view type and builds views through them. An invalid type, an empty
 * slot and a factory that answers null all end in a plain FrameView, so callers of BuildView need
 * no null check.
 */
#include "frame/frame_view.h"

#include <array>

#include "frame/view_types.h"

namespace {

// Indexed by view type (1 to 10).
std::array<ViewFactory, 11>& Factories()
{
    // Made at first use, so a factory may be registered even during static initialization.
    static std::array<ViewFactory, 11> factories{};
    return factories;
}

}  // namespace

void RegisterViewFactory(int16_t viewType, ViewFactory factory)
{
    if (view_types::IsView(viewType))
        Factories()[size_t(viewType)] = factory;
}

std::unique_ptr<FrameView> BuildView(const ViewBuildContext& context)
{
    if (view_types::IsView(context.viewType))
        if (const ViewFactory factory = Factories()[size_t(context.viewType)])
            if (std::unique_ptr<FrameView> view = factory(context))
                return view;
    return std::make_unique<FrameView>();
}
