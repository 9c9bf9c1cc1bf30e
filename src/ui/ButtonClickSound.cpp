/*
 * Ties the click handler to the component's life: added in Awake, removed in OnDestroy, so the
 * button does not call a destroyed component.
 */
#include "ui/ButtonClickSound.h"

#include "services/Audio.h"

namespace Plumora {

void ButtonClickSound::Awake() {
    Button = GetComponent<Engine::Button>();
    if (Button) Button->onClick.Add(this, &ButtonClickSound::OnClick);
}

void ButtonClickSound::OnDestroy() {
    if (Button) Button->onClick.Remove(this, &ButtonClickSound::OnClick);
}

void ButtonClickSound::OnClick() {
    if (Audio* audio = Audio::Get()) audio->PlaySound(Constants::Sounds::Click, -1);
}

}  // namespace Plumora
