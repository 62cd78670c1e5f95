/*
 * Stores the entries of a face sorted by height and style, and the faces of a device sorted by
 * name. FindEntry looks for a size and style; a scalable face can make a missing size from an
 * existing entry and add it to the store. Entries and faces are owned here and handed out as bare
 * pointers, so replacing or removing one ends the life of pointers to it.
 */
#include "draw/font_face.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "platform/kernel/win_types.h"

namespace {

// MulDiv: a * b / c rounded, in 64 bits and kept within the font height range; -1 when c is 0.
int16_t MulDiv16(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const long long rounded = std::llround(double(a) * double(b) / double(c));
    return int16_t(std::clamp<long long>(rounded, -32767, 32767));
}

// Counts matching style flags: 2 means both bold and italic match, 0 neither.
int Score(const FontEntry& e, bool bold, bool italic)
{
    return (bool(e.bold) == bold ? 1 : 0) + (bool(e.italic) == italic ? 1 : 0);
}

}  // namespace

FontFace::FontFace(std::string name, bool scalable, bool isPrinterFace, int16_t resolution)
    : name_(std::move(name)), scalable_(scalable), isPrinterFace_(isPrinterFace), resolution_(resolution)
{
    if (name_.size() > 80)
        name_.resize(80);
}

// Gives the index of the first entry not before the given one, or the entry count when all come
// before it. Both inserts use it as the place to compare and to insert.
size_t FontFace::LowerBound(const FontEntry& entry) const
{
    size_t low = 0, high = entries_.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (entries_[mid]->KeyBefore(entry))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// An entry with the same height and style is destroyed and replaced, so pointers to it must not be
// used afterwards.
FontEntry* FontFace::InsertReplacing(std::unique_ptr<FontEntry> entry)
{
    entry->face = this;
    const size_t at = LowerBound(*entry);
    if (at < entries_.size() && entries_[at]->SameKey(*entry))
        entries_[at] = std::move(entry);
    else
        entries_.insert(entries_.begin() + std::ptrdiff_t(at), std::move(entry));
    return entries_[at].get();
}

// Keeps an entry that already has this key and drops the new one, so pointers handed out earlier
// stay valid. The key has no point size, so the result may carry other points than the entry
// passed in.
FontEntry* FontFace::InsertOrExisting(std::unique_ptr<FontEntry> entry)
{
    const size_t at = LowerBound(*entry);
    if (at < entries_.size() && entries_[at]->SameKey(*entry))
        return entries_[at].get();
    entry->face = this;
    entries_.insert(entries_.begin() + std::ptrdiff_t(at), std::move(entry));
    return entries_[at].get();
}

FontEntry* FontFace::FindEntry(int16_t points, bool bold, bool italic, bool exactRequested, bool& exact)
{
    exact = false;
    if (entries_.empty())
        return nullptr;
    if (scalable_) {
        FontEntry* best = nullptr;
        FontEntry* sameSize = nullptr;
        int bestScore = -1;
        for (const auto& e : entries_) {
            const int score = Score(*e, bold, italic);
            if (score == 2 && e->points == points) {
                exact = true;
                return e.get();
            }
            // A better style makes a size match found in a worse style worthless.
            if (score > bestScore)
                sameSize = nullptr;
            // Equal scores move on to the later entry, so the tallest entry of the best style
            // becomes the pattern for scaling.
            if (score >= bestScore) {
                bestScore = score;
                best = e.get();
                if (e->points == points)
                    sameSize = e.get();
            }
        }
        // Only the style can fail an exact request here, since a missing size can be made.
        if (exactRequested && bestScore < 2)
            return nullptr;
        if (sameSize)
            return sameSize;
        // A size the face lacks: a copy of the best style scaled to it.
        auto copy = best->CopyMetrics();
        // Example at 96 per inch: from a 10-point entry with leading 2, 20 points gives base 27.
        // The leading stays 2 points, or 3 units, so the height is 30.
        const int16_t base = PointsToDevice(resolution_, points);
        copy->leading = ScaleLeading(best->leading, points, best->points);
        copy->points = points;
        copy->width = MulDiv16(best->width, base, best->height);
        copy->height = copy->leading > 0
                           ? int16_t(std::min<int32_t>(
                                 32767, base + std::max<int16_t>(2, PointsToDevice(resolution_, copy->leading))))
                           : base;
        exact = bestScore == 2;
        // Inserted only after the scan, as inserting would invalidate its iterators. Once stored,
        // the copy is found by the scan when that size is asked for again.
        return InsertOrExisting(std::move(copy));
    }
    FontEntry* nearest = nullptr;
    int nearestDistance = 0, nearestScore = 0;
    for (const auto& e : entries_) {
        const int score = Score(*e, bold, italic);
        if (score == 2 && e->points == points) {
            exact = true;
            return e.get();
        }
        const int distance = std::abs(e->points - points);
        // Size comes first and style only breaks ties. For 9 points bold, with 8 regular and 10
        // bold present, both are 1 away and 10 bold wins by score 2 to 1.
        if (!nearest || distance < nearestDistance || (distance == nearestDistance && score > nearestScore)) {
            nearest = e.get();
            nearestDistance = distance;
            nearestScore = score;
        }
    }
    // An exact match has already returned, so an exact request fails here.
    return exactRequested ? nullptr : nearest;
}

// A scalable face offers its styles at every size, so all entries count. Otherwise only those of
// the same height do: regular and bold at 16 with italic at 20 give 1 + 4 = 5 for height 16, but 7
// if scalable.
uint8_t FontFace::StyleMask(const FontEntry& entry) const
{
    uint8_t mask = 0;
    for (const auto& e : entries_) {
        if (!scalable_ && e->height != entry.height)
            continue;
        if (e->bold && e->italic)
            mask |= 8;
        else if (e->bold)
            mask |= 4;
        else if (e->italic)
            mask |= 2;
        else
            mask |= 1;
    }
    return mask;
}

// Names are compared without case, so a face whose name differs only in case replaces the old one,
// which is destroyed with its entries.
FontFace* FontFaceList::Insert(std::unique_ptr<FontFace> face)
{
    size_t at = 0;
    while (at < faces_.size() && strcasecmp(faces_[at]->Name().c_str(), face->Name().c_str()) < 0)
        ++at;
    if (at < faces_.size() && strcasecmp(faces_[at]->Name().c_str(), face->Name().c_str()) == 0)
        faces_[at] = std::move(face);
    else
        faces_.insert(faces_.begin() + std::ptrdiff_t(at), std::move(face));
    return faces_[at].get();
}

// A null name is looked up as an empty one. When nothing matches, index is left unchanged.
bool FontFaceList::FindFace(const char* name, size_t& index) const
{
    for (size_t i = 0; i < faces_.size(); ++i)
        if (strcasecmp(faces_[i]->Name().c_str(), name ? name : "") == 0) {
            index = i;
            return true;
        }
    return false;
}

// Hands ownership to the caller. The index must be in range, and the faces after it move down by
// one.
std::unique_ptr<FontFace> FontFaceList::Take(size_t index)
{
    std::unique_ptr<FontFace> face = std::move(faces_[index]);
    faces_.erase(faces_.begin() + std::ptrdiff_t(index));
    return face;
}

// Reaches the faces held now; Insert does not pass the resolution on to a face added later.
void FontFaceList::SetResolution(int16_t resolution)
{
    resolution_ = resolution;
    for (auto& face : faces_)
        face->SetResolution(resolution);
}
