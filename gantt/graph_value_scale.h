// The vertical scale of a graph: from the smallest and largest value to show it picks a round
// step (a mantissa from a short table times a power of ten), rounds the ends outward to whole
// steps and picks a divisor (1, 1000, 1000000 ...) that keeps the labels below 1000 steps.
#pragma once

#include <string>
#include <vector>

class GraphValueScale {
public:
    // Stores the requested range and chooses the scale; answers the new top.
    double SetRange(double minimum, double maximum);

    double RequestedMinimum() const { return requestedMinimum_; }
    double RequestedMaximum() const { return requestedMaximum_; }
    double Bottom() const { return bottom_; }
    double Top() const { return top_; }
    double Step() const { return step_; }
    double Divisor() const { return divisor_; }

    // The labelled values from the bottom to the top, the last kept within 0.0001 of the top.
    std::vector<double> LabelValues() const;
    // A value's label: value / divisor with 2 decimals (the system's decimal separator) when the
    // step is below 1, else the truncated whole number.
    std::string LabelText(double value) const;

private:
    void ChooseStep(double minimum, double maximum);
    void ChooseDivisor();

    double requestedMinimum_ = 0;
    double requestedMaximum_ = 1.0;
    double bottom_ = 1.0;
    double top_ = 1.0;
    double divisor_ = 1.0;
    double step_ = 1.0;
};

// The power of ten P = 10^c of a range r with 1 <= r / P < 10; P is 1 for a range that is not
// a positive finite number.
double PowerOfTenOf(double range);
