// A record stream over an open DiskFile of the file layer: how the project file's readers and
// writers hand their records to the task and the other model records.
#pragma once

#include "model/record_stream.h"

class DiskFile;

class DiskRecordStream final : public RecordReader, public RecordWriter {
public:
    explicit DiskRecordStream(DiskFile& file) : file_(file) {}

    bool ReadExact(void* bytes, std::size_t count) override;
    bool WriteExact(const void* bytes, std::size_t count) override;
    // Whether a read found the file ended before the bytes it asked for (no read error): a
    // file cut short, which is damaged rather than unreadable.
    bool EndedInsideARecord() const { return endedInsideARecord_; }

private:
    DiskFile& file_;
    bool endedInsideARecord_ = false;
};
