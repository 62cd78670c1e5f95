// Fills the filter seam with what the filter layer has built; called once at start-up with the
// other layers' installs.
#pragma once

void InstallFilterServices();
