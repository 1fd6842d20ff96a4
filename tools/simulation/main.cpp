// Simulates the curves of the examples in the folders named on the command line: make example-curves.

#include "simulation/example_curves.h"

int main(int argc, char** argv) {
  return gado::SimulateCurvesProgram({argv + 1, argv + argc}, stdout, stderr);
}
