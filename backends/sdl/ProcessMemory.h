// How the windowed game's process takes memory from the system.
#pragma once

namespace sdl {

// Large buffers (pictures, sound, surfaces) are mapped one by one and given back when freed.
// glibc otherwise raises its mapping threshold after the first large free, so later pictures
// and scratch buffers come from the heap and the holes they leave stay resident (about 20 MB
// over a battle). Call once, early; does nothing where the C library has no such setting.
void KeepLargeBuffersMapped();

} // namespace sdl
