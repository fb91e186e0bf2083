// Paths named inside the game's data files (a level's map picture, its includes, its enemy
// pictures). They are opened only as relative paths inside the game's folder: a shared level
// must not make the game read an arbitrary file.
#pragma once
#include <string>

namespace velmora {

// True for a non-empty relative path ("\" counts as "/") without a ".." segment.
bool IsGameFolderPath(const std::string& path);

// The path with "\" as "/" and without "." segments or repeated "/", so that two spellings of
// one file compare equal.
std::string NormalisedGamePath(const std::string& path);

}  // namespace velmora
