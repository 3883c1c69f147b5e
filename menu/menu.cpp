/*
 * Gives Starter its real pause, which blocks the calling thread.
 */
#include "menu/menu.h"

#include <chrono>
#include <thread>

namespace qiro::menu {

void Starter::pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace qiro::menu
