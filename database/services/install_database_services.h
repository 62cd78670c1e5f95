// Fills the frame's database seam with what the database layer has built; called once at
// start-up with the other layers' installs.
#pragma once

void InstallDatabaseServices();
