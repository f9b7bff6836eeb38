#pragma once

#include <cmath>
#include <compare>

// A length on paper. Layout works in millimetres; points and device pixels appear only
// where a length enters (font sizes, design pixels) or leaves (the drawing device), so
// the three never mix in arithmetic.
class Distance {
public:
    constexpr Distance() = default;

    static constexpr Distance mm(double millimetres) { return Distance(millimetres); }
    static constexpr Distance pt(double points) { return Distance(points * 25.4 / 72.0); }
    static constexpr Distance inches(double in) { return Distance(in * 25.4); }
    // A length given in pixels of a device with 'dpi' dots per inch.
    static constexpr Distance pixels(double px, double dpi) { return Distance(px * 25.4 / dpi); }

    constexpr double mm() const { return m_mm; }
    constexpr double pt() const { return m_mm * 72.0 / 25.4; }
    constexpr double toPixels(double dpi) const { return m_mm * dpi / 25.4; }

    // Rounded to a multiple of 'step' (e.g. Distance::mm(0.1)).
    Distance roundedTo(Distance step) const { return Distance(std::round(m_mm / step.m_mm) * step.m_mm); }

    constexpr Distance operator+(Distance o) const { return Distance(m_mm + o.m_mm); }
    constexpr Distance operator-(Distance o) const { return Distance(m_mm - o.m_mm); }
    constexpr Distance operator-() const { return Distance(-m_mm); }
    constexpr Distance operator*(double f) const { return Distance(m_mm * f); }
    constexpr Distance operator/(double f) const { return Distance(m_mm / f); }
    constexpr double operator/(Distance o) const { return m_mm / o.m_mm; }
    constexpr Distance &operator+=(Distance o)
    {
        m_mm += o.m_mm;
        return *this;
    }
    constexpr Distance &operator-=(Distance o)
    {
        m_mm -= o.m_mm;
        return *this;
    }
    constexpr auto operator<=>(const Distance &) const = default;

private:
    constexpr explicit Distance(double millimetres) : m_mm(millimetres) {}
    double m_mm = 0.0;
};

constexpr Distance operator*(double f, Distance d)
{
    return d * f;
}
