// The run's two node-view preference records: the network diagram's (the link type new links
// get, the share of the view's width the chart takes, the node format) and the outline tree's
// (its width share and node format). Each record's node format keeps its font in the slot the
// frame's Font Selection edits (nodeFont), so the record holds one font, not two. The records
// read and write the settings sections "Network Diagram" and "Outline Tree".
#pragma once

#include "network/node_format.h"
#include "network/services/network_view_services.h"

class SettingsFile;

struct NetworkPrefs : NetworkViewPreferences {
    NetworkPrefs() { format.BindFontSlot(&nodeFont); }
    NetworkPrefs(const NetworkPrefs&) = delete;
    NetworkPrefs& operator=(const NetworkPrefs&) = delete;
    NodeFormat format;
};

struct OutlineTreePrefs : TreeViewPreferences {
    OutlineTreePrefs() { format.BindFontSlot(&nodeFont); }
    OutlineTreePrefs(const OutlineTreePrefs&) = delete;
    OutlineTreePrefs& operator=(const OutlineTreePrefs&) = delete;
    NodeFormat format;
};

// The sections in the binary form (the section id, the node format, then the record's own
// bytes) or the keyword form. A binary read fails unless all of it reads; a keyword read fails
// only when the section is missing. Values out of range keep their defaults.
bool ReadNetworkPrefs(NetworkPrefs& prefs, SettingsFile& file, bool binary);
bool WriteNetworkPrefs(NetworkPrefs& prefs, SettingsFile& file, bool binary);
bool ReadTreePrefs(OutlineTreePrefs& prefs, SettingsFile& file, bool binary);
bool WriteTreePrefs(OutlineTreePrefs& prefs, SettingsFile& file, bool binary);

// The records as the start-up table makes them: registered as the services' records and as
// the owners of their sections; destroyed in the reverse order.
void MakeNetworkPreferences();
void DestroyNetworkPreferences();
void MakeTreePreferences();
void DestroyTreePreferences();
// The registered records; null while none is made.
NetworkPrefs* RegisteredNetworkPrefs();
OutlineTreePrefs* RegisteredTreePrefs();
