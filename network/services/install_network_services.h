// Fills the network view services with what the network layer has built; called once at
// start-up with the other layers' installs.
#pragma once

void InstallNetworkServices();
