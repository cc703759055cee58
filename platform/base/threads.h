#pragma once
// Whether this build may start threads and processes. The browser build runs without them
// (threads there need special server headers that a phone player's host may not send), so
// code with a background path keeps a plain one-thread path beside it and asks here.

#include <functional>

namespace plat::threads {

// False in the browser build: everything runs on the main loop.
bool available();
// False where fork() cannot make a child (the browser).
bool canFork();
// In a child made by fork(): the child is killed when its parent dies (Linux; nothing
// elsewhere), so a save still being written never outlives the game.
void dieWithParent();

// Runs `f` on a thread of its own and waits for it, as a callback from an outside SDK's thread
// would arrive; on the calling thread when there are no threads.
void runElsewhere(const std::function<void()>& f);

}  // namespace plat::threads
