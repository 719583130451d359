/*
 * Paints the recorded samples and marks into a fixed-size RGB buffer and saves it as a PNG. Draw
 * first derives both scales from the samples, then paints in layers (grid, axes, marks, curves,
 * captions), so what comes later covers what came before. Samples have to be added in order of
 * time, since the last one sets the length of the time axis. Drawing changes nothing that was
 * recorded, so a plot can be made at any point of a run and made again.
 */
#include "IncomePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

namespace fi {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kGrid{226, 230, 233};
constexpr Rgb kAxis{84, 110, 122};
constexpr Rgb kText{38, 50, 56};
constexpr Rgb kEarned{67, 160, 71};
constexpr Rgb kIncome{251, 140, 0};
constexpr Rgb kMark{30, 136, 229};

// The plot area inside the picture, in pixels from the top left.
constexpr int kLeft = 90, kRight = IncomePlot::kWidth - 30, kTop = 50, kBottom = IncomePlot::kHeight - 70;

class Canvas {
public:
    Canvas() : pixels_(static_cast<size_t>(IncomePlot::kWidth * IncomePlot::kHeight * 3)) {
        Fill(0, 0, IncomePlot::kWidth, IncomePlot::kHeight, kBackground);
    }
    void Put(int x, int y, Rgb c) {
        // Clips to the picture, not to the plot area; shapes that run over the picture's edge lose
        // only the pixels outside it.
        if (x < 0 || y < 0 || x >= IncomePlot::kWidth || y >= IncomePlot::kHeight) return;
        uint8_t* p = &pixels_[static_cast<size_t>((y * IncomePlot::kWidth + x) * 3)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    // Half-open: column x1 and row y1 stay unpainted, so Fill(x, y, x + 2, y + 2, c) covers four
    // pixels.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
    // A line two pixels thick.
    void Line(double x0, double y0, double x1, double y1, Rgb c) {
        // The + 1 keeps steps at 1 or more, so a line of no length does not divide by zero, and
        // makes each step shorter than a pixel on both axes, so the line has no gaps. From (0, 0)
        // to (10, 4) there are 11 steps and 12 stamps.
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x, y, x + 2, y + 2, c);
        }
    }
    // Text drawn by stb_easy_font at twice its size; (x, y) is the top left of the first letter.
    void Print(int x, int y, const std::string& text, Rgb c) {
        // Static to keep 60000 bytes off the stack. A quad takes 64 bytes (four vertices of 16),
        // so there is room for 937 quads of text.
        static char buffer[60000];
        const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
        for (int q = 0; q < quads; ++q) {
            const float* v = reinterpret_cast<const float*>(buffer + q * 64);
            // Vertex 2 is the corner opposite vertex 0. At four floats a vertex it starts at v[8],
            // and those two corners are enough to fill the rectangle.
            const float qx0 = v[0], qy0 = v[1], qx1 = v[4 * 2], qy1 = v[4 * 2 + 1];
            Fill(x + static_cast<int>(2 * std::min(qx0, qx1)), y + static_cast<int>(2 * std::min(qy0, qy1)),
                 x + static_cast<int>(2 * std::max(qx0, qx1)), y + static_cast<int>(2 * std::max(qy0, qy1)), c);
        }
    }
    // The factor 2 has to match the scale in Print, or centred and right-aligned labels shift.
    static int TextWidth(const std::string& text) { return 2 * stb_easy_font_width(const_cast<char*>(text.c_str())); }
    // Moves the buffer out, so the canvas can't be painted on afterwards.
    std::vector<uint8_t> Take() { return std::move(pixels_); }

private:
    std::vector<uint8_t> pixels_;
};

// Keeps axis labels short: 950 gives "950", 1500 gives "1.5K", 20000 gives "20K" and 2500000 gives
// "2.5M".
std::string Money(double v) {
    char buf[32];
    if (v >= 1e6) std::snprintf(buf, sizeof buf, "%.1fM", v / 1e6);
    else if (v >= 1e4) std::snprintf(buf, sizeof buf, "%.0fK", v / 1e3);
    else if (v >= 1e3) std::snprintf(buf, sizeof buf, "%.1fK", v / 1e3);
    else std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string Clock(double seconds) {
    char buf[32];
    // Rounds to the nearest whole minute before splitting into hours and minutes: 5400 seconds are
    // 90 minutes, shown as "1:30".
    const int m = static_cast<int>(std::lround(seconds / 60.0));
    std::snprintf(buf, sizeof buf, "%d:%02d", m / 60, m % 60);
    return buf;
}

// A round step for the vertical axis: 1, 2 or 5 times a power of ten, about a quarter of the top.
double NiceStep(double top) {
    // For a top of 3000, raw is 750 and power is 100; 100, 200 and 500 are too small, so the step
    // is 1000. The floor of 1.0 keeps the logarithm away from zero.
    const double raw = std::max(top, 1.0) / 4.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only if rounding in the logarithm leaves raw just above ten times the power.
    return 10.0 * power;
}

}  // namespace

std::vector<uint8_t> IncomePlot::Draw() const {
    Canvas c;
    // An empty plot still shows an hour of axis, and a run under ten minutes is drawn on a
    // ten-minute axis, so end is never zero where px divides by it.
    const double end = samples_.empty() ? 3600.0 : std::max(samples_.back().seconds, 600.0);
    double top = 1.0;
    for (const Sample& s : samples_) top = std::max({top, s.earnedPerSecond, s.income});
    const double step = NiceStep(top);
    // Rounds the top up to a whole number of steps, so the highest grid line lies on the upper
    // edge of the plot and no curve rises above it.
    top = std::ceil(top / step) * step;
    auto px = [&](double seconds) { return kLeft + (kRight - kLeft) * seconds / end; };
    // Pixel rows count downward, so a value of 0 lies at kBottom and the top value at kTop.
    auto py = [&](double value) { return kBottom - (kBottom - kTop) * value / top; };

    // Grid: a line every half hour (every ten minutes in a short run) and at every step of money.
    const double every = end > 5400 ? 1800.0 : 600.0;
    for (double t = 0; t <= end + 1; t += every) {
        const int x = static_cast<int>(px(t));
        c.Fill(x, kTop, x + 1, kBottom, kGrid);
        const std::string label = Clock(t);
        c.Print(x - Canvas::TextWidth(label) / 2, kBottom + 12, label, kText);
    }
    // Half a step of slack keeps the topmost line when repeated addition lands slightly above top.
    for (double v = 0; v <= top + step / 2; v += step) {
        const int y = static_cast<int>(py(v));
        c.Fill(kLeft, y, kRight, y + 1, kGrid);
        const std::string label = Money(v);
        c.Print(kLeft - 10 - Canvas::TextWidth(label), y - 6, label, kText);
    }
    c.Fill(kLeft - 1, kTop, kLeft + 1, kBottom + 1, kAxis);
    c.Fill(kLeft - 1, kBottom, kRight, kBottom + 2, kAxis);

    for (double m : marks_) {
        const int x = static_cast<int>(px(m));
        c.Fill(x, kBottom - 14, x + 2, kBottom, kMark);
    }
    // Starts at the second sample because each segment joins a pair; with fewer than two samples
    // no curve appears. Green goes on after orange and covers it where the two meet.
    for (size_t i = 1; i < samples_.size(); ++i) {
        const Sample& a = samples_[i - 1];
        const Sample& b = samples_[i];
        c.Line(px(a.seconds), py(a.income), px(b.seconds), py(b.income), kIncome);
        c.Line(px(a.seconds), py(a.earnedPerSecond), px(b.seconds), py(b.earnedPerSecond), kEarned);
    }
    c.Print(kLeft, 14, "Money earned a second, minute by minute", kEarned);
    c.Print(kLeft + 560, 14, "income from cities", kIncome);
    c.Print(kLeft + 820, 14, "| purchase or city level", kMark);
    c.Print(kRight - Canvas::TextWidth("game time (h:mm)"), kBottom + 40, "game time (h:mm)", kAxis);
    return c.Take();
}

bool IncomePlot::WritePng(const std::string& path, std::string& error) const {
    const std::vector<uint8_t> pixels = Draw();
    // The last argument is the length of a row in bytes, with no padding between rows. stb returns
    // 0 on failure, and only then is error set.
    if (!stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels.data(), kWidth * 3)) {
        error = path + ": cannot write the plot";
        return false;
    }
    return true;
}

}  // namespace fi
