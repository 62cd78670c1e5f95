/*
 * Turns the text of a project instance into an RcpInstance in one forward pass. ReadRcp clears the
 * result and gives Read a cursor over the text; Read takes the numbers in file order, because each
 * count sizes the vectors filled after it. The first failure sets the message and ends the pass,
 * and ReadRcp then drops what was half filled.
 */
#include "tools/psplib/rcp_reader.h"

#include <cctype>

namespace psplib {
namespace {

// Reads whitespace-separated non-negative integers of at most kMaxValue.
class Numbers {
public:
    // The text is not copied and needs no terminating zero, but it must outlive this object.
    Numbers(const char* text, std::size_t size) : p_(text), end_(text + size) {}

    // On failure value keeps its old content. A sign is not a digit, so "-1" fails here.
    bool Next(int32_t& value, const char* what, std::string& error)
    {
        while (p_ < end_ && std::isspace(static_cast<unsigned char>(*p_)))
            ++p_;
        if (p_ == end_) {
            error = std::string("The file ends before ") + what + ".";
            return false;
        }
        if (!std::isdigit(static_cast<unsigned char>(*p_))) {
            error = std::string("A number is expected for ") + what + ".";
            return false;
        }
        int64_t v = 0;
        while (p_ < end_ && std::isdigit(static_cast<unsigned char>(*p_))) {
            v = v * 10 + (*p_ - '0');
            // Tested after each digit, so v is at most 1000000 before the next step and v * 10 + 9
            // cannot overflow, however long the run of digits.
            if (v > kMaxValue) {
                error = std::string("The value of ") + what + " is too large.";
                return false;
            }
            ++p_;
        }
        // Refuses "12x" or "1.5" instead of reading 12 or 1 and going on from the middle of a
        // word.
        if (p_ < end_ && !std::isspace(static_cast<unsigned char>(*p_))) {
            error = std::string("A number is expected for ") + what + ".";
            return false;
        }
        value = int32_t(v);
        return true;
    }
    bool AtEnd()
    {
        while (p_ < end_ && std::isspace(static_cast<unsigned char>(*p_)))
            ++p_;
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;
};

bool Read(Numbers& in, RcpInstance& out, std::string& error)
{
    int32_t activities = 0;
    int32_t resources = 0;
    if (!in.Next(activities, "the number of activities", error) ||
        !in.Next(resources, "the number of resources", error))
        return false;
    // Both counts are checked before they size a vector. Zero resources pass and leave capacities
    // and demands empty.
    if (activities < 2 || activities > kMaxActivities) {
        error = "The number of activities is out of range.";
        return false;
    }
    if (resources > kMaxResources) {
        error = "The number of resources is out of range.";
        return false;
    }
    out.capacities.resize(std::size_t(resources));
    for (int32_t& capacity : out.capacities)
        if (!in.Next(capacity, "a resource capacity", error))
            return false;
    out.activities.resize(std::size_t(activities));
    for (RcpActivity& activity : out.activities) {
        if (!in.Next(activity.duration, "an activity's duration", error))
            return false;
        activity.demands.resize(std::size_t(resources));
        for (int32_t& demand : activity.demands)
            if (!in.Next(demand, "an activity's demand", error))
                return false;
        int32_t count = 0;
        if (!in.Next(count, "an activity's number of successors", error))
            return false;
        if (count >= activities) {
            error = "An activity has more successors than there are activities.";
            return false;
        }
        activity.successors.resize(std::size_t(count));
        for (int32_t& successor : activity.successors) {
            if (!in.Next(successor, "a successor", error))
                return false;
            // Tested while still 1-based: of 5 activities, 1 to 5 pass and become indexes 0 to 4.
            if (successor < 1 || successor > activities) {
                error = "A successor names no activity.";
                return false;
            }
            --successor;
        }
    }
    if (!in.AtEnd()) {
        error = "The file goes on after its last activity.";
        return false;
    }
    return true;
}

}  // namespace

bool ReadRcp(const char* text, std::size_t size, RcpInstance& out, std::string& error)
{
    out = RcpInstance{};
    Numbers in(text, size);
    if (Read(in, out, error))
        return true;
    out = RcpInstance{};
    return false;
}

}  // namespace psplib
