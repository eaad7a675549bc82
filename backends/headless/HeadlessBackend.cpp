/*
 * Makes the recording audio device the one the engine uses.
 */
#include "headless/HeadlessBackend.h"

#include "engine/Audio.h"
#include "headless/HeadlessAudioDevice.h"

namespace headless {

void Install() { engine::Audio::SetDevice(&AudioDevice()); }

} // namespace headless
