#pragma once

#include <iterator>

namespace gado {

/// The size of a container as an int, the type of every count and index in the program.
template <class Container>
constexpr int Count(const Container& container) {
  return static_cast<int>(std::size(container));
}

}  // namespace gado
