#include "driver/run.hpp"

namespace shoalix {

int run(int argc, char** argv, std::ostream& console) {
  (void)argc;
  (void)argv;
  console << "Shoalix Model Execution\n";
  return 0;
}

}  // namespace shoalix
