// The floor of startup_bench: a program with the C++ runtime kelvo-log
// links (libstdc++, libm, libgcc_s, libc) that prints a version line and
// does nothing else.
#include <cmath>
#include <iostream>
#include <string>

int main(int argc, char**) {
  std::string version = "kelvo 3.01";
  std::cout << version << (std::sqrt(static_cast<double>(argc)) > 2 ? "+" : "") << "\n";
}
