// tolvane: the desktop application.
#include "ui/App.h"

int main(int argc, char** argv) { return tolvane::App::main(argc, argv); }
