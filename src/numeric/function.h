#pragma once

#include <functional>

namespace gado {

/// A function of one variable.
using Function = std::function<double(double)>;

}  // namespace gado
