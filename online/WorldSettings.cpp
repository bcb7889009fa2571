/*
 * Fills the entries from the board at the start, hands them back on Join, and each frame picks the
 * status line: a refused address first, then the offline notice, then the board's own status.
 */
#include "online/WorldSettings.h"

#include <algorithm>

#include "online/WorldBoard.h"
#include "online/WorldText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"

namespace rw {

namespace {

void setShown(SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

}  // namespace

void WorldSettings::onStart() {
  const WorldBoard* board = engine().subsystem<WorldBoard>();
  if (!board) return;
  if (UiTextEntry* e = addressEntry.get()) e->text = board->address();
  if (UiTextEntry* e = nameEntry.get()) e->text = board->name();
}

void WorldSettings::playClick() {
  if (AudioSource* source = clickSource.get(); source && click) source->playOneShot(click, 1.f);
}

void WorldSettings::OpenTab() {
  playClick();
  // The other panels must be closed here, since onLateFrame hides this tab while any of them is
  // active.
  for (const Ref<SceneObject>& other : others) setShown(other.get(), false);
  setShown(tab.get(), true);
}

void WorldSettings::Join() {
  playClick();
  WorldBoard* board = engine().subsystem<WorldBoard>();
  if (!board) return;
  if (UiTextEntry* e = addressEntry.get()) e->Blur();
  if (UiTextEntry* e = nameEntry.get()) e->Blur();
  // Without an entry widget the board's present address is used again, and likewise the name
  // below.
  const std::string address = addressEntry ? addressEntry->text : board->address();
  problem_ = board->setAddress(address);
  // The address is settled before the name: a refused one, or one that leaves the board disabled,
  // ends here without joining.
  if (!problem_.empty() || !board->enabled()) return;
  const std::string name = nameEntry ? nameEntry->text : board->name();
  board->join(name);
}

void WorldSettings::onLateFrame() {
  // The menu's own tabs open without a word to this one.
  for (const Ref<SceneObject>& other : others)
    if (other && other->activeSelf()) setShown(tab.get(), false);
  UiText* status = statusText.get();
  if (!status) return;
  const WorldBoard* board = engine().subsystem<WorldBoard>();
  std::string text;
  if (!problem_.empty())
    text = problem_;
  else if (!board || !board->enabled())
    text = "No world board: the game plays offline. Give a board's address to join.";
  else
    text = board->status();
  // The lower bound of 8 is applied before the cast; a negative count would otherwise become a
  // huge size_t and nothing would wrap.
  status->text = wrapWords(text, static_cast<size_t>(std::max(statusColumns, 8)));
}

}  // namespace rw
