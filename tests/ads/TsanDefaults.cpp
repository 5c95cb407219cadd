// ThreadSanitizer's suppressions for the tsan preset (ignored by every other build): Mesa's
// software rasteriser, which the windowed tests load, runs threads of its own in an
// uninstrumented library; its races are not the game's.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:swrast_dri.so\n"
         "race:swrast_dri.so\n";
}
