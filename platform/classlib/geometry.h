// Point, Dimension and Rectangle: the class library's value types in canvas coordinates
// (origin at the bottom-left of the drawable area, y growing upwards), 16-bit as stored.
#pragma once

#include <cstdint>

class Point {
public:
    constexpr Point() = default;
    constexpr Point(int16_t x, int16_t y) : x_(x), y_(y) {}
    constexpr int16_t X() const { return x_; }
    constexpr int16_t Y() const { return y_; }
    void SetX(int16_t x) { x_ = x; }
    void SetY(int16_t y) { y_ = y; }
    constexpr bool operator==(const Point&) const = default;

private:
    int16_t x_ = 0;
    int16_t y_ = 0;
};

class Dimension {
public:
    constexpr Dimension() = default;
    constexpr Dimension(int16_t width, int16_t height) : width_(width), height_(height) {}
    constexpr int16_t Width() const { return width_; }
    constexpr int16_t Height() const { return height_; }
    void SetWidth(int16_t width) { width_ = width; }
    void SetHeight(int16_t height) { height_ = height; }
    constexpr bool operator==(const Dimension&) const = default;

private:
    int16_t width_ = 0;
    int16_t height_ = 0;
};

// A rectangle by its bottom-left corner and its size; its top (bottom + height) is greater
// than its bottom. It covers the pixels x .. x + width - 1 and y .. y + height - 1.
class Rectangle {
public:
    constexpr Rectangle() = default;
    constexpr Rectangle(Point origin, Dimension size) : origin_(origin), size_(size) {}
    constexpr Rectangle(int16_t left, int16_t bottom, int16_t width, int16_t height)
        : origin_(left, bottom), size_(width, height)
    {}

    constexpr Point Origin() const { return origin_; }
    constexpr Dimension Size() const { return size_; }
    constexpr int16_t Left() const { return origin_.X(); }
    constexpr int16_t Bottom() const { return origin_.Y(); }
    constexpr int16_t Width() const { return size_.Width(); }
    constexpr int16_t Height() const { return size_.Height(); }
    constexpr int16_t Right() const { return int16_t(origin_.X() + size_.Width()); }
    constexpr int16_t Top() const { return int16_t(origin_.Y() + size_.Height()); }
    void SetOrigin(Point origin) { origin_ = origin; }
    void SetSize(Dimension size) { size_ = size; }
    constexpr bool IsEmpty() const { return size_.Width() <= 0 || size_.Height() <= 0; }

    // Whether the point lies inside: left and bottom edges included, right and top excluded.
    constexpr bool PtInRect(Point point) const
    {
        return point.X() >= Left() && point.X() < Right() && point.Y() >= Bottom() && point.Y() < Top();
    }
    constexpr bool operator==(const Rectangle&) const = default;

private:
    Point origin_;
    Dimension size_;
};
