/*
 * Holds one path for the whole program; Root returns a reference, so a later SetRoot shows through
 * it.
 */
#include "game/foundation/ContentFolder.h"

namespace {
std::filesystem::path g_root;
} // namespace

void ContentFolder::SetRoot(std::filesystem::path dir) { g_root = std::move(dir); }

const std::filesystem::path& ContentFolder::Root() { return g_root; }
