// The texts of the face and size lists of the font controls, with the item to select.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FontEntry;
class FontFace;
class FontFaceList;

struct FontChoiceList {
    std::vector<std::string> items;
    int16_t selected = 0;  // 0 when nothing matches
};

// Every face name in list order; the entry's face selected.
FontChoiceList FaceListItems(const FontFaceList& list, const FontEntry* entry);
// A scalable face offers every size from 4 to 40 points; any other face the point size of
// each distinct height, in height order. The entry's size is selected.
FontChoiceList SizeListItems(const FontFace& face, const FontEntry* entry);
