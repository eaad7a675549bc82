// The back end without window or sound card: null devices for tests, bots and benchmarks.
#pragma once

namespace headless {
// Installs the headless devices into the engine: the recording audio device (AudioDevice()).
void Install();
} // namespace headless
