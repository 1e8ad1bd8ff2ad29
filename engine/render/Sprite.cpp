/*
 * Finds the image behind an asset path, loads it as a texture and wraps it in a sprite, whose
 * pivot, density and rect an optional JSON sidecar may override. The texture loader and
 * Sprite::Load both go through ResolveImage, so the pixels and the scale applied to them belong
 * together. Static initialisation at the end registers both loaders, and a check that validates
 * sidecars without loading an image.
 */
#include "engine/render/Sprite.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Json.h"

namespace qm {

namespace {
bool EndsWith(const std::string& s, const std::string& suffix) {
  // The length test comes first because the subtraction would wrap round for a string shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// On failure `out` may already hold the leading numbers, so use it after a true result only.
bool ReadNumbers(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Applies a sidecar; false (with the reason logged) if it is malformed.
// Applies a sprite's sidecar; false with the reason (file and field) when it is malformed.
bool ApplySidecar(Sprite& s, const std::string& sidecarRel, float scale, std::string& error) {
  std::ifstream in(Assets::FullPath(sidecarRel));
  // With exceptions turned off, a missing or broken file gives a discarded value, which the next
  // test catches.
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = sidecarRel + ": /: expected a JSON object";
    return false;
  }
  for (auto& [key, value] : j.items()) {
    float v[4];
    if (key == "pivot" && ReadNumbers(value, 2, v)) {
      s.pivot = {v[0], v[1]};
    } else if (key == "pixelsPerUnit" && value.is_number() && value.get<float>() > 0) {
      // Sidecars count source pixels, sprites texture pixels: at scale 2, 100 per unit becomes 200
      // and a doubled rect keeps its world size.
      s.pixelsPerUnit = value.get<float>() * scale;
    } else if (key == "rect" && ReadNumbers(value, 4, v) && v[2] > 0 && v[3] > 0) {
      s.rect = {v[0] * scale, v[1] * scale, v[2] * scale, v[3] * scale};
    } else {
      // Unknown keys land here too, so a misspelt field fails the whole sidecar. Fields read
      // before it have already been applied to `s`.
      error = sidecarRel + ": /" + key +
              ": expected pivot [x, y], pixelsPerUnit (a number above 0) or rect [x, y, width, height]";
      return false;
    }
  }
  return true;
}
}  // namespace

ImageSource ResolveImage(const std::string& relativePath) {
  ImageSource src;
  if (EndsWith(relativePath, ".svg")) {
    std::string png = Assets::GeneratedPath(relativePath.substr(0, relativePath.size() - 4) + ".png");
    // With an error_code, a file system error reads as "no file" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(png, ec)) {
      src.file = png;
      src.scale = static_cast<float>(QM_ART_SCALE);
    }
    return src;
  }
  if (Assets::Exists(relativePath)) src.file = Assets::FullPath(relativePath);
  return src;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  // The size is read before the pointer is moved away below; `texture` must not be null.
  s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit;
  s->pivot = pivot;
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& relativePath) {
  ImageSource src = ResolveImage(relativePath);
  if (src.file.empty()) {
    Log::Error("no image for sprite '" + relativePath + "'" +
               (EndsWith(relativePath, ".svg") ? " (its PNG is made by the build target qm_art under " + Assets::GeneratedRoot() + ")"
                                                : std::string()));
    return nullptr;
  }
  auto texture = Assets::Load<Texture>(relativePath);
  if (!texture) return nullptr;
  auto s = Create(texture, 100 * src.scale);
  std::string stem = relativePath.substr(0, relativePath.find_last_of('.'));
  std::string sidecar = stem + ".sprite.json";
  std::string error;
  if (Assets::Exists(sidecar) && !ApplySidecar(*s, sidecar, src.scale, error)) {
    Log::Error(error);
    return nullptr;
  }
  return s;
}

namespace {
const bool registered = [] {
  Assets::RegisterLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
    ImageSource src = ResolveImage(path);
    if (src.file.empty()) return nullptr;
    return Texture::LoadFile(src.file);
  });
  Assets::RegisterLoader<Sprite>([](const std::string& path) { return Sprite::Load(path); });
  // A sidecar is checked on its own, and must sit beside the art it describes.
  AssetCheck::Register("art", [](const std::string& rel) -> std::vector<std::string> {
    const std::string suffix = ".sprite.json";
    if (!EndsWith(rel, suffix)) return {};
    const std::string stem = rel.substr(0, rel.size() - suffix.size());
    if (!Assets::Exists(stem + ".svg") && !Assets::Exists(stem + ".png"))
      return {rel + ": no " + stem + ".svg or " + stem + ".png beside it"};
    Sprite probe;
    std::string error;
    // Scale 1 will do: the probe is thrown away and the error text is all that counts.
    if (!ApplySidecar(probe, rel, 1, error)) return {error};
    return {};
  });
  return true;
}();
}  // namespace

}  // namespace qm
