// A face of the font pool with its entries, and the list of one device's faces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/font_entry.h"

class FontFace {
public:
    FontFace(std::string name, bool scalable, bool isPrinterFace, int16_t resolution);
    virtual ~FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Name() const { return name_; }
    bool Scalable() const { return scalable_; }
    bool IsPrinterFace() const { return isPrinterFace_; }
    // Pixels per inch (vertically) of the face's device.
    int16_t Resolution() const { return resolution_; }
    void SetResolution(int16_t resolution) { resolution_ = resolution; }

    size_t Count() const { return entries_.size(); }
    FontEntry* At(size_t index) const { return entries_[index].get(); }
    // Puts the entry in its place; an equal entry is replaced (while a face is being built,
    // when nothing refers to its entries yet).
    FontEntry* InsertReplacing(std::unique_ptr<FontEntry> entry);
    // Puts the entry in its place unless an equal one is there: that one is kept and answered,
    // so that references to it stay valid, and the new one is discarded.
    FontEntry* InsertOrExisting(std::unique_ptr<FontEntry> entry);

    // The entry of the size and style: exactly matching (exact set) or the nearest (see the
    // pool's lookup rules); exactRequested refuses anything but an exact match.
    FontEntry* FindEntry(int16_t points, bool bold, bool italic, bool exactRequested, bool& exact);

    // The styles the face offers at the entry's height (at any height when scalable):
    // 1 regular, 2 italic, 4 bold, 8 bold italic.
    uint8_t StyleMask(const FontEntry& entry) const;

private:
    size_t LowerBound(const FontEntry& entry) const;

    std::string name_;
    bool scalable_;
    bool isPrinterFace_;
    int16_t resolution_;
    std::vector<std::unique_ptr<FontEntry>> entries_;
};

class FontFaceList {
public:
    FontFaceList(bool isPrinter, int16_t resolution) : isPrinter_(isPrinter), resolution_(resolution) {}
    virtual ~FontFaceList() = default;
    FontFaceList(const FontFaceList&) = delete;
    FontFaceList& operator=(const FontFaceList&) = delete;

    bool IsPrinter() const { return isPrinter_; }
    int16_t Resolution() const { return resolution_; }
    size_t Count() const { return faces_.size(); }
    FontFace* At(size_t index) const { return faces_[index].get(); }
    // Faces are ordered by name without regard to case; an equal name replaces the old face.
    FontFace* Insert(std::unique_ptr<FontFace> face);
    bool FindFace(const char* name, size_t& index) const;
    // Takes a face out of the list.
    std::unique_ptr<FontFace> Take(size_t index);
    // Every face of the list takes the new resolution (the printer's, after it changed).
    void SetResolution(int16_t resolution);

private:
    bool isPrinter_;
    int16_t resolution_;
    std::vector<std::unique_ptr<FontFace>> faces_;
};
