// Fonts realised at a size in device pixels: fontconfig finds the face (Windows face names map to
// metric-compatible free faces), FreeType supplies the face's own metrics, cairo renders. Metrics
// follow GDI: integer ascent and descent from the face's Windows ascent and descent, integer
// advance widths, so screen and printer agree at their resolutions.
#pragma once

#include <array>
#include <cairo.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace win::gdi {

struct RealizedFont {
    cairo_scaled_font_t* scaled = nullptr;
    TEXTMETRIC metrics;
    std::string face;                   // the Windows face name the DC reports
    std::array<int16_t, 256> widths{};  // advance of each character in device pixels
    std::array<uint32_t, 256> glyphs{};
    int16_t underlinePosition = 1;  // below the baseline, pixels
    int16_t underlineThickness = 1;
    int16_t strikeoutPosition = 3;  // above the baseline
};

// The styles of a face, as bits.
struct FontStyle {
    static constexpr uint8_t kRegular = 1, kBold = 2, kItalic = 4, kBoldItalic = 8;
};

struct FaceInfo {
    std::string name;         // as enumerated (Windows names for the mapped faces)
    BYTE pitchAndFamily = 0;  // LOGFONT form
    uint8_t styles = 0;       // FontStyle bits of the styles installed
};

class FontCache {
    struct LoadedFace;

public:
    static FontCache& Instance();
    // The face for the description; pixelHeight is lfHeight in device pixels (sign as LOGFONT,
    // never 0), pixelWidth lfWidth in device pixels (0 = natural).
    const RealizedFont* Realize(const LOGFONT& font, int32_t pixelHeight, int32_t pixelWidth, int16_t dpiX,
                                int16_t dpiY);
    // The fontconfig family a Windows face name stands for.
    static std::string MapFace(const std::string& windowsFace);
    // The metrics a font would have, worked out from its face's design without realising it
    // (tmMaxCharWidth from the unhinted advances); false when no face is found.
    bool Metrics(const LOGFONT& font, int32_t pixelHeight, int16_t dpiX, int16_t dpiY, TEXTMETRIC& metrics);
    // A font's face found once, for the metrics of many heights (the sizes an enumeration
    // reports): At gives what Metrics gives at each height.
    class MetricsSource {
    public:
        bool Found() const { return face_ != nullptr; }
        void At(int32_t pixelHeight, int16_t dpiX, int16_t dpiY, TEXTMETRIC& metrics) const;

    private:
        friend class FontCache;
        const LoadedFace* face_ = nullptr;
        LOGFONT font_{};
    };
    MetricsSource MetricsOf(const LOGFONT& font);
    // Scalable faces installed, each once, with the styles each really has: the faces the
    // program knows by Windows names under those names only, first.
    std::vector<FaceInfo> Faces();
    ~FontCache();

private:
    FontCache();
    struct Match {
        std::string path;  // "" when nothing matched
        int index = 0;
        int weight = 0;
        int slant = 0;
    };
    LoadedFace* Load(const std::string& file, int index);
    const Match* MatchFace(const std::string& family, bool bold, bool italic);
    static void DesignMetrics(const LoadedFace& face, const LOGFONT& font, int32_t ppem, int32_t pixelWidth,
                              int16_t dpiX, int16_t dpiY, TEXTMETRIC& metrics, double& xScale);
    std::map<std::string, Match> matches_;
    std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFace>> faces_;
    std::map<std::tuple<std::string, int, int32_t, int32_t, bool, bool, int16_t, int16_t>,
             std::unique_ptr<RealizedFont>>
        realized_;
    void* library_ = nullptr;  // FT_Library
};

}  // namespace win::gdi
