/*
 * Passes the arguments after the program name to RunSaveTool.
 */
#include <iostream>

#include "app/save_tool.h"

int main(int argc, char** argv) {
    return app::RunSaveTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
