// The stored setting that picks the renderer when the command line does not: "auto", "gpu" or
// "software". The options write it; it is read once at start, before the window is made, since
// the window is created with the flags of the renderer that draws it.
#pragma once

#include <array>
#include <string>

namespace rw {

class SettingsStore;

inline constexpr const char* kRendererSetting = "renderer";
inline constexpr std::array<const char*, 3> kRendererNames{"auto", "gpu", "software"};

bool IsRendererName(const std::string& name);

// The renderer a start asks for when no --renderer is given: the stored value, or "auto" when
// there is none (or no store yet). A stored value that is not a renderer name gives "auto" and
// sets `complaint` to one line saying so.
std::string StoredRenderer(const SettingsStore* store, std::string& complaint);

}  // namespace rw
