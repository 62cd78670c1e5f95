/*
 * Fills the face and size choices from the pool's lists, each with the index of the item to
 * preselect.
 */
#include "draw/font_lists.h"

#include "draw/font_face.h"

FontChoiceList FaceListItems(const FontFaceList& list, const FontEntry* entry)
{
    FontChoiceList result;
    for (size_t i = 0; i < list.Count(); ++i) {
        result.items.push_back(list.At(i)->Name());
        if (entry && entry->face && entry->face->Name() == list.At(i)->Name())
            result.selected = int16_t(i);
    }
    return result;
}

FontChoiceList SizeListItems(const FontFace& face, const FontEntry* entry)
{
    FontChoiceList result;
    if (face.Scalable()) {
        for (int16_t points = 4; points <= 40; ++points)
            result.items.push_back(std::to_string(points));
        // Item 0 is 4 points, so 12 points selects item 8; a size outside the range leaves item 0.
        if (entry && entry->points >= 4 && entry->points <= 40)
            result.selected = int16_t(entry->points - 4);
        return result;
    }
    int16_t lastHeight = -1;
    for (size_t i = 0; i < face.Count(); ++i) {
        const FontEntry& e = *face.At(i);
        // Entries of one height stand side by side, so comparing with the previous height folds a
        // size's styles into one item.
        if (i > 0 && e.height == lastHeight)
            continue;
        lastHeight = e.height;
        if (entry && entry->points == e.points)
            result.selected = int16_t(result.items.size());
        result.items.push_back(std::to_string(e.points));
    }
    return result;
}
