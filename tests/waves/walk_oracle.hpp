// The window walk as it was before each window's two tips were diffracted
// by one routine (tests only).
#pragma once

namespace shoalix {
struct Model;
namespace oracle {
bool diffract_windows(Model& m);
}  // namespace oracle
}  // namespace shoalix
