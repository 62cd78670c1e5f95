// Directory searches: a FileObject searches a pattern (a path with wildcards) and fills
// DirEntry objects with what it finds, one at a time. The file dialog's list classes derive
// from FileObject.
#pragma once

#include "core/file_system.h"
#include "core/string.h"

#include <cstdint>

// One entry found by a search; its attributes and size are read from the find buffer it was
// filled from, so it is valid only while that search's FileObject lives.
class DirEntry {
public:
    DirEntry();

    void SetDirectory(const String& dir);
    void SetName(const String& name);
    const String& Name() const { return name_; }
    const String& Directory() const { return directory_; }
    const String& FullPath() const { return fullPath_; }
    uint16_t Attributes() const;
    uint32_t Size() const;
    uint16_t Date() const { return date_; }
    uint16_t Time() const { return time_; }

    bool SameDate(const DirEntry& other) const { return date_ == other.date_; }
    bool LaterDate(const DirEntry& other) const { return date_ > other.date_; }
    bool SameTime(const DirEntry& other) const { return time_ == other.time_; }
    bool LaterTime(const DirEntry& other) const { return time_ > other.time_; }

    // Takes name, date and time from a filled find buffer.
    void Fill(const uint8_t* findBuffer);

private:
    void RebuildFullPath();

    const uint8_t* findBuffer_ = nullptr;
    String name_;
    String directory_;
    String fullPath_;
    uint16_t date_ = 0;
    uint16_t time_ = 0;
};

class FileObject {
public:
    FileObject(const String& pattern, uint16_t attributeMask);
    virtual ~FileObject();
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    // The first entry: of the pattern itself (directories left out of the mask), or with
    // wholeDirectory of "*.*" in the pattern's directory with the full mask. FALSE when
    // nothing is found (the search is then closed).
    bool First(DirEntry& entry, bool wholeDirectory);
    // The next entry; FALSE at the end (the search is then closed) or when none is open.
    bool Next(DirEntry& entry);
    bool IsSearching() const { return findHandle_ != kFsNoSearchHandle; }
    const String& Pattern() const { return pattern_; }

private:
    void CloseSearch();

    uint16_t findHandle_ = kFsNoSearchHandle;
    uint16_t searchCount_ = 1;
    uint8_t findBuffer_[FindBufferLayout::kSize] = {};
    uint16_t attributeMask_ = 0;
    String pattern_;
};
