#pragma once
// The game driver: the title loop and the town loop, for the whole life of the program.

[[noreturn]] void RunGame();
