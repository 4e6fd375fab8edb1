// The program's entry routine: every argument is a trace file to open.
#include "ui/ZeltoApp.h"

int main(int argc, char** argv) { return OwlMain(argc, argv); }
