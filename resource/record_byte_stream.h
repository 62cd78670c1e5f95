// The model's record streams seen as byte streams, so that the distributions and the
// resource records write into a project or table file through whichever stream it uses.
#pragma once

#include "core/byte_stream.h"
#include "core/result.h"
#include "model/record_stream.h"

class RecordReaderStream final : public ByteStream {
public:
    explicit RecordReaderStream(RecordReader& reader) : reader_(reader) {}
    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        countRead = reader_.ReadExact(buffer, count) ? count : 0;
        return 0;
    }
    Result WriteBytes(const void*, uint16_t, uint16_t& countWritten) override
    {
        countWritten = 0;
        return 5;  // access denied: a reader is not written
    }
    bool StepBackOneByte() override { return false; }

private:
    RecordReader& reader_;
};

class RecordWriterStream final : public ByteStream {
public:
    explicit RecordWriterStream(RecordWriter& writer) : writer_(writer) {}
    Result ReadBytes(void*, uint16_t, uint16_t& countRead) override
    {
        countRead = 0;
        return 5;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        countWritten = writer_.WriteExact(buffer, count) ? count : 0;
        return 0;
    }
    bool StepBackOneByte() override { return false; }

private:
    RecordWriter& writer_;
};
