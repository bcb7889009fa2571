// The game's entry point, kept in the app library so tests can run it in-process.
#pragma once

int ringwakeMain(int argc, char** argv);
