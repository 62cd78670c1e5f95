/*
 * Picks the surface for a new pane from the kind of its owner's surface, and installs or removes
 * that choice as the factory panes are made through.
 */
#include "draw/pane_surface_factory.h"

#include "draw/child_pane.h"
#include "draw/offset_surface.h"
#include "draw/screen_surface.h"

std::unique_ptr<DrawSurface> CreatePaneSurface(Window* window, DrawSurface* owner)
{
    if (!owner || owner->SurfaceKind() == kScreenSurface)
        return std::make_unique<ScreenSurface>(window);
    DrawSurface* outer = owner;
    if (owner->SurfaceKind() == kOffsetSurface) {
        // Panes nested at any depth draw straight onto the outermost page surface.
        if (auto* offset = dynamic_cast<OffsetSurface*>(owner); offset && offset->Outer())
            outer = offset->Outer();
    }
    // The direct owner goes along with the outer surface, because the pane's position is counted
    // inside that owner.
    return std::make_unique<OffsetSurface>(outer, window, owner);
}

void InstallPaneSurfaceFactory() { SetPaneSurfaceFactory(&CreatePaneSurface); }

void RemovePaneSurfaceFactory() { SetPaneSurfaceFactory(nullptr); }
