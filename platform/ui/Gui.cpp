/*
 * Turns immediate-mode calls into GuiCommand records and click answers, keeping only the tint and
 * the skin between calls. Drawing calls hand a command to the current GuiSystem, and buttons then
 * ask that same system whether the frame's click is theirs. Without a system nothing is recorded
 * and buttons return false; without an engine the size and insets are zero and the density is 1.
 */
#include "platform/ui/Gui.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace rw {

Color Gui::color = Color::white();
std::shared_ptr<GuiSkin> Gui::skin;

namespace {

// Copies the style's values and the current tint into the command, so changing either later in the
// pass does not alter what is already recorded.
void recordText(const char* kind, Rect r, const std::string& text, const GuiStyle& style,
                const std::string& texture = {}) {
  auto* g = GuiSystem::current();
  if (!g) return;
  GuiCommand c;
  c.kind = kind;
  c.rect = r;
  c.text = text;
  c.align = style.alignment;
  c.fontSize = style.fontSize;
  c.texture = texture;
  c.color = Gui::color;
  c.textColor = style.textColor;
  g->record(std::move(c));
}

bool clicked(Rect r) {
  auto* g = GuiSystem::current();
  return g && g->consumeClick(r);
}

}  // namespace

GuiSkin& Gui::currentSkin() {
  // A skin set by the hook wins over the system's default. The reference must not be kept past a
  // change of Gui::skin, which may be the skin's only owner.
  if (skin) return *skin;
  if (auto* g = GuiSystem::current()) return g->defaultSkin();
  // Without a GUI system nothing is drawn; the styles still need a home.
  static GuiSkin fallback("Default");
  return fallback;
}

Vec2 Gui::screenSize() {
  if (!Engine::exists()) return {};
  const AppServices& app = Engine::current().app();
  // The app reports screen pixels: a width of 1170 at density 3 is 390 GUI pixels.
  return app.screenSize() / app.pixelDensity();
}

ScreenInsets Gui::safeArea() {
  if (!Engine::exists()) return {};
  const AppServices& app = Engine::current().app();
  const ScreenInsets& in = app.safeArea();
  const float k = app.pixelDensity();
  return {in.left / k, in.top / k, in.right / k, in.bottom / k};
}

float Gui::pixelsPerPoint() {
  return Engine::exists() ? Engine::current().app().pixelDensity() : 1.f;
}

void Gui::label(Rect r, const std::string& text) { label(r, text, currentSkin().label); }

void Gui::label(Rect r, const std::string& text, const GuiStyle& style) {
  recordText("label", r, text, style);
}

bool Gui::button(Rect r, const std::string& text) { return button(r, text, currentSkin().button); }

bool Gui::button(Rect r, const std::string& text, const GuiStyle& style) {
  recordText("button", r, text, style);
  return clicked(r);
}

bool Gui::button(Rect r, const std::shared_ptr<Texture>& image) {
  // A null image still gives a button that is recorded and can be clicked, only without a texture
  // name. The text is empty, so findButton cannot tell image buttons apart by label.
  recordText("button", r, "", currentSkin().button, image ? image->name() : std::string());
  return clicked(r);
}

void Gui::drawTexture(Rect r, const std::shared_ptr<Texture>& texture) {
  auto* g = GuiSystem::current();
  if (!g || !texture) return;
  GuiCommand c;
  c.kind = "texture";
  c.rect = r;
  c.texture = texture->name();
  c.color = color;
  g->record(std::move(c));
}

void Gui::box(Rect r, const std::string& text) { recordText("box", r, text, currentSkin().box); }

}  // namespace rw
