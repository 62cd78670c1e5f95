#include "gantt/graph_value_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/string.h"

namespace {

constexpr double kAllowance = 0.0001;
// The relative step of a mantissa, by its whole part.
constexpr double kRelativeSteps[10] = {0.2, 0.5, 0.5, 1, 1, 1, 2, 2, 2, 2};

}  // namespace

double PowerOfTenOf(double range)
{
    if (!(range > 0) || !std::isfinite(range))
        return 1.0;
    // The power is computed directly, so ranges far beyond any table are split as well; the
    // logarithm's rounding is corrected by one step either way.
    double power = std::pow(10.0, std::floor(std::log10(range)));
    if (range / power >= 10)
        power *= 10;
    else if (range / power < 1)
        power /= 10;
    return power;
}

double GraphValueScale::SetRange(double minimum, double maximum)
{
    requestedMinimum_ = minimum;
    requestedMaximum_ = maximum;
    ChooseStep(minimum, maximum);
    ChooseDivisor();
    return top_;
}

void GraphValueScale::ChooseStep(double minimum, double maximum)
{
    const double power = PowerOfTenOf(maximum - minimum);
    double mantissa = (maximum - minimum) / power;
    if (!(mantissa >= 1) || !std::isfinite(mantissa))
        mantissa = 1;
    double relative = 0;
    if (mantissa > 1 + kAllowance && mantissa < 1.5) {
        relative = 0.3;
    } else {
        const int index = int(std::floor(mantissa - kAllowance));
        relative = kRelativeSteps[index < 0 ? 0 : (index > 9 ? 9 : index)];
    }
    top_ = std::ceil(maximum / power / relative - kAllowance) * power * relative;
    bottom_ = std::floor(minimum / power / relative + kAllowance) * power * relative;
    step_ = relative * power;
}

void GraphValueScale::ChooseDivisor()
{
    divisor_ = 1;
    while (step_ / divisor_ >= 1000)
        divisor_ *= 1000;
}

std::vector<double> GraphValueScale::LabelValues() const
{
    std::vector<double> values;
    if (!(step_ > 0))
        return values;
    // The allowance never reaches half a step, so a scale of tiny steps ends at its top.
    const double allowance = std::min(kAllowance, step_ / 2);
    for (double v = bottom_; v <= top_ + allowance; v += step_)
        values.push_back(v);
    return values;
}

std::string GraphValueScale::LabelText(double value) const
{
    String text;
    const double shown = value / divisor_;
    if (step_ < 1) {
        text.FormatReal(shown, 0, 2);
    } else {
        const double whole = std::trunc(shown);
        text.FormatLong(int32_t(whole > INT32_MAX ? INT32_MAX : (whole < INT32_MIN ? INT32_MIN : whole)));
    }
    return text.Text();
}
