/*
 * Builds textures, sprites, sounds, meshes and a material in code and puts each into the asset
 * library if its type and name are not taken yet. The helpers in the unnamed namespace each make
 * one asset and know nothing of the library; addTo decides what is needed. The order matters in
 * one place: the material looks up a paint by name, so the paints have to be added before it.
 */
#include "frontend/FrontendArt.h"

#include <cmath>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Texture.h"

namespace rw {

namespace {

constexpr float kPi = 3.14159265f;

template <class T>
bool missing(AssetLibrary& assets, const std::string& name) {
  // The lookup takes the type as well as the name, so a Texture and a Sprite are asked for
  // separately.
  return !assets.find(std::type_index(typeid(T)), name);
}

// A paint: the base colour with a lighter racing stripe along the middle.
std::shared_ptr<Texture> paint(const std::string& name, Color base) {
  auto t = Texture::solid(name, 64, 64, base);
  // Each channel is capped at 1: a red of 0.85 would become 1.2 and is held at 1, while 0.1
  // becomes 0.45.
  const Color stripe{std::min(1.f, base.r + 0.35f), std::min(1.f, base.g + 0.35f),
                     std::min(1.f, base.b + 0.35f), 1.f};
  // Columns 26 to 37 are painted, which leaves 26 columns of base colour on either side of the 64.
  for (int y = 0; y < 64; ++y)
    for (int x = 26; x < 38; ++x) t->setPixel(x, y, stripe);
  return t;
}

// A flat image with a darker border, enough to tell the widgets apart on screen.
std::shared_ptr<Sprite> plate(const std::string& name, Color fill) {
  auto t = Texture::solid(name + "_texture", 32, 32, fill);
  // Alpha is not halved, so a translucent plate gets an equally translucent border.
  const Color edge{fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, fill.a};
  // Offsets 0, 1, 30 and 31 give a border two pixels wide on all four sides of the 32 by 32 image.
  for (int i = 0; i < 32; ++i)
    for (int e : {0, 1, 30, 31}) {
      t->setPixel(i, e, edge);
      t->setPixel(e, i, edge);
    }
  auto s = std::make_shared<Sprite>(name);
  s->texture = t;
  return s;
}

std::shared_ptr<AudioClip> tone(const std::string& name, float seconds, float (*wave)(float t)) {
  auto clip = std::make_shared<AudioClip>(name);
  const int n = static_cast<int>(seconds * float(clip->sampleRate));
  clip->samples.resize(static_cast<size_t>(n));
  // The wave receives seconds, not a sample number, so its pitch does not depend on the clip's
  // sample rate.
  for (int i = 0; i < n; ++i) clip->samples[size_t(i)] = wave(float(i) / float(clip->sampleRate));
  return clip;
}

// A short, quickly fading tick.
float clickWave(float t) { return 0.6f * std::exp(-t * 120.f) * std::sin(2 * kPi * 1800.f * t); }

// Four notes of a calm loop, two seconds each bar.
float musicWave(float t) {
  static const float notes[] = {261.6f, 329.6f, 392.0f, 329.6f};
  // Each note lasts half a second: at t = 2.6 the slot is 5, and 5 % 4 picks note 1, 329.6.
  const int note = static_cast<int>(t * 2.f) % 4;
  const float inNote = std::fmod(t, 0.5f);
  // The volume climbs from zero over the first 0.05 s of a note and has decayed to about a fifth
  // by its end, which softens the jump to the next frequency.
  return 0.25f * std::sin(2 * kPi * notes[note] * t) * std::min(1.f, inNote * 20.f) *
         std::exp(-inNote * 3.f);
}

}  // namespace

void FrontendArt::onCreate() { addTo(engine().assets()); }

void FrontendArt::addTo(AssetLibrary& assets) {
  const Color paints[] = {
      {0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.1f, 0.3f, 0.9f, 1}, {0.1f, 0.7f, 0.3f, 1}};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "paint" + std::to_string(i);
    if (missing<Texture>(assets, name)) assets.add(paint(name, paints[i]));
  }
  struct Plate {
    const char* name;
    Color color;
  };
  const Plate plates[] = {
      {"frontend_sound_on", {0.2f, 0.8f, 0.3f, 1}},
      {"frontend_sound_off", {0.5f, 0.5f, 0.5f, 1}},
      {"frontend_music_on", {0.2f, 0.8f, 0.3f, 1}},
      {"frontend_music_off", {0.5f, 0.5f, 0.5f, 1}},
      {"frontend_tilt_off", {0.5f, 0.5f, 0.5f, 1}},
      {"frontend_tilt_on", {0.2f, 0.8f, 0.3f, 1}},
      {"frontend_button", {0.1f, 0.45f, 0.8f, 1}},
      {"frontend_level", {0.95f, 0.6f, 0.1f, 1}},
      {"frontend_panel", {0.05f, 0.2f, 0.35f, 0.9f}},
      {"frontend_tab", {0.1f, 0.3f, 0.45f, 0.9f}},
      {"frontend_garage", {0.1f, 0.1f, 0.15f, 0.3f}},
      {"frontend_loading", {0, 0, 0, 1}},
      {"crossad0", {0.9f, 0.3f, 0.5f, 1}},
      {"crossad1", {0.3f, 0.6f, 0.9f, 1}},
      {"crossad2", {0.9f, 0.7f, 0.2f, 1}},
  };
  for (const Plate& p : plates)
    if (missing<Sprite>(assets, p.name)) assets.add(plate(p.name, p.color));
  if (missing<AudioClip>(assets, "Button")) assets.add(tone("Button", 0.08f, clickWave));
  if (missing<AudioClip>(assets, "frontend_music"))
    assets.add(tone("frontend_music", 8.f, musicWave));
  if (missing<Mesh>(assets, "jetski_hull"))
    assets.add(MeshBuilder::box("jetski_hull", {0.9f, 0.45f, 2.6f}));
  if (missing<Mesh>(assets, "jetski_seat"))
    assets.add(MeshBuilder::box("jetski_seat", {0.5f, 0.3f, 0.9f}));
  if (missing<Material>(assets, "jetski_paint")) {
    auto m = std::make_shared<Material>("jetski_paint");
    // The cast holds because the lookup asks for a Texture. If paint0 was already in the library,
    // the material uses that one.
    m->mainTexture =
        std::static_pointer_cast<Texture>(assets.find(std::type_index(typeid(Texture)), "paint0"));
    m->glossiness = 0.6f;
    assets.add(m);
  }
}

RW_REGISTER_TYPE(FrontendArt, Behaviour, nullptr)

}  // namespace rw
