#include <iostream>

#include "driver/run.h"

int main() {
  std::ios::sync_with_stdio(false);
  return orvek::runOrvek(std::cin, std::cout);
}
