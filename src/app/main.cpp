#include <cstdio>

int main(int, char**) {
  std::puts("nextstop");
  return 0;
}
