// The shoalix console program: one argument, the configuration file.
#include <iostream>

#include "driver/run.hpp"

int main(int argc, char** argv) { return shoalix::run(argc, argv, std::cout); }
