#pragma once
// The program's own folder as the working directory, so that the asset list,
// the game data and the graphics are found whatever folder the program was
// started from.

#include <string>

namespace tarvex::launch {

// The path of the running program's file; empty when the system does not say.
std::string programPath();
// Makes the directory part of `programPath` the working directory. A path with
// no directory part, or a directory that cannot be entered, changes nothing.
void changeToProgramFolder(const std::string& programPath) noexcept;

}  // namespace tarvex::launch
