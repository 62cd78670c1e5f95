// The stream form of a distribution inside the project file: a signed 16-bit segment count,
// 38 bytes per segment (a remaining segment followed by its calendar's name), then the total
// minutes and the total amount.
#include "core/byte_stream.h"
#include "core/string.h"
#include "resource/distribution.h"
#include "resource/stored_bytes.h"

namespace {

constexpr uint16_t kFormatError = 501;

}  // namespace

// Dated segments give their calendar as a pool id inside the record; remaining ones leave the id 0
// and put the name after the record. The stream does not say which form it holds, so Read has to
// run on a distribution of the same form.
Result Distribution::Write(ByteStream& stream, ProjectCalendars* project) const
{
    int32_t count = Count();
    if (count > 32767)
        return 1;  // more segments than the count field holds: nothing is written half-way
    StoredWriter out(stream);
    out.I16(int16_t(count));
    for (const DistributionSegment* segment = First(); segment && out.Ok(); segment = segment->Next()) {
        uint8_t record[kSegmentRecordBytes] = {};
        PutI32(record + 0, segment->start);
        PutF64(record + 4, segment->rate);
        PutF64(record + 12, segment->overtimeRate);
        PutI32(record + 20, segment->end);
        PutF64(record + 24, segment->amount);
        // In a dated segment -1 stands for no calendar, and 0 for one without an equal in the pool
        // or for a null project.
        int32_t calendarId = 0;
        if (IsDated())
            calendarId = !segment->calendar ? -1 : project ? project->IdOf(segment->calendar) : 0;
        PutI32(record + 32, calendarId);
        PutI16(record + 36, segment->overtime);
        out.Bytes(record, kSegmentRecordBytes);
        if (!IsDated() && out.Ok()) {
            if (project) {
                if (uint16_t result = project->WriteCalendarRef(stream, segment->calendar))
                    return result;
            } else {
                // A name is written even without a project because Read takes one after each
                // remaining record.
                out.Text(String(""));
            }
        }
    }
    out.I32(totalMinutes_);
    out.F64(totalAmount_);
    return out.Result();
}

// Appends to the list without emptying it first. A failure part-way returns before the stored
// totals are taken, and the segments read so far stay in the list.
Result Distribution::Read(ByteStream& stream, ProjectCalendars* project)
{
    StoredReader in(stream);
    int16_t count = in.I16();
    if (!in.Ok())
        return in.Result();
    if (count < 0)
        return kFormatError;
    for (int16_t i = 0; i < count; ++i) {
        uint8_t record[kSegmentRecordBytes];
        in.Bytes(record, kSegmentRecordBytes);
        if (!in.Ok())
            return in.Result();
        DistributionSegment* segment = NewSegment();
        if (!segment)
            return 2;
        segment->start = GetI32(record + 0);
        segment->rate = GetF64(record + 4);
        segment->overtimeRate = GetF64(record + 12);
        segment->end = GetI32(record + 20);
        segment->amount = GetF64(record + 24);
        segment->overtime = GetI16(record + 36);
        if (IsDated()) {
            int32_t id = GetI32(record + 32);
            // Both -1 and 0 give no calendar, so one that had no pool id on writing does not come
            // back.
            segment->calendar = project && id > 0 ? project->FindById(id) : nullptr;
        } else {
            const Calendar* calendar = nullptr;
            uint16_t result = 0;
            if (project) {
                result = project->ReadCalendarRef(stream, calendar);
            } else {
                // Read and dropped: left in the stream, the name would be taken for the start of
                // the next record.
                String name;
                result = uint16_t(name.Read(stream));
            }
            if (result != 0) {
                // Not in the list yet, so it has to be released here.
                delete segment;
                return result;
            }
            segment->calendar = calendar;
        }
        Append(segment, segment, kSegmentFreer);
    }
    int32_t minutes = in.I32();
    double amount = in.F64();
    if (!in.Ok())
        return in.Result();
    // Assigned together once both reads have succeeded; these are the stored totals, not sums over
    // the segments.
    totalMinutes_ = minutes;
    totalAmount_ = amount;
    return 0;
}
