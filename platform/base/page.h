#pragma once
// What the browser build needs of the page around it, and nothing elsewhere: on the desktop
// every call here does nothing.
//
// Files: the data directory of the browser build lives in memory and is mirrored into the
// browser's IndexedDB; persist() starts that mirror after a write (files.cpp calls it), so a
// reload or a closed tab keeps what was saved.
//
// Scripts: the page can run a game script (the same commands as --script) through
// hourfall.runScript(text); the layer that owns the script interpreter installs the runner.
//
// Text input: phones show their keyboard only for a focused page element, so while an input
// field has the selection the page focuses a hidden one and hands its typing to the game.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace plat::page {

// True in the browser build.
bool inBrowser();

// Mirrors the data directory into persistent browser storage soon (coalesced).
void persist();

// Runs a script text and returns its output; the status (0 passed, else the failing line)
// goes into `status`.
using ScriptRunner = std::function<std::string(const std::string& text, int& status)>;
void setScriptRunner(ScriptRunner runner);
// Used by the page's entry point.
std::string runScript(const std::string& text, int& status);

// The page is being hidden or closed (the tab switched away, the app sent to the background):
// whatever would be lost with it is written now. The handler runs on the main thread, between
// frames.
void setHiddenHandler(std::function<void()> handler);
// Used by the page's entry point.
void hidden();

// Opens a link in a new tab of the browser. False outside the browser.
bool openUrl(const std::string& url);

// The game wants typed text now (an input field took the selection) or no longer.
void showKeyboard(bool on);

// Hands `bytes` to the player as a downloaded file called `name`. False outside the browser.
bool downloadFile(const std::string& name, std::span<const uint8_t> bytes);

// Opens the browser's file picker (`accept` filters it, as an <input type=file> does). `chosen`
// gets the file's bytes later, between two frames; a picker closed without a file never calls
// it. Call it from a press: browsers open pickers only during the player's gesture. False
// outside the browser.
using FileChosen = std::function<void(std::vector<uint8_t> bytes)>;
bool chooseFile(const std::string& accept, FileChosen chosen);
// The browser's preferred languages, most wanted first (navigator.languages); empty outside
// the browser.
std::vector<std::string> preferredLanguages();

// Used by the page's entry point.
void deliverChosenFile(std::vector<uint8_t> bytes);

}  // namespace plat::page
