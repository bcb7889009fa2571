/*
 * Program entry point: hands the arguments on and returns ringwakeMain's result as the exit
 * status.
 */
#include "app/Main.h"

int main(int argc, char** argv) { return ringwakeMain(argc, argv); }
