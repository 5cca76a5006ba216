#include "core/kernel_path.hpp"

#include <atomic>
#include <cstdlib>

namespace shoalix {

namespace {

bool processor_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

KernelPath initial_path() {
  if (std::getenv("SHOALIX_SCALAR_KERNELS") != nullptr) return KernelPath::Scalar;
  return processor_has_avx2() ? KernelPath::Avx2 : KernelPath::Scalar;
}

// The process-wide choice; set at start, changed only by set_kernel_path.
std::atomic<KernelPath> g_path{initial_path()};

}  // namespace

KernelPath kernel_path() { return g_path.load(std::memory_order_relaxed); }

bool set_kernel_path(KernelPath path) {
  if (path == KernelPath::Avx2 && !processor_has_avx2()) return false;
  g_path.store(path, std::memory_order_relaxed);
  return true;
}

bool processor_has_avx2_fma() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

}  // namespace shoalix
